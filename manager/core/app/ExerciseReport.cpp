/*
 * Builds the exercise report from cached option trades and writes it as fixed-width lines. Collect
 * filters the trades and copies what the report needs into SExerciseTrade rows; Write then puts
 * out the header, one DetailLine per row and a trailer counting those rows. The field widths of
 * each format add up to kLineLength, so a change to one field has to be made up in the padding.
 */
#include "manager/core/app/ExerciseReport.h"

#include <cmath>

#include "manager/core/cache/BaseCache.h"
#include "manager/core/services/SymbolTests.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/orders/TradeUpdateItem.h"
#include "platform/profile/Utf16TextWriter.h"
#include "platform/res/ResourceModule.h"

namespace {
// The destinations with codes of their own, in the order they are tested.
constexpr UINT kCodedDestinations[] = {3239, 3233, 3238, 3237, 3243, 3242};
}  // namespace

CString CExerciseReport::HeaderLine(const CString& date, const CString& time,
                                    const CString& company) {
  CString line;
  // The widths add up as 2 + 8 + 6 + 4 + 30 + 100 = 150. A printf width pads but does not cut,
  // hence the Left and LeftWhole calls on the values.
  line.Format("%-2s%-8s%-6s%-4s%-30s%-100s", "", date.Left(8), time.Left(6), "",
              company.LeftWhole(30), "");
  return line;
}

CString CExerciseReport::DestinationCode(const CString& dest) {
  // The code is the position in kCodedDestinations plus one, so reordering that table changes the
  // codes in the report.
  for (std::size_t i = 0; i < std::size(kCodedDestinations); ++i) {
    if (dest == LoadResText(kCodedDestinations[i])) {
      CString code;
      code.Format("%02d", static_cast<int>(i + 1));
      return code;
    }
  }
  return "00";
}

CString CExerciseReport::DetailLine(const CString& execFirm, const SExerciseTrade& trade) {
  const double whole = std::floor(trade.strike);
  const int fraction = static_cast<int>((trade.strike - whole) * 1000000 + 0.0000000001);
  CString line;
  // A zero origin or put/call becomes a blank, since %c would otherwise put a NUL into the line.
  // Only year and month of the maturity are written, padded with blanks if it is short. A strike
  // of 42.5 comes out as 00042 followed by 500000.
  line.Format("%-4s%c%-10s%-4s%-10s%011d%c%-10s%s%s%05d%06d%s%s%s%-78s", execFirm.LeftWhole(4),
              trade.origin ? trade.origin : ' ', trade.boAcct.LeftWhole(10), "", "", trade.qty,
              trade.putCall ? trade.putCall : ' ', trade.root.LeftWhole(10),
              (trade.maturity.Left(4) + "    ").Left(4), (trade.maturity.Mid(4, 2) + "  ").Left(2),
              static_cast<int>(whole), fraction, "S", DestinationCode(trade.dest), " ", "");
  return line;
}

CString CExerciseReport::TrailerLine(int count) {
  CString line;
  line.Format("99%07d%-141s", count, "");
  return line;
}

std::vector<SExerciseTrade> CExerciseReport::Collect(const CBaseCache& cache,
                                                     const CSymbolTests& symbols) {
  std::vector<SExerciseTrade> trades;
  const CBaseCache::CTradeMap* map = const_cast<CBaseCache&>(cache).GetTradeMap('O');
  if (!map) return trades;
  // The map's order is no order: the report lists the trades by their record number.
  std::vector<const CTradeUpdateItem*> sorted;
  // These pointers are borrowed from the cache's map and serve only within this call; the rows
  // returned hold their own values.
  for (const auto& [id, trade] : *map) sorted.push_back(trade.get());
  std::sort(sorted.begin(), sorted.end(), [](const CTradeUpdateItem* a, const CTradeUpdateItem* b) {
    return a->RecordId < b->RecordId;
  });
  for (const CTradeUpdateItem* trade : sorted) {
    if (trade->Source != 'H') continue;
    const CAcctItem* acct = cache.FindAccount(trade->Acct);
    // Origin and back-office account come from the account, so a trade without one cannot fill its
    // line.
    if (!acct) continue;
    SExerciseTrade row;
    row.origin = acct->Origin;
    row.boAcct = acct->BoAcct;
    row.qty = trade->Qty;
    row.putCall = trade->PutCall;
    row.root = symbols.GetSymbolRoot(trade->Sym);
    row.maturity = trade->Maturity;
    row.strike = trade->StrikePrice;
    row.dest = trade->Dest;
    trades.push_back(row);
  }
  return trades;
}

bool CExerciseReport::Write(const CString& path, const CString& date, const CString& time,
                            const CString& company, const CString& execFirm,
                            const std::vector<SExerciseTrade>& trades) {
  Utf16TextWriter file(path);
  file.WriteLine(HeaderLine(date, time, company).Str());
  for (const SExerciseTrade& trade : trades) file.WriteLine(DetailLine(execFirm, trade).Str());
  file.WriteLine(TrailerLine(static_cast<int>(trades.size())).Str());
  // The result of Commit is what tells the caller whether the file was written.
  return file.Commit();
}
