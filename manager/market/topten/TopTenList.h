#pragma once
// The top-ten window's list: which ranked list a kind and a market name, and the twenty rows
// that show its ranks. A new ranking moves row objects between ranks instead of copying them,
// so a symbol that stays listed keeps its tick histories and highlight countdowns; only the
// symbols that enter or leave the list cost quote traffic. Nothing here sends: the callers are
// told which quotes to cancel and which to request.

#include <map>
#include <memory>
#include <vector>

#include "manager/quotes/SwRow.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

// A list's code (empty: no list) and the window title that names it.
struct STopTenChoice {
  CString code;
  CString title;
};
STopTenChoice BuildTopTenChoice(int kind, int market);
// The quote server that keeps a list: "-QUOTES.BR-" or "-QUOTES.TO-" by the code's end; empty
// for the default one.
CString TopTenObject(const CString& code);

constexpr int kTopTenKinds = 5;
constexpr int kTopTenMarkets[] = {0, 1, 3, 5, 7};
// The list commands, one per kind and market; 0 when there is none.
UINT TopTenListCommand(int kind, int market);
// The kind and market of a list command; false for any other command.
bool TopTenChoiceOfCommand(UINT command, int& kind, int& market);

class CTopTenRows {
 public:
  static constexpr int kRows = 20;

  CTopTenRows();

  CSwRow& At(int position) { return *m_rows[static_cast<std::size_t>(position)]; }
  const CSwRow& At(int position) const { return *m_rows[static_cast<std::size_t>(position)]; }
  // The row of a listed symbol; null for any other.
  CSwRow* Find(const CString& symbol) const;
  const std::vector<CString>& Shown() const { return m_shown; }
  const std::map<CString, CSwRow*>& BySymbol() const { return m_bySymbol; }

  // The list is left: every row is reset; the symbols whose quotes are to be cancelled.
  std::vector<CString> Clear();
  // The answer to the window's own request: rank i takes row i; the symbols to request.
  std::vector<CString> TakeReply(const std::vector<CString>& ranking);

  struct SMerge {
    std::vector<CString> drop;  // quotes to cancel, in the old list's order
    std::vector<CString> add;   // quotes to request, in rank order
  };
  // A pushed ranking: listed symbols keep their row, new ones take a row a leaving symbol freed
  // (reset), and rows past the end of a shorter ranking are cleared.
  SMerge TakeUpdate(const std::vector<CString>& ranking);

 private:
  void Renumber();

  std::vector<std::unique_ptr<CSwRow>> m_rows;
  std::map<CString, CSwRow*> m_bySymbol;
  std::vector<CString> m_shown;
};
