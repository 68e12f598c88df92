#pragma once
// CQuoteConsoleFrame: the window of the headless station. Until the market watch windows exist
// it is how a run without a screen shows that quotes arrive: it subscribes to its symbols like
// any window (the cache's registry, a quote request to the quote side), asks again whenever the
// quote side comes back, and prints each symbol's first quote and then, every few seconds, how
// many quotes arrived and the latest prices. It also prints the main list's accounts with their
// figures as the list shows them: when they first appear, then at most every half minute while
// they change.

#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>

#include "manager/core/frame/BaseFrame.h"
#include "platform/base/String.h"

class CQuoteMsg;

class CQuoteConsoleFrame : public CBaseFrame {
 public:
  // The summary's period, in seconds of the main frame's one-second tick.
  static constexpr int kSummarySeconds = 5;
  static constexpr int kAccountSeconds = 30;

  // `symbols` in display notation; lines go to `out` (borrowed).
  CQuoteConsoleFrame(std::vector<CString> symbols, std::FILE* out);
  ~CQuoteConsoleFrame() override;

  // The symbols of a "Sym:" value: separated by commas or blanks, upper-cased, each once.
  static std::vector<CString> ParseSymbols(const CString& text);

  // Registers the symbols and asks the quote side for them; false when no quote server serves
  // the request's destination yet (the next refresh asks again).
  bool Subscribe();
  std::uint64_t GetQuoteCount() const { return m_quoteCount; }
  // The last price seen of a symbol, 0 before its first quote.
  double GetLastPrice(const CString& sym) const;

  void OnUpdateMsg(CBaseMsg* msg, void* context) override;
  void OnReplyMsg(CBaseMsg* msg) override;
  void RefreshView() override;
  void OnTimer1s() override;

 private:
  struct SLast {
    double last = 0;
    double bid = 0;
    double ask = 0;
    bool seen = false;
  };
  void Take(const CQuoteMsg& quote);
  void PrintSummary();
  void PrintAccounts();

  std::vector<CString> m_symbols;
  std::FILE* m_out;
  std::map<CString, SLast> m_last;
  std::uint64_t m_quoteCount = 0;
  std::uint64_t m_countAtSummary = 0;
  int m_secondsToSummary = kSummarySeconds;
  int m_secondsSinceAccounts = kAccountSeconds;
  CString m_accountsShown;
};
