#pragma once
// COrderChecker: the one gate every order of the station passes on its way to the order
// server. CheckAndSend completes an order, runs the station, account and order checks in their
// fixed order, shows the user what their verdicts say and asks what they ask, and sends what
// passed under the station's rate limit; the order-type texts of the order windows and the
// one-line order summary live here too.
//
// GUI thread only. Questions and the rate wait pump messages, so a second order can enter while
// a first one waits: everything shared between them is a field here, read again after the wait.

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "manager/core/cache/OrderSender.h"
#include "manager/core/checks/OrderAttributes.h"
#include "manager/core/checks/OrderRules.h"
#include "platform/base/String.h"
#include "platform/base/Time.h"

class CAcctItem;
class CBaseCache;
class CItemInfo;
class COrderUpdateItem;
class CPositionItemEx;
class CRiskItem;
class CBaseFrame;
class CMsgSubscriber;
class COrderMsg;
class COrderServiceHost;
class CQuoteInfo;

// The temporary ids of new orders: "<login>-<local time>-<n>", the time as the last eleven of
// its fourteen digits, n counting up from 0 and back to 0 after 999999.
class CTempIdMaker {
 public:
  CString Make(const CString& login, OrvTime now);
  int Next() const { return m_next; }
  void SetNext(int next) { m_next = next; }

 private:
  int m_next = 0;
};

class COrderChecker : public COrderSender {
 public:
  // Orders a clock second may carry, and the station right that lifts the limit.
  static constexpr int kOrdersPerSecond = 25;

  // Both borrowed; they outlive the checker.
  COrderChecker(CBaseCache& cache, COrderServiceHost& host) : m_cache(cache), m_host(host) {}
  COrderChecker(const COrderChecker&) = delete;
  COrderChecker& operator=(const COrderChecker&) = delete;

  // The pass: completes `order` in place, checks it and sends it. `program` is the local
  // program's connection the order came on, `window` the order window that asked; either may
  // be null. `attributes` are those chosen for this very order (a new one takes them, else the
  // destination's defaults); null for none. Without `transmit` the order is checked and filed
  // but not written. The order's temporary id ("OK" for an answered replace), empty when it was
  // refused or declined, or went out on the immediate path.
  CString CheckAndSend(COrderMsg* order, CMsgSubscriber* program, CBaseFrame* window, bool transmit,
                       CQuoteInfo* quote, const SOrderAttributes* attributes = nullptr);
  // Whether the last pass to end sent its order: whole, in the pieces a position rule cut it
  // into, or on the immediate path (the two where its result is empty). Read it right after the
  // pass; the next one replaces it.
  bool LastPassSent() const { return m_lastPassSent; }

  // The spread whose legs pass the checks one by one, each as an order of its own, while this
  // lives: an option leg it sells is covered by the legs it buys (the option-writing rule).
  class CSpreadLegsScope {
   public:
    CSpreadLegsScope(COrderChecker& checker, const COrderMsg& spread)
        : m_checker(checker), m_outer(checker.m_checkedSpread) {
      checker.m_checkedSpread = &spread;
    }
    ~CSpreadLegsScope() { m_checker.m_checkedSpread = m_outer; }
    CSpreadLegsScope(const CSpreadLegsScope&) = delete;
    CSpreadLegsScope& operator=(const CSpreadLegsScope&) = delete;

   private:
    COrderChecker& m_checker;
    const COrderMsg* m_outer;
  };

  // The send of an order that passed (or needs no checks): the cancel and change bookkeeping,
  // the locate confirmation of a short sale, then SendSwipeOrder.
  CString SendChecked(COrderMsg* order, const CAcctItem* acct, CMsgSubscriber* program,
                      CBaseFrame* window, bool transmit) override;

  // The last stage of the send: files a new order as pending under its temporary id, hands a
  // "SWIPE" order to the cache's swipe orders instead of sending it, allows one change or
  // cancel per order a second, waits out the rate limit, and writes the rest to the order
  // server when `transmit` is set and the main connection is there. The order's temporary id,
  // or empty when the send refused it; the order's TempId is emptied.
  CString SendSwipeOrder(COrderMsg* order, CMsgSubscriber* program, CBaseFrame* window,
                         bool transmit);

