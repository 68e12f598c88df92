#pragma once
// Field tables: how a message or item class declares its tag=value fields once, as data, and
// gets its encoder, decoder and Clear from it.
//
// A class lists its fields in wire order in a CFieldTable at namespace scope of its .cpp:
//
//   const CFieldTable<CAckMsg> kAckFields = {
//       Field(MsgTags::Acct, &CAckMsg::Acct),                 // text: written when not empty
//       Field(MsgTags::SeqNo, &CAckMsg::SeqNo),               // integer: written when not 0
//       Field(MsgTags::MsgConfirm, &CAckMsg::MsgConfirm),     // char: written when not NUL
//       Field(MsgTags::LmtPrice, &CAckMsg::LmtPrice),         // real "%.10lg" nudged by 1e-15
//       Field(MsgTags::Display, &COrderMsg::Display).Default(-1),       // written when not -1
//       Field(MsgTags::PossDupe, &COrderMsg::PossDupe).Read(FlagRead::EqualsOne),
//       Field(MsgTags::Flags, &CFooMsg::Flags).Unsigned(),                // "%u"
//       Field(MsgTags::Balance, &CFooMsg::Balance).As(RealForm::Digits12),
//       Field(MsgTags::TargetPctVolume, &COrderMsg::TargetPctVolume).Default(-1)
//           .Send(FieldSend::NonNegative),
//       Field(MsgTags::RecordId, &CLoginServerItem::RecordId).WriteOnly(),
//       Field(MsgTags::BidPrice, &CFooMsg::BidPrice).ScaledBy(&CFooMsg::PriceDisplay),
//       CustomField<CFooMsg>(MsgTags::Odd, WriteOdd, ReadOdd),  // a rule of its own
//   };
//
// The form follows the member's type (CString text, int integer, char character, bool flag,
// double real); the modifiers state what differs. Defaults double as the "written when not"
// value and as what Clear sets. A flag is written "1" when true; with Default(true) it is sent
// only when false, as "0", and read back as true only for "1"; FieldSend::Always writes it
// either way. Otherwise a received flag is true when its tag is present, unless Read() says
// the value is compared with "1".
//
// Then, in the class:
//
//   void CAckMsg::Clear() { kAckFields.Clear(*this); }
//   bool CAckMsg::OrvEncode(CString& out) {
//     if (Object.IsEmpty()) Object = Acct;
//     return CBaseMsg::OrvEncode(out) && kAckFields.Encode(*this, out) && OrvFinalEncode(out);
//   }
//   bool CAckMsg::OrvDecode(const char*) { return OrvDecodeBody(kAckFields); }
//
// Encode fails, and the message is not sent, when a text value holds "~" or NUL or is longer
// than the table's value limit (what the receiving decoder accepts, 1024 unless the table says
// otherwise). Decoding sets the fields of the tags the table knows; a class with lists or rules
// of its own passes a hook to OrvDecodeBody (BaseMsg.h) for the tags the table does not know.
// Items of a list use the same tables, with OrvDecodeItemFields and OrvEncodeListItems below.
// A class that needs a hand-written stretch writes it between two tables, or as a CustomField.
// A class that decodes from the first byte of the frame passes BodyStart::FrameStart; a class
// with a compressed path encodes its body into a text of its own, hands it to OrvAppendBody and
// decodes with OrvDecodeCompressedBody. A class whose values may be longer than 1024 gives its
// limit as the table's second argument: CFieldTable<CGeneralMsg> kFields({...}, 131072).

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "msglib/core/FieldCodec.h"
#include "platform/base/String.h"
#include "utility/Price.h"

enum class FieldForm : unsigned char { Text, Int, UInt, Char, Flag, Real, Price, Custom };

// When a field is written. NotDefault: texts when not empty, the rest when not equal to the
// default (characters never when NUL). NonNegative: numbers when 0 or more. Never: read only.
enum class FieldSend : unsigned char { NotDefault, Always, NonNegative, Never };

// How a received flag reads its value.
enum class FlagRead : unsigned char {
  Present,        // true whenever the tag is there
  EqualsOne,      // true only for the value "1"
  StartsWithOne,  // true when the value begins with '1'
};

