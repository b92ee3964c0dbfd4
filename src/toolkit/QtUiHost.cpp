#include "toolkit/QtUiHost.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QColorDialog>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QObject>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QResizeEvent>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <limits>
#include <string>

#include "core/MError.h"
#include "core/PathText.h"
#include "toolkit/CaptionWidth.h"
#include "toolkit/DialogInput.h"
#include "toolkit/Form.h"
#include "toolkit/ModalStack.h"
#include "toolkit/PrintSheets.h"
#include "toolkit/QtPaint.h"
#include "toolkit/QtText.h"
#include "toolkit/UserInputHold.h"
#include "toolkit/Win1252Input.h"
#include "toolkit/WindowPlace.h"
#include "toolkit/XcbClipboardTransfer.h"

namespace {

const QString kPlainText = QStringLiteral("text/plain");
// The same text named by its character set: a program that reads the plain form in another one
// (ISO-8859-1) takes this one, where the desktop hands on only the forms the program gives.
const QString kUtf8Text = QStringLiteral("text/plain;charset=utf-8");
// The bytes of a text handed to the clipboard between two askings whether to go on.
constexpr std::size_t kClipboardPart = std::size_t(8) << 20;

// The window a box or standard dialog is shown over: the owner the caller names, or the running
// form when that owner is a window the form blocks (DialogInput::BoxOwner). When the box has closed
// its owner is the active window again: the window system of most displays does so on its own, not
// all of them, and the keys typed next belong to the owner.
class ShownOver {
public:
    explicit ShownOver(QWidget* owner) : owner_(DialogInput::BoxOwner(owner)) {}
    ~ShownOver() {
        if (owner_ && owner_->isVisible()) owner_->activateWindow();
    }
    ShownOver(const ShownOver&) = delete;
    ShownOver& operator=(const ShownOver&) = delete;

    QWidget* Owner() const { return owner_; }

private:
    QPointer<QWidget> owner_;
};

// The folder of a path: what comes before its last '/' ("/" for a name in the root); empty for
// a name without one.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

// The path, or the nearest of its folders, that comes back from Qt as itself. What the file dialog
// is given it may hand back, and a name that came back as another would name another file.
std::string PlaceThatComesBack(std::string path) {
    while (!path.empty() && !PathComesBack(path)) path = FolderOf(path);
    return path;
}

// Keeps a dialog that grows while it shows on the screen's available area, moved up or left as far
// as its whole frame needs: a print dialog grows downwards as its Options button shows the options
// below what it shows, and on a small screen its buttons went past the bottom edge. A size that the
// user gave it (the window system's news of an edge dragged) is left where the user has it.
class OnScreenWhenGrown : public QObject {
public:
    explicit OnScreenWhenGrown(QWidget& dialog) : dialog_(dialog) { dialog.installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &dialog_ || event->type() != QEvent::Resize || event->spontaneous() ||
            !dialog_.isVisible())
            return false;
        const auto* resize = static_cast<QResizeEvent*>(event);
        if (resize->size().width() <= resize->oldSize().width() &&
            resize->size().height() <= resize->oldSize().height())
            return false;
        const QScreen* screen = dialog_.screen();
        if (!screen) return false;
        const QRect frame = dialog_.frameGeometry();
        const QRect area = screen->availableGeometry();
        const WindowPlace::Point at =
            WindowPlace::Centred({frame.x(), frame.y(), frame.width(), frame.height()}, frame.width(),
                                 frame.height(), {area.x(), area.y(), area.width(), area.height()});
        // A window's place is its frame's corner.
        if (at.x != frame.x() || at.y != frame.y()) dialog_.move(at.x, at.y);
        return false;
    }

private:
    QWidget& dialog_;
};

// The print dialog, which refuses a page range whose first page comes after its last with a box
// saying so, the range left as typed for the user to mend (the platform's dialog printed the first
// page alone). The range's controls are named so by Qt's dialog.
class RangeCheckedPrintDialog : public QPrintDialog {
public:
    using QPrintDialog::QPrintDialog;

