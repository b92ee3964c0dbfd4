#pragma once
// Canvas over a QPainter that the caller owns and keeps alive.
#include "toolkit/Canvas.h"

class QFont;
class QPainter;

class QtCanvas : public Canvas {
public:
    // How texts are laid out: as the fonts shape them (kerning, ligatures), or character by
    // character, each at its advance, with no shaping, so that a text's width is the sum of its
    // characters' Advances() (the printed report's columns are measured so).
    enum class TextLayout { Shaped, ByAdvances };

    explicit QtCanvas(QPainter& painter, TextLayout layout = TextLayout::Shaped);
    // The painter already draws in that font: nothing is asked of it.
    QtCanvas(QPainter& painter, const FontSpec& font);
    void SetBrushColor(ColorValue color) override;
    ColorValue BrushColor() const override { return brush_; }
    void SetPenColor(ColorValue color) override;
    void SetFont(const FontSpec& font) override;
    const FontSpec& Font() const override { return font_; }
    void FillRect(const CanvasRect& rect) override;
    void TextOut(int x, int y, const std::string& text) override;
    void TextRect(const CanvasRect& clip, int x, int y, const std::string& text) override;
    int TextWidth(const std::string& text) override;
    int TextHeight(const std::string& text) override;
    std::array<int32_t, 256> Advances() override;
    void Polygon(const std::vector<CanvasPoint>& points) override;
    void Line(CanvasPoint from, CanvasPoint to) override;

private:
    QFont Face(const FontSpec& font) const;

    QPainter& painter_;
    TextLayout layout_ = TextLayout::Shaped;
    ColorValue brush_ = clWindow;
    ColorValue pen_ = clBlack;
    FontSpec font_;
};
