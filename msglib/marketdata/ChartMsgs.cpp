/*
 * Encodes and decodes the chart request and its reply through field tables, and keeps the reply's
 * bars in an owned list with one walk cursor. The request is routing part, fields and final step.
 * The reply builds its body apart, fields first and bars behind them, before adding it to the
 * frame. Its decoder reads fields until the list tag and then hands over to the bar reader, which
 * needs PriceDisplay to be known by then.
 */
#include "msglib/marketdata/ChartMsgs.h"

#include "msglib/core/FieldTable.h"
#include "msglib/marketdata/ReplyItems.h"
#include "utility/MsgEnums.h"

namespace {

constexpr int kDefaultMinItems = 100;

// The symbol goes out with its exchange letter behind "@" when it has no "@" of its own.
template <class T>
bool WriteSym(const T& m, CString& out) {
  // Sym IBM with Exch N goes out as IBM@N, while IBM@Q goes out unchanged whatever Exch holds.
  if (m.Sym.Find('@') >= 0 || m.Exch == 0) return OrvAppendText(out, MsgTags::Sym, m.Sym.Str());
  // An empty symbol writes nothing and still counts as success; otherwise a bare "@N" would go
  // out.
  return m.Sym.IsEmpty() || OrvAppendText(out, MsgTags::Sym, (m.Sym + "@" + m.Exch).Str());
}
// The text is kept as it came, so IBM@N is not split up. Encoding it again adds no second letter
// because it already has an "@".
template <class T>
void ReadSym(T& m, std::string_view value) {
  m.Sym.Str().assign(value);
}

// The default bar count is sent; only 0 is left out.
template <class T>
bool WriteMinItems(const T& m, CString& out) {
  if (m.MinItems != 0) OrvAppendInt(out, MsgTags::MinItems, m.MinItems);
  return true;
}
template <class T>
void ReadMinItems(T& m, std::string_view value) {
  m.MinItems = OrvFieldToInt(value);
}

const CFieldTable<CChartRqstMsg> kChartRqstFields = {
    CustomField<CChartRqstMsg>(MsgTags::Sym, WriteSym, ReadSym),
    Field(MsgTags::Exch, &CChartRqstMsg::Exch),
    Field(MsgTags::RqstFields, &CChartRqstMsg::RqstFields),
    Field(MsgTags::Duration, &CChartRqstMsg::Duration),
    Field(MsgTags::StartTime, &CChartRqstMsg::StartTime),
    Field(MsgTags::EndTime, &CChartRqstMsg::EndTime),
    Field(MsgTags::Granularity, &CChartRqstMsg::Granularity),
    Field(MsgTags::Interval, &CChartRqstMsg::Interval),
    CustomField<CChartRqstMsg>(MsgTags::MinItems, WriteMinItems, ReadMinItems),
    Field(MsgTags::RqstType, &CChartRqstMsg::RqstType),
    Field(MsgTags::RecordId, &CChartRqstMsg::RecordId),
    Field(MsgTags::Flags, &CChartRqstMsg::Flags),
    Field(MsgTags::Id, &CChartRqstMsg::Id),
};

// QuoteEntitlement0 is sent even at its default of 127. PriceDisplay has to stay in this table,
// since the fields go out before the bars and the receiver scales the bars by it.
const CFieldTable<CChartRplyMsg> kChartRplyFields = {
    Field(MsgTags::QuoteEntitlement0, &CChartRplyMsg::QuoteEntitlement0)
        .Default(127)
        .Send(FieldSend::Always),
    Field(MsgTags::Sym, &CChartRplyMsg::Sym),
    Field(MsgTags::Exch, &CChartRplyMsg::Exch),
    Field(MsgTags::RqstFields, &CChartRplyMsg::RqstFields),
    Field(MsgTags::Duration, &CChartRplyMsg::Duration),
    Field(MsgTags::StartTime, &CChartRplyMsg::StartTime),
    Field(MsgTags::EndTime, &CChartRplyMsg::EndTime),
    Field(MsgTags::Granularity, &CChartRplyMsg::Granularity),
    Field(MsgTags::Interval, &CChartRplyMsg::Interval),
    CustomField<CChartRplyMsg>(MsgTags::MinItems, WriteMinItems, ReadMinItems),
    Field(MsgTags::RqstType, &CChartRplyMsg::RqstType),
    Field(MsgTags::RecordId, &CChartRplyMsg::RecordId),
    Field(MsgTags::Time, &CChartRplyMsg::Time),
    Field(MsgTags::PriceDisplay, &CChartRplyMsg::PriceDisplay).Default(14),
    Field(MsgTags::Flags, &CChartRplyMsg::Flags),
};

}  // namespace

