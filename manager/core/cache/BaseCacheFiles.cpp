// The cache's symbol tables and data files: symbol codes, broker names, the quantity last
// ordered per symbol, the spread names, and the built-in tick-size tables.

#include <algorithm>
#include <map>

#include "manager/admin/AppSettings.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/CacheDataFile.h"
#include "manager/core/cache/CacheHost.h"
#include "msglib/marketdata/ConnectionMsgs.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "msglib/orders/OrderMsg.h"
#include "platform/res/CheckedFormat.h"

namespace {

// The file could not be written: "%s" names it.
constexpr UINT kCannotSaveFile = 2760;
// General-message actions to the local programs: reload your spreads; a symbol's quantity.
constexpr int kReloadSpreadsAction = 18;
constexpr int kSymbolQtyAction = 77;

// Field limits of the symbol-code and broker-name lines, in characters.
constexpr int kBaseCacheFilesMaxLineChars = 511;
// Applies to the symbol and the code separately; the line limit above covers both together with
// the comma.
constexpr int kMaxSymCodeChars = 49;

// One row of a market's table. Rows stand in ascending order of upperBound, because the search
// takes the first row that fits.
struct TickStep {
  double upperBound;
  double tick;
};
struct TickTable {
  const char* market;
  // Both markets fill all 11 places. A market with fewer steps would get trailing rows of zeros,
  // which BuildTickSizeTables would copy as real rows.
  TickStep steps[11];
};
// Built-in tables: a price up to and including the bound uses the tick; -1 has no bound.
constexpr TickTable kTickTables[] = {
    {"HK",
     {{0.25, 0.001},
      {0.5, 0.005},
      {10, 0.01},
      {20, 0.02},
      {100, 0.05},
      {200, 0.1},
      {500, 0.2},
      {1000, 0.5},
      {2000, 1},
      {5000, 2},
      {-1, 5}}},
    {"JP",
     {{1000, 0.1},
      {5000, 0.5},
      {10000, 1},
      {50000, 5},
      {100000, 10},
      {500000, 50},
      {1000000, 100},
      {5000000, 500},
      {10000000, 1000},
      {50000000, 5000},
      {-1, 10000}}},
};

CString Problem(const char* file, const CString& what) { return CString(file) + ": " + what; }

}  // namespace

// ---- Symbol codes and broker names (read only) --------------------------------------------------

void CBaseCache::LoadSymbolCodes() {
  // The old codes go before the file is read, so a failed read leaves the table empty rather than
  // stale.
  m_symbolCodes.clear();
  CacheDataFileLines file = ReadCacheDataFile(kSymCodeFile);
  for (const CString& problem : file.problems) ReportFileProblem(Problem(kSymCodeFile, problem));
  for (std::size_t i = 0; i < file.lines.size(); ++i) {
    const CString& line = file.lines[i];
    if (line.IsEmpty()) continue;
    // The first comma splits the line: "ABC,123" gives comma 3, symbol "ABC" and code "123".
    // Further commas stay in the code.
    const int comma = line.Find(',');
    const CString sym = line.Left(comma);
    const CString code = line.Mid(comma + 1);
    // A position of 0 means an empty symbol and a negative one means no comma; both are reported,
    // as is an empty code.
    if (comma <= 0 || code.IsEmpty()) {
      ReportFileProblem(DataFileLineProblem(kSymCodeFile, i, "is no symbol and code"));
    } else if (CountChars(line) > kBaseCacheFilesMaxLineChars ||
               CountChars(sym) > kMaxSymCodeChars || CountChars(code) > kMaxSymCodeChars) {
      ReportFileProblem(DataFileLineProblem(kSymCodeFile, i, "is too long"));
    } else {
      // A symbol listed twice keeps the code of its last line.
      m_symbolCodes[sym] = code;
    }
  }
}

