#pragma once
// The width a top-level window needs for its whole caption in the title bar that the window
// manager draws: the caption in the bold title font, plus the window's icon at one end and the
// minimize, maximize and close buttons at the other, each taken as a square as high as the bar,
// plus half a bar of room at each end of the text (five bars in all). The bar's height is taken
// as the larger of the style's title bar height and two lines of the title font. Window managers
// draw titles in a font of their own, most often bold, which Qt cannot see: this is an estimate
// on the generous side. Never wider than the available width of the screen.
#include <QString>

class QDialog;
class QScreen;

int CaptionWidth(const QString& caption, const QScreen* screen);

// Makes the box (a message or input box, whose caption is set) at least as wide as its caption
// needs.
void WidenForCaption(QDialog& box);
