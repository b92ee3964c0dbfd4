#pragma once
// An icon drawn when shown, at the size shown, in the palette's button text colour of the state
// shown (the disabled colour for a disabled button), so that it stands out from the buttons on a
// dark palette as on a light one and follows a change of the palette. The picture is drawn on a
// 16 x 16 grid scaled to the whole icon, with a pen and a brush of that colour already set.
#include <QIcon>
#include <QIconEngine>
#include <functional>

class QPainter;

class DrawnIcon : public QIconEngine {
public:
    using Picture = std::function<void(QPainter& painter)>;

    // The desktop theme's icon of that name when its theme has one (none for an empty name), else
    // the drawn picture.
    static QIcon Make(const char* themeName, Picture picture);

    explicit DrawnIcon(Picture picture) : picture_(std::move(picture)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;

private:
    Picture picture_;
};