void CBaseCache::LoadBrokerCodes() {
  m_brokerNames.clear();
  std::vector<CString> problems;
  for (const SBrokerCode& entry : ReadBrokerCodeFile(kBrokerCodesFile, problems)) {
    // Market and code form one key, such as "HK_12" for market "HK" and code "12". FindBrokerName
    // must build its key in the same way.
    m_brokerNames[entry.market + "_" + entry.code] = entry.name;
  }
  for (const CString& problem : problems) ReportFileProblem(problem);
}

// The pointer leads into the table, so it must not be kept across LoadSymbolCodes, which clears
// it.
const CString* CBaseCache::FindSymbolCode(const CString& sym) const {
  auto it = m_symbolCodes.find(sym);
  return it == m_symbolCodes.end() ? nullptr : &it->second;
}

const CString* CBaseCache::FindBrokerName(const CString& market, const CString& code) const {
  auto it = m_brokerNames.find(market + "_" + code);
  return it == m_brokerNames.end() ? nullptr : &it->second;
}

// ---- Symbol information ---------------------------------------------------------------------

void CBaseCache::LoadSymInfo() {
  ClearSymInfos();
  CacheDataFileLines file = ReadCacheDataFile(kSymInfoFile);
  for (const CString& problem : file.problems) ReportFileProblem(Problem(kSymInfoFile, problem));
  for (std::size_t i = 0; i < file.lines.size(); ++i) {
    if (file.lines[i].IsEmpty()) continue;
    auto info = std::make_unique<CSymInfo>();
    // A malformed record keeps what was read before the fault.
    if (!info->Decode(file.lines[i]))
      ReportFileProblem(DataFileLineProblem(kSymInfoFile, i, "is cut"));
    // The key is copied out first because the record is moved into the map on the next line.
    const CString key = info->Sym;
    m_symInfos[key] = std::move(info);
  }
  // Tells SetSymInfo that the file's records are already in memory and need no merging before a
  // save.
  m_symInfoLoaded = true;
}

// Writes the whole table over the file, not just the changed record, so the table must hold the
// file's other symbols before this is called.
bool CBaseCache::SaveSymInfo() {
  std::vector<CString> lines;
  lines.reserve(m_symInfos.size());
  for (const auto& [sym, info] : m_symInfos) lines.push_back(info->Encode());
  CString error;
  if (!WriteCacheDataFile(kSymInfoFile, lines, &error)) {
    ReportFileProblem(Problem(kSymInfoFile, error));
    if (m_host) m_host->ShowWarning(FormatResText(kCannotSaveFile, kSymInfoFile));
    return false;
  }
  // File and table now agree, so a later SetSymInfo has nothing left to read first.
  m_symInfoLoaded = true;
  return true;
}

// Remembers the quantity of a new order for its symbol, tells the local programs and saves it. It
// does nothing unless the setting is on, the order is being created and its quantity is positive.
void CBaseCache::SetSymInfo(COrderMsg* order) {
  const CAppSettings* settings = m_host ? m_host->GetSettings() : nullptr;
  if (order == nullptr || settings == nullptr || !settings->VurGeneral.QtyPerSym) return;
  if (!order->IsReason(MsgReasons::Create) || order->Qty <= 0) return;
  std::unique_ptr<CSymInfo>& info = m_symInfos[order->Sym];
  if (!info) {
    info = std::make_unique<CSymInfo>();
    info->Sym = order->Sym;
  }
  // A repeated quantity ends here, without a broadcast or a file write.
  if (info->Qty == order->Qty) return;
  info->Qty = order->Qty;
  CGeneralMsg notice;
  notice.Action = kSymbolQtyAction;
  notice.Value.Format("%s,%d", order->Sym, order->Qty);
  // m_host needs no check of its own: the settings tested at the top could only come from a host.
  m_host->BroadcastToLocalClients(notice);
  // Written at once, so a quantity is not lost to a crash. A file that was never read is read
  // first, so its other symbols are kept.
  if (!m_symInfoLoaded) {
    // LoadSymInfo clears the table, so the records made in this session are set aside first. The
    // reference info no longer belongs to m_symInfos from here on.
    auto fresh = std::move(m_symInfos);
    LoadSymInfo();
    // Fresh records win over those of the file. With A at 100 and B at 200 in the file and a new
    // order of 300 in A, the table ends with A at 300 and B at 200.
    for (auto& [sym, record] : fresh) m_symInfos[sym] = std::move(record);
  }
  SaveSymInfo();
}

