/*
 * Keeps the data behind the allocation dialog: the executions, their summary by symbol, account
 * and side, and the lines that share them out. It also reads and writes template files and
 * converts commission types and sides between codes and texts. SplitBuyToCover has to run before
 * BuildSummary, which groups by the cover flag; prices, open quantities and template lines are
 * then worked out from the summary rows, so these must be rebuilt when executions or options
 * change. MoveLinesInto ends the process by handing the lines over to the request messages.
 */
#include "manager/trading/monitor/AllocationBook.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "guilib/CodeTables.h"
#include "guilib/FieldParse.h"
#include "manager/core/services/CodeTexts.h"
#include "msglib/orders/TradeUpdateItem.h"
#include "platform/base/Numbers.h"
#include "platform/profile/Utf16TextReader.h"
#include "platform/profile/Utf16TextWriter.h"
#include "platform/res/ResourceModule.h"

namespace {

constexpr UINT kAllocTextNone = 8350;
constexpr UINT kAllocTextOwnAccount = 6378;
constexpr UINT kAllocTextMixedDest = 6416;
constexpr UINT kAllocTextCover = 3232;
// Followed by 1 for percent or 0 for quantity on a template file's first line.
constexpr char kAllocHeader[] = "bQtyPercent=";

// Each commission type letter with its long and short texts.
constexpr struct {
  char type;
  UINT longText;
  UINT shortText;
} kAllocCommTypes[] = {{'D', 6355, 6384}, {'C', 6356, 6383}, {'G', 7448, 8351}};

// A number as the template file keeps it: up to ten significant digits, nudged off 0.
CString AllocFileNumber(double value) {
  // Zero must be left out of the nudge, or it would be written as 1e-15 instead of 0.
  if (value != 0) value += 1e-15;
  return CString(FormatC("%.10lg", value).c_str());
}

}  // namespace

namespace alloc {

CString CommTypeToText(char type, bool shortForm) {
  for (const auto& entry : kAllocCommTypes) {
    if (entry.type == type) return LoadResText(shortForm ? entry.shortText : entry.longText);
  }
  // An unknown letter, including 0 for no type, gives an empty text.
  return {};
}

// Accepts the long and the short text alike, so types from the list, the row dialog and template
// files all convert. Anything else gives 0, which a line takes as no type.
char CommTypeFromText(const CString& text) {
  if (text.IsEmpty()) return 0;
  for (const auto& entry : kAllocCommTypes) {
    if (text == LoadResText(entry.longText) || text == LoadResText(entry.shortText)) {
      return entry.type;
    }
  }
  return 0;
}

// Texts that are not a known long form come back unchanged, so a type already short can be passed
// again. Type 'G' is left out and keeps the text it has.
CString CommTypeShortText(const CString& text) {
  for (const auto& entry : kAllocCommTypes) {
    if (entry.type != 'G' && text == LoadResText(entry.longText)) {
      return LoadResText(entry.shortText);
    }
  }
  return text;
}

// The reverse of CommTypeShortText, with the same exception for 'G'.
CString CommTypeLongText(const CString& text) {
  for (const auto& entry : kAllocCommTypes) {
    if (entry.type != 'G' && text == LoadResText(entry.shortText)) {
      return LoadResText(entry.longText);
    }
  }
  return text;
}

CString NoneText() { return LoadResText(kAllocTextNone); }
CString OwnAccountText() { return LoadResText(kAllocTextOwnAccount); }

CString LineSideText(const CTradeAllocItem& line) {
  // The flag is tested first because a cover line is stored with side 'B' and would otherwise read
  // as a plain buy.
  return (line.Flags & kCoverFlag) != 0 ? LoadResText(kAllocTextCover)
                                        : OrvGuiOrderSideCodeToString(line.Side);
}

CString FileNameOf(const CString& path) {
  // ReverseFind gives -1 when the character is absent, so the larger result is the last separator
  // of either kind. For "dir\lines.txt" the cut is 3 and the name starts at 4.
  const int cut = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
  return cut < 0 ? path : path.Mid(cut + 1);
}

CString PriceText(double price, int decimals) {
  if (price != 0) price += 1e-15;
  return CString(FormatFixed(price, decimals).c_str());
}

}  // namespace alloc

// ---- Template rows and files ----------------------------------------------------------------

