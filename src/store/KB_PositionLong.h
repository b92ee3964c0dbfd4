#pragma once
// The server's position acknowledgment extended with what the client adds to a position: the
// instrument's call/put code, strike price, expiration date and symbols, and the firm unit of its
// approved participant. The session fills the added fields; they start at their defaults. Plain
// bytes, copied freely.
#include "brae/BraeFieldTypes.h"
#include "brae/BraeGroupInstrumentDefinition.h"
#include "brae/BraeLetterEnumerations.h"
#include "brae/Brae_KB_PositionAcknowledgment.h"
#include "fields/MDateText.h"
#include "fields/MFieldList.h"
#include "fields/MRPString.h"
#include "fields/MStringFloat.h"

class KB_PositionLong : public Brae_KB_PositionAcknowledgment {
public:
    BraeInstrumentCallPutCode CallPutCode;
    BraePrice StrikePrice;
    MDateYYYYMMDD ExpirationDate;
    MRPString<20, 32, MValAccept> ClassSymbol;
    BraeExternalSymbol ExternalSymbol;
    MRPString<8, 32, MValAccept> FirmUnitMember;

    KB_PositionLong() = default;
    // The header and the 13 fields of the acknowledgment; the added fields at their defaults.
    explicit KB_PositionLong(const Brae_KB_PositionAcknowledgment& acknowledgment)
        : Brae_KB_PositionAcknowledgment(acknowledgment) {}
    // The acknowledgment completed as the session stores it, each field written once: the
    // instrument's fields copied from its definition (null: none known, the defaults kept; a
    // definition whose strike price is null leaves the default call/put code) and the firm unit
    // of its approved participant (null: none known, blank).
    KB_PositionLong(const Brae_KB_PositionAcknowledgment& acknowledgment,
                    const BraeGroupInstrumentDefinition* definition,
                    const MRPString<8, 32, MValAccept>* firmUnitMember)
        : Brae_KB_PositionAcknowledgment(acknowledgment),
          CallPutCode(definition && !definition->StrikePrice.IsNull() ? definition->CallPutCode
                                                                      : BraeInstrumentCallPutCode()),
          StrikePrice(definition ? definition->StrikePrice : BraePrice()),
          ExpirationDate(definition ? definition->ExpirationDate : MDateYYYYMMDD()),
          ClassSymbol(definition ? definition->ClassSymbol : MRPString<20, 32, MValAccept>()),
          ExternalSymbol(definition ? definition->ExternalSymbol : BraeExternalSymbol()),
          FirmUnitMember(firmUnitMember ? *firmUnitMember : MRPString<8, 32, MValAccept>()) {}
    // The same from a received KB of length bytes, read as the acknowledgment reads it.
    KB_PositionLong(const char* message, int length)
        : Brae_KB_PositionAcknowledgment(Received(message, length)) {}

    void Assign(const KB_PositionLong& other) { *this = other; }

    static constexpr auto Fields() {
        using S = KB_PositionLong;
        return MFields<Brae_KB_PositionAcknowledgment>(
            MField("CallPutCode", &S::CallPutCode), MField("StrikePrice", &S::StrikePrice),
            MField("ExpirationDate", &S::ExpirationDate), MField("ClassSymbol", &S::ClassSymbol),
            MField("ExternalSymbol", &S::ExternalSymbol), MField("FirmUnitMember", &S::FirmUnitMember));
    }
    // The index-th added field name; the added fields have no tags.
    static const char* GetFieldName(int index) { return kFieldList<KB_PositionLong>.GetName(index); }
    static const char* GetFieldTag(int index) { return nullptr; }
    // The acknowledgment's part first (its header parts, then its 13 fields), then the 6 added ones.
    static void DescribeClass(MStaticFormat& format);
    void FormatObject(MObjectFormat& format);
};
