/*
 * Parses ini text into sections and entries, looks them up and changes them, and writes them back
 * either as fresh text or as edits to an existing text. Names pass through SectionName or KeyName
 * and then Fold before they reach an index, so loads, lookups and edits agree on what counts as
 * the same name. The indexes hold places in the vectors, so both must change together. A save goes
 * through a temporary file that is renamed over the target, and EditText reads lines by the same
 * rules as LoadFromText.
 */
#include "core/MIniStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <unordered_set>

#include "core/RegularFile.h"
#include "core/ReplacedFile.h"
#include "core/TemporaryFile.h"
#include "core/Win1252Case.h"

namespace {

// Bounds the walk in FollowLinks, so that links forming a cycle cannot keep it running.
constexpr int kMaxLinks = 40;

// The form of a name used in the indexes: each byte is mapped on its own, so the length stays the
// same.
std::string Fold(std::string_view name) {
    std::string folded(name.size(), '\0');
    for (size_t i = 0; i < name.size(); ++i) folded[i] = win1252::ToUpper(name[i]);
    return folded;
}

// The result is a view into the argument and lives no longer than it. Text of blanks and tabs
// alone gives an empty view.
std::string_view TrimBlanks(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Each carriage return and line feed becomes its own blank, so "a\r\nb" gives two blanks between
// the letters.
std::string OneLine(std::string_view text) {
    std::string line(text);
    for (char& c : line)
        if (c == '\r' || c == '\n') c = ' ';
    return line;
}

// Line breaks turn into blanks before the trim, so that those at either end go too.
std::string SectionName(std::string_view text) {
    return std::string(TrimBlanks(OneLine(text)));
}

// The '=' signs become blanks first, then leading blanks, '[' and ';' are skipped in any mix: "
// [;a=b " gives "a b". A name made of nothing else gives the empty key, which is stored like any
// other.
std::string KeyName(std::string_view text) {
    std::string key = OneLine(text);
    for (char& c : key)
        if (c == '=') c = ' ';
    const size_t first = key.find_first_not_of(" \t[;");
    if (first == std::string::npos) return std::string();
    return std::string(TrimBlanks(std::string_view(key).substr(first)));
}

// "a" gives ".", "/a" gives "/" and "/x/a" gives "/x"; without the middle case a file in the root
// would get an empty directory.
std::string DirectoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".")
           : slash == 0               ? std::string("/")
                                      : path.substr(0, slash);
}

// Removes the temporaries that saves of target left behind when they were interrupted.
void RemoveTemporaries(const std::string& target) {
    const std::string prefix = MIniStore::TemporaryPrefix(target);
    const std::string directory = DirectoryOf(target);
    // Without a slash rfind gives npos, and npos + 1 is 0, so the whole prefix is taken.
    const std::string name = prefix.substr(prefix.rfind('/') + 1);
    DIR* listing = ::opendir(directory.c_str());
    if (!listing) return;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view found = entry->d_name;
        // The exact length is required as well as the prefix, so a longer name that merely begins
        // the same way is left alone.
        if (found.size() == name.size() + TemporaryFile::kRandomLength &&
            found.substr(0, name.size()) == name)
            ::unlink((directory + "/" + std::string(found)).c_str());
    }
    ::closedir(listing);
}

}  // namespace

// Gives the same answer as comparing the two Fold results, without building the strings.
bool MIniStore::SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (win1252::ToUpper(a[i]) != win1252::ToUpper(b[i])) return false;
    return true;
}

bool MIniStore::ReadTextOfFile(const std::string& path, std::string& text, std::string& error) {
    return RegularFile::Read(FollowLinks(path), RegularFile::kSettingsBound, RegularFile::Links::Refuse, text,
                             error);
}

bool MIniStore::LoadFromFile(const std::string& path, std::string& error) {
    std::string text;
    // The text is parsed even after a failed read, because LoadFromText clears the store first and
    // so no earlier content survives.
    const bool read = ReadTextOfFile(path, text, error);
    LoadFromText(text);
    return read;
}