void CBaseCache::ClearSymInfos() { m_symInfos.clear(); }

const CSymInfo* CBaseCache::FindSymInfo(const CString& sym) const {
  auto it = m_symInfos.find(sym);
  return it == m_symInfos.end() ? nullptr : it->second.get();
}

// ---- Spreads ----------------------------------------------------------------------------------

void CBaseCache::LoadSpreadNames() {
  m_spreadNames.clear();
  CacheDataFileLines file = ReadCacheDataFile(CSpreadInfo::kSpreadsFile);
  for (const CString& problem : file.problems) {
    ReportFileProblem(Problem(CSpreadInfo::kSpreadsFile, problem));
  }
  for (std::size_t i = 0; i < file.lines.size(); ++i) {
    if (file.lines[i].IsEmpty()) continue;
    CSpreadInfo::Definition definition;
    if (CSpreadInfo::ParseLine(file.lines[i], definition)) {
      // Just the name is kept here; the legs are read again by ReloadSpreads for the spreads in
      // use.
      m_spreadNames.insert(definition.Name);
    } else {
      ReportFileProblem(DataFileLineProblem(CSpreadInfo::kSpreadsFile, i, "is no spread"));
    }
  }
}

bool CBaseCache::IsSpreadName(const CString& name) const { return m_spreadNames.count(name) != 0; }

// Brings the spreads in m_spreads in line with the file. It adds none for names found only in the
// file, and it skips bad lines silently, whereas LoadSpreadNames reports them.
void CBaseCache::ReloadSpreads() {
  // One pass over the file for every spread: the first line of a name holds.
  std::map<CString, CSpreadInfo::Definition> definitions;
  for (const CString& line : ReadCacheDataFile(CSpreadInfo::kSpreadsFile).lines) {
    CSpreadInfo::Definition definition;
    if (!line.IsEmpty() && CSpreadInfo::ParseLine(line, definition)) {
      // try_emplace leaves an existing entry alone, which is what makes the first line of a name
      // hold.
      definitions.try_emplace(definition.Name, definition);
    }
  }
  for (auto& [name, spread] : m_spreads) {
    // The old legs are copied, not referenced, since the definition is replaced before they are
    // compared.
    const CString oldLeg1 = spread->Def.Leg1Sym;
    const CString oldLeg2 = spread->Def.Leg2Sym;
    // The file may have given the spread other legs, or none when it was deleted there.
    DetachSpreadLegs(*spread);
    spread->Clear();
    if (auto found = definitions.find(name); found != definitions.end()) {
      spread->SetDefinition(found->second);
    }
    // Must follow SetDefinition, because the links are made from the leg symbols of the new
    // definition.
    AttachSpreadLegs(*spread);
    // Quotes are requested again only if a leg changed; a spread with the same legs keeps using
    // its present quote records.
    if (spread->Def.Leg1Sym != oldLeg1 || spread->Def.Leg2Sym != oldLeg2) {
      RequestSpreadLegQuotes(*spread);
    }
    spread->CalcCloseValue(m_host);
    spread->CalcValue(m_host);
    // Comes after both calculations, so that listeners see the new values.
    if (m_host) m_host->NotifySpreadChanged(*spread);
  }
  CGeneralMsg reload;
  reload.Action = kReloadSpreadsAction;
  if (m_host) m_host->BroadcastToLocalClients(reload);
}

void CBaseCache::ClearSpreads() {
  // Quote records hold plain pointers to their spreads. Every link is removed before the table is
  // cleared, or the records would point at spreads that are gone.
  for (auto& [name, spread] : m_spreads) DetachSpreadLegs(*spread);
  m_spreads.clear();
}

