#pragma once
// SL2Settings: what a level 2 window keeps in its section "LevelTwo-%d": the books it shows, the
// row order and filters, the local price scale and the order-entry defaults, with the symbol it
// showed last. A section with "-0" in its name holds the defaults of new windows and lives in
// ".\$OrvDef.ini"; every other one lives in the layout file.
//
// Values are read and written through one table of keys; numbers are parsed in the C locale,
// whatever the process's locale, and a text that is no number keeps the default.

#include <array>
#include <map>
#include <utility>
#include <vector>

#include "guilib/settings/OrvColumn.h"
#include "manager/admin/SettingsChange.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

struct SL2Settings {
  // The nine stored themes, in the order of their keys (kThemeKeys): six level backgrounds and
  // the text colour of every level.
  static constexpr int kStoredThemes = 9;
  using ThemeColors = std::array<COLORREF, 7>;
  static const std::array<ThemeColors, kStoredThemes> kBuiltInThemes;
  static const char* const kThemeKeys[kStoredThemes];
  // The column slots each grid keeps ("BidCols"/"BidWidths", "AskCols"/"AskWidths").
  static constexpr int kColumnSlots = 8;

  // ---- The look: theme 0 is the custom colours, 1 to 10 the stored and built-in themes.
  int theme = 4;
  bool flipColors = false;
  bool gridLines = false;
  std::array<COLORREF, 6> customColors{};
  COLORREF textColor = RGB(230, 230, 230);
  COLORREF gridColor = RGB(64, 64, 64);
  std::array<ThemeColors, kStoredThemes> themes = kBuiltInThemes;
  // Own-order colours, kept for the settings pages (the book holds no own-order rows).
  COLORREF orderBack = RGB(0, 128, 0);
  COLORREF orderText = RGB(230, 230, 230);
  COLORREF svrStpBack = RGB(0, 128, 0);
  COLORREF svrStpText = RGB(230, 230, 230);
  COLORREF stpBack = RGB(0, 128, 0);
  COLORREF stpText = RGB(230, 230, 230);
  bool showScroll = false;
  bool showHeader = false;
  bool toolTips = false;
  bool autosizeCols = true;
  bool includeOrders = false;
  bool hiliteOrders = false;
  bool displayOrderAcct = false;
  bool updatePrice = false;
  // The columns of each grid: the column kind (0 to 6) and its width; a width of 0 hides it.
  std::array<COrvColumn, kColumnSlots> bidCols = DefaultColumns();
  std::array<COrvColumn, kColumnSlots> askCols = DefaultColumns();
  static std::array<COrvColumn, kColumnSlots> DefaultColumns();

  bool showLevel2 = true;
  bool showSeconds = false;
  bool secondSort = false;
  bool filterOddLot = false;
  bool entireBook = true;
  bool totalView = true;
  // The bars shown ("DialogBars": level 1, order entry, best bid and offer, open orders, hot
  // keys, extra quote, depth; the desk bar always starts hidden), and the order-entry bar's
  // third row.
  bool showLevelOne = true;
  bool showOrderEntry = true;
  bool showBbo = true;
  bool showOpenOrders = false;
  bool showHkBar = false;
  bool showExQuote = false;
  bool showDepthBar = false;
  bool thirdRow = false;
  // Quick order entry: every key goes to the ticket (kept outside the default sections only).
  bool quickOeMode = false;
  bool bookFilters = false;
  // The maker filter: on or off, the built-in filter's makers and mode, the filter in use.
  bool selectEcns = false;
  bool removeEcns = false;
  std::vector<CString> selectedEcns;
  CString filter;
  // The books of the "Books" and "BooksTwo" values the window uses.
  bool bookArca = true;
  bool bookNyse = true;
  bool bookAttn = true;
  bool bookAmex = true;
  bool bookNoci = true;
  bool bookBats = true;
  CString localPrec;
  // The special makers, by symbol ("*" for every symbol), shown in the maker-colour map's
  // colours (or SpecEcnBk and SpecEcnText) while HiliteSpecEcn is on; EcnHilite 1 colours the
  // rows of destinations.
  std::map<CString, std::vector<CString>> specEcns;
  std::map<CString, std::pair<COLORREF, COLORREF>> ecnColors;
  bool hiliteSpecEcn = false;
  // The best bid and offer marked in the level 1 bar: ask size, ask price, last price, bid
  // price, bid size ("BboHilite"; older sections one key each).
  bool bboHilite[5] = {false, false, false, true, false};
  int ecnHilite = 0;
  COLORREF specEcnBk = RGB(0, 0, 255);
  COLORREF specEcnText = RGB(230, 230, 230);
  // How the side buttons show: 1 all coloured, 3 only the selected one, else none.
  int buttonHilite = 3;
  // The order defaults: quantities to open a position, to close it (a percentage, half at 50,
  // or |n| shares when not above 0) and to add to it (negative: up to the next multiple of
  // qtyToOpen); the price keywords with their increments and conditions.
  int qtyToOpen = 100;
  int qtyToClose = 100;
  int qtyToInc = -1;
  bool qtyIsClose = true;
  CString flatPrice;
  CString buyPrice;
  CString sellPrice;
  double buyInc = 0;
  double sellInc = 0;
  int buyStp = 0;
  int sellStp = 0;
  bool priceAsNum = false;
  bool priceDef = false;
  CString defAcct = "*";
  CString defDest = "*";
  CString symbol;

