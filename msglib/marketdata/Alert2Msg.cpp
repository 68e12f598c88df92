/*
 * Encodes and decodes a binary message whose body is a bitmap record. One table, kAlertBits, ties
 * bits to members and their wire forms; clearing, encoding and decoding work from it, which keeps
 * both directions in step. Encoding writes the header and routing part, then the record, then the
 * final length. A received message takes over the frame, resets its own members and then decodes.
 */
#include "msglib/marketdata/Alert2Msg.h"

#include "msglib/marketdata/BinFieldTable.h"

namespace {

using A = CAlert2Msg;

constexpr int kMaskBytes = 4;
constexpr int kStatusBytes = 8;

// The two status words travel as eight counted bytes, little-endian, the first word first.
bool WriteStatus(const A& a, CBinWriter& out, int) {
  BYTE bytes[kStatusBytes];
  for (int i = 0; i < 4; ++i) {
    // The cast to unsigned keeps the sign out of the shift; 0x0102 becomes 02 01 00 00.
    bytes[i] = static_cast<BYTE>(static_cast<unsigned>(a.StatusBits) >> (8 * i));
    bytes[4 + i] = static_cast<BYTE>(static_cast<unsigned>(a.StatusBits2) >> (8 * i));
  }
  return CBinCode::EncodeCountedBytes(out, bytes, kStatusBytes);
}
// The buffer starts with the current words, so a byte the decoder does not fill keeps its value.
// Both members stay untouched if decoding fails.
bool ReadStatus(A& a, CBinReader& in, int) {
  BYTE bytes[kStatusBytes];
  for (int i = 0; i < 4; ++i) {
    bytes[i] = static_cast<BYTE>(static_cast<unsigned>(a.StatusBits) >> (8 * i));
    bytes[4 + i] = static_cast<BYTE>(static_cast<unsigned>(a.StatusBits2) >> (8 * i));
  }
  if (!CBinCode::DecodeCountedBytes(in, bytes, kStatusBytes)) return false;
  unsigned first = 0;
  unsigned second = 0;
  for (int i = 3; i >= 0; --i) {
    first = (first << 8) | bytes[i];
    second = (second << 8) | bytes[4 + i];
  }
  a.StatusBits = static_cast<int>(first);
  a.StatusBits2 = static_cast<int>(second);
  return true;
}

// A price depends on two other members: PriceDisplay scales it, and its flag in PriceFlags is the
// condition for the field.
template <double A::*Price, int Flag>
CBinFieldSpec<A> PriceField(int bit) {
  return Bin(bit, BinForm::Price32, Price)
      .ScaledBy(&A::PriceDisplay)
      .When(HasBits<&A::PriceFlags, Flag>);
}

// The bit number sets the place, not the member name: Price5 has bit 20, ahead of Price3 at 26.
// The highest bit, 28, fits the 32 of the four mask bytes.
const CBinFieldTable<A> kAlertBits = {
    Bin(0, BinForm::Byte, &A::PriceDisplay).Default(14),
    Bin(1, BinForm::Int32, &A::Number1),
    Bin(2, BinForm::ShortText, &A::Symbol),
    Bin(3, BinForm::LongText, &A::LongText1),
    Bin(4, BinForm::LongText, &A::LongText2),
    Bin(5, BinForm::Int32, &A::Number2),
    Bin(6, BinForm::Byte, &A::Code1),
    Bin(7, BinForm::Byte, &A::Code2),
    PriceField<&A::Price1, A::kHasPrice1>(8),
    Bin(9, BinForm::Int32, &A::Qty1).Send(BinSend::NonNegative),
    PriceField<&A::Price2, A::kHasPrice2>(10),
    Bin(11, BinForm::Int32, &A::Qty2).Send(BinSend::NonNegative),
    Bin(12, BinForm::Int32, &A::Qty3).Send(BinSend::NonNegative),
    Bin(13, BinForm::Int32, &A::Qty4).Send(BinSend::NonNegative),
    Bin(14, BinForm::Time, &A::Time1),
    Bin(15, BinForm::Byte, &A::Code3),
    Bin(16, BinForm::Int32, &A::Number3).Send(BinSend::NonNegative),
    Bin(17, BinForm::Time, &A::Time2),
    BinCustom<A>(18, WriteStatus, ReadStatus),
    Bin(19, BinForm::Byte, &A::Entitlement).Default(127).Send(BinSend::Always),
    PriceField<&A::Price5, A::kHasPrice5>(20),
    CountedBytes<&A::PriceFlags>(21),
    Bin(22, BinForm::ShortText, &A::ListName),
    Bin(23, BinForm::ShortText, &A::Text3),
    Bin(24, BinForm::Byte, &A::Code4),
    Bin(25, BinForm::Byte, &A::Code5),
    PriceField<&A::Price3, A::kHasPrice3>(26),
    PriceField<&A::Price4, A::kHasPrice4>(27),
    Bin(28, BinForm::Int32, &A::Number4).Send(BinSend::NonNegative),
};

}  // namespace

CAlert2Msg::CAlert2Msg() : CBaseMsg(MsgTypes::Alert2Msg) {
  Binary = true;
  Clear();
}

CAlert2Msg::CAlert2Msg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CAlert2Msg::Clear() {
  kAlertBits.Clear(*this);
  // Bit 18 is a custom row that names no member, so the table cannot reset these two.
  StatusBits = 0;
  StatusBits2 = 0;
}

bool CAlert2Msg::OrvEncode(CString& out) {
  // The receiver reads the body right behind 12=1~, where reasons would stand.
  if (!Reasons.empty() || !RejectReasons.empty()) return false;
  // The default name stays in the message after the call.
  if (Object.IsEmpty()) Object = "-ALERT-";
  if (!CBaseMsg::OrvEncode(out)) return false;
  // out already holds the header and routing part, so a failed record must not leave a
  // half-written frame behind.
  if (!OrvAppendBitmapRecord(out, kAlertBits, *this, kMaskBytes, 0)) {
    out.Empty();
    return false;
  }
  return OrvFinalEncode(out);
}

bool CAlert2Msg::OrvDecode() { return OrvDecodeBitmapBodyMsg(*this, kAlertBits, kMaskBytes); }