  // The gate of a request that corrects an order's record at the server (the monitors' batch
  // adjustments): one request per order a clock second, the station's send rate, and an order
  // server to take it. What became of it; the requester was told when it may not go.
  enum class RecordRequest { Go, Refused, Unreachable };
  RecordRequest AdmitRecordRequest(const COrderUpdateItem& order, CBaseFrame* window);

  // The last, bid and ask of the order's quote record into the order; nothing without one. A
  // stock's record is looked up by its symbol, or, when that has none, in the share-class form
  // of the symbol with the class of the record the ordering window passed (the tickets send
  // the root of a symbol such as BRK.B).
  void StampQuotePrices(COrderMsg* order) const;

  // False when record `recordId` (or `key`, when given) already had a request in the current
  // clock second; records this one otherwise. A record id below 1 always passes.
  bool CanRequestNow(int recordId, const CString& key);

  // Whether an order of `side` and `qty` (`LvsQty` for a replace) reduces a position: `position`
  // is the position, `withOpen` the position with the open orders. Sets CoverPos when it trades
  // against the position; the opening part goes to `openingQty` when it does not close whole.
  static bool IsClosingOrder(COrderMsg* order, int position, int withOpen, int* openingQty);

  // The order windows' price field and order-type qualifier as price type and prices; a price
  // text that is no order word is read as a price (keywords against `quote`).
  void ApplyOrderTypeText(COrderMsg* order, const CString& priceText, const CString& qualifier,
                          double secondPrice, const CQuoteInfo* quote) const override;

  // "side qty symbol price destination account", the line that names an order in reports.
  CString FormatOrderSummary(const COrderMsg& order) const;

  // ---- Figures and tests of the pass

  using SPositionData = checks::SPositionData;

  // The order's value (quantity `qty`, or the order's own when 0 or less) into ApproxPrice;
  // false when no price was found (ApproxPrice then means nothing).
  bool ComputeOrderValue(COrderMsg* order, int qty, const CAcctItem* acct);
  // Both prices onto the cent grid (a hundredth of a cent below one).
  static void SnapSubPenny(double& first, double& second);
  // A market's short-sale state code that restricts short sales.
  static bool IsShortSaleRestricted(int stateCode);
  // 0 when `price` lies on the tick grid (or is no price); -1 off the grid, -2 no tick with a
  // quote, -3 no tick without one. Reports over the window only.
  int CheckPriceTick(double price, double tick, const COrderMsg& order, bool quoteGiven,
                     CBaseFrame* window);
  bool CheckSymbolPrice(COrderMsg* order, const CAcctItem& acct, CMsgSubscriber* program,
                        CBaseFrame* window, const CQuoteInfo* quote);
  bool CheckAvgVolume(COrderMsg* order, const CAcctItem& acct, CMsgSubscriber* program,
                      CBaseFrame* window, const CQuoteInfo* quote);
  bool CheckMaxLoss(COrderMsg* order, const CAcctItem& acct, CMsgSubscriber* program,
                    CBaseFrame* window, double pnl, const CItemInfo* holder);
  bool CheckMinBalance(COrderMsg* order, const CAcctItem& acct, CMsgSubscriber* program,
                       CBaseFrame* window, double pnl, const CItemInfo* holder);
  bool CheckLossFromMaxProfit(COrderMsg* order, const CAcctItem& acct, CMsgSubscriber* program,
                              CBaseFrame* window, const SPositionData& data);

