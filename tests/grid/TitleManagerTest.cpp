/*
 * Checks how TitleManager keeps a title and two colours for each column and stores them in an ini
 * section. The tests change entries by copying the title map, editing the copy and handing it back
 * through SetTitleMap, then look columns up by name or by title. A save writes two lists, Titles
 * and TitlesColors, each with a count key of its own, and a load puts the columns back to their
 * defaults before it applies the entries found. Where a test compares the file on disk after a
 * save, it reads it once the block holding the BaseIniFile has ended.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/BaseIniFile.h"
#include "grid/TitleManager.h"
#include "support/TestTempDir.h"

namespace {

// The columns in the view's order, which is not the order of their names.
const std::vector<std::string> kColumns = {"Name",          "Zip", "alpha", "zeta", "Email", "Fax",  "Phone",
                                           "AccountNumber", "Ddd", "Ccc",   "Bbb",  "Aaa",   "Spare"};
// The default colours in the integer form the map's fields hold; the colour lookups return
// ColorValue and are compared with clWindow and clWindowText instead.
constexpr int32_t kWindow = TitleProperty::kWindowColor;
constexpr int32_t kWindowText = TitleProperty::kWindowTextColor;

// Puts every entry's title and both colours into one string, so a single comparison shows a change
// in any of them.
std::string Dump(const TitleMap& map) {
    std::string text;
    for (const auto& [name, entry] : map)
        text += name + "=" + entry.Title + "," + std::to_string(entry.BackgroundColor) + "," +
                std::to_string(entry.ForegroundColor) + "\n";
    return text;
}

TEST(TitleManager, EachWindowKindHasItsSection) {
    // The index is the window kind. Kinds 3 and 8 have no titles section and give an empty name,
    // as the out-of-range kind -1 does below.
    const char* sections[] = {"AccountTitles",
                              "PositionTitles",
                              "CommandHistoryTitles",
                              "",
                              "HistoricalAccountTitles",
                              "HistoricalPositionTitles",
                              "HistoricalSubmissionTitles",
                              "HistoricalCommandTitles",
                              ""};
    for (int kind = 0; kind < int(std::size(sections)); ++kind)
        EXPECT_EQ(TitleManager::SectionOfKind(kind), sections[kind]);
    EXPECT_EQ(TitleManager::SectionOfKind(-1), "");
}

TEST(TitleManager, StartsWithEveryColumnTitledByItsNameAndLookupsAddNothing) {
    TitleManager titles(kColumns, "AccountTitles");
    // The map has one entry per column from the start, so a size that differs from kColumns means
    // a column was lost or a stray one added.
    ASSERT_EQ(titles.GetTitleMap().size(), kColumns.size());
    for (const auto& [name, entry] : titles.GetTitleMap()) {
        EXPECT_EQ(entry.Title, name);
        EXPECT_EQ(entry.BackgroundColor, kWindow);
        EXPECT_EQ(entry.ForegroundColor, kWindowText);
    }
    EXPECT_EQ(titles.GetUserTitle("Zip"), "Zip");
    // An unknown name gives an empty title, not the name itself. The match is case-sensitive, so
    // "zip" is as unknown as "Ghost".
    EXPECT_EQ(titles.GetUserTitle("Ghost"), "");
    EXPECT_EQ(titles.GetUserTitle("zip"), "");
    EXPECT_EQ(titles.GetBackgroundColor("Ghost", clRed), clRed);
    EXPECT_EQ(titles.FindColumnByTitle("Ghost"), "");
    // Checked again after the lookups, because reading a map with its index operator would insert
    // an entry for each unknown name.
    EXPECT_EQ(titles.GetTitleMap().size(), kColumns.size());
    EXPECT_EQ(titles.GetTitleMap().count("Ghost"), 0u);
}

TEST(TitleManager, FindsTheFirstColumnInNameOrderWithTheExactTitle) {
    TitleManager titles(kColumns, "AccountTitles");
    // This is a copy: edits to it reach the manager only through SetTitleMap.
    TitleMap map = titles.GetTitleMap();
    map["zeta"].Title = "Code";
    map["Zip"].Title = "Code";
    map["alpha"].Title = "Code";
    titles.SetTitleMap(map);
    EXPECT_EQ(titles.FindColumnByTitle("Code"), "Zip");  // 'Z' sorts before 'a' and 'z'
    // The title must match in case and in full length; neither "code" nor the prefix "Cod" finds
    // "Code".
    EXPECT_EQ(titles.FindColumnByTitle("code"), "");
    EXPECT_EQ(titles.FindColumnByTitle("Cod"), "");
    EXPECT_EQ(titles.FindColumnByTitle("Name"), "Name");
    EXPECT_EQ(titles.GetUserTitle("alpha"), "Code");

    titles.ResetTitles();
    EXPECT_EQ(titles.GetUserTitle("alpha"), "alpha");
    EXPECT_EQ(titles.FindColumnByTitle("Code"), "");
}

TEST(TitleManager, ColoursFallBackToTheCallersDefaultWhenTheColumnHasTheWindowColours) {
    TitleManager titles(kColumns, "AccountTitles");
    TitleMap map = titles.GetTitleMap();
    map["Name"].BackgroundColor = 0x00FF00;
    map["Name"].ForegroundColor = -16777201;  // a system colour other than the window text
    // The two window colours are swapped here. Each colour is compared only with its own default,
    // so a background equal to the window text colour counts as set and is returned, not replaced
    // by the caller's brush.
    map["Zip"].BackgroundColor = kWindowText;
    map["Zip"].ForegroundColor = kWindow;
    titles.SetTitleMap(map);
    const ColorValue brush = ColorValue(0x6A240A), font = clWhite;
    EXPECT_EQ(titles.GetBackgroundColor("Name", brush), ColorValue(0x00FF00));
    EXPECT_EQ(titles.GetForegroundColor("Name", font), ColorValue(-16777201));
    EXPECT_EQ(titles.GetBackgroundColor("Zip", brush), clWindowText);
    EXPECT_EQ(titles.GetForegroundColor("Zip", font), clWindow);
    // "Fax" still has the window colours and "Ghost" is no column at all; both give back the
    // caller's default.
    EXPECT_EQ(titles.GetBackgroundColor("Fax", brush), brush);
    EXPECT_EQ(titles.GetForegroundColor("Fax", font), font);
    EXPECT_EQ(titles.GetBackgroundColor("Ghost", brush), brush);
    EXPECT_EQ(titles.GetForegroundColor("Ghost", font), font);
}

// Only a title other than the name or a colour other than the window's counts as a change; a
// reset drops them all.
TEST(TitleManager, ChangesAreTitlesOtherThanTheNameOrColoursOtherThanTheWindows) {
    TitleManager titles(kColumns, "AccountTitles");
    EXPECT_FALSE(titles.HasUserChanges());
    const struct {
        const char* what;
        void (*change)(TitleProperty&);
    } cases[] = {
        {"title", [](TitleProperty& p) { p.Title = "Zip code"; }},
        {"background", [](TitleProperty& p) { p.BackgroundColor = 0x00FF00; }},
        {"foreground", [](TitleProperty& p) { p.ForegroundColor = kWindow; }},
    };
    // Each case alters a single field, so each one alone must be enough to count as a change. The
    // foreground case uses the window's background colour, which differs from the default text
    // colour.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TitleMap map = titles.GetTitleMap();
        c.change(map["Zip"]);
        titles.SetTitleMap(map);
        EXPECT_TRUE(titles.HasUserChanges());
        // The reset also gives the next case an unchanged manager to start from.
        titles.ResetTitles();
        EXPECT_FALSE(titles.HasUserChanges());
    }
}

// Each case folder holds the file before (input.ini) and after (expected.ini): the titles are
// loaded from it and saved back into it.
TEST(TitleManager, LoadsAndSavesTheSectionsOfTheFixtureFiles) {
    for (const char* name : {"titles-fresh", "titles-order", "titles-malformed", "titles-long"}) {
        SCOPED_TRACE(name);
        const std::string folder = std::string(KORVANE_TEST_DATA) + "/" + name;
        TestTempDir dir;
        const std::string path = dir.File("workspace.wrk");
        TestTempDir::Write(path, TestTempDir::Read(folder + "/input.ini"));
        {
            BaseIniFile file(path);
            TitleManager titles(kColumns, "AccountTitles");
            TitleMap map = titles.GetTitleMap();
            // This title must not survive the load, which shows that loading replaces the earlier
            // state instead of merging into it.
            map["Spare"].Title = "changed before loading";
            titles.SetTitleMap(map);
            titles.LoadFromFile(file);
            EXPECT_EQ(titles.GetUserTitle("Spare"), "Spare");
            const std::string loaded = Dump(titles.GetTitleMap());
            titles.SaveToFile(file);
            // Saving must leave the titles and colours in memory as they were loaded.
            EXPECT_EQ(Dump(titles.GetTitleMap()), loaded);
        }
        EXPECT_EQ(TestTempDir::Read(path), TestTempDir::Read(folder + "/expected.ini"));
    }
}

// A title is written as it is between its name's "(" and ");", whatever marks it holds, and reads
// back whole.
TEST(TitleManager, TitlesHoldingTheEntryMarksAreSavedAndLoadedBack) {
    // The marks "(", ")" and ";" stand at the start, in the middle and at the end of titles, and
    // some titles hold the whole ");" that also closes an entry.
    const std::map<std::string, std::string> changed = {
        {"AccountNumber", "l);("}, {"Bbb", "("},     {"Ccc", ")"},      {"Ddd", ");"},
        {"Email", "i)"},           {"Fax", "j);"},   {"Name", "a)b"},   {"Phone", "k("},
        {"Zip", "c);d"},           {"alpha", "e(f"}, {"zeta", "g);(h"},
    };
    TestTempDir dir;
    const std::string path = dir.File("workspace.wrk");
    {
        BaseIniFile file(path);
        TitleManager titles(kColumns, "S");
        TitleMap map = titles.GetTitleMap();
        for (const auto& [name, title] : changed) map[name].Title = title;
        titles.SetTitleMap(map);
        titles.SaveToFile(file);
    }
    // Entries come in name order with capitals first, so "Zip" precedes "alpha". "AccountNumber"
    // titled "l);(" becomes "AccountNumber(l);();". "Spare" keeps its default title and is not
    // written. No colour was changed, so TitlesColors is empty, yet its count is still 1.
    EXPECT_EQ(TestTempDir::Read(path),
              "[S]\nTitles=AccountNumber(l);();Bbb(();Ccc());Ddd(););Email(i));Fax(j););Name(a)b);"
              "Phone(k();Zip(c);d);alpha(e(f);zeta(g);(h);\nTitlesCount=1\nTitlesColors=\n"
              "TitlesColorsCount=1\n\n");
    const BaseIniFile file(path);
    TitleManager titles(kColumns, "S");
    titles.LoadFromFile(file);
    // The column name is streamed into the failure message to tell which title came back wrong.
    for (const auto& [name, title] : changed) EXPECT_EQ(titles.GetUserTitle(name), title) << name;
    EXPECT_EQ(titles.GetUserTitle("Spare"), "Spare");
}

// Titles stored by hand or by a damaged write: what reads as entries is taken, the rest is passed
// over, and every column keeps a title.
TEST(TitleManager, TitlesHoldingTheEntryMarksReadBackWithoutHarm) {
    struct Case {
        std::string stored;
        std::string name, title;
        std::string other;  // the title of "Fax" after loading
    };
    // "Name();" sets a title that is really empty, whereas "Name)" is expected to give an empty
    // one because no such column exists. The last three texts yield no entry, so "Name" and "Fax"
    // keep their own names as titles.
    const Case cases[] = {
        {"Name(a)b);Fax(F);", "Name", "a)b", "F"},
        {"Name(a;b);Fax(F);", "Name", "a;b", "F"},
        {"Name(a);b);Fax(F);", "Name", "a);b", "F"},
        {"Name(a(b);Fax(F);", "Name", "a(b", "F"},
        {"Name();Fax(F);", "Name", "", "F"},
        {"Name)(x;Fax(F);", "Name)", "", "F"},
        {"Name(x", "Name", "Name", "Fax"},
        {";;;((()))", "Name", "Name", "Fax"},
        {"(", "Name", "Name", "Fax"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        BaseIniFile file("");
        file.WriteString("S", "TitlesCount", "1");
        file.WriteString("S", "Titles", c.stored);
        TitleManager titles(kColumns, "S");
        titles.LoadFromFile(file);
        EXPECT_EQ(titles.GetUserTitle(c.name), c.title);
        EXPECT_EQ(titles.GetUserTitle("Fax"), c.other);
        // A stored name that is no column, such as "Name)", must not add an entry to the map.
        EXPECT_EQ(titles.GetTitleMap().size(), kColumns.size());
    }
}

// Counts edited far beyond the keys present cost nothing: only the keys there are read, and a
// save deletes only those.
TEST(TitleManager, EditedCountsFollowOnlyTheKeysPresent) {
    TestTempDir directory;
    const std::string path = directory.File("workspace.ini");
    // The first key has no number and the last is numbered one below the count: a count of
    // 2000000000 reaches Titles1999999999, and 2000000 reaches TitlesColors1999999.
    TestTempDir::Write(path,
                       "[S]\nTitlesCount=2000000000\nTitles=Name(Label);\nTitles1999999999=Zip(Post);\n"
                       "TitlesColorsCount=2000000\nTitlesColors1999999=Fax(1,2);\n");
    {
        BaseIniFile file(path);
        TitleManager titles(kColumns, "S");
        titles.LoadFromFile(file);
        EXPECT_EQ(titles.GetUserTitle("Name"), "Label");
        EXPECT_EQ(titles.GetUserTitle("Zip"), "Post");
        EXPECT_EQ(titles.GetBackgroundColor("Fax", clRed), ColorValue(1));
        titles.SaveToFile(file);
    }
    // Both title entries now fit in the unnumbered key, so the count drops to 1 and the
    // high-numbered keys are gone. The colours move from TitlesColors1999999 to TitlesColors in
    // the same way.
    EXPECT_EQ(
        TestTempDir::Read(path),
        "[S]\nTitlesCount=1\nTitles=Name(Label);Zip(Post);\nTitlesColorsCount=1\nTitlesColors=Fax(1,2);\n");
}

TEST(TitleManager, LoadingResetsFirstAndAMissingCountReadsTwentyKeys) {
    BaseIniFile file("");
    // Without a usable count the keys read are the unnumbered one and numbers 1 to 19. Titles19 is
    // therefore the last one taken and Titles20 is left out, so "Zip" keeps its name.
    file.WriteString("S", "Titles19", "Name(Nineteen);");
    file.WriteString("S", "Titles20", "Zip(Twenty);");
    // A count that is no number is treated like a missing one, so TitlesColors19 is still read.
    file.WriteString("S", "TitlesColorsCount", "many");
    file.WriteString("S", "TitlesColors19", "Fax(1,2);");
    TitleManager titles(kColumns, "S");
    TitleMap map = titles.GetTitleMap();
    // Sets a title and both colours before the load. Since the file has no entry for "Email", only
    // the reset can bring back its name and make the background lookup return the caller's clRed.
    map["Email"] = TitleProperty{"Mail", 3, 4};
    titles.SetTitleMap(map);
    titles.LoadFromFile(file);
    EXPECT_EQ(titles.GetUserTitle("Name"), "Nineteen");
    EXPECT_EQ(titles.GetUserTitle("Zip"), "Zip");
    // A colour entry holds the background first and the foreground second, so "Fax(1,2)" gives 1
    // here and 2 on the next line.
    EXPECT_EQ(titles.GetBackgroundColor("Fax", clRed), ColorValue(1));
    EXPECT_EQ(titles.GetForegroundColor("Fax", clRed), ColorValue(2));
    EXPECT_EQ(titles.GetUserTitle("Email"), "Email");
    EXPECT_EQ(titles.GetBackgroundColor("Email", clRed), clRed);
}

}  // namespace
