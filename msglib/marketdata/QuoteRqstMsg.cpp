/*
 * Builds and reads a quote request: a table of plain fields plus a list of symbols walked by a
 * cursor. Symbols are stored as the caller gave them and get their stream suffix only while
 * encoding, from the level, instrument and time-and-sales settings of that moment. Decoding stores
 * them exactly as they arrive, suffix included.
 */
#include "msglib/marketdata/QuoteRqstMsg.h"

#include <algorithm>

#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

const CFieldTable<CQuoteRqstMsg> kQuoteRqstFields = {
    Field(MsgTags::RqstId, &CQuoteRqstMsg::RqstId),
    Field(MsgTags::Market, &CQuoteRqstMsg::Market).Default('*').Send(FieldSend::Always),
    Field(MsgTags::Level, &CQuoteRqstMsg::Level).Default(1).Send(FieldSend::Always),
    Field(MsgTags::Registering, &CQuoteRqstMsg::Registering).Read(FlagRead::EqualsOne),
    Field(MsgTags::SnapQuote, &CQuoteRqstMsg::SnapQuote).Read(FlagRead::EqualsOne),
    Field(MsgTags::TimeSalesType, &CQuoteRqstMsg::TimeSalesType).Default('N'),
    Field(MsgTags::RecordCnt, &CQuoteRqstMsg::RecordCnt),
    Field(MsgTags::RqstFields, &CQuoteRqstMsg::RqstFields).Default(-1),
    Field(MsgTags::FundamentalData, &CQuoteRqstMsg::FundamentalData),
    Field(MsgTags::Time, &CQuoteRqstMsg::Time),
    Field(MsgTags::RqstType, &CQuoteRqstMsg::RqstType),
    Field(MsgTags::SpecialInst, &CQuoteRqstMsg::SpecialInst),
    Field(MsgTags::LongTime, &CQuoteRqstMsg::LongTime),
    Field(MsgTags::Registration, &CQuoteRqstMsg::Registration).Default(2),
    Field(MsgTags::Id, &CQuoteRqstMsg::Id),
};

constexpr int kLevel2 = 2;
constexpr int kSpecialInstRStream = 0x4;

// Replaces everything from the first "@", or appends when there is none: "ABC@*" and "ABC" with
// suffix "2" both give "ABC@2".
CString CutAt(const CString& sym, const char* suffix) {
  int at = sym.Find('@');
  return (at < 0 ? sym : sym.Left(at)) + "@" + suffix;
}

}  // namespace

CQuoteRqstMsg::CQuoteRqstMsg() : CBaseMsg(MsgTypes::QuoteRqstMsg) {
  // Set only here; Clear does not touch the destination object.
  Object = "-QUOTES-";
  Clear();
}

CQuoteRqstMsg::CQuoteRqstMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CQuoteRqstMsg::Clear() {
  kQuoteRqstFields.Clear(*this);
  m_syms.clear();
  m_next = 0;
}

void CQuoteRqstMsg::AddSym(const char* sym, const char* suffix) {
  CString s(sym);
  if (suffix && *suffix) s = CutAt(s, suffix);
  // Duplicates are kept, and RemoveSym takes out one entry per call.
  m_syms.push_back(s);
}

bool CQuoteRqstMsg::HasSym(const char* sym) const {
  // Compares the whole stored text, so "ABC" does not match an entry "ABC@*".
  return std::find(m_syms.begin(), m_syms.end(), CString(sym)) != m_syms.end();
}

bool CQuoteRqstMsg::RemoveSym(const char* sym) {
  auto it = std::find(m_syms.begin(), m_syms.end(), CString(sym));
  if (it == m_syms.end()) return false;
  std::size_t index = static_cast<std::size_t>(it - m_syms.begin());
  m_syms.erase(it);
  // An entry before the cursor has gone, so the cursor steps back; otherwise the walk would skip a
  // symbol.
  if (index < m_next) --m_next;
  return true;
}

std::vector<CString> CQuoteRqstMsg::TakeSyms() {
  std::vector<CString> taken;
  taken.swap(m_syms);
  m_next = 0;
  return taken;
}

CString CQuoteRqstMsg::GetFirstSym() {
  m_next = 0;
  return GetNextSym();
}

CString CQuoteRqstMsg::GetNextSym() {
  if (m_next >= m_syms.size()) return CString();
  return m_syms[m_next++];
}

CString CQuoteRqstMsg::WireSym(const CString& sym) const {
  // Level 2 is tested first, so TimeSalesType has no effect on the suffix there. Instrument 'O'
  // likewise wins over the 0x4 bit.
  if (Level == kLevel2) {
    if (Instrument == 'O') return CutAt(sym, "^");
    return CutAt(sym, (SpecialInst & kSpecialInstRStream) ? "r" : "2");
  }
  // Time-and-sales streams replace a suffix the symbol already has: "ABC@*" goes out as "ABC@&"
  // for 'L' or 'Q'.
  if (TimeSalesType == 'L' || TimeSalesType == 'Q') return CutAt(sym, "&");
  if (TimeSalesType == 'T') return CutAt(sym, "t");
  // Without a market there is no suffix to give: the symbol goes as it is.
  if (sym.Find('@') < 0 && Market != 0) return sym + "@" + Market;
  // Outside those streams an existing suffix is kept, whatever Market says.
  return sym;
}

bool CQuoteRqstMsg::OrvEncode(CString& out) {
  if (!CBaseMsg::OrvEncode(out)) return false;
  CString body;
  body.Str().reserve(64 + 16 * m_syms.size());
  if (!kQuoteRqstFields.Encode(*this, body)) return false;
  for (const CString& sym : m_syms) {
    // Tested before WireSym, which would turn an empty symbol into a bare suffix such as "@*" that
    // no longer looks empty.
    if (sym.IsEmpty()) continue;
    if (!OrvAppendText(body, MsgTags::Sym, WireSym(sym).Str())) return false;
  }
  return OrvAppendBody(out, body.Str()) && OrvFinalEncode(out);
}

bool CQuoteRqstMsg::OrvDecode() {
  return OrvDecodeCompressedBody(kQuoteRqstFields, [this](CFieldReader& reader) {
    if (reader.Tag() != MsgTags::Sym) return 0;
    // Appended to the current list; the received constructor has emptied it beforehand.
    m_syms.emplace_back(reader.Value());
    return 1;
  });
}