    void accept() override {
        const auto* range = findChild<QRadioButton*>("printRange");
        auto* from = findChild<QSpinBox*>("from");
        const auto* to = findChild<QSpinBox*>("to");
        if (range && from && to && range->isChecked() && from->value() > to->value()) {
            Ui().MessageBox(this,
                            "The pages from " + std::to_string(from->value()) + " to " +
                                std::to_string(to->value()) +
                                " cannot be printed: the first page comes after the last.",
                            "Print", BoxIcon::Error, BoxButtons::Ok);
            // The dialog folded its options away as its Print was pressed: they show again.
            if (!from->isVisible()) {
                for (QPushButton* button : findChildren<QPushButton*>())
                    if (button->text().contains(QStringLiteral("Options"))) {
                        button->click();
                        break;
                    }
            }
            from->setFocus();
            from->selectAll();
            return;
        }
        QPrintDialog::accept();
    }
};

}  // namespace

QtUiHost::QtUiHost() = default;

QtUiHost::~QtUiHost() {
    CloseProgress();
}

int QtUiHost::MessageBox(QWidget* owner, const std::string& text, const std::string& caption, BoxIcon icon,
                         BoxButtons buttons) {
    static constexpr QMessageBox::Icon kIcons[] = {QMessageBox::NoIcon, QMessageBox::Critical,
                                                   QMessageBox::Warning, QMessageBox::Information,
                                                   QMessageBox::Question};
    static constexpr QMessageBox::StandardButtons kButtons[] = {
        QMessageBox::Ok, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Yes | QMessageBox::No,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel};
    const ShownOver over(owner);
    QMessageBox box(kIcons[int(icon)], ToQt(caption), ToQt(text), kButtons[int(buttons)], over.Owner());
    box.setTextFormat(Qt::PlainText);
    WidenForCaption(box);
    const ModalStack running(&box);
    switch (box.exec()) {
        case QMessageBox::Ok:
            return mrOk;
        case QMessageBox::Yes:
            return mrYes;
        case QMessageBox::No:
            return mrNo;
        default:
            return mrCancel;
    }
}

int QtUiHost::RunModal(Form& form) {
    return form.ExecModal();
}

bool QtUiHost::RunFileDialog(QWidget* owner, const FileDialogSpec& spec, bool save, std::string& path) {
    const ShownOver over(owner);
    // A proposed name that would not come back as itself is not proposed: the dialog opens in its
    // folder (a name without one, in the start folder).
    const bool propose = !spec.fileName.empty() && PathComesBack(spec.fileName);
    std::string start = spec.initialDir;
    if (!propose && !FolderOf(spec.fileName).empty()) start = FolderOf(spec.fileName);
    QFileDialog dialog(over.Owner(), ToQt(spec.title), PathToQt(PlaceThatComesBack(start)));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(spec.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (save && !spec.overwritePrompt) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    QStringList filters;
    for (const std::string& f : spec.NameFilters()) filters << ToQt(f);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    if (!spec.defaultExt.empty()) dialog.setDefaultSuffix(ToQt(spec.defaultExt));
    if (propose) dialog.selectFile(PathToQt(spec.fileName));
    const ModalStack running(&dialog);
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
        QString chosen = dialog.selectedFiles().front();
        if (spec.pathMustExist && !QFileInfo(chosen).absoluteDir().exists()) {
            MessageBox(&dialog, PathText(PathFromQt(chosen)) + "\nThe path does not exist.", spec.title,
                       BoxIcon::Warning, BoxButtons::Ok);
            continue;
        }
        path = PathFromQt(chosen);
        return true;
    }
}

bool QtUiHost::ShowOpenFile(QWidget* owner, const FileDialogSpec& spec, std::string& path) {
    return RunFileDialog(owner, spec, false, path);
}

