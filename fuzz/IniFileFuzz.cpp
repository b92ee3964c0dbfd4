// Feeds arbitrary bytes to the settings file reader as the program meets them: the bytes are an ini
// file that a BaseIniFile opens. Checks that every key a load of the text keeps is read back under
// the names that load gives, with its value, through the reads the program makes (strings,
// sections, integers and counts, lists of entries as the window configurations hold them), also
// from beneath an empty file as an administrator's defaults (where a text without the marks of fixed
// values reads the same, and one with them fixes only what it names); that lists written from its
// values read back whole; that the text a store writes loads as the same store; and that a
// write-back of changes to about every key (deleted, rewritten, and keys and sections named by
// values) leaves a file that loads as the same changes applied to the loaded store, with every line
// that holds no key of a section kept.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "FuzzInputFile.h"
#include "core/BaseIniFile.h"
#include "core/MIniStore.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

using Entry = std::tuple<std::string, std::string, std::string>;  // section, key, value

std::vector<Entry> Entries(const MIniStore& store) {
    std::vector<Entry> entries;
    store.ForEach([&](const std::string& section, const std::string& key, const std::string& value) {
        entries.emplace_back(section, key, value);
    });
    return entries;
}

// The list's texts joined by the separator give the value, or the value less one final separator.
void CheckJoined(const KeyDataVector& list, const std::string& separator, const std::string& value) {
    std::string joined;
    for (size_t i = 0; i < list.size(); ++i) joined += (i > 0 ? separator : "") + list[i].Key;
    Check(joined == value || joined + separator == value);
}

// Each entry's key stops at the first opener after the entry's start, so holds none.
template <class List>
void CheckKeys(const List& list, const std::string& opener, const std::string& value) {
    for (const auto& entry : list) Check(entry.Key.find(opener) == std::string::npos);
    Check(list.size() <= value.size());
}

// The program's reads of one key's value, each against what the value's text says.
void CheckReads(const BaseIniFile& ini, const std::string& section, const std::string& key,
                const std::string& value) {
    Check(ini.HasOwnKey(section, key));
    Check(ini.ReadString(section, key, "\x01") == value);
    const int32_t one = ini.ReadInteger(section, key, 1), two = ini.ReadInteger(section, key, 2);
    const bool integer = one == two;
    Check(integer || (one == 1 && two == 2));
    Check(ini.ReadCount(section, key) == (integer ? one : 20));
    Check(ini.ReadBool(section, key, false) == (integer && one != 0));
    Check(ini.ReadBool(section, key, true) == (!integer || one != 0));

    KeyDataVector keys;
    for (const char* separator : {";", ","}) {
        ini.ReadKeyList(section, key, separator, keys);
        CheckJoined(keys, separator, value);
    }
    Key1ValueDataVector ones;
    for (const char* end : {";", ");"}) {
        ini.ReadKey1ValueList(section, key, ones, end, "(", ")");
        CheckKeys(ones, "(", value);
    }
    Key2ValueDataVector twos;
    ini.ReadKey2ValueList(section, key, twos, ";", "(", ",", ")");
    CheckKeys(twos, "(", value);
    for (const Key2ValueData& entry : twos) Check(entry.Value.find(',') == std::string::npos);
}

// A list written as the program writes one, "name(value);" run together, reads back as it was
// written, whichever entry end the reader takes: the values are those of the file that hold no
// ");" (whatever else they hold) nor a carriage return (which no stored value keeps), the names
// its keys less the marks (a list of two values takes the name as its first value).
void CheckListsReadBack(const std::vector<Entry>& entries) {
    std::string line, pairs;
    std::vector<std::pair<std::string, std::string>> written;
    for (const auto& [section, key, value] : entries) {
        if (value.find(");") != std::string::npos || value.find('\r') != std::string::npos) continue;
        std::string name;
        for (const char c : key)
            if (c != '(' && c != ')' && c != ';' && c != ',') name += c;
        if (name.empty()) name = "K";
        line += name + "(" + value + ");";
        pairs += name + "(" + name + "," + value + ");";
        written.emplace_back(name, value);
    }
    BaseIniFile lists("");
    lists.WriteString("S", "One", line);
    lists.WriteString("S", "Two", pairs);
    Key1ValueDataVector ones;
    for (const char* end : {";", ");"}) {
        lists.ReadKey1ValueList("S", "One", ones, end, "(", ")");
        Check(ones.size() == written.size());
        for (size_t i = 0; i < ones.size(); ++i)
            Check(ones[i].Key == written[i].first && ones[i].Value == written[i].second);
    }
    Key2ValueDataVector twos;
    lists.ReadKey2ValueList("S", "Two", twos, ";", "(", ",", ")");
    Check(twos.size() == written.size());
    for (size_t i = 0; i < twos.size(); ++i)
        Check(twos[i].Key == written[i].first && twos[i].Value == written[i].first &&
              twos[i].SecondValue == written[i].second);
}

// The name without a final mark of an administrator's fixed values.
std::string Unmarked(const std::string& name, std::string_view mark) {
    return name.size() >= mark.size() && name.compare(name.size() - mark.size(), mark.size(), mark) == 0
               ? name.substr(0, name.size() - mark.size())
               : name;
}

