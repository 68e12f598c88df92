/*
 * Moves a quote reply between its public fields and the wire. One field table drives the reset,
 * the encoding and the decoding of the plain fields, while the quote records sit in a list that
 * the message owns. A cursor into that list serves the first/next walk, and the methods that take
 * records out keep it in step. Encoding writes the header to the output, gathers fields and
 * records in a separate body, then joins the two.
 */
#include "msglib/marketdata/QuoteRplyMsg.h"

#include <algorithm>

#include "msglib/core/FieldTable.h"
#include "msglib/marketdata/ReplyItems.h"
#include "utility/MsgEnums.h"

namespace {

// Both constructors run Clear over this table, so these defaults override the header's
// initializers; keep the two alike (Level 1, TimeSalesType 'N', Registration 2).
const CFieldTable<CQuoteRplyMsg> kQuoteRplyFields = {
    Field(MsgTags::RqstId, &CQuoteRplyMsg::RqstId),
    Field(MsgTags::Market, &CQuoteRplyMsg::Market),
    Field(MsgTags::Level, &CQuoteRplyMsg::Level).Default(1).Send(FieldSend::Always),
    Field(MsgTags::Registering, &CQuoteRplyMsg::Registering).Read(FlagRead::EqualsOne),
    Field(MsgTags::SnapQuote, &CQuoteRplyMsg::SnapQuote).Read(FlagRead::EqualsOne),
    Field(MsgTags::TimeSalesType, &CQuoteRplyMsg::TimeSalesType)
        .Default('N')
        .Send(FieldSend::Always),
    Field(MsgTags::RecordCnt, &CQuoteRplyMsg::RecordCnt),
    Field(MsgTags::Time, &CQuoteRplyMsg::Time),
    Field(MsgTags::RqstType, &CQuoteRplyMsg::RqstType),
    Field(MsgTags::RqstFields, &CQuoteRplyMsg::RqstFields),
    Field(MsgTags::CompanyName, &CQuoteRplyMsg::CompanyName),
    Field(MsgTags::AvgVolume, &CQuoteRplyMsg::AvgVolume),
    Field(MsgTags::Underlying, &CQuoteRplyMsg::Underlying),
    Field(MsgTags::SpecialInst, &CQuoteRplyMsg::SpecialInst),
    Field(MsgTags::Registration, &CQuoteRplyMsg::Registration).Default(2),
    Field(MsgTags::SharesPerContract, &CQuoteRplyMsg::SharesPerContract),
    Field(MsgTags::RegFlags, &CQuoteRplyMsg::RegFlags),
};

}  // namespace

CQuoteRplyMsg::CQuoteRplyMsg() : CBaseMsg(MsgTypes::QuoteRplyMsg) {
  Compressed = true;
  Clear();
}

CQuoteRplyMsg::CQuoteRplyMsg(CBaseMsg* received) {
  TransferData(received);
  // Resets fields, items and cursor, so OrvDecode starts from the defaults.
  Clear();
}

CQuoteRplyMsg::~CQuoteRplyMsg() = default;

void CQuoteRplyMsg::Clear() {
  kQuoteRplyFields.Clear(*this);
  m_items.clear();
  m_next = 0;
}

void CQuoteRplyMsg::AddQuoteItem(std::unique_ptr<CQuoteItem> item) {
  if (item) m_items.push_back(std::move(item));
}

CQuoteItem* CQuoteRplyMsg::GetFirstQuoteItem() {
  m_next = 0;
  return GetNextQuoteItem();
}

CQuoteItem* CQuoteRplyMsg::GetNextQuoteItem() {
  // The cursor stops at the list's size, so further calls keep returning null. The message still
  // owns the returned item.
  return m_next < m_items.size() ? m_items[m_next++].get() : nullptr;
}

std::vector<std::unique_ptr<CQuoteItem>> CQuoteRplyMsg::TakeQuoteItems() {
  std::vector<std::unique_ptr<CQuoteItem>> taken;
  taken.swap(m_items);
  m_next = 0;
  return taken;
}

// Matches by address, not by content, so an equal copy of a record is not found.
std::unique_ptr<CQuoteItem> CQuoteRplyMsg::TakeQuoteItem(const CQuoteItem* item) {
  auto it = std::find_if(m_items.begin(), m_items.end(),
                         [item](const auto& held) { return held.get() == item; });
  if (it == m_items.end()) return nullptr;
  std::size_t index = static_cast<std::size_t>(it - m_items.begin());
  // Moved out before the erase, which would otherwise destroy the item.
  std::unique_ptr<CQuoteItem> taken = std::move(*it);
  m_items.erase(it);
  // Keeps the walk on the same next item. With A, B, C held and A, B already returned, the cursor
  // is 2; taking A moves C to index 1 and the cursor follows to 1. Taking C itself leaves it at 2.
  if (index < m_next) --m_next;
  return taken;
}

bool CQuoteRplyMsg::OrvEncode(CString& out) {
  if (!CBaseMsg::OrvEncode(out)) return false;
  const bool form2 = (SpecialInst & kRecordForm2) != 0;
  CString body;
  // Only a size estimate to limit regrowth: 10 items reserve 1088 bytes.
  body.Str().reserve(128 + 96 * m_items.size());
  // The fields go before the records because the decoder needs SpecialInst to choose the record
  // form.
  return kQuoteRplyFields.Encode(*this, body) &&
         OrvAppendBinaryItems(body, m_items,
                              [form2](CQuoteItem& item, CString& to) {
                                return form2 ? item.OrvEncode2(to) : item.OrvEncode(to);
                              }) &&
         OrvAppendBody(out, body.Str()) && OrvFinalEncode(out);
}

bool CQuoteRplyMsg::OrvDecode() {
  return OrvDecodeCompressedBody(kQuoteRplyFields, [this](CFieldReader& reader) {
    if (reader.Tag() != MsgTags::BeginListItem) return 0;
    // Looked up at each record, from the SpecialInst value decoded so far.
    const bool form2 = (SpecialInst & kRecordForm2) != 0;
    bool ok = OrvReadBinaryItems(
        reader, m_items, [form2](CQuoteItem& item, const char* data, const char* end) {
          return form2 ? item.OrvDecode2(data, end) : item.OrvDecode(data, end);
        });
    return ok ? 1 : -1;
  });
}
