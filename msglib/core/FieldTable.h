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
//       Field(MsgTags::Flags2, &CFooMsg::Flags2).SignedBits(),            // "%d", 32 bits read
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
//   bool CAckMsg::OrvDecode() { return OrvDecodeBody(kAckFields); }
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

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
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
  bool allBits = false;  // an integer read with its full 32 bits, whatever its sign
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
        allBits(b.allBits),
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
    s.allBits = true;
    return s;
  }
  // "%d" of a bit set, read back with its full 32 bits: the same bits sent as "%u" by a
  // sender that writes them unsigned read alike, where atoi would stop at 2147483647.
  CFieldSpec SignedBits() const {
    CFieldSpec s = *this;
    s.allBits = true;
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

// The field of `member`, in the form its type gives.
template <class T, class V>
CFieldSpec<T> Field(int tag, V T::*member) {
  CFieldSpec<T> s;
  s.tag = tag;
  if constexpr (std::is_same_v<V, CString>) {
    s.form = FieldForm::Text;
    s.text = member;
  } else if constexpr (std::is_same_v<V, int>) {
    s.form = FieldForm::Int;
    s.integer = member;
  } else if constexpr (std::is_same_v<V, char>) {
    s.form = FieldForm::Char;
    s.character = member;
  } else if constexpr (std::is_same_v<V, bool>) {
    s.form = FieldForm::Flag;
    s.flag = member;
  } else {
    static_assert(std::is_same_v<V, double>, "a field is a CString, int, char, bool or double");
    s.form = FieldForm::Real;
    s.real = member;
  }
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

// How the coders treat one field, settled once when the table is built: the form, the send rule
// and the default folded into one step, so that a field at its default costs a load and a
// compare. Price and custom fields, and tags outside 0 to 999999, go through their declaration.
enum class FieldEncodeStep : unsigned char {
  Skip,
  Text,
  Int,  // written when not the default
  IntAlways,
  IntNonNegative,
  UInt,
  UIntAlways,
  UIntNonNegative,
  Char,  // written when neither NUL nor the default
  CharAlways,
  FlagWhenTrue,
  FlagWhenFalse,
  FlagAlways,
  Real,
  RealAlways,
  RealNonNegative,
  Declared,
};
enum class FieldDecodeStep : unsigned char {
  Text,
  Int,
  UInt,
  Char,
  FlagPresent,
  FlagEqualsOne,
  FlagStartsWithOne,
  Real,
  Declared,
};

// A field as the coders walk it: 32 bytes, with the "tag=" text ready to copy.
template <class T>
struct CFieldSlot {
  union Member {
    CString T::*text;
    int T::*integer;
    char T::*character;
    bool T::*flag;
    double T::*real;
  };
  Member member{};  // the one the form names
  union {
    long long integer;
    double real;
  } defaultValue{};
  char tagText[8] = {};
  unsigned char tagLength = 0;
  FieldEncodeStep encode = FieldEncodeStep::Declared;
  FieldDecodeStep decode = FieldDecodeStep::Declared;
  RealForm realForm = RealForm::Digits10;
};

template <class T>
class CFieldTable {
 public:
  CFieldTable(std::initializer_list<CFieldSpec<T>> fields, int maxValueLen = kDefaultMaxValueLen)
      : CFieldTable(std::vector<CFieldSpec<T>>(fields), maxValueLen) {}
  explicit CFieldTable(std::vector<CFieldSpec<T>> fields, int maxValueLen = kDefaultMaxValueLen)
      : m_fields(std::move(fields)), m_maxValueLen(maxValueLen) {
    int top = 0;
    for (const auto& f : m_fields) top = f.tag > top ? f.tag : top;
    m_byTag.assign(static_cast<std::size_t>(top) + 1, kNone);
    m_slots.reserve(m_fields.size());
    m_alwaysVisited.assign((m_fields.size() + 63) / 64, 0);
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
      const auto& f = m_fields[i];
      if (f.tag >= 0 && f.readBack && m_byTag[static_cast<std::size_t>(f.tag)] == kNone) {
        m_byTag[static_cast<std::size_t>(f.tag)] = static_cast<std::uint16_t>(i);
      }
      m_slots.push_back(Compile(f));
      if (m_fields.size() <= kMaxMarkedSlots) AddCheck(m_slots.back(), i);
    }
  }

  // The longest value the class reads, and so the longest it may write.
  int MaxValueLen() const { return m_maxValueLen; }
  const std::vector<CFieldSpec<T>>& Fields() const { return m_fields; }

  // Appends every field of `obj` that is to be written, in table order. On false nothing is
  // appended: a value could not travel.
  //
  // Most fields of a large table sit at their defaults. The fields written only when they differ
  // from a default are first compared kind by kind, in tight loops that mark the ones that
  // differ; then the marked fields and those with other rules are written in table order.
  bool Encode(const T& obj, CString& out) const {
    std::string& s = out.Str();
    const std::size_t mark = s.size();
    CFieldWriter writer(s);
    const CFieldSlot<T>* const first = m_slots.data();
    if (m_slots.size() > kMaxMarkedSlots) {
      for (const CFieldSlot<T>* slot = first; slot != first + m_slots.size(); ++slot) {
        if (!EncodeSlot(obj, *slot, writer, out)) {
          s.resize(mark);
          return false;
        }
      }
      writer.Finish();
      return true;
    }
    std::uint64_t visit[kMaxMarkedSlots / 64];
    const std::size_t words = m_alwaysVisited.size();
    // A table may have no fields at all, and then no words to copy.
    for (std::size_t w = 0; w < words; ++w) visit[w] = m_alwaysVisited[w];
    for (const auto& c : m_intChecks) {
      if (obj.*c.member != c.defaultValue) Mark(visit, c.slot);
    }
    for (const auto& c : m_textChecks) {
      if (!(obj.*c.member).IsEmpty()) Mark(visit, c.slot);
    }
    for (const auto& c : m_realChecks) {
      if (obj.*c.member != c.defaultValue) Mark(visit, c.slot);
    }
    for (const auto& c : m_charChecks) {
      const char value = obj.*c.member;
      if (value != '\0' && value != c.defaultValue) Mark(visit, c.slot);
    }
    for (const auto& c : m_flagChecks) {
      if (obj.*c.member == c.sentWhen) Mark(visit, c.slot);
    }
    for (std::size_t w = 0; w < words; ++w) {
      for (std::uint64_t bits = visit[w]; bits; bits &= bits - 1) {
        const CFieldSlot<T>& slot =
            first[w * 64 + static_cast<std::size_t>(std::countr_zero(bits))];
        if (!EncodeSlot(obj, slot, writer, out)) {
          s.resize(mark);
          return false;
        }
      }
    }
    writer.Finish();
    return true;
  }

  // The table as a decoding loop holds it: what the lookup needs in locals, so that nothing is
  // reloaded between the fields of a frame.
  class CDecoder {
   public:
    explicit CDecoder(const CFieldTable& table)
        : m_table(table),
          m_byTag(table.m_byTag.data()),
          m_tags(table.m_byTag.size()),
          m_slots(table.m_slots.data()) {}

    // Sets the member of `tag` from a received value; false when the table does not read it.
    [[gnu::always_inline]] bool Decode(T& obj, int tag, std::string_view value) const {
      if (static_cast<std::size_t>(static_cast<unsigned>(tag)) >= m_tags) return false;
      const std::uint16_t i = m_byTag[static_cast<std::size_t>(tag)];
      if (i == kNone) return false;
      const CFieldSlot<T>& slot = m_slots[i];
      switch (slot.decode) {
        case FieldDecodeStep::Text: {
          // A received message's texts start empty, and appending skips assign's overlap
          // checks.
          std::string& text = (obj.*slot.member.text).Str();
          if (text.empty()) {
            text.append(value.data(), value.size());
          } else {
            text.assign(value.data(), value.size());
          }
          break;
        }
        case FieldDecodeStep::Int:
          obj.*slot.member.integer = OrvFieldToIntAt(value);
          break;
        case FieldDecodeStep::UInt:
          obj.*slot.member.integer =
              static_cast<int>(static_cast<std::uint32_t>(OrvStrtoll(value, 10)));
          break;
        case FieldDecodeStep::Char:
          obj.*slot.member.character = value.empty() ? '\0' : value[0];
          break;
        case FieldDecodeStep::FlagPresent:
          obj.*slot.member.flag = true;
          break;
        case FieldDecodeStep::FlagEqualsOne:
          obj.*slot.member.flag = value == "1";
          break;
        case FieldDecodeStep::FlagStartsWithOne:
          obj.*slot.member.flag = !value.empty() && value[0] == '1';
          break;
        case FieldDecodeStep::Real:
          obj.*slot.member.real = OrvFieldToReal(value);
          break;
        case FieldDecodeStep::Declared:
          DecodeOne(obj, m_table.m_fields[i], value);
          break;
        default:
          __builtin_unreachable();
      }
      return true;
    }

   private:
    const CFieldTable& m_table;
    const std::uint16_t* m_byTag;
    std::size_t m_tags;
    const CFieldSlot<T>* m_slots;
  };
  CDecoder Decoder() const { return CDecoder(*this); }

  // Sets the member of `tag` from a received value; false when the table does not read the tag.
  bool Decode(T& obj, int tag, std::string_view value) const {
    return CDecoder(*this).Decode(obj, tag, value);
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
  static constexpr int kMaxIntText = 11;  // "-2147483648"

  // Writes into the string's own buffer, growing it ahead of each field; Finish trims it to what
  // was written.
  class CFieldWriter {
   public:
    explicit CFieldWriter(std::string& s) : m_s(s), m_used(s.size()) {}
    [[gnu::always_inline]] char* Room(std::size_t count) {
      if (m_s.size() - m_used < count) Grow(count);
      return m_s.data() + m_used;
    }
    void Commit(const char* end) { m_used = static_cast<std::size_t>(end - m_s.data()); }
    void Finish() { m_s.resize(m_used); }
    void Resume() { m_used = m_s.size(); }

   private:
    void Grow(std::size_t count) {
      // A little beyond the need, so that short fields do not grow the text one at a time.
      const std::size_t wanted = m_used + count + 256;
      if (wanted > m_s.capacity()) m_s.reserve(std::max(wanted, 2 * m_s.capacity()));
      m_s.resize(wanted);
    }

    std::string& m_s;
    std::size_t m_used;
  };

  // Tables with more fields than this are walked field by field.
  static constexpr std::size_t kMaxMarkedSlots = 512;

  struct CIntCheck {
    int T::*member;
    int defaultValue;
    std::uint16_t slot;
  };
  struct CTextCheck {
    CString T::*member;
    std::uint16_t slot;
  };
  struct CRealCheck {
    double T::*member;
    double defaultValue;
    std::uint16_t slot;
  };
  struct CCharCheck {
    char T::*member;
    char defaultValue;
    std::uint16_t slot;
  };
  struct CFlagCheck {
    bool T::*member;
    bool sentWhen;
    std::uint16_t slot;
  };

  static void Mark(std::uint64_t* visit, std::uint16_t slot) {
    visit[slot >> 6] |= std::uint64_t{1} << (slot & 63);
  }

  // Sorts a compiled field into the comparisons Encode runs first, or marks it to be visited
  // every time.
  void AddCheck(const CFieldSlot<T>& slot, std::size_t index) {
    const auto at = static_cast<std::uint16_t>(index);
    switch (slot.encode) {
      case FieldEncodeStep::Skip:
        return;
      case FieldEncodeStep::Int:
      case FieldEncodeStep::UInt:
        m_intChecks.push_back(
            {slot.member.integer, static_cast<int>(slot.defaultValue.integer), at});
        return;
      case FieldEncodeStep::Text:
        m_textChecks.push_back({slot.member.text, at});
        return;
      case FieldEncodeStep::Real:
        m_realChecks.push_back({slot.member.real, slot.defaultValue.real, at});
        return;
      case FieldEncodeStep::Char:
        m_charChecks.push_back(
            {slot.member.character, static_cast<char>(slot.defaultValue.integer), at});
        return;
      case FieldEncodeStep::FlagWhenTrue:
      case FieldEncodeStep::FlagWhenFalse:
        m_flagChecks.push_back(
            {slot.member.flag, slot.encode == FieldEncodeStep::FlagWhenTrue, at});
        return;
      default:
        Mark(m_alwaysVisited.data(), at);
        return;
    }
  }

  // Writes one field when its rule says so; false when its value cannot travel.
  [[gnu::always_inline]] bool EncodeSlot(const T& obj, const CFieldSlot<T>& slot,
                                         CFieldWriter& writer, CString& out) const {
    switch (slot.encode) {
      case FieldEncodeStep::Skip:
        return true;
      case FieldEncodeStep::Text: {
        const std::string& value = (obj.*slot.member.text).Str();
        if (value.empty()) return true;
        if (value.size() > static_cast<std::size_t>(m_maxValueLen < 0 ? 0 : m_maxValueLen) ||
            OrvFindValueEnd(value.data(), value.data() + value.size()) !=
                value.data() + value.size()) {
          return false;
        }
        char* at = PutTag(writer.Room(sizeof slot.tagText + value.size() + 1), slot);
        std::memcpy(at, value.data(), value.size());
        at += value.size();
        *at++ = '~';
        writer.Commit(at);
        return true;
      }
      case FieldEncodeStep::Int:
        if (obj.*slot.member.integer != slot.defaultValue.integer) {
          PutInt(writer, slot, obj.*slot.member.integer);
        }
        return true;
      case FieldEncodeStep::IntAlways:
        PutInt(writer, slot, obj.*slot.member.integer);
        return true;
      case FieldEncodeStep::IntNonNegative:
        if (obj.*slot.member.integer >= 0) PutInt(writer, slot, obj.*slot.member.integer);
        return true;
      case FieldEncodeStep::UInt:
        if (obj.*slot.member.integer != slot.defaultValue.integer) {
          PutInt(writer, slot, static_cast<std::uint32_t>(obj.*slot.member.integer));
        }
        return true;
      case FieldEncodeStep::UIntAlways:
        PutInt(writer, slot, static_cast<std::uint32_t>(obj.*slot.member.integer));
        return true;
      case FieldEncodeStep::UIntNonNegative:
        if (obj.*slot.member.integer >= 0) {
          PutInt(writer, slot, static_cast<std::uint32_t>(obj.*slot.member.integer));
        }
        return true;
      case FieldEncodeStep::Char:
      case FieldEncodeStep::CharAlways: {
        const char c = obj.*slot.member.character;
        if (c == '\0') return true;
        if (slot.encode == FieldEncodeStep::Char && c == slot.defaultValue.integer) return true;
        if (c == '~') return false;
        PutChar(writer, slot, c);
        return true;
      }
      case FieldEncodeStep::FlagWhenTrue:
        if (obj.*slot.member.flag) PutChar(writer, slot, '1');
        return true;
      case FieldEncodeStep::FlagWhenFalse:
        if (!(obj.*slot.member.flag)) PutChar(writer, slot, '0');
        return true;
      case FieldEncodeStep::FlagAlways:
        PutChar(writer, slot, obj.*slot.member.flag ? '1' : '0');
        return true;
      case FieldEncodeStep::Real:
        if (obj.*slot.member.real != slot.defaultValue.real) {
          PutReal(writer, slot, obj.*slot.member.real);
        }
        return true;
      case FieldEncodeStep::RealAlways:
        PutReal(writer, slot, obj.*slot.member.real);
        return true;
      case FieldEncodeStep::RealNonNegative:
        if (obj.*slot.member.real >= 0) PutReal(writer, slot, obj.*slot.member.real);
        return true;
      case FieldEncodeStep::Declared: {
        writer.Finish();
        const bool ok =
            EncodeOne(obj, m_fields[static_cast<std::size_t>(&slot - m_slots.data())], out);
        writer.Resume();
        return ok;
      }
      default:
        __builtin_unreachable();
    }
  }

  static CFieldSlot<T> Compile(const CFieldSpec<T>& f) {
    CFieldSlot<T> slot;
    slot.realForm = f.realForm;
    if (f.tag >= 0 && f.tag <= 999999) {
      char* end = std::to_chars(slot.tagText, slot.tagText + sizeof slot.tagText, f.tag).ptr;
      *end++ = '=';
      slot.tagLength = static_cast<unsigned char>(end - slot.tagText);
    }
    const bool declared = slot.tagLength == 0;
    const double d = f.defaultValue;
    // An integer compared with a default that no int equals is always written.
    const bool intDefault =
        d == static_cast<double>(static_cast<int>(d)) && d >= -2147483648.0 && d <= 2147483647.0;
    auto intStep = [&](FieldEncodeStep notDefault, FieldEncodeStep always,
                       FieldEncodeStep nonNegative) {
      switch (f.send) {
        case FieldSend::NotDefault:
          slot.defaultValue.integer = intDefault ? static_cast<int>(d) : 0;
          return intDefault ? notDefault : always;
        case FieldSend::Always:
          return always;
        case FieldSend::NonNegative:
          return nonNegative;
        case FieldSend::Never:
          break;
      }
      return FieldEncodeStep::Skip;
    };
    switch (f.form) {
      case FieldForm::Text:
        slot.member.text = f.text;
        slot.encode = f.send == FieldSend::Never ? FieldEncodeStep::Skip : FieldEncodeStep::Text;
        slot.decode = FieldDecodeStep::Text;
        break;
      case FieldForm::Int:
        slot.member.integer = f.integer;
        slot.encode = intStep(FieldEncodeStep::Int, FieldEncodeStep::IntAlways,
                              FieldEncodeStep::IntNonNegative);
        slot.decode = f.allBits ? FieldDecodeStep::UInt : FieldDecodeStep::Int;
        break;
      case FieldForm::UInt:
        slot.member.integer = f.integer;
        slot.encode = intStep(FieldEncodeStep::UInt, FieldEncodeStep::UIntAlways,
                              FieldEncodeStep::UIntNonNegative);
        slot.decode = FieldDecodeStep::UInt;
        break;
      case FieldForm::Char:
        slot.member.character = f.character;
        slot.defaultValue.integer = static_cast<char>(d);
        slot.encode = f.send == FieldSend::Never    ? FieldEncodeStep::Skip
                      : f.send == FieldSend::Always ? FieldEncodeStep::CharAlways
                                                    : FieldEncodeStep::Char;
        slot.decode = FieldDecodeStep::Char;
        break;
      case FieldForm::Flag: {
        slot.member.flag = f.flag;
        const bool whenTrue = Sent(f, 1);
        const bool whenFalse = Sent(f, 0);
        slot.encode = whenTrue && whenFalse ? FieldEncodeStep::FlagAlways
                      : whenTrue            ? FieldEncodeStep::FlagWhenTrue
                      : whenFalse           ? FieldEncodeStep::FlagWhenFalse
                                            : FieldEncodeStep::Skip;
        slot.decode = f.flagRead == FlagRead::Present     ? FieldDecodeStep::FlagPresent
                      : f.flagRead == FlagRead::EqualsOne ? FieldDecodeStep::FlagEqualsOne
                                                          : FieldDecodeStep::FlagStartsWithOne;
        break;
      }
      case FieldForm::Real:
        slot.member.real = f.real;
        slot.defaultValue.real = d;
        slot.encode = f.send == FieldSend::NotDefault    ? FieldEncodeStep::Real
                      : f.send == FieldSend::Always      ? FieldEncodeStep::RealAlways
                      : f.send == FieldSend::NonNegative ? FieldEncodeStep::RealNonNegative
                                                         : FieldEncodeStep::Skip;
        slot.decode = FieldDecodeStep::Real;
        break;
      case FieldForm::Price:
      case FieldForm::Custom:
        slot.encode = FieldEncodeStep::Declared;
        slot.decode = FieldDecodeStep::Declared;
        break;
    }
    if (declared) {
      slot.encode = FieldEncodeStep::Declared;
      slot.decode = FieldDecodeStep::Declared;
    }
    return slot;
  }

  [[gnu::always_inline]] static char* PutTag(char* at, const CFieldSlot<T>& slot) {
    std::memcpy(at, slot.tagText, sizeof slot.tagText);
    return at + slot.tagLength;
  }
  template <class Integer>
  [[gnu::always_inline]] static void PutInt(CFieldWriter& writer, const CFieldSlot<T>& slot,
                                            Integer value) {
    char* at = PutTag(writer.Room(sizeof slot.tagText + kMaxIntText + 1), slot);
    // Codes, flags and small counts are one digit.
    if (static_cast<std::uint64_t>(value) <= 9) {
      *at++ = static_cast<char>('0' + value);
    } else {
      at = std::to_chars(at, at + kMaxIntText, value).ptr;
    }
    *at++ = '~';
    writer.Commit(at);
  }
  [[gnu::always_inline]] static void PutChar(CFieldWriter& writer, const CFieldSlot<T>& slot,
                                             char value) {
    char* at = PutTag(writer.Room(sizeof slot.tagText + 2), slot);
    *at++ = value;
    *at++ = '~';
    writer.Commit(at);
  }
  [[gnu::always_inline]] static void PutReal(CFieldWriter& writer, const CFieldSlot<T>& slot,
                                             double value) {
    char* at = PutTag(writer.Room(sizeof slot.tagText +
                                  static_cast<std::size_t>(OrvRealTextRoom(slot.realForm)) + 1),
                      slot);
    at = OrvFormatRealTo(at, value, slot.realForm);
    *at++ = '~';
    writer.Commit(at);
  }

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

  // The declared field's own coding: prices, custom fields and unusual tags.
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
      case FieldForm::UInt:
        obj.*f.integer = f.allBits
                             ? static_cast<int>(static_cast<std::uint32_t>(OrvStrtoll(value, 10)))
                             : OrvFieldToInt(value);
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
  std::vector<CFieldSlot<T>> m_slots;  // one to a declared field, in table order
  std::vector<CIntCheck> m_intChecks;
  std::vector<CTextCheck> m_textChecks;
  std::vector<CRealCheck> m_realChecks;
  std::vector<CCharCheck> m_charChecks;
  std::vector<CFlagCheck> m_flagChecks;
  std::vector<std::uint64_t> m_alwaysVisited;  // one bit to a field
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
  const auto decoder = table.Decoder();
  for (;;) {
    int r = reader.Next();
    if (r == 0) return reader.Offset();
    if (r < 0) return -1;
    if (reader.Tag() == endTag) return reader.Offset();
    if (decoder.Decode(item, reader.Tag(), reader.Value())) continue;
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
