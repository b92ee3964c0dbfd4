/*
 * Checks the helpers that carry values between typed fields and a form's controls, in both
 * directions. Showing a value sets an edit's text and typing limit, or fills a combo box and
 * selects an entry; reading checks the control's text, stores it, and on failure returns false
 * with a message built from the label. The tests work on an EntryForm, which starts with its first
 * page shown and focused, so a read that brings up its control on the second page can be told from
 * one that does not.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <QToolTip>

#include "DialogControls.h"
#include "EntryForm.h"
#include "brae/BraeKTSAccountNumber.h"
#include "brae/BraeLetterEnumerations.h"
#include "brae/EnumBraeCountryCode.h"
#include "fields/MRPString.h"
#include "grid/FieldBinding.h"
#include "guisupport/ActiveWindow.h"
#include "guisupport/Keyboard.h"
#include "guisupport/ScriptedUi.h"

namespace {

// The marks are the ampersand and the colon, and whichever stands first goes: "&Owner Type:" keeps
// its colon, "Ratio: &x" its ampersand. MakeNoValueMessage strips its label by the same rule, so
// it takes the raw label text.
TEST(FieldBinding, StripLabelMarksRemovesOnlyTheFirstMark) {
    const std::pair<std::string, std::string> cases[] = {
        {"N&umber", "Number"},
        {"Pro&vince/State", "Province/State"},
        {"Name:", "Name"},
        {"&Owner Type:", "Owner Type:"},
        {"Ratio: &x", "Ratio &x"},
        {"Plain", "Plain"},
        {"", ""},
    };
    for (const auto& [label, stripped] : cases) {
        EXPECT_EQ(StripLabelMarks(label), stripped);
        EXPECT_EQ(MakeNoValueMessage(label), "No value specified for field " + stripped);
    }
}

TEST(FieldBinding, AnEditShowsTheTextUpToTheLastNonBlankAndLimitsTypingToTheWidth) {
    EntryForm form;
    BraeKTSAccountNumber number(std::string("  AB 12"));
    ShowValueInEdit(number, form.cityEdit);
    EXPECT_EQ(form.cityEdit->Text(), "  AB 12");
    // The limit comes from the value's type, not from its text: 7 characters are shown but 16 may
    // be typed, so the last 4 of the 20 digits below are dropped.
    EXPECT_EQ(form.cityEdit->maxLength(), 16);
    form.cityEdit->clear();
    QTest::keyClicks(form.cityEdit, "12345678901234567890");
    EXPECT_EQ(form.cityEdit->Text(), "1234567890123456");
    // Showing an empty value clears the typed text and replaces the earlier limit of 16 with this
    // type's 48.
    ShowValueInEdit(MRPString<48, 32, MValAccept>(), form.cityEdit);
    EXPECT_EQ(form.cityEdit->Text(), "");
    EXPECT_EQ(form.cityEdit->maxLength(), 48);
}

TEST(FieldBinding, AnEnumerationFillsItsComboBoxInTableOrderAndSelectsTheValue) {
    EntryForm form;
    // The last argument enables or disables the box and its label together; the box is filled and
    // the value selected even when it is false.
    ShowEnumInComboBox(BraeKTSAccountOwnerType(EnumBraeKTSAccountOwnerType::RetailClient), form.ownerCombo,
                       form.ownerLabel, false);
    const std::vector<std::string> names = Items(form.ownerCombo);
    ASSERT_EQ(names.size(), 16u);
    EXPECT_EQ(names.front(), "CanadianBank");
    EXPECT_EQ(names[7], "RetailClient");
    EXPECT_EQ(names.back(), "ProprietaryTradingFirmsLocals");
    EXPECT_EQ(form.ownerCombo->ItemIndex(), 7);
    EXPECT_FALSE(form.ownerCombo->isEnabled());
    EXPECT_FALSE(form.ownerLabel->isEnabled());
    // The label may be null.
    ShowEnumInComboBox(BraeKTSAccountOwnerType(), form.riskCombo, nullptr, true);
    EXPECT_TRUE(form.riskCombo->isEnabled());
    EXPECT_EQ(form.riskCombo->Text(), "CanadianBank");
}

TEST(FieldBinding, ASubsetLeavesOutTheListedIndexesAndAValueLeftOutIsNotSelected) {
    EntryForm form;
    form.ownerCombo->setEnabled(false);
    // The braces hold the table indexes to leave out. The default value is the entry at 0, so
    // nothing is selected, rather than a neighbouring entry.
    ShowEnumSubsetInComboBox(BraeHedgeSpec(), form.ownerCombo, {0});
    EXPECT_EQ(Items(form.ownerCombo), (std::vector<std::string>{"Hedger", "Speculator"}));
    EXPECT_EQ(form.ownerCombo->ItemIndex(), -1);
    EXPECT_FALSE(form.ownerCombo->isEnabled());  // the subset leaves the enabled state alone

    ComboBox countries(nullptr, "Country");
    BraeCountryCode canada;
    canada.SetText("CA");
    ShowEnumSubsetInComboBox(canada, &countries, {0, 1});
    EXPECT_EQ(countries.Count(), 245);
    EXPECT_EQ(countries.Text(), "Canada");
    // A position in the box is not a table index: with 0 and 1 left out, later entries move up by
    // two, so Canada at 36 has index 38 in the table.
    EXPECT_EQ(countries.ItemIndex(), 36);
}

// One read into a value that starts as "old", so "old" in the stored column means that the read
// left the value alone.
struct EditCase {
    const char* typed;
    bool mandatory;
    bool positive;
    bool result;
    const char* error;
    const char* stored;  // the value's text afterwards
    bool focused;        // the edit revealed and focused
};

TEST(FieldBinding, ReadingAnEditChecksInOrderAndFocusesTheFailingField) {
    // Missing text and forbidden characters are refused before anything is stored, but the sign is
    // checked afterwards: the refused "-5" is already in the value, so a caller cannot count on
    // the old value after a failure. A forbidden character leaves page and focus as they were,
    // unlike the other failures here. The positive check lets 0 and "17 abc" pass. The literals
    // are split after \xE9 because the "a" that follows would be read as one more hex digit.
    const EditCase cases[] = {
        {"", true, false, false, "No value specified for field City", "old", true},
        {" \t ", true, false, false, "No value specified for field City", "old", true},
        {"   ", false, false, true, "", "", false},
        {"  Lyon  ", true, false, true, "", "Lyon", false},
        {"a;b", true, false, false, "City - a;b Contains a special character that can't be processed: \";\"",
         "old", false},
        {"x=1", false, false, false, "City - x=1 Contains a special character that can't be processed: \"=\"",
         "old", false},
        {"Montr\xE9"
         "al",
         true, false, false,
         "City - Montr\xE9"
         "al Contains a special character that can't be processed: \"\xE9\"",
         "old", false},
        {"-5", true, true, false, "City - Needs to be a positive value.", "-5", true},
        {"0", true, true, true, "", "0", false},
        {"17 abc", true, true, true, "", "17 abc", false},
        {"-5", true, false, true, "", "-5", false},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", true, false, true, "", "ABCDEFGHIJKLMNOPQRSTUVWX", false},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.typed);
        EntryForm form;
        // No value was shown in this edit, so it has no limit of 24: all 26 letters reach the
        // read, which cuts them after X.
        form.cityEdit->setText(QString::fromLatin1(c.typed));
        MRPString<24, 32, MValAccept> value(std::string("old"));
        // A successful read has to empty the message, not just leave it.
        std::string error = "left over";
        EXPECT_EQ(ReadValueFromEdit(value, form.cityEdit, form.cityLabel, error, c.mandatory, c.positive),
                  c.result);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(value.ToString(), c.stored);
        EXPECT_EQ(form.Focused() == form.cityEdit, c.focused);
        EXPECT_EQ(form.SecondPageShown(), c.focused);
    }
}

// A record's text refuses, as it is typed, every character its read would refuse ('=', ';' and
// what is not ASCII), with a tip that says what it takes; its read finds nothing left to refuse.
TEST(FieldBinding, ARecordsTextRefusesTheForbiddenCharactersAsTheyAreTyped) {
    ScriptedUi ui;
    EntryForm form;
    Activate(&form);
    GuardRecordText(form.cityEdit);
    // The page comes first, since an edit on a hidden page cannot take the keyboard focus that the
    // keys sent to the window follow.
    form.tabs->setCurrentWidget(form.second);
    form.cityEdit->setFocus();
    for (QChar c : QString::fromUtf8("Montréal;=Lyon"))
        PlatformKey(form.windowHandle(), Qt::Key_unknown, Qt::NoModifier, QString(c));
    EXPECT_EQ(form.cityEdit->Text(), "MontralLyon");
    // One beep each for the accented letter, the semicolon and the equals sign; the tip is that of
    // the last one refused.
    EXPECT_EQ(ui.beeps, 3);
    EXPECT_EQ(QToolTip::text().toStdString(),
              "The character \u201C=\u201D (U+003D) cannot be used here: this field takes letters A to Z "
              "without accents, digits, blanks and any punctuation but the equals sign and the semicolon.");
    MRPString<24, 32, MValAccept> value;
    std::string error;
    EXPECT_TRUE(ReadValueFromEdit(value, form.cityEdit, form.cityLabel, error, true, false));
    EXPECT_EQ(value.ToString(), "MontralLyon");
    // The tip belongs to the whole application and would outlast this form.
    QToolTip::hideText();
}

TEST(FieldBinding, TheNoCharCheckReadStoresForbiddenCharactersAndTheTypeCheckNamesTheField) {
    EntryForm form;
    form.cityEdit->setText("a;b=c");
    MRPString<16, 32, MValAccept> number;
    std::string error;
    EXPECT_TRUE(ReadValueFromEditNoCharCheck(number, form.cityEdit, form.cityLabel, error, true, false));
    EXPECT_EQ(number.ToString(), "a;b=c");

    form.cityEdit->setText("Gardener");
    BraeHedgeSpec hedge(EnumBraeHedgeSpec::Speculator);
    // The text passes the character check and fails in the conversion to the enumeration, so
    // unlike a refused sign it leaves the value as it was.
    EXPECT_FALSE(ReadValueFromEdit(hedge, form.cityEdit, form.cityLabel, error, true, false));
    EXPECT_EQ(error, "City - Invalid enum [Gardener]");
    EXPECT_EQ(form.Focused(), form.cityEdit);
    EXPECT_TRUE(hedge.Is(EnumBraeHedgeSpec::Speculator));
}

struct ComboCase {
    const char* name;
    bool dropDown;
    std::vector<std::string> items;
    int selected;
    // Text set here replaces what the selection put in the box.
    const char* typed;  // drop-down only; null leaves the box's own text
    bool mandatory;
    bool result;
    const char* error;
    EnumBraeHedgeSpec stored;
    bool focused;
};

TEST(FieldBinding, ReadingAComboBoxTellsNothingChosenTheDefaultAndTypedTexts) {
    using H = EnumBraeHedgeSpec;
    const std::vector<std::string> items = {"<none>",  "",       "<n/a>",     "<all>",
                                            "Default", "Hedger", "Speculator"};
    const ComboCase cases[] = {
        {"list without selection, optional", false, items, -1, nullptr, false, true, "", H::Default, false},
        {"list without selection, mandatory", false, items, -1, nullptr, true, false,
         "No value specified for field Risk:", H::Speculator, true},
        {"<none> mandatory", false, items, 0, nullptr, true, false,
         "No value specified for field Risk:", H::Speculator, true},
        {"empty item mandatory", false, items, 1, nullptr, true, false,
         "No value specified for field Risk:", H::Speculator, true},
        {"<n/a> optional", false, items, 2, nullptr, false, true, "", H::Default, false},
        {"<all> mandatory", false, items, 3, nullptr, true, true, "", H::Default, false},
        {"item", false, items, 5, nullptr, true, true, "", H::Hedger, false},
        {"typed name", true, items, -1, "  Hedger ", true, true, "", H::Hedger, false},
        {"typed unknown", true, items, -1, "Gardener", false, false, "Risk: - Invalid enum [Gardener]",
         H::Speculator, true},
        {"typed letter", true, items, -1, "H", false, false, "Risk: - Invalid enum [H]", H::Speculator, true},
        {"typed empty, optional", true, items, -1, "  ", false, true, "", H::Default, false},
        {"typed empty, mandatory", true, items, -1, "", true, false,
         "No value specified for field Risk:", H::Speculator, true},
        {"typed over the selection", true, items, 5, "Speculator", true, true, "", H::Speculator, false},
        {"selection as typed", true, items, 5, nullptr, true, true, "", H::Hedger, false},
    };
    for (const ComboCase& c : cases) {
        SCOPED_TRACE(c.name);
        EntryForm form;
        ComboBox* box = c.dropDown ? form.riskCombo : form.ownerCombo;
        for (const std::string& item : c.items) box->AddItem(item);
        // The selection is set before the typed text, because selecting an item rewrites the text
        // of an editable box.
        box->SetItemIndex(c.selected);
        if (c.typed) box->setEditText(QString::fromLatin1(c.typed));
        BraeHedgeSpec value(H::Speculator);
        std::string error = "left over";
        // Both boxes are read with the risk label. "Ris&k:" loses only its ampersand, hence the
        // colon in "Risk: - Invalid enum [H]".
        EXPECT_EQ(ReadEnumFromComboBox(value, box, form.riskLabel, error, c.mandatory), c.result);
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(value.Is(c.stored)) << value.ToString();
        EXPECT_EQ(form.Focused() == box, c.focused);
    }
}

TEST(FieldBinding, CallersStopAtTheFirstFailingFieldWhichGetsTheFocusAndTheMessage) {
    EntryForm form;
    form.cityEdit->setText("Lyon");
    form.ownerCombo->AddItem("<none>");
    form.ownerCombo->SetItemIndex(0);
    form.riskCombo->setEditText("Gardener");
    MRPString<24, 32, MValAccept> city;
    BraeKTSAccountOwnerType owner;
    BraeHedgeSpec risk;
    std::string error;
    // The && stops at the owner box, so the unknown name in the risk box is not read and cannot
    // replace the message or move the focus.
    const bool all = ReadValueFromEdit(city, form.cityEdit, form.cityLabel, error, true, false) &&
                     ReadEnumFromComboBox(owner, form.ownerCombo, form.ownerLabel, error, true) &&
                     ReadEnumFromComboBox(risk, form.riskCombo, form.riskLabel, error, true);
    EXPECT_FALSE(all);
    EXPECT_EQ(error, "No value specified for field Owner Type");
    EXPECT_EQ(form.Focused(), form.ownerCombo);
}

}  // namespace
