#pragma once
// The look and behaviour of one stock watch window: the keys of its section in the layout file
// (and of the shared "StockWatch-Prop" defaults), their defaults, and the values derived from
// them. Keys are a table of rows (guilib/settings/SettingsTable.h) read into the struct and
// written from it.

#include <array>
#include <set>

#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/ui/draw/GdiTable.h"

class CSettingsSection;

struct SSwSettings {
  static constexpr int kDataColumns = 61;
  // The order and width arrays also hold the filler column.
  static constexpr int kColumnSlots = 62;
  static constexpr const char* kSharedSection = "StockWatch-Prop";
  static constexpr const char* kTemplateSection = "StockWatch-0";

  int theme = 9;
  COLORREF firstColor = RGB(0, 0, 64);
  COLORREF secondColor = RGB(0, 0, 0);
  COLORREF gridColor = RGB(80, 80, 80);
  COLORREF textColor = RGB(255, 255, 255);
  COLORREF posColor = RGB(0, 255, 0);
  COLORREF negColor = RGB(255, 96, 96);
  COLORREF highColor = RGB(255, 255, 0);
  COLORREF lowColor = RGB(0, 128, 255);
  bool gridLines = false;
  COLORREF alertColorBg = RGB(255, 104, 32);
  COLORREF alertColorTxt = RGB(255, 255, 255);
  COLORREF buyColor = RGB(0, 128, 255);
  COLORREF sellColor = RGB(255, 0, 0);
  COLORREF dayBuyColor = RGB(0, 0, 255);
  COLORREF daySellColor = RGB(255, 0, 255);
  COLORREF openBuyColor = RGB(0, 128, 255);
  COLORREF openSellColor = RGB(255, 0, 0);
  COLORREF opgIndColor = RGB(255, 255, 0);
  bool hiliteSymbol = false;
  bool hiliteLast = false;
  bool hiliteBidAsk = true;
  bool hiliteHiLow = false;
  bool finiteHilite = false;
  bool hiliteAll = true;
  int hiliteDuration = 0;
  // How ticks are highlighted (hiliteType), and what a whole row's highlight follows (basedOn):
  // the numbers the settings store.
  static constexpr int kHiliteNone = 1;
  static constexpr int kHiliteRow = 2;
  static constexpr int kHiliteCells = 3;
  static constexpr int kBasedOnLastTick = 2;
  static constexpr int kBasedOnNetChange = 3;
  static constexpr int kBasedOnOpenGap = 22;

  // The colours of a highlight (hiliteScheme): white on a dark green or red, black or white on
  // a bright one, or the text in the up or down colour.
  static constexpr int kSchemeDark = 1;
  static constexpr int kSchemeBright = 2;
  static constexpr int kSchemeText = 3;

  int hiliteType = kHiliteCells;
  int hiliteScheme = kSchemeText;
  int basedOn = kBasedOnNetChange;
  int sortInterval = -1;
  // What a double click on a line does (doubleClickAction): the numbers the settings store.
  enum DoubleClick : int {
    kClickEditSymbol = 1,
    kClickLinkSymbol = 2,
    kClickSendToOrderWindow = 3,
    kClickLevelOne = 4,
    kClickLevelTwo = 5,
    kClickMiniOrder = 6,
    kClickChartProgram = 7,
    kClickChart = 8,
    kClickMarketDepth = 9,
    kClickOrderEntry = 10,
  };
  int doubleClickAction = kClickEditSymbol;
  bool hiliteAlerts = false;
  int alertDuration = 5;
  bool hiliteBuy = false;
  bool hiliteSell = false;
  bool hiliteOpgInd = false;
  bool hiliteBuyDay = false;
  bool hiliteSellDay = false;
  bool hiliteOpenBuy = false;
  bool hiliteOpenSell = false;
  bool opgBidAsk = false;
  bool columnDoubleClick = false;
  CString localPrecision;
  CString stockFile;
  std::set<CString> hiliteSymbols;
  // The list font, when the section holds one.
  bool hasFont = false;
  LOGFONT font;
  // Column ids in display order, and widths by column id (negative: unset).
  std::array<int, kColumnSlots> columns{};
  std::array<int, kColumnSlots> widths{};

  SSwSettings();

  // Reads the window's section (every key, its default when missing).
  void Load(const char* file, const char* section);
  // Reads the shared section over the values held now: a key that is absent keeps its value.
  void LoadShared(const char* file);
  // Writes every key of the window's section. The shared section holds the same keys less the
  // list file and the hilite symbols.
  void Save(const char* file, const char* section) const;
  // Rewrites the shared defaults section: every shared key, or with `previous` only the values
  // that differ from it; the column order and widths when asked.
  void SaveShared(const char* file, const SSwSettings* previous, bool withColumns) const;

  // "A,B," holds A and B; an entry without its comma, and anything after an empty entry, is
  // not taken.
  static bool SameFont(const LOGFONT& a, const LOGFONT& b);

  static std::set<CString> ParseHiliteSymbols(const CString& text);
  CString HiliteSymbolsText() const;
  // The window's own precision from 2 up, else the program's; never more than 6.
  int DisplayPrecision(int programPrecision) const;
  // The ids read first keep their places; the missing ones follow in ascending order, so that
  // every column has exactly one place.
  static void CompleteColumnOrder(std::array<int, kColumnSlots>& order, int given);
  // The positive-value colour: cyan on a dark text colour, blue when the text is black.
  COLORREF PositiveColor() const {
    return textColor != RGB(0, 0, 0) ? RGB(0, 255, 255) : RGB(0, 0, 255);
  }

 private:
  void ReadColumns(const CSettingsSection& section, bool useDefault);
  void WriteColumns(const CSettingsSection& section) const;
};

// What a stock watch's section keeps of its frame. The link group, the stacking, the tab stop and
// where its order dialog stood belong to open windows, not to the template section.
struct SSwFrameSettings {
  int linkGroup = 0;
  bool topmost = false;
  bool tabStop = false;
  // The order dialog's place; none until a window stored one.
  bool hasOrderDialogPos = false;
  CPoint orderDialogPos{-1, -1};
  // Caption, menu, an unused place, status bar and column header, as the window shows them.
  std::array<int, 5> bars{0, 0, 0, 0, 1};

  // Every key of the section (the bars from the older single keys when it has no list).
  void Load(const char* file, const char* section);
  // The keys of an open window; the bars.
  void SavePlace(const char* file, const char* section) const;
  void SaveBars(const char* file, const char* section) const;
};
