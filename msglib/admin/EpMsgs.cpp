/*
 * Turns the trade point messages into binary bodies and back. An encoder collects its present
 * fields in a local buffer, marking one mask bit per field, and puts the result behind the routing
 * part that CBaseMsg::OrvEncode writes; OrvFinalEncode comes last. A decoder gets its body from
 * ReceivedBody and reads the fields in the same bit order, leaving a member alone when its bit is
 * clear, so the defaults set by Clear stand for whatever was not sent. Items and entry messages
 * share WriteEntryFields and ReadEntryFields, which have to change together.
 */
#include "msglib/admin/EpMsgs.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "msglib/admin/AdminCoding.h"
#include "msglib/core/BitmapBody.h"
#include "utility/Price.h"

namespace {

constexpr const char* kEpObject = "-EP-";
constexpr int kItemMaskBytes = 2;
constexpr int kItemPrefixBytes = 2;
constexpr int kListMaskBytes = 1;
constexpr int kEntryMaskBytes = 2;
// Also the size of the stack buffer in EncodeEntry, so no form may have a larger maxBody.
constexpr std::size_t kMaxUpdateBody = 256;
constexpr std::size_t kMaxMaintBody = 128;
constexpr std::size_t kMaxTextBytes = 255;

// List reply mask bits.
constexpr int kListDisplayBit = 0;
constexpr int kListCountBit = 1;
// Update and maintenance request mask bits; the entry's own fields follow from bit 2.
constexpr int kEntryDisplayBit = 0;
constexpr int kEntryActionBit = 1;
// The seven shared fields take bits 2 to 8 here. RecordId lands on bit 8, the ninth, which is why
// an entry mask needs two bytes.
constexpr int kEntryFirstFieldBit = 2;
// Maintenance reply mask bits.
constexpr int kReplyResultBit = 0;
constexpr int kReplyActionBit = 1;

// Each message encoder here asks this before it touches `out`.
bool CarriesNoReasons(const CBaseMsg& msg) {
  return msg.Reasons.empty() && msg.RejectReasons.empty();
}

// PriceDisplay is an int in memory but one byte on the wire, so the encoders refuse what that byte
// cannot hold.
bool IsByte(int value) { return value >= 0 && value <= 255; }

// A text longer than its length byte can say fails the body rather than being cut short.
void PutText(CBinWriter& out, const CString& text) {
  if (static_cast<std::size_t>(text.GetLength()) > kMaxTextBytes) {
    // Nothing is returned here: the mark stays on the writer, and the encoders take a size of 0
    // from Finish as the failure. 255 characters still pass, 256 do not.
    out.failed = true;
    return;
  }
  CBinCode::EncodeShortString(out, text.Str());
}

// The fields an item and an entry message share, from `bit` on: Sym, Price, Label, Class1,
// Class2, Note, RecordId.
template <class T>
void WriteEntryFields(CBitmapBodyWriter& body, int bit, const T& e, int priceDisplay) {
  CBinWriter& out = body.Out();
  auto text = [&](int at, const CString& value) {
    // An empty text leaves its bit clear and takes no bytes, so a receiver cannot tell an empty
    // text from one that was not sent.
    if (value.IsEmpty()) return;
    body.Mark(at);
    PutText(out, value);
  };
  text(bit, e.Sym);
  if (e.Price != 0) {
    body.Mark(bit + 1);
    // With display 14, ten-thousandths, a price of 12.5 travels as 125000. The reader has to use
    // the same display to get 12.5 back.
    CBinCode::EncodeInt32(out, EncodePrice(e.Price, priceDisplay));
  }
  text(bit + 2, e.Label);
  text(bit + 3, e.Class1);
  text(bit + 4, e.Class2);
  text(bit + 5, e.Note);
  if (e.RecordId != 0) {
    body.Mark(bit + 6);
    CBinCode::EncodeInt32(out, e.RecordId);
  }
}

// The reading twin of WriteEntryFields. The fields carry no tags, only their order, so reading one
// out of turn would shift every field behind it.
template <class T>
bool ReadEntryFields(CBitmapBodyReader& body, int bit, T& e, int priceDisplay) {
  CBinReader& in = body.In();
  auto text = [&](int at, CString& value) {
    if (body.Has(at)) CBinCode::DecodeShortString(in, value);
  };
  text(bit, e.Sym);
  if (body.Has(bit + 1)) {
    int scaled = 0;
    if (CBinCode::DecodeInt32(in, scaled)) e.Price = DecodePrice(scaled, priceDisplay);
  }
  text(bit + 2, e.Label);
  text(bit + 3, e.Class1);
  text(bit + 4, e.Class2);
  text(bit + 5, e.Note);
  if (body.Has(bit + 6)) CBinCode::DecodeInt32(in, e.RecordId);
  // The reads above go unchecked one by one; a short body shows in this single test. Fields read
  // before the shortage stay in `e`.
  return in.Ok();
}

// The received body behind the routing part, inflated first when `inflate` is set and the frame
// is compressed. False without a frame or when the body does not inflate to its length.
bool ReceivedBody(const CBaseMsg& msg, bool inflate, std::string& inflated,
                  std::string_view& body) {
  if (!msg.BodyInFrame()) return false;
  // With `inflate` false the Compressed flag is not looked at, as suits the bodies that are never
  // compressed.
  if (inflate && msg.Compressed) {
    if (!msg.OrvInflateBody(inflated)) return false;
    // The view points into the caller's string, which therefore has to outlive `body`. In the
    // uncompressed case it points into the message's own raw buffer instead.
    body = inflated;
    return true;
  }
  // With ParsePos at the very end of the frame the view is empty, which the decoders accept as a
  // body without fields.
  body = std::string_view(msg.GetRawMsg(), static_cast<std::size_t>(msg.GetRawLen()))
             .substr(static_cast<std::size_t>(msg.ParsePos));
  return true;
}

// The size is passed along because binary bodies contain zero bytes, at which a C string would
// end.
std::string_view Bytes(const BYTE* data, std::size_t size) {
  return std::string_view(reinterpret_cast<const char*>(data), size);
}

}  // namespace