bool QtUiHost::ShowSaveFile(QWidget* owner, const FileDialogSpec& spec, std::string& path) {
    return RunFileDialog(owner, spec, true, path);
}

bool QtUiHost::ChooseFont(QWidget* owner, FontSpec& font) {
    const ShownOver over(owner);
    QFontDialog dialog(ToQFont(font), over.Owner());
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    const ModalStack running(&dialog);
    if (dialog.exec() != QDialog::Accepted) return false;
    font = FromQFont(dialog.selectedFont(), font);
    return true;
}

bool QtUiHost::ChooseColor(QWidget* owner, ColorValue& color) {
    const ShownOver over(owner);
    QColorDialog dialog(ToQColor(color), over.Owner());
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    const ModalStack running(&dialog);
    if (dialog.exec() != QDialog::Accepted || !dialog.selectedColor().isValid()) return false;
    color = FromQColor(dialog.selectedColor());
    return true;
}

bool QtUiHost::PrintSetup(QWidget* owner, QPrinter* printer) {
    const ShownOver over(owner);
    QPrinter fallback;
    QPrintDialog dialog(printer ? printer : &fallback, over.Owner());
    const OnScreenWhenGrown onScreen(dialog);
    const ModalStack running(&dialog);
    return dialog.exec() == QDialog::Accepted;
}

bool QtUiHost::SetUpPrint(QWidget* owner, QPrinter& printer, PrintSheets& sheets) {
    const ShownOver over(owner);
    RangeCheckedPrintDialog dialog(&printer, over.Owner());
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage);
    dialog.setOption(QAbstractPrintDialog::PrintSelection);
    // The last page is not known yet: any may be asked for, a page past the end prints the last.
    dialog.setMinMax(1, std::numeric_limits<int>::max() - 1);
    auto* count = new QLabel(&dialog);
    count->setObjectName("PrintSheetsLabel");
    if (auto* layout = qobject_cast<QBoxLayout*>(dialog.layout()))
        layout->insertWidget(layout->count() - 1, count);
    QTimer counting;
    QObject::connect(&counting, &QTimer::timeout, &dialog, [&] {
        const bool more = sheets.CountMore();
        count->setText(ToQt(sheets.Text()));
        if (more) return;
        counting.stop();
        if (!sheets.Counted()) return;
        // The range's boxes (named so by Qt's dialog) go no further than the last page.
        for (auto* box : dialog.findChildren<QSpinBox*>())
            if (box->objectName() == "from" || box->objectName() == "to") box->setMaximum(sheets.Sheets());
    });
    counting.start(0);
    const OnScreenWhenGrown onScreen(dialog);
    const ModalStack running(&dialog);
    return dialog.exec() == QDialog::Accepted;
}

bool QtUiHost::InputQuery(QWidget* owner, const std::string& caption, const std::string& prompt,
                          std::string& text) {
    // The dialog's own exec result, not its text, tells Cancel from an empty answer.
    const ShownOver over(owner);
    QInputDialog dialog(over.Owner());
    dialog.setWindowTitle(ToQt(caption));
    dialog.setLabelText(ToQt(prompt));
    dialog.setTextValue(ToQt(text));
    if (QLineEdit* edit = dialog.findChild<QLineEdit*>()) Win1252Input::Guard(edit);
    WidenForCaption(dialog);
    const ModalStack running(&dialog);
    if (dialog.exec() != QDialog::Accepted) return false;
    text = FromQt(dialog.textValue());
    return true;
}

std::string QtUiHost::ClipboardText() {
    return FromQt(QGuiApplication::clipboard()->text());
}

void QtUiHost::SetClipboardText(std::string_view text) {
    HandToClipboard(text, {});
}

