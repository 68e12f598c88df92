#pragma once
// What the market status window decides without its window: one row per market-status event
// (a halt or delay, an imbalance, an indication, a trade or security notice) with the texts it
// shows, the ten columns as a table over those rows, the filter bar's switches and time bounds
// with the test that hides a row, the look kept in the window's section, and the symbol list as
// the section and a file keep it.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "guilib/ColumnTable.h"
#include "msglib/marketdata/Mdx2Item.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

class CAlert2Msg;
class CMdxListRply2Msg;
class CSettingsSection;

// The exchange family an event came from: its message types and its text rules.
enum class MdxFamily : unsigned char { kBase, kNasdaq, kBovespa, kTmx, kArca };

// Flag byte A: the regulatory imbalance's side, the halt status, an indication, a trade notice.
constexpr unsigned kMdxRegSideBits = 0x03;
constexpr unsigned kMdxHaltBits = 0x1c;
constexpr unsigned kMdxIndicationBit = 0x20;
constexpr unsigned kMdxTradeNoticeBit = 0x40;
// Flag byte B: the informational imbalance's side (twice), a security notice.
constexpr unsigned kMdxInfoSideBits = 0x03;
constexpr unsigned kMdxSecurityBit = 0x08;
constexpr unsigned kMdxSecondInfoSideBits = 0x30;

class CMdxRow {
 public:
  CMdxRow() = default;
  // A pushed event; the market code is the alert's list name.
  CMdxRow(const CAlert2Msg& alert, MdxFamily family);
  // An entry of a list reply, under the reply's market code.
  CMdxRow(const CMdx2Item& entry, const CString& market, MdxFamily family);
  CMdxRow(const CMdxRow&) = default;
  CMdxRow& operator=(const CMdxRow&) = default;
  virtual ~CMdxRow() = default;

  void FillFromEntry(const CMdx2Item& entry, const CString& market, MdxFamily family);
  void Clear();
  // Kind, description and side from the event's fields and family.
  void BuildTexts();

  // A blank row (no market code) is free for the next list reply.
  bool IsBlank() const { return market.IsEmpty(); }
  unsigned FlagsA() const { return static_cast<unsigned>(entry.StatusBits) & 0xFFu; }
  unsigned FlagsB() const { return (static_cast<unsigned>(entry.StatusBits) >> 8) & 0xFFu; }
  // The quantity the row shows: the buy imbalance, else the sell imbalance, else 0.
  int ShownQty() const;

  // The event as sent; its event time (Time2) kept as "HH:MM:SS", its flag bytes A and B as the
  // low and the high byte of StatusBits.
  CMdx2Item entry;
  MdxFamily family = MdxFamily::kBase;
  int secInfoSubtype = 0;
  CString description;
  CString side;
  CString kind;
  CString market;
};

// The columns' ids (the settings store them) and their number.
enum MdxColumnId : int {
  kMdxTimeColumn,
  kMdxKindColumn,
  kMdxSymbolColumn,
  kMdxDescriptionColumn,
  kMdxSideColumn,
  kMdxQtyColumn,
  kMdxMarketColumn,
  kMdxFirstPriceColumn,
  kMdxSecondPriceColumn,
  kMdxCountColumn,
};
constexpr int kMdxColumnCount = 10;

// What the cells read besides the row.
struct SMdxContext {
  std::function<CString(int)> formatQuantity;
  std::function<CString(double)> formatPrice;
};

using MdxColumnTable = CColumnTable<CMdxRow, SMdxContext>;
const MdxColumnTable& MdxColumns();
// The column's width when the section keeps none.
int MdxDefaultWidth(int id);
// The order the rows sort in by a column (negative: `a` first); equal rows give 0.
int MdxCompareRows(const CMdxRow& a, const CMdxRow& b, int id);

