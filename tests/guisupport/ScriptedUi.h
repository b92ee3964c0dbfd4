#pragma once
// A UiHost that plays an ordered script, for tests without anyone at the screen. Each call that
// would wait for the user takes the next expectation: a box is checked (caption, text, icon,
// buttons) and answered; a modal form of the expected type is shown (its show hook runs), driven
// by the callback, and must be closed when the callback returns; boxes raised while a form is
// driven take the following expectations. A call that the script does not expect (another kind,
// a box of another caption or text, a form of another type or one left open by its script) fails
// the test at once, naming its caption and text: it is answered Cancel (a box of the right kind,
// as scripted) and every wait of the test ends (StopTestWaits), since what the test waits for
// cannot come after it. Expectations still unused when the ScriptedUi is destroyed fail the test.
// Installs itself for its lifetime.
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/Form.h"
#include "toolkit/UiHost.h"

class ScriptedUi : public UiHost {
public:
    ScriptedUi();
    ~ScriptedUi() override;
    ScriptedUi(const ScriptedUi&) = delete;
    ScriptedUi& operator=(const ScriptedUi&) = delete;

    ScriptedUi& ExpectBox(const std::string& caption, const std::string& text, BoxIcon icon,
                          BoxButtons buttons, int answer);
    template <class F>
    ScriptedUi& ExpectModal(std::function<void(F&)> drive) {
        return ExpectForm(typeid(F).name(), [drive](Form& form) {
            F* typed = dynamic_cast<F*>(&form);
            if (typed && drive) drive(*typed);
            return typed != nullptr;
        });
    }
    // nullopt answers Cancel.
    ScriptedUi& ExpectOpenFile(std::optional<std::string> path);
    ScriptedUi& ExpectSaveFile(std::optional<std::string> path);
    ScriptedUi& ExpectFont(std::optional<FontSpec> font);
    ScriptedUi& ExpectColor(std::optional<ColorValue> color);
    ScriptedUi& ExpectInput(std::optional<std::string> text);
    ScriptedUi& ExpectPrintSetup(bool accept);
    // The last print set-up, when accepted, chose that printer's queue (ChosenQueue) rather than
    // a file; the jobs handed to it are recorded in queued.
    ScriptedUi& ToQueue(PrinterQueue queue);
    // Runs the event loop for this long before the last expectation is answered; every timer due
    // meanwhile runs before the answer.
    ScriptedUi& PumpBefore(int milliseconds);
    // Runs the event loop before the last expectation is answered until done answers true (asked
    // first with the box up), or at most until the test's time for waits is out (TestWaits.h); a
    // test then checks what it waited for.
    ScriptedUi& PumpUntil(std::function<bool()> done);
    // Runs look when the last expectation is met, before it is answered: a box is still up then
    // (to see what the user could see meanwhile, such as a file the box names). A form's own
    // drive callback sees it shown.
    ScriptedUi& WhileUp(std::function<void()> look);

    size_t Pending() const { return script_.size(); }

    int MessageBox(QWidget* owner, const std::string& text, const std::string& caption, BoxIcon icon,
                   BoxButtons buttons) override;
    int RunModal(Form& form) override;
    bool ChooseFont(QWidget* owner, FontSpec& font) override;
    bool ChooseColor(QWidget* owner, ColorValue& color) override;
    bool PrintSetup(QWidget* owner, QPrinter* printer) override;
    std::optional<PrinterQueue> ChosenQueue(const QPrinter& printer) override;
    std::unique_ptr<QueueJob> StartQueueJob(const PrinterQueue& queue, const std::string& title,
                                            const QPageLayout& layout, std::string& error) override;
    bool InputQuery(QWidget* owner, const std::string& caption, const std::string& prompt,
                    std::string& text) override;
    std::string ClipboardText() override { return clipboard; }
    void SetClipboardText(std::string_view text) override { clipboard.assign(text); }
    void BeginBusy() override;
    void EndBusy() override;
    void ProcessMessages() override;
    // The progress window: each showing is recorded and handles the pending window messages; it
    // answers Cancel once cancelProgress, asked at each showing, answers true (work that cannot
    // stop is asked all the same, and goes on). With
    // realProgressWindow the program's own progress window shows (QtUiHost's), whose Cancel the
    // test gives by its keys or its button; each showing is recorded all the same, and
    // cancelProgress, asked after it, only looks (its answer is the window's).
    bool ShowProgress(QWidget* owner, const std::string& caption, const std::string& text, int done,
                      int total, bool cancellable) override;
    void CloseProgress() override;
    void AlertSound(const std::string& fileName) override { alerts.push_back(fileName); }
    void Beep() override { ++beeps; }