  // The program-wide "Precision" of [General], which a "LocalPrec" below 2 stands for.
  int programPrecision = 2;

  // The precision LocalPrec stands for, 2 to 6: below 2 (an empty text or no number counts as
  // 0) the program-wide precision.
  int LocalPrecision() const;
  void Read(const CString& file, const CString& section);
  void Write(const CString& file, const CString& section) const;
  // The file a section lives in.
  static CString FileOf(const CString& section, const CString& layoutFile);
  // The order defaults as their keys hold them: "DefQuantities" "%d,%d,%d,%d" and "DefPrices"
  // " keyword, keyword, keyword,increment,increment,%d,%d,%d". A value that does not read, or
  // a keyword past 15 characters, keeps its current value.
  void ReadDefQuantities(const CString& text);
  void ReadDefPrices(const CString& text);
  CString DefQuantitiesText() const;
  // "SelectedEcnsList": the makers up to the first empty entry ("ARCA,,EDGX" is ARCA).
  static std::vector<CString> MakerList(const CString& text);
  CString DefPricesText() const;
  // "SpecEcns": "~key,maker,maker,~key,..."; an older plain list is every symbol's (key "*").
  // True when the text was of the older form (the caller writes the current one back).
  static bool ParseSpecEcns(const CString& text, std::map<CString, std::vector<CString>>& map);
  static CString SpecEcnsText(const std::map<CString, std::vector<CString>>& map);
  // "EcnColors": "~maker,background,text," per maker (a further number replaces the text).
  static std::map<CString, std::pair<COLORREF, COLORREF>> ParseEcnColors(const CString& text);
  static CString EcnColorsText(const std::map<CString, std::pair<COLORREF, COLORREF>>& map);
  // Removes the keys older versions wrote from the layout file; a default section ("-0") goes
  // from it whole, since it lives in the defaults file only.
  static void PurgeObsoleteKeys(const CString& section, const CString& layoutFile);
  // Whether `maker` is a special maker of `symbol` (or of every symbol).
  bool IsSpecialMaker(const CString& symbol, const CString& maker) const;
};

struct VurGeneralKeys;
// The program-wide order defaults ([VUR-General]) of `defaults`; the prices come with their
// offsets and stop variants.
void CopyOrderDefaults(SL2Settings& settings, const VurGeneralKeys& general,
                       COrderDefaults defaults);

// The ticket a position gives: its side and, unless none follows from the defaults, its quantity.
struct SDefaultTicket {
  char side = 0;
  bool hasQty = false;
  int qty = 0;
};
// `position` is signed; `halfPosition` the half of it the station's rounding gives; `flatBuys`
// whether the flat price keyword asks for a buy.
SDefaultTicket DefaultTicket(const SL2Settings& settings, int position, int halfPosition,
                             bool flatBuys);
// The symbol's own quantities replace the position's, each over the one before when above 0:
// the per-symbol default quantity, then the round lot, then the lot size.
void ApplySymbolQuantities(SDefaultTicket& ticket, int perSymbol, int roundLot, int lotSize);
// A price keyword and its increment as the price field shows them: "kw + .05", "kw - 1.5", or
// the keyword alone for no increment. Written in the C locale.
CString DefaultPriceText(const CString& keyword, double increment);
// A price as a plain number of up to ten significant digits, in the C locale.
CString PlainPriceText(double price);

// The colours a theme gives the book: the six price levels' backgrounds and texts, the pair of
// a highlighted maker's rows and the grids' background.
struct SL2Look {
  std::array<COLORREF, 6> back{};
  std::array<COLORREF, 6> text{};
  COLORREF hiliteBack = RGB(0, 0, 0);
  COLORREF hiliteText = RGB(255, 255, 255);
  COLORREF gridBack = RGB(255, 255, 255);
};
// Theme 0: the custom colours; 1 Classic, 2 Dark, 3 the built-in dark shades, 5 Fog, 6 Ocean,
// 7 Gold, 8 Copper, 9 Lava, 10 Storm; 4 and any other value Soft. "FlipColors" swaps each
// level's background and text.
SL2Look ThemeLook(const SL2Settings& settings);
// Where a theme number takes its colours from: a stored theme (its index in kThemeKeys), -1 for
// the custom colours, -2 for the built-in dark shades, which nobody edits.
int ThemeSource(int theme);

// One grid column as the fit sees it: its kind (-1 none), the width its stored entry asks for
// (0 or less: kept as it is) and its width now.
struct SL2FitColumn {
  int kind = -1;
  int stored = 0;
  int width = 0;
};
// The fitted widths: each stored kind 1 to 6 takes its kind's width (`kindWidths`) from the
// left while the running total stays within `clientWidth`, later ones 0; the last one sized
// takes up the difference to the client width (never below 0).
std::vector<int> FitColumnWidths(const std::vector<SL2FitColumn>& columns,
                                 const std::array<int, 7>& kindWidths, int clientWidth);
