/*
 * Paints an icon by running a stored drawing function on a scaled painter. The palette is read at
 * each paint, so no colour is kept between paints.
 */
#include "toolkit/DrawnIcon.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <algorithm>

QIcon DrawnIcon::Make(const char* themeName, Picture picture) {
    // The QIcon owns the engine; fromTheme returns this icon when the theme lacks the name.
    QIcon drawn(new DrawnIcon(std::move(picture)));
    if (!themeName || !*themeName) return drawn;
    return QIcon::fromTheme(QString::fromLatin1(themeName), drawn);
}

void DrawnIcon::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) {
    const QPalette::ColorGroup group = mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active;
    const QColor ink = QGuiApplication::palette().color(group, QPalette::ButtonText);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->translate(rect.topLeft());
    // At 32 pixels the scale is 2 and the pen 1.25 units, so 2.5 pixels; at 16 it is 1.5 units,
    // 1.5 pixels.
    painter->scale(rect.width() / 16.0, rect.height() / 16.0);
    // At least one pixel and a half wide at any size, so that thin lines do not fade out.
    painter->setPen(QPen(ink, std::max(1.25, 24.0 / std::max(rect.width(), 1)), Qt::SolidLine, Qt::SquareCap,
                         Qt::MiterJoin));
    painter->setBrush(ink);
    picture_(*painter);
    painter->restore();
}

QPixmap DrawnIcon::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    QPixmap picture(size);
    // A new pixmap's contents are undefined until filled.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    paint(&painter, QRect(QPoint(), size), mode, state);
    return picture;
}

QIconEngine* DrawnIcon::clone() const {
    return new DrawnIcon(picture_);
}
