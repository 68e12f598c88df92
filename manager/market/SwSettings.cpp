/*
 * Keeps the stock watch window's settings in sections of a settings file. A table of rows ties key
 * names to members of the settings, so loading, saving and comparing run over the same list, while
 * columns, widths, font and highlighted symbols are handled by hand beside it. A window's own
 * section is rebuilt from defaults on load, whereas the shared section is laid over the values
 * already held and may store only what differs from an earlier state. The frame's placement and
 * bars have two small tables of their own, some rows using parse and format functions instead of
 * plain members.
 */
#include "manager/market/SwSettings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <variant>

#include "guilib/settings/SettingsSection.h"
#include "guilib/settings/SettingsTable.h"
#include "manager/admin/AppSettings.h"
#include "manager/market/SwColumns.h"
#include "platform/base/Numbers.h"

namespace {

using SwKey = SettingsRow<SSwSettings>;

// In the order the window reads them; the shared defaults section holds all but the list file,
// the last.
constexpr SwKey kSwKeys[] = {
    {"Theme", &SSwSettings::theme},
    {"FirstColor", &SSwSettings::firstColor},
    {"SecondColor", &SSwSettings::secondColor},
    {"GridColor", &SSwSettings::gridColor},
    {"TextColor", &SSwSettings::textColor},
    {"PosColor", &SSwSettings::posColor},
    {"NegColor", &SSwSettings::negColor},
    {"HighColor", &SSwSettings::highColor},
    {"LowColor", &SSwSettings::lowColor},
    {"GridLines", &SSwSettings::gridLines},
    {"AlertColorBg", &SSwSettings::alertColorBg},
    {"AlertColorTxt", &SSwSettings::alertColorTxt},
    {"BuyColor", &SSwSettings::buyColor},
    {"SellColor", &SSwSettings::sellColor},
    {"DayBuyColor", &SSwSettings::dayBuyColor},
    {"DaySellColor", &SSwSettings::daySellColor},
    {"OpenBuyColor", &SSwSettings::openBuyColor},
    {"OpenSellColor", &SSwSettings::openSellColor},
    {"OpgIndColor", &SSwSettings::opgIndColor},
    {"HiliteSymbol", &SSwSettings::hiliteSymbol},
    {"HiliteLast", &SSwSettings::hiliteLast},
    {"HiliteBidAsk", &SSwSettings::hiliteBidAsk},
    {"HiliteHiLow", &SSwSettings::hiliteHiLow},
    {"FiniteHilite", &SSwSettings::finiteHilite},
    {"HiliteAll", &SSwSettings::hiliteAll},
    {"HiliteDuration", &SSwSettings::hiliteDuration},
    {"HiliteType", &SSwSettings::hiliteType},
    {"Hilite", &SSwSettings::hiliteScheme},
    {"BasedOn", &SSwSettings::basedOn},
    {"SortInterval", &SSwSettings::sortInterval},
    {"DoubleClkAct", &SSwSettings::doubleClickAction},
    {"HiliteAlerts", &SSwSettings::hiliteAlerts},
    {"AlertDuration", &SSwSettings::alertDuration},
    {"HiliteBuy", &SSwSettings::hiliteBuy},
    {"HiliteSell", &SSwSettings::hiliteSell},
    {"HiliteOpgInd", &SSwSettings::hiliteOpgInd},
    {"HiliteBuyDay", &SSwSettings::hiliteBuyDay},
    {"HiliteSellDay", &SSwSettings::hiliteSellDay},
    {"HiliteOpenBuy", &SSwSettings::hiliteOpenBuy},
    {"HiliteOpenSell", &SSwSettings::hiliteOpenSell},
    {"OpgBidAsk", &SSwSettings::opgBidAsk},
    {"ColDblClk", &SSwSettings::columnDoubleClick},
    {"LocalPrec", &SSwSettings::localPrecision},
    {"StockFile", &SSwSettings::stockFile},
};

SettingsTable<SSwSettings> SharedSwKeys() {
  // Dropping the last row is what keeps the list file out of the shared section, so a new key must
  // go above StockFile in the table.
  return SettingsTable<SSwSettings>(kSwKeys).first(std::size(kSwKeys) - 1);
}

bool SameSwSetting(const SwKey& key, const SSwSettings& a, const SSwSettings& b) {
  return std::visit(
      [&](auto member) {
        // A row without a member pointer has nothing to compare and counts as the same, so
        // SaveShared with a previous state skips it.
        if constexpr (std::is_same_v<decltype(member), std::monostate>) {
          return true;
        } else {
          return a.*member == b.*member;
        }
      },
      key.member);
}

// Keys of older versions, removed on every save.
const char* const kOldKeys[] = {
    "ShowTitle",  "ShowMenu",  "ShowTool",      "ShowStatus", "QtyToOpen", "QtyToClose", "QtyToInc",
    "QtyIsClose", "BuyStp",    "SellStp",       "PriceAsNum", "FlatPrice", "BuyInc",     "SellInc",
    "BuyPrice",   "SellPrice", "ListAcct",      "ListDest",   "ListTif",   "OtcAcct",    "OtcDest",
    "OtcTif",     "Tif",       "DefQuantities", "DefPrices",  "DefListed", "DefOtc",
};

// The same ids as kShownByDefault, as the text ReadColumns falls back on; change both together.
constexpr const char* kDefaultColumns = "0 1 2 3 4 5 6 7 8 9 14";
constexpr int kShownByDefault[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 14};

}  // namespace