// Links both ways: the quote record lists the spread, and the spread points at the record. A leg
// without a symbol gets a null pointer.
void CBaseCache::AttachSpreadLegs(CSpreadInfo& spread) {
  CQuoteInfo* legs[2] = {nullptr, nullptr};
  const CString* syms[2] = {&spread.Def.Leg1Sym, &spread.Def.Leg2Sym};
  for (int i = 0; i < 2; ++i) {
    if (syms[i]->IsEmpty()) continue;
    CQuoteInfo& record = MakeQuoteInfo(*syms[i]);
    const auto& spreads = record.Spreads();
    // Prevents a double entry when both legs name the same symbol or the spread is already
    // attached.
    if (std::find(spreads.begin(), spreads.end(), &spread) == spreads.end()) {
      record.EditRare().Spreads.push_back(&spread);
    }
    legs[i] = &record;
  }
  spread.Leg1 = legs[0];
  spread.Leg2 = legs[1];
}

// Works from the leg pointers, not the leg symbols, so it undoes the existing links whatever the
// definition says. A second call finds null pointers and does nothing.
void CBaseCache::DetachSpreadLegs(CSpreadInfo& spread) {
  for (CQuoteInfo* leg : {spread.Leg1, spread.Leg2}) {
    if (leg && leg->HasSpreads()) std::erase(leg->EditRare().Spreads, &spread);
  }
  spread.Leg1 = nullptr;
  spread.Leg2 = nullptr;
}

void CBaseCache::RequestSpreadLegQuotes(const CSpreadInfo& spread) {
  if (m_host == nullptr) return;
  CQuoteRqstMsg legs;
  legs.Level = 1;
  legs.Registering = true;
  legs.SnapQuote = true;
  legs.RqstFields = -1;
  legs.FundamentalData = 1;
  auto addLeg = [&](const CString& leg) {
    if (leg.IsEmpty()) return;
    CString root;
    CString shareClass;
    m_host->SplitShareClass(leg, root, shareClass);
    // A leg without a share class is requested with "*" in its place.
    legs.AddSym(root, shareClass.IsEmpty() ? CString("*") : shareClass);
  };
  addLeg(spread.Def.Leg1Sym);
  // Two legs in one symbol need a single request entry.
  if (spread.Def.Leg2Sym != spread.Def.Leg1Sym) addLeg(spread.Def.Leg2Sym);
  if (legs.GetSymCount() > 0) m_host->SendQuoteRequest(legs, nullptr);
}

// ---- Tick sizes --------------------------------------------------------------------------------

void CBaseCache::BuildTickSizeTables() {
  // Rows are appended below, so without this a second call would double each table.
  ClearTickSizes();
  for (const TickTable& table : kTickTables) {
    CTickSizeTable& rows = m_tickSizes[table.market];
    for (const TickStep& step : table.steps) {
      AddTickSizeRow(rows, table.market, step.upperBound, step.tick);
    }
  }
}

// Appends at the end without sorting; the caller must add rows by rising bound, with an unbounded
// row last.
void CBaseCache::AddTickSizeRow(CTickSizeTable& table, const CString& market, double upperBound,
                                double tick) {
  table.push_back(std::make_unique<CTickSizeRow>(market, upperBound, tick));
}

void CBaseCache::ClearTickSizes() { m_tickSizes.clear(); }

const CBaseCache::CTickSizeTable* CBaseCache::GetTickSizeTable(const CString& market) const {
  auto it = m_tickSizes.find(market);
  return it == m_tickSizes.end() ? nullptr : &it->second;
}

double CBaseCache::FindTickSize(const CString& market, double price) const {
  const CTickSizeTable* table = GetTickSizeTable(market);
  if (table == nullptr) return 0;
  for (const auto& row : *table) {
    // The tolerance keeps a price that rounding has put just above a bound, such as 0.25 plus
    // 1e-11, in the lower row.
    if (row->IsUnbounded() || row->UpperBound >= price - 1e-10) return row->Tick;
  }
  return 0;
}
