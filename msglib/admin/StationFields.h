#pragma once
// The fields of a station that travel alike in the station record (CStationItem), the station
// maintenance request with the station updates it decodes (CStationMaintRqstMsg) and the
// station configuration message (CStationConfigMsg), declared once as runs (FieldRuns.h).
//
// The bit sets are 32-bit words. The station record and the configuration write the
// entitlement and permission words unsigned ("%u"), the maintenance request writes its
// permission words signed ("%d") and the configuration its region word signed; whichever form
// a sender chose, every class reads the same 32 bits back, so a word with bit 31 set means the
// same in each message.

#include <array>

#include "msglib/core/FieldTable.h"
#include "platform/base/String.h"
#include "utility/MsgEnums.h"

// The user's details and the station's login on the outside market-data feed: what the
// station's configuration (CStationCfg) keeps as it came.
struct CStationProfile {
  static auto ProfileRun() {
    using F = CStationProfile;
    return std::to_array<CFieldSpec<F>>({
        Field(MsgTags::TaxCode, &F::TaxCode),
        Field(MsgTags::Name, &F::Name),
        Field(MsgTags::Email, &F::Email),
        Field(MsgTags::City, &F::City),
        Field(MsgTags::State, &F::State),
        Field(MsgTags::Country, &F::Country),
        Field(MsgTags::EqpUserName, &F::EqpUserName),
        Field(MsgTags::EqpPassword, &F::EqpPassword),
        Field(MsgTags::EqpUserGroup, &F::EqpUserGroup),
        Field(MsgTags::EqpIp, &F::EqpIp),
        Field(MsgTags::EqpPort, &F::EqpPort),
    });
  }

  char TaxCode = 0;
  CString Name;
  CString Email;
  CString City;
  CString State;
  CString Country;
  // The station's login on the market-data feed; secrets, never written anywhere but the wire.
  CString EqpUserName;
  CString EqpPassword;
  CString EqpUserGroup;
  CString EqpIp;
  int EqpPort = 0;
};

// What the server grants a station and tells it about its user: the fields all three carry.
struct CStationFields : CStationProfile {
  enum class BitSetText { Unsigned, Signed };

  // A bit set written in `text` form; read back with its 32 bits either way.
  static CFieldSpec<CStationFields> BitSet(int tag, int CStationFields::*member, BitSetText text) {
    const auto field = Field(tag, member);
    return text == BitSetText::Unsigned ? field.Unsigned() : field.SignedBits();
  }
  // The four quote entitlement words, always unsigned, then the eight permission words.
  static auto PermissionRun(BitSetText features) {
    using F = CStationFields;
    return std::to_array<CFieldSpec<F>>({
        BitSet(MsgTags::QuoteEntitlement0, &F::QuoteEntitlement0, BitSetText::Unsigned),
        BitSet(MsgTags::QuoteEntitlement1, &F::QuoteEntitlement1, BitSetText::Unsigned),
        BitSet(MsgTags::QuoteEntitlement2, &F::QuoteEntitlement2, BitSetText::Unsigned),
        BitSet(MsgTags::QuoteEntitlement3, &F::QuoteEntitlement3, BitSetText::Unsigned),
        BitSet(MsgTags::Features, &F::Features, features),
        BitSet(MsgTags::Features2, &F::Features2, features),
        BitSet(MsgTags::Features3, &F::Features3, features),
        BitSet(MsgTags::Features4, &F::Features4, features),
        BitSet(MsgTags::Features5, &F::Features5, features),
        BitSet(MsgTags::Features6, &F::Features6, features),
        BitSet(MsgTags::Features7, &F::Features7, features),
        BitSet(MsgTags::Features8, &F::Features8, features),
    });
  }

  CString Station;
  int QuoteEntitlement0 = 0;
  int QuoteEntitlement1 = 0;
  int QuoteEntitlement2 = 0;
  int QuoteEntitlement3 = 0;
  int Features = 0;
  int Features2 = 0;
  int Features3 = 0;
  int Features4 = 0;
  int Features5 = 0;
  int Features6 = 0;
  int Features7 = 0;
  int Features8 = 0;
  int RegionFlags = 0;
  bool Chart = false;
  int SymbolLimit = 0;
  int SymbolLimitLite = 0;
  char LiteMode = 0;  // 'L' lite, 'T' trainee
  int MaxWndPerType = 0;
  CString ExpireDateScanner;
};

// The station record as a supervisor edits it: the fields the record and the maintenance
// request share beyond the configuration's.
struct CStationRecordFields : CStationFields {
  // Who the station is, its password, type and limits.
  static auto IdentityRun() {
    using F = CStationRecordFields;
    return std::to_array<CFieldSpec<F>>({
        Field(MsgTags::Station, &F::Station),
        Field(MsgTags::Description, &F::Description),
        Field(MsgTags::ServerId, &F::ServerId),
        Field(MsgTags::TraderType, &F::TraderType),
        Field(MsgTags::StationType, &F::StationType),
        Field(MsgTags::AllowAcctMaint, &F::AllowAcctMaint).Read(FlagRead::EqualsOne),
        Field(MsgTags::Password, &F::Password),
        Field(MsgTags::ShareLimit, &F::ShareLimit),
        Field(MsgTags::DollarLimit, &F::DollarLimit),
        Field(MsgTags::Status, &F::Status),
    });
  }
  // The symbol limits and the firm names.
  static auto FirmRun() {
    using F = CStationRecordFields;
    return std::to_array<CFieldSpec<F>>({
        Field(MsgTags::SymbolLimit, &F::SymbolLimit),
        Field(MsgTags::SymbolLimitLite, &F::SymbolLimitLite),
        Field(MsgTags::Firm, &F::Firm),
        Field(MsgTags::Firm2, &F::Firm2),
        Field(MsgTags::Firm3, &F::Firm3),
        Field(MsgTags::Firm4, &F::Firm4),
        Field(MsgTags::Firm5, &F::Firm5),
    });
  }
  // The large-trader id, the user fields and the lite mode.
  static auto UserRun() {
    using F = CStationRecordFields;
    return std::to_array<CFieldSpec<F>>({
        Field(MsgTags::LargeTraderId, &F::LargeTraderId),
        Field(MsgTags::User1, &F::User1),
        Field(MsgTags::User2, &F::User2),
        Field(MsgTags::User3, &F::User3),
        Field(MsgTags::User4, &F::User4),
        Field(MsgTags::User5, &F::User5),
        Field(MsgTags::LiteMode, &F::LiteMode),
    });
  }
  static auto ExpiryRun() {
    using F = CStationRecordFields;
    return std::to_array<CFieldSpec<F>>({
        Field(MsgTags::ExpireDate, &F::ExpireDate),
        Field(MsgTags::ExpireDateLite, &F::ExpireDateLite),
        Field(MsgTags::ExpireDateScanner, &F::ExpireDateScanner),
    });
  }

  CString Description;
  CString ServerId;
  char TraderType = 0;   // 'B' or 'P'
  char StationType = 0;  // 'T' trader, 'M' manager, 'S' super manager
  bool AllowAcctMaint = false;
  CString Password;  // travels inside the logged-in session only; never written to a log
  int ShareLimit = 0;
  double DollarLimit = 0;
  int Status = 0;
  CString Notes;
  CString ExpireDate;
  CString ExpireDateLite;
  CString Firm;
  CString Firm2;
  CString Firm3;
  CString Firm4;
  CString Firm5;
  CString LargeTraderId;
  CString User1;
  CString User2;
  CString User3;
  CString User4;
  CString User5;
};