void CEpItem::Clear() { *this = CEpItem(); }

int CEpItem::OrvEncode(CString& out, int priceDisplay) const {
  // The item is built aside and appended only when complete, so a failure leaves `out` as it was.
  BYTE buffer[kMaxItemBytes];
  CBitmapBodyWriter body(buffer, sizeof buffer, kItemMaskBytes, kItemPrefixBytes);
  WriteEntryFields(body, 0, *this, priceDisplay);
  std::size_t size = body.Finish();
  if (size == 0) return -1;
  out.Str().append(Bytes(buffer, size));
  return static_cast<int>(size);
}

// Does not clear first: absent fields keep their values, so the list decoder hands in a fresh item
// each time.
int CEpItem::OrvDecode(const char* data, std::size_t available, int priceDisplay) {
  CBitmapBodyReader body(data, available, kItemMaskBytes, kItemPrefixBytes);
  if (!body.Ok() || !ReadEntryFields(body, 0, *this, priceDisplay)) return -1;
  return static_cast<int>(body.RecordLen());
}

CEpListRqstMsg::CEpListRqstMsg() : CBaseMsg(MsgTypes::EpListRqstMsg) { Binary = true; }

// There are no fields of its own to reset, hence no Clear here.
CEpListRqstMsg::CEpListRqstMsg(CBaseMsg* received) { TransferData(received); }

bool CEpListRqstMsg::OrvEncode(CString& out) {
  if (!CarriesNoReasons(*this)) return false;
  OrvDefaultObject(Object, kEpObject);
  // A mask length of one byte, then a mask with no bit set.
  static constexpr BYTE kEmptyMask[] = {1, 0};
  if (!CBaseMsg::OrvEncode(out)) return false;
  out.Str().append(Bytes(kEmptyMask, sizeof kEmptyMask));
  return OrvFinalEncode(out);
}

bool CEpListRqstMsg::OrvDecode() { return true; }

CEpListRplyMsg::CEpListRplyMsg() : CBaseMsg(MsgTypes::EpListRplyMsg) { Compressed = true; }

CEpListRplyMsg::CEpListRplyMsg(CBaseMsg* received) {
  // Clear touches only this class's own members, so what TransferData took over survives it.
  TransferData(received);
  Clear();
}

void CEpListRplyMsg::Clear() {
  PriceDisplay = kEpDefaultPriceDisplay;
  Items.clear();
}

void CEpListRplyMsg::AddItem(std::unique_ptr<CEpItem> item) {
  // OrvEncode dereferences each entry, so Items must not hold a null.
  if (item) Items.push_back(std::move(item));
}

