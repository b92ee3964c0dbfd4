/*
 * Sizes a read-only text edit to its content. The constructor, a new text and a change of font or
 * style each end in FitHeight, which first fixes the width from the font and then the height from
 * the document laid out at that width.
 */
#include "toolkit/WrappedText.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <cmath>

WrappedText::WrappedText(QWidget* parent, const char* name, int characters)
    : QTextEdit(parent), characters_(characters) {
    if (name) setObjectName(QString::fromLatin1(name));
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    FitHeight();
}

void WrappedText::SetText(const QString& text) {
    setPlainText(text);
    FitHeight();
}

// Counts lines after wrapping, not paragraphs: a block broken in two places adds three.
int WrappedText::LineCount() const {
    int lines = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        lines += block.layout() ? block.layout()->lineCount() : 0;
    return lines;
}

void WrappedText::changeEvent(QEvent* event) {
    QTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) FitHeight();
}

void WrappedText::FitHeight() {
    const int frame = 2 * frameWidth();
    // With 7-pixel average characters, 40 of them and a frame of 1 pixel a side, this is 7 * 40 +
    // 2 = 282, of which the text gets 280.
    const int width = fontMetrics().averageCharWidth() * characters_ + frame;
    setFixedWidth(width);
    // Laid out at the width the viewport will have, now, whether shown or not.
    document()->setTextWidth(width - frame);
    // Rounded up, since a fraction of a pixel dropped here would cut the last line.
    const int height = int(std::ceil(document()->size().height())) + frame;
    setFixedHeight(height);
}
