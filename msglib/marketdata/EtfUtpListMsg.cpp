/*
 * Carries the symbol list as a bitmap body with a single field, bit 0, which is present only when
 * the list has entries. One table serves both directions, and the field is a count followed by
 * that many short strings.
 */
#include "msglib/marketdata/EtfUtpListMsg.h"

#include "msglib/marketdata/BinFieldTable.h"

namespace {

constexpr int kEtfUtpListMsgMaskBytes = 1;

bool HasSymbols(const CEtfUtpListMsg& m) { return !m.Symbols.empty(); }

bool WriteEtfSymbols(const CEtfUtpListMsg& m, CBinWriter& out, int) {
  if (m.Symbols.size() > CEtfUtpListMsg::kMaxSymbols) {
    out.failed = true;
    return false;
  }
  if (!CBinCode::EncodeInt16(out, static_cast<int>(m.Symbols.size()))) return false;
  for (const CString& sym : m.Symbols) {
    if (!CBinCode::EncodeShortString(out, sym.Str())) return false;
  }
  return true;
}

bool ReadSymbols(CEtfUtpListMsg& m, CBinReader& in, int) {
  int count = 0;
  // Unsigned, so that counts from 32768 to 65535 do not come back negative.
  if (!CBinCode::DecodeUInt16(in, count)) return false;
  for (int i = 0; i < count; ++i) {
    CString sym;
    // A body that ends early returns false with the symbols read so far left in the list.
    if (!CBinCode::DecodeShortString(in, sym)) return false;
    m.Symbols.push_back(std::move(sym));
  }
  return true;
}

const CBinFieldTable<CEtfUtpListMsg> kEtfUtpBits = {
    BinCustom<CEtfUtpListMsg>(0, WriteEtfSymbols, ReadSymbols, HasSymbols),
};

}  // namespace

bool CEtfUtpListMsg::OrvEncode(CString& out) {
  // The size passed is two bytes for the count and eight per symbol: 100 symbols give 802.
  return OrvEncodeBitmapBodyMsg(*this, out, kEtfUtpBits, kEtfUtpListMsgMaskBytes,
                                2 + 8 * Symbols.size());
}

bool CEtfUtpListMsg::OrvDecode() {
  return OrvDecodeBitmapBodyMsg(*this, kEtfUtpBits, kEtfUtpListMsgMaskBytes, Compressed);
}