  // What a work record of the exposure tests holds for one symbol.
  struct SBpInfo {
    char instrument = 0;
    int openQty = 0;  // the position still there to offset opposite orders
    double positionValue = 0;
    double buyValue = 0;
    double sellValue = 0;
    const CQuoteInfo* quote = nullptr;  // looked up once per test
    bool quoteLooked = false;
  };
  // Offsets signed quantity `signedQty` (magnitude `qty`) against the record's position; what
  // is left of it adds to the exposure.
  static void AddOrderToBpInfo(SBpInfo& info, int& signedQty, int qty, bool buying);
  // The buying power B and per-symbol base S with multiplier k and allowance A; over either
  // limit refuses with the exposure notice.
  SVerdict CheckBuyingPower(COrderMsg* order, double buyingPower, double symbolBase,
                            double multiplier, const CAcctItem& acct, double allowance,
                            bool openOrdersCount, bool orderCounts, bool symbolLimit);
  SVerdict CheckAccountExposure(COrderMsg* order, double base, const CAcctItem& acct,
                                double allowance, bool openOrdersCount, const CRiskItem* risk);
  // Weighed only when the order makes the position in its root `root` larger; sets CoverPos
  // when it trades against it.
  SVerdict CheckFuturesExposure(const CString& root, COrderMsg* order, const CAcctItem& acct,
                                const SPositionData& data, double allowance);
  // The exposure the last exposure or buying-power test summed (the account's, and the order's
  // symbol's).
  double LastExposure() const { return m_lastExposure; }
  double LastSymbolExposure() const { return m_lastSymbolExposure; }
  // The two tests keep each account's per-symbol records between orders and bring only the
  // symbols whose open orders changed up to date; off, every test walks every position and
  // open order of the account (a change of an order always does).
  bool keepSums = true;

  // An order the server sent back with a reason the user can answer (the exchange's rules, the
  // thirty-second rule, a hard-to-borrow sale): the rule dialog over the requester, and on the
  // user's yes the order checked and sent again. False for a plain refusal, which the caller
  // reports; true when answered, even when nothing went (no requester, or the user said no).
  bool AnswerReturnedOrder(COrderMsg* order, CMsgSubscriber* program, CBaseFrame* window);

  // Announces a cache record to the order monitors and their programs with `action`.
  void SendOrderUpdate(const COrderUpdateItem* order, char action);

  // How the next new order takes its destination's default minimum quantity: whole (an
  // all-or-none default included), or, off, only when the order is not all or none (a form with
  // a box of its own for it); the stamping turns it back on.
  bool minQtyFull = true;

  // The orders, and the record corrections, the checker has let through to the order server
  // since the program started.
  int PassedToServer() const { return m_passedToServer; }

  // The rate limit: orders sent during the clock second `sendSecond`.
  int SendCount() const { return m_sendCount; }
  OrvTime SendSecond() const { return m_sendSecond; }

 private:
  // The preparation (trimmed fields, instrument, origin, the attributes and defaults of a new
  // order, the symbol's last quantity); the account record or null.
  const CAcctItem* Prepare(COrderMsg* order, CMsgSubscriber* program, CBaseFrame* window,
                           const SOrderAttributes* attributes);
  // The quote the window gave is the order's own: its symbol, or the share class or option form
  // of it.
  bool QuoteIsTheOrders(const COrderMsg& order, const CQuoteInfo& quote) const;
  // A complex option order: the rights and the account's state the immediate path weighs, the
  // one change a second and the send rate, then straight to the order server.
  CString SendImmediate(COrderMsg* order, const CAcctItem* acct, CMsgSubscriber* program,
                        CBaseFrame* window, bool transmit);
  // The order server can take an order now; otherwise the requester is told the order did not
  // go (a program gets it back) and false.
  bool ServerTakes(const COrderMsg& order, CMsgSubscriber* program, CBaseFrame* window);
  void ReportNotSent(const COrderMsg& order, CMsgSubscriber* program, CBaseFrame* window);
  // A second change or cancel of the order within its clock second: refused with a report.
  bool IsSecondRequest(const COrderMsg& order, CMsgSubscriber* program, CBaseFrame* window);
  // The pass itself, inside CheckAndSend's bookkeeping of what it sent.
  CString RunPass(COrderMsg* order, CMsgSubscriber* program, CBaseFrame* window, bool transmit,
                  CQuoteInfo* quote, const SOrderAttributes* attributes);
  // The chosen attributes (null: none) and the destination's defaults of a new order.
  void StampAttributes(COrderMsg* order, const SOrderAttributes* mine);
  // The common rules of a create or replace, acted on one verdict at a time, then its
  // instrument's sequence; false when the order does not go on. The account as the checks last
  // found it into `acct`.
  bool RunChecks(COrderMsg* order, const CAcctItem*& acct, CMsgSubscriber* program,
                 CBaseFrame*& window, CQuoteInfo* quote, bool transmit);
  // Runs `rules` in their order and acts on each verdict; false at the first that stops the
  // order.
  bool PassesRules(std::span<const checks::Rule> rules, checks::SOrderCase& item);
  // After a question: the account, the quote and the totals holder found again. False when one
  // is gone (the order refused with a word why) or is another record now (the case marked to
  // run again).
  bool RecordsStillThere(checks::SOrderCase& item);
  // Waits, pumping, until the current second has room for one more order and takes it.
  void TakeSendSlot(const COrderMsg& order, CBaseFrame*& window);
  // Writes the order to the main connection with the login as its origin; false when the
  // connection did not take it.
  bool WriteToServer(COrderMsg* order);
  // The swipe step of a new order: its limit and its list (which it takes); false, with the
  // user told why, when the order is refused.
  bool CheckSwipeOrder(COrderMsg* order, CMsgSubscriber* program, CBaseFrame* window);
  void Refuse(CMsgSubscriber* program, CBaseFrame* window, const CString& text,
              const COrderMsg& order, const CString& caption);
  void Refuse(CMsgSubscriber* program, CBaseFrame* window, unsigned textId, const COrderMsg& order,
              unsigned captionId = 0);
  // The window still lives after a pump; null when it closed meanwhile.
  CBaseFrame* StillOpen(CBaseFrame* window) const;

