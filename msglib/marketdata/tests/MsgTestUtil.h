#pragma once
// What the message tests share: receiving a frame the way a connection does, and looking at the
// parts of an encoded frame.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "msglib/core/BaseMsg.h"
#include "msglib/core/FieldCodec.h"
#include "msglib/core/FieldTable.h"
#include "platform/base/Numbers.h"
#include "platform/base/String.h"

namespace msgtest {

// The typed message a receiver builds from `frame`; null when the frame itself is not one.
// `decoded` gets OrvDecode's verdict.
template <class T>
std::unique_ptr<T> Receive(std::string_view frame, bool* decoded = nullptr) {
  CBaseMsg generic;
  if (!generic.OrvReadFrame(frame.data(), static_cast<int>(frame.size()))) return nullptr;
  auto typed = std::make_unique<T>(&generic);
  bool ok = typed->OrvDecode();
  if (decoded) *decoded = ok;
  return ok || decoded ? std::move(typed) : nullptr;
}

// Everything behind 12=1~.
inline std::string BodyOf(const CString& frame) {
  const std::string& s = frame.Str();
  std::size_t at = s.find("12=1~");
  return at == std::string::npos ? std::string() : s.substr(at + 5);
}

// The tags of a tag=value text, in order.
inline std::vector<int> TagsOf(std::string_view text) {
  std::vector<int> tags;
  CFieldReader reader(text, 1 << 20);
  while (reader.Next() > 0) tags.push_back(reader.Tag());
  return tags;
}

// A received text frame of `type`: the header is computed for what follows it.
inline std::string TextFrame(int type, std::string_view afterHeader) {
  std::string frame = FormatC("1=%06d~2=%04d~", static_cast<int>(afterHeader.size()), type);
  frame.append(afterHeader);
  return frame;
}

// Every field of the class's table set from its place n (from 1) in the table: a text to "tn", a
// number to n (a real to n.5), a letter to 'A' + n % 26, a flag to what it is not by default.
// Fields with rules of their own are left to the caller.
template <class T>
void FillByPosition(T& m) {
  int n = 0;
  for (const auto& f : T::Fields().Fields()) {
    ++n;
    switch (f.form) {
      case FieldForm::Text:
        m.*f.text = FormatC("t%d", n);
        break;
      case FieldForm::Int:
      case FieldForm::UInt:
        m.*f.integer = n;
        break;
      case FieldForm::Char:
        m.*f.character = static_cast<char>('A' + n % 26);
        break;
      case FieldForm::Flag:
        m.*f.flag = f.defaultValue == 0;
        break;
      case FieldForm::Real:
      case FieldForm::Price:
        m.*f.real = n + 0.5;
        break;
      case FieldForm::Custom:
        break;
    }
  }
}

inline std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}

}  // namespace msgtest
