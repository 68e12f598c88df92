#pragma once
// The packed values of the level-1 ticket's settings section, read and written without the
// process locale: "DefQuantities", "DefPrices", "DefListed"/"DefOtc", the integer lists
// "Columns"/"ColWidths" and "WindowPos". The layout file may come from another machine, so every
// value is read with bounds: a value that does not scan, or a word longer than its room, leaves
// the caller's value as it was.

#include <array>
#include <optional>

#include "platform/base/String.h"
#include "platform/base/Types.h"

class CSettingsSection;
struct SWindowPlaceRules;

namespace l1 {

// The room of a price word and of a broker name.
constexpr int kWordRoom = 25;

struct SDefPrices {
  CString flat;
  CString buy;
  CString sell;
  double buyInc = 0;
  double sellInc = 0;
  int buyStp = 0;
  int sellStp = 0;
  bool asNumber = false;
};

// " %s, %s, %s,%.6lf,%.6lf,%d,%d,%d".
CString FormatDefPrices(const SDefPrices& prices);
// False, `prices` untouched, when the text does not hold the eight fields or a word is longer
// than its room.
bool ParseDefPrices(const CString& text, SDefPrices& prices);

// The mini ticket's shorter form, " %s, %s, %s,%.6lf,%.6lf": flat, buy and sell words of at
// most `room` characters and the two offsets; false, `prices` untouched, as above.
CString FormatShortDefPrices(const SDefPrices& prices);
bool ParseShortDefPrices(const CString& text, SDefPrices& prices, int room);

// " x, x, x, %s": the broker is the fourth field and runs to the end of the text.
CString FormatDefBroker(const CString& broker);
bool ParseDefBroker(const CString& text, CString& broker);

struct SDefQuantities {
  int toOpen = 0;
  int toClose = 0;
  int toInc = 0;
  bool isClose = false;
};
CString FormatDefQuantities(const SDefQuantities& quantities);
// The numbers read are taken (a flag that is absent counts as 0); false when the first does not
// scan.
bool ParseDefQuantities(const CString& text, SDefQuantities& quantities);

// Up to `count` integers separated by blanks; the number read, -1 when the text holds something
// else first. Entries after those read are untouched.
int ParseIntList(const CString& text, int* values, int count);
CString FormatIntList(const int* values, int count);

// "Columns": the order read, every later entry up to index 25 its own index; an index outside
// the quote columns ends the list.
void ParseColumnOrder(const CString& text, std::array<int, 27>& order);

// "%d %d %d %d", left, top, right, bottom; none unless four numbers make a non-empty rectangle
// of a sane size (WindowPlaceRules).
std::optional<CRect> ParseWindowPos(const CString& text);
const SWindowPlaceRules& WindowPlaceRules();

struct SHilite;
// The highlighting the ticket follows: the stock watch's keys in `watch`, with the stock watch's
// defaults where a key is missing.
SHilite ReadHilite(const CSettingsSection& watch);

}  // namespace l1