SSwSettings::SSwSettings() {
  // Widths are indexed by column id, while the order array is indexed by place. Columns outside
  // the default set start at -1.
  widths.fill(-1);
  for (int id : kShownByDefault) widths[static_cast<std::size_t>(id)] = SwColumns().Width(id);
  std::array<int, kColumnSlots> order{};
  int given = 0;
  for (int id : kShownByDefault) order[static_cast<std::size_t>(given++)] = id;
  CompleteColumnOrder(order, given);
  columns = order;
}

// The order is read into a copy and repaired before it is stored, so columns always receives a
// full order. Without useDefault, a section that gives no order leaves the present one alone.
void SSwSettings::ReadColumns(const CSettingsSection& section, bool useDefault) {
  section.IntList("ColWidths", "", widths.data(), kColumnSlots);
  std::array<int, kColumnSlots> order = columns;
  const int given =
      section.IntList("Columns", useDefault ? kDefaultColumns : "", order.data(), kColumnSlots);
  if (given == 0 && !useDefault) return;
  CompleteColumnOrder(order, given);
  columns = order;
}

void SSwSettings::Load(const char* file, const char* section) {
  *this = SSwSettings();
  const CSettingsSection keys(file, section);
  ReadSettings(keys, kSwKeys, *this);
  hiliteSymbols.clear();
  // Needs hiliteAll to be read already: when all symbols are highlighted, the stored list is
  // ignored.
  if (!hiliteAll) hiliteSymbols = ParseHiliteSymbols(keys.Text("HiliteSyms"));
  ReadColumns(keys, true);
  hasFont = keys.Font(font, nullptr, "");
}

void SSwSettings::LoadShared(const char* file) {
  // A key the shared section lacks keeps the value held now.
  const CSettingsSection shared(file, kSharedSection);
  ReadSettings(shared, SharedSwKeys(), *this);
  ReadColumns(shared, false);
  // Read into a local first, so a shared section without a font leaves the window's own font and
  // hasFont as they were.
  LOGFONT sharedFont;
  if (shared.Font(sharedFont, nullptr, "")) {
    font = sharedFont;
    hasFont = true;
  }
  // The symbol list is kept only while highlighting is on, limited in time and not set to all
  // symbols; the shared values just read may have ended that.
  if (hiliteType == kHiliteNone || !finiteHilite || hiliteAll) hiliteSymbols.clear();
}