  // Acts on a verdict about the case's order: cancels what it cancels first, sends the pieces of
  // a split (the option limits of a split's pieces weigh `data`), shows and asks. True when the
  // order goes on.
  bool Act(const SVerdict& verdict, checks::SOrderCase& item, const SPositionData* data = nullptr);
  void SendSplit(const SOrderSplit& split, checks::SOrderCase& item, const SPositionData* data);
  // The position data the limits share, once the common checks passed.
  SPositionData GatherPositionData(COrderMsg* order, const CAcctItem& acct);
  // The instrument's sequence after the common checks; false when the order does not go on to
  // the send (refused, or sent in pieces).
  bool RunInstrumentChecks(checks::SOrderCase& item);
  // The sequences of each instrument; false when the order does not go on.
  bool PassesFuturesLimits(checks::SOrderCase& item, const SPositionData& data);
  bool PassesEquityLimits(checks::SOrderCase& item, const SPositionData& data);
  bool PassesOptionLimits(checks::SOrderCase& item, bool closing, int qty,
                          const SPositionData& data);
  // The max-loss, minimum-balance and loss-from-max-profit tests the account's bits ask for.
  bool PassesLossLimits(checks::SOrderCase& item, const SPositionData& data);
  // The exposure or buying-power test of an equity order that opens a position.
  SVerdict WeighEquityExposure(COrderMsg* order, const CAcctItem& acct, const SPositionData& data,
                               const checks::SEquityLimits& limits);
  // The position rules of an equity order.
  bool PassesSaleRules(checks::SOrderCase& item, int position);
  // A piece of a split order through the send, transmitted.
  void SendPiece(COrderMsg piece, CMsgSubscriber* program, CBaseFrame* window);
  // The quote record of the order's symbol.
  CQuoteInfo* FindQuote(const COrderMsg& order) const;
  double CurrencyRate(const COrderMsg& order, const CAcctItem* acct, const CQuoteInfo* quote) const;
  // An open order's value per unit: limit, stop, its quote's last or close; 0 without any.
  double OpenOrderPrice(const COrderUpdateItem& order) const;
  // The margin value of quantity `qty` at `price` for the account exposure test.
  double MarginValue(const COrderMsg& order, char side, char instrument, const CString& sym,
                     const CQuoteInfo* quote, int qty, double price, const CAcctItem& acct,
                     const CRiskItem* risk) const;

