/*
 * Turns an object's members into text of the form tag=value~ and single values back into members,
 * driven by declarations that hold byte offsets and rules. The constructor compiles each
 * declaration into a slot with its tag text and its encode and decode steps, then builds the
 * comparison lists and the tag lookup. Encode appends an object's fields in table order or, when
 * one value is refused, cuts the text back to its old length. Fields with no direct step go
 * through EncodeOne and DecodeOne, which work from the declaration, so a changed rule must be
 * changed on both paths.
 */
#include "msglib/core/FieldTable.h"

namespace {

constexpr int kMaxIntText = 11;  // "-2147483648"

// The offset counts bytes from the start of the object. V must be the exact type of the member
// there, since nothing checks it; a wrong V reads the bytes of something else.
template <class V>
const V& MemberAt(const char* obj, std::ptrdiff_t offset) {
  return *reinterpret_cast<const V*>(obj + offset);
}
// The writable twin, chosen by passing void*; the encoding side holds const char* and so gets the
// read-only one.
template <class V>
V& MemberAt(void* obj, std::ptrdiff_t offset) {
  return *reinterpret_cast<V*>(static_cast<char*>(obj) + offset);
}

// Compares as double, which holds every 32-bit int exactly. With a default of 0, NotDefault sends
// -1 and NonNegative does not. A NaN counts as different from its default, but not as
// non-negative.
bool Sent(const CFieldDecl& f, double value) {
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

// A display offset of 0 is a real member, the first of the object, so only a negative one selects
// the fixed display.
int DisplayOf(const char* obj, const CFieldDecl& f) {
  return f.display >= 0 ? MemberAt<int>(obj, f.display) : f.fixedDisplay;
}

// Folds the form and the send rule into one encode step, so that encoding takes one switch per
// field instead of testing the rule again for each object.
CFieldSlot Compile(const CFieldDecl& f) {
  CFieldSlot slot;
  slot.realForm = f.realForm;
  slot.member = f.member;
  // Tag 35 becomes "35=" with length 3. The upper limit keeps the text to six digits and the '=',
  // which is seven bytes.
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
  // Picks one of three steps for an integer form. A default of 0.5 equals no int, so NotDefault
  // becomes the always step, and the 0 stored as the default is then not looked at.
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
      // Text has no always step: an empty string is left out by the Text step whatever the rule,
      // and only Never changes the outcome.
      slot.encode = f.send == FieldSend::Never ? FieldEncodeStep::Skip : FieldEncodeStep::Text;
      slot.decode = FieldDecodeStep::Text;
      break;
    case FieldForm::Int:
      slot.encode = intStep(FieldEncodeStep::Int, FieldEncodeStep::IntAlways,
                            FieldEncodeStep::IntNonNegative);
      // A field that uses all 32 bits is read as unsigned even when its form is Int, so that
      // values above 2147483647 keep their bits.
      slot.decode = f.allBits ? FieldDecodeStep::UInt : FieldDecodeStep::Int;
      break;
    case FieldForm::UInt:
      slot.encode = intStep(FieldEncodeStep::UInt, FieldEncodeStep::UIntAlways,
                            FieldEncodeStep::UIntNonNegative);
      slot.decode = FieldDecodeStep::UInt;
      break;
    case FieldForm::Char:
      // Kept with the sign a char member has, so that the two compare alike.
      // NOLINTNEXTLINE(bugprone-signed-char-misuse)
      slot.defaultValue.integer = static_cast<char>(d);
      // NonNegative has no meaning of its own for a char and is handled like NotDefault.
      slot.encode = f.send == FieldSend::Never    ? FieldEncodeStep::Skip
                    : f.send == FieldSend::Always ? FieldEncodeStep::CharAlways
                                                  : FieldEncodeStep::Char;
      slot.decode = FieldDecodeStep::Char;
      break;
    case FieldForm::Flag: {
      // Asks the rule about both possible values once. With NotDefault and a default of 0, true is
      // sent and false is not, which gives FlagWhenTrue; NonNegative accepts both and gives
      // FlagAlways.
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
      slot.defaultValue.real = d;
      slot.encode = f.send == FieldSend::NotDefault    ? FieldEncodeStep::Real
                    : f.send == FieldSend::Always      ? FieldEncodeStep::RealAlways
                    : f.send == FieldSend::NonNegative ? FieldEncodeStep::RealNonNegative
                                                       : FieldEncodeStep::Skip;
      slot.decode = FieldDecodeStep::Real;
      break;
    case FieldForm::Price:
    case FieldForm::Custom:
      // A price may need a display held in the object and a custom field calls its own functions,
      // so both are handled from the declaration.
      slot.encode = FieldEncodeStep::Declared;
      slot.decode = FieldDecodeStep::Declared;
      break;
  }
  // Comes after the switch to replace whatever it chose, Skip included: without tag text the
  // direct steps cannot write. EncodeOne applies the send rule itself, so a Never field still
  // stays out.
  if (declared) {
    slot.encode = FieldEncodeStep::Declared;
    slot.decode = FieldDecodeStep::Declared;
  }
  return slot;
}

// Slot 70 is bit 6 of word 1. The shifted one must be 64 bits wide, as an int could not be shifted
// by up to 63.
void Mark(std::uint64_t* visit, std::uint16_t slot) {
  visit[slot >> 6] |= std::uint64_t{1} << (slot & 63);
}

}  // namespace

// Writes into the string's own buffer, growing it ahead of each field; Finish trims it to what
// was written.
class CFieldCoder::CFieldWriter {
 public:
  // Starts behind the text already there, so a message is appended and not overwritten.
  explicit CFieldWriter(std::string& s) : m_s(s), m_used(s.size()) {}
  // Gives a place with at least count bytes free. The pointer holds until the next call that may
  // grow the string, and nothing counts as written until Commit is told where the text ends.
  [[gnu::always_inline]] char* Room(std::size_t count) {
    if (m_s.size() - m_used < count) Grow(count);
    return m_s.data() + m_used;
  }
  void Commit(const char* end) { m_used = static_cast<std::size_t>(end - m_s.data()); }
  // Until this runs, the string's size includes spare bytes beyond the text, so it must come
  // before anyone else reads or appends to the string.
  void Finish() { m_s.resize(m_used); }
  // Takes up the new end after other code has appended to the same string.
  void Resume() { m_used = m_s.size(); }

