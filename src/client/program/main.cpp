// korvane: the client. Its command line is read before anything else (ProgramOptions): --help and
// --version answer without a display, a wrong command line exits 2 before any window. The GUI
// application is given the program's name and Qt's own options alone, in the form Qt takes them.
#include <QApplication>
#include <iostream>
#include <string>
#include <vector>

#include "client/ClientProgram.h"
#include "client/ProgramOptions.h"
#include "toolkit/Application.h"

int main(int argc, char** argv) {
    ProgramOptions options;
    if (const int exitCode = options.Handle(argc, argv, std::cout, std::cerr); exitCode >= 0) return exitCode;
    // Qt keeps the arguments it is given for the application's life.
    std::vector<std::string> qtArguments{argc > 0 ? argv[0] : "korvane"};
    qtArguments.insert(qtArguments.end(), options.QtArguments().begin(), options.QtArguments().end());
    std::vector<char*> qtArgv;
    for (std::string& argument : qtArguments) qtArgv.push_back(argument.data());
    qtArgv.push_back(nullptr);
    int qtArgc = int(qtArguments.size());
    ClientProgram program;
    QApplication application(qtArgc, qtArgv.data());
    Application::Init();
    return program.Run(options);
}
