#pragma once
// What the trade allocation dialog works on, without its windows: the executions being split,
// their summary rows, the allocation lines, the template files that generate lines, and the two
// requests (equities, options) the lines are sent in.
//
// The executions are the cache's trades, kept by record number and looked up again whenever
// they are read, since server messages keep changing the cache while the dialog is open; a
// trade gone meanwhile is skipped. Buys split into their covering and their opening part are
// the book's own copies.

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "manager/windows/TsSummaryRow.h"
#include "msglib/orders/TradeAllocMsgs.h"
#include "platform/base/String.h"

class CTradeUpdateItem;

namespace alloc {

// Bits of a trade's and an allocation line's flags.
constexpr int kCoverFlag = 0x400;
constexpr int kMarkFlag = 0x20000;
// The commission is named by a schedule, or given as a type with a rate (the radio buttons).
constexpr int kByScheduleMode = 2091;
constexpr int kByRateMode = 2092;
// Template lines longer than this are skipped (and reported) rather than cut.
constexpr int kMaxTemplateLine = 1023;

// The text of a commission type letter (D, C, G), in its long (choosing) or short (list) form;
// empty for any other letter.
CString CommTypeToText(char type, bool shortForm);
// The letter of either form's text; 0 for any other text.
char CommTypeFromText(const CString& text);
// The other form of a D or C type text; any other text unchanged.
CString CommTypeShortText(const CString& text);
CString CommTypeLongText(const CString& text);
// The "(none)" entry of the back-office account and schedule choices, and the template's
// "the execution's own account" entry.
CString NoneText();
CString OwnAccountText();
// The side a line shows: the cover text for a buy to cover, else the side's word.
CString LineSideText(const CTradeAllocItem& line);
// The part of a path after its last folder separator.
CString FileNameOf(const CString& path);
// A non-zero price with its decimals, nudged up so that a value stored just below a decimal
// boundary prints as typed.
CString PriceText(double price, int decimals);

}  // namespace alloc

// CAllocRow: one row of an allocation template: a share (percent or quantity) for an account
// (empty: the execution's own) with its back-office account and commission.
class CAllocRow {
 public:
  CAllocRow() = default;
  CAllocRow(const CAllocRow&) = default;
  CAllocRow& operator=(const CAllocRow&) = default;
  virtual ~CAllocRow() = default;

  void Reset() { *this = CAllocRow(); }
  // Reads the tagged fields of one line; false at a malformed field (the fields before it stay).
  bool Parse(const CString& line);
  // The line's text (without its end), the placeholder entries written as empty.
  CString Format();

  double m_dQty = 0;
  CString m_strAcct;
  CString m_strCommName;
  CString m_strBoAcct;
  double m_dCommRate = 0;
  CString m_strCommType;
  bool m_bMark = false;
};

// An allocation template file as read: its mode, its rows, and the numbers (from 1) of the lines
// skipped for their length.
struct SAllocTemplate {
  bool percent = true;
  // Whether the file had the header (a file without one leaves an editor's mode alone).
  bool hasHeader = false;
  std::vector<CAllocRow> rows;
  std::vector<int> skippedLines;
};
// False, with the reason, when the file cannot be read.
bool ReadAllocTemplate(const CString& path, SAllocTemplate& out, CString* error = nullptr);
// UTF-16 with a byte-order mark and CR LF lines: the header, then one line per row.
bool WriteAllocTemplate(const CString& path, bool percent, std::vector<CAllocRow> rows,
                        CString* error = nullptr);

// The allocation options, kept in the program's settings.
struct SAllocOptions {
  bool newClear = true;
  bool oldClear = false;
  bool nonClear = false;
  bool enforceTotalQty = false;
  bool autoBuyToCvr = true;
};

// One line as the line dialog enters it.
struct SAllocEntry {
  CString side;
  CString symbol;
  CString acct;
  int qty = 0;
  double price = 0;
  CString dest;
  CString boAcct;
  int commMode = alloc::kByScheduleMode;
  CString commName;
  double commRate = 0;
  CString commType;
  CString posEffect;
  bool mark = false;
};

class CAllocationBook {
 public:
  // The cache's trade of a record number, or null when it is gone.
  using FindTrade = std::function<const CTradeUpdateItem*(int recordId)>;
  CAllocationBook(FindTrade find, const std::vector<int>& tradeIds);

  SAllocOptions options;
  // The station may mark lines.
  bool markAllowed = false;
  // The schedule names the line and template dialogs offer.
  std::vector<CString> commNames;

  // Buys that covered a short (with the option on): the covering part and the rest become two
  // executions of their own, copies of the trade.
  void SplitBuyToCover();
  // The summary rows anew from the included executions.
  void BuildSummary();
  // The destination the included executions share: the mixed-destinations text when they
  // differ, empty when none has one.
  CString CommonDestination() const;
  // Over the rows of this side text and symbol: their average price (0 below one share), and
  // what the lines leave of their quantity (never below 0).
  double AveragePrice(const CString& sideText, const CString& symbol) const;
  int UnallocatedQty(const CString& sideText, const CString& symbol) const;

  // A line from an entry, appended; or an existing line rewritten from one.
  CTradeAllocItem& AddLine(const SAllocEntry& entry);
  static void FillLine(CTradeAllocItem& line, const SAllocEntry& entry);
  // The entry that shows an existing line.
  static SAllocEntry EntryOf(const CTradeAllocItem& line);
  void DeleteLine(std::size_t index);
  void ClearLines() { m_lines.clear(); }

  // Every line replaced by the template's lines for each summary row.
  void ApplyTemplate(const SAllocTemplate& tmpl, const CString& dest);
  // The template's lines for one row; true when they add up to the row's quantity.
  bool ApplyTemplateToRow(const CTsSummaryRow& row, const SAllocTemplate& tmpl,
                          const CString& dest);

  int ExecutedTotal() const;
  int AllocatedTotal() const;
  // The totals as the dialog shows them: "%d", empty when not above 0.
  static CString TotalText(int total);

  // The lines handed to the two requests (Instrument 'E' and 'O'), with the order record
  // numbers of the included executions of each class; the book keeps no line afterwards.
  void MoveLinesInto(CTradeAllocRqstMsg& equities, CTradeAllocRqstMsg& optionsRequest);

  const std::vector<std::unique_ptr<CTsSummaryRow>>& Rows() const { return m_rows; }
  const std::vector<std::unique_ptr<CTradeAllocItem>>& Lines() const { return m_lines; }
  std::vector<std::unique_ptr<CTradeAllocItem>>& Lines() { return m_lines; }

 private:
  // A cache trade by record number, or a copy the book made.
  struct SExecution {
    int recordId = 0;
    std::shared_ptr<const CTradeUpdateItem> copy;
  };
  const CTradeUpdateItem* Resolve(const SExecution& execution) const;
  bool IsIncluded(const CTradeUpdateItem& trade) const;
  template <class Visit>
  void ForEachIncluded(Visit&& visit) const;

  FindTrade m_find;
  std::vector<SExecution> m_executions;
  std::vector<std::unique_ptr<CTsSummaryRow>> m_rows;
  std::vector<std::unique_ptr<CTradeAllocItem>> m_lines;
};
