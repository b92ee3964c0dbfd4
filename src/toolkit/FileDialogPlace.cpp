/*
 * Keeps a stack of places linked through previous_, the newest one being installed, and works out
 * a starting directory from the last choice.
 */
#include "toolkit/FileDialogPlace.h"

#include <filesystem>
#include <utility>

namespace {

FileDialogPlace* installedPlace = nullptr;

bool IsDirectory(const std::string& path) {
    // The error_code overload reports a failure as false instead of throwing.
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(path, error);
}

}  // namespace

FileDialogPlace::FileDialogPlace(std::string home) : home_(std::move(home)), previous_(installedPlace) {
    installedPlace = this;
}

FileDialogPlace::~FileDialogPlace() {
    // A place that is not the installed one leaves the pointer alone.
    if (installedPlace == this) installedPlace = previous_;
}

std::string FileDialogPlace::StartDirectory() const {
    if (IsDirectory(last_)) return last_;
    if (IsDirectory(home_)) return home_;
    std::error_code error;
    std::filesystem::path current = std::filesystem::current_path(error);
    return error ? std::string() : current.string();
}

void FileDialogPlace::Chosen(const std::string& path) {
    if (path.empty()) return;
    std::error_code error;
    // Made absolute so that a later change of the current directory does not move it.
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error) return;
    last_ = absolute.parent_path().string();
}

FileDialogPlace* FileDialogPlace::Installed() {
    return installedPlace;
}
