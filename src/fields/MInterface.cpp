/*
 * Gathers a column's value texts and copies cell text into caller buffers.
 */
#include "fields/MInterface.h"

#include <cstring>

unsigned MInterface::AddValues(const char* const* texts, unsigned count) {
    if (!texts) return 0;
    // A null text still adds an empty entry, keeping later positions aligned.
    for (unsigned i = 0; i < count; ++i) values_.emplace_back(texts[i] ? texts[i] : "");
    return count;
}

int MInterface::WriteText(const void* record, char* dest, int room) const {
    int length = 0;
    const char* text = GetText(record, &length);
    if (length > room) return -1;
    std::memcpy(dest, text, static_cast<std::size_t>(length));
    return length;
}
