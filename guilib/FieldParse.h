#pragma once
// The reader of tag=value fields in drag texts and in the station's record lines: a tag of one
// to six digits, "=", a value of one to `maxValue` characters without "~", then "~".

#include <cstdint>
#include <span>
#include <type_traits>
#include <variant>

#include "platform/base/Numbers.h"
#include "platform/base/String.h"

// Reads the field at the start of `text`. Returns the characters used, 0 at the end of the
// text, -1 for a malformed field (then `tag` and `value` are left alone).
int OrvGuiFieldParse(const char* text, int& tag, CString& value, int maxValue = 1024);

// Hands each field of `text` to `take(tag, value)` in order. True when the text was read to its
// end, false when a malformed field stopped the walk (the fields before it were handed over).
template <typename Take>
bool OrvGuiForEachField(const char* text, Take&& take, int maxValue = 1024) {
  const char* at = text ? text : "";
  for (;;) {
    int tag = 0;
    CString value;
    const int used = OrvGuiFieldParse(at, tag, value, maxValue);
    if (used == 0) return true;
    if (used < 0) return false;
    at += used;
    take(tag, value);
  }
}

// A record line's field as a table row: its tag and the member it reads into.
template <class R>
struct SRecordField {
  using Member = std::variant<bool R::*, std::int16_t R::*, int R::*, double R::*, CString R::*>;
  int tag;
  Member member;
};

// Reads `value` into the member by the member's type: a switch is on when the number is not 0,
// a short integer keeps the low 16 bits of the number, numbers are read in the C locale.
template <class R>
void ReadRecordField(R& record, const typename SRecordField<R>::Member& member,
                     const CString& value) {
  std::visit(
      [&](auto to) {
        using T = std::remove_reference_t<decltype(record.*to)>;
        if constexpr (std::is_same_v<T, bool>) {
          record.*to = OrvAtoi(value.Str()) != 0;
        } else if constexpr (std::is_same_v<T, std::int16_t>) {
          record.*to = static_cast<std::int16_t>(OrvAtoi(value.Str()));
        } else if constexpr (std::is_same_v<T, int>) {
          record.*to = OrvAtoi(value.Str());
        } else if constexpr (std::is_same_v<T, double>) {
          record.*to = OrvAtof(value.Str());
        } else {
          record.*to = value;
        }
      },
      member);
}

// The row of `tag`, null when the table has none.
template <class R>
const SRecordField<R>* FindRecordField(std::span<const SRecordField<R>> fields, int tag) {
  for (const SRecordField<R>& field : fields) {
    if (field.tag == tag) return &field;
  }
  return nullptr;
}