template <class T>
struct CFieldSpec {
  int tag = 0;
  FieldForm form = FieldForm::Text;
  FieldSend send = FieldSend::NotDefault;
  FlagRead flagRead = FlagRead::Present;
  RealForm realForm = RealForm::Digits10;
  bool readBack = true;
  double defaultValue = 0;
  int fixedDisplay = 14;
  CString T::*text = nullptr;
  int T::*integer = nullptr;
  char T::*character = nullptr;
  bool T::*flag = nullptr;
  double T::*real = nullptr;
  int T::*display = nullptr;
  bool (*write)(const T&, CString&) = nullptr;
  void (*read)(T&, std::string_view) = nullptr;

  CFieldSpec() = default;
  // A field of a base class's member, in a derived class's table.
  template <class B>
  requires(std::is_base_of_v<B, T> && !std::is_same_v<B, T>) CFieldSpec(const CFieldSpec<B>& b)
      : tag(b.tag),
        form(b.form),
        send(b.send),
        flagRead(b.flagRead),
        realForm(b.realForm),
        readBack(b.readBack),
        defaultValue(b.defaultValue),
        fixedDisplay(b.fixedDisplay),
        text(b.text),
        integer(b.integer),
        character(b.character),
        flag(b.flag),
        real(b.real),
        display(b.display) {}

  // For a flag, a true default also makes the reader compare the value with "1": such a flag
  // is sent only as "0", so reading it by presence could never make it false.
  CFieldSpec Default(double value) const {
    CFieldSpec s = *this;
    s.defaultValue = value;
    if (s.form == FieldForm::Flag && value != 0) s.flagRead = FlagRead::EqualsOne;
    return s;
  }
  CFieldSpec Send(FieldSend value) const {
    CFieldSpec s = *this;
    s.send = value;
    return s;
  }
  CFieldSpec Read(FlagRead value) const {
    CFieldSpec s = *this;
    s.flagRead = value;
    return s;
  }
  CFieldSpec As(RealForm value) const {
    CFieldSpec s = *this;
    s.realForm = value;
    return s;
  }
  // "%u" of an integer member (bit sets); read back with its full 32 bits.
  CFieldSpec Unsigned() const {
    CFieldSpec s = *this;
    if (s.form == FieldForm::Int) s.form = FieldForm::UInt;
    return s;
  }
  // Written but ignored on reading.
  CFieldSpec WriteOnly() const {
    CFieldSpec s = *this;
    s.readBack = false;
    return s;
  }
  // Read but never written.
  CFieldSpec ReadOnly() const { return Send(FieldSend::Never); }
  // A price member that travels as the integer EncodePrice gives under the display code held
  // in `code` (or a fixed code).
  CFieldSpec ScaledBy(int T::*code) const {
    CFieldSpec s = *this;
    if (s.form == FieldForm::Real) s.form = FieldForm::Price;
    s.display = code;
    return s;
  }
  CFieldSpec ScaledBy(int code) const {
    CFieldSpec s = *this;
    if (s.form == FieldForm::Real) s.form = FieldForm::Price;
    s.fixedDisplay = code;
    return s;
  }
};

template <class T>
CFieldSpec<T> Field(int tag, CString T::*member) {
  CFieldSpec<T> s;
  s.tag = tag;
  s.form = FieldForm::Text;
  s.text = member;
  return s;
}
template <class T>
CFieldSpec<T> Field(int tag, int T::*member) {
  CFieldSpec<T> s;
  s.tag = tag;
  s.form = FieldForm::Int;
  s.integer = member;
  return s;
}
template <class T>
CFieldSpec<T> Field(int tag, char T::*member) {
  CFieldSpec<T> s;
  s.tag = tag;
  s.form = FieldForm::Char;
  s.character = member;
  return s;
}
template <class T>
CFieldSpec<T> Field(int tag, bool T::*member) {
  CFieldSpec<T> s;
  s.tag = tag;
  s.form = FieldForm::Flag;
  s.flag = member;
  return s;
}
template <class T>
CFieldSpec<T> Field(int tag, double T::*member) {
  CFieldSpec<T> s;
  s.tag = tag;
  s.form = FieldForm::Real;
  s.real = member;
  return s;
}
// A field with rules of its own. `write` appends the whole field (or nothing) and returns false
// when the value cannot travel; `read` takes the received value. Clear leaves it alone.
template <class T>
CFieldSpec<T> CustomField(int tag, bool (*write)(const T&, CString&),
                          void (*read)(T&, std::string_view)) {
  CFieldSpec<T> s;
  s.tag = tag;
  s.form = FieldForm::Custom;
  s.write = write;
  s.read = read;
  return s;
}

