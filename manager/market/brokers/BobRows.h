#pragma once
// The figures of the book of brokers: who bought and who sold, totalled per broker of one symbol
// (by symbol) or per symbol of one broker (by broker). The server's reply gives the day's figures
// so far; every pushed trade that names a broker of the window adds to them. Nothing here knows
// the grid: the window shows one grid line per row and asks for its texts.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "guilib/ColumnTable.h"
#include "guilib/settings/OrvColumn.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

class CQuoteItem;
class CQuoteRqstMsg;

// The contents a grid column may show.
enum BobColumnType : int {
  kBobSymbol,
  kBobBrokerName,
  kBobBrokerCode,
  kBobBuyTrades,
  kBobBuyValue,
  kBobBuyAverage,
  kBobSellTrades,
  kBobSellValue,
  kBobSellAverage,
  kBobNetVolume,
  kBobNetValue,
  kBobTotalVolume,
  kBobColumnTypes
};

struct SBobRow {
  CString symbol;      // by broker only
  CString brokerName;  // by symbol only
  CString brokerCode;  // by symbol only
  int totalVolume = 0;
  int buyTrades = 0;
  double buyValue = 0;
  double buyAverage = 0;
  int sellTrades = 0;
  double sellValue = 0;
  double sellAverage = 0;
  int netVolume = 0;
  double netValue = 0;
  int buyVolume = 0;
  int sellVolume = 0;

  void Reset() { *this = SBobRow(); }
  // One more trade of `size` at `price` on a side; the net and total figures follow.
  void AddTrade(bool buy, int size, double price);
  // The day's figures of a reply item replace the row's.
  void TakeReplyFigures(const CQuoteItem& item);
  // Net and total from the two sides.
  void Recount();
};

// How the window writes a quantity (the station's grouping and thousands rule).
using BobQuantityText = std::function<CString(int)>;

// What the cells read besides the row: whether the text is copied or exported (else the grid
// shows it), and how a quantity is written (plain digits without it).
struct SBobCellContext {
  bool forExport = false;
  const BobQuantityText* quantity = nullptr;
};
// The twelve columns as one table: the id is the column type, with its heading, alignment,
// starting width, text and order.
using BobColumnTable = CColumnTable<SBobRow, SBobCellContext>;
const BobColumnTable& BobColumns();

// The heading text id of a column type; 0 for none.
UINT BobHeaderTextId(int type);
bool BobIsLeftAligned(int type);
// The text of a cell: as the grid shows it, or as copied and exported text writes it.
CString BobCellText(const SBobRow& row, int type, bool forExport, const BobQuantityText& quantity);
// -1, 0 or 1 as `a` is below, equal to or above `b` by the content of `type` (0 outside 0-11).
int BobCompare(const SBobRow& a, const SBobRow& b, int type);
// One line of copied or exported text: the fields apart by tabs (an empty one as a blank),
// ended by CR LF.
CString BobTextLine(const std::vector<CString>& fields);
// Copied or exported text as the file keeps it: UTF-16 little-endian without a byte-order mark,
// ended by one zero character.
std::string BobExportBytes(const CString& text);

// The twelve columns in their default order, each wide enough for its heading and figures.
std::vector<COrvColumn> BobDefaultColumns();
// A heading dragged from grid place `from` to the drop place `to` (a place between headings,
// counted before the move).
void BobMoveColumn(std::vector<COrvColumn>& layout, int from, int to);

// The book-of-brokers request: by symbol (the root the station splits from the trader's symbol,
// registering for its share class) or by broker code. Null for an empty text.
std::unique_ptr<CQuoteRqstMsg> MakeBobBookRequest(const CString& text, bool bySymbol);
// The trade tape of one root, or its withdrawal.
std::unique_ptr<CQuoteRqstMsg> MakeBobTradeRequest(const std::vector<CString>& roots,
                                                   bool subscribe);

// The rows of one mode, keyed as the mode keys them, in the order they came.
class CBobBook {
 public:
  using BrokerNames = std::function<CString(const CString& sym, const CString& code)>;

  explicit CBobBook(BrokerNames names) : m_names(std::move(names)) {}

  bool IsBySymbol() const { return m_bySymbol; }
  // Forgets every row and takes the mode.
  void Reset(bool bySymbol);
  // The rows in the order they came.
  const std::vector<std::unique_ptr<SBobRow>>& Rows() const { return m_rows; }
  SBobRow* Find(const CString& key) const;

  // A reply item (skipped without bid or ask data) overwrites its row's figures; `shareClass`
  // is the class the station splits from the item's symbol ("*" none). The row, and whether it
  // is new; null for a skipped item.
  struct SApplied {
    SBobRow* row = nullptr;
    bool created = false;
  };
  SApplied ApplyReplyItem(const CQuoteItem& item, const CString& shareClass);
  // A pushed trade of `sym` by symbol: the buyer's and the seller's rows of the class (made
  // when they are new, named under `nameSym`). The rows made, for the grid.
  std::vector<SBobRow*> ApplySymbolTrade(const CString& shareClass, const CString& nameSym,
                                         const CString& buyer, const CString& seller, int size,
                                         double price);
  // A pushed trade by broker: the symbol's row, on each side where `broker` is the party.
  void ApplyBrokerTrade(const CString& sym, const CString& broker, const CString& buyer,
                        const CString& seller, int size, double price);
  // The broker names looked up again under `sym`.
  void RenameBrokers(const CString& sym);

 private:
  SApplied FindOrAdd(const CString& key);

  BrokerNames m_names;
  bool m_bySymbol = true;
  std::unordered_map<CString, SBobRow*> m_byKey;
  std::vector<std::unique_ptr<SBobRow>> m_rows;
};