void MIniStore::LoadFromText(std::string_view text) {
    sections_.clear();
    index_.clear();
    Section* current = nullptr;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string_view trimmed = TrimBlanks(line);
        if (trimmed.empty() || trimmed.front() == ';') continue;
        // A lone "[" cannot pass, as its last character is not ']', so the trimmed line has at
        // least two characters here and the subtraction below cannot wrap.
        if (trimmed.front() == '[' && trimmed.back() == ']') {
            const std::string name = SectionName(trimmed.substr(1, trimmed.size() - 2));
            // A header that repeats a section in any letter case reopens the first one, and the
            // keys that follow are added to it. AddSection may move the vector's elements, but
            // current is set anew from its result, so it never points at the old place.
            const auto found = index_.find(Fold(name));
            current = found != index_.end() ? &sections_[found->second] : AddSection(name);
            continue;
        }
        // The untrimmed line is split, so the value keeps its blanks: "a = b " gives key "a" and
        // value " b ".
        const size_t equals = line.find('=');
        if (!current || equals == std::string_view::npos) continue;
        std::string key = KeyName(line.substr(0, equals));
        // The place is the entry count before the push. When the key is already there, emplace
        // changes nothing and the later line is dropped.
        if (current->index.emplace(Fold(key), current->entries.size()).second)
            current->entries.push_back({std::move(key), std::string(line.substr(equals + 1))});
    }
}

std::string MIniStore::ToText() const {
    std::string text;
    for (const Section& section : sections_) {
        text += '[';
        text += section.name;
        text += "]\n";
        for (const Entry& entry : section.entries) {
            text += entry.key;
            text += '=';
            text += entry.value;
            text += '\n';
        }
        text += '\n';
    }
    return text;
}

std::string MIniStore::FollowLinks(const std::string& path) {
    std::string current = path;
    for (int i = 0; i < kMaxLinks; ++i) {
        struct stat status {};
        // A path that does not exist ends the walk as well, so a dangling link gives the path of
        // its absent target, where a save can create the file.
        if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return current;
        // One byte more than the reported length, so that a completely filled buffer shows that
        // the link grew after lstat; the link's own path is returned then. A reported size of 0
        // gets 4096 bytes instead.
        std::string target(static_cast<size_t>(status.st_size > 0 ? status.st_size : 4096) + 1, '\0');
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<size_t>(n) >= target.size()) return current;
        target.resize(static_cast<size_t>(n));
        // The link "../c" at "/a/b" gives "/a/../c"; the path is not shortened, as the system
        // resolves the dots itself.
        current = target.front() == '/' ? target : DirectoryOf(current) + "/" + target;
    }
    return current;
}

std::string MIniStore::TemporaryPrefix(const std::string& target) {
    return TemporaryFile::Prefix(target, ".tmp-");
}

bool MIniStore::SaveToFile(const std::string& path, std::string& error) const {
    return SaveTextToFile(path, ToText(), error);
}

bool MIniStore::SaveTextToFile(const std::string& path, const std::string& text, std::string& error) {
    // A file that its next read would refuse would lose every value it holds.
    if (text.size() > RegularFile::kSettingsBound) {
        // As a read says "it is larger than 16 MiB".
        error = "it would be larger than " + RegularFile::BoundText(RegularFile::kSettingsBound);
        return false;
    }
    // Refused as any file the user replaces is, and whatever else than a regular file is there.
    ReplacedFile::Target found;
    if (!ReplacedFile::Look(path, found, error)) return false;
    if (found.found && !S_ISREG(found.status.st_mode)) {
        error = RegularFile::NotRegularText(found.status.st_mode);
        return false;
    }
    const std::string& target = found.path;
    // A new file is private: it may hold the encryption key.
    const mode_t mode = found.found ? found.status.st_mode & 07777 : 0600;
    // Relies on the caller holding the file's lock: the temporary of another save in progress
    // would match by name and be removed too.
    RemoveTemporaries(target);
    std::string temporary;
    const int fd = TemporaryFile::Create(target, ".tmp-", 0600, temporary);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    // The permissions are set while the file is still empty, so the text is never stored under any
    // but the final ones. Unlike the mode given at creation, those set by fchmod are not reduced
    // by the umask.
    int failure = ::fchmod(fd, mode) == 0 ? ReplacedFile::WriteAll(fd, text) : errno;
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // an incomplete file.
    if (failure == 0 && ::fsync(fd) != 0) failure = errno;
    bool ok = failure == 0;
    // The file is closed whether or not writing worked. An error from close counts as a failed
    // save, but does not replace an earlier reason.
    if (::close(fd) != 0 && ok) {
        ok = false;
        failure = errno;
    }
    // Both names are in one directory, so the rename replaces the target in a single step and
    // readers see either the old file or the new one.
    if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
        ok = false;
        failure = errno;
    }
    if (ok) return true;
    error = std::strerror(failure);
    ::unlink(temporary.c_str());
    return false;
}