bool QtUiHost::HandToClipboard(std::string_view text, const std::function<bool(std::size_t done)>& goOn) {
    // The clipboard holds the text's UTF-8 bytes as its plain text: what another program asks of
    // it is answered with them as they are, with no conversion at the request (a QString's would
    // be converted for every program that asks, a hundred megabytes of it for a million rows).
    // They are written into the memory of the bytes the clipboard held before the last ones, kept
    // once it let them go, so that a large copy made again writes memory in use rather than fresh
    // pages; the clipboard keeps its text until the new one is whole.
    QByteArray bytes = std::move(spareClipboardBytes_);
    ResizeReused(bytes, Utf8Size(text));
    char* out = bytes.data();
    for (std::size_t at = 0; at < text.size(); at += kClipboardPart) {
        if (at > 0 && goOn && !goOn(at)) {
            spareClipboardBytes_ = std::move(bytes);
            return false;
        }
        out = Utf8Write(text.substr(at, kClipboardPart), out);
    }
    QByteArray previous = clipboardData_ ? clipboardData_->data(kPlainText) : QByteArray();
    auto* data = new QMimeData;
    data->setData(kPlainText, bytes);
    data->setData(kUtf8Text, bytes);
    bytes = QByteArray();
    QGuiApplication::clipboard()->setMimeData(data);
    clipboardData_ = data;
    // The clipboard let the previous data go; a transfer to another program may still read its bytes.
    if (previous.isDetached()) spareClipboardBytes_ = std::move(previous);
    if (!clipboardTransfer_ && XcbClipboardTransfer::Installable())
        clipboardTransfer_ = std::make_unique<XcbClipboardTransfer>();
    if (clipboardTransfer_) clipboardTransfer_->Claim(data);
    return true;
}

void QtUiHost::BeginBusy() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtUiHost::EndBusy() {
    QApplication::restoreOverrideCursor();
}

void QtUiHost::ProcessMessages() {
    QCoreApplication::processEvents(UserInputHold::BeginPass());
}

void QtUiHost::AlertSound(const std::string& fileName) {
    MLOG(LOG_INFO, "Alert sound %s", PathText(fileName).c_str());
    QApplication::beep();
}

bool QtUiHost::ShowProgress(QWidget* owner, const std::string& caption, const std::string& text, int done,
                            int total, bool cancellable) {
    if (!progressOpen_) {
        progressOpen_ = true;
        progressOver_ = DialogInput::BoxOwner(owner);
        progress_ = new QProgressDialog(ToQt(text), "Cancel", 0, std::max(total, 0), progressOver_);
        if (!cancellable) progress_->setCancelButton(nullptr);
        progress_->setWindowTitle(ToQt(caption));
        progress_->setWindowModality(Qt::ApplicationModal);
        progress_->setAutoReset(false);
        progress_->setAutoClose(false);
        progress_->setMinimumDuration(0);
        WidenForCaption(*progress_);
        progressStack_ = std::make_unique<ModalStack>(progress_);
        progress_->show();
    }
    // A window that went with its owner stops the work as a Cancel would.
    if (!progress_) return !cancellable;
    // Work that cannot stop keeps its window up, whatever key or close the user gave it; work that
    // can stop stops once its window is hidden, as the program's close ends every modal window.
    if (!cancellable && !progress_->isVisible()) progress_->show();
    if (cancellable && !progress_->isVisible()) progress_->cancel();
    progress_->setLabelText(ToQt(text));
    progress_->setMaximum(std::max(total, 0));
    progress_->setValue(std::clamp(done, 0, std::max(total, 0)));
    ProcessMessages();
    if (!cancellable) return true;
    return progress_ && !progress_->wasCanceled();
}

void QtUiHost::CloseProgress() {
    if (!progressOpen_) return;
    progressOpen_ = false;
    progressStack_.reset();
    delete progress_.data();
    if (progressOver_ && progressOver_->isVisible()) progressOver_->activateWindow();
    progressOver_ = nullptr;
}
