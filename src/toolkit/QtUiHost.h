#pragma once
// The UiHost of the program: Qt's message box, the form's own modal loop, non-native standard
// dialogs, the application clipboard, the override cursor and the system beep. A box or standard
// dialog is shown over its owner, or over the running form when that owner is a window the form
// blocks (DialogInput::BoxOwner); when it closes, the window it was shown over is active again.
// The progress window is a QProgressDialog modal the platform's way, in the modal stack while up.
#include <QByteArray>
#include <QPointer>
#include <memory>
#include <string_view>

#include "toolkit/UiHost.h"

class ModalStack;
class QMimeData;
class QProgressDialog;
class XcbClipboardTransfer;

class QtUiHost : public UiHost {
public:
    QtUiHost();
    ~QtUiHost() override;
    QtUiHost(const QtUiHost&) = delete;
    QtUiHost& operator=(const QtUiHost&) = delete;

    int MessageBox(QWidget* owner, const std::string& text, const std::string& caption, BoxIcon icon,
                   BoxButtons buttons) override;
    int RunModal(Form& form) override;
    bool ChooseFont(QWidget* owner, FontSpec& font) override;
    bool ChooseColor(QWidget* owner, ColorValue& color) override;
    bool PrintSetup(QWidget* owner, QPrinter* printer) override;
    // The count shows in a line of the dialog's own above its buttons; the range's last page is
    // open while the count is made, then the count's.
    bool SetUpPrint(QWidget* owner, QPrinter& printer, PrintSheets& sheets) override;
    bool InputQuery(QWidget* owner, const std::string& caption, const std::string& prompt,
                    std::string& text) override;
    std::string ClipboardText() override;
    void SetClipboardText(std::string_view text) override;
    bool HandToClipboard(std::string_view text, const std::function<bool(std::size_t done)>& goOn) override;
    void BeginBusy() override;
    void EndBusy() override;
    void ProcessMessages() override;
    bool ShowProgress(QWidget* owner, const std::string& caption, const std::string& text, int done,
                      int total, bool cancellable) override;
    void CloseProgress() override;
    void AlertSound(const std::string& fileName) override;

protected:
    bool ShowOpenFile(QWidget* owner, const FileDialogSpec& spec, std::string& path) override;
    bool ShowSaveFile(QWidget* owner, const FileDialogSpec& spec, std::string& path) override;

private:
    bool RunFileDialog(QWidget* owner, const FileDialogSpec& spec, bool save, std::string& path);

    // The progress window while open; it goes with its owner, should that go first.
    bool progressOpen_ = false;
    QPointer<QProgressDialog> progress_;
    QPointer<QWidget> progressOver_;
    std::unique_ptr<ModalStack> progressStack_;
    // The clipboard's data as this host set it last, while the clipboard holds it, and on the xcb
    // platform, the transfer of its text to the display's other programs.
    QPointer<QMimeData> clipboardData_;
    QByteArray spareClipboardBytes_;  // the bytes of the data before, the next text's memory
    std::unique_ptr<XcbClipboardTransfer> clipboardTransfer_;
};
