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
#include <atomic>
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

// A field as the coders compiled once for every class (FieldTable.cpp) see it: its member as a
// byte offset in the object, and a custom field's own coders with a caller that hands them the
// typed object.
struct CFieldDecl {
  int tag = 0;
  FieldForm form = FieldForm::Text;
  FieldSend send = FieldSend::NotDefault;
  FlagRead flagRead = FlagRead::Present;
  RealForm realForm = RealForm::Digits10;
  bool readBack = true;
  bool allBits = false;
  double defaultValue = 0;
  int fixedDisplay = 14;
  std::ptrdiff_t member = -1;   // none for a custom field
  std::ptrdiff_t display = -1;  // the price's display code member, when it has one
  void (*write)() = nullptr;
  void (*read)() = nullptr;
  bool (*callWrite)(void (*write)(), const void* obj, CString& out) = nullptr;
  void (*callRead)(void (*read)(), void* obj, std::string_view value) = nullptr;
};

// The byte offset of a data member: under the C++ ABI of gcc and clang on Linux a data member
// pointer is that offset, -1 when null. A member of a base class, converted to a member of the
// class, gives its offset in the class.
template <class T, class V>
std::ptrdiff_t FieldOffset(V T::*member) {
  static_assert(sizeof member == sizeof(std::ptrdiff_t));
  return member ? std::bit_cast<std::ptrdiff_t>(member) : -1;
}

