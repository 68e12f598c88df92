#pragma once
// The binary records that some replies carry behind their text fields: tag 25 with the record
// count, then the records back to back, each stepped over by its own length.

#include <memory>
#include <vector>

#include "msglib/core/FieldCodec.h"
#include "utility/MsgEnums.h"

// Appends 25=<count>~ and each item's record (`encode` appends one and returns its length, or
// -1 when it cannot be written, which fails the whole list).
template <class List, class Encode>
bool OrvAppendBinaryItems(CString& out, const List& items, Encode&& encode) {
  OrvAppendInt(out, MsgTags::BeginListItem, static_cast<long long>(items.size()));
  for (const auto& item : items) {
    if (encode(*item, out) < 0) return false;
  }
  return true;
}

// For a decoder that met tag 25: reads the count and that many records from the reader's
// position (`decode` reads one from [data, end) and returns its length, or -1), appends them
// to `items` and moves the reader to the end: nothing behind the records is read. False for a
// negative count or a record that does not fit what arrived; the records before it stay.
template <class Item, class Decode>
bool OrvReadBinaryItems(CFieldReader& reader, std::vector<std::unique_ptr<Item>>& items,
                        Decode&& decode) {
  int count = OrvFieldToInt(reader.Value());
  const char* pos = reader.Pos();
  const char* end = reader.End();
  reader.Advance(static_cast<int>(end - pos));
  if (count < 0) return false;
  for (int i = 0; i < count; ++i) {
    auto item = std::make_unique<Item>();
    int length = decode(*item, pos, end);
    if (length <= 0 || length > end - pos) return false;
    pos += length;
    items.push_back(std::move(item));
  }
  return true;
}