bool CEpListRplyMsg::OrvEncode(CString& out) {
  if (!CarriesNoReasons(*this) || !IsByte(PriceDisplay) || Items.size() > kMaxItems) return false;
  // Five bytes at most are used: mask length, mask, display and a two-byte count.
  BYTE head[8];
  CBitmapBodyWriter header(head, sizeof head, kListMaskBytes);
  // The default is left out because the decoder starts from the same value.
  if (PriceDisplay != kEpDefaultPriceDisplay) {
    header.Mark(kListDisplayBit);
    CBinCode::EncodeByte(header.Out(), PriceDisplay);
  }
  if (!Items.empty()) {
    header.Mark(kListCountBit);
    CBinCode::EncodeInt16(header.Out(), static_cast<int>(Items.size()));
  }
  std::size_t headSize = header.Finish();
  if (headSize == 0) return false;
  CString body(Bytes(head, headSize));
  for (const auto& item : Items) {
    // A single item that does not fit fails the whole reply, still before anything reaches `out`.
    if (item->OrvEncode(body, PriceDisplay) < 0) return false;
  }
  // A table without entries goes out as it is: there is nothing worth compressing.
  if (Items.empty()) Compressed = false;
  // Compressed stays cleared after an empty list, so a message reused with items has to set it
  // again.
  return CBaseMsg::OrvEncode(out) && OrvAppendBody(out, body.Str()) && OrvFinalEncode(out);
}

bool CEpListRplyMsg::OrvDecode() {
  std::string inflated;
  std::string_view data;
  if (!ReceivedBody(*this, true, inflated, data)) return false;
  if (data.empty()) return true;
  CBitmapBodyReader header(data.data(), data.size(), kListMaskBytes);
  BYTE display = kEpDefaultPriceDisplay;
  int count = 0;
  if (header.Has(kListDisplayBit)) CBinCode::DecodeByte(header.In(), display);
  // Read unsigned, so that a count above 32767, up to kMaxItems, does not turn negative.
  if (header.Has(kListCountBit)) CBinCode::DecodeUInt16(header.In(), count);
  // Covers both reads above, before the count is put to use.
  if (!header.Ok()) return false;
  PriceDisplay = display;
  CBinReader& in = header.In();
  // No more items than the received bytes can hold, whatever the count says.
  constexpr std::size_t kSmallestItem = kItemPrefixBytes + 1;
  // The smallest item is 3 bytes, so a count of 65535 with 300 bytes left reserves room for 100
  // items, not 65535.
  Items.reserve(Items.size() + std::min<std::size_t>(count, in.Remaining() / kSmallestItem));
  for (int i = 0; i < count; ++i) {
    auto item = std::make_unique<CEpItem>();
    int length =
        item->OrvDecode(reinterpret_cast<const char*>(in.pos), in.Remaining(), PriceDisplay);
    // The items decoded so far stay in Items, so after a failure the list may be partly filled.
    if (length < 0) return false;
    // The item was read through a reader of its own, so this one has to be moved past it by hand.
    in.Skip(static_cast<std::size_t>(length));
    Items.push_back(std::move(item));
  }
  return true;
}

CEpEntryMsg::CEpEntryMsg(MsgTypes type) : CBaseMsg(type) { Binary = true; }

CEpEntryMsg::CEpEntryMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CEpEntryMsg::Clear() {
  PriceDisplay = kEpDefaultPriceDisplay;
  Action = 0;
  Sym.Empty();
  Price = 0;
  Label.Empty();
  Class1.Empty();
  Class2.Empty();
  Note.Empty();
  RecordId = 0;
}

bool CEpEntryMsg::EncodeEntry(CString& out, const Form& form, bool sendDisplay) {
  if (!CarriesNoReasons(*this) || !IsByte(PriceDisplay)) return false;
  OrvDefaultObject(Object, kEpObject);
  BYTE buffer[kMaxUpdateBody];
  // The writer is held to the form's limit rather than to the buffer's size: a maintenance request
  // stops at 128 of the 256 bytes.
  CBitmapBodyWriter body(buffer, form.maxBody, kEntryMaskBytes);
  if (sendDisplay) {
    body.Mark(kEntryDisplayBit);
    CBinCode::EncodeByte(body.Out(), PriceDisplay);
  }
  if (Action != 0) {
    body.Mark(kEntryActionBit);
    CBinCode::EncodeByte(body.Out(), static_cast<unsigned char>(Action));
  }
  WriteEntryFields(body, kEntryFirstFieldBit, *this,
                   form.priceByDisplay ? PriceDisplay : kEpDefaultPriceDisplay);
  // The body is finished before the routing part is written, so an oversized entry leaves `out`
  // untouched.
  std::size_t size = body.Finish();
  if (size == 0 || !CBaseMsg::OrvEncode(out)) return false;
  // The plain append has no failure to report, so the comma expression supplies true.
  bool appended = form.compressible ? OrvAppendBody(out, Bytes(buffer, size))
                                    : (out.Str().append(Bytes(buffer, size)), true);
  return appended && OrvFinalEncode(out);
}

