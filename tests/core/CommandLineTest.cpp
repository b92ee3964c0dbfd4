// The command line as both programs read it: options in full, values after '=' or next, "--",
// and one line for each kind of mistake.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CommandLine.h"

namespace {

std::vector<CommandLine::Option> SampleOptions() {
    return {
        {"help", 'h'},
        {"config", 0, true, "a file name"},
        {"platform", 0, true, "a value", true},
        {"reverse", 0, false, "", true},
    };
}

// What a command line gave: "name=value" (or "name") of each option as written ("as"), then
// "| operand" of each operand.
std::string CommandLineReading(const CommandLine& line) {
    std::string text;
    for (const CommandLine::Given& given : line.Options())
        text += given.As + (given.Value.empty() ? "" : "=" + given.Value) + " ";
    for (const std::string& operand : line.Operands()) text += "| " + operand + " ";
    return text;
}

TEST(CommandLine, ReadsOptionsValuesAndOperands) {
    const struct {
        std::vector<std::string> arguments;
        std::string reading;
    } cases[] = {
        {{}, ""},
        {{"-h", "--help"}, "-h --help "},
        {{"--config", "a.ini"}, "--config=a.ini "},
        {{"--config=a=b.ini"}, "--config=a=b.ini "},
        {{"--config="}, "--config "},
        // A value is the next argument, whatever it begins with.
        {{"--config", "--help"}, "--config=--help "},
        {{"--config", "--"}, "--config=-- "},
        // One dash for the options that take it, a value after '=' too.
        {{"-platform", "offscreen", "--platform=xcb", "-platform=wayland"},
         "-platform=offscreen --platform=xcb -platform=wayland "},
        {{"-reverse", "--reverse"}, "-reverse --reverse "},
        // "--" ends the options; what follows it, and words without a dash, are operands.
        {{"--"}, ""},
        {{"--", "--help", "-h", "x"}, "| --help | -h | x "},
        {{"-h", "file", "-", "--config", "c"}, "-h --config=c | file | - "},
    };
    for (const auto& c : cases) {
        std::string trace;
        for (const std::string& argument : c.arguments) trace += "[" + argument + "]";
        SCOPED_TRACE(trace);
        CommandLine line(SampleOptions());
        EXPECT_TRUE(line.Parse(c.arguments)) << line.Error();
        EXPECT_EQ(CommandLineReading(line), c.reading);
        EXPECT_EQ(line.Error(), "");
    }
}

TEST(CommandLine, TellsTheFirstMistake) {
    const struct {
        std::vector<std::string> arguments;
        std::string error;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--bogus=1"}, "unknown option '--bogus=1'"},
        // No abbreviations, no one-dash form where the option has none, no bundled letters.
        {{"--conf", "a"}, "unknown option '--conf'"},
        {{"--he"}, "unknown option '--he'"},
        {{"-help"}, "unknown option '-help'"},
        {{"-config", "a"}, "unknown option '-config'"},
        {{"-hh"}, "unknown option '-hh'"},
        {{"-x"}, "unknown option '-x'"},
        {{"-h=1"}, "option '-h' takes no value"},
        {{"---help"}, "unknown option '---help'"},
        {{"--help=yes"}, "option '--help' takes no value"},
        {{"-reverse=1"}, "option '-reverse' takes no value"},
        {{"--config"}, "option '--config' needs a file name"},
        {{"-platform"}, "option '-platform' needs a value"},
        {{"--bogus", "--also-bogus"}, "unknown option '--bogus'"},
        {{"--help", "--bogus"}, "unknown option '--bogus'"},
    };
    for (const auto& c : cases) {
        std::string trace;
        for (const std::string& argument : c.arguments) trace += "[" + argument + "]";
        SCOPED_TRACE(trace);
        CommandLine line(SampleOptions());
        EXPECT_FALSE(line.Parse(c.arguments));
        EXPECT_EQ(line.Error(), c.error);
    }
}

TEST(CommandLine, ARefusalIsTheMistakeAndAHintAtHelp) {
    EXPECT_EQ(CommandLine::Refusal("korvane", "unknown option '--bogus'"),
              "korvane: unknown option '--bogus'\nTry 'korvane --help' for more information.\n");
}

}  // namespace
