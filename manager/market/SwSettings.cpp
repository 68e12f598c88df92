#include "manager/market/SwSettings.h"

#include <algorithm>
#include <cstring>
#include <variant>

#include "guilib/settings/ProfileCalls.h"
#include "manager/admin/AppSettings.h"
#include "manager/market/SwColumns.h"
#include "platform/base/Numbers.h"
#include "platform/profile/Profile.h"

namespace {

using Member = std::variant<int SSwSettings::*, bool SSwSettings::*, COLORREF SSwSettings::*,
                            CString SSwSettings::*>;

struct SKey {
  const char* name;
  Member member;
  // Also in the shared defaults section.
  bool shared;
};

// In the order the window reads them.
const SKey kKeys[] = {
    {"Theme", &SSwSettings::theme, true},
    {"FirstColor", &SSwSettings::firstColor, true},
    {"SecondColor", &SSwSettings::secondColor, true},
    {"GridColor", &SSwSettings::gridColor, true},
    {"TextColor", &SSwSettings::textColor, true},
    {"PosColor", &SSwSettings::posColor, true},
    {"NegColor", &SSwSettings::negColor, true},
    {"HighColor", &SSwSettings::highColor, true},
    {"LowColor", &SSwSettings::lowColor, true},
    {"GridLines", &SSwSettings::gridLines, true},
    {"AlertColorBg", &SSwSettings::alertColorBg, true},
    {"AlertColorTxt", &SSwSettings::alertColorTxt, true},
    {"BuyColor", &SSwSettings::buyColor, true},
    {"SellColor", &SSwSettings::sellColor, true},
    {"DayBuyColor", &SSwSettings::dayBuyColor, true},
    {"DaySellColor", &SSwSettings::daySellColor, true},
    {"OpenBuyColor", &SSwSettings::openBuyColor, true},
    {"OpenSellColor", &SSwSettings::openSellColor, true},
    {"OpgIndColor", &SSwSettings::opgIndColor, true},
    {"HiliteSymbol", &SSwSettings::hiliteSymbol, true},
    {"HiliteLast", &SSwSettings::hiliteLast, true},
    {"HiliteBidAsk", &SSwSettings::hiliteBidAsk, true},
    {"HiliteHiLow", &SSwSettings::hiliteHiLow, true},
    {"FiniteHilite", &SSwSettings::finiteHilite, true},
    {"HiliteAll", &SSwSettings::hiliteAll, true},
    {"HiliteDuration", &SSwSettings::hiliteDuration, true},
    {"HiliteType", &SSwSettings::hiliteType, true},
    {"Hilite", &SSwSettings::hiliteScheme, true},
    {"BasedOn", &SSwSettings::basedOn, true},
    {"SortInterval", &SSwSettings::sortInterval, true},
    {"DoubleClkAct", &SSwSettings::doubleClickAction, true},
    {"HiliteAlerts", &SSwSettings::hiliteAlerts, true},
    {"AlertDuration", &SSwSettings::alertDuration, true},
    {"HiliteBuy", &SSwSettings::hiliteBuy, true},
    {"HiliteSell", &SSwSettings::hiliteSell, true},
    {"HiliteOpgInd", &SSwSettings::hiliteOpgInd, true},
    {"HiliteBuyDay", &SSwSettings::hiliteBuyDay, true},
    {"HiliteSellDay", &SSwSettings::hiliteSellDay, true},
    {"HiliteOpenBuy", &SSwSettings::hiliteOpenBuy, true},
    {"HiliteOpenSell", &SSwSettings::hiliteOpenSell, true},
    {"OpgBidAsk", &SSwSettings::opgBidAsk, true},
    {"ColDblClk", &SSwSettings::columnDoubleClick, true},
    {"LocalPrec", &SSwSettings::localPrecision, true},
    {"StockFile", &SSwSettings::stockFile, false},
};

// Keys of older versions, removed on every save.
const char* const kOldKeys[] = {
    "ShowTitle",  "ShowMenu",  "ShowTool",      "ShowStatus", "QtyToOpen", "QtyToClose", "QtyToInc",
    "QtyIsClose", "BuyStp",    "SellStp",       "PriceAsNum", "FlatPrice", "BuyInc",     "SellInc",
    "BuyPrice",   "SellPrice", "ListAcct",      "ListDest",   "ListTif",   "OtcAcct",    "OtcDest",
    "OtcTif",     "Tif",       "DefQuantities", "DefPrices",  "DefListed", "DefOtc",
};

// No key's value can be this text.
constexpr const char* kAbsent = "\x01";
constexpr const char* kDefaultColumns = "0 1 2 3 4 5 6 7 8 9 14";
constexpr int kShownByDefault[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 14};

CString IntText(int value) {
  CString text;
  text.Format("%d", value);
  return text;
}

}  // namespace

SSwSettings::SSwSettings() {
  widths.fill(-1);
  for (int id : kShownByDefault) widths[static_cast<std::size_t>(id)] = SwColumns().Width(id);
  std::array<int, kColumnSlots> order{};
  int given = 0;
  for (int id : kShownByDefault) order[static_cast<std::size_t>(given++)] = id;
  CompleteColumnOrder(order, given);
  columns = order;
}

void SSwSettings::ReadKeys(const char* file, const char* section, bool keepCurrent, bool shared) {
  for (const SKey& key : kKeys) {
    if (shared && !key.shared) continue;
    // Values are read whole, however long they are.
    const CString text = GetProfileText(file, section, key.name, kAbsent);
    const bool present = text != kAbsent;
    if (!present && keepCurrent) continue;
    std::visit(
        [&](auto member) {
          using T = std::remove_cvref_t<decltype(this->*member)>;
          if constexpr (std::is_same_v<T, CString>) {
            this->*member = present ? text : CString();
          } else if constexpr (std::is_same_v<T, COLORREF>) {
            if (present) this->*member = ParseColorText(text.GetString());
          } else if constexpr (std::is_same_v<T, bool>) {
            if (present) this->*member = OrvAtoi(text.Str()) != 0;
          } else {
            if (present) this->*member = OrvAtoi(text.Str());
          }
        },
        key.member);
  }
}

