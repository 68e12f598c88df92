#pragma once
// A window's settings as a table of keys: each row names a key, the member of the window's
// settings struct that holds it and the form it is stored in. ReadSettings reads every row of
// the table into the struct and WriteSettings writes them back, both in table order. A missing
// key leaves its member as it was, so the struct's initial values are the defaults.
//
//   struct SDeskSettings {
//     bool showOrders = true;
//     int dragQty = 0;
//     CString book;
//   };
//   constexpr SettingsRow<SDeskSettings> kDeskKeys[] = {
//       {"ShowOrders", &SDeskSettings::showOrders},
//       {"DragQty", &SDeskSettings::dragQty},
//       SettingsRow<SDeskSettings>("Book", &SDeskSettings::book).InstanceOnly(),
//   };
//   ReadSettings(CSettingsSection(file, "Desk-1"), kDeskKeys, m_settings);
//
// The form follows the member's type (bool a switch, int an integer, double an amount, COLORREF
// a colour, CString a text; an unsigned member is taken for a colour); a row's modifiers change
// it. A value that several members share in one text ("a,b,c") is a packed row with its own
// reader and writer.

#include <span>
#include <type_traits>
#include <variant>

#include "guilib/settings/SettingsSection.h"
#include "guilib/settings/SettingsText.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

enum class SettingForm : unsigned char {
  Switch,   // an integer, on when not 0; written 1 or 0
  Mark,     // a switch written "1" while on and removed when off
  Integer,  // "%d"
  Amount,   // a decimal number with a point
  Colour,   // "red green blue"
  Text,     // as stored
  Words,    // a text whose English keywords show in the display language
  Packed,   // several members in one text
};

template <class S>
struct SettingsRow {
  using Member =
      std::variant<std::monostate, bool S::*, int S::*, double S::*, COLORREF S::*, CString S::*>;
  // A packed row reads its text (the row's default when the key is missing) into the struct and
  // makes it from the struct.
  using Parse = void (*)(const CString& text, S& settings);
  using Format = CString (*)(const S& settings);

  constexpr SettingsRow(const char* name, bool S::*to)
      : key(name), form(SettingForm::Switch), member(to) {}
  constexpr SettingsRow(const char* name, int S::*to)
      : key(name), form(SettingForm::Integer), member(to) {}
  constexpr SettingsRow(const char* name, double S::*to)
      : key(name), form(SettingForm::Amount), member(to) {}
  constexpr SettingsRow(const char* name, COLORREF S::*to)
      : key(name), form(SettingForm::Colour), member(to) {}
  constexpr SettingsRow(const char* name, CString S::*to)
      : key(name), form(SettingForm::Text), member(to) {}
  constexpr SettingsRow(const char* name, Parse read, Format write, const char* whenMissing = "")
      : key(name), form(SettingForm::Packed), parse(read), format(write), packed(whenMissing) {}

  // A switch kept as a mark.
  constexpr SettingsRow Mark() const {
    if (form != SettingForm::Switch) throw "only a switch is kept as a mark";
    SettingsRow k = *this;
    k.form = SettingForm::Mark;
    return k;
  }
  // A text kept with display-language keywords, cut to `maxChars` characters (0: no limit).
  constexpr SettingsRow Words(int maxChars = 0) const {
    if (form != SettingForm::Text) throw "only a text holds words";
    SettingsRow k = *this;
    k.form = SettingForm::Words;
    k.limit = maxChars;
    return k;
  }
  // A text read into at most `bytes` bytes (never cut inside a character).
  constexpr SettingsRow Room(int bytes) const {
    if (form != SettingForm::Text) throw "only a text has a room";
    SettingsRow k = *this;
    k.limit = bytes;
    return k;
  }
  // The default is the value of `other`, a member of the same type read before this one.
  template <class T>
  constexpr SettingsRow Like(T S::*other) const {
    if (!std::holds_alternative<T S::*>(member)) throw "a default comes from a member of its type";
    return SettingsRow(*this, Member(other));
  }
  // Kept in the sections of open windows only, never in a template section.
  constexpr SettingsRow InstanceOnly() const {
    SettingsRow k = *this;
    k.instanceOnly = true;
    return k;
  }
  // Read here, written by other code.
  constexpr SettingsRow ReadOnly() const {
    SettingsRow k = *this;
    k.readOnly = true;
    return k;
  }
  // An empty text leaves what the file holds.
  constexpr SettingsRow KeepWhenEmpty() const {
    SettingsRow k = *this;
    k.keepWhenEmpty = true;
    return k;
  }

  template <class T>
  constexpr bool Holds(T S::*to) const {
    return std::holds_alternative<T S::*>(member) && std::get<T S::*>(member) == to;
  }

  const char* key;
  SettingForm form;
  Member member;
  Member like;
  Parse parse = nullptr;
  Format format = nullptr;
  const char* packed = "";
  int limit = 0;
  bool instanceOnly = false;
  bool readOnly = false;
  bool keepWhenEmpty = false;

