#include "msglib/marketdata/EtfUtpListMsg.h"

#include <string>

#include "msglib/marketdata/BinFieldTable.h"

namespace {

constexpr int kMaskBytes = 1;

bool HasSymbols(const CEtfUtpListMsg& m) { return !m.Symbols.empty(); }

bool WriteSymbols(const CEtfUtpListMsg& m, CBinWriter& out, int) {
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
  if (!CBinCode::DecodeUInt16(in, count)) return false;
  for (int i = 0; i < count; ++i) {
    CString sym;
    if (!CBinCode::DecodeShortString(in, sym)) return false;
    m.Symbols.push_back(std::move(sym));
  }
  return true;
}

const CBinFieldTable<CEtfUtpListMsg> kEtfUtpBits = {
    BinCustom<CEtfUtpListMsg>(0, WriteSymbols, ReadSymbols, HasSymbols),
};

}  // namespace

bool CEtfUtpListMsg::OrvEncode(CString& out) {
  // The receiver reads the body right behind 12=1~ (or at the start of what inflates), where
  // reasons would stand.
  if (!Reasons.empty() || !RejectReasons.empty()) return false;
  if (!CBaseMsg::OrvEncode(out)) return false;
  CString body;
  body.Str().reserve(2 + 8 * Symbols.size());
  if (!OrvAppendBitmapRecord(body, kEtfUtpBits, *this, kMaskBytes, 0)) {
    out.Empty();
    return false;
  }
  return OrvAppendBody(out, body.Str()) && OrvFinalEncode(out);
}

bool CEtfUtpListMsg::OrvDecode(const char*) {
  std::string inflated;
  const char* body = nullptr;
  const char* end = nullptr;
  if (Compressed) {
    if (!OrvInflateBody(inflated)) return false;
    body = inflated.data();
    end = body + inflated.size();
  } else {
    if (!BodyInFrame()) return false;
    body = GetRawMsg() + ParsePos;
    end = GetRawMsg() + GetRawLen();
  }
  return OrvReadBitmapRecord(body, end, kEtfUtpBits, *this, kMaskBytes, 0) >= 0;
}