bool CAllocRow::Parse(const CString& line) {
  // Reads fields written as tag=value. Unlisted tags are ignored, and a tag that is absent leaves
  // its member as it was, so a line should be parsed into a new row.
  return OrvGuiForEachField(line.GetString(), [&](int tag, const CString& value) {
    switch (tag) {
      case 1:
        m_strAcct = value;
        break;
      case 2:
        m_dQty = OrvAtof(value.GetString());
        break;
      case 3:
        m_strCommName = value;
        break;
      case 4:
        m_strBoAcct = value;
        break;
      case 6:
        m_dCommRate = OrvAtof(value.GetString());
        break;
      case 7:
        m_strCommType = value;
        break;
      case 8:
        m_bMark = OrvAtoi(value.GetString()) != 0;
        break;
      default:
        break;
    }
  });
}

CString CAllocRow::Format() {
  // The display entries are emptied in the row itself, so formatting changes the row. In the file,
  // an absent tag stands for the own account or for none.
  if (m_strAcct == alloc::OwnAccountText()) m_strAcct.Empty();
  if (m_strBoAcct == alloc::NoneText()) m_strBoAcct.Empty();
  if (m_strCommName == alloc::NoneText()) m_strCommName.Empty();
  CString text = "2=" + AllocFileNumber(m_dQty) + "~";
  const std::pair<int, const CString*> texts[] = {
      {1, &m_strAcct}, {3, &m_strCommName}, {4, &m_strBoAcct}, {7, &m_strCommType}};
  for (const auto& [tag, value] : texts) {
    // For account A1 with value 25 and nothing else set, the line is "2=25~1=A1~6=0~8=0~".
    if (!value->IsEmpty()) text.AppendFormat("%d=%s~", tag, *value);
  }
  text += "6=" + AllocFileNumber(m_dCommRate) + "~";
  text.AppendFormat("8=%d~", m_bMark ? 1 : 0);
  return text;
}

bool ReadAllocTemplate(const CString& path, SAllocTemplate& out, CString* error) {
  // The result is reset first, so after a failure it holds a default template and not the previous
  // file's rows.
  out = SAllocTemplate();
  Utf16TextReader reader;
  if (!reader.Open(path.GetString())) {
    if (error) *error = reader.GetError();
    return false;
  }
  CString line;
  bool first = true;
  // Blank lines are counted too, so the numbers in skippedLines match the lines of the file.
  for (int number = 1; reader.ReadLine(line); ++number) {
    if (line.IsEmpty()) continue;
    // An overlong line is reported and passed over without clearing `first`, so a header after it
    // is still recognised.
    if (line.GetLength() > alloc::kMaxTemplateLine) {
      out.skippedLines.push_back(number);
      continue;
    }
    const int header = line.Find(kAllocHeader);
    // Only the first line that is neither blank nor overlong can be the header. Without one, that
    // line is read as a row and hasHeader stays false.
    if (first && header >= 0) {
      // sizeof counts the closing zero, hence the 1 taken off: the text has 12 characters, so with
      // the header at 0 the digit is at 12. Only '0' there means quantity; another character or
      // none means percent.
      const int at = header + static_cast<int>(sizeof(kAllocHeader)) - 1;
      out.percent = at >= line.GetLength() || line[at] != '0';
      out.hasHeader = true;
    } else {
      out.rows.emplace_back().Parse(line);
    }
    first = false;
  }
  return true;
}

bool WriteAllocTemplate(const CString& path, bool percent, std::vector<CAllocRow> rows,
                        CString* error) {
  Utf16TextWriter writer(path.GetString());
  writer.WriteLine(FormatC("%s%d", kAllocHeader, percent ? 1 : 0));
  // Format alters the rows, which is why they are taken by value: the caller's own rows keep their
  // texts unless it moves them in.
  for (CAllocRow& row : rows) writer.WriteLine(row.Format().GetString());
  // Earlier writes are not checked one by one; Commit decides whether the file was written.
  if (writer.Commit()) return true;
  if (error) *error = writer.GetError();
  return false;
}

// ---- The book -------------------------------------------------------------------------------

CAllocationBook::CAllocationBook(FindTrade find, const std::vector<int>& tradeIds)
    : m_find(std::move(find)) {
  // Each execution starts as an id only and is looked up when needed; a copy is attached only by
  // SplitBuyToCover.
  for (int id : tradeIds) m_executions.push_back({id, nullptr});
}

// A split copy goes before the lookup, since the trade found by the id still has the full
// quantity. The result may be null, so callers must test it.
const CTradeUpdateItem* CAllocationBook::Resolve(const SExecution& execution) const {
  if (execution.copy) return execution.copy.get();
  return m_find ? m_find(execution.recordId) : nullptr;
}

bool CAllocationBook::IsIncluded(const CTradeUpdateItem& trade) const {
  // Trades without the clear flag take part only when the nonClear option is on.
  return trade.ClearFlag || options.nonClear;
}

