#pragma once
// COptionsOeFrame: the options ticket's window. It owns the window's traffic: which underlying
// and which option it shows, whether a switch to another option is under way, the level 1
// subscriptions of both, the option's quotes by exchange (or the Brazilian exchange's book),
// the series request, and the account messages. Pushed quotes change the book at once and mark
// what to repaint; the 125 ms fast timer repaints from those marks, so a busy series costs one
// repaint a tick. The form, COptionsOeView, holds the controls, the book and the series.

#include <cstdlib>
#include <map>
#include <memory>

#include "manager/core/frame/BaseFrame.h"
#include "platform/base/String.h"

class CBookRplyMsg;
class CBookUpdateMsg;
class COptionsOeStatusBar;
class COptionsOeView;
class CQuoteMsg;
class COrderUpdateMsg;
class COrderUpdateItem;

class COptionsOeFrame : public CBaseFrame {
  DECLARE_DYNCREATE(COptionsOeFrame)

 public:
  static constexpr int kKind = 141;
  static constexpr UINT kTemplate = 448;
  // The frame's own commands for the ticket: send the armed side's order, clear the ticket
  // (the view's Send Order and Clear).
  static constexpr UINT kCmdSendArmedSide = 59146;
  static constexpr UINT kCmdClearTicket = 59147;

  COptionsOeFrame();
  ~COptionsOeFrame() override;

  // ---- CBaseFrame
  void OnOpenArgs(const SWindowArgs& args) override;
  void OnFrameReady() override;
  void RefreshView() override;
  void OnUpdateMsg(CBaseMsg* msg, void* context) override;
  void OnReplyMsg(CBaseMsg* msg) override;
  void OnQuoteReply(CQuoteRplyMsg* reply) override;
  void OnFastTimer() override;
  void OnQuoteRecordsUpdated() override;
  void OnOrderListLoaded(char instrument) override;
  void OnStartupComplete() override;
  void OnMailIndicatorChanged() override;
  void OnSettingsChanged(const SSettingsChange& change) override;
  // A new station configuration may change what the station sees: both subscriptions are
  // renewed, as a settings change renews them.
  void OnStationConfig() override;
  void OnDestinationsChanged() override;
  void SaveInstance(int number) override;
  void SaveSettings() override;
  CString GetLinkStepSymbol() const override { return m_contract; }
  // A symbol chosen in a window of the same link group: an option (".O") is switched to, any
  // other symbol is the underlying to load.
  void OnLinkSymbol(const CString& symbol, const CString& second, int group, bool side,
                    double price, int size) override;

  // The window made without a document, as the screenshots of every window make it; false when
  // it could not be made.
  BOOL CreateFromTemplate();
  COptionsOeView* GetView() const;
  // The settings file of the window's section: the defaults file for a "-0" section.
  CString SettingsFile() const;

  // ---- Subscriptions. Each trims its symbol and does nothing for an empty one.
  // The underlying's level 1; off also forgets the underlying.
  void SubscribeUnderlying(const CString& symbol, bool on);
  // The option's quotes by exchange, or the Brazilian exchange's book; on makes it the
  // requested option, off forgets the shown one.
  void SubscribeOptionBook(const CString& symbol, bool on);
  // The option's level 1.
  void SubscribeContract(const CString& symbol, bool on);
  // A snapshot of the underlying's option series.
  void RequestOptionSeries(const CString& underlying);
  void RegisterAccountMsgs(bool on);
  // What the window is subscribed to now, by kind and symbol ("L1 IBM", "BOOK IBMAAC",
  // "OPT IBMAAC") with the number of subscriptions outstanding.
  const std::map<CString, int>& GetSubscriptions() const { return m_subscriptions; }

