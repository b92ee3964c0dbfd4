// The firm's support contact in the texts that send the user to support.
#include <gtest/gtest.h>

#include <string>

#include "core/SupportContactText.h"

namespace {

TEST(SupportContactText, StandsInThePlaceholderOfEachText) {
    // The literal is split after \xA0 because a hex escape takes in every hex digit that follows,
    // so the "e" of "encryption" would become part of it.
    const char kKeyBox[] =
        "Contact QZK to get your\xA0"
        "encryption key.";
    const char kDates[] = "  No reportable dates were configured\nContact QZK to get this issue resolved.";
    const char kServer[] = "Technical error. Function not performed. Contact the QZK.";
    // The comma in this contact matters: where the sentence runs on, a closing one follows, as in
    // "extension 4242, to get", but none before a full stop. Its own "the" replaces the one
    // already in kServer.
    const char kDesk[] = "the IT desk, extension 4242";
    // Blanks around a contact are trimmed; a contact of nothing else leaves the placeholder
    // standing.
    const struct {
        const char* text;
        const char* contact;
        const char* expected;
    } cases[] = {
        {kKeyBox, kDesk,
         "Contact the IT desk, extension 4242, to get your\xA0"
         "encryption key."},
        {kDates, kDesk,
         "  No reportable dates were configured\nContact the IT desk, extension 4242, to get this issue "
         "resolved."},
        {kServer, kDesk, "Technical error. Function not performed. Contact the IT desk, extension 4242."},
        {kKeyBox, "  Jo Martin at the help desk ",
         "Contact Jo Martin at the help desk to get your\xA0"
         "encryption key."},
        {"QZK or QZK, QZK.", "Jo", "Jo or Jo, Jo."},
        {kKeyBox, "", kKeyBox},
        {kDates, " \t", kDates},
        {"No placeholder here.", kDesk, "No placeholder here."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SupportContactText::Apply(c.text, c.contact), c.expected);
    }
}

}  // namespace
