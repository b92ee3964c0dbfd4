/*
 * Builds the messages and descriptions for entering and deleting a position by copying fields from
 * the stored record. Nothing is checked or sent here, so the values go out as the caller's
 * position holds them.
 */
#include "client/PositionCommands.h"

Brae_PD_PositionDelete PositionCommands::MakeDelete(const KB_PositionLong& position) {
    Brae_PD_PositionDelete message;
    // These four fields alone pick the position; its quantities are not carried.
    message.AccountNumber = position.AccountNumber;
    message.Group = position.Group;
    message.Instrument = position.Instrument;
    message.ReportDate = position.ReportDate;
    return message;
}

CommandDescription PositionCommands::DeleteDescription() {
    return CommandDescription{EnumActionType::Delete, EnumBusinessItemType::Position, "Delete", false};
}

Brae_PN_PositionEntry PositionCommands::MakeEntry(const KB_PositionLong& position) {
    Brae_PN_PositionEntry message;
    message.ReportDate = position.ReportDate;
    message.AccountNumber = position.AccountNumber;
    message.Group = position.Group;
    message.Instrument = position.Instrument;
    message.LongQuantity = position.LongQuantity;
    message.ShortQuantity = position.ShortQuantity;
    return message;
}

// The caller chooses the action, so one description serves new and changed positions.
CommandDescription PositionCommands::EntryDescription(EnumActionType action, const std::string& caption) {
    return CommandDescription{action, EnumBusinessItemType::Position, caption, false};
}
