#pragma once
// A program's command line, read as GNU programs read theirs, before anything else of the program
// runs (no Qt: it serves the client and the demo server alike). An option is written in full
// (no abbreviations), as --name, or -x for its one letter, or -name as well where the option allows
// it (the GUI toolkit's own options); a value follows after '=' or as the next argument, whatever
// it begins with; "--" ends the options, every argument after it being an operand, as is one that
// does not begin with '-' (and '-' alone). A plain value; Parse fills it once.
#include <string>
#include <utility>
#include <vector>

class CommandLine {
public:
    struct Option {
        std::string Name;               // without its dashes: "config"
        char Letter = 0;                // its one-letter form, 0 for none
        bool TakesValue = false;        // a value must follow
        std::string Needs = "a value";  // what the value is, for the error of a missing one
        bool OneDash = false;           // -name is taken as well as --name
    };
    struct Given {
        std::string Name;   // the option's Name
        std::string Value;  // empty for an option without a value
        std::string As;     // as it was written, up to its '=' ("--config", "-platform", "-h")
    };

    explicit CommandLine(std::vector<Option> options) : options_(std::move(options)) {}

    // Reads the arguments that follow the program's name; false at the first mistake, with its
    // text in Error(): "unknown option '--bogus'", "option '--config' needs a file name",
    // "option '--help' takes no value".
    bool Parse(const std::vector<std::string>& arguments);

    // The options in the order given, each time it was given.
    const std::vector<Given>& Options() const { return given_; }
    const std::vector<std::string>& Operands() const { return operands_; }
    const std::string& Error() const { return error_; }

    // What a program prints on its standard error for a mistake: "PROGRAM: ERROR", then
    // "Try 'PROGRAM --help' for more information.", each on its line.
    static std::string Refusal(const std::string& program, const std::string& error);

private:
    const Option* Find(const std::string& written) const;

    std::vector<Option> options_;
    std::vector<Given> given_;
    std::vector<std::string> operands_;
    std::string error_;
};