namespace {

// One line of a text: what LoadFromText reads of it, and the carriage returns and line feed that
// end it (none at the end of a text without a final line feed).
struct TextLine {
    std::string_view body;
    std::string_view end;
};

// The parts are views into text, which must outlive them. Joining body and end of every line gives
// the text back byte for byte, which lets EditText copy untouched lines exactly. "a=1\r\r\n"
// splits into "a=1" and "\r\r\n".
std::vector<TextLine> SplitLines(std::string_view text) {
    std::vector<TextLine> lines;
    while (!text.empty()) {
        const size_t feed = text.find('\n');
        const std::string_view whole = text.substr(0, feed == std::string_view::npos ? feed : feed + 1);
        text.remove_prefix(whole.size());
        std::string_view body = whole;
        if (!body.empty() && body.back() == '\n') body.remove_suffix(1);
        while (!body.empty() && body.back() == '\r') body.remove_suffix(1);
        lines.push_back({body, whole.substr(body.size())});
    }
    return lines;
}

// The name of the section a "[name]" line opens, as a load stores it, or null for any other line.
std::optional<std::string> SectionOfLine(std::string_view body) {
    // These tests repeat those of LoadFromText and must change with them, or an edit would place
    // keys in other sections than a load does.
    const std::string_view trimmed = TrimBlanks(body);
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() != '[' || trimmed.back() != ']')
        return std::nullopt;
    return SectionName(trimmed.substr(1, trimmed.size() - 2));
}

// The place of the '=' of a key line (npos for blank, comment and other lines).
size_t EqualsOfKeyLine(std::string_view body) {
    const std::string_view trimmed = TrimBlanks(body);
    // "[a=b]" has an '=' but opens a section, so it is no key line. The place returned counts from
    // the start of the untrimmed body.
    if (trimmed.empty() || trimmed.front() == ';' || SectionOfLine(body)) return std::string_view::npos;
    return body.find('=');
}

