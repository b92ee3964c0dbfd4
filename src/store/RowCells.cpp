#include "store/RowCells.h"

#include <charconv>

#include "fields/MInterface.h"
#include "fields/MInterfaceFormat.h"

void RowCells::Append(int field, std::string& out) const {
    AppendFields(std::span(&field, 1), '\0', false, out);
}

void RowCells::AppendFields(std::span<const int> fields, char separator, bool separatorAfterLast,
                            std::string& out) const {
    // The line is made in a buffer of its own and appended at once; a line that outgrows the
    // buffer is appended a text at a time instead. The fields' columns are looked up first, all
    // together: written between the texts, the lookups would be read again after every text.
    const MInterface* columns[kResolvedFields];
    const bool resolved = fields.size() <= kResolvedFields;
    if (resolved) {
        const int count = format_.GetCount();
        for (std::size_t i = 0; i < fields.size(); ++i)
            columns[i] = fields[i] >= 0 && fields[i] < count ? &format_.GetColumn(fields[i]) : nullptr;
    }
    char line[kLineRoom];
    int used = 0;
    bool fits = true;
    for (std::size_t i = 0; fits && i < fields.size(); ++i) {
        if (i > 0) {
            fits = used < kLineRoom;
            if (!fits) break;
            line[used++] = separator;
        }
        const int length = resolved && columns[i]
                               ? columns[i]->WriteText(record_, line + used, kLineRoom - used)
                               : Write(fields[i], line + used, kLineRoom - used);
        fits = length >= 0;
        if (fits) used += length;
    }
    if (fits && separatorAfterLast && !fields.empty()) {
        fits = used < kLineRoom;
        if (fits) line[used++] = separator;
    }
    if (fits) {
        // A long text of many lines is written to memory that is far from the cache: its memory
        // a few lines ahead is asked for now, while this line is copied.
        if (out.capacity() - out.size() > static_cast<std::size_t>(kLineRoom))
            __builtin_prefetch(out.data() + out.size() + kLineRoom, 1);
        out.append(line, static_cast<std::size_t>(used));
        return;
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out += separator;
        out += Text(fields[i]);
    }
    if (separatorAfterLast && !fields.empty()) out += separator;
}

int RowCells::Write(int field, char* dest, int room) const {
    if (field >= 0 && field < format_.GetCount())
        return format_.GetColumn(field).WriteText(record_, dest, room);
    if (field != kRowNumber) return 0;
    const auto end = std::to_chars(dest, dest + room, number_);
    return end.ec == std::errc() ? static_cast<int>(end.ptr - dest) : -1;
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
