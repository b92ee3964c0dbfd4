/*
 * Answers the program's user interface calls from a queue of steps. The Expect methods append
 * steps and the modifiers after them adjust the last one; each call that needs an answer goes
 * through Take, which checks the kind at the front, removes the step and runs its waits before the
 * caller uses its answer. Progress, busy and printer queue calls take no step: they are recorded
 * in public members, and a queue job writes into its entry of queued. The object must outlive the
 * jobs it starts, as they refer back to it.
 */
#include "guisupport/ScriptedUi.h"

#include <cxxabi.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "support/TestWaits.h"
#include "toolkit/QtText.h"
#include "toolkit/QtUiHost.h"
#include "toolkit/QueueJob.h"
#include "toolkit/UserInputHold.h"

namespace {

// The names stand in the order of Kind's enumerators, which index them: Kind::Font is 4 and gives
// "font dialog". A new kind needs its name at the same place.
const char* KindName(int kind) {
    static const char* const names[] = {"message box",      "modal form",  "open file dialog",
                                        "save file dialog", "font dialog", "colour dialog",
                                        "input box",        "print set-up"};
    return names[kind];
}

// The event loop until done (when given) answers true, or for milliseconds, ended by a timer of
// its own: the timers due before its end run before it, however late the process gets to run them.
// A stop of the test's waits (TestWaits.h) ends a wait for done.
void Pump(const std::function<bool()>& done, int milliseconds) {
    // Asked before the loop starts, so a condition that already holds costs no wait; after that it
    // is asked about every 5 ms.
    if (done && done()) return;
    QEventLoop loop;
    QTimer check;
    if (done) {
        QObject::connect(&check, &QTimer::timeout, &loop, [&] {
            if (done() || TestWaitsStopped()) loop.quit();
        });
        check.start(5);
    }
    // The loop is the timer's receiver, so when done ends the wait early the pending shot goes
    // with the loop.
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// Gives the name unchanged when it cannot be demangled. The returned buffer comes from malloc,
// hence free, once the text has been copied.
std::string Demangled(const char* name) {
    int status = 0;
    char* plain = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string text = status == 0 && plain ? plain : name;
    std::free(plain);
    return text;
}

}  // namespace

// A job at the script's printer's queue, recorded in its QueuedJob.
class ScriptedUi::RecordedQueueJob : public QueueJob {
public:
    RecordedQueueJob(ScriptedUi& ui, std::size_t job) : ui_(ui), job_(job) {}
    ~RecordedQueueJob() override {
        // A job dropped without Finish counts as cancelled, so a test sees how it ended even when
        // Cancel was not called.
        if (!Job().finished) Job().cancelled = true;
    }
    std::size_t PartSize() const override { return ui_.queuePartSize ? ui_.queuePartSize : kPart; }
    bool Write(std::string_view part, std::string&) override {
        EXPECT_FALSE(Job().finished || Job().cancelled) << "a part given to a job that has ended";
        EXPECT_LE(part.size(), PartSize());
        Job().document.append(part);
        Job().parts.push_back(part.size());
        Job().progressUpAtPart.push_back(ui_.progressUp);
        // Runs after the part is recorded, so the callback sees it in document and parts.
        if (ui_.queuePart) ui_.queuePart(Job());
        return true;
    }
    bool Finish(std::string&) override {
        EXPECT_FALSE(Job().cancelled) << "a cancelled job finished";
        Job().finished = true;
        Job().progressUpAtFinish = ui_.progressUp;
        return true;
    }
    void Cancel() override {
        EXPECT_FALSE(Job().finished) << "a finished job cancelled";
        Job().cancelled = true;
    }

private:
    // Looked up by index at each use: starting another job can make queued reallocate, which would
    // leave a kept reference dangling.
    QueuedJob& Job() const { return ui_.queued[job_]; }
    ScriptedUi& ui_;
    std::size_t job_;
};

// previous_ is the last member declared, so the others are already initialised when this object
// becomes the host.
ScriptedUi::ScriptedUi() : previous_(SetUi(this)) {}

void ScriptedUi::Unexpected(const std::string& what) {
    ADD_FAILURE() << what;
    StopTestWaits();
}

// Puts back the host that was there before, so nested instances must be destroyed in the reverse
// order of their creation.
ScriptedUi::~ScriptedUi() {
    for (const Step& s : script_)
        ADD_FAILURE() << "unused expectation: " << KindName(int(s.kind)) << " \"" << s.caption << "\" \""
                      << s.text << "\"";
    EXPECT_FALSE(progressUp) << "a progress window is still open";
    SetUi(previous_);
}

ScriptedUi& ScriptedUi::Add(Step step) {
    script_.push_back(std::move(step));
    return *this;
}

ScriptedUi& ScriptedUi::ExpectBox(const std::string& caption, const std::string& text, BoxIcon icon,
                                  BoxButtons buttons, int answer) {
    Step s;
    s.kind = Kind::Box;
    s.caption = caption;
    s.text = text;
    s.icon = icon;
    s.buttons = buttons;
    s.answer = answer;
    return Add(std::move(s));
}

ScriptedUi& ScriptedUi::ExpectForm(const char* type, std::function<bool(Form&)> drive) {
    Step s;
    s.kind = Kind::Form;
    // For a form step the caption holds the raw type name, which is demangled only for a failure
    // message.
    s.caption = type;
    s.drive = std::move(drive);
    return Add(std::move(s));
}

ScriptedUi& ScriptedUi::ExpectOpenFile(std::optional<std::string> path) {
    Step s;
    s.kind = Kind::OpenFile;
    s.textAnswer = std::move(path);
    return Add(std::move(s));
}

ScriptedUi& ScriptedUi::ExpectSaveFile(std::optional<std::string> path) {
    Step s;
    s.kind = Kind::SaveFile;
    s.textAnswer = std::move(path);
    return Add(std::move(s));
}

ScriptedUi& ScriptedUi::ExpectFont(std::optional<FontSpec> font) {
    Step s;
    s.kind = Kind::Font;
    s.font = std::move(font);
    return Add(std::move(s));
}

ScriptedUi& ScriptedUi::ExpectColor(std::optional<ColorValue> color) {
    Step s;
    s.kind = Kind::Color;
    s.color = color;
    return Add(std::move(s));
}

ScriptedUi& ScriptedUi::ExpectInput(std::optional<std::string> text) {
    Step s;
    s.kind = Kind::Input;
    s.textAnswer = std::move(text);
    return Add(std::move(s));
}

ScriptedUi& ScriptedUi::ExpectPrintSetup(bool accept) {
    Step s;
    s.kind = Kind::PrintSetup;
    s.answer = accept ? mrOk : mrCancel;
    return Add(std::move(s));
}

// Applies to the step added last, as do PumpBefore, PumpUntil and WhileUp, so it must follow its
// Expect call; on an empty script it does nothing.
ScriptedUi& ScriptedUi::ToQueue(PrinterQueue queue) {
    if (!script_.empty()) script_.back().queue = std::move(queue);
    return *this;
}

ScriptedUi& ScriptedUi::PumpBefore(int milliseconds) {
    if (!script_.empty()) script_.back().pumpMs = milliseconds;
    return *this;
}

ScriptedUi& ScriptedUi::PumpUntil(std::function<bool()> done) {
    if (!script_.empty()) script_.back().pumpUntil = std::move(done);
    return *this;
}

ScriptedUi& ScriptedUi::WhileUp(std::function<void()> look) {
    if (!script_.empty()) script_.back().whileUp = std::move(look);
    return *this;
}

// On a mismatch the step stays in the script, so a later call of its kind can still take it;
// otherwise the destructor reports it as unused too.
std::optional<ScriptedUi::Step> ScriptedUi::Take(Kind kind, const std::string& call) {
    if (script_.empty() || script_.front().kind != kind) {
        Unexpected(std::string("unexpected ") + KindName(int(kind)) + ": " + call +
                   (script_.empty()
                        ? std::string(" (script is empty)")
                        : std::string(" (expected ") + KindName(int(script_.front().kind)) + ")"));
        return std::nullopt;
    }
    Step s = std::move(script_.front());
    // Removed before the waits and the caller's work, because a call raised by an event meanwhile
    // must find the next step at the front.
    script_.pop_front();
    // A condition takes precedence over a fixed time when a step has both.
    if (s.pumpUntil)
        Pump(s.pumpUntil, int(TestWaitsLeft().count()));
    else if (s.pumpMs > 0)
        Pump({}, s.pumpMs);
    if (s.whileUp) s.whileUp();
    return s;
}

int ScriptedUi::MessageBox(QWidget*, const std::string& text, const std::string& caption, BoxIcon icon,
                           BoxButtons buttons) {
    auto s = Take(Kind::Box, "caption \"" + caption + "\" text \"" + text + "\"");
    if (!s) return mrCancel;
    if (caption != s->caption || text != s->text)
        Unexpected("unexpected message box: caption \"" + caption + "\" text \"" + text +
                   "\" (expected caption \"" + s->caption + "\" text \"" + s->text + "\")");
    EXPECT_EQ(int(icon), int(s->icon)) << "icon of box \"" << caption << "\"";
    EXPECT_EQ(int(buttons), int(s->buttons)) << "buttons of box \"" << caption << "\"";
    return s->answer;
}

int ScriptedUi::RunModal(Form& form) {
    std::string title = FromQt(form.windowTitle());
    auto s = Take(Kind::Form, "caption \"" + title + "\" type " + Demangled(typeid(form).name()));
    if (!s) return mrCancel;
    form.ShowModeless();
    // The callback returns false only when the form is not of the expected type; the form is
    // already shown by then, so it is hidden before the Cancel answer.
    if (!s->drive(form)) {
        Unexpected("unexpected modal form: \"" + title + "\" is not a " + Demangled(s->caption.c_str()));
        form.hide();
        return mrCancel;
    }
    if (form.isVisible()) {
        Unexpected("modal form \"" + title + "\" still open after its script");
        form.hide();
        return mrCancel;
    }
    return form.ModalResult();
}

bool ScriptedUi::FileAnswer(Kind kind, const FileDialogSpec& spec, std::string& path) {
    // Recorded before the script is consulted, so a dialog the script does not expect is listed as
    // well.
    fileDialogs.push_back(spec);
    auto s = Take(kind, "title \"" + spec.title + "\" filter \"" + spec.filter + "\"");
    if (!s || !s->textAnswer) return false;
    EXPECT_TRUE(spec.Matches(*s->textAnswer))
        << "the filter \"" << spec.filter << "\" does not offer " << *s->textAnswer;
    path = *s->textAnswer;
    return true;
}

bool ScriptedUi::ShowOpenFile(QWidget*, const FileDialogSpec& spec, std::string& path) {
    return FileAnswer(Kind::OpenFile, spec, path);
}

bool ScriptedUi::ShowSaveFile(QWidget*, const FileDialogSpec& spec, std::string& path) {
    return FileAnswer(Kind::SaveFile, spec, path);
}

bool ScriptedUi::ChooseFont(QWidget*, FontSpec& font) {
    auto s = Take(Kind::Font, "font \"" + font.name + "\"");
    if (!s || !s->font) return false;
    font = *s->font;
    return true;
}

bool ScriptedUi::ChooseColor(QWidget*, ColorValue& color) {
    auto s = Take(Kind::Color, "colour " + std::to_string(color.Value()));
    if (!s || !s->color) return false;
    color = *s->color;
    return true;
}

bool ScriptedUi::PrintSetup(QWidget*, QPrinter*) {
    auto s = Take(Kind::PrintSetup, "print set-up");
    const bool accepted = s && s->answer == mrOk;
    // Each print set-up overwrites the earlier choice: a cancelled one, or one accepted without
    // ToQueue, leaves no queue.
    chosenQueue_ = accepted ? s->queue : std::nullopt;
    return accepted;
}

std::optional<PrinterQueue> ScriptedUi::ChosenQueue(const QPrinter&) {
    // Hands the queue over once; asking again without another set-up gives nullopt.
    return std::exchange(chosenQueue_, std::nullopt);
}

std::unique_ptr<QueueJob> ScriptedUi::StartQueueJob(const PrinterQueue& queue, const std::string& title,
                                                    const QPageLayout& layout, std::string& error) {
    if (queueRefusal) {
        error = *queueRefusal;
        return nullptr;
    }
    // The values follow the order of QueuedJob's fields. The new entry is the last, so the first
    // job gets index 0.
    queued.push_back({queue, title, queue.JobOptions(layout), {}, {}, {}, false, false, false});
    return std::make_unique<RecordedQueueJob>(*this, queued.size() - 1);
}

bool ScriptedUi::InputQuery(QWidget*, const std::string& caption, const std::string& prompt,
                            std::string& text) {
    prompts.push_back(caption + "|" + prompt);
    auto s = Take(Kind::Input, "caption \"" + caption + "\" text \"" + prompt + "\"");
    if (!s || !s->textAnswer) return false;
    text = *s->textAnswer;
    return true;
}

void ScriptedUi::BeginBusy() {
    ++busyDepth;
    // Unlike busyDepth this never goes down: two begins and one end leave a depth of 1 and 2
    // calls.
    ++busyCalls;
}

void ScriptedUi::EndBusy() {
    EXPECT_GT(busyDepth, 0) << "busy cursor restored more often than set";
    --busyDepth;
}

void ScriptedUi::ProcessMessages() {
    QCoreApplication::processEvents(UserInputHold::BeginPass());
}

bool ScriptedUi::ShowProgress(QWidget* owner, const std::string& caption, const std::string& text, int done,
                              int total, bool cancellable) {
    // Showings up to the next CloseProgress belong to one window: three showings and a close add
    // three to progress and one to progressWindows. A new window starts without the earlier one's
    // cancel.
    if (!progressUp) {
        progressUp = true;
        ++progressWindows;
        progressCancelled_ = false;
    }
    progress.push_back({caption, text, done, total, cancellable});
    if (realProgressWindow) {
        // Made at the first showing that needs it and kept for later windows.
        if (!realProgress_) realProgress_ = std::make_unique<QtUiHost>();
        const bool goOn = realProgress_->ShowProgress(owner, caption, text, done, total, cancellable);
        if (cancelProgress) cancelProgress(progress.back());
        return goOn;
    }
    ProcessMessages();
    // Once cancelled, the window keeps answering false and the callback is not asked again until a
    // new window opens.
    if (!progressCancelled_ && cancelProgress) {
        const bool cancel = cancelProgress(progress.back());
        if (cancellable) progressCancelled_ = cancel;
    }
    return !progressCancelled_;
}

void ScriptedUi::CloseProgress() {
    EXPECT_TRUE(progressUp) << "a progress window closed that was not open";
    progressUp = false;
    if (realProgress_) realProgress_->CloseProgress();
}