    // What the program asked for, to check in tests (a file dialog's spec with the start
    // directory it was given).
    std::vector<FileDialogSpec> fileDialogs;
    std::vector<std::string> prompts;  // input boxes: "caption|prompt"
    std::vector<std::string> alerts;
    int beeps = 0;
    std::string clipboard;
    int busyDepth = 0;
    int busyCalls = 0;
    struct ProgressShown {
        std::string caption, text;
        int done = 0, total = 0;
        bool cancellable = true;
    };
    std::vector<ProgressShown> progress;  // every showing, the progress windows' one after another
    bool progressUp = false;
    int progressWindows = 0;  // progress windows opened
    std::function<bool(const ProgressShown&)> cancelProgress;
    bool realProgressWindow = false;
    // The jobs made at a printer's queue: the queue, the job's title and options, the parts of its
    // document as they were handed over, whether a progress window was up at each and at the
    // job's end, and how the job ended: finished (the queue prints it) or cancelled (at its
    // Cancel, or as it went unfinished). A refusal, when set, is the queue's error for every job
    // (none is made then). The queue takes parts of queuePartSize bytes (0: the program's own
    // queue's); queuePart, when set, runs as each part is taken, as a queue that takes its time.
    struct QueuedJob {
        PrinterQueue queue;
        std::string title;
        PrinterQueue::Options options;
        std::string document;
        std::vector<std::size_t> parts;
        std::vector<bool> progressUpAtPart;
        bool finished = false, cancelled = false, progressUpAtFinish = false;
    };
    std::vector<QueuedJob> queued;
    std::optional<std::string> queueRefusal;
    std::size_t queuePartSize = 0;
    std::function<void(const QueuedJob&)> queuePart;

protected:
    bool ShowOpenFile(QWidget* owner, const FileDialogSpec& spec, std::string& path) override;
    bool ShowSaveFile(QWidget* owner, const FileDialogSpec& spec, std::string& path) override;

private:
    class RecordedQueueJob;
    enum class Kind { Box, Form, OpenFile, SaveFile, Font, Color, Input, PrintSetup };
    struct Step {
        Kind kind = Kind::Box;
        std::string caption, text;
        BoxIcon icon = BoxIcon::None;
        BoxButtons buttons = BoxButtons::Ok;
        int answer = mrCancel;
        std::function<bool(Form&)> drive;
        std::optional<std::string> textAnswer;
        std::optional<FontSpec> font;
        std::optional<ColorValue> color;
        int pumpMs = 0;
        std::function<bool()> pumpUntil;
        std::function<void()> whileUp;
        std::optional<PrinterQueue> queue;
    };
    ScriptedUi& ExpectForm(const char* type, std::function<bool(Form&)> drive);
    ScriptedUi& Add(Step step);
    // Fails the test with what, and stops its waits.
    static void Unexpected(const std::string& what);
    // The next step when it is of that kind (pumped as asked); null after reporting the failure.
    std::optional<Step> Take(Kind kind, const std::string& call);
    bool FileAnswer(Kind kind, const FileDialogSpec& spec, std::string& path);

    std::deque<Step> script_;
    bool progressCancelled_ = false;
    std::optional<PrinterQueue> chosenQueue_;
    std::unique_ptr<UiHost> realProgress_;
    UiHost* previous_;
};
