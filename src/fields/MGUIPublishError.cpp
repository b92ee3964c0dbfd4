/*
 * Messages become finished lines under one mutex and wait there until the owner thread drains
 * them. Three containers move in step: errors_ and fileTexts_ share their indexes, and undated_
 * holds ascending indexes into both, so a removal must adjust all three. Draining adds the missing
 * dates, empties the containers, and calls the copy function only once the lock is released.
 */
#include "fields/MGUIPublishError.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <utility>

#include "fields/MTTimePoint.h"

namespace {

const char* LevelName(int level) {
    switch (level) {
        case 2:
            return "CRITICAL";
        case 3:
            return "ERROR";
        case 4:
            return "WARNING";
        case 6:
            return "INFO";
        default:
            return "";
    }
}

std::string DateText() {
    return MDateTimeTimePoint().ToString('/', ':');
}

// A function-local static, built on first use and shared by all publishers; no lock guards it.
MGUIPublishError::LineCopy& TakenLineCopy() {
    static MGUIPublishError::LineCopy copy;
    return copy;
}

}  // namespace

void MGUIPublishError::Publish(int level, const char* text) {
    PublishWithFileText(level, text, text);
}

void MGUIPublishError::PublishWithFileText(int level, const char* text, const char* fileText) {
    const bool owner = std::this_thread::get_id() == owner_;
    // Off the owner thread the line starts at " - [", so TakeErrors can simply put the date in
    // front.
    std::string line = owner ? DateText() : std::string();
    line += " - [";
    line += LevelName(level);
    line += ']';
    if (text) line += text;
    std::lock_guard lock(mutex_);
    // Taken before the append, the size is the new entry's index, which keeps undated_ ascending.
    if (!owner) undated_.push_back(errors_.size());
    errors_.emplace_back(level, std::move(line));
    fileTexts_.emplace_back(text && fileText && std::strcmp(text, fileText) != 0 ? fileText : "");
    // Nobody may take them for long (before a login): past twice the lines the list keeps, only
    // those it would keep are kept.
    if (errors_.size() > 2 * kMaxLines) DropOldest(errors_.size() - kMaxLines);
}

// The caller holds mutex_ and passes a count no larger than errors_.size().
void MGUIPublishError::DropOldest(std::size_t count) {
    errors_.erase(errors_.begin(), errors_.begin() + static_cast<std::ptrdiff_t>(count));
    fileTexts_.erase(fileTexts_.begin(), fileTexts_.begin() + static_cast<std::ptrdiff_t>(count));
    // The binary search relies on ascending order. With undated_ {1, 4, 7} and count 3, position 1
    // goes and the others become 1 and 4.
    const auto kept = std::lower_bound(undated_.begin(), undated_.end(), count);
    undated_.erase(undated_.begin(), kept);
    for (std::size_t& position : undated_) position -= count;
}

void MGUIPublishError::SetLineCopy(LineCopy copy) {
    TakenLineCopy() = std::move(copy);
}

void MGUIPublishError::TakeErrors(GUIErrorDetailsVector& errors) {
    // The list may already hold lines, so entry i pairs with fileTexts[i - first].
    const std::size_t first = errors.size();
    std::vector<std::string> fileTexts;
    {
        std::lock_guard lock(mutex_);
        if (errors_.size() > kMaxLines) DropOldest(errors_.size() - kMaxLines);
        std::size_t next = 0;
        for (std::size_t i = 0; i < errors_.size(); ++i) {
            const GUIErrorDetails& entry = errors_.At(i);
            if (next < undated_.size() && undated_[next] == i) {
                errors.emplace_back(entry.GetLevel(), DateText() + entry.GetText());
                ++next;
            } else {
                errors.push_back(entry);
            }
        }
        errors_.clear();
        undated_.clear();
        fileTexts.swap(fileTexts_);
    }
    if (const LineCopy& copy = TakenLineCopy()) {
        for (std::size_t i = first; i < errors.size(); ++i) {
            const std::string& fileText = fileTexts[i - first];
            if (fileText.empty()) {
                copy(errors[i].GetLevel(), errors[i].GetText());
                continue;
            }
            // The message ends the line: its file form takes its place.
            std::string line = errors[i].GetText();
            // A 40-character line with a 5-character file text is replaced from position 35;
            // std::min stops the subtraction from wrapping.
            line.replace(line.size() - std::min(fileText.size(), line.size()), std::string::npos, fileText);
            copy(errors[i].GetLevel(), line.c_str());
        }
    }
    // Trimming comes after copying, so the copy also receives lines dropped here.
    if (errors.size() > kMaxLines)
        errors.erase(errors.begin(), errors.begin() + static_cast<std::ptrdiff_t>(errors.size() - kMaxLines));
}

std::size_t MGUIPublishError::Waiting() const {
    std::lock_guard lock(mutex_);
    return errors_.size();
}
