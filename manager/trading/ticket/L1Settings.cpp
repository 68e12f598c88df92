/*
 * Converts the ticket's packed settings strings to structs and arrays and back. Comma lists are
 * cut by Fields and read field by field with Number and Word, while blank-separated lists go
 * through ParseIntList. The price parsers fill a copy and assign it at the end, so a bad field
 * late in the text changes nothing; quantities, integer lists and the column order keep the
 * leading part that did scan. The Format functions write the layouts that the matching parsers
 * read.
 */
#include "manager/trading/ticket/L1Settings.h"

#include <charconv>
#include <string_view>
#include <system_error>
#include <vector>

#include "guilib/settings/SettingsTable.h"
#include "manager/core/frame/BaseFrame.h"
#include "manager/trading/ticket/L1QuoteCells.h"
#include "platform/base/Numbers.h"

namespace l1 {

namespace {

std::string_view TrimView(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// The text cut at commas into at most `count` fields; the last field runs to the end.
std::vector<std::string_view> Fields(std::string_view text, std::size_t count) {
  std::vector<std::string_view> fields;
  // Stops one cut short of `count`, so commas inside the last field survive: with count 4, " x, x,
  // x, A,B" gives three " x" fields and " A,B".
  while (fields.size() + 1 < count) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) break;
    fields.push_back(text.substr(0, comma));
    text.remove_prefix(comma + 1);
  }
  fields.push_back(text);
  return fields;
}

// The whole trimmed field must be used up, so "12a" and an empty field fail and leave `value`
// alone. from_chars takes no leading plus sign, hence its removal first.
template <typename T>
bool Number(std::string_view text, T& value) {
  text = TrimView(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  T read{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), read);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return false;
  value = read;
  return true;
}

// An empty word is a word: a ticket without a flat price word writes one.
bool Word(std::string_view field, CString& word, int room = kWordRoom) {
  field = TrimView(field);
  // The length is measured after trimming. With room 25, a word of 25 characters passes and one of
  // 26 is refused whole rather than shortened.
  if (static_cast<int>(field.size()) > room) return false;
  word = CString(std::string(field));
  return true;
}

}  // namespace

CString FormatDefPrices(const SDefPrices& p) {
  CString text;
  text.Format(" %s, %s, %s,%s,%s,%d,%d,%d", p.flat.GetString(), p.buy.GetString(),
              p.sell.GetString(), FormatFixed(p.buyInc, 6).c_str(),
              FormatFixed(p.sellInc, 6).c_str(), p.buyStp, p.sellStp, p.asNumber ? 1 : 0);
  return text;
}

bool ParseDefPrices(const CString& text, SDefPrices& prices) {
  const auto fields = Fields(text.Str(), 8);
  // Seven fields are enough. Without the eighth the flag counts as 0, so asNumber becomes false
  // instead of keeping the caller's value.
  if (fields.size() < 7) return false;
  SDefPrices read = prices;
  int asNumber = 0;
  if (!Word(fields[0], read.flat) || !Word(fields[1], read.buy) || !Word(fields[2], read.sell) ||
      !Number(fields[3], read.buyInc) || !Number(fields[4], read.sellInc) ||
      !Number(fields[5], read.buyStp) || !Number(fields[6], read.sellStp)) {
    return false;
  }
  if (fields.size() == 8 && !Number(fields[7], asNumber)) return false;
  read.asNumber = asNumber != 0;
  prices = read;
  return true;
}

CString FormatShortDefPrices(const SDefPrices& p) {
  CString text;
  text.Format(" %s, %s, %s,%s,%s", p.flat.GetString(), p.buy.GetString(), p.sell.GetString(),
              FormatFixed(p.buyInc, 6).c_str(), FormatFixed(p.sellInc, 6).c_str());
  return text;
}

bool ParseShortDefPrices(const CString& text, SDefPrices& prices, int room) {
  const auto fields = Fields(text.Str(), 5);
  if (fields.size() < 5) return false;
  SDefPrices read = prices;
  if (!Word(fields[0], read.flat, room) || !Word(fields[1], read.buy, room) ||
      !Word(fields[2], read.sell, room) || !Number(fields[3], read.buyInc) ||
      !Number(fields[4], read.sellInc)) {
    return false;
  }
  prices = read;
  return true;
}

CString FormatDefBroker(const CString& broker) { return " x, x, x, " + broker; }

