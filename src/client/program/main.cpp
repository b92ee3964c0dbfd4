// korvane: the client. Its command line is read before anything else (ProgramOptions): --help and
// --version answer without a display, a wrong command line exits 2 before any window.
#include <QApplication>
#include <iostream>

#include "client/ClientProgram.h"
#include "client/ProgramOptions.h"
#include "toolkit/Application.h"

int main(int argc, char** argv) {
    ProgramOptions options;
    if (const int exitCode = options.Handle(argc, argv, std::cout, std::cerr); exitCode >= 0) return exitCode;
    ClientProgram program;
    QApplication application(argc, argv);
    Application::Init();
    return program.Run(options);
}