  // Copies the whole array, a fixed size, instead of the exact length; the value then overwrites
  // the surplus. Callers must therefore ask Room for sizeof tagText and not for tagLength.
  [[gnu::always_inline]] static char* PutTag(char* at, const CFieldSlot& slot) {
    std::memcpy(at, slot.tagText, sizeof slot.tagText);
    return at + slot.tagLength;
  }
  // A negative value turns into a huge number when cast to 64 bits, so it misses the one-digit
  // path and goes to to_chars. The room also fits an unsigned 4294967295, which has ten digits.
  template <class Integer>
  [[gnu::always_inline]] void PutInt(const CFieldSlot& slot, Integer value) {
    char* at = PutTag(Room(sizeof slot.tagText + kMaxIntText + 1), slot);
    // Codes, flags and small counts are one digit.
    if (static_cast<std::uint64_t>(value) <= 9) {
      *at++ = static_cast<char>('0' + value);
    } else {
      at = std::to_chars(at, at + kMaxIntText, value).ptr;
    }
    *at++ = '~';
    Commit(at);
  }
  [[gnu::always_inline]] void PutChar(const CFieldSlot& slot, char value) {
    char* at = PutTag(Room(sizeof slot.tagText + 2), slot);
    *at++ = value;
    *at++ = '~';
    Commit(at);
  }
  // The room depends on the field's real form, so the same form must be given to OrvRealTextRoom
  // and OrvFormatRealTo.
  [[gnu::always_inline]] void PutReal(const CFieldSlot& slot, double value) {
    char* at = PutTag(
        Room(sizeof slot.tagText + static_cast<std::size_t>(OrvRealTextRoom(slot.realForm)) + 1),
        slot);
    at = OrvFormatRealTo(at, value, slot.realForm);
    *at++ = '~';
    Commit(at);
  }