template <class Visit>
void CAllocationBook::ForEachIncluded(Visit&& visit) const {
  // The summary, the common destination and the order ids of the requests all walk through here,
  // so they agree on which executions count.
  for (const SExecution& execution : m_executions) {
    const CTradeUpdateItem* trade = Resolve(execution);
    if (trade && IsIncluded(*trade)) visit(*trade);
  }
}

void CAllocationBook::SplitBuyToCover() {
  if (!options.autoBuyToCvr) return;
  // Copies appended here are looked at later in the walk and left as they are: the first
  // carries the cover flag, the second no cover quantity.
  for (std::size_t i = 0; i < m_executions.size(); ++i) {
    const CTradeUpdateItem* trade = Resolve(m_executions[i]);
    // Only buys with a cover quantity and no cover flag are split, so running this again leaves
    // earlier copies alone.
    if (!trade || !IsBuyOrder(trade->Side) || trade->CoverQty <= 0 ||
        (trade->TradeFlags & alloc::kCoverFlag) != 0) {
      continue;
    }
    // The split works on copies, because the trade found by the lookup is not the book's to
    // change. Both copies keep the ids of the original.
    auto cover = std::make_shared<CTradeUpdateItem>(*trade);
    cover->TradeFlags |= alloc::kCoverFlag;
    cover->Qty = trade->CoverQty;
    std::shared_ptr<CTradeUpdateItem> rest;
    // A buy of 100 with a cover quantity of 30 becomes a cover of 30 and a rest of 70. When the
    // whole buy covers, there is no rest.
    if (trade->CoverQty != trade->Qty) {
      rest = std::make_shared<CTradeUpdateItem>(*trade);
      rest->Qty = trade->Qty - trade->CoverQty;
      rest->CoverQty = 0;
    }
    // Erasing may free the copy `trade` points to, so it is not used from here on.
    m_executions.erase(m_executions.begin() + static_cast<std::ptrdiff_t>(i));
    // The next execution has moved into this place. At index 0 the unsigned value wraps round, and
    // the loop's increment brings it back to 0.
    --i;
    m_executions.push_back({cover->RecordId, cover});
    if (rest) m_executions.push_back({rest->RecordId, rest});
  }
}

void CAllocationBook::BuildSummary() {
  m_rows.clear();
  // The map is ordered by key, so the rows come out sorted by symbol first, then account.
  std::map<CString, std::unique_ptr<CTsSummaryRow>> groups;
  ForEachIncluded([&](const CTradeUpdateItem& trade) {
    const bool cover = (trade.TradeFlags & alloc::kCoverFlag) != 0;
    // A letter that is not set adds nothing, as a text ends at a zero character.
    const auto letter = [](char c) { return c ? CString(c) : CString(); };
    // Cover buys use 'C' in place of their side, which keeps them in a row apart from plain buys
    // of the same symbol and account.
    const CString key = trade.Sym + "_" + trade.Acct + "_" + letter(cover ? 'C' : trade.Side) +
                        "_" + letter(trade.Instrument) + "_" + letter(trade.OpenClose);
    std::unique_ptr<CTsSummaryRow>& row = groups[key];
    if (!row) {
      row = std::make_unique<CTsSummaryRow>();
      row->Key = key;
      row->Symbol = trade.Sym;
      row->Acct = trade.Acct;
      row->SideText =
          cover ? LoadResText(kAllocTextCover) : OrvGuiOrderSideCodeToString(trade.Side);
      row->PosEffect = static_cast<unsigned char>(trade.OpenClose);
      row->Dest = trade.Dest;
    } else if (row->Dest != trade.Dest) {
      // Once set, the mixed text stays: a later trade either differs from it and sets it again, or
      // is equal to it.
      row->Dest = LoadResText(kAllocTextMixedDest);
    }
    row->Qty += trade.Qty;
    row->Value += trade.Qty * trade.ExecPrice;
    // The average is weighted by quantity: 100 at 10 and 300 at 12 give 4600 / 400 = 11.5. Below a
    // quantity of 1 it is 0, which also avoids dividing by zero.
    row->AvgPrice = row->Qty >= 1 ? row->Value / row->Qty : 0;
  });
  for (auto& [key, row] : groups) m_rows.push_back(std::move(row));
}

CString CAllocationBook::CommonDestination() const {
  CString candidate;
  bool mixed = false;
  ForEachIncluded([&](const CTradeUpdateItem& trade) {
    if (candidate.IsEmpty()) candidate = trade.Dest;
    if (trade.Dest != candidate) mixed = true;
  });
  // The result is empty when no execution is included.
  return mixed ? LoadResText(kAllocTextMixedDest) : candidate;
}

