/*
 * Draws the Canvas calls with a QPainter. Brush, pen and font colours are kept here and given to
 * the painter as each call draws, while the font itself is set on the painter when it changes, so
 * the measuring methods use the same font as the text drawn.
 */
#include "toolkit/QtCanvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <cmath>

#include "toolkit/QtPaint.h"
#include "toolkit/QtText.h"

namespace {
QRect ToQRect(const CanvasRect& r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}
}  // namespace

// Starts from the painter's own font. ByAdvances sets it again at once, so that text drawn before
// the first SetFont is unshaped too.
QtCanvas::QtCanvas(QPainter& painter, TextLayout layout) : painter_(painter), layout_(layout) {
    font_ = FromQFont(painter.font());
    if (layout_ == TextLayout::ByAdvances) painter_.setFont(Face(font_));
}

QtCanvas::QtCanvas(QPainter& painter, const FontSpec& font) : painter_(painter), font_(font) {}

void QtCanvas::SetBrushColor(ColorValue color) {
    brush_ = color;
}

void QtCanvas::SetPenColor(ColorValue color) {
    pen_ = color;
}

void QtCanvas::SetFont(const FontSpec& font) {
    // A change of colour alone leaves the painter's font as it is: text takes the colour as pen.
    FontSpec face = font;
    // With the old colour copied in, the comparison sees only the other properties.
    face.color = font_.color;
    const bool sameFace = face == font_;
    font_ = font;
    if (!sameFace) painter_.setFont(Face(font));
}

QFont QtCanvas::Face(const FontSpec& font) const {
    QFont face = ToQFont(font);
    if (layout_ == TextLayout::ByAdvances) face.setStyleStrategy(QFont::PreferNoShaping);
    return face;
}

void QtCanvas::FillRect(const CanvasRect& rect) {
    painter_.fillRect(ToQRect(rect), ToQColor(brush_));
}

// y is the top of the text but Qt draws from the baseline, so the ascent is added: y 10 with an
// ascent of 12 draws at 22.
void QtCanvas::TextOut(int x, int y, const std::string& text) {
    painter_.setPen(ToQColor(font_.color));
    painter_.drawText(QPoint(x, y + painter_.fontMetrics().ascent()), ToQt(text));
}

// The clip narrows one already set and never widens it; save and restore keep it to this text.
void QtCanvas::TextRect(const CanvasRect& clip, int x, int y, const std::string& text) {
    painter_.save();
    painter_.setClipRect(ToQRect(clip), Qt::IntersectClip);
    TextOut(x, y, text);
    painter_.restore();
}

int QtCanvas::TextWidth(const std::string& text) {
    return QFontMetrics(painter_.font()).horizontalAdvance(ToQt(text));
}

// Widths are in 64ths of a unit, so 7.5 becomes 480. A byte that does not convert to exactly one
// QChar gets 0.
std::array<int32_t, 256> QtCanvas::Advances() {
    const QFontMetricsF metrics(painter_.font());
    std::array<int32_t, 256> advances{};
    for (std::size_t c = 0; c < advances.size(); ++c) {
        const QString letter = ToQt(std::string(1, static_cast<char>(c)));
        advances[c] = letter.size() == 1
                          ? static_cast<int32_t>(std::lround(metrics.horizontalAdvance(letter[0]) * 64))
                          : 0;
    }
    return advances;
}

// The height is the font's, whatever the text.
int QtCanvas::TextHeight(const std::string&) {
    return QFontMetrics(painter_.font()).height();
}

void QtCanvas::Polygon(const std::vector<CanvasPoint>& points) {
    QPolygon polygon;
    for (const CanvasPoint& p : points) polygon << QPoint(p.x, p.y);
    painter_.setPen(ToQColor(pen_));
    painter_.setBrush(ToQColor(brush_));
    painter_.drawPolygon(polygon);
}

void QtCanvas::Line(CanvasPoint from, CanvasPoint to) {
    painter_.setPen(ToQColor(pen_));
    painter_.drawLine(from.x, from.y, to.x, to.y);
}
