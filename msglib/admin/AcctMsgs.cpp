/*
 * Turns the account request and reply into message text and back, and steps a request through a
 * paged load. Both messages are read and written through field tables built from one list; the
 * reply adds two item lists with their own begin tags and kinds. A sender encodes a request,
 * decodes the reply, then passes that reply to FollowPage, which rewrites the same request for the
 * next send.
 */
#include "msglib/admin/AcctMsgs.h"

#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

// Both messages have the same five members, so one list builds both tables and their tags cannot
// drift apart.
template <class T>
CFieldTable<T> AcctPageFields() {
  return {
      Field(MsgTags::Station, &T::Station),     Field(MsgTags::Acct, &T::Acct),
      Field(MsgTags::Flags, &T::Flags),         Field(MsgTags::LastAcct, &T::LastAcct),
      Field(MsgTags::RecordCnt, &T::RecordCnt),
  };
}

const CFieldTable<CAcctRqstMsg> kAcctMsgsRqstFields = AcctPageFields<CAcctRqstMsg>();
const CFieldTable<CAcctRplyMsg> kAcctMsgsRplyFields = AcctPageFields<CAcctRplyMsg>();

// Room reserved per record before a page is written, so that a large page grows its text once.
constexpr std::size_t kAcctMsgsReservePerItem = 150;

}  // namespace

CAcctRqstMsg::CAcctRqstMsg() : CBaseMsg(MsgTypes::AcctRqstMsg) { Compressed = true; }

CAcctRqstMsg::CAcctRqstMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CAcctRqstMsg::Clear() { kAcctMsgsRqstFields.Clear(*this); }

bool CAcctRqstMsg::OrvEncode(CString& out) {
  OrvDefaultObject(Object, Station + "-S");
  return CBaseMsg::OrvEncode(out) && kAcctMsgsRqstFields.Encode(*this, out) && OrvFinalEncode(out);
}

bool CAcctRqstMsg::OrvDecode() { return OrvDecodeBody(kAcctMsgsRqstFields); }

bool CAcctRqstMsg::FollowPage(const CAcctRplyMsg& reply) {
  CString last = reply.Accts.empty() ? CString() : reply.Accts.back()->Acct;
  // A reply whose last account equals LastAcct brought nothing new: if "A5" was asked from and
  // "A5" ends the page, asking again would loop, so the load is closed.
  if (reply.IsLastPage() || last.IsEmpty() || last == LastAcct) {
    Flags = kFlagClosing;
    LastAcct.Empty();
    return false;
  }
  Flags = kFlagPage;
  LastAcct = last;
  return true;
}

CAcctRplyMsg::CAcctRplyMsg() : CBaseMsg(MsgTypes::AcctRplyMsg) {}

CAcctRplyMsg::CAcctRplyMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CAcctRplyMsg::Clear() {
  kAcctMsgsRplyFields.Clear(*this);
  Accts.clear();
  AcctGroups.clear();
  m_pos = kNoListPosition;
}

bool CAcctRplyMsg::OrvEncode(CString& out) {
  CString body;
  body.Str().reserve((Accts.size() + AcctGroups.size()) * kAcctMsgsReservePerItem);
  return CBaseMsg::OrvEncode(out) && kAcctMsgsRplyFields.Encode(*this, body) &&
         OrvEncodeListItems(body, Accts, MsgListTypes::AcctItem) &&
         OrvEncodeListItems(body, AcctGroups, MsgListTypes::AcctGroupIdItem,
                            MsgTags::BeginListItem2, MsgTags::EndListItem2) &&
         OrvAppendBody(out, body.Str()) && OrvFinalEncode(out);
}

bool CAcctRplyMsg::OrvDecode() {
  return OrvDecodeCompressedBody(kAcctMsgsRplyFields, [this](CFieldReader& reader) {
    int kind = OrvFieldToInt(reader.Value());
    // The kind must match its begin tag; any other pairing returns 0 and reaches neither list.
    if (reader.Tag() == MsgTags::BeginListItem && kind == MsgListTypes::AcctItem) {
      return OrvDecodeListItem<CAcctItem>(reader, Accts) ? 1 : -1;
    }
    if (reader.Tag() == MsgTags::BeginListItem2 && kind == MsgListTypes::AcctGroupIdItem) {
      return OrvDecodeListItem<CAcctGroupIdItem>(reader, AcctGroups) ? 1 : -1;
    }
    return 0;
  });
}

// Only account records are counted against RecordCnt; group items have no say in whether the load
// goes on.
bool CAcctRplyMsg::IsLastPage() const { return OrvIsLastPage(Accts.size(), RecordCnt); }