void SSwSettings::Save(const char* file, const char* section) const {
  const CSettingsSection keys(file, section);
  WriteSettings(keys, kSwKeys, *this);
  keys.SetText("ColumnsConverted", "1");
  keys.SetText("HiliteSyms", HiliteSymbolsText());
  WriteColumns(keys);
  if (hasFont) keys.SetFont(font, nullptr, "");
  // These include ShowTitle, ShowMenu and ShowStatus, which SSwFrameSettings::Load still reads.
  // After a save to the same section, only ControlBars can carry those bars.
  for (const char* old : kOldKeys) keys.Remove(old);
}

void SSwSettings::WriteColumns(const CSettingsSection& section) const {
  // An id left beyond the places written here is not lost: CompleteColumnOrder appends it at the
  // next load.
  section.SetIntListNonNeg("Columns", columns.data(), kDataColumns);
  section.SetIntList("ColWidths", widths.data(), kDataColumns);
}

void SSwSettings::SaveShared(const char* file, const SSwSettings* previous,
                             bool withColumns) const {
  const CSettingsSection shared(file, kSharedSection);
  // Emptying the section first matters because settings equal to previous are skipped below;
  // otherwise their values from an earlier save would remain. It also drops stored columns when
  // withColumns is false. A null previous writes every shared key.
  shared.RemoveAll();
  for (const SwKey& key : SharedSwKeys()) {
    if (previous && SameSwSetting(key, *this, *previous)) continue;
    WriteSetting(shared, key, *this);
  }
  if (hasFont && (!previous || !previous->hasFont || !SameFont(font, previous->font))) {
    shared.SetFont(font, nullptr, "");
  }
  if (withColumns) WriteColumns(shared);
}

bool SSwSettings::SameFont(const LOGFONT& a, const LOGFONT& b) {
  // Compares chosen fields, not the whole structure; the face name is compared as a string because
  // bytes after its terminator may differ.
  return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfWeight == b.lfWeight &&
         a.lfItalic == b.lfItalic && a.lfUnderline == b.lfUnderline &&
         a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
         std::strcmp(a.lfFaceName, b.lfFaceName) == 0;
}

// Each symbol must be closed by a comma, as HiliteSymbolsText writes it. "A,B," gives A and B, but
// "A,B" gives only A, and an empty entry ends the parse, so "A,,B," also gives only A.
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

// A local precision below 2 means the program's is used, and either is capped at 6: with a program
// precision of 4, local 1 gives 4, local 3 gives 3 and local 8 gives 6.
int SSwSettings::DisplayPrecision(int programPrecision) const {
  const int local = OrvAtoi(localPrecision.Str());
  return std::min(6, local >= 2 ? local : programPrecision);
}

// Turns the first given entries into a full order holding each id once. Ids out of range and
// repeats are dropped, then the missing ids follow in ascending order: given 3 entries 4, 4, -1,
// the result is 4, 0, 1, 2, 3, 5 and so on.
void SSwSettings::CompleteColumnOrder(std::array<int, kColumnSlots>& order, int given) {
  std::array<bool, kColumnSlots> placed{};
  int kept = 0;
  for (int i = 0; i < std::min(given, kColumnSlots); ++i) {
    const int id = order[static_cast<std::size_t>(i)];
    if (id < 0 || id >= kColumnSlots || placed[static_cast<std::size_t>(id)]) continue;
    placed[static_cast<std::size_t>(id)] = true;
    // Compacting in place works because kept never passes i, so no unread entry is overwritten.
    order[static_cast<std::size_t>(kept++)] = id;
  }
  for (int id = 0; id < kColumnSlots; ++id) {
    if (!placed[static_cast<std::size_t>(id)]) order[static_cast<std::size_t>(kept++)] = id;
  }
}

