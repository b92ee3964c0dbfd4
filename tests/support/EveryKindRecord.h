#pragma once
// A record with a field of every value type a view's column may hold (numbers, blank-padded,
// growable and terminated strings, a character, enumerations by letter, by code and by integer,
// a digit string, a decimal held as text, a date, a time of day, time points, a flag set, and a
// nested record whose fields are columns of their own), and rows of it whose
// texts vary from row to row, for tests that compare ways of reading the cells' texts. A view
// takes a row of it with its key given (the record has no key of its own): (0, Id).
#include <array>
#include <cstdint>
#include <random>
#include <string>

#include "fields/CommandEnumerations.h"
#include "fields/DefaultLookupPolicy.h"
#include "fields/DescribeFields.h"
#include "fields/MChar.h"
#include "fields/MDateText.h"
#include "fields/MEnumAlpha.h"
#include "fields/MEnumString.h"
#include "fields/MEnumTable.h"
#include "fields/MIntX.h"
#include "fields/MRPString.h"
#include "fields/MSet.h"
#include "fields/MString.h"
#include "fields/MStringFloat.h"
#include "fields/MStringFractionData.h"
#include "fields/MStringInt.h"
#include "fields/MTTimePoint.h"
#include "fields/MTimeText.h"
#include "fields/MZString.h"

enum class EveryKindSide : char { None = ' ', Buy = 'B', Sell = 'S' };
template <>
struct MEnumTable<EveryKindSide> {
    using E = EveryKindSide;
    static constexpr char kTypeName[] = "EveryKindSide";
    static constexpr MEnumLetterRow<E> kRows[] = {{E::None, "None"}, {E::Buy, "Buy"}, {E::Sell, "Sell"}};
};

enum class EveryKindVenue : int { Unknown, Main, Dark };
template <>
struct MEnumTable<EveryKindVenue> {
    static constexpr char kTypeName[] = "EveryKindVenue";
    static constexpr MEnumCodeRow kRows[] = {{"??", "Unknown"}, {"MN", "Main"}, {"DK", "Dark"}};
};

enum class EveryKindFlag : uint32_t { Late = 1, Amended = 2, Held = 4 };
template <>
struct MEnumTable<EveryKindFlag> {
    static constexpr char kTypeName[] = "EveryKindFlag";
    static constexpr const char* kNames[] = {"Late", "Amended", "Held"};
};
using EveryKindFlags = MSet<uint32_t, EveryKindFlag, 3, 64>;

// The nested part: its fields are columns titled "Leg.Code" and "Leg.Ratio".
struct EveryKindLeg {
    MRPString<4, 32, MValAccept> Code;
    MLong Ratio;

    static constexpr auto Fields() {
        return MFields(MField("Code", &EveryKindLeg::Code), MField("Ratio", &EveryKindLeg::Ratio));
    }
};

struct EveryKindRecord {
    MLong Id;
    MRPString<12, 32, MValAccept> Name;
    MString<16, 8> Note;
    MZString<10> Short;
    MChar Mark;
    MEnumAlpha<EveryKindSide, 3> Side;
    MEnumString<2, EveryKindVenue, 3, DefaultLookupPolicy<2, EveryKindVenue, 3>> Venue;
    ActionType Action;
    MStringInt<8, 48, 0, MBase10> Count;
    MStringFloat<MStringFractionData<9, 32>, 100, 0, 0> Price;
    MDateYYYYMMDD Day;
    MTimeHHMMSS At;
    MDateTimeTimePoint When;
    MTimeTimePoint Clock;
    EveryKindFlags Flags;
    EveryKindLeg Leg;

    static const char* GetDisplayName() { return "EveryKind"; }
    static constexpr auto Fields() {
        using R = EveryKindRecord;
        return MFields(MField("Id", &R::Id), MField("Name", &R::Name), MField("Note", &R::Note),
                       MField("Short", &R::Short), MField("Mark", &R::Mark), MField("Side", &R::Side),
                       MField("Venue", &R::Venue), MField("Action", &R::Action), MField("Count", &R::Count),
                       MField("Price", &R::Price), MField("Day", &R::Day), MField("At", &R::At),
                       MField("When", &R::When), MField("Clock", &R::Clock), MField("Flags", &R::Flags),
                       MField("Leg", &R::Leg));
    }
    static void DescribeClass(MStaticFormat& format) { DescribeFieldTypes<EveryKindRecord>(format); }
    void FormatObject(MObjectFormat& format) { DescribeFields(*this, format); }
};

// Record id with texts picked from small lists by a generator seeded with the id: the same record
// for the same id, in any test.
inline EveryKindRecord MakeEveryKindRecord(int id) {
    std::mt19937 random(static_cast<unsigned>(id));
    const auto pick = [&random](const auto& texts) { return texts[random() % texts.size()]; };
    EveryKindRecord r;
    r.Id.SetValue(id);
    r.Name.SetText(pick(std::array{"", "ACC1", "a name of 12", "Zed", "Ä umlaut"}));
    r.Note.SetText(pick(std::array{"", "short", "a note long enough to grow"}));
    r.Short.SetText(pick(std::array{"", "z", "ten chars!"}));
    r.Mark.SetText(pick(std::array{"", "M", "x"}));
    r.Side.SetText(pick(std::array{"Buy", "Sell", "None"}));
    r.Venue.SetText(pick(std::array{"Main", "Dark", "Unknown"}));
    r.Action.SetText(pick(std::array{"Add", "Delete", "Query", "Unknown"}));
    r.Count.SetValue(static_cast<int>(random() % 100000));
    r.Price.SetText(pick(std::array{"", "0", "7.", "123.45", "-0.5", "99999.99"}));
    r.Day.SetText(pick(std::array{"20240229", "19991231", ""}));
    r.At.SetText(pick(std::array{"000000", "235959", "120000", ""}));
    r.When.SetText(pick(std::array{"2021/03/04 05:06:07.089", "1999/12/31 23:59:59.999", ""}));
    r.Clock.SetText(pick(std::array{"05:06:07", "23:59:59", ""}));
    r.Flags.SetText(pick(std::array{"Late", "Amended,Held", "All", "None"}));
    r.Leg.Code.SetText(pick(std::array{"OP", "FUT1", ""}));
    r.Leg.Ratio.SetValue(static_cast<int>(random() % 7) - 3);
    return r;
}
