#include "grid/FieldBinding.h"

#include "toolkit/Win1252Input.h"

namespace {

// A byte that the read's forbidden-character check lets through, but a control character: no key
// types one, and a tab or a line end that a paste brings would go out inside the field.
bool TakesRecordByte(unsigned char byte) {
    const char text[2] = {static_cast<char>(byte), '\0'};
    return byte >= 0x20 && CheckForbiddenCharacters(text);
}

}  // namespace

void GuardRecordText(Edit* edit) {
    Win1252Input::Narrow(
        edit, TakesRecordByte,
        QStringLiteral("letters A to Z without accents, digits, blanks and any punctuation but the equals "
                       "sign and the semicolon"));
}
