/*
 * Maps a kind and a market to a list's code, title, quote server and menu command, and keeps the
 * twenty rows that show its ranks. The lookups share kTopTenMarketTable, whose row order must
 * match kTopTenListCommands. CTopTenRows holds its row objects for its whole life and swaps their
 * pointers to reorder them, so the raw pointers in m_bySymbol stay valid. Its three changing
 * methods update the rows, the symbol map and the shown list together.
 */
#include "manager/market/topten/TopTenList.h"

#include <algorithm>
#include <array>

#include "platform/res/ResourceModule.h"

namespace {

constexpr UINT kTopTenKindTexts[kTopTenKinds] = {6045, 6046, 6047, 6048, 6049};

// A market's list codes by kind (literal codes, or the texts that hold them), its title start.
struct STopTenMarket {
  int market;
  std::array<const char*, kTopTenKinds> codes;
  std::array<UINT, kTopTenKinds> codeTexts;
  const char* titleStart;
  UINT titleText;
};

// A row fills either its literal codes or its text ids. An empty initialiser leaves null pointers,
// which BuildTopTenChoice takes as the sign to load the text. The literal title starts open a
// bracket that is closed there.
const STopTenMarket kTopTenMarketTable[] = {
    {0, {}, {6050, 6053, 6077, 6080, 6083}, nullptr, 6086},
    {1, {">ACTBR", ">NCUBR", ">NCDBR", ">PCUBR", ">PCDBR"}, {}, "(BOVESPA ", 0},
    {3, {">ACTTE", ">NCUTE", ">NCDTE", ">PCUTE", ">PCDTE"}, {}, "(CANADIAN ", 0},
    {5, {}, {6051, 6075, 6078, 6081, 6084}, nullptr, 6087},
    {7, {}, {6052, 6076, 6079, 6082, 6085}, nullptr, 5624},
};

// The list commands by market (in the order above) and kind.
constexpr int kTopTenListCommands[][kTopTenKinds] = {{32978, 33059, 33040, 32992, 33013},
                                                     {33459, 33462, 33463, 33460, 33461},
                                                     {33966, 33969, 33970, 33967, 33968},
                                                     {32991, 33067, 33047, 33000, 33026},
                                                     {32985, 33069, 33049, 33002, 33028}};

// The result points into the table itself, since TopTenListCommand subtracts the table's start
// from it to get the row index.
const STopTenMarket* TopTenMarketRow(int market) {
  for (const STopTenMarket& row : kTopTenMarketTable) {
    if (row.market == market) return &row;
  }
  return nullptr;
}

}  // namespace

STopTenChoice BuildTopTenChoice(int kind, int market) {
  STopTenChoice choice;
  const bool kindKnown = kind >= 0 && kind < kTopTenKinds;
  const CString kindName = kindKnown ? LoadResText(kTopTenKindTexts[kind]) : CString();
  const STopTenMarket* row = TopTenMarketRow(market);
  // Without a known market the title is just the kind's name and the code stays empty. Kind 0 with
  // market 1 gives ">ACTBR" and "(BOVESPA " followed by the kind's name and ")".
  if (!row || !kindKnown) {
    choice.title = kindName;
    return choice;
  }
  const auto at = static_cast<std::size_t>(kind);
  choice.code = row->codes[at] ? CString(row->codes[at]) : LoadResText(row->codeTexts[at]);
  choice.title =
      (row->titleStart ? CString(row->titleStart) : LoadResText(row->titleText)) + kindName + ")";
  return choice;
}

CString TopTenObject(const CString& code) {
  const CString end = code.Right(2);
  if (end == "BR") return "-QUOTES.BR-";
  if (end == "TE") return "-QUOTES.TO-";
  return {};
}

UINT TopTenListCommand(int kind, int market) {
  const STopTenMarket* row = TopTenMarketRow(market);
  if (!row || kind < 0 || kind >= kTopTenKinds) return 0;
  // Kind 2 with market 5 finds table row 3 and so command 33047.
  return static_cast<UINT>(kTopTenListCommands[row - kTopTenMarketTable][kind]);
}

bool TopTenChoiceOfCommand(UINT command, int& kind, int& market) {
  for (std::size_t m = 0; m < std::size(kTopTenMarketTable); ++m) {
    for (int k = 0; k < kTopTenKinds; ++k) {
      // The commands in the table are all different, so the first match is the one match. Without
      // a match, kind and market are left untouched.
      if (static_cast<UINT>(kTopTenListCommands[m][k]) != command) continue;
      kind = k;
      market = kTopTenMarketTable[m].market;
      return true;
    }
  }
  return false;
}

