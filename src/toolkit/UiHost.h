#pragma once
// Everything that waits for the user goes through the one process-wide UiHost: message boxes,
// modal forms, the standard dialogs, the progress window of long work, the clipboard, the busy
// cursor, the alert sound and the beep. The program runs on QtUiHost; tests install a scripted host
// that answers from a script.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/ColorValue.h"
#include "toolkit/FileDialogSpec.h"
#include "toolkit/FontSpec.h"
#include "toolkit/ModalResult.h"
#include "toolkit/PrinterQueue.h"

class QWidget;
class QPageLayout;
class QPrinter;
class Form;
class PrintSheets;
class QueueJob;

enum class BoxIcon { None, Error, Warning, Information, Question };
enum class BoxButtons { Ok, OkCancel, YesNo, YesNoCancel };

class UiHost {
public:
    virtual ~UiHost() = default;

    // Returns mrOk, mrCancel, mrYes or mrNo.
    virtual int MessageBox(QWidget* owner, const std::string& text, const std::string& caption, BoxIcon icon,
                           BoxButtons buttons) = 0;
    // Runs the form's modal loop and returns its modal result.
    virtual int RunModal(Form& form) = 0;

    // File dialogs: true with the chosen path, false on Cancel. A spec without a start directory
    // opens where the installed FileDialogPlace says, and a chosen file moves that place; every
    // file dialog of the program goes through these two.
    bool OpenFile(QWidget* owner, const FileDialogSpec& spec, std::string& path);
    bool SaveFile(QWidget* owner, const FileDialogSpec& spec, std::string& path);
    // Font and colour dialogs edit the value in place; false on Cancel leaves it as it was.
    virtual bool ChooseFont(QWidget* owner, FontSpec& font) = 0;
    virtual bool ChooseColor(QWidget* owner, ColorValue& color) = 0;
    virtual bool PrintSetup(QWidget* owner, QPrinter* printer) = 0;
    // The print dialog of a job whose sheets `sheets` counts while the dialog is up: it shows the
    // count, and offers the job's page range (from, to), its current page and its selection as
    // the printer's print range. A host without the dialog sets the printer up as PrintSetup does.
    virtual bool SetUpPrint(QWidget* owner, QPrinter& printer, PrintSheets& sheets) {
        return PrintSetup(owner, &printer);
    }
    // The printer's queue that the print set-up chose, none when it chose a file
    // (PrinterQueue::Of); and a job made at it for a complete document, which then takes the
    // document a part at a time, none with the queue's error (PrinterQueue::Start). Their jobs are
    // spooled first (PrintSpool).
    virtual std::optional<PrinterQueue> ChosenQueue(const QPrinter& printer);
    virtual std::unique_ptr<QueueJob> StartQueueJob(const PrinterQueue& queue, const std::string& title,
                                                    const QPageLayout& layout, std::string& error);
    // Text input box: false on Cancel, true with the text (which may be empty) on OK.
    virtual bool InputQuery(QWidget* owner, const std::string& caption, const std::string& prompt,
                            std::string& text) = 0;

    virtual std::string ClipboardText() = 0;
    // The text is read, not kept: a caller that builds a large one (a whole grid's) keeps its
    // memory for the next time (ReusedMemory).
    virtual void SetClipboardText(std::string_view text) = 0;
    // A large text handed to the clipboard a part at a time: goOn (the caller's progress, the
    // windows painted meanwhile) is asked between two parts with the text's bytes done, and stops
    // the hand-over with false, the clipboard then as it was; true once the clipboard holds the
    // text. A host without the platform's clipboard takes it whole.
    virtual bool HandToClipboard(std::string_view text, const std::function<bool(std::size_t done)>& goOn) {
        SetClipboardText(text);
        return true;
    }

    // Busy cursor, nested: EndBusy restores the cursor that BeginBusy found. Use BusyCursor.
    virtual void BeginBusy() = 0;
    virtual void EndBusy() = 0;
    // Handles the pending window messages once; the user's input waits while it is held
    // (UserInputHold).
    virtual void ProcessMessages() = 0;
    // The progress window of work that runs in steps on the GUI thread (use ProgressBarManager):
    // a window over owner that blocks the others, with text, a bar at done of total (a busy bar
    // for a total of 0) and, for work that can stop, a Cancel button. ShowProgress opens it or
    // brings it up to date, and handles the pending window messages meanwhile, so that the windows
    // stay painted; for work that can stop it answers false once the user has cancelled (Cancel,
    // Escape, the window's close) or the window was hidden (the program's close ends every modal
    // window so), until CloseProgress takes the window away. One at a time. A
    // host without a window of its own only handles the messages.
    virtual bool ShowProgress(QWidget* owner, const std::string& caption, const std::string& text, int done,
                              int total, bool cancellable);
    virtual void CloseProgress() {}
    // Plays the alert sound of a sound file.
    virtual void AlertSound(const std::string& fileName) = 0;
    // The system's beep, as for a typed character that a field refuses.
    virtual void Beep();

protected:
    // The file dialogs themselves, given their FileDialogSpec with the start directory filled in.
    virtual bool ShowOpenFile(QWidget* owner, const FileDialogSpec& spec, std::string& path) = 0;
    virtual bool ShowSaveFile(QWidget* owner, const FileDialogSpec& spec, std::string& path) = 0;

private:
    bool FileDialog(QWidget* owner, const FileDialogSpec& spec, bool save, std::string& path);
};

// The installed host; a QtUiHost when none was installed.
UiHost& Ui();
// Installs a host (null: back to the QtUiHost) and returns the one installed before.
UiHost* SetUi(UiHost* host);