template <class T>
CFieldDecl UntypedField(const CFieldSpec<T>& f) {
  CFieldDecl d;
  d.tag = f.tag;
  d.form = f.form;
  d.send = f.send;
  d.flagRead = f.flagRead;
  d.realForm = f.realForm;
  d.readBack = f.readBack;
  d.allBits = f.allBits;
  d.defaultValue = f.defaultValue;
  d.fixedDisplay = f.fixedDisplay;
  switch (f.form) {
    case FieldForm::Text:
      d.member = FieldOffset(f.text);
      break;
    case FieldForm::Int:
    case FieldForm::UInt:
      d.member = FieldOffset(f.integer);
      break;
    case FieldForm::Char:
      d.member = FieldOffset(f.character);
      break;
    case FieldForm::Flag:
      d.member = FieldOffset(f.flag);
      break;
    case FieldForm::Real:
    case FieldForm::Price:
      d.member = FieldOffset(f.real);
      break;
    case FieldForm::Custom:
      break;
  }
  d.display = FieldOffset(f.display);
  using Write = bool (*)(const T&, CString&);
  using Read = void (*)(T&, std::string_view);
  if (f.write) {
    d.write = reinterpret_cast<void (*)()>(f.write);
    d.callWrite = [](void (*write)(), const void* obj, CString& out) {
      return reinterpret_cast<Write>(write)(*static_cast<const T*>(obj), out);
    };
  }
  if (f.read) {
    d.read = reinterpret_cast<void (*)()>(f.read);
    d.callRead = [](void (*read)(), void* obj, std::string_view value) {
      reinterpret_cast<Read>(read)(*static_cast<T*>(obj), value);
    };
  }
  return d;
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
struct CFieldSlot {
  std::ptrdiff_t member = -1;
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

// The coders of a table, for objects of any class: compiled once here rather than in every
// message file, which a template over the class would be.
class CFieldCoder {
 public:
  CFieldCoder(std::vector<CFieldDecl> fields, int maxValueLen);

  int MaxValueLen() const { return m_maxValueLen; }
  // True when the decoder sets a member from `tag`.
  bool Reads(int tag) const {
    return static_cast<std::size_t>(static_cast<unsigned>(tag)) < m_byTag.size() &&
           m_byTag[static_cast<std::size_t>(tag)] != kNone;
  }
  // The tags the decoder reads, for a reader of its fields (CFieldReader::ReadFor).
  const CTagKeys& Keys() const { return m_keys; }

  // Appends every field of `obj` that is to be written, in table order. On false nothing is
  // appended: a value could not travel.
  bool Encode(const void* obj, CString& out) const;
  // Every member of the table back to its default.
  void Clear(void* obj) const;

  // The table as a decoding loop holds it: what the lookup needs in locals, so that nothing is
  // reloaded between the fields of a frame.
  class CDecoder {
   public:
    explicit CDecoder(const CFieldCoder& coder)
        : m_coder(coder),
          m_byTag(coder.m_byTag.data()),
          m_tags(coder.m_byTag.size()),
          m_slots(coder.m_slots.data()) {}

    // Sets the member of `tag` from a received value; false when the table does not read it.
    [[gnu::always_inline]] bool Decode(void* obj, int tag, std::string_view value) const {
      return Decode(obj, tag, value, value.data() + value.size());
    }
    // The field a reader given the table's keys found (CFieldReader::Known), or else by its
    // tag. Either way one copy of the decoding steps follows.
    [[gnu::always_inline]] bool Decode(void* obj, const CFieldReader& reader) const {
      FieldDecodeStep step;
      std::ptrdiff_t member;
      std::size_t i;
      if (const CTagKeys::SEntry* known = reader.Known()) {
        step = static_cast<FieldDecodeStep>(known->step);
        member = known->member;
        i = static_cast<std::size_t>(known->slot);
      } else {
        const int tag = reader.Tag();
        if (static_cast<std::size_t>(static_cast<unsigned>(tag)) >= m_tags) return false;
        i = m_byTag[static_cast<std::size_t>(tag)];
        if (i == kNone) return false;
        step = m_slots[i].decode;
        member = m_slots[i].member;
      }
      DecodeAs(obj, step, member, i, reader.Value(), reader.End());
      return true;
    }

   private:
    // `readable`: where the bytes that may be read from the value's start end.
    [[gnu::always_inline]] bool Decode(void* obj, int tag, std::string_view value,
                                       const char* readable) const {
      if (static_cast<std::size_t>(static_cast<unsigned>(tag)) >= m_tags) return false;
      const std::uint16_t i = m_byTag[static_cast<std::size_t>(tag)];
      if (i == kNone) return false;
      const CFieldSlot& slot = m_slots[i];
      DecodeAs(obj, slot.decode, slot.member, i, value, readable);
      return true;
    }
    // Field `i` of the table, read as `step` into the member at `member`.
    [[gnu::always_inline]] void DecodeAs(void* obj, FieldDecodeStep step, std::ptrdiff_t member,
                                         std::size_t i, std::string_view value,
                                         const char* readable) const {
      char* const base = static_cast<char*>(obj);
      if (step > FieldDecodeStep::Declared) __builtin_unreachable();
      switch (step) {
        case FieldDecodeStep::Text: {
          // A received message's texts start empty, and appending skips assign's overlap
          // checks.
          std::string& text = reinterpret_cast<CString*>(base + member)->Str();
          if (text.empty()) {
            text.append(value.data(), value.size());
          } else {
            text.assign(value.data(), value.size());
          }
          break;
        }
        case FieldDecodeStep::Int:
          *reinterpret_cast<int*>(base + member) = OrvFieldToIntWithin(value, readable);
          break;
        case FieldDecodeStep::UInt:
          *reinterpret_cast<int*>(base + member) =
              static_cast<int>(static_cast<std::uint32_t>(OrvStrtoll(value, 10)));
          break;
        case FieldDecodeStep::Char:
          *reinterpret_cast<char*>(base + member) = value.empty() ? '\0' : value[0];
          break;
        case FieldDecodeStep::FlagPresent:
          *reinterpret_cast<bool*>(base + member) = true;
          break;
        case FieldDecodeStep::FlagEqualsOne:
          *reinterpret_cast<bool*>(base + member) = value == "1";
          break;
        case FieldDecodeStep::FlagStartsWithOne:
          *reinterpret_cast<bool*>(base + member) = !value.empty() && value[0] == '1';
          break;
        case FieldDecodeStep::Real:
          *reinterpret_cast<double*>(base + member) = OrvFieldToRealWithin(value, readable);
          break;
        case FieldDecodeStep::Declared:
          DecodeOne(obj, m_coder.m_fields[i], value);
          break;
        default:
          __builtin_unreachable();
      }
    }

    const CFieldCoder& m_coder;
    const std::uint16_t* m_byTag;
    std::size_t m_tags;
    const CFieldSlot* m_slots;
  };

 private:
  static constexpr std::uint16_t kNone = 0xFFFF;
  // Tables with more fields than this are walked field by field.
  static constexpr std::size_t kMaxMarkedSlots = 512;

  class CFieldWriter;
  struct CIntCheck {
    std::ptrdiff_t member;
    int defaultValue;
    std::uint16_t slot;
  };
  struct CTextCheck {
    std::ptrdiff_t member;
    std::uint16_t slot;
  };
  struct CRealCheck {
    std::ptrdiff_t member;
    double defaultValue;
    std::uint16_t slot;
  };
  struct CCharCheck {
    std::ptrdiff_t member;
    char defaultValue;
    std::uint16_t slot;
  };
  struct CFlagCheck {
    std::ptrdiff_t member;
    bool sentWhen;
    std::uint16_t slot;
  };

  void AddCheck(const CFieldSlot& slot, std::size_t index);
  bool EncodeSlot(const char* obj, const CFieldSlot& slot, CFieldWriter& writer,
                  CString& out) const;
  bool EncodeOne(const char* obj, const CFieldDecl& f, CString& out) const;
  static void DecodeOne(void* obj, const CFieldDecl& f, std::string_view value);

  std::vector<CFieldDecl> m_fields;
  std::vector<CFieldSlot> m_slots;  // one to a declared field, in table order
  std::vector<CIntCheck> m_intChecks;
  std::vector<CTextCheck> m_textChecks;
  std::vector<CRealCheck> m_realChecks;
  std::vector<CCharCheck> m_charChecks;
  std::vector<CFlagCheck> m_flagChecks;
  std::vector<std::uint64_t> m_alwaysVisited;  // one bit to a field
  std::vector<std::uint16_t> m_byTag;
  CTagKeys m_keys;
  int m_maxValueLen;
};

// The fields of `T` as declared, and their coders.
template <class T>
class CFieldTable {
 public:
  CFieldTable(std::initializer_list<CFieldSpec<T>> fields, int maxValueLen = kDefaultMaxValueLen)
      : CFieldTable(std::vector<CFieldSpec<T>>(fields), maxValueLen) {}
  explicit CFieldTable(std::vector<CFieldSpec<T>> fields, int maxValueLen = kDefaultMaxValueLen)
      : m_fields(std::move(fields)), m_coder(Untyped(m_fields), maxValueLen) {}

  // The longest value the class reads, and so the longest it may write.
  int MaxValueLen() const { return m_coder.MaxValueLen(); }
  // True when the decoder sets a member from `tag`.
  bool Reads(int tag) const { return m_coder.Reads(tag); }
  const CTagKeys& Keys() const { return m_coder.Keys(); }
  const std::vector<CFieldSpec<T>>& Fields() const { return m_fields; }
  // Which fields of the base message's routing part this table reads too, worked out by the
  // base message the first time it asks and kept here (0 until then); any thread may ask.
  std::atomic<std::uint32_t>& RoutingNote() const { return m_routingNote; }

  // Appends every field of `obj` that is to be written, in table order. On false nothing is
  // appended: a value could not travel.
  bool Encode(const T& obj, CString& out) const { return m_coder.Encode(&obj, out); }

  class CDecoder {
   public:
    explicit CDecoder(const CFieldTable& table) : m_decoder(table.m_coder) {}
    // Sets the member of `tag` from a received value; false when the table does not read it.
    [[gnu::always_inline]] bool Decode(T& obj, int tag, std::string_view value) const {
      return m_decoder.Decode(&obj, tag, value);
    }
    // The same for the field `reader` (given the table's keys) has just read.
    [[gnu::always_inline]] bool Decode(T& obj, const CFieldReader& reader) const {
      return m_decoder.Decode(&obj, reader);
    }

   private:
    CFieldCoder::CDecoder m_decoder;
  };
  CDecoder Decoder() const { return CDecoder(*this); }

  // Sets the member of `tag` from a received value; false when the table does not read the tag.
  bool Decode(T& obj, int tag, std::string_view value) const {
    return CDecoder(*this).Decode(obj, tag, value);
  }

  // Every member of the table back to its default.
  void Clear(T& obj) const { m_coder.Clear(&obj); }

 private:
  static std::vector<CFieldDecl> Untyped(const std::vector<CFieldSpec<T>>& fields) {
    std::vector<CFieldDecl> all;
    all.reserve(fields.size());
    for (const auto& f : fields) all.push_back(UntypedField(f));
    return all;
  }

  std::vector<CFieldSpec<T>> m_fields;
  CFieldCoder m_coder;
  mutable std::atomic<std::uint32_t> m_routingNote{0};
};

// The tag that closes a list item: EndListItem (26), or EndListItem2 (657) for an item inside
// an item.
constexpr int kEndListItemTag = 26;
constexpr int kEndListItem2Tag = 657;

// An item's encoder: the fields of `item` that are to be written, appended to `out`; the
// characters appended, or -1 (and nothing appended) when a value cannot travel.
template <class T>
int OrvEncodeItemFields(const T& item, const CFieldTable<T>& table, CString& out) {
  int before = out.GetLength();
  return table.Encode(item, out) ? out.GetLength() - before : -1;
}

// An item's decoder: reads fields from `text` (up to `end`) into `item` until the item's end
// field, whose value is not checked. Returns the characters consumed, the end field included;
// what was consumed when the text ends first; -1 on a malformed field. Tags that neither the
// table nor `hook` (a callable taking the CFieldReader and returning 1 handled, 0 not handled,
// -1 failed) know are skipped.
template <class T, class Hook>
int OrvDecodeItemFields(T& item, const CFieldTable<T>& table, const char* text, const char* end,
                        int maxLen, int endTag, Hook&& hook) {
  CFieldReader reader(text, end, maxLen);
  reader.ReadFor(&table.Keys());
  const auto decoder = table.Decoder();
  for (;;) {
    int r = reader.Next();
    if (r == 0) return reader.Offset();
    if (r < 0) return -1;
    if (reader.Tag() == endTag) return reader.Offset();
    if (decoder.Decode(item, reader)) continue;
    // The hook moves a copy, so that the reader itself stays in registers.
    CFieldReader lent = reader;
    const int handled = hook(lent);
    reader = lent;
    if (handled < 0) return -1;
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

// The table of a message without fields of its own.
template <class T>
const CFieldTable<T>& NoFields() {
  static const CFieldTable<T> table{};
  return table;
}

// The body of a plain text message: the base's start, the table's fields, the header.
template <class T>
bool EncodeWithTable(T& msg, CString& out, const CFieldTable<T>& table) {
  return msg.CBaseMsg::OrvEncode(out) && table.Encode(msg, out) && msg.OrvFinalEncode(out);
}