 private:
  void Grow(std::size_t count) {
    // A little beyond the need, so that short fields do not grow the text one at a time.
    const std::size_t wanted = m_used + count + 256;
    // Doubling the capacity keeps repeated growth cheap. With 100 bytes used, 20 needed and a
    // capacity of 200, wanted is 376 and 400 is reserved, while the size becomes just 376.
    if (wanted > m_s.capacity()) m_s.reserve(std::max(wanted, 2 * m_s.capacity()));
    m_s.resize(wanted);
  }

  std::string& m_s;
  // Bytes that hold real text; never more than the size of m_s.
  std::size_t m_used;
};

// The order of the declarations is the order on the wire, and an index into m_fields is also the
// index of the matching slot.
CFieldCoder::CFieldCoder(std::vector<CFieldDecl> fields, int maxValueLen)
    : m_fields(std::move(fields)), m_maxValueLen(maxValueLen) {
  int top = 0;
  for (const auto& f : m_fields) top = f.tag > top ? f.tag : top;
  // One entry for each tag from 0 to the largest; with no fields there is still the entry for tag
  // 0.
  m_byTag.assign(static_cast<std::size_t>(top) + 1, kNone);
  m_slots.reserve(m_fields.size());
  // One bit per field, rounded up: 64 fields take one word and 65 take two.
  m_alwaysVisited.assign((m_fields.size() + 63) / 64, 0);
  for (std::size_t i = 0; i < m_fields.size(); ++i) {
    const auto& f = m_fields[i];
    // When several fields share a tag, the first one with readBack receives the value; the later
    // ones are still written.
    if (f.tag >= 0 && f.readBack && m_byTag[static_cast<std::size_t>(f.tag)] == kNone) {
      m_byTag[static_cast<std::size_t>(f.tag)] = static_cast<std::uint16_t>(i);
    }
    m_slots.push_back(Compile(f));
    // Larger tables get no checks, because Encode walks all their slots instead.
    if (m_fields.size() <= kMaxMarkedSlots) AddCheck(m_slots.back(), i);
  }
  // Walking m_byTag yields the tags in rising order and each at most once.
  std::vector<CTagKeys::SEntry> tags;
  for (std::size_t tag = 0; tag < m_byTag.size(); ++tag) {
    if (m_byTag[tag] == kNone) continue;
    const CFieldSlot& slot = m_slots[m_byTag[tag]];
    CTagKeys::SEntry entry{0, static_cast<int>(tag), m_byTag[tag], 0,
                           static_cast<std::uint8_t>(slot.decode)};
    // A member too far out for the entry is read through its declaration.
    if (slot.member >= 0 && slot.member <= INT32_MAX) {
      entry.member = static_cast<std::int32_t>(slot.member);
    } else {
      entry.step = static_cast<std::uint8_t>(FieldDecodeStep::Declared);
    }
    tags.push_back(entry);
  }
  m_keys = CTagKeys(tags);
}

// Writes one field when its rule says so; false when its value cannot travel.
[[gnu::always_inline]] inline bool CFieldCoder::EncodeSlot(const char* obj, const CFieldSlot& slot,
                                                           CFieldWriter& writer,
                                                           CString& out) const {
  switch (slot.encode) {
    case FieldEncodeStep::Skip:
      return true;
    case FieldEncodeStep::Text: {
      const std::string& value = MemberAt<CString>(obj, slot.member).Str();
      if (value.empty()) return true;
      // Refuses the whole message instead of cutting the text short. A negative maximum counts as
      // 0, so then no text that has content can be sent.
      if (value.size() > static_cast<std::size_t>(m_maxValueLen < 0 ? 0 : m_maxValueLen) ||
          OrvFindValueEnd(value.data(), value.data() + value.size()) !=
              value.data() + value.size()) {
        return false;
      }
      char* at = CFieldWriter::PutTag(writer.Room(sizeof slot.tagText + value.size() + 1), slot);
      std::memcpy(at, value.data(), value.size());
      at += value.size();
      *at++ = '~';
      writer.Commit(at);
      return true;
    }
    case FieldEncodeStep::Int: {
      const int value = MemberAt<int>(obj, slot.member);
      if (value != slot.defaultValue.integer) writer.PutInt(slot, value);
      return true;
    }
    case FieldEncodeStep::IntAlways:
      writer.PutInt(slot, MemberAt<int>(obj, slot.member));
      return true;
    case FieldEncodeStep::IntNonNegative: {
      const int value = MemberAt<int>(obj, slot.member);
      if (value >= 0) writer.PutInt(slot, value);
      return true;
    }
    case FieldEncodeStep::UInt: {
      const int value = MemberAt<int>(obj, slot.member);
      if (value != slot.defaultValue.integer) {
        // The member is compared as a signed int but written unsigned: -1 goes out as 4294967295.
        writer.PutInt(slot, static_cast<std::uint32_t>(value));
      }
      return true;
    }
    case FieldEncodeStep::UIntAlways:
      writer.PutInt(slot, static_cast<std::uint32_t>(MemberAt<int>(obj, slot.member)));
      return true;
    case FieldEncodeStep::UIntNonNegative: {
      const int value = MemberAt<int>(obj, slot.member);
      // The sign is tested before the cast; afterwards every value would pass.
      if (value >= 0) writer.PutInt(slot, static_cast<std::uint32_t>(value));
      return true;
    }
    case FieldEncodeStep::Char:
    case FieldEncodeStep::CharAlways: {
      const char c = MemberAt<char>(obj, slot.member);
      // A zero char means no value and is left out even under CharAlways.
      if (c == '\0') return true;
      if (slot.encode == FieldEncodeStep::Char && c == slot.defaultValue.integer) return true;
      // '~' closes a field, so as a value it would end the field early.
      if (c == '~') return false;
      writer.PutChar(slot, c);
      return true;
    }
    case FieldEncodeStep::FlagWhenTrue:
      if (MemberAt<bool>(obj, slot.member)) writer.PutChar(slot, '1');
      return true;
    case FieldEncodeStep::FlagWhenFalse:
      if (!MemberAt<bool>(obj, slot.member)) writer.PutChar(slot, '0');
      return true;
    case FieldEncodeStep::FlagAlways:
      writer.PutChar(slot, MemberAt<bool>(obj, slot.member) ? '1' : '0');
      return true;
    case FieldEncodeStep::Real: {
      const double value = MemberAt<double>(obj, slot.member);
      if (value != slot.defaultValue.real) writer.PutReal(slot, value);
      return true;
    }
    case FieldEncodeStep::RealAlways:
      writer.PutReal(slot, MemberAt<double>(obj, slot.member));
      return true;
    case FieldEncodeStep::RealNonNegative: {
      const double value = MemberAt<double>(obj, slot.member);
      if (value >= 0) writer.PutReal(slot, value);
      return true;
    }
    case FieldEncodeStep::Declared: {
      // EncodeOne appends at the end of the string, so the spare bytes must be trimmed first, or
      // they would end up inside the message. The field's index comes from the slot's address,
      // hence slot must be an element of m_slots and not a copy.
      writer.Finish();
      const bool ok =
          EncodeOne(obj, m_fields[static_cast<std::size_t>(&slot - m_slots.data())], out);
      writer.Resume();
      return ok;
    }
    // Reaching this is undefined behaviour, so a new encode step needs its own case above.
    default:
      __builtin_unreachable();
  }
}

// Most fields of a large table sit at their defaults. The fields written only when they differ
// from a default are first compared kind by kind, in tight loops that mark the ones that
// differ; then the marked fields and those with other rules are written in table order.
bool CFieldCoder::Encode(const void* object, CString& out) const {
  const char* const obj = static_cast<const char*>(object);
  std::string& s = out.Str();
  // Where this message starts. Cutting back to it on failure drops the fields already written and
  // leaves the caller's earlier text as it was.
  const std::size_t mark = s.size();
  CFieldWriter writer(s);
  const CFieldSlot* const first = m_slots.data();
  if (m_slots.size() > kMaxMarkedSlots) {
    for (const CFieldSlot* slot = first; slot != first + m_slots.size(); ++slot) {
      if (!EncodeSlot(obj, *slot, writer, out)) {
        s.resize(mark);
        return false;
      }
    }
    writer.Finish();
    return true;
  }
  // Left without initial values; the loop below fills just the words this table uses.
  std::uint64_t visit[kMaxMarkedSlots / 64];
  const std::size_t words = m_alwaysVisited.size();
  // A table may have no fields at all, and then no words to copy.
  for (std::size_t w = 0; w < words; ++w) visit[w] = m_alwaysVisited[w];
  // A check may mark too much, since EncodeSlot tests the field again, but not too little: a field
  // left unmarked is dropped without any error. Each loop must therefore match the condition of
  // its encode step.
  for (const auto& c : m_intChecks) {
    if (MemberAt<int>(obj, c.member) != c.defaultValue) Mark(visit, c.slot);
  }
  for (const auto& c : m_textChecks) {
    if (!MemberAt<CString>(obj, c.member).IsEmpty()) Mark(visit, c.slot);
  }
  for (const auto& c : m_realChecks) {
    if (MemberAt<double>(obj, c.member) != c.defaultValue) Mark(visit, c.slot);
  }
  for (const auto& c : m_charChecks) {
    const char value = MemberAt<char>(obj, c.member);
    if (value != '\0' && value != c.defaultValue) Mark(visit, c.slot);
  }
  for (const auto& c : m_flagChecks) {
    if (MemberAt<bool>(obj, c.member) == c.sentWhen) Mark(visit, c.slot);
  }
  for (std::size_t w = 0; w < words; ++w) {
    // Takes the lowest set bit each time and then clears it, which keeps table order. Bits 2 and 6
    // of word 1 give slots 66 and 70.
    for (std::uint64_t bits = visit[w]; bits; bits &= bits - 1) {
      const CFieldSlot& slot = first[w * 64 + static_cast<std::size_t>(std::countr_zero(bits))];
      if (!EncodeSlot(obj, slot, writer, out)) {
        s.resize(mark);
        return false;
      }
    }
  }
  writer.Finish();
  return true;
}

// Sets members to their defaults whatever their send rule, so fields that are never sent are reset
// too. Text becomes empty, as it has no other default.
void CFieldCoder::Clear(void* obj) const {
  for (const auto& f : m_fields) {
    switch (f.form) {
      case FieldForm::Text:
        MemberAt<CString>(obj, f.member).Empty();
        break;
      case FieldForm::Int:
      case FieldForm::UInt:
        MemberAt<int>(obj, f.member) = static_cast<int>(f.defaultValue);
        break;
      case FieldForm::Char:
        MemberAt<char>(obj, f.member) = static_cast<char>(f.defaultValue);
        break;
      case FieldForm::Flag:
        MemberAt<bool>(obj, f.member) = f.defaultValue != 0;
        break;
      case FieldForm::Real:
      case FieldForm::Price:
        MemberAt<double>(obj, f.member) = f.defaultValue;
        break;
      // Nothing is reset here for a custom field; its members keep their values.
      case FieldForm::Custom:
        break;
    }
  }
}

// Sorts a compiled field into the comparisons Encode runs first, or marks it to be visited
// every time.
void CFieldCoder::AddCheck(const CFieldSlot& slot, std::size_t index) {
  const auto at = static_cast<std::uint16_t>(index);
  switch (slot.encode) {
    // A skipped field gets neither a check nor a mark, so a marked table never visits it.
    case FieldEncodeStep::Skip:
      return;
    case FieldEncodeStep::Int:
    case FieldEncodeStep::UInt:
      m_intChecks.push_back({slot.member, static_cast<int>(slot.defaultValue.integer), at});
      return;
    case FieldEncodeStep::Text:
      m_textChecks.push_back({slot.member, at});
      return;
    case FieldEncodeStep::Real:
      m_realChecks.push_back({slot.member, slot.defaultValue.real, at});
      return;
    case FieldEncodeStep::Char:
      m_charChecks.push_back({slot.member, static_cast<char>(slot.defaultValue.integer), at});
      return;
    case FieldEncodeStep::FlagWhenTrue:
    case FieldEncodeStep::FlagWhenFalse:
      // The flag stored is the value that gets sent: true for FlagWhenTrue, false for
      // FlagWhenFalse.
      m_flagChecks.push_back({slot.member, slot.encode == FieldEncodeStep::FlagWhenTrue, at});
      return;
    // The always, non-negative and declared steps have no comparison list, so EncodeSlot decides
    // about them for every object.
    default:
      Mark(m_alwaysVisited.data(), at);
      return;
  }
}

// The declared field's own coding: prices, custom fields and unusual tags.
bool CFieldCoder::EncodeOne(const char* obj, const CFieldDecl& f, CString& out) const {
  switch (f.form) {
    case FieldForm::Text:
      if (f.send == FieldSend::Never) return true;
      return OrvAppendText(out, f.tag, MemberAt<CString>(obj, f.member), m_maxValueLen);
    case FieldForm::Int: {
      const int value = MemberAt<int>(obj, f.member);
      if (Sent(f, value)) OrvAppendInt(out, f.tag, value);
      return true;
    }
    case FieldForm::UInt: {
      const int value = MemberAt<int>(obj, f.member);
      if (Sent(f, value)) OrvAppendInt(out, f.tag, static_cast<std::uint32_t>(value));
      return true;
    }
    case FieldForm::Char: {
      const char c = MemberAt<char>(obj, f.member);
      if (c == '\0' || f.send == FieldSend::Never) return true;
      // Only Always lets a char equal to its default through, the same choice as in the compiled
      // steps.
      if (f.send != FieldSend::Always && c == static_cast<char>(f.defaultValue)) return true;
      return OrvAppendChar(out, f.tag, c);
    }
    case FieldForm::Flag: {
      const bool b = MemberAt<bool>(obj, f.member);
      if (Sent(f, b ? 1 : 0)) OrvAppendChar(out, f.tag, b ? '1' : '0');
      return true;
    }
    case FieldForm::Real: {
      const double value = MemberAt<double>(obj, f.member);
      if (Sent(f, value)) OrvAppendReal(out, f.tag, value, f.realForm);
      return true;
    }
    case FieldForm::Price: {
      const double value = MemberAt<double>(obj, f.member);
      // The send rule looks at the price as the object holds it, before it is converted to the
      // integer that goes on the wire.
      if (Sent(f, value)) OrvAppendInt(out, f.tag, EncodePrice(value, DisplayOf(obj, f)));
      return true;
    }
    case FieldForm::Custom:
      // Without a write function the field adds nothing and counts as a success; a false from the
      // function makes the whole message fail.
      return f.callWrite ? f.callWrite(f.write, obj, out) : true;
  }
  return true;
}

// Stores one value, already separated from its tag. It returns no result, so a caller does not
// learn from it whether the value was well formed.
void CFieldCoder::DecodeOne(void* obj, const CFieldDecl& f, std::string_view value) {
  switch (f.form) {
    case FieldForm::Text:
      MemberAt<CString>(obj, f.member).Str().assign(value);
      break;
    case FieldForm::Int:
    case FieldForm::UInt:
      // With allBits the number is parsed wide and cut to 32 bits, so "4294967295" becomes -1, the
      // reverse of how an unsigned field is written.
      MemberAt<int>(obj, f.member) =
          f.allBits ? static_cast<int>(static_cast<std::uint32_t>(OrvStrtoll(value, 10)))
                    : OrvFieldToInt(value);
      break;
    case FieldForm::Char:
      // Bytes after the first are ignored. An empty value gives the zero char, which encoding
      // treats as no value.
      MemberAt<char>(obj, f.member) = value.empty() ? '\0' : value[0];
      break;
    case FieldForm::Flag:
      // Present gives true for any value, even "0" or an empty one. For "10", EqualsOne gives
      // false, while the remaining rule looks at the first character and gives true.
      MemberAt<bool>(obj, f.member) = f.flagRead == FlagRead::Present ? true
                                      : f.flagRead == FlagRead::EqualsOne
                                          ? value == "1"
                                          : (!value.empty() && value[0] == '1');
      break;
    case FieldForm::Real:
      MemberAt<double>(obj, f.member) = OrvFieldToReal(value);
      break;
    case FieldForm::Price:
      // The display is taken from the object as it stands now. When it is a member that arrives in
      // the same message, it must be decoded before the price, or the price is converted with the
      // old display.
      MemberAt<double>(obj, f.member) =
          DecodePrice(OrvFieldToInt(value), DisplayOf(static_cast<const char*>(obj), f));
      break;
    case FieldForm::Custom:
      // A custom field without a read function ignores its value.
      if (f.callRead) f.callRead(f.read, obj, value);
      break;
  }
}