// The form's maxBody plays no part in reading; the received length is the limit.
bool CEpEntryMsg::DecodeEntry(const Form& form) {
  std::string inflated;
  std::string_view data;
  if (!ReceivedBody(*this, form.compressible, inflated, data)) return false;
  if (data.empty()) return true;
  CBitmapBodyReader body(data.data(), data.size(), kEntryMaskBytes);
  // The display has to be read before the price, which may be scaled by it. Without its bit the
  // default from Clear applies.
  if (body.Has(kEntryDisplayBit)) {
    BYTE display = 0;
    if (CBinCode::DecodeByte(body.In(), display)) PriceDisplay = display;
  }
  if (body.Has(kEntryActionBit)) {
    BYTE action = 0;
    if (CBinCode::DecodeByte(body.In(), action)) Action = static_cast<char>(action);
  }
  return body.Ok() && ReadEntryFields(body, kEntryFirstFieldBit, *this,
                                      form.priceByDisplay ? PriceDisplay : kEpDefaultPriceDisplay);
}

CEpUpdateMsg::CEpUpdateMsg() : CEpEntryMsg(MsgTypes::EpUpdateMsg) {}

CEpUpdateMsg::CEpUpdateMsg(CBaseMsg* received) : CEpEntryMsg(received) {}

bool CEpUpdateMsg::OrvEncode(CString& out) {
  // With display 0 and a price of 5 the display byte 0 is sent; with both 0 it is left out, as
  // there is no price to misread.
  return EncodeEntry(out, {true, true, kMaxUpdateBody}, PriceDisplay != 0 || Price != 0);
}

bool CEpUpdateMsg::OrvDecode() { return DecodeEntry({true, true, kMaxUpdateBody}); }

CEpMaintRqstMsg::CEpMaintRqstMsg() : CEpEntryMsg(MsgTypes::EpMaintRqstMsg) {}

CEpMaintRqstMsg::CEpMaintRqstMsg(CBaseMsg* received) : CEpEntryMsg(received) {}

bool CEpMaintRqstMsg::OrvEncode(CString& out) {
  // The display sent does not describe the price: with PriceDisplay 12 a price of 1.5 still
  // travels as 15000.
  return EncodeEntry(out, {false, false, kMaxMaintBody}, PriceDisplay != kEpDefaultPriceDisplay);
}

bool CEpMaintRqstMsg::OrvDecode() { return DecodeEntry({false, false, kMaxMaintBody}); }

CEpMaintRplyMsg::CEpMaintRplyMsg() : CBaseMsg(MsgTypes::EpMaintRplyMsg) { Binary = true; }

CEpMaintRplyMsg::CEpMaintRplyMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CEpMaintRplyMsg::Clear() {
  Result = 0;
  Action = 0;
}

bool CEpMaintRplyMsg::OrvEncode(CString& out) {
  if (!CarriesNoReasons(*this)) return false;
  // Four bytes at most are used: mask length, mask, result and action.
  BYTE buffer[8];
  CBitmapBodyWriter body(buffer, sizeof buffer, kListMaskBytes);
  if (Result != 0) {
    body.Mark(kReplyResultBit);
    CBinCode::EncodeByte(body.Out(), Result);
  }
  if (Action != 0) {
    body.Mark(kReplyActionBit);
    CBinCode::EncodeByte(body.Out(), static_cast<unsigned char>(Action));
  }
  std::size_t size = body.Finish();
  if (size == 0 || !CBaseMsg::OrvEncode(out)) return false;
  out.Str().append(Bytes(buffer, size));
  return OrvFinalEncode(out);
}

bool CEpMaintRplyMsg::OrvDecode() {
  std::string inflated;
  std::string_view data;
  // This reply is never inflated, so `inflated` stays empty and only completes the call.
  if (!ReceivedBody(*this, false, inflated, data)) return false;
  if (data.empty()) return true;
  CBitmapBodyReader body(data.data(), data.size(), kListMaskBytes);
  BYTE value = 0;
  // The byte is read unsigned, so a decoded Result lies between 0 and 255.
  if (body.Has(kReplyResultBit) && CBinCode::DecodeByte(body.In(), value)) Result = value;
  if (body.Has(kReplyActionBit) && CBinCode::DecodeByte(body.In(), value)) {
    Action = static_cast<char>(value);
  }
  return body.Ok();
}
