/*
 * Keeps the line in a function-local static that Get returns by reference, so a later Set changes
 * what its holders see.
 */
#include "core/LogHeader.h"

#include <utility>

namespace {

std::string& HeaderLine() {
    static std::string line;
    return line;
}

}  // namespace

void LogHeader::Set(std::string line) {
    HeaderLine() = std::move(line);
}

const std::string& LogHeader::Get() {
    return HeaderLine();
}