CChartRqstMsg::CChartRqstMsg() : CBaseMsg(MsgTypes::ChartRqstMsg) {
  Clear();
  Object = "-CHARTS-";
}

CChartRqstMsg::CChartRqstMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CChartRqstMsg::Clear() {
  kChartRqstFields.Clear(*this);
  // Sym and MinItems are custom fields, known to the table only through their write and read
  // functions, so they are reset by hand.
  Sym.Empty();
  MinItems = kDefaultMinItems;
}

bool CChartRqstMsg::OrvEncode(CString& out) {
  // Covers a name the caller has emptied and a message built from a received frame, whose
  // constructor sets no name of its own.
  if (Object.IsEmpty()) Object = "-CHARTS-";
  return CBaseMsg::OrvEncode(out) && kChartRqstFields.Encode(*this, out) && OrvFinalEncode(out);
}

bool CChartRqstMsg::OrvDecode() { return OrvDecodeBody(kChartRqstFields); }

CChartRplyMsg::CChartRplyMsg() : CBaseMsg(MsgTypes::ChartRplyMsg) {
  Compressed = true;
  Clear();
}

CChartRplyMsg::CChartRplyMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

CChartRplyMsg::~CChartRplyMsg() = default;

void CChartRplyMsg::Clear() {
  kChartRplyFields.Clear(*this);
  // Only MinItems is a custom field in the reply; Sym is a plain one and the table resets it.
  MinItems = kDefaultMinItems;
  m_items.clear();
  m_cursor = -1;
}

void CChartRplyMsg::AddChartItem(std::unique_ptr<CChartItem> item) {
  // A null bar is dropped, so a null from the walks can only mean an end of the list.
  if (item) m_items.push_back(std::move(item));
}

CChartItem* CChartRplyMsg::GetFirstChartItem() {
  m_cursor = -1;
  return GetNextChartItem();
}

CChartItem* CChartRplyMsg::GetNextChartItem() {
  const long count = static_cast<long>(m_items.size());
  // The cursor stops at the count. With three bars it goes 0, 1, 2, 3; the last step returns null,
  // further calls stay at 3, and GetPrevChartItem then returns bar 2.
  if (m_cursor < count) ++m_cursor;
  return m_cursor >= 0 && m_cursor < count ? m_items[static_cast<std::size_t>(m_cursor)].get()
                                           : nullptr;
}

CChartItem* CChartRplyMsg::GetLastChartItem() {
  // One past the last bar, so that the step back lands on it; an empty list goes from 0 to -1 and
  // returns null.
  m_cursor = static_cast<long>(m_items.size());
  return GetPrevChartItem();
}

CChartItem* CChartRplyMsg::GetPrevChartItem() {
  // Stops at -1, from where GetNextChartItem returns the first bar again.
  if (m_cursor >= 0) --m_cursor;
  return m_cursor >= 0 && m_cursor < static_cast<long>(m_items.size())
             ? m_items[static_cast<std::size_t>(m_cursor)].get()
             : nullptr;
}

std::vector<std::unique_ptr<CChartItem>> CChartRplyMsg::TakeChartItems() {
  std::vector<std::unique_ptr<CChartItem>> taken;
  // The swap leaves an empty list behind, so the message can take new bars; the cursor is reset
  // because its index no longer names a bar.
  taken.swap(m_items);
  m_cursor = -1;
  return taken;
}

bool CChartRplyMsg::OrvEncode(CString& out) {
  if (!CBaseMsg::OrvEncode(out)) return false;
  CString body;
  // Only an estimate to save reallocations, 8128 bytes for 100 bars; a longer body still grows.
  body.Str().reserve(128 + 80 * m_items.size());
  const int display = PriceDisplay;
  // The chain runs left to right and stops at the first failure, so no part of the body reaches
  // the output unless every bar fitted.
  return kChartRplyFields.Encode(*this, body) &&
         OrvAppendBinaryItems(body, m_items,
                              [display](const CChartItem& item, CString& to) {
                                return item.OrvEncode(to, display);
                              }) &&
         OrvAppendBody(out, body.Str()) && OrvFinalEncode(out);
}

bool CChartRplyMsg::OrvDecode() {
  return OrvDecodeCompressedBody(kChartRplyFields, [this](CFieldReader& reader) {
    // 0 leaves the tag to the field table, 1 reports the bars as read and -1 makes the decoding
    // fail.
    if (reader.Tag() != MsgTags::BeginListItem) return 0;
    // Taken here and not before decoding starts, because the value arrives in the fields of this
    // same reply.
    const int display = PriceDisplay;
    bool ok = OrvReadBinaryItems(reader, m_items,
                                 [display](CChartItem& item, const char* data, const char* end) {
                                   return item.OrvDecode(data, end, display);
                                 });
    return ok ? 1 : -1;
  });
}
