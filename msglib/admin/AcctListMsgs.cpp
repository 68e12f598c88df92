/*
 * Codes the account list request and its reply. The request carries just a station; the reply
 * carries the station and then its accounts one after another with no framing. On decoding, an
 * Acct field opens a new item and the fields after it go to the newest item, so the order of the
 * fields decides which account they belong to.
 */
#include "msglib/admin/AcctListMsgs.h"

#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

const CFieldTable<CAcctListRqstMsg> kRqstFields = {
    Field(MsgTags::Station, &CAcctListRqstMsg::Station),
};
const CFieldTable<CAcctListRplyMsg> kRplyFields = {
    Field(MsgTags::Station, &CAcctListRplyMsg::Station),
};

// Characters set aside per account before encoding, so 200 accounts reserve 10000. It affects only
// reallocation; longer items still fit.
constexpr std::size_t kReservePerItem = 50;

}  // namespace

CAcctListRqstMsg::CAcctListRqstMsg() : CBaseMsg(MsgTypes::AcctListRqstMsg) { Compressed = true; }

CAcctListRqstMsg::CAcctListRqstMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CAcctListRqstMsg::Clear() { kRqstFields.Clear(*this); }

bool CAcctListRqstMsg::OrvEncode(CString& out) {
  OrvDefaultObject(Object, Station + "-S");
  return CBaseMsg::OrvEncode(out) && kRqstFields.Encode(*this, out) && OrvFinalEncode(out);
}

bool CAcctListRqstMsg::OrvDecode() { return OrvDecodeBody(kRqstFields); }

CAcctListRplyMsg::CAcctListRplyMsg() : CBaseMsg(MsgTypes::AcctListRplyMsg) {}

CAcctListRplyMsg::CAcctListRplyMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CAcctListRplyMsg::Clear() {
  kRplyFields.Clear(*this);
  Accts.clear();
  // The walk position referred to the list just emptied, so GetNextAcct must not go on from it.
  m_pos = kNoListPosition;
}

bool CAcctListRplyMsg::OrvEncode(CString& out) {
  OrvDefaultObject(Object, Station);
  // The body is built apart and first, so an account that fails to encode returns before anything
  // is written to `out`.
  CString body;
  body.Str().reserve(Accts.size() * kReservePerItem);
  if (!kRplyFields.Encode(*this, body)) return false;
  for (const auto& item : Accts) {
    if (item->Acct.IsEmpty() || item->OrvEncode(body) < 0) return false;
  }
  return CBaseMsg::OrvEncode(out) && OrvAppendBody(out, body.Str()) && OrvFinalEncode(out);
}

bool CAcctListRplyMsg::OrvDecode() {
  return OrvDecodeCompressedBody(kRplyFields, [this](CFieldReader& reader) {
    // For Acct "A1", Equity, Acct "A2", the Equity goes to A1 and the second Acct opens another
    // item. A repeated account name also opens a new item; nothing is merged.
    if (reader.Tag() == MsgTags::Acct) {
      AddAcct(std::make_unique<CAcctGroupIdItem>());
      Accts.back()->Acct = CString(reader.Value());
      return 1;
    }
    // The item fields that come before the first account have no item to go to.
    CAcctGroupIdItem dropped;
    // With no account yet, the throwaway item still lets DecodeField tell the item's tags from
    // unknown ones.
    CAcctGroupIdItem& current = Accts.empty() ? dropped : *Accts.back();
    return current.DecodeField(reader.Tag(), reader.Value()) ? 1 : 0;
  });
}

bool CAcctListRplyMsg::AddAcct(const char* acct, const char* groupId) {
  auto item = std::make_unique<CAcctGroupIdItem>();
  item->Acct = acct;
  item->GroupId = groupId;
  return AddAcct(std::move(item));
}

// A null item is refused, because OrvEncode dereferences each entry without checking.
bool CAcctListRplyMsg::AddAcct(std::unique_ptr<CAcctGroupIdItem> item) {
  if (!item) return false;
  Accts.push_back(std::move(item));
  return true;
}
