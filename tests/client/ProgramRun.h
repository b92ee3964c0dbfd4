#pragma once
// The program's whole run in the test's process, as its main runs it: the run shows the main
// window and runs the loop until the window has closed. A test acts at the window once the loop
// runs, as a user would, and ends the run from there (closing the window, or as the desktop ends
// it). Such a run leaves the process's state as only a process of its own may have it: the tests
// that make one are of a FreshProcess suite.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>

#include "client/ClientProgram.h"
#include "client/ProgramOptions.h"
#include "client/TMainForm.h"

// Runs the program (with the command line's options when given) and, after delay of its loop,
// does at at its main window, shown; the run's exit code. When no main window is shown by then,
// or at met a fatal failure, the fault is reported and the loop ends at once, so that the test
// ends with it rather than at its bound.
inline int RunProgramAtItsWindow(ClientProgram& program, std::chrono::milliseconds delay,
                                 const std::function<void(TMainForm&)>& at,
                                 const ProgramOptions* options = nullptr) {
    QTimer::singleShot(delay, [&at] {
        TMainForm* shown = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* form = dynamic_cast<TMainForm*>(window); form && form->isVisible()) shown = form;
        if (!shown) {
            ADD_FAILURE() << "the program shows no main window";
            QCoreApplication::exit(1);
            return;
        }
        at(*shown);
        if (::testing::Test::HasFatalFailure()) QCoreApplication::exit(1);
    });
    return options ? program.Run(*options) : program.Run();
}