bool EndsWithBlankLine(const std::string& text) {
    if (text.empty() || text.back() != '\n') return false;
    // The search starts before the final line feed to find where the last line begins. For "\n"
    // alone, size() - 2 wraps to npos, the search finds that same line feed, and the empty rest
    // counts as a blank line. "a\n" gives false and "a\n\n" true.
    const size_t start = text.rfind('\n', text.size() - 2);
    const std::string_view line = std::string_view(text).substr(start == std::string::npos ? 0 : start + 1);
    return line.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace

// Works in two passes over the lines. The first notes for each section the line after which new
// keys go, and the written keys are then sorted into those the text has, those new to a section it
// has, and those of new sections. The second copies, changes or drops each line and inserts the
// new keys at the noted places; new sections follow at the end.
std::string MIniStore::EditText(std::string_view text, const MIniStore& written, const MIniStore& deleted) {
    MIniStore present;
    present.LoadFromText(text);
    const std::vector<TextLine> lines = SplitLines(text);

    // Where the keys that a section of the text lacks go: after its last key line, or after its
    // last header when it has no key.
    std::unordered_map<std::string, size_t> anchors;
    {
        std::string section;
        bool inSection = false;
        // Later lines overwrite earlier ones, and a repeated header moves the place as well: for
        // the lines "[A]", "x=1", "[B]", "[a]" the new keys of A go after the last line, number 3
        // counted from 0.
        for (size_t i = 0; i < lines.size(); ++i) {
            if (const auto name = SectionOfLine(lines[i].body)) {
                section = Fold(*name);
                inSection = true;
                anchors[section] = i;
            } else if (inSection && EqualsOfKeyLine(lines[i].body) != std::string_view::npos) {
                anchors[section] = i;
            }
        }
    }
    std::unordered_map<std::string, std::string> addedKeys;  // folded section -> its new lines
    std::vector<std::string> addedSections;                  // in the order of written
    std::unordered_map<std::string, size_t> addedSectionIndex;
    written.ForEach([&](const std::string& section, const std::string& key, const std::string& value) {
        // Keys the text already has are changed in place by the second pass.
        if (present.Find(section, key)) return;
        const std::string line = key + "=" + value + "\n";
        if (present.SectionExists(section)) {
            addedKeys[Fold(section)] += line;
            return;
        }
        // The map holds each new section's place in addedSections, so its header is made once and
        // its further keys join the same block.
        const auto [place, added] = addedSectionIndex.emplace(Fold(section), addedSections.size());
        if (added) addedSections.push_back("[" + section + "]\n");
        addedSections[place->second] += line;
    });

    std::string result;
    result.reserve(text.size() + 256);
    std::string section;
    std::string sectionName;
    bool inSection = false;
    // The key lines met, by folded section and key. The section's name goes in with its length, as
    // names may hold any byte: no other pair of names gives the same text.
    std::unordered_set<std::string> seen;
    for (size_t i = 0; i < lines.size(); ++i) {
        const TextLine& line = lines[i];
        bool keep = true;
        if (const auto name = SectionOfLine(line.body)) {
            section = Fold(*name);
            sectionName = *name;
            inSection = true;
        } else if (const size_t equals = EqualsOfKeyLine(line.body);
                   inSection && equals != std::string_view::npos) {
            // The key as a load stores it; the line keeps its own spelling up to the '='.
            const std::string key = KeyName(line.body.substr(0, equals));
            // Only the first line of a key takes the new value, since a load ignores the later
            // ones; those stay as they are.
            const bool first = seen.insert(std::to_string(section.size()) + ':' + section + Fold(key)).second;
            const std::string* value = written.Find(sectionName, key);
            if (value && first) {
                // For example, "[k=1" with the new value "x]" would become "[k=x]", a section, and
                // is written as "k=x]" instead.
                std::string changed = std::string(line.body.substr(0, equals + 1)).append(*value);
                // A value ending in ']' after a spelling that begins with '[' would make the line
                // a section: such a line is spelt as a new file spells the key.
                if (SectionOfLine(changed)) changed = key + "=" + *value;
                result.append(changed).append(line.end);
                keep = false;
            } else if (!value && deleted.Find(sectionName, key)) {
                // Repeated lines of the key go as well, or the next one would take effect at the
                // following load. A key that is both written and deleted does not get here: the
                // write wins.
                keep = false;
            }
        }
        if (keep) result.append(line.body).append(line.end);
        // Looked up even when the line itself was dropped, so that deleting a section's last key
        // does not lose the keys to be added after it.
        const auto anchor = inSection ? anchors.find(section) : anchors.end();
        if (anchor != anchors.end() && anchor->second == i) {
            const auto keys = addedKeys.find(section);
            if (keys != addedKeys.end()) {
                // The text's last line may lack a line feed, and the added key would otherwise run
                // on from it.
                if (!result.empty() && result.back() != '\n') result += '\n';
                result += keys->second;
            }
        }
    }
    if (!addedSections.empty()) {
        if (!result.empty() && result.back() != '\n') result += '\n';
        // Sets the new sections apart with one blank line, unless the text already ends with one
        // or is empty.
        if (!result.empty() && !EndsWithBlankLine(result)) result += '\n';
        for (const std::string& added : addedSections) result.append(added).append("\n");
    }
    return result;
}

const MIniStore::Section* MIniStore::FindSection(std::string_view name) const {
    const auto found = index_.find(Fold(SectionName(name)));
    return found == index_.end() ? nullptr : &sections_[found->second];
}

// The name must already be in SectionName's form and absent from the index; otherwise emplace
// would keep the old place while a second section is appended. The new element may move the
// others, so earlier Section pointers are no longer valid.
MIniStore::Section* MIniStore::AddSection(std::string_view name) {
    index_.emplace(Fold(name), sections_.size());
    return &sections_.emplace_back(Section{std::string(name), {}, {}});
}

const MIniStore::Entry* MIniStore::FindEntry(const Section& section, std::string_view key) {
    const auto found = section.index.find(Fold(KeyName(key)));
    return found == section.index.end() ? nullptr : &section.entries[found->second];
}

bool MIniStore::SectionExists(std::string_view section) const {
    return FindSection(section) != nullptr;
}

const std::string* MIniStore::Find(std::string_view section, std::string_view key) const {
    const Section* found = FindSection(section);
    const Entry* entry = found ? FindEntry(*found, key) : nullptr;
    return entry ? &entry->value : nullptr;
}

void MIniStore::Write(std::string_view section, std::string_view key, std::string_view value) {
    const std::string sectionName = SectionName(section);
    const std::string keyName = KeyName(key);
    // FindSection gives a const pointer; its distance from the start of the vector is the place
    // through which the section can be changed.
    const Section* found = FindSection(sectionName);
    Section& target =
        found ? sections_[static_cast<size_t>(found - sections_.data())] : *AddSection(sectionName);
    // For a key already present only the value changes: writing "NAME" over "Name=1" keeps the
    // spelling "Name" and its place.
    const auto [place, added] = target.index.emplace(Fold(keyName), target.entries.size());
    if (added)
        target.entries.push_back({keyName, OneLine(value)});
    else
        target.entries[place->second].value = OneLine(value);
}

void MIniStore::WriteSection(std::string_view section) {
    const std::string name = SectionName(section);
    if (!FindSection(name)) AddSection(name);
}

void MIniStore::Delete(std::string_view section, std::string_view key) {
    const Section* found = FindSection(section);
    if (!found) return;
    Section& target = sections_[static_cast<size_t>(found - sections_.data())];
    const auto place = target.index.find(Fold(KeyName(key)));
    if (place == target.index.end()) return;
    // Copied out first, because erasing from the index ends the life of the iterator.
    const size_t removed = place->second;
    target.index.erase(place);
    target.entries.erase(target.entries.begin() + static_cast<std::ptrdiff_t>(removed));
    // Entries behind the removed one have moved up, so their places drop by one: with place 1
    // removed, 2 becomes 1. Otherwise lookups would return a neighbour's value.
    for (auto& [name, at] : target.index)
        if (at > removed) --at;
}

std::vector<std::string> MIniStore::ReadSection(std::string_view section) const {
    std::vector<std::string> keys;
    if (const Section* found = FindSection(section))
        for (const Entry& entry : found->entries) keys.push_back(entry.key);
    return keys;
}

std::vector<std::string> MIniStore::ReadSectionValues(std::string_view section) const {
    std::vector<std::string> lines;
    if (const Section* found = FindSection(section))
        for (const Entry& entry : found->entries) lines.push_back(entry.key + "=" + entry.value);
    return lines;
}

// The visitor must not add sections to this store, as that could move the vector being walked.
void MIniStore::ForEachSection(const std::function<void(const std::string&)>& visit) const {
    for (const Section& section : sections_) visit(section.name);
}

// The visitor gets references into the store and must not write to or delete from it during the
// walk.
void MIniStore::ForEach(
    const std::function<void(const std::string&, const std::string&, const std::string&)>& visit) const {
    for (const Section& section : sections_)
        for (const Entry& entry : section.entries) visit(section.name, entry.key, entry.value);
}
