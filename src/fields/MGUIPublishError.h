#pragma once
// The GUI's receiver of the log call: turns each logged message into a dated, level-tagged line
// "YYYY/MM/DD HH:MM:SS.mmm - [LEVEL]text" and keeps the lines until the GUI takes them. The GUI
// event manager owns one for its whole life and installs it with RegisterErrorPublisher; once
// destroyed it is no longer the receiver. Any thread may publish; the thread that created it (the
// GUI thread) takes the lines. A message published on another thread is dated when it is taken,
// since the clock is read on the GUI thread only.
//
// The lines are bounded, whatever is logged and however long nobody takes them: TakeErrors leaves
// at most kMaxLines in the list it fills (the communication log), the oldest going first, and of
// the lines waiting to be taken only the latest are kept.
//
// The program may name a copy of the log (its log file): every line taken is handed to it with its
// level, in order, on the taking thread, outside the publisher's lock, so that the copy may itself
// log. The copy's line keeps the message as the log call gave it for a log file (only control bytes
// masked, see MPublishErrorBase::PublishWithFileText); the list's lines keep the screens' masking.
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/MError.h"
#include "fields/GUIErrorDetailsVector.h"

class MGUIPublishError : public MPublishErrorBase {
public:
    // The most lines that TakeErrors leaves in its list.
    static constexpr std::size_t kMaxLines = 10000;

    MGUIPublishError() = default;
    // No longer the receiver before the lines go, whatever thread is logging.
    ~MGUIPublishError() override { Uninstall(); }
    MGUIPublishError(const MGUIPublishError&) = delete;
    MGUIPublishError& operator=(const MGUIPublishError&) = delete;

    // Appends one entry stamped with the current date-time as the clock has it (no fresh reading,
    // so all messages of one processing step carry the same instant). The level names are
    // CRITICAL (2), ERROR (3), WARNING (4) and INFO (6), empty for any other level.
    void Publish(int level, const char* text) override;
    // The same, fileText being what the copy's line holds in place of text.
    void PublishWithFileText(int level, const char* text, const char* fileText) override;
    // Appends the entries kept so far to errors, in order, and forgets them; then drops the oldest
    // entries of errors past kMaxLines.
    void TakeErrors(GUIErrorDetailsVector& errors);
    // How many entries wait to be taken.
    std::size_t Waiting() const;

    // Where every line taken by any publisher also goes (empty: nowhere). Process-wide; set on the
    // thread that takes the lines, while none is taken.
    using LineCopy = std::function<void(int level, const char* line)>;
    static void SetLineCopy(LineCopy copy);

private:
    // Forgets the count oldest entries waiting to be taken.
    void DropOldest(std::size_t count);

    mutable std::mutex mutex_;
    const std::thread::id owner_ = std::this_thread::get_id();
    GUIErrorDetailsVector errors_;
    // Beside each entry of errors_, the message the copy's line holds in place of the entry's own
    // (of the same length, its line's end); empty where the two are the same.
    std::vector<std::string> fileTexts_;
    // Positions in errors_ of the entries from other threads, still without their date.
    std::vector<std::size_t> undated_;
};
