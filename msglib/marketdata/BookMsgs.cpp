/*
 * Moves a book request and its reply between members and message frames, with one field table per
 * message for clearing, encoding and decoding. The reply puts its tagged fields and then its
 * entries, as binary records, into one body that is appended as a whole. It owns those entries and
 * walks them with a single cursor.
 */
#include "msglib/marketdata/BookMsgs.h"

#include "msglib/core/FieldTable.h"
#include "msglib/marketdata/ReplyItems.h"
#include "utility/MsgEnums.h"

namespace {

const CFieldTable<CBookRqstMsg> kBookRqstFields = {
    Field(MsgTags::Origin, &CBookRqstMsg::Origin),
    Field(MsgTags::Sym, &CBookRqstMsg::Sym),
    Field(MsgTags::SnapQuote, &CBookRqstMsg::SnapQuote).Read(FlagRead::StartsWithOne),
    Field(MsgTags::Registering, &CBookRqstMsg::Registering).Default(2),
    Field(MsgTags::DisplayType, &CBookRqstMsg::DisplayType),
};

const CFieldTable<CBookRplyMsg> kBookRplyFields = {
    Field(MsgTags::QuoteEntitlement0, &CBookRplyMsg::QuoteEntitlement0)
        .Default(127)
        .Send(FieldSend::Always),
    Field(MsgTags::Origin, &CBookRplyMsg::Origin),
    Field(MsgTags::Sym, &CBookRplyMsg::Sym),
    Field(MsgTags::DisplayType, &CBookRplyMsg::DisplayType),
    Field(MsgTags::PriceDisplay, &CBookRplyMsg::PriceDisplay).Default(14),
    Field(MsgTags::Underlying, &CBookRplyMsg::Underlying),
};

}  // namespace

CBookRqstMsg::CBookRqstMsg(CBaseMsg* received) {
  TransferData(received);
  kBookRqstFields.Clear(*this);
}

bool CBookRqstMsg::OrvEncode(CString& out) {
  return CBaseMsg::OrvEncode(out) && kBookRqstFields.Encode(*this, out) && OrvFinalEncode(out);
}

bool CBookRqstMsg::OrvDecode() { return OrvDecodeBody(kBookRqstFields); }

CBookRplyMsg::CBookRplyMsg() : CBaseMsg(MsgTypes::BookRplyMsg) { Compressed = true; }

CBookRplyMsg::CBookRplyMsg(CBaseMsg* received) {
  TransferData(received);
  kBookRplyFields.Clear(*this);
}

CBookRplyMsg::~CBookRplyMsg() = default;

void CBookRplyMsg::AddBookItem(std::unique_ptr<CBookItem> item) {
  if (item) m_items.push_back(std::move(item));
}

CBookItem* CBookRplyMsg::GetFirstBookItem() {
  m_next = 0;
  return GetNextBookItem();
}

CBookItem* CBookRplyMsg::GetNextBookItem() {
  // Null once the items run out. The message still owns what it returns, and since the cursor is
  // shared, nested walks disturb each other.
  return m_next < m_items.size() ? m_items[m_next++].get() : nullptr;
}

std::vector<std::unique_ptr<CBookItem>> CBookRplyMsg::TakeBookItems() {
  std::vector<std::unique_ptr<CBookItem>> taken;
  taken.swap(m_items);
  // Items added later are then walked from the first one; a cursor left at 3 would skip three of
  // them.
  m_next = 0;
  return taken;
}

bool CBookRplyMsg::OrvEncode(CString& out) {
  if (!CBaseMsg::OrvEncode(out)) return false;
  CString body;
  body.Str().reserve(64 + 50 * m_items.size());
  // The records hold prices as integers scaled by this code, so a reader must know it before it
  // meets them; that is why the fields are encoded first.
  const int display = PriceDisplay;
  return kBookRplyFields.Encode(*this, body) &&
         OrvAppendBinaryItems(body, m_items,
                              [display](const CBookItem& item, CString& to) {
                                return item.OrvEncode(to, display);
                              }) &&
         OrvAppendBody(out, body.Str()) && OrvFinalEncode(out);
}

bool CBookRplyMsg::OrvDecode() {
  return OrvDecodeCompressedBody(kBookRplyFields, [this](CFieldReader& reader) {
    // 0 leaves other tags to the field table; the list tag ends the decoding with 1 or fails it
    // with -1.
    if (reader.Tag() != MsgTags::BeginListItem) return 0;
    const int display = PriceDisplay;
    bool ok = OrvReadBinaryItems(reader, m_items,
                                 [display](CBookItem& item, const char* data, const char* end) {
                                   return item.OrvDecode(data, end, display);
                                 });
    return ok ? 1 : -1;
  });
}