  // How one of the two tests values the records: the buying-power test (equity orders, values
  // at the currency rate) or the margin exposure test (equities and options, margin values).
  enum class SumKind { BuyingPower, Exposure };
  struct SSumParams {
    SumKind kind;
    const COrderMsg* order;  // the order checked: its currency values the others
    const CAcctItem* acct;
    const CRiskItem* risk;  // exposure: the order's margin adjustment
    double rate;            // buying power: the open orders' currency rate
    bool openOrdersCount;
  };
  CString SumKey(const SSumParams& p, const CString& sym, char instrument) const;
  // One order into its record: `price` is a unit value (buying power) or a price (exposure).
  void AddToRecord(const SSumParams& p, SBpInfo& info, const CString& key, const CString& sym,
                   char instrument, char side, int qty, double price);
  // The account's exposure with the order (side, qty, price) added when `withOrder`, and the
  // exposure of the order's own record.
  void SumExposure(const SSumParams& p, bool withOrder, char side, int qty, double price,
                   double& total, double& own);
  void WalkExposure(const SSumParams& p, bool withOrder, char side, int qty, double price,
                    double& total, double& own);

  // An account's records kept for one test: each key's position part, its record with the
  // open orders and that record's exposure, with their sum.
  struct SSymbolSums {
    CString sym;
    char instrument = 'E';
    SBpInfo position;
    SBpInfo record;
    double exposure = 0;
    bool quotePriced = false;  // an open order valued at a market price
  };
  // A position record as the sums last weighed it, in the account holder's order.
  struct SPositionSeen {
    const CPositionItemEx* record = nullptr;  // compared, never read
    int position = 0;
    double value = 0;
    CString key;
  };
  struct SAccountSums {
    bool valid = false;
    double rate = 0;
    double marginAdj = 0;
    CString currency;
    bool openOrdersCount = false;
    std::uint64_t positionRevision = 0;
    unsigned tierRevision = 0;
    // The leveraged-fund list and the account's switch for it weigh the open orders.
    unsigned fundRevision = 0;
    int acctFlags3 = 0;
    std::uint64_t orderSeq[2] = {0, 0};
    std::unordered_map<CString, SSymbolSums> symbols;
    std::vector<SPositionSeen> positions;
    std::vector<CString> quotePriced;
    double total = 0;
  };
  SAccountSums& KeptSums(const SSumParams& p);
  // Brings the positions' parts up to date, adding the keys that moved to `dirty`; false when
  // the account's list of records changed (the sums start over).
  bool FollowPositions(const SSumParams& p, SAccountSums& sums, std::vector<CString>& dirty);
  void RebuildSums(const SSumParams& p, SAccountSums& sums);
  // The entry's record from its position and its symbol's open orders, without the open order
  // that `leaveOut` (a change) stands for.
  void RecomputeRecord(const SSumParams& p, const CString& key, SSymbolSums& entry,
                       const COrderMsg* leaveOut = nullptr);
  std::unordered_map<CString, SAccountSums> m_sums[2];

  // The exposure tests' per-symbol records: slots found by symbol, kept from test to test and
  // reset by a generation mark, so that a test allocates nothing once its symbols were seen.
  class CBpWork {
   public:
    void Begin() {
      ++m_generation;
      m_used.clear();
    }
    SBpInfo& operator[](const CString& key);
    const SBpInfo* Find(const CString& key) const;
    template <class F>
    void ForEach(F&& f) const {
      for (int slot : m_used) f(m_slots[slot].info);
    }

   private:
    struct SSlot {
      unsigned generation = 0;
      SBpInfo info;
    };
    std::unordered_map<CString, int> m_index;
    std::vector<SSlot> m_slots;
    std::vector<int> m_used;
    unsigned m_generation = 0;
  };
  CBpWork m_bpWork;
  double m_lastExposure = 0;
  double m_lastSymbolExposure = 0;

  CBaseCache& m_cache;
  COrderServiceHost& m_host;
  int m_sendCount = 0;
  OrvTime m_sendSecond = 0;
  OrvTime m_lastPurge = 0;
  // The symbol and share class of the quote record the window passed with the order in the
  // pass (kept by value: the record may move while a confirmation pumps); a nested pass keeps
  // its own and gives the outer one back.
  struct SShareClassHint {
    CString root;
    char shareClass = 0;
  };
  SShareClassHint m_classHint;
  // Orders the running pass sent itself (pieces, the immediate path); a nested pass counts its
  // own and gives the outer one's back.
  int m_sentInPass = 0;
  bool m_lastPassSent = false;
  // The spread whose legs are passing (CSpreadLegsScope), null for none.
  const COrderMsg* m_checkedSpread = nullptr;
  int m_passedToServer = 0;
};
