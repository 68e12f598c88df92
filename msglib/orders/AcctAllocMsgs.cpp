/*
 * Encodes and decodes the account allocation messages through field tables that pair a tag with a
 * member. The same table serves encoding, decoding and clearing, so a field added to it takes part
 * in all three. Messages without rules use the plain frame and body helpers, while the two that
 * carry rules use the list and compressed-body helpers with a callback for the rules. On decoding,
 * one tag opens a new rule and the fields after it fill the rule opened last, so field order
 * carries the grouping.
 */
#include "msglib/orders/AcctAllocMsgs.h"

#include <zlib.h>

#include "msglib/orders/MsgCoding.h"
#include "utility/MsgEnums.h"

namespace {

// No tag ends a rule: an item reads to the end of its text.
constexpr int kNoEndTag = -1;
// Multiplied by the number of rules to size the body: 20 rules give 1000. It is an estimate, not a
// limit on a rule's length.
constexpr std::size_t kRuleReserve = 50;

const CFieldTable<CAcctAllocItem> kAcctAllocItemFields = {
    Field(MsgTags::Parent, &CAcctAllocItem::Parent),
    Field(MsgTags::Child, &CAcctAllocItem::Child),
    Field(MsgTags::Rate, &CAcctAllocItem::Rate),
};

// What a maintenance request sends of each rule: the Parent is the message's.
const CFieldTable<CAcctAllocItem> kMaintRuleFields = {
    Field(MsgTags::Child, &CAcctAllocItem::Child),
    Field(MsgTags::Rate, &CAcctAllocItem::Rate),
};

const CFieldTable<CAcctAllocListRqstMsg> kListRqstFields = {
    Field(MsgTags::Station, &CAcctAllocListRqstMsg::Station),
};

// The list reply has no fields of its own, only rules.
const CFieldTable<CAcctAllocListRplyMsg> kListRplyFields = {};

const CFieldTable<CAcctAllocMaintRqstMsg> kMaintRqstFields = {
    Field(MsgTags::Action, &CAcctAllocMaintRqstMsg::Action),
    Field(MsgTags::Station, &CAcctAllocMaintRqstMsg::Station),
    Field(MsgTags::Parent, &CAcctAllocMaintRqstMsg::Parent),
};

const CFieldTable<CAcctAllocMaintRplyMsg> kMaintRplyFields = {
    Field(MsgTags::Result, &CAcctAllocMaintRplyMsg::Result),
    Field(MsgTags::Text, &CAcctAllocMaintRplyMsg::Text),
};

// Child and Rate of a rule being read: to the rule opened last, or nowhere before the first.
int ReadRuleField(CItemList<CAcctAllocItem>& rules, CFieldReader& reader) {
  // Returns 0 for a tag that belongs to no rule and 1 for one taken here, which includes a field
  // dropped because no rule is open yet.
  if (reader.Tag() != MsgTags::Child && reader.Tag() != MsgTags::Rate) return 0;
  if (!rules.empty()) kAcctAllocItemFields.Decode(*rules.back(), reader.Tag(), reader.Value());
  return 1;
}

}  // namespace

// Rule.

const CFieldTable<CAcctAllocItem>& CAcctAllocItem::Fields() { return kAcctAllocItemFields; }

void CAcctAllocItem::Clear() { kAcctAllocItemFields.Clear(*this); }

int CAcctAllocItem::OrvEncode(CString& out) const {
  // Parent is what opens a rule in the list reply, so without it Child and Rate would overwrite
  // those of the rule before.
  if (Parent.IsEmpty()) return -1;
  return OrvEncodeItemFields(*this, kAcctAllocItemFields, out);
}

int CAcctAllocItem::OrvDecode(const char* text, const char* end) {
  return OrvDecodeItemFields(*this, kAcctAllocItemFields, text, end, kDefaultMaxValueLen,
                             kNoEndTag);
}

// List request.

const CFieldTable<CAcctAllocListRqstMsg>& CAcctAllocListRqstMsg::Fields() {
  return kListRqstFields;
}

CAcctAllocListRqstMsg::CAcctAllocListRqstMsg() : CBaseMsg(MsgTypes::AcctAllocListRqstMsg) {}

CAcctAllocListRqstMsg::CAcctAllocListRqstMsg(CBaseMsg* received) : CBaseMsg(MsgTypes::Unknown) {
  TransferData(received);
}

void CAcctAllocListRqstMsg::Clear() { kListRqstFields.Clear(*this); }

bool CAcctAllocListRqstMsg::OrvEncode(CString& out) {
  // Done before the frame is built, so the frame is encoded with the object already filled in.
  OrvDefaultStationObject(*this, Station);
  return OrvEncodeFrame(*this, out,
                        [this](CString& body) { return kListRqstFields.Encode(*this, body); });
}

bool CAcctAllocListRqstMsg::OrvDecode() { return OrvDecodeBody(kListRqstFields); }

// List reply.

const CFieldTable<CAcctAllocListRplyMsg>& CAcctAllocListRplyMsg::Fields() {
  return kListRplyFields;
}

