#pragma once
// Helpers of the order-flow message tests: receiving a frame the way a connection does, the
// body behind the routing part, and filling and comparing every field a class's table names.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "msglib/core/BaseMsg.h"
#include "msglib/core/FieldTable.h"
#include "platform/base/String.h"

namespace ordtest {

// The typed message a receiver builds from `frame`: read into a generic message, taken over and
// decoded. Null when any step fails.
template <class T>
std::unique_ptr<T> Receive(const CString& frame) {
  CBaseMsg generic;
  if (!generic.OrvReadFrame(frame.GetString(), frame.GetLength())) return nullptr;
  auto msg = std::make_unique<T>(&generic);
  if (!msg->OrvDecode()) return nullptr;
  return msg;
}

// Everything behind the routing part (12=1~) of a plain text frame.
inline std::string BodyOf(const CString& frame) {
  const std::string& s = frame.Str();
  std::size_t at = s.find("~12=1~");
  return at == std::string::npos ? std::string() : s.substr(at + 6);
}

// A frame of the given type around `routingAndBody` (which starts behind the 16-byte header).
inline std::string Frame(int type, const std::string& routingAndBody) {
  char header[17];
  std::snprintf(header, sizeof header, "1=%06d~2=%04d~", static_cast<int>(routingAndBody.size()),
                type);
  return std::string(header) + routingAndBody;
}

// A value different from the field's default that survives the trip, derived from its tag so
// that two fields never share one.
template <class T>
void FillEveryField(T& obj, const CFieldTable<T>& table) {
  for (const auto& f : table.Fields()) {
    if (f.send == FieldSend::Never) continue;
    switch (f.form) {
      case FieldForm::Text:
        obj.*f.text = CString("T" + std::to_string(f.tag));
        break;
      case FieldForm::Int:
      case FieldForm::UInt:
        obj.*f.integer = 1000 + f.tag;
        break;
      case FieldForm::Char: {
        char c = static_cast<char>('A' + f.tag % 26);
        if (c == static_cast<char>(f.defaultValue)) c = static_cast<char>('a' + f.tag % 26);
        obj.*f.character = c;
        break;
      }
      case FieldForm::Flag:
        obj.*f.flag = f.defaultValue == 0;
        break;
      case FieldForm::Real:
      case FieldForm::Price:
        obj.*f.real = f.tag + 0.25;
        break;
      case FieldForm::Custom:
        break;  // the class's own case sets these
    }
  }
}

template <class T>
void ExpectSameFields(const T& expected, const T& actual, const CFieldTable<T>& table) {
  for (const auto& f : table.Fields()) {
    SCOPED_TRACE("tag " + std::to_string(f.tag));
    switch (f.form) {
      case FieldForm::Text:
        EXPECT_EQ(expected.*f.text, actual.*f.text);
        break;
      case FieldForm::Int:
      case FieldForm::UInt:
        EXPECT_EQ(expected.*f.integer, actual.*f.integer);
        break;
      case FieldForm::Char:
        EXPECT_EQ(expected.*f.character, actual.*f.character);
        break;
      case FieldForm::Flag:
        EXPECT_EQ(expected.*f.flag, actual.*f.flag);
        break;
      case FieldForm::Real:
      case FieldForm::Price:
        EXPECT_DOUBLE_EQ(expected.*f.real, actual.*f.real);
        break;
      case FieldForm::Custom:
        break;
    }
  }
}

// True when every field of `obj` is at the table's default.
template <class T>
bool AllAtDefaults(const T& obj, const CFieldTable<T>& table) {
  T fresh;
  table.Clear(fresh);
  for (const auto& f : table.Fields()) {
    switch (f.form) {
      case FieldForm::Text:
        if (!(obj.*f.text).IsEmpty()) return false;
        break;
      case FieldForm::Int:
      case FieldForm::UInt:
        if (obj.*f.integer != fresh.*f.integer) return false;
        break;
      case FieldForm::Char:
        if (obj.*f.character != fresh.*f.character) return false;
        break;
      case FieldForm::Flag:
        if (obj.*f.flag != fresh.*f.flag) return false;
        break;
      case FieldForm::Real:
      case FieldForm::Price:
        if (obj.*f.real != fresh.*f.real) return false;
        break;
      case FieldForm::Custom:
        break;
    }
  }
  return true;
}

}  // namespace ordtest
