#include "grid/FieldBinding.h"

#include "toolkit/Win1252Input.h"

namespace {

// A byte that the read's forbidden-character check lets through.
bool TakesRecordByte(unsigned char byte) {
    const char text[2] = {static_cast<char>(byte), '\0'};
    return CheckForbiddenCharacters(text);
}

}  // namespace

void GuardRecordText(Edit* edit) {
    Win1252Input::Narrow(
        edit, TakesRecordByte,
        QStringLiteral("letters A to Z without accents, digits, blanks and any punctuation but the equals "
                       "sign and the semicolon"));
}