CTopTenRows::CTopTenRows() {
  m_rows.reserve(kRows);
  for (int i = 0; i < kRows; ++i) m_rows.push_back(std::make_unique<CSwRow>());
  Renumber();
}

// Ties refreshKey to the position on screen, so it has to run after rows are reset or swapped.
void CTopTenRows::Renumber() {
  for (int i = 0; i < kRows; ++i) m_rows[static_cast<std::size_t>(i)]->refreshKey = i;
}

CSwRow* CTopTenRows::Find(const CString& symbol) const {
  const auto found = m_bySymbol.find(symbol);
  return found == m_bySymbol.end() ? nullptr : found->second;
}

std::vector<CString> CTopTenRows::Clear() {
  std::vector<CString> drop;
  // Moves the old symbols out and leaves m_shown empty in one step.
  drop.swap(m_shown);
  m_bySymbol.clear();
  for (auto& row : m_rows) row->Reset();
  Renumber();
  return drop;
}

std::vector<CString> CTopTenRows::TakeReply(const std::vector<CString>& ranking) {
  m_shown.clear();
  m_bySymbol.clear();
  const std::size_t count = std::min<std::size_t>(ranking.size(), kRows);
  for (std::size_t i = 0; i < m_rows.size(); ++i) {
    CSwRow& row = *m_rows[i];
    row.Reset();
    // A repeated symbol leaves its row blank and the later ranks keep their places: A, A, B fills
    // rows 0 and 2.
    if (i >= count || m_bySymbol.count(ranking[i]) != 0) continue;
    // Named at once, so that a ranking pushed before the quotes answer still finds it.
    row.symbol = ranking[i];
    m_bySymbol[ranking[i]] = &row;
    m_shown.push_back(ranking[i]);
  }
  Renumber();
  return m_shown;
}

// Works from rank 0 down; rows before pos are settled. With rows A, B, C and the new ranking C, D,
// A, C swaps with A, D takes over B's row, and A is already at rank 2. B is then in drop and D in
// add.
CTopTenRows::SMerge CTopTenRows::TakeUpdate(const std::vector<CString>& full) {
  const std::vector<CString> ranking(
      full.begin(),
      full.begin() + std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(full.size()), kRows));
  // An empty symbol counts as unlisted, so blank rows are free to be taken.
  const auto listed = [&](const CString& symbol) {
    return !symbol.IsEmpty() && std::find(ranking.begin(), ranking.end(), symbol) != ranking.end();
  };
  SMerge merge;
  for (const CString& symbol : m_shown) {
    if (!listed(symbol)) merge.drop.push_back(symbol);
  }
  m_shown.clear();
  m_bySymbol.clear();
  std::size_t pos = 0;
  for (const CString& symbol : ranking) {
    // A repeated symbol does not advance pos, so the following ranks close up, unlike in
    // TakeReply.
    if (m_bySymbol.count(symbol) != 0) continue;
    auto found = std::find_if(m_rows.begin(), m_rows.end(),
                              [&](const auto& row) { return row->symbol == symbol; });
    if (found == m_rows.end()) {
      // A row whose symbol left the list: this rank's own, or the first free one after it.
      found = std::find_if(m_rows.begin() + static_cast<std::ptrdiff_t>(pos), m_rows.end(),
                           [&](const auto& row) { return !listed(row->symbol); });
      // With at most twenty ranks and no listed symbol in two rows, a free row exists for a
      // newcomer. The test guards the dereference below should that not hold.
      if (found == m_rows.end()) break;
      (*found)->Reset();
      (*found)->symbol = symbol;
      merge.add.push_back(symbol);
    }
    // Trades the pointers, not the contents. A row displaced from this rank moves to the other
    // slot, where a later rank can still find it.
    std::swap(*found, m_rows[pos]);
    m_bySymbol[symbol] = m_rows[pos].get();
    m_shown.push_back(symbol);
    ++pos;
  }
  // Their quotes are cancelled and no update finds them: old values would never change again.
  for (; pos < m_rows.size(); ++pos) m_rows[pos]->Reset();
  Renumber();
  return merge;
}
