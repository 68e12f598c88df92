#pragma once
// One key of the settings store's key list: where it lives, its value form, its default and the
// member that holds it. The list itself is data (SettingsKeys.cpp); CAppSettings reads, formats
// and writes every key with one piece of code.

#include <type_traits>

#include "platform/base/String.h"
#include "platform/base/Types.h"

class CAppSettings;

enum class SettingsFile : unsigned char { Layout, Global, Defaults };

enum class KeyForm : unsigned char {
  Switch,           // an integer, on when not 0
  SwitchAsInteger,  // read as a switch, kept as an integer 0 or 1
  Integer,
  Amount,     // a decimal number with a point
  Colour,     // "red green blue"
  Text,       // at most 511 characters
  PriceIncs,  // four amounts "a,b,c,d"
  QtyIncs,    // four integers "a,b,c,d"
};

// Where a key's default comes from.
enum class DefaultFrom : unsigned char {
  Constant,
  Key,           // the value of another key as read just before
  KeyMinusOne,   // that value minus 1
  KeyNegated,    // minus that value
  KeyChoice,     // `number` when that switch is on, else `otherwise`
  ResourceText,  // a text of the language pack
};

enum class KeyRule : unsigned char {
  None,
  NotStored,  // an old key: read only for the default of a later key
  NegativeAsZero,
  OffWhenRestricted,  // forced off on restricted stations
  ReadOnce,           // read at the first load only
  HotKeyMode,         // handed to the hot-key table, not stored here
  HotKeyToggle,       // likewise
  Secret,             // kept in the secret store; a copy found in a profile file moves there
};

// What runs right after the key is read.
enum class ThenLoad : unsigned char {
  Nothing,
  ListsAndFirmFiles,  // swipe lists, multi-destination lists, fees, rates, listing exchanges
  LevelOneTabOrder,
  LevelTwoTabOrderAndRoutes,
  QuickOeDestMap,
  PriceTypes,
};

enum class SlotType : unsigned char { None, Bool, Int, Double, Colour, Text, Doubles4, Ints4 };

// The member behind a key.
struct SettingsSlot {
  SlotType type = SlotType::None;
  void* (*at)(CAppSettings&) = nullptr;
};

template <class T>
constexpr SlotType SlotTypeOf() {
  if constexpr (std::is_same_v<T, bool>) return SlotType::Bool;
  if constexpr (std::is_same_v<T, int>) return SlotType::Int;
  if constexpr (std::is_same_v<T, double>) return SlotType::Double;
  if constexpr (std::is_same_v<T, COLORREF>) return SlotType::Colour;
  if constexpr (std::is_same_v<T, CString>) return SlotType::Text;
  if constexpr (std::is_same_v<T, double[4]>) return SlotType::Doubles4;
  if constexpr (std::is_same_v<T, int[4]>) return SlotType::Ints4;
  return SlotType::None;
}

struct SettingsKey {
  SettingsFile file = SettingsFile::Layout;
  const char* section = "";
  const char* key = "";
  KeyForm form = KeyForm::Switch;
  SettingsSlot slot;
  DefaultFrom defaultFrom = DefaultFrom::Constant;
  double number = 0;      // default of a number or switch; KeyChoice: the value when on
  double otherwise = 0;   // KeyChoice: the value when off
  const char* text = "";  // default of a text or colour
  UINT resourceText = 0;
  const char* fromSection = nullptr;  // the key a default is taken from
  const char* fromKey = nullptr;
  KeyRule rule = KeyRule::None;
  ThenLoad then = ThenLoad::Nothing;

  constexpr SettingsKey From(DefaultFrom how, const char* sec, const char* name) const {
    SettingsKey k = *this;
    k.defaultFrom = how;
    k.fromSection = sec;
    k.fromKey = name;
    return k;
  }
  constexpr SettingsKey Choice(const char* sec, const char* name, double on, double off) const {
    SettingsKey k = From(DefaultFrom::KeyChoice, sec, name);
    k.number = on;
    k.otherwise = off;
    return k;
  }
  constexpr SettingsKey Rule(KeyRule r) const {
    SettingsKey k = *this;
    k.rule = r;
    return k;
  }
  constexpr SettingsKey Then(ThenLoad t) const {
    SettingsKey k = *this;
    k.then = t;
    return k;
  }
};