double CAllocationBook::AveragePrice(const CString& sideText, const CString& symbol) const {
  double value = 0;
  int qty = 0;
  for (const auto& row : m_rows) {
    if (row->SideText != sideText || row->Symbol != symbol) continue;
    // Values and quantities are summed before dividing, so rows for several accounts count by
    // their size and not equally.
    value += row->Value;
    qty += row->Qty;
  }
  return qty >= 1 ? value / qty : 0;
}

int CAllocationBook::UnallocatedQty(const CString& sideText, const CString& symbol) const {
  // Accounts are not compared, since lines may give a row's shares to other accounts. Lines beyond
  // the executed quantity give 0: 500 executed less 300 and 250 is not shown as -50.
  int left = 0;
  for (const auto& row : m_rows) {
    if (row->SideText == sideText && row->Symbol == symbol) left += row->Qty;
  }
  for (const auto& line : m_lines) {
    if (alloc::LineSideText(*line) == sideText && line->Sym == symbol) left -= line->Qty;
  }
  return std::max(left, 0);
}

void CAllocationBook::FillLine(CTradeAllocItem& line, const SAllocEntry& entry) {
  line.Sym = entry.symbol;
  line.ExecPrice = entry.price;
  line.Dest = entry.dest;
  line.Qty = entry.qty;
  line.Acct = entry.acct;
  line.BoAcct = entry.boAcct == alloc::NoneText() ? CString() : entry.boAcct;
  // Both flags are cleared first so that changing a line can remove a mark or a cover; other flags
  // are kept.
  line.Flags &= ~(alloc::kMarkFlag | alloc::kCoverFlag);
  if (entry.mark) line.Flags |= alloc::kMarkFlag;
  if (entry.commMode == alloc::kByScheduleMode) {
    line.CommName = entry.commName == alloc::NoneText() ? CString() : entry.commName;
    // A zero commission type is what later tells EntryOf that the line goes by schedule, so the
    // two modes must clear each other's fields.
    line.CommType = 0;
    line.CommRate = 0;
  } else {
    line.CommRate = entry.commRate;
    line.CommType = alloc::CommTypeFromText(entry.commType);
    line.CommName.Empty();
  }
  line.OpenClose = entry.posEffect.IsEmpty() ? 0 : entry.posEffect[0];
  line.Side = OrvGuiOrderSideStringToCode(entry.side);
  // Cover is not kept as a side of its own: the line becomes a buy with the cover flag, and
  // LineSideText turns it back.
  if (line.Side == 'C') {
    line.Side = 'B';
    line.Flags |= alloc::kCoverFlag;
  }
}

CTradeAllocItem& CAllocationBook::AddLine(const SAllocEntry& entry) {
  auto& line = m_lines.emplace_back(std::make_unique<CTradeAllocItem>());
  FillLine(*line, entry);
  // The line is allocated by itself, so the reference stays valid when m_lines grows, until the
  // line is deleted or handed over.
  return *line;
}

// Undoes FillLine for editing: the cover flag becomes the side text again, and the type comes in
// its long form.
SAllocEntry CAllocationBook::EntryOf(const CTradeAllocItem& line) {
  SAllocEntry entry;
  entry.side = alloc::LineSideText(line);
  entry.symbol = line.Sym;
  entry.acct = line.Acct;
  entry.dest = line.Dest;
  entry.qty = line.Qty;
  entry.price = line.ExecPrice;
  entry.commName = line.CommName;
  entry.commRate = line.CommRate;
  entry.commType = alloc::CommTypeToText(line.CommType, false);
  entry.commMode = line.CommType != 0 ? alloc::kByRateMode : alloc::kByScheduleMode;
  entry.boAcct = line.BoAcct;
  entry.posEffect = PositionEffectText(line.OpenClose);
  entry.mark = (line.Flags & alloc::kMarkFlag) != 0;
  return entry;
}

void CAllocationBook::DeleteLine(std::size_t index) {
  // An index past the end is ignored.
  if (index < m_lines.size()) m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(index));
}

