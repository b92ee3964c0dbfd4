/*
 * Splits one line at a delimiter and hands the pieces to the fields in the order they ask.
 * SetInput comes first; it keeps the pointer without copying, so the line has to outlive the
 * reading. ProcessField moves position_ on, while FieldText scans from the start and leaves it
 * alone. Quotes have no special meaning: a delimiter between them splits too.
 */
#include "fields/MCSVReader.h"

#include <cstring>

#include "fields/MObjectFunction.h"

MCSVReader::MCSVReader(char delimiter) : MObjectFormat(false), delimiter_(delimiter) {}

void MCSVReader::SetInput(const char* line, int length) {
    input_ = line;
    length_ = line && length > 0 ? static_cast<uint32_t>(length) : 0;
    position_ = 0;
}

// Drops at most two trailing control characters, enough for a carriage return and line feed.
uint32_t MCSVReader::TrimmedEnd() const {
    uint32_t end = length_;
    for (int dropped = 0; dropped < 2 && end > 0 && static_cast<unsigned char>(input_[end - 1]) < 32;
         ++dropped) {
        --end;
    }
    return end;
}

// Returns the field's end and the next field's start. With ';' and "ab;c", position 0 gives {2, 3}
// and position 3 gives {4, 4}. The position must not exceed length_, or the unsigned subtraction
// wraps.
std::pair<uint32_t, uint32_t> MCSVReader::FieldAt(uint32_t position) const {
    const void* delimiter = std::memchr(input_ + position, delimiter_, length_ - position);
    const uint32_t end =
        delimiter ? static_cast<uint32_t>(static_cast<const char*>(delimiter) - input_) : TrimmedEnd();
    return {end, end < length_ ? end + 1 : end};
}

void MCSVReader::ProcessField(MObjectFunction& field) {
    if (position_ >= length_) {
        // Past the end of the line, a field is emptied only if the format clears missing ones;
        // otherwise it keeps its value.
        if (IsClearMissing()) field.SetText(input_ ? input_ : "", 0, false);
        return;
    }
    const auto [end, next] = FieldAt(position_);
    // The trimmed end can lie before the position, so the length is held at 0.
    field.SetText(input_ + position_, end > position_ ? static_cast<int>(end - position_) : 0, false);
    position_ = next;
}

std::string_view MCSVReader::FieldText(int index) const {
    uint32_t position = 0;
    for (int i = 0; i < index && position < length_; ++i) position = FieldAt(position).second;
    // An index past the last field, or a null line, gives an empty view; other results point into
    // the input line.
    if (position >= length_) return {};
    const uint32_t end = FieldAt(position).first;
    return {input_ + position, end > position ? end - position : 0};
}