void SSwSettings::ReadColumns(const char* file, const char* section, bool useDefault) {
  ReadIntList(section, "ColWidths", file, widths.data(), kColumnSlots);
  std::array<int, kColumnSlots> order = columns;
  const int given = ReadIntListDef(section, "Columns", useDefault ? kDefaultColumns : "", file,
                                   order.data(), kColumnSlots);
  if (given == 0 && !useDefault) return;
  CompleteColumnOrder(order, given);
  columns = order;
}

void SSwSettings::Load(const char* file, const char* section) {
  *this = SSwSettings();
  ReadKeys(file, section, false, false);
  hiliteSymbols.clear();
  if (!hiliteAll) hiliteSymbols = ParseHiliteSymbols(GetProfileText(file, section, "HiliteSyms"));
  ReadColumns(file, section, true);
  hasFont = ReadFont(section, file, font, nullptr, "");
}

void SSwSettings::LoadShared(const char* file) {
  ReadKeys(file, kSharedSection, true, true);
  ReadColumns(file, kSharedSection, false);
  LOGFONT shared;
  if (ReadFont(kSharedSection, file, shared, nullptr, "")) {
    font = shared;
    hasFont = true;
  }
  if (hiliteType == 1 || !finiteHilite || hiliteAll) hiliteSymbols.clear();
}

CString SSwSettings::KeyText(const void* keyEntry) const {
  const SKey& key = *static_cast<const SKey*>(keyEntry);
  return std::visit(
      [&](auto member) -> CString {
        using T = std::remove_cvref_t<decltype(this->*member)>;
        if constexpr (std::is_same_v<T, CString>) {
          return this->*member;
        } else if constexpr (std::is_same_v<T, COLORREF>) {
          return ColorToText(this->*member);
        } else if constexpr (std::is_same_v<T, bool>) {
          return IntText(this->*member ? 1 : 0);
        } else {
          return IntText(this->*member);
        }
      },
      key.member);
}

void SSwSettings::Save(const char* file, const char* section) const {
  for (const SKey& key : kKeys) WritePrivateProfileString(section, key.name, KeyText(&key), file);
  WritePrivateProfileString(section, "ColumnsConverted", "1", file);
  WritePrivateProfileString(section, "HiliteSyms", HiliteSymbolsText(), file);
  WriteColumns(file, section);
  if (hasFont) WriteFont(section, file, font, nullptr, "");
  for (const char* old : kOldKeys) DeleteProfileKey(file, section, old);
}

void SSwSettings::WriteColumns(const char* file, const char* section) const {
  WriteIntListNonNeg(section, "Columns", file, columns.data(), kDataColumns);
  WriteIntList(section, "ColWidths", file, widths.data(), kDataColumns);
}

void SSwSettings::SaveShared(const char* file, const SSwSettings* previous,
                             bool withColumns) const {
  WritePrivateProfileString(kSharedSection, nullptr, nullptr, file);
  for (const SKey& key : kKeys) {
    if (!key.shared) continue;
    const CString text = KeyText(&key);
    if (previous && previous->KeyText(&key) == text) continue;
    WritePrivateProfileString(kSharedSection, key.name, text, file);
  }
  if (hasFont && (!previous || !previous->hasFont || !SameFont(font, previous->font))) {
    WriteFont(kSharedSection, file, font, nullptr, "");
  }
  if (withColumns) WriteColumns(file, kSharedSection);
}

bool SSwSettings::SameFont(const LOGFONT& a, const LOGFONT& b) {
  return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfWeight == b.lfWeight &&
         a.lfItalic == b.lfItalic && a.lfUnderline == b.lfUnderline &&
         a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
         std::strcmp(a.lfFaceName, b.lfFaceName) == 0;
}

std::set<CString> SSwSettings::ParseHiliteSymbols(const CString& text) {
  std::set<CString> symbols;
  int start = 0;
  while (start < text.GetLength()) {
    const int comma = text.Find(',', start);
    if (comma <= start) break;
    symbols.insert(text.Mid(start, comma - start));
    start = comma + 1;
  }
  return symbols;
}

CString SSwSettings::HiliteSymbolsText() const {
  CString text;
  if (hiliteAll) return text;
  for (const CString& sym : hiliteSymbols) {
    text += sym;
    text += ',';
  }
  return text;
}

int SSwSettings::DisplayPrecision(int programPrecision) const {
  const int local = OrvAtoi(localPrecision.Str());
  return std::min(6, local >= 2 ? local : programPrecision);
}

void SSwSettings::CompleteColumnOrder(std::array<int, kColumnSlots>& order, int given) {
  std::array<bool, kColumnSlots> placed{};
  int kept = 0;
  for (int i = 0; i < std::min(given, kColumnSlots); ++i) {
    const int id = order[static_cast<std::size_t>(i)];
    if (id < 0 || id >= kColumnSlots || placed[static_cast<std::size_t>(id)]) continue;
    placed[static_cast<std::size_t>(id)] = true;
    order[static_cast<std::size_t>(kept++)] = id;
  }
  for (int id = 0; id < kColumnSlots; ++id) {
    if (!placed[static_cast<std::size_t>(id)]) order[static_cast<std::size_t>(kept++)] = id;
  }
}
