#pragma once
// The line that heads the program's log: the start line of the run (the version, the settings
// files and the platform), dated as the log dated it, in the program's code page like every
// logged line. The log file begins each file with it, and a communication log saved to a file
// begins with it, so that whatever support is sent says what ran. Process-wide; empty until the
// run sets it. GUI thread only.
#include <string>

class LogHeader {
public:
    static void Set(std::string line);
    static const std::string& Get();
};