// The lines of a text without their ends, and whether each holds a key of a section (the lines a
// write-back may change or drop).
struct Line {
    std::string_view body;
    bool sectionKey;
};

std::vector<Line> Lines(std::string_view text) {
    std::vector<Line> lines;
    bool inSection = false;
    while (!text.empty()) {
        const size_t feed = text.find('\n');
        std::string_view body = text.substr(0, feed);
        text = feed == std::string_view::npos ? std::string_view() : text.substr(feed + 1);
        while (!body.empty() && body.back() == '\r') body.remove_suffix(1);
        const size_t first = body.find_first_not_of(" \t");
        const size_t last = body.find_last_not_of(" \t");
        const bool blank = first == std::string_view::npos;
        const bool header = !blank && body[first] == '[' && body[last] == ']';
        const bool key = !blank && !header && body[first] != ';' && body.find('=') != std::string_view::npos;
        inSection = inSection || header;
        lines.push_back({body, inSection && key});
    }
    return lines;
}

// The lines of before that hold no key of a section stand in after, in their order.
void CheckKeptLines(std::string_view before, std::string_view after) {
    const std::vector<Line> now = Lines(after);
    size_t at = 0;
    for (const Line& line : Lines(before)) {
        if (line.sectionKey) continue;
        while (at < now.size() && now[at].body != line.body) ++at;
        Check(at < now.size());
        ++at;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FuzzInputFile file("Korvane.ini");
    file.Write(data, size);
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    MIniStore loaded;
    loaded.LoadFromText(text);
    const std::vector<Entry> entries = Entries(loaded);
    {
        MIniStore again;
        again.LoadFromText(loaded.ToText());
        Check(Entries(again) == entries);
    }

    CheckListsReadBack(entries);

    BaseIniFile ini(file.Path());
    Check(ini.ReadError().empty());
    // The same file as the defaults beneath an empty one, as an administrator's settings stand
    // beneath a user's.
    const BaseIniFile beneath("", {file.Path()});
    // The marks of fixed values change what the defaults read: such a text is only checked for
    // what it fixes.
    const bool marked = text.find("[$i") != std::string_view::npos;
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& [section, key, value] = entries[i];
        CheckReads(ini, section, key, value);
        Check(!beneath.HasOwnKey(section, key));
        // A key that carries a mark, or stands in a section that does, is fixed under its names
        // without the marks; another reads as it is, unless a marked one of the same names fixes it.
        const std::string fixedSection = Unmarked(section, "][$i"), fixedKey = Unmarked(key, "[$i]");
        if (fixedSection != section || fixedKey != key) {
            Check(beneath.FixedBy(fixedSection, fixedKey) == file.Path());
        } else {
            const std::string& fixedBy = beneath.FixedBy(section, key);
            Check(fixedBy.empty() ? beneath.ReadString(section, key, "\x01") == value
                                  : fixedBy == file.Path() && marked);
        }
        if (marked || (i > 0 && std::get<0>(entries[i - 1]) == section)) continue;
        // The section's keys and lines in file order.
        std::vector<std::string> keys, lines, expectedKeys, expectedLines;
        for (size_t j = i; j < entries.size() && std::get<0>(entries[j]) == section; ++j) {
            expectedKeys.push_back(std::get<1>(entries[j]));
            expectedLines.push_back(std::get<1>(entries[j]) + "=" + std::get<2>(entries[j]));
        }
        for (const BaseIniFile* reader : {static_cast<const BaseIniFile*>(&ini), &beneath}) {
            Check(reader->SectionExists(section));
            reader->ReadSection(section, keys);
            reader->ReadSectionValues(section, lines);
            Check(keys == expectedKeys && lines == expectedLines);
        }
    }
    std::tm moment{};
    moment.tm_year = 121;
    moment.tm_mon = 2;
    moment.tm_mday = 5;
    Check(!ini.SectionExists(ini.MakeSectionName(moment, 45)));

    // Changes to about every key, on the object and on the loaded store alike.
    MIniStore expected = loaded;
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& [section, key, value] = entries[i];
        switch (i % 4) {
            case 0:
                ini.DeleteKey(section, key);
                expected.Delete(section, key);
                break;
            case 1:
                ini.WriteString(section, key, value + "]");
                expected.Write(section, key, value + "]");
                break;
            case 2:
                ini.WriteString(section, value, key);
                expected.Write(section, value, key);
                break;
            default:
                ini.WriteString(value, key, section);
                expected.Write(value, key, section);
                break;
        }
    }
    if (entries.empty()) {
        ini.WriteString("Added", "Key", "Value");
        expected.Write("Added", "Key", "Value");
    }
    Check(ini.Flush());

    const std::string written = file.Read();
    MIniStore reloaded;
    reloaded.LoadFromText(written);
    const std::vector<Entry> result = Entries(reloaded);
    const std::vector<Entry> wanted = Entries(expected);
    // The same keys and values; a key deleted and written again may stand elsewhere in its section.
    Check(result.size() == wanted.size());
    for (const auto& [section, key, value] : wanted) {
        const std::string* found = reloaded.Find(section, key);
        Check(found && *found == value);
        Check(ini.ReadString(section, key, "\x01") == value);
    }
    CheckKeptLines(text, written);
    return 0;
}