bool ParseDefBroker(const CString& text, CString& broker) {
  const auto fields = Fields(text.Str(), 4);
  if (fields.size() < 4) return false;
  // The name is the uncut last field and may hold commas. The three fields before it are not
  // looked at.
  const std::string_view rest = TrimView(fields[3]);
  if (static_cast<int>(rest.size()) > kWordRoom) return false;
  broker = CString(std::string(rest));
  return true;
}

CString FormatDefQuantities(const SDefQuantities& q) {
  CString text;
  text.Format("%d,%d,%d,%d", q.toOpen, q.toClose, q.toInc, q.isClose ? 1 : 0);
  return text;
}

bool ParseDefQuantities(const CString& text, SDefQuantities& quantities) {
  const auto fields = Fields(text.Str(), 4);
  // Seeded with the caller's numbers, so "100,200" changes toOpen and toClose and leaves toInc.
  // The flag's slot starts at 0 instead, which clears isClose when the flag is absent.
  int values[4] = {quantities.toOpen, quantities.toClose, quantities.toInc, 0};
  std::size_t read = 0;
  while (read < fields.size() && Number(fields[read], values[read])) ++read;
  if (read == 0) return false;
  quantities.toOpen = values[0];
  quantities.toClose = values[1];
  quantities.toInc = values[2];
  quantities.isClose = values[3] != 0;
  return true;
}

int ParseIntList(const CString& text, int* values, int count) {
  std::string_view rest = TrimView(text.Str());
  int read = 0;
  // "10 20 x" stores 10 and 20 and returns 2, "x 10" returns -1, and an empty text returns 0.
  while (!rest.empty() && read < count) {
    const std::size_t blank = rest.find_first_of(" \t");
    const std::string_view token = rest.substr(0, blank);
    int value = 0;
    if (!Number(token, value)) return read == 0 ? -1 : read;
    values[read++] = value;
    if (blank == std::string_view::npos) break;
    rest = TrimView(rest.substr(blank));
  }
  return read;
}

CString FormatIntList(const int* values, int count) {
  CString text;
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += ' ';
    text += CString(std::to_string(values[i]));
  }
  return text;
}

void ParseColumnOrder(const CString& text, std::array<int, 27>& order) {
  // For "3 1 40 2" four numbers are read, 40 cuts the count to two, and the order becomes 3, 1, 2,
  // 3, 4 and so on. Slot 26 is not read from the text.
  int read = ParseIntList(text, order.data(), 26);
  if (read < 0) read = 0;
  // An index that names no quote column ends what is taken.
  for (int i = 0; i < read; ++i) {
    if (order[static_cast<std::size_t>(i)] < 0 || order[static_cast<std::size_t>(i)] > 25) {
      read = i;
      break;
    }
  }
  for (int i = read; i < 26; ++i) order[static_cast<std::size_t>(i)] = i;
  order[26] = 26;
}

std::optional<CRect> ParseWindowPos(const CString& text) {
  return CBaseFrame::ParseSavedPlace(text, WindowPlaceRules());
}

const SWindowPlaceRules& WindowPlaceRules() {
  // Built on the first call and kept for the program's run, so the returned reference stays valid.
  static const SWindowPlaceRules rules{.needsArea = true, .largest = 20000};
  return rules;
}

namespace {

// A highlight member is read from the section through its row here.
constexpr SettingsRow<SHilite> kTicketHiliteKeys[] = {
    {"HiliteType", &SHilite::hiliteType}, {"Hilite", &SHilite::hilite},
    {"BasedOn", &SHilite::basedOn},       {"HiliteDuration", &SHilite::duration},
    {"FiniteHilite", &SHilite::finite},   {"HiliteSymbol", &SHilite::symbol},
    {"HiliteLast", &SHilite::last},       {"HiliteBidAsk", &SHilite::bidAsk},
    {"HiliteHiLow", &SHilite::hiLow},     {"HiliteAlerts", &SHilite::alerts},
    {"HiliteBuy", &SHilite::buy},         {"HiliteSell", &SHilite::sell},
    {"HiliteOpgInd", &SHilite::opgInd},   {"HiliteBuyDay", &SHilite::buyDay},
    {"HiliteSellDay", &SHilite::sellDay},
};

}  // namespace

SHilite ReadHilite(const CSettingsSection& watch) {
  SHilite hilite;
  hilite.hiliteType = 3;
  hilite.hilite = 3;
  hilite.basedOn = 3;
  hilite.bidAsk = true;
  ReadSettings(watch, kTicketHiliteKeys, hilite);
  return hilite;
}

}  // namespace l1
