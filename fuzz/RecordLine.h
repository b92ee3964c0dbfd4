#pragma once
// A record's fields as the program writes them to a file: each one's text followed by ';'.
#include <string>

#include "fields/MCSVWriter.h"

template <class T>
std::string RecordLine(T& record) {
    std::string line;
    MCSVWriter writer(&line, ";");
    record.FormatObject(writer);
    return line;
}
