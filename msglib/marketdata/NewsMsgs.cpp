/*
 * Turns pushed headlines, headline requests and replies, and story requests and replies into
 * tagged text and back. Field tables drive the encoding, decoding and clearing, with custom
 * functions for the keys, which may repeat. Encoding goes through the base header, the fields and
 * the final step in that order and stops at the first failure. The two replies first build their
 * fields in a separate body, which is then appended as a whole. The headline reply also owns its
 * items and keeps one read position for walking them.
 */
#include "msglib/marketdata/NewsMsgs.h"

#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

// Keys travel one field each. Headlines leave empty keys out; so does the story, since an empty
// value is malformed for every receiver.
template <class T>
bool WriteKeys(const T& m, CString& out) {
  // Keys ABC and XYZ become two Key fields in list order; the first one that cannot be written
  // ends the loop.
  for (const CString& key : m.Key) {
    if (!OrvAppendText(out, MsgTags::Key, key.Str())) return false;
  }
  return true;
}
template <class T>
void ReadKey(T& m, std::string_view value) {
  // Each Key field adds one entry and replaces none, so decoding into a message that still holds
  // keys would mix old and new.
  m.Key.emplace_back(value);
}

// The headline's fields, in the push and in the reply's items; the push sends the entitlement
// as an unsigned number, the item as a signed one.
template <class T>
CFieldTable<T> HeadlineFields(bool unsignedEntitlement) {
  // The push and the item share no base class; T only needs members with these names. The
  // entitlement is sent even at its default of 127, unlike a field left to the default rule.
  auto entitlement =
      Field(MsgTags::QuoteEntitlement0, &T::QuoteEntitlement0).Default(127).Send(FieldSend::Always);
  return {
      unsignedEntitlement ? entitlement.Unsigned() : entitlement,
      Field(MsgTags::Service, &T::Service),
      Field(MsgTags::Date, &T::Date),
      Field(MsgTags::SeqNo, &T::SeqNo),
      Field(MsgTags::Time, &T::Time),
      Field(MsgTags::Hot, &T::Hot),
      CustomField<T>(MsgTags::Key, WriteKeys<T>, ReadKey<T>),
      Field(MsgTags::QuoteType, &T::QuoteType),
      Field(MsgTags::Text, &T::Text),
  };
}

const CFieldTable<CNewsHeadlineMsg> kHeadlineFields = HeadlineFields<CNewsHeadlineMsg>(true);
const CFieldTable<CNewsHeadlineItem> kHeadlineItemFields = HeadlineFields<CNewsHeadlineItem>(false);

// Built on the base struct that the request and the reply both inherit, so one table serves the
// two messages.
const CFieldTable<CNewsHeadlineQuery> kQueryFields = {
    Field(MsgTags::Key, &CNewsHeadlineQuery::Key),
    Field(MsgTags::QuoteType, &CNewsHeadlineQuery::QuoteType),
    Field(MsgTags::Service, &CNewsHeadlineQuery::Service),
    Field(MsgTags::Date, &CNewsHeadlineQuery::Date),
    Field(MsgTags::NewsSource, &CNewsHeadlineQuery::NewsSource),
    Field(MsgTags::Hot, &CNewsHeadlineQuery::Hot),
    Field(MsgTags::RqstRecordCnt, &CNewsHeadlineQuery::RqstRecordCnt),
};

const CFieldTable<CNewsStoryRqstMsg> kStoryRqstFields = {
    Field(MsgTags::Service, &CNewsStoryRqstMsg::Service),
    Field(MsgTags::Date, &CNewsStoryRqstMsg::Date),
    Field(MsgTags::SeqNo, &CNewsStoryRqstMsg::SeqNo),
    Field(MsgTags::Flags, &CNewsStoryRqstMsg::Flags),
};

// The limit belongs to the whole table and not just to Text: a story of 15360 characters can
// travel, one of 15361 cannot.
const CFieldTable<CNewsStoryRplyMsg> kStoryRplyFields(
    {
        Field(MsgTags::Service, &CNewsStoryRplyMsg::Service),
        Field(MsgTags::Date, &CNewsStoryRplyMsg::Date),
        Field(MsgTags::SeqNo, &CNewsStoryRplyMsg::SeqNo),
        Field(MsgTags::Time, &CNewsStoryRplyMsg::Time),
        Field(MsgTags::Hot, &CNewsStoryRplyMsg::Hot),
        Field(MsgTags::NewsSource, &CNewsStoryRplyMsg::NewsSource),
        Field(MsgTags::OrigSource, &CNewsStoryRplyMsg::OrigSource),
        Field(MsgTags::TempPerm, &CNewsStoryRplyMsg::TempPerm),
        Field(MsgTags::HeadlineLen, &CNewsStoryRplyMsg::HeadlineLen),
        CustomField<CNewsStoryRplyMsg>(MsgTags::Key, WriteKeys<CNewsStoryRplyMsg>,
                                       ReadKey<CNewsStoryRplyMsg>),
        Field(MsgTags::Text, &CNewsStoryRplyMsg::Text),
        Field(MsgTags::Flags, &CNewsStoryRplyMsg::Flags),
    },
    CNewsStoryRplyMsg::kMaxStoryLen);

// The query's fields, for the request and the reply that repeats them.
int DecodeQueryField(CNewsHeadlineQuery& query, CFieldReader& reader) {
  // 1 reports a field the query took and 0 one it did not; a list item that fails to decode is
  // reported as -1 instead.
  return kQueryFields.Decode(query, reader.Tag(), reader.Value()) ? 1 : 0;
}

}  // namespace