CAcctAllocListRplyMsg::CAcctAllocListRplyMsg() : CBaseMsg(MsgTypes::AcctAllocListRplyMsg) {}

CAcctAllocListRplyMsg::CAcctAllocListRplyMsg(CBaseMsg* received) : CBaseMsg(MsgTypes::Unknown) {
  TransferData(received);
}

// The field table is empty, so the rules are all there is to clear.
void CAcctAllocListRplyMsg::Clear() { Items.clear(); }

bool CAcctAllocListRplyMsg::OrvEncode(CString& out) {
  return OrvEncodeListFrame(*this, out, Z_BEST_COMPRESSION, kRuleReserve * Items.size(),
                            [this](CString& body) {
                              for (const auto& rule : Items) {
                                // One refused rule ends the encode with false instead of being
                                // skipped, so a receiver isn't given a shortened list that looks
                                // whole.
                                if (rule->OrvEncode(body) < 0) return false;
                              }
                              return true;
                            });
}

bool CAcctAllocListRplyMsg::OrvDecode() {
  return OrvDecodeCompressedBody(kListRplyFields, [this](CFieldReader& reader) {
    // Every Parent field adds a rule, even when it repeats the last one: P, C1, 0.6, P, C2, 0.4
    // gives two rules of parent P, not one.
    if (reader.Tag() == MsgTags::Parent) {
      Items.AddNew()->Parent = CString(reader.Value());
      return 1;
    }
    return ReadRuleField(Items, reader);
  });
}

// Maintenance request.

const CFieldTable<CAcctAllocMaintRqstMsg>& CAcctAllocMaintRqstMsg::Fields() {
  return kMaintRqstFields;
}

CAcctAllocMaintRqstMsg::CAcctAllocMaintRqstMsg() : CBaseMsg(MsgTypes::AcctAllocMaintRqstMsg) {}

CAcctAllocMaintRqstMsg::CAcctAllocMaintRqstMsg(CBaseMsg* received) : CBaseMsg(MsgTypes::Unknown) {
  TransferData(received);
}

void CAcctAllocMaintRqstMsg::Clear() {
  // The table doesn't cover Items, so both steps are needed. Object isn't in the table either and
  // keeps its value.
  kMaintRqstFields.Clear(*this);
  Items.clear();
}

bool CAcctAllocMaintRqstMsg::OrvEncode(CString& out) {
  // Filled only when empty, and the value stays on the message: after encoding for parent P1,
  // switching Parent to P2 leaves Object at P1 unless the caller sets it. With no parent either,
  // it stays empty.
  if (Object.IsEmpty()) Object = Parent;
  return OrvEncodeListFrame(*this, out, Z_BEST_COMPRESSION, kRuleReserve * Items.size(),
                            [this](CString& body) {
                              // The message's own fields must come before the rules, because the
                              // decoder copies Parent into a rule the moment its Child is read.
                              if (!kMaintRqstFields.Encode(*this, body)) return false;
                              for (const auto& rule : Items) {
                                // Tested here because the rules don't pass through
                                // CAcctAllocItem::OrvEncode, which tests Parent instead. A rule's
                                // own Parent is neither checked nor sent, so the caller may leave
                                // it empty.
                                if (rule->Child.IsEmpty()) return false;
                                if (!kMaintRuleFields.Encode(*rule, body)) return false;
                              }
                              return true;
                            });
}

bool CAcctAllocMaintRqstMsg::OrvDecode() {
  return OrvDecodeCompressedBody(kMaintRqstFields, [this](CFieldReader& reader) {
    // Child opens the rule here, so ReadRuleField below only gets to store Rate. Parent P, then
    // C1, 0.6, C2, 0.4 gives the rules (P, C1, 0.6) and (P, C2, 0.4).
    if (reader.Tag() == MsgTags::Child) {
      CAcctAllocItem* rule = Items.AddNew();
      // A copy of the value at this point: a Parent field arriving later changes the message but
      // not the rules already opened.
      rule->Parent = Parent;
      rule->Child = CString(reader.Value());
      return 1;
    }
    return ReadRuleField(Items, reader);
  });
}

// Maintenance reply.

const CFieldTable<CAcctAllocMaintRplyMsg>& CAcctAllocMaintRplyMsg::Fields() {
  return kMaintRplyFields;
}

CAcctAllocMaintRplyMsg::CAcctAllocMaintRplyMsg() : CBaseMsg(MsgTypes::AcctAllocMaintRplyMsg) {}

CAcctAllocMaintRplyMsg::CAcctAllocMaintRplyMsg(CBaseMsg* received) : CBaseMsg(MsgTypes::Unknown) {
  TransferData(received);
}

void CAcctAllocMaintRplyMsg::Clear() { kMaintRplyFields.Clear(*this); }

bool CAcctAllocMaintRplyMsg::OrvEncode(CString& out) {
  // A plain frame without the list helper, as the reply holds just a result code and a text.
  return OrvEncodeFrame(*this, out,
                        [this](CString& body) { return kMaintRplyFields.Encode(*this, body); });
}

bool CAcctAllocMaintRplyMsg::OrvDecode() { return OrvDecodeBody(kMaintRplyFields); }
