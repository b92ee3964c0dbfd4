#pragma once
// A part of a benchmark run in a process of its own, so that it starts as a program starts: with
// no memory of its own taken yet, nothing in its heap and no page of it faulted in. The part is
// this benchmark program started again with arguments that name it; it writes its figures to its
// standard output, one "name value" a line, and they are read when it ends.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

class FreshProcess {
public:
    struct Result {
        bool ended = false;  // the process ran and exited with status 0
        std::map<std::string, double> figures;
    };

    // Runs the benchmark program again with arguments and waits for its end.
    static Result Run(const std::vector<std::string>& arguments) {
        Result result;
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) return result;
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        ::posix_spawn_file_actions_addclose(&actions, out[0]);
        ::posix_spawn_file_actions_addclose(&actions, out[1]);
        std::vector<std::string> words{"/proc/self/exe"};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        pid_t child = -1;
        const int spawned = ::posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
        ::posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        std::string text;
        char buffer[4096];
        for (ssize_t count; spawned == 0 && (count = ::read(out[0], buffer, sizeof buffer)) > 0;)
            text.append(buffer, std::size_t(count));
        ::close(out[0]);
        if (spawned != 0) return result;
        int status = 0;
        if (::waitpid(child, &status, 0) != child) return result;
        result.ended = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        std::istringstream lines(text);
        std::string name;
        double value = 0;
        while (lines >> name >> value) result.figures[name] = value;
        return result;
    }

    // The first argument of a program started by Run for a part, before the part's name.
    static constexpr const char* kPartArgument = "--fresh-process-part";
    static bool IsPart(int argc, char** argv) { return argc > 1 && std::string(argv[1]) == kPartArgument; }
    // Runs the part that the arguments name (kPartArgument, then the part's own); the program's
    // exit code. Defined beside the benchmarks that start parts.
    static int RunPart(int argc, char** argv);

    // Writes a figure as Run reads it.
    static void Put(const std::string& name, double value) { std::printf("%s %.9g\n", name.c_str(), value); }
};
