#pragma once
// Coding steps that the administrative messages share on top of the field tables: items written
// and read through their tables, lists of plain texts, the cursor behind the GetFirst/GetNext
// accessors, object-name defaults; the end of a paged load comes from Paging.h.

#include <cstddef>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

#include "msglib/core/FieldCodec.h"
#include "msglib/core/FieldTable.h"
#include "msglib/core/Paging.h"
#include "platform/base/String.h"

// Where an item's text ends: at `end` when the caller gives one, else at its NUL. Items read
// without an end still hand a real one to the items nested in them.
inline const char* OrvTextEnd(const char* text, const char* end) {
  if (end || !text) return end;
  return text + std::strlen(text);
}

// An item's decoder for items that may close with either end field (26, or 657 for an item
// framed as an item inside an item). Same results as OrvDecodeItemFields.
template <class T>
int OrvDecodeItemToEither(T& item, const CFieldTable<T>& table, const char* text, const char* end) {
  CFieldReader reader(text, OrvTextEnd(text, end));
  for (;;) {
    int r = reader.Next();
    if (r == 0) return reader.Offset();
    if (r < 0) return -1;
    if (reader.Tag() == kEndListItemTag || reader.Tag() == kEndListItem2Tag) {
      return reader.Offset();
    }
    table.Decode(item, reader.Tag(), reader.Value());
  }
}

// One field per entry, in list order. An empty entry is left out, since an empty value is
// malformed to every receiver and would cost it the rest of the message. False when an entry
// cannot travel.
inline bool OrvAppendTextList(CString& out, int tag, const std::vector<CString>& list) {
  for (const auto& text : list) {
    if (!OrvAppendText(out, tag, text)) return false;
  }
  return true;
}

// An empty object name takes the class's default; a name the caller set stays.
inline void OrvDefaultObject(CString& object, const CString& name) {
  if (object.IsEmpty()) object = name;
}

// The cursor of GetFirst.../GetNext...: no position until the first GetFirst.
constexpr std::size_t kNoListPosition = std::numeric_limits<std::size_t>::max();

template <class List>
auto OrvListNext(const List& list, std::size_t& pos) -> decltype(list.front().get()) {
  if (pos >= list.size()) return nullptr;
  return list[pos++].get();
}
template <class List>
auto OrvListFirst(const List& list, std::size_t& pos) -> decltype(list.front().get()) {
  pos = 0;
  return OrvListNext(list, pos);
}
