#pragma once
// The framing steps the order-flow messages share. A failed encode leaves `out` empty, so a
// half-built frame can never be sent by mistake. Members are declared with their defaults, so
// a message built from a received frame starts at them without walking its table.

#include <string_view>

#include "msglib/core/BaseMsg.h"
#include "msglib/orders/ItemList.h"
#include "platform/base/String.h"
#include "utility/MsgEnums.h"

// The base part, then `body` (a callable appending to `out`, false when a value cannot travel)
// straight behind it, then the header.
template <class Msg, class Body>
bool OrvEncodeFrame(Msg& msg, CString& out, Body&& body) {
  if (msg.CBaseMsg::OrvEncode(out) && body(out) && msg.OrvFinalEncode(out)) return true;
  out.Empty();
  return false;
}

// The same for a list body, which travels zlib-compressed at `level` when the message is marked
// Compressed. `reserve` is the room the body is expected to need.
template <class Msg, class Body>
bool OrvEncodeListFrame(Msg& msg, CString& out, int level, std::size_t reserve, Body&& body) {
  if (msg.CBaseMsg::OrvEncode(out)) {
    CString text;
    text.Str().reserve(reserve);
    if (body(text) && msg.OrvAppendBody(out, text.Str(), level) && msg.OrvFinalEncode(out)) {
      return true;
    }
  }
  out.Empty();
  return false;
}

// The default object of station-bound requests: the station followed by "-S".
inline void OrvDefaultStationObject(CBaseMsg& msg, const CString& station) {
  if (msg.Object.IsEmpty()) msg.Object = station + "-S";
}

// The decode hook of a list body: any BeginListItem starts an item of the list's kind, whatever
// kind it names.
template <class Item>
auto OrvListItemReader(CItemList<Item>& items) {
  return [&items](CFieldReader& reader) {
    if (reader.Tag() != MsgTags::BeginListItem) return 0;
    return OrvDecodeListItem<Item>(reader, items) ? 1 : -1;
  };
}