int CNewsHeadlineItem::OrvEncode(CString& out) const {
  int before = out.GetLength();
  return kHeadlineItemFields.Encode(*this, out) ? out.GetLength() - before : -1;
}

int CNewsHeadlineItem::OrvDecode(const char* text, const char* end) {
  return OrvDecodeItemFields(*this, kHeadlineItemFields, text, end);
}

void CNewsHeadlineMsg::Clear() {
  kHeadlineFields.Clear(*this);
  // The custom key row gives the table no member to reset, so the keys are emptied separately.
  Key.clear();
}

bool CNewsHeadlineMsg::OrvEncode(CString& out) {
  if (Object.IsEmpty()) Object = "-NEWS-";
  return CBaseMsg::OrvEncode(out) && kHeadlineFields.Encode(*this, out) && OrvFinalEncode(out);
}

bool CNewsHeadlineMsg::OrvDecode() { return OrvDecodeBody(kHeadlineFields); }

void CNewsHeadlineRqstMsg::Clear() { kQueryFields.Clear(*this); }

bool CNewsHeadlineRqstMsg::OrvEncode(CString& out) {
  if (Object.IsEmpty()) Object = "-NEWS-";
  return CBaseMsg::OrvEncode(out) && kQueryFields.Encode(*this, out) && OrvFinalEncode(out);
}

bool CNewsHeadlineRqstMsg::OrvDecode() {
  // The query table is typed for the base struct and not for this message, so the body is decoded
  // with an empty table and its fields reach the query through the callback.
  return OrvDecodeBody(NoFields<CNewsHeadlineRqstMsg>(),
                       [this](CFieldReader& reader) { return DecodeQueryField(*this, reader); });
}

void CNewsHeadlineRplyMsg::Clear() {
  kQueryFields.Clear(*this);
  m_items.clear();
  // The read position goes back together with the items, or a walk of the next list would start in
  // its middle.
  m_next = 0;
}

void CNewsHeadlineRplyMsg::AddItem(std::unique_ptr<CNewsHeadlineItem> item) {
  // A null is ignored, so that a null from GetNextItem can stand for the end of the list.
  if (item) m_items.push_back(std::move(item));
}

CNewsHeadlineItem* CNewsHeadlineRplyMsg::GetFirstItem() {
  m_next = 0;
  return GetNextItem();
}

CNewsHeadlineItem* CNewsHeadlineRplyMsg::GetNextItem() {
  // With two items the calls give the first, the second and then null, and m_next stays at 2. The
  // position belongs to the message, so two walks at once disturb each other. The message still
  // owns the item returned.
  return m_next < m_items.size() ? m_items[m_next++].get() : nullptr;
}

std::vector<std::unique_ptr<CNewsHeadlineItem>> CNewsHeadlineRplyMsg::TakeItems() {
  std::vector<std::unique_ptr<CNewsHeadlineItem>> taken;
  // The swap leaves m_items empty, so the message can be filled again without touching the items
  // handed out.
  taken.swap(m_items);
  m_next = 0;
  return taken;
}

bool CNewsHeadlineRplyMsg::OrvEncode(CString& out) {
  if (!CBaseMsg::OrvEncode(out)) return false;
  CString body;
  // An estimate that saves regrowth, not a limit: 100 headlines reserve 64 + 18000 = 18064
  // characters, and longer ones still fit.
  body.Str().reserve(64 + 180 * m_items.size());
  return kQueryFields.Encode(*this, body) &&
         OrvEncodeListItems(body, m_items, MsgListTypes::NewsHeadlineItem) &&
         OrvAppendBody(out, body.Str()) && OrvFinalEncode(out);
}

bool CNewsHeadlineRplyMsg::OrvDecode() {
  return OrvDecodeCompressedBody(NoFields<CNewsHeadlineRplyMsg>(), [this](CFieldReader& reader) {
    // A begin marker opens an item, whose decoder reads up to its end field. The Service, Date or
    // Key inside it therefore never reach the query, which uses the same tags.
    if (reader.Tag() != MsgTags::BeginListItem) return DecodeQueryField(*this, reader);
    return OrvDecodeListItem<CNewsHeadlineItem>(reader, m_items) ? 1 : -1;
  });
}

void CNewsStoryRqstMsg::Clear() { kStoryRqstFields.Clear(*this); }

bool CNewsStoryRqstMsg::OrvEncode(CString& out) {
  if (Object.IsEmpty()) Object = "-NEWS-";
  return CBaseMsg::OrvEncode(out) && kStoryRqstFields.Encode(*this, out) && OrvFinalEncode(out);
}

bool CNewsStoryRqstMsg::OrvDecode() { return OrvDecodeBody(kStoryRqstFields); }

void CNewsStoryRplyMsg::Clear() {
  kStoryRplyFields.Clear(*this);
  Key.clear();
}

bool CNewsStoryRplyMsg::OrvEncode(CString& out) {
  if (!CBaseMsg::OrvEncode(out)) return false;
  CString body;
  // The story text makes up most of the body, so its length is reserved with 256 characters for
  // the other fields.
  body.Str().reserve(256 + static_cast<std::size_t>(Text.GetLength()));
  return kStoryRplyFields.Encode(*this, body) && OrvAppendBody(out, body.Str()) &&
         OrvFinalEncode(out);
}

bool CNewsStoryRplyMsg::OrvDecode() {
  // The table covers the whole body, so the callback takes nothing and answers 0 for a field the
  // table does not know.
  return OrvDecodeCompressedBody(kStoryRplyFields, [](CFieldReader&) { return 0; });
}
