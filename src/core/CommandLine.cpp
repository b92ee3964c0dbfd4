/*
 * Sorts a program's arguments into options and operands by a table of known options. Parse takes
 * them in order, looks each option up with Find, and stops at the first mistake with its text in
 * error_; what was read before it stays stored. Refusal turns such a text into the message to
 * print.
 */
#include "core/CommandLine.h"

// The result points into options_; null means no match.
const CommandLine::Option* CommandLine::Find(const std::string& written) const {
    for (const Option& option : options_) {
        if (written == "--" + option.Name) return &option;
        if (option.OneDash && written == "-" + option.Name) return &option;
        if (option.Letter && written.size() == 2 && written[0] == '-' && written[1] == option.Letter)
            return &option;
    }
    return nullptr;
}

bool CommandLine::Parse(const std::vector<std::string>& arguments) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--") {
            operands_.insert(operands_.end(), arguments.begin() + std::ptrdiff_t(i) + 1, arguments.end());
            return true;
        }
        // An empty argument and a lone "-" are operands, and options may still follow them.
        if (argument.size() < 2 || argument[0] != '-') {
            operands_.push_back(argument);
            continue;
        }
        // A one-letter option stands alone ("-h"); its value, if any, is the next argument.
        const bool letter = argument.size() == 2;
        // With npos, substr below takes the whole argument.
        const std::size_t equals = letter ? std::string::npos : argument.find('=');
        const std::string written = argument.substr(0, equals);
        const Option* option = Find(written);
        if (!option) {
            error_ = "unknown option '" + argument + "'";
            return false;
        }
        Given given{option->Name, {}, written};
        if (!option->TakesValue) {
            // Even an empty value, as in "--help=", is refused.
            if (equals != std::string::npos) {
                error_ = "option '" + written + "' takes no value";
                return false;
            }
        } else if (equals != std::string::npos) {
            given.Value = argument.substr(equals + 1);
        } else if (i + 1 < arguments.size()) {
            // Advancing i consumes the value, so that even "--" is stored here and does not end
            // the options.
            given.Value = arguments[++i];
        } else {
            error_ = "option '" + written + "' needs " + option->Needs;
            return false;
        }
        given_.push_back(std::move(given));
    }
    return true;
}

std::string CommandLine::Refusal(const std::string& program, const std::string& error) {
    return program + ": " + error + "\nTry '" + program + " --help' for more information.\n";
}