 private:
  // A variant changes its alternative only outside constant evaluation on some libraries, so
  // the default's member is set when the row is made.
  constexpr SettingsRow(const SettingsRow& from, Member likeMember)
      : key(from.key),
        form(from.form),
        member(from.member),
        like(likeMember),
        parse(from.parse),
        format(from.format),
        packed(from.packed),
        limit(from.limit),
        instanceOnly(from.instanceOnly),
        readOnly(from.readOnly),
        keepWhenEmpty(from.keepWhenEmpty) {}
};

template <class S>
using SettingsTable = std::span<const SettingsRow<S>>;

namespace settings_detail {

template <class T, class S>
T& At(const SettingsRow<S>& row, S& settings) {
  return settings.*std::get<T S::*>(row.member);
}

template <class T, class S>
const T& Get(const SettingsRow<S>& row, const S& settings) {
  return settings.*std::get<T S::*>(row.member);
}

template <class T, class S>
T DefaultOf(const SettingsRow<S>& row, const S& settings) {
  const auto* like = std::get_if<T S::*>(&row.like);
  return settings.*(like ? *like : std::get<T S::*>(row.member));
}

}  // namespace settings_detail

// One row into the struct.
template <class S>
void ReadSetting(const CSettingsSection& section, const SettingsRow<S>& row, S& settings) {
  using namespace settings_detail;
  const char* key = row.key;
  switch (row.form) {
    case SettingForm::Switch:
    case SettingForm::Mark:
      At<bool>(row, settings) = section.Switch(key, DefaultOf<bool>(row, settings));
      break;
    case SettingForm::Integer:
      At<int>(row, settings) = section.Int(key, DefaultOf<int>(row, settings));
      break;
    case SettingForm::Amount:
      At<double>(row, settings) = section.Amount(key, DefaultOf<double>(row, settings));
      break;
    case SettingForm::Colour:
      At<COLORREF>(row, settings) = section.Colour(key, DefaultOf<COLORREF>(row, settings));
      break;
    case SettingForm::Text:
      At<CString>(row, settings) =
          CutToBytes(section.Text(key, DefaultOf<CString>(row, settings)), row.limit);
      break;
    case SettingForm::Words:
      At<CString>(row, settings) = section.Words(key, DefaultOf<CString>(row, settings), row.limit);
      break;
    case SettingForm::Packed:
      row.parse(section.Text(key, row.packed), settings);
      break;
  }
}

// One row from the struct; true when the file took it (or the row is not written here).
template <class S>
bool WriteSetting(const CSettingsSection& section, const SettingsRow<S>& row, const S& settings) {
  if (row.readOnly || (row.instanceOnly && section.IsTemplate())) return true;
  using settings_detail::Get;
  const char* key = row.key;
  switch (row.form) {
    case SettingForm::Switch:
      return section.SetSwitch(key, Get<bool>(row, settings));
    case SettingForm::Mark:
      return section.SetMark(key, Get<bool>(row, settings));
    case SettingForm::Integer:
      return section.SetInt(key, Get<int>(row, settings));
    case SettingForm::Amount:
      return section.SetAmount(key, Get<double>(row, settings));
    case SettingForm::Colour:
      return section.SetColour(key, Get<COLORREF>(row, settings));
    case SettingForm::Text: {
      const CString& text = Get<CString>(row, settings);
      return row.keepWhenEmpty && text.IsEmpty() ? true : section.SetText(key, text);
    }
    case SettingForm::Words:
      return section.SetWords(key, Get<CString>(row, settings));
    case SettingForm::Packed:
      return section.SetText(key, row.format(settings));
  }
  return false;
}

// Every row in table order; rows kept outside template sections only are skipped in one.
template <class S>
void ReadSettings(const CSettingsSection& section, SettingsTable<std::type_identity_t<S>> table,
                  S& settings) {
  for (const SettingsRow<S>& row : table) {
    if (row.instanceOnly && section.IsTemplate()) continue;
    ReadSetting(section, row, settings);
  }
}

// True when the file took every row.
template <class S>
bool WriteSettings(const CSettingsSection& section, SettingsTable<std::type_identity_t<S>> table,
                   const S& settings) {
  bool written = true;
  for (const SettingsRow<S>& row : table) written = WriteSetting(section, row, settings) && written;
  return written;
}

// The row of one member, null when the table has none.
template <class S, class T>
const SettingsRow<S>* FindSetting(SettingsTable<std::type_identity_t<S>> table, T S::*member) {
  for (const SettingsRow<S>& row : table) {
    if (row.Holds(member)) return &row;
  }
  return nullptr;
}

// The one key of `member`: written now, whatever the rest of the struct holds.
template <class S, class T>
bool WriteSetting(const CSettingsSection& section, SettingsTable<std::type_identity_t<S>> table,
                  T S::*member, const S& settings) {
  const SettingsRow<S>* row = FindSetting(table, member);
  return row && WriteSetting(section, *row, settings);
}
