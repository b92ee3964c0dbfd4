/*
 * Builds the About box and fills it in two stages. The constructor creates the labels with
 * stand-by captions, and FormShow replaces them from the program's version information each time
 * the box is shown, then copies the logo picture from a separate logo form. SetClientLine and
 * SetVersionInfo are meant to be called between the two, before the box is shown.
 */
#include "grid/TAboutBox.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtGlobal>
#include <charconv>
#include <utility>

#include "core/BaseIniFile.h"
#include "core/IniFileLocation.h"
#include "core/VersionInfo.h"
#include "grid/TAboutLogoForm.h"
#include "toolkit/QtText.h"
#include "toolkit/UiHost.h"

TAboutBox::TAboutBox(QWidget* owner) : Form(owner) {
    setObjectName("AboutBox");
    setWindowTitle(QStringLiteral("About"));
    SetCentreOnOwner(true);
    resize(570, 335);
    // Created with the box's owner, not the box itself, so the box deletes it: on closing, or in
    // the destructor if it was never closed.
    logoForm_ = new TAboutLogoForm(owner);

    auto* panel = new QFrame(this);
    panel->setObjectName("Panel");
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    const auto label = [panel](const char* name, const char* caption) {
        auto* l = new QLabel(QString::fromLatin1(caption), panel);
        l->setObjectName(name);
        return l;
    };
    logoImage_ = label("LogoImage", "");
    logoImage_->setAttribute(Qt::WA_TranslucentBackground);
    productNameLabel_ = label("ProductNameLabel", "Product Name");
    versionLabel_ = label("VersionLabel", "Version");
    copyrightLabel_ = label("CopyrightLabel", "Copyright");
    fileDescriptionStaticText_ = label("FileDescriptionStaticText", "FileDescription");
    clientNameStaticText_ = label("ClientNameStaticText", "ClientName");
    auto* grid = new QGridLayout(panel);
    // The logo spans the four rows of program details; the client line has the fifth row to
    // itself.
    grid->addWidget(logoImage_, 0, 0, 4, 1, Qt::AlignTop);
    grid->addWidget(productNameLabel_, 0, 1);
    grid->addWidget(versionLabel_, 1, 1);
    grid->addWidget(copyrightLabel_, 2, 1);
    grid->addWidget(fileDescriptionStaticText_, 3, 1);
    grid->addWidget(clientNameStaticText_, 4, 1);
    grid->setColumnStretch(1, 1);

    // What support asks for first, on the clipboard; the box stays up. Left of OK, in the order
    // of the keyboard's Tab.
    auto* copy = new QPushButton(QStringLiteral("&Copy Version Info"), this);
    copy->setObjectName("CopyVersionInfoButton");
    // In a Qt dialog a focused auto-default button takes over the default role, which is to stay
    // with OK.
    copy->setAutoDefault(false);
    QObject::connect(copy, &QPushButton::clicked, this, [this] { CopyVersionInfo(); });
    versionInfo_ = VersionInfo::ProgramVersionText() + "\nQt " + qVersion() + "\n";
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName("OKButton");
    BindButton(ok, mrOk);
    SetDefaultButton(ok);
    SetCancelButton(ok);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(copy);
    buttons->addWidget(ok);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel, 1);
    layout->addLayout(buttons);
    SetActiveControl(ok);

    onShow = [this] { FormShow(); };
    onClose = [this] {
        delete logoForm_;
        // Cleared because the destructor deletes the pointer too, and because ShowLogo tests it.
        logoForm_ = nullptr;
    };
}

TAboutBox::~TAboutBox() {
    delete logoForm_;
}

std::string TAboutBox::GetClientLine(int target) {
    return target == 2 ? kSecondClientLine : kFirstClientLine;
}

void TAboutBox::SetClientLine(const BaseIniFile& file, const std::string& section, int defaultTarget) {
    const std::string value = file.ReadString(section, "ApplicationTarget", "");
    if (value.empty()) {
        clientNameStaticText_->setText(ToQt(GetClientLine(defaultTarget)));
        return;
    }
    int target = 0;
    const char* end = value.data() + value.size();
    const auto [stop, error] = std::from_chars(value.data(), end, target);
    // The whole value must be a number: "2x" stops early and "99999999999" overflows an int, so
    // both take defaultTarget. The range check comes afterwards and so covers defaultTarget as
    // well: "7" and "-1" both end as 0.
    if (error != std::errc() || stop != end) target = defaultTarget;
    if (target < 0 || target >= 4) target = 0;
    clientNameStaticText_->setText(ToQt(GetClientLine(target)));
    // Keeps FormShow from putting the line for target 0 over this one.
    clientLineSet_ = true;
}

void TAboutBox::SetVersionInfo(std::string text) {
    versionInfo_ = std::move(text);
}

void TAboutBox::CopyVersionInfo() {
    Ui().SetClipboardText(versionInfo_);
}

void TAboutBox::FormShow() {
    VersionInfo version(GetExecutableDirectory() + "korvane");
    if (!clientLineSet_) clientNameStaticText_->setText(ToQt(GetClientLine(0)));
    fileDescriptionStaticText_->setText(ToQt(version.GetFileDescription()));
    productNameLabel_->setText(ToQt(version.GetProductName()));
    versionLabel_->setText(ToQt("Version " + version.GetFileVersion()));
    // The prefix only before a copyright text: a program without a version block shows none.
    const std::string copyright = version.GetLegalCopyright();
    copyrightLabel_->setText(ToQt(copyright.empty() ? std::string() : "Copyright " + copyright));
    ShowLogo();
}

void TAboutBox::ShowLogo() {
    if (!logoForm_) return;
    logoImage_->setAttribute(Qt::WA_TranslucentBackground);
    // QPixmap shares its data by reference count, so the picture stays in the label after the logo
    // form is deleted.
    logoImage_->setPixmap(logoForm_->VARNImage->pixmap());
}