// --- The frame's keys ----------------------------------------------------------------------------

namespace {

using SwFrameKey = SettingsRow<SSwFrameSettings>;

void ParseOrderDialogPos(const CString& text, SSwFrameSettings& settings) {
  int x = 0;
  int y = 0;
  // Both numbers must parse; otherwise the position and its flag stay untouched.
  if (std::sscanf(text.GetString(), "%d %d", &x, &y) != 2) return;
  settings.orderDialogPos = CPoint(x, y);
  settings.hasOrderDialogPos = true;
}

CString FormatOrderDialogPos(const SSwFrameSettings& settings) {
  CString text;
  text.Format("%d %d", settings.orderDialogPos.x, settings.orderDialogPos.y);
  return text;
}

// The list as a whole replaces the older single keys; a short list leaves its missing places
// as none shown, the header as shown.
void ParseBars(const CString& text, SSwFrameSettings& settings) {
  if (text.IsEmpty()) return;
  auto& bars = settings.bars;
  // Set before the scan, since sscanf leaves unmatched places alone: "1,1" gives 1, 1, 0, 0, 1.
  bars = {0, 0, 0, 0, 1};
  std::sscanf(text.GetString(), "%d,%d,%d,%d,%d", &bars[0], &bars[1], &bars[2], &bars[3], &bars[4]);
}

CString FormatBars(const SSwFrameSettings& settings) {
  const auto& bars = settings.bars;
  CString text;
  text.Format("%d,%d,%d,%d,%d", bars[0], bars[1], bars[2], bars[3], bars[4]);
  return text;
}

// The older single keys of the bars; an empty one is shown as a missing one.
template <int Place, int Shown>
void ParseBar(const CString& text, SSwFrameSettings& settings) {
  settings.bars[Place] = text.IsEmpty() ? Shown : OrvAtoi(text.Str());
}

CString NoBarText(const SSwFrameSettings&) { return {}; }

constexpr SwFrameKey kSwPlaceKeys[] = {
    SwFrameKey("LinkGroup", &SSwFrameSettings::linkGroup).InstanceOnly(),
    SwFrameKey("Topmost", &SSwFrameSettings::topmost).InstanceOnly(),
    SwFrameKey("Tabstop", &SSwFrameSettings::tabStop).InstanceOnly(),
    SwFrameKey("OeDlgPos", &ParseOrderDialogPos, &FormatOrderDialogPos).InstanceOnly(),
};

// ControlBars stays after the single keys so that a stored list overrides them. Place 2 has no
// single key and comes only from the list.
constexpr SwFrameKey kSwBarKeys[] = {
    SwFrameKey("ShowTitle", &ParseBar<0, 1>, &NoBarText).ReadOnly(),
    SwFrameKey("ShowMenu", &ParseBar<1, 1>, &NoBarText).ReadOnly(),
    SwFrameKey("ShowStatus", &ParseBar<3, 0>, &NoBarText).ReadOnly(),
    SwFrameKey("ShowHeader", &ParseBar<4, 1>, &NoBarText).ReadOnly(),
    {"ControlBars", &ParseBars, &FormatBars},
};

}  // namespace

// Unlike SSwSettings::Load, this does not reset the object first, so whatever a parser declines to
// set keeps its earlier value.
void SSwFrameSettings::Load(const char* file, const char* section) {
  const CSettingsSection keys(file, section);
  ReadSettings(keys, kSwPlaceKeys, *this);
  ReadSettings(keys, kSwBarKeys, *this);
}

void SSwFrameSettings::SavePlace(const char* file, const char* section) const {
  WriteSettings(CSettingsSection(file, section), kSwPlaceKeys, *this);
}

// Separate from SavePlace, so the bars can be stored without rewriting the placement keys.
void SSwFrameSettings::SaveBars(const char* file, const char* section) const {
  WriteSettings(CSettingsSection(file, section), kSwBarKeys, *this);
}