// The window's rows: the filled ones first (a pushed event's at the head), then the blank ones a
// refresh left for the next lists. Rows are never freed while the window lives.
class CMdxRowList {
 public:
  void AddAlert(const CAlert2Msg& alert, MdxFamily family);
  // The blank rows refilled from the first one on, new rows past them.
  void ApplyList(const CMdxListRply2Msg& reply, MdxFamily family);
  // Every row blanked.
  void Reset();
  // The filled rows in the column's order. Rows sorted by the same column before keep their
  // order, so only the rows pushed since are sorted and merged in.
  void Sort(int id, bool ascending);
  // The first `limit` filled rows that `hidden` lets through, in list order.
  void Pick(std::vector<CMdxRow*>& shown, std::size_t limit,
            const std::function<bool(const CMdxRow&)>& hidden) const;

  std::size_t Size() const { return m_rows.size(); }
  std::size_t Filled() const { return m_filled; }
  const CMdxRow& At(std::size_t i) const { return *m_rows[i]; }
  // The symbols of every event the list was given.
  const std::unordered_set<CString>& SeenSymbols() const { return m_seenSymbols; }

 private:
  std::deque<std::unique_ptr<CMdxRow>> m_rows;
  std::size_t m_filled = 0;
  std::unordered_set<CString> m_seenSymbols;
  // The order the filled rows past the first `m_unsortedHead` are in (-1: none).
  int m_sortedId = -1;
  bool m_sortedAscending = true;
  std::size_t m_unsortedHead = 0;
};

// The kind and exchange switches of the filter bar, and its time bounds.
struct SMdxFilter {
  bool delayHalt = true;
  bool indication = true;
  bool marketImbalance = true;
  bool tradeNotice = true;
  bool nyse = true;
  bool amex = true;
  bool nasdaq = true;
  bool bovespa = false;
  bool tmx = false;
  bool arca = false;
  bool infoImbalance = false;
  bool securityInfo = false;
  bool fromOn = false;
  bool toOn = false;
  CString fromTime = "060000";  // HHMMSS
  CString toTime = "180000";

  void Load(const CSettingsSection& section);
  void Save(const CSettingsSection& section) const;
  // "Times": "from on,to on,from HHMMSS,to HHMMSS"; false (both bounds off, no times) when the
  // text does not hold all four.
  bool ParseTimes(const CString& text);
  CString TimesText() const;
};
constexpr const char* kMdxDefaultTimes = "0,0,060000,180000";

// Whether the filter hides the row; `symbols` (roots) narrows it when not empty.
bool IsMdxRowHidden(const CMdxRow& row, const SMdxFilter& filter,
                    const std::function<bool(const CString&)>& inSymbols, bool anySymbols);

// The colours and switches of the settings dialog, and the columns' widths and order.
struct SMdxLook {
  COLORREF back = RGB(255, 255, 224);
  COLORREF text = RGB(0, 0, 0);
  COLORREF buy = RGB(0, 0, 255);
  COLORREF sell = RGB(255, 0, 0);
  COLORREF hotBack = RGB(255, 255, 128);
  bool multiSym = false;
  bool liveSort = false;
  // By column id; 0 hides the column.
  std::array<int, kMdxColumnCount> widths{};
  // The list column each display place shows.
  std::array<int, kMdxColumnCount> order{};

  SMdxLook();
  void Load(const CSettingsSection& section);
  void Save(const CSettingsSection& section) const;
};
// What Reset in the settings dialog gives: a dark list.
SMdxLook MdxResetLook();
// A cell's text colour: the side and quantity of a buy or sell imbalance in its colour.
COLORREF MdxCellColour(const CMdxRow& row, int id, const SMdxLook& look);

// A base-family alert is taken only when it carries an event in its flag bytes.
bool MdxAlertHasEvent(const CAlert2Msg& alert);

// "SymbolList": every symbol followed by ",". Reading stops at the first empty piece; a last
// piece without its "," is not taken.
std::vector<CString> ParseMdxSymbolList(const CString& text);
CString MdxSymbolListText(const std::vector<CString>& symbols);

// The symbols of a symbol file: its lines but the empty ones, "~~~", those starting with "*",
// those longer than a symbol and those `skip` refuses (spread names); none when it can't be read.
constexpr int kMdxMaxSymbolChars = 63;
std::optional<std::vector<CString>> ReadMdxSymbolFile(
    const CString& path, const std::function<bool(const CString&)>& skip);
bool WriteMdxSymbolFile(const CString& path, const std::vector<CString>& symbols);