  // ---- What the window shows
  const CString& GetUnderlying() const { return m_underlying; }
  const CString& GetUnderlyingRoot() const { return m_underlyingRoot; }
  const CString& GetBookSymbol() const { return m_bookSymbol; }
  const CString& GetContract() const { return m_contract; }
  bool IsSwitchPending() const { return m_switchPending; }
  // The window is closing: a control losing the keyboard now asks for nothing.
  bool IsClosing() const { return m_closing; }
  // A finished switch also ends what the opener's side, price and account asked of the ticket.
  void SetSwitchPending(bool pending) {
    m_switchPending = pending;
    if (!pending) m_openApplied = false;
  }
  // The opener's quantity while its parameters hold, else 0.
  int OpeningQuantity() const { return m_openApplied ? m_openQty : 0; }
  // The window opened on a price another window gave (a clicked bid or ask), still in force.
  bool OpenedAtPrice() const {
    return m_openApplied && m_openSide.IsEmpty() && std::atof(m_openPrice.GetString()) != 0.0;
  }
  bool IsExchView() const { return m_exchView; }
  bool IsBrazil() const { return m_isBrazil; }
  // The ticket takes its defaults (quantity, display quantity, currency, price) from a new
  // underlying on until the station refreshes its windows, which keeps what the trader left.
  bool AppliesDefaults() const { return m_applyDefaults; }
  void ArmDefaults() { m_applyDefaults = true; }
  // The shown option and the selector texts that belong to it.
  void SetContract(const CString& contract, const CString& expiry, const CString& strike,
                   const CString& callPut);
  const CString& GetContractExpiry() const { return m_contractExpiry; }
  const CString& GetContractStrike() const { return m_contractStrike; }
  const CString& GetContractCallPut() const { return m_contractCallPut; }
  const CString& GetReqExpiry() const { return m_reqExpiry; }
  const CString& GetReqStrike() const { return m_reqStrike; }
  const CString& GetReqCallPut() const { return m_reqCallPut; }
  // The name of an exchange code letter, empty for a letter the window does not show.
  CString GetExchangeName(char code) const;
  // The book repaints so far (the fast timer's count), and the exchange quotes taken.
  int GetBookRepaints() const { return m_bookRepaints; }
  int GetBookQuotes() const { return m_bookQuotes; }
  void MarkBookDirty() { m_bookDirty = true; }
  void UpdateTitle();

  // ---- Position and status
  // The position in the shown option for `account` (" " when empty), shown in the status bar
  // and the greek bar.
  void UpdatePosition(const CString& account, bool positionChanged, bool accountChanged);
  int GetPosition() const { return m_position; }
  const CString& GetAccount() const { return m_account; }
  const CString& GetStatusText() const { return m_statusText; }
  // A new underlying: no position, no status texts.
  void ResetStatus();
  COptionsOeStatusBar* GetStatusBar() const { return m_statusBar.get(); }

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  // Escape ends the link mode running before the window's keys see it.
  BOOL PreTranslateMessage(MSG* msg) override;
  // Activated while link mode runs, the window joins the link group and takes its symbol.
  void OnActivate(UINT state, CWnd* other, BOOL minimized);
  // While link mode runs the pointer over the window is the link cursor.
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  // The window's own link command: link mode starts with the option shown (as an option key)
  // and its underlying, or with the underlying alone.
  void OnStartLink();
  // A hot key the frame translated goes to the ticket.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  int OnCreate(LPCREATESTRUCT cs);
  void OnClose();
  void OnToggleMenuBar();
  void OnUpdateToggleMenuBar(CCmdUI* cmd);
  void OnToggleTitle();
  void OnToggleStatusBar();
  void OnUpdateToggleStatusBar(CCmdUI* cmd);
  void OnGetMinMaxInfo(MINMAXINFO* info);
  void OnSendArmedSide();
  void OnClearTicket();

  void OnQuoteMsg(const CQuoteMsg& quote);
  void OnBookUpdate(const CBookUpdateMsg& update);
  void OnBookReply(const CBookRplyMsg& reply);
  void OnOptionsOrderUpdate(const COrderUpdateMsg& update, const COrderUpdateItem* order);
  // The option's order, trade and log lines, into the status bar in their colours.
  void ShowStatusText(const CString& text, COLORREF colour);
  void OnStatusMsg(CBaseMsg* msg);
  // Before the first reply: the saved option or underlying; after it: what is loaded, again.
  void RequestData();
  void ApplyOpening();
  void CountSubscription(const char* kind, const CString& symbol, bool on);
  void DropSubscriptions();

  CString m_openSymbol;
  // What the opener proposed: a side, or a price clicked on a bid or ask with its exchange, an
  // account and a quantity. Applied once the window is ready.
  CString m_openSide;
  CString m_openPrice;
  bool m_openOnBid = false;
  char m_openExch = 0;
  CString m_openAccount;
  int m_openQty = 0;
  bool m_openApplied = false;
  CString m_underlying;
  CString m_underlyingRoot;
  CString m_bookSymbol;
  CString m_reqExpiry;
  CString m_reqStrike;
  CString m_reqCallPut;
  CString m_contract;
  CString m_contractExpiry;
  CString m_contractStrike;
  CString m_contractCallPut;
  bool m_isBrazil = false;
  bool m_exchView = false;
  bool m_switchPending = false;
  bool m_closing = false;
  bool m_haveReply = false;
  bool m_bookDirty = false;
  bool m_ordersDirty = false;
  bool m_underlyingDirty = false;
  bool m_optionDirty = false;
  bool m_firstOfKind = true;
  bool m_applyDefaults = true;
  bool m_showTitle = true;
  bool m_showMenu = true;
  bool m_showStatus = true;
  int m_position = 0;
  CString m_account;
  CString m_statusText;
  std::unique_ptr<COptionsOeStatusBar> m_statusBar;
  int m_bookRepaints = 0;
  int m_bookQuotes = 0;
  std::map<CString, int> m_subscriptions;

  DECLARE_MESSAGE_MAP()
};
