#pragma once
// A hidden form that only keeps the about box's pictures: the product logo (`VARNImage`, the one
// the about box shows) and two spare pictures of the same size. Owned by its Qt owner. The logo
// is the program's icon artwork, kLogoSize pixels square on the screen whatever its scale.
#include <QPixmap>

#include "toolkit/Form.h"

class QLabel;

class TAboutLogoForm : public Form {
public:
    explicit TAboutLogoForm(QWidget* owner);

    static constexpr int kLogoSize = 96;
    // The logo drawn from its SVG for a screen of the given device pixel ratio.
    static QPixmap Logo(qreal devicePixelRatio);

    QLabel* VARNImage = nullptr;
    QLabel* SpareImage1 = nullptr;
    QLabel* SpareImage2 = nullptr;
};
