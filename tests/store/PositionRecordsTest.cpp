/*
 * Checks two kinds of position record: one made from a fixed-width acknowledgment message and
 * completed with instrument and firm details, and one read from a line of separated text. The
 * helpers build the message and the instrument definition as plain strings, which lets the tests
 * compare a record's own memory with the bytes it came from. CsvLine gives the second view, the
 * fields as they are shown. The largest test makes the same position in two ways, in one
 * constructor call and field by field, and requires equal results.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "WireText.h"
#include "fields/MCSVReader.h"
#include "fields/MTitleFormat.h"
#include "store/KB_Position.h"
#include "store/PositionImport.h"
#include "support/LogRecorder.h"

namespace {

using Texts = std::vector<std::string>;

// A KB of 122 bytes: report date, filler, account, group, instrument, long 5, short 0, status,
// master and account ids, participant, submission date and time.
std::string KB() {
    // The parts after the header add up to 98 bytes, which leaves 24 for the header. The
    // submission time fills the last six, offsets 116 to 121, so a message cut at 116 loses
    // exactly that field.
    return Header("KB") + "20240315" + "*" + Pad("ACC1", 16) + "AB" + "XYZ " + "00000005" + "00000000" + "C" +
           Pad("MASTER", 16) + Pad("123", 16) + "AP01" + "20240316" + "142530";
}

KB_Position BuildPosition() {
    const std::string message = KB();
    Brae_KB_PositionAcknowledgment acknowledgment;
    acknowledgment.Read(message.data(), static_cast<int>(message.size()));
    return KB_Position(acknowledgment);
}

// Four header titles, then the thirteen of the acknowledgment's body, then the six added fields.
// The order is part of what the tests check.
const Texts kPositionTitles = {
    "MsgType",        "UserTime",       "TraderID",        "UserSequenceID", "ReportDate",
    "Filler1",        "AccountNumber",  "Group",           "Instrument",     "LongQuantity",
    "ShortQuantity",  "ResponseStatus", "MasterAccountId", "AccountId",      "ApprovedParticipantId",
    "SubmissionDate", "SubmissionTime", "CallPutCode",     "StrikePrice",    "ExpirationDate",
    "ClassSymbol",    "ExternalSymbol", "FirmUnitMember"};

TEST(KB_Position, CopiesTheAcknowledgmentAndStartsTheAddedFieldsAtTheirDefaults) {
    const std::string message = KB();
    ASSERT_EQ(message.size(), 122u);
    KB_Position position = BuildPosition();
    // Reading the object as raw bytes works only while its fields lie in message order from its
    // first byte, with no padding between them.
    const std::string bytes(reinterpret_cast<const char*>(&position), 122);
    EXPECT_EQ(bytes, message);
    // The added fields: the first call/put letter, a null price, blank date and texts.
    const std::string added(reinterpret_cast<const char*>(&position) + 122, 1 + 10 + 8 + 20 + 30 + 8);
    // 1 + 10 + 8 + 20 + 30 + 8 = 77 blanks. The blank call/put letter is a valid value, shown as
    // "None".
    EXPECT_EQ(added, std::string(77, ' '));
    EXPECT_EQ(position.CallPutCode.ToString(), "None");
    EXPECT_TRUE(position.Key.IsNull());

    // Straight from the received bytes, within their length.
    const KB_Position read(message.data(), static_cast<int>(message.size()));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&read), 122), message);
    // Must be in place before the short message is read, since the constructor itself writes the
    // log line looked for below.
    LogRecorder log;
    ASSERT_TRUE(log.installed);
    const KB_Position cut(message.data(), 116);  // the submission time is cut
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&cut), 122), message.substr(0, 116) + "      ");
    EXPECT_TRUE(log.Has(3, "Received message of 116 bytes"));
}

TEST(KB_Position, DescribesTheAcknowledgmentsPartFirst) {
    MTitleFormat titles;
    KB_PositionLong::DescribeClass(titles);
    EXPECT_EQ(titles.GetTitles(), kPositionTitles);
    // Empties the title list, so that the second comparison sees one class's titles and not both.
    titles.Reset();
    KB_Position::DescribeClass(titles);
    EXPECT_EQ(titles.GetTitles(), kPositionTitles);

    KB_Position position = BuildPosition();
    // The strike price is left null on purpose of the expected line: it shows as an empty column
    // between "Put" and the expiration date, just as the zero short quantity shows as nothing
    // after the 5.
    position.CallPutCode.Set(EnumBraeInstrumentCallPutCode::Put);
    position.ClassSymbol.SetText("XYZ CLASS");
    position.ExternalSymbol.SetText("XYZ 2406 P 12.50");
    position.ExpirationDate.SetText("20240621");
    position.FirmUnitMember.SetText("FU000123");
    EXPECT_EQ(
        CsvLine(position),
        "BraePositionAcknowledgment;093000;TRADER01;42;20240315;*;ACC1;AB;XYZ;5;;EntrySucessfullyCreated;"
        "MASTER;123;AP01;20240316;142530;Put;;20240621;XYZ CLASS;XYZ 2406 P 12.50;FU000123;");

    for (int i = 0; i < 8; ++i) EXPECT_EQ(KB_PositionLong::GetFieldTag(i), nullptr) << i;
    const Texts added = {"CallPutCode", "StrikePrice",    "ExpirationDate",
                         "ClassSymbol", "ExternalSymbol", "FirmUnitMember"};
    // The index counts the added fields alone: 0 is CallPutCode, not the header's MsgType, and 6,
    // one past the last, gives null.
    for (int i = 0; i < 6; ++i) EXPECT_STREQ(KB_PositionLong::GetFieldName(i), added[i].c_str());
    EXPECT_EQ(KB_PositionLong::GetFieldName(6), nullptr);
}

TEST(KB_Position, ReturnsTheKeyItCarriesAndCopiesWhole) {
    KB_Position position = BuildPosition();
    // A new position has a null key, so GetKey can return this one only because it was stored
    // here; it is not worked out from the account or instrument.
    position.Key = BaseKey(4, 20240315);
    position.FirmUnitMember.SetText("FU1");
    EXPECT_EQ(position.GetKey(), BaseKey(4, 20240315));
    EXPECT_STREQ(KB_Position::GetDisplayName(), "STrdInstrument");

    KB_Position copy;
    copy.Assign(position);
    EXPECT_EQ(CsvLine(copy), CsvLine(position));
    EXPECT_EQ(copy.GetKey(), BaseKey(4, 20240315));
    KB_PositionLong longCopy(position);
    EXPECT_EQ(CsvLine(longCopy), CsvLine(position));
}

// A definition of 75 bytes as a bulk instrument message carries it: group, instrument, call/put
// letter, strike price (a blank first character: null), expiration date, class and external symbol.
BraeGroupInstrumentDefinition InstrumentDefinition(const std::string& text) {
    // The text must be exactly as long as the object, 2 + 4 + 1 + 10 + 8 + 20 + 30 = 75 bytes,
    // because the copy below reads that many. The check is an EXPECT because ASSERT macros cannot
    // be used in a function that returns a value.
    BraeGroupInstrumentDefinition definition;
    EXPECT_EQ(text.size(), sizeof definition);
    std::memcpy(static_cast<void*>(&definition), text.data(), sizeof definition);
    return definition;
}

// The bytes of a position's fields, from its header to its firm unit (the key apart).
std::string FieldBytes(const KB_Position& position) {
    // Runs from the object's first byte to the end of FirmUnitMember: 122 bytes of message and 77
    // of added fields, 199 in all. A field placed after FirmUnitMember would go unchecked here.
    const auto* from = reinterpret_cast<const char*>(&position);
    const auto* to = reinterpret_cast<const char*>(&position.FirmUnitMember) + sizeof position.FirmUnitMember;
    return std::string(from, to);
}

TEST(KB_Position, MadeCompleteItHoldsWhatCompletingItFieldByFieldGives) {
    const std::string kb = KB();
    // These three keep the "KB" type and fill the other 120 bytes with a single character, to try
    // blank, zero and out-of-the-ordinary content in every field at once.
    const std::string blanks = "KB" + std::string(120, ' ');
    const std::string zeros = "KB" + std::string(120, '0');
    const std::string widest = "KB" + std::string(120, '~');
    const std::string fullDefinition =
        "O1" + std::string("0001") + "C" + "0000100.00" + "20271217" + Pad("CLASS 1", 20) + Pad("SYM 1", 30);
    const std::string widestDefinition = std::string(75, '~');
    // The price is blank but the letter is 'P', which shows whether the letter is wrongly taken
    // over without a price.
    const std::string nullStrike = "O1" + std::string("0002") + "P" + std::string(10, ' ') + "20271217" +
                                   Pad("CLASS 2", 20) + Pad("SYM 2", 30);
    const std::string blankDefinition(75, ' ');
    struct MadeCompleteCase {
        std::string message;
        int length;                     // shorter than the message: the fields beyond it keep their defaults
        const std::string* definition;  // null: the instrument is not known
        const char* firmUnit;           // null: the participant is not known
    };
    // Length 116 drops the submission time; length 30 ends inside the report date, six bytes after
    // the 24 of the header. The rows also vary which of the definition and the firm unit are
    // known.
    const MadeCompleteCase cases[] = {
        {kb, 122, &fullDefinition, "FU000123"},
        {kb, 122, nullptr, nullptr},
        {kb, 122, &nullStrike, "FU1"},
        {kb, 116, &fullDefinition, "FU000123"},
        {kb, 30, &nullStrike, nullptr},
        {blanks, 122, &blankDefinition, "        "},
        {zeros, 122, &fullDefinition, "00000000"},
        {widest, 122, &widestDefinition, "~~~~~~~~"},
        {widest, 122, nullptr, "~~~~~~~~"},
    };
    const BaseKey key(7, 20240315);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const MadeCompleteCase& c = cases[i];
        // Both positions below start from this one acknowledgment, so a difference between them
        // can come only from how they are completed.
        const auto received = Brae_KB_PositionAcknowledgment::Received(c.message.data(), c.length);
        BraeGroupInstrumentDefinition definition;
        if (c.definition) definition = InstrumentDefinition(*c.definition);
        const BraeGroupInstrumentDefinition* known = c.definition ? &definition : nullptr;
        MRPString<8, 32, MValAccept> firmUnit;
        // The padded temporary lives until the end of this statement, long enough for the copy of
        // its eight bytes.
        if (c.firmUnit) std::memcpy(static_cast<void*>(&firmUnit), Pad(c.firmUnit, 8).data(), 8);

        // Made from the defaults, then completed field by field.
        KB_Position completed(received);
        completed.Key = key;
        completed.FirmUnitMember.Clear();
        if (c.firmUnit) completed.FirmUnitMember = firmUnit;
        if (known) {
            // The letter has a meaning only beside a price: with a null strike price it keeps its
            // default, while the other four fields are copied regardless.
            if (!known->StrikePrice.IsNull()) completed.CallPutCode = known->CallPutCode;
            completed.StrikePrice = known->StrikePrice;
            completed.ExpirationDate = known->ExpirationDate;
            completed.ClassSymbol = known->ClassSymbol;
            completed.ExternalSymbol = known->ExternalSymbol;
        }

        KB_Position made(received, key, known, c.firmUnit ? &firmUnit : nullptr);
        EXPECT_EQ(FieldBytes(made), FieldBytes(completed)) << i;
        EXPECT_EQ(CsvLine(made), CsvLine(completed)) << i;
        // Checked apart, since FieldBytes leaves the key out.
        EXPECT_EQ(made.GetKey(), key) << i;
    }

    // The added fields as written from the definition's bytes and the firm unit's; with a null
    // strike price the call/put letter stays the default one.
    const BraeGroupInstrumentDefinition priced = InstrumentDefinition(fullDefinition);
    const KB_Position full(Brae_KB_PositionAcknowledgment::Received(kb.data(), 122), key, &priced, nullptr);
    // Dropping the group and instrument, "O1" and "0001", leaves 69 bytes of the definition, in
    // the same order as the added fields. The null firm unit gives the last eight blanks.
    EXPECT_EQ(FieldBytes(full).substr(122), fullDefinition.substr(6) + std::string(8, ' '));
    MRPString<8, 32, MValAccept> unit;
    std::memcpy(static_cast<void*>(&unit), "FU000123", 8);
    const BraeGroupInstrumentDefinition noStrike = InstrumentDefinition(nullStrike);
    const KB_Position unpriced(Brae_KB_PositionAcknowledgment::Received(kb.data(), 122), key, &noStrike,
                               &unit);
    // One byte more is dropped, the letter 'P', and a blank stands in its place: 1 + 68 + 8 = 77.
    EXPECT_EQ(FieldBytes(unpriced).substr(122), " " + nullStrike.substr(7) + "FU000123");
}

TEST(PositionImport, ColumnsNamesTagsAndKey) {
    const Texts names = {"ReportDate",  "AccountNumber", "ExternalSymbol", "ClassSymbol",  "ExpirationDate",
                         "CallPutCode", "StrikePrice",   "LongQuantity",   "ShortQuantity"};
    // Each tag belongs to the name at the same index above, so the two lists must change together.
    const Texts tags = {"987", "1", "6146", "6179", "432", "201", "202", "196", "197"};
    MTitleFormat titles;
    PositionImport::DescribeClass(titles);
    EXPECT_EQ(titles.GetTitles(), names);
    for (int i = 0; i < 9; ++i) {
        EXPECT_STREQ(PositionImport::GetFieldName(i), names[i].c_str());
        EXPECT_STREQ(PositionImport::GetFieldTag(i), tags[i].c_str());
    }
    EXPECT_STREQ(PositionImport::GetDisplayName(), "TrdTraderImport");

    PositionImport row;
    // Nine fields, each followed by a separator. The quantities show as empty although their value
    // is 0, as the next check proves.
    EXPECT_EQ(CsvLine(row), ";;;;;;;;;");
    EXPECT_EQ(row.LongQuantity.GetValue(), 0);
    const std::string line = "20240315;ACC1;XYZ 2406 P 12.50;XYZ CLASS;20240621;P;12.5;5;0\n";
    MCSVReader reader(';');
    reader.SetInput(line.data(), static_cast<int>(line.size()));
    // The same FormatObject call that describes the fields here fills them, as the formatter
    // passed in is a reader. A short quantity read as "0" comes back out as an empty column.
    row.FormatObject(reader);
    EXPECT_EQ(CsvLine(row), "20240315;ACC1;XYZ 2406 P 12.50;XYZ CLASS;20240621;P;12.5;5;;");
    // The key stays (0, 0) even after a full line has been read: it does not depend on the row's
    // content.
    EXPECT_EQ(row.GetKey(), BaseKey(0, 0));
}

TEST(PositionImport, CopiesOwnTheirTextAndDestroyInPlaceReleasesIt) {
    PositionImport row;
    row.CallPutCode.Assign(
        std::string("Call option of a long free text, beyond the first buffer of the row"));
    // Copied before the row's text is replaced. If the two shared a buffer, the assignment below
    // would show through in the copy.
    PositionImport copy(row);
    row.CallPutCode.Assign(std::string("P"));
    EXPECT_EQ(copy.CallPutCode.ToString(),
              "Call option of a long free text, beyond the first buffer of the row");

    // The leak checker sees the heap text if the destructor does not run.
    alignas(PositionImport) unsigned char storage[sizeof(PositionImport)];
    // The storage is a plain byte array, so no destructor runs by itself at the end of the scope;
    // DestroyInPlace has to run it, and the array needs no freeing.
    PositionImport* placed = new (storage) PositionImport(copy);
    PositionImport::DestroyInPlace(placed);
}

}  // namespace
