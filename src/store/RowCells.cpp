#include "store/RowCells.h"

#include <charconv>

#include "fields/MInterfaceFormat.h"

void RowCells::Append(int field, std::string& out) const {
    if (field >= 0 && field < format_.GetCount()) {
        format_.GetColumn(field).AppendText(record_, out);
    } else if (field == kRowNumber) {
        out += Text(field);
    }
}

void RowCells::AppendFields(std::span<const int> fields, char separator, bool separatorAfterLast,
                            std::string& out) const {
    const int count = format_.GetCount();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out += separator;
        const int field = fields[i];
        if (field >= 0 && field < count) {
            format_.GetColumn(field).AppendText(record_, out);
        } else if (field == kRowNumber) {
            out += Text(field);
        }
    }
    if (separatorAfterLast && !fields.empty()) out += separator;
}

std::string_view RowCells::Text(int field) const {
    if (field >= 0 && field < format_.GetCount()) {
        int length = 0;
        const char* text = format_.GetColumn(field).GetText(record_, &length);
        return std::string_view(text, static_cast<std::size_t>(length));
    }
    if (field != kRowNumber) return std::string_view();
    const auto end = std::to_chars(numberText_, numberText_ + sizeof numberText_, number_).ptr;
    return std::string_view(numberText_, static_cast<std::size_t>(end - numberText_));
}