bool CAllocationBook::ApplyTemplateToRow(const CTsSummaryRow& row, const SAllocTemplate& tmpl,
                                         const CString& dest) {
  int sum = 0;
  for (const CAllocRow& share : tmpl.rows) {
    auto& line = m_lines.emplace_back(std::make_unique<CTradeAllocItem>());
    line->Sym = row.Symbol;
    line->OpenClose = static_cast<char>(row.PosEffect);
    line->ExecPrice = row.AvgPrice;
    line->Dest = dest;
    // Each line is rounded by itself: percentages may leave the total short or over.
    // Half a share up, then toward zero, as the desk has always rounded its shares.
    line->Qty = tmpl.percent ? static_cast<int>(std::trunc(row.Qty * share.m_dQty / 100 + 0.5))
                             : static_cast<int>(share.m_dQty);
    line->Side = OrvGuiOrderSideStringToCode(row.SideText);
    if (line->Side == 'C') {
      line->Side = 'B';
      line->Flags |= alloc::kCoverFlag;
    }
    // A share with no account, or with the own-account entry, goes to the account that made the
    // executions.
    line->Acct = !share.m_strAcct.IsEmpty() && share.m_strAcct != alloc::OwnAccountText()
                     ? share.m_strAcct
                     : row.Acct;
    line->BoAcct = share.m_strBoAcct == alloc::NoneText() ? CString() : share.m_strBoAcct;
    line->CommName = share.m_strCommName == alloc::NoneText() ? CString() : share.m_strCommName;
    line->CommRate = share.m_dCommRate;
    line->CommType = alloc::CommTypeFromText(share.m_strCommType);
    // A template's mark is dropped when marking is not allowed here.
    if (markAllowed && share.m_bMark) line->Flags |= alloc::kMarkFlag;
    sum += line->Qty;
  }
  // Tells whether the lines add up to the row exactly. Two shares of 50 percent on a quantity of 5
  // give 2.5 + 0.5 = 3 each, 6 in all, so the result is false.
  return sum == row.Qty;
}

void CAllocationBook::ApplyTemplate(const SAllocTemplate& tmpl, const CString& dest) {
  // Existing lines are replaced, including those entered by hand; the template is then applied in
  // full to each summary row.
  m_lines.clear();
  for (const auto& row : m_rows) ApplyTemplateToRow(*row, tmpl, dest);
}

int CAllocationBook::ExecutedTotal() const {
  int total = 0;
  // Counts only what the last BuildSummary included.
  for (const auto& row : m_rows) total += row->Qty;
  return total;
}

int CAllocationBook::AllocatedTotal() const {
  int total = 0;
  for (const auto& line : m_lines) total += line->Qty;
  return total;
}

CString CAllocationBook::TotalText(int total) {
  CString text;
  // A total of 0 is shown as blank.
  if (total > 0) text.Format("%d", total);
  return text;
}

void CAllocationBook::MoveLinesInto(CTradeAllocRqstMsg& equities,
                                    CTradeAllocRqstMsg& optionsRequest) {
  equities.Instrument = 'E';
  optionsRequest.Instrument = 'O';
  // Sets drop repeated order ids, as when several executions, or the two halves of a split buy,
  // belong to one order.
  std::set<int> equityIds;
  std::set<int> optionIds;
  for (CTradeAllocRqstMsg* request : {&equities, &optionsRequest}) {
    request->OldClear = options.oldClear;
    request->NewClear = options.newClear;
  }
  ForEachIncluded([&](const CTradeUpdateItem& trade) {
    const bool option = trade.Instrument == 'O';
    (option ? optionIds : equityIds).insert(trade.OrderRecordId);
    CTradeAllocRqstMsg& request = option ? optionsRequest : equities;
    // The request takes the first account found among its included executions.
    if (request.Acct.IsEmpty()) request.Acct = trade.Acct;
  });
  equities.OrderRecordIds.assign(equityIds.begin(), equityIds.end());
  optionsRequest.OrderRecordIds.assign(optionIds.begin(), optionIds.end());
  for (auto& line : m_lines) {
    // The first execution of the symbol lends its currency, and an option's terms.
    const CTradeUpdateItem* source = nullptr;
    for (const SExecution& execution : m_executions) {
      const CTradeUpdateItem* trade = Resolve(execution);
      if (trade && trade->Sym == line->Sym) {
        source = trade;
        break;
      }
    }
    // A line whose symbol matches no execution goes to the equities request, with its currency
    // left as it was.
    bool option = false;
    if (source) {
      line->Currency = source->Currency;
      if (source->Instrument == 'O') {
        option = true;
        line->Underlying = source->Underlying;
        line->Maturity = source->Maturity;
        line->StrikePrice = source->StrikePrice;
        line->PutCall = source->PutCall;
        line->CoverUncover = 'U';
      }
    }
    if (line->BoAcct == alloc::NoneText()) line->BoAcct.Empty();
    (option ? optionsRequest : equities).Items.Add(std::move(line));
  }
  // The lines have been moved out and leave null pointers behind, which the totals and other loops
  // would dereference, so the list is emptied at once.
  m_lines.clear();
}
