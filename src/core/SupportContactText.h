#pragma once
// The firm's own support contact in the texts that send the user to support. Those texts name
// support by the placeholder "QZK" ("Contact QZK to get your encryption key."); where the settings
// name the firm's contact ([Config] SupportContact), it stands in the placeholder's place. Static
// functions; no state.
#include <string>
#include <string_view>

class SupportContactText {
public:
    // The placeholder the texts hold.
    static constexpr std::string_view kPlaceholder = "QZK";

    // The text with each placeholder ("QZK", or "the QZK") replaced by the contact, which is set
    // off by a comma where it holds one and a word follows it ("Contact the IT desk, extension
    // 4242, to get your encryption key."). Without a contact (empty or blank) the text as it is.
    static std::string Apply(std::string_view text, std::string_view contact);
};