template <class T>
class CFieldTable {
 public:
  CFieldTable(std::initializer_list<CFieldSpec<T>> fields, int maxValueLen = kDefaultMaxValueLen)
      : m_fields(fields), m_maxValueLen(maxValueLen) {
    int top = 0;
    for (const auto& f : m_fields) top = f.tag > top ? f.tag : top;
    m_byTag.assign(static_cast<std::size_t>(top) + 1, kNone);
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
      const auto& f = m_fields[i];
      if (f.tag >= 0 && f.readBack && m_byTag[static_cast<std::size_t>(f.tag)] == kNone) {
        m_byTag[static_cast<std::size_t>(f.tag)] = static_cast<std::uint16_t>(i);
      }
    }
  }

  // The longest value the class reads, and so the longest it may write.
  int MaxValueLen() const { return m_maxValueLen; }
  const std::vector<CFieldSpec<T>>& Fields() const { return m_fields; }

  // Appends every field of `obj` that is to be written, in table order. On false nothing is
  // appended: a value could not travel.
  bool Encode(const T& obj, CString& out) const {
    std::size_t mark = out.Str().size();
    for (const auto& f : m_fields) {
      if (!EncodeOne(obj, f, out)) {
        out.Str().resize(mark);
        return false;
      }
    }
    return true;
  }

  // Sets the member of `tag` from a received value; false when the table does not read the tag.
  bool Decode(T& obj, int tag, std::string_view value) const {
    if (tag < 0 || static_cast<std::size_t>(tag) >= m_byTag.size()) return false;
    std::uint16_t i = m_byTag[static_cast<std::size_t>(tag)];
    if (i == kNone) return false;
    DecodeOne(obj, m_fields[i], value);
    return true;
  }

  // Every member of the table back to its default.
  void Clear(T& obj) const {
    for (const auto& f : m_fields) {
      switch (f.form) {
        case FieldForm::Text:
          (obj.*f.text).Empty();
          break;
        case FieldForm::Int:
        case FieldForm::UInt:
          obj.*f.integer = static_cast<int>(f.defaultValue);
          break;
        case FieldForm::Char:
          obj.*f.character = static_cast<char>(f.defaultValue);
          break;
        case FieldForm::Flag:
          obj.*f.flag = f.defaultValue != 0;
          break;
        case FieldForm::Real:
        case FieldForm::Price:
          obj.*f.real = f.defaultValue;
          break;
        case FieldForm::Custom:
          break;
      }
    }
  }

 private:
  static constexpr std::uint16_t kNone = 0xFFFF;

  static bool Sent(const CFieldSpec<T>& f, double value) {
    switch (f.send) {
      case FieldSend::NotDefault:
        return value != f.defaultValue;
      case FieldSend::Always:
        return true;
      case FieldSend::NonNegative:
        return value >= 0;
      case FieldSend::Never:
        return false;
    }
    return false;
  }

  bool EncodeOne(const T& obj, const CFieldSpec<T>& f, CString& out) const {
    switch (f.form) {
      case FieldForm::Text:
        if (f.send == FieldSend::Never) return true;
        return OrvAppendText(out, f.tag, obj.*f.text, m_maxValueLen);
      case FieldForm::Int:
        if (Sent(f, obj.*f.integer)) OrvAppendInt(out, f.tag, obj.*f.integer);
        return true;
      case FieldForm::UInt:
        if (Sent(f, obj.*f.integer)) {
          OrvAppendInt(out, f.tag, static_cast<std::uint32_t>(obj.*f.integer));
        }
        return true;
      case FieldForm::Char: {
        char c = obj.*f.character;
        if (c == '\0' || f.send == FieldSend::Never) return true;
        if (f.send != FieldSend::Always && c == static_cast<char>(f.defaultValue)) return true;
        return OrvAppendChar(out, f.tag, c);
      }
      case FieldForm::Flag: {
        bool b = obj.*f.flag;
        if (Sent(f, b ? 1 : 0)) OrvAppendChar(out, f.tag, b ? '1' : '0');
        return true;
      }
      case FieldForm::Real:
        if (Sent(f, obj.*f.real)) OrvAppendReal(out, f.tag, obj.*f.real, f.realForm);
        return true;
      case FieldForm::Price:
        if (Sent(f, obj.*f.real)) {
          OrvAppendInt(out, f.tag, EncodePrice(obj.*f.real, DisplayOf(obj, f)));
        }
        return true;
      case FieldForm::Custom:
        return f.write ? f.write(obj, out) : true;
    }
    return true;
  }

  static void DecodeOne(T& obj, const CFieldSpec<T>& f, std::string_view value) {
    switch (f.form) {
      case FieldForm::Text:
        (obj.*f.text).Str().assign(value);
        break;
      case FieldForm::Int:
        obj.*f.integer = OrvFieldToInt(value);
        break;
      case FieldForm::UInt:
        obj.*f.integer = static_cast<int>(static_cast<std::uint32_t>(OrvStrtoll(value, 10)));
        break;
      case FieldForm::Char:
        obj.*f.character = value.empty() ? '\0' : value[0];
        break;
      case FieldForm::Flag:
        obj.*f.flag = f.flagRead == FlagRead::Present     ? true
                      : f.flagRead == FlagRead::EqualsOne ? value == "1"
                                                          : (!value.empty() && value[0] == '1');
        break;
      case FieldForm::Real:
        obj.*f.real = OrvFieldToReal(value);
        break;
      case FieldForm::Price:
        obj.*f.real = DecodePrice(OrvFieldToInt(value), DisplayOf(obj, f));
        break;
      case FieldForm::Custom:
        if (f.read) f.read(obj, value);
        break;
    }
  }

  static int DisplayOf(const T& obj, const CFieldSpec<T>& f) {
    return f.display ? obj.*f.display : f.fixedDisplay;
  }

  std::vector<CFieldSpec<T>> m_fields;
  std::vector<std::uint16_t> m_byTag;
  int m_maxValueLen;
};

