#pragma once
// A file of a fuzz target's own in a fresh temporary directory (under $TMPDIR, else /tmp), for the
// parsers that read only from a path: Write replaces its bytes with an input. The directory and
// everything in it are removed when the object dies (a target keeps one for its whole run, so at
// its exit; a run that a finding ends leaves them, which is why scripts/fuzz points TMPDIR into a
// folder of its own). Aborts when the directory or the file cannot be made, as no input could then
// be tried.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

class FuzzInputFile {
public:
    explicit FuzzInputFile(const std::string& name) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/korvane-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data())) std::abort();
        directory_ = pattern;
        path_ = directory_ + "/" + name;
    }
    ~FuzzInputFile() {
        std::error_code error;
        std::filesystem::remove_all(directory_, error);
    }
    FuzzInputFile(const FuzzInputFile&) = delete;
    FuzzInputFile& operator=(const FuzzInputFile&) = delete;

    void Write(const uint8_t* data, size_t size) const {
        std::FILE* file = std::fopen(path_.c_str(), "wb");
        if (!file) std::abort();
        const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
        if (std::fclose(file) != 0 || !written) std::abort();
    }
    // The file's bytes as they are now (after a target's own write-back, say).
    std::string Read() const {
        std::string text;
        std::FILE* file = std::fopen(path_.c_str(), "rb");
        if (!file) std::abort();
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
        std::fclose(file);
        return text;
    }
    const std::string& Path() const { return path_; }
    const std::string& Directory() const { return directory_; }

private:
    std::string directory_;
    std::string path_;
};
