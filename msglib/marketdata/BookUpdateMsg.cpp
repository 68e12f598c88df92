/*
 * Encodes and decodes a change to one level-2 book entry in two wire forms, each driven by its own
 * field table. Both encoders fill an empty object name, let CBaseMsg write the routing part,
 * append their body and end with a final step over the whole frame. A received frame is taken over
 * by the constructor and read by OrvDecode, which picks the form from the first byte. The "2" form
 * may carry the names only inside the object name, so its decoder splits that name up again.
 */
#include "msglib/marketdata/BookUpdateMsg.h"

#include <string_view>

#include "msglib/marketdata/BinFieldTable.h"
#include "platform/base/Numbers.h"

namespace {

using U = CBookUpdateMsg;

constexpr int kTextMaskBytes = 2;
// Must equal the size of the PresenceBits member, which is passed along with this count; two bytes
// give 16 positions and the table below uses 0 to 11.
constexpr int kPresenceBytes = 2;

// The numbers are bit positions on the wire, so renumbering one breaks the other end. PriceDisplay
// stays ahead of Price, which is scaled by it.
const CBinFieldTable<U> kTextBits = {
    Bin(0, BinForm::Byte, &U::Action),
    Bin(1, BinForm::Byte, &U::PriceDisplay).Default(14).Signed(),
    Bin(2, BinForm::ShortText, &U::Symbol),
    Bin(3, BinForm::Byte, &U::Side),
    Bin(4, BinForm::Int32, &U::Size),
    Bin(5, BinForm::Price32, &U::Price).ScaledBy(&U::PriceDisplay),
    Bin(6, BinForm::Time, &U::Time),
    Bin(7, BinForm::ShortText, &U::MarketMaker),
    Bin(8, BinForm::Byte, &U::EntryNumber).Signed(),
    Bin(9, BinForm::Byte, &U::Entitlement).Default(127).Signed().Send(BinSend::Always),
    Bin(10, BinForm::ShortText, &U::EntryText),
};

// With NamesInObject set, as it is by default, these three tests keep the names out of the body
// and the receiver restores them from the object name.
bool SymbolInBody(const U& u) { return !u.NamesInObject && !u.Symbol.IsEmpty(); }
bool MarketMakerInBody(const U& u) { return !u.NamesInObject && !u.MarketMaker.IsEmpty(); }
bool EntryNumberInBody(const U& u) { return !u.NamesInObject && u.EntryNumber != 0; }

const CBinFieldTable<U> kBinaryFields = {
    Bin(0, BinForm::Byte, &U::Action).Default('C'),
    Bin(1, BinForm::Byte, &U::PriceDisplay).Default(14),
    Bin(2, BinForm::StopBitText, &U::Symbol).When(SymbolInBody),
    Bin(3, BinForm::Byte, &U::Side).Default('B'),
    Bin(4, BinForm::StopBitInt, &U::Size),
    Bin(5, BinForm::StopBitPrice, &U::Price).ScaledBy(&U::PriceDisplay),
    Bin(6, BinForm::Time, &U::Time),
    Bin(7, BinForm::StopBitText, &U::MarketMaker).When(MarketMakerInBody),
    Bin(8, BinForm::Byte, &U::EntryNumber).When(EntryNumberInBody),
    Bin(9, BinForm::Byte, &U::Entitlement).Default(127),
    Bin(10, BinForm::StopBitText, &U::EntryText),
    Bin(11, BinForm::StopBitInt, &U::EntryId).Default(-1).Send(BinSend::NonNegative),
};

}  // namespace

CBookUpdateMsg::CBookUpdateMsg() : CBaseMsg(MsgTypes::BookUpdateMsg) {
  Binary = true;
  Clear();
}

CBookUpdateMsg::CBookUpdateMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CBookUpdateMsg::Clear() {
  // This table is used for the reset because it also covers EntryId, which the text form does not
  // carry.
  kBinaryFields.Clear(*this);
  // The "2" defaults of action and side are what a missing field reads as, not the members'.
  Action = 0;
  Side = 0;
  NamesInObject = true;
  PresenceBits[0] = PresenceBits[1] = 0;
}

void CBookUpdateMsg::ApplyDefaultObject() {
  if (!Object.IsEmpty()) return;
  // For example IBM, ARCA and 0 give IBM@ARCA-0. Clear leaves Object alone, so a message reused
  // for another entry needs its name emptied first.
  Object.Format("%s@%s-%d", Symbol.GetString(), MarketMaker.GetString(), EntryNumber);
}

bool CBookUpdateMsg::OrvEncode(CString& out) {
  // The receiver reads the body right behind 12=1~, where reasons would stand.
  if (!Reasons.empty() || !RejectReasons.empty()) return false;
  ApplyDefaultObject();
  if (!CBaseMsg::OrvEncode(out)) return false;
  if (!OrvAppendBitmapRecord(out, kTextBits, *this, kTextMaskBytes, 0)) {
    // The routing part is already in the output by now, so it is dropped rather than left as half
    // a frame.
    out.Empty();
    return false;
  }
  return OrvFinalEncode(out);
}

bool CBookUpdateMsg::OrvDecode() {
  if (GetRawLen() > 0 && GetRawMsg()[0] == '2') return OrvDecode2();
  return OrvDecodeBitmapBodyMsg(*this, kTextBits, kTextMaskBytes);
}

int CBookUpdateMsg::OrvEncode2(BYTE* buffer, int capacity) {
  if (!buffer || capacity <= 0) return 0;
  ApplyDefaultObject();
  // The writer gets the smaller of the two limits, so a large buffer does not allow a longer
  // frame.
  CBinWriter w(buffer,
               static_cast<std::size_t>(capacity < kMaxFrame2Len ? capacity : kMaxFrame2Len));
  if (CBaseMsg::OrvEncode2(w) == 0) return 0;
  if (!OrvWritePresenceBody(w, kBinaryFields, *this, PresenceBits, kPresenceBytes)) return 0;
  int total = static_cast<int>(w.Size());
  return OrvFinalEncode2(buffer, total) ? total : 0;
}

bool CBookUpdateMsg::OrvDecode2() {
  if (!BodyInFrame()) return false;
  // The remaining length is cast to unsigned, so ParsePos must not lie beyond the raw length.
  CBinReader in(GetRawMsg() + ParsePos, static_cast<std::size_t>(GetRawLen() - ParsePos));
  bool ok = OrvReadPresenceBody(in, kBinaryFields, *this, PresenceBits, kPresenceBytes);
  // These fill-ins run even after a failed read, so the result tells whether the body was good,
  // not the members.
  if (Action == 0) Action = 'C';
  if (Symbol.IsEmpty()) NamesFromObject();
  if (Side == 0) Side = 'B';
  return ok;
}

void CBookUpdateMsg::NamesFromObject() {
  // Symbol@MarketMaker-EntryNumber; the number follows the last '-', so that a participant
  // name holding one stays whole.
  std::string_view name = Object.Str();
  std::size_t at = name.find('@');
  // Without '@' the position is npos and the whole name becomes the symbol.
  Symbol.Str().assign(name.substr(0, at));
  if (at == std::string_view::npos) return;
  std::string_view rest = name.substr(at + 1);
  // X-Y-2 behind the '@' has its last '-' at 3, which gives participant X-Y and number 2.
  std::size_t dash = rest.rfind('-');
  if (MarketMaker.IsEmpty()) MarketMaker.Str().assign(rest.substr(0, dash));
  if (dash != std::string_view::npos) EntryNumber = OrvAtoi(rest.substr(dash + 1));
}