// The tag that closes a list item: EndListItem (26), or EndListItem2 (657) for an item inside
// an item.
constexpr int kEndListItemTag = 26;
constexpr int kEndListItem2Tag = 657;

// An item's decoder: reads fields from `text` (up to `end`) into `item` until the item's end
// field, whose value is not checked. Returns the characters consumed, the end field included;
// what was consumed when the text ends first; -1 on a malformed field. Tags that neither the
// table nor `hook` (a callable taking the CFieldReader and returning 1 handled, 0 not handled,
// -1 failed) know are skipped.
template <class T, class Hook>
int OrvDecodeItemFields(T& item, const CFieldTable<T>& table, const char* text, const char* end,
                        int maxLen, int endTag, Hook&& hook) {
  CFieldReader reader(text, end, maxLen);
  for (;;) {
    int r = reader.Next();
    if (r == 0) return reader.Offset();
    if (r < 0) return -1;
    if (reader.Tag() == endTag) return reader.Offset();
    if (table.Decode(item, reader.Tag(), reader.Value())) continue;
    if (hook(reader) < 0) return -1;
  }
}
template <class T>
int OrvDecodeItemFields(T& item, const CFieldTable<T>& table, const char* text, const char* end,
                        int maxLen = kDefaultMaxValueLen, int endTag = kEndListItemTag) {
  return OrvDecodeItemFields(item, table, text, end, maxLen, endTag,
                             [](CFieldReader&) { return 0; });
}

// Writes each item of `list` (owned pointers) framed by `beginTag`=kind~ and `endTag`=kind~;
// each item's OrvEncode(CString&) appends its own fields and returns their length, or -1 when
// a value cannot travel, which fails the whole list.
template <class List>
bool OrvEncodeListItems(CString& out, const List& list, int kind, int beginTag = 25,
                        int endTag = kEndListItemTag) {
  for (const auto& item : list) {
    OrvAppendInt(out, beginTag, kind);
    if (item->OrvEncode(out) < 0) return false;
    OrvAppendInt(out, endTag, kind);
  }
  return true;
}

// For a message decoder that met the field opening an item: makes the item, lets it decode
// what follows (its OrvDecode(const char* text, const char* end) returns what it consumed),
// appends it to `list` and steps `reader` past it. A failed item is dropped and gives false.
template <class Item, class List>
bool OrvDecodeListItem(CFieldReader& reader, List& list) {
  auto item = std::make_unique<Item>();
  int consumed = item->OrvDecode(reader.Pos(), reader.End());
  if (consumed < 0) return false;
  reader.Advance(consumed);
  list.push_back(std::move(item));
  return true;
}
