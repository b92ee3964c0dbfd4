#include "grid/TAboutLogoForm.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLabel>

QPixmap TAboutLogoForm::Logo(qreal devicePixelRatio) {
    return QIcon(QStringLiteral(":/grid/AboutLogo.svg"))
        .pixmap(QSize(kLogoSize, kLogoSize), devicePixelRatio);
}

TAboutLogoForm::TAboutLogoForm(QWidget* owner) : Form(owner) {
    setObjectName("AboutLogoForm");
    setWindowTitle(QStringLiteral("Help About Logo"));
    // The installation's owner replaces the logo picture (a resource of the grid library). Drawn for
    // the highest scale among the screens.
    const QPixmap logo = Logo(qGuiApp->devicePixelRatio());
    const auto picture = [this, &logo](const char* name) {
        auto* label = new QLabel(this);
        label->setObjectName(name);
        label->setPixmap(logo);
        label->setFixedSize(logo.deviceIndependentSize().toSize());
        label->hide();
        return label;
    };
    VARNImage = picture("VARNImage");
    SpareImage1 = picture("SpareImage1");
    SpareImage2 = picture("SpareImage2");
}
