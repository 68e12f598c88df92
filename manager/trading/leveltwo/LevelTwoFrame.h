#pragma once
// CLevelTwoFrame: the level 2 book window (kind 102), opened by the window set's OpenLevelTwoWindow
// on a symbol. It asks for the symbol's level 1 quote, its market makers' quotes and its books,
// registers for the account messages, checks every reply and update against the book's symbol
// and hands them to its view, and repaints the grids and the level 1 figures on the main
// window's 125 ms tick only when something changed. Its bars: the level 1 bar with the symbol
// box, the order-entry bar and the status bar. Its settings live in "LevelTwo-%d".

#include <map>
#include <memory>

#include "manager/core/frame/BaseFrame.h"
#include "manager/trading/leveltwo/L2DeskOrders.h"
#include "manager/trading/leveltwo/L2Records.h"
#include "platform/base/String.h"

class CL2LevelOneBar;
class COrderEntryDlgBar;
class CL2DepthBar;
class CL2HkButtonBar;
class CL2ExQuoteBar;
class COpenOrdersBar;
class CL2DeskBar;
class CLevelTwoView;
class COrvStatusBar;
class CBookRplyMsg;
class CBookUpdateMsg;
class CCmdUI;
class CQuoteMsg;
class CQuoteRplyMsg;
class CPositionMsg;
class COrderUpdateMsg;
class COrderUpdateItem;

class CLevelTwoFrame : public CBaseFrame {
  DECLARE_DYNCREATE(CLevelTwoFrame)

 public:
  static constexpr int kKind = 102;
  static constexpr UINT kTemplate = 416;
  static constexpr UINT kLevelOneBarTemplate = 245;
  static constexpr UINT kOrderBarTemplate = 246;
  static constexpr UINT kLevelOneBarId = 501;
  static constexpr UINT kOrderBarId = 502;
  static constexpr int kDepthBarHeight = 12;
  static constexpr UINT kDepthBarId = 508;
  // Shows or hides the depth bar (the View menu).
  static constexpr UINT kCmdDepthBar = 33358;
  // Shows or hides the order-entry bar, and its third row.
  static constexpr UINT kCmdOrderBar = 33147;
  static constexpr UINT kCmdThirdRow = 33162;
  // The reserve order dialog (the Order menu).
  static constexpr UINT kCmdReserveOrder = 18;
  // The maker filters and the special makers of the window (View menu).
  static constexpr UINT kCmdMakerFilters = 33401;
  static constexpr UINT kCmdSpecialMakers = 33402;
  // The hot-key buttons: shown or hidden, and their editor (View menu).
  static constexpr UINT kCmdHkButtonBar = 33220;
  static constexpr UINT kCmdEditHkButtons = 33218;
  // The market of the electronic books, whose participants carry no second text.
  static constexpr int kEcnMarket = 24;

  // A book the window asks for: its object, its origin and whether the settings show it.
  struct SBookRequest {
    const char* object;
    const char* origin;
  };

  CLevelTwoFrame();
  ~CLevelTwoFrame() override;

  // Makes the window from its template without the station's opener (tools and benchmarks);
  // FALSE when it could not be made.
  BOOL CreateFromTemplate();

  CLevelTwoView* GetView() const { return m_view; }
  void SetView(CLevelTwoView* view) { m_view = view; }
  CL2LevelOneBar* GetLevelOneBar() const { return m_levelOneBar.get(); }
  COrderEntryDlgBar* GetOrderBar() const { return m_orderBar.get(); }
  CL2DepthBar* GetDepthBar() const { return m_depthBar.get(); }
  bool IsDepthBarShown() const;
  void ShowDepthBar(bool show);
  // The level 1 bar and the status bar (View menu); the caption, menu and status bar follow
  // the section's "ControlBars" (title, menu, unused, status) and are written back to it.
  static constexpr UINT kCmdLevelOneBar = 33146;
  static constexpr UINT kCmdStatusBar = 32781;
  static constexpr UINT kCmdExQuoteBar = 40202;
  CL2ExQuoteBar* GetExQuoteBar() const { return m_exQuoteBar.get(); }
  static constexpr UINT kCmdOpenOrdersBar = 33161;
  COpenOrdersBar* GetOpenOrdersBar() const { return m_openOrdersBar.get(); }
  bool IsOpenOrdersBarShown() const;
  void ShowOpenOrdersBar(bool show);
  bool IsExQuoteBarShown() const;
  void ShowExQuoteBar(bool show);
  bool IsLevelOneBarShown() const;
  void ShowLevelOneBar(bool show);
  bool IsStatusBarShown() const;
  void ShowStatusBar(bool show);
  void WriteControlBars(const CString& file);
  // The bars' tool tips on or off.
  void EnableBarToolTips(bool on);
  bool IsOrderBarShown() const;
  // Shown again, the bar takes its third-row setting back.
  void ShowOrderBar(bool show);
  void ShowThirdRow(bool show);
  CL2HkButtonBar* GetHkButtonBar() const { return m_hkBar.get(); }
  bool IsHkButtonBarShown() const;
  // Shown, the bar lays its buttons out. Neither shows nor records anything on a restricted
  // station, where the bar stays hidden.
  void ShowHkButtonBar(bool show);
  // The hot-key button editor on the bar's buttons; on OK they are the bar's, saved in the
  // window's section, and the bar shows. Not offered on a restricted station.
  void EditHkButtons();
  // The maker filter list: a picked filter becomes the window's and is switched on; the book is
  // asked for afresh under it (an edited built-in filter included).
  void ChooseMakerFilter();
  // The special makers by symbol; on OK the rows take their colours at once.
  void EditSpecialMakers();
  // Set by the station list reply, which fills the bar's station list; the bar waits on it.
  bool stationListLoaded = false;
  COrvStatusBar* GetStatusBar() const { return m_statusBar.get(); }
  const CString& GetBookSymbol() const { return m_bookSymbol; }
  const CString& GetAltBookSymbol() const { return m_altBookSymbol; }
  bool IsBookDirty() const { return m_bookDirty; }
  void MarkBookDirty() { m_bookDirty = true; }
  // A cancel window key (hotkeys::FindSymbolCancel) of the trader's open orders in the window's
  // symbol, asked first while MultiCxlConfirm is set.
  bool CancelSymbolOrders(int action);
  // The pushed quotes and book changes the frame has handled.
  int GetUpdateCount() const { return m_updateCount; }
  bool IsAwaitingFirstData() const { return m_awaitingFirstData; }
  const CString& GetStatusText() const { return m_statusText; }
  const CString& GetStartSymbol() const { return m_startSymbol; }

  // Asks for (or cancels) the symbol's quote, its makers' quotes and its books.
  void Subscribe(const CString& symbol, bool on, bool books, bool firstTime);
  void RegisterAccountMessages(bool on);
  // The book symbol with the share class of the view's symbol.
  CString GetDisplaySymbol() const;
  // The caption: the book mode's name, then the symbol's title with the company's name and
  // (with "AcctInTitle") the account, the bar's when `account` is empty; the link group last.
  void UpdateTitle(const CString& account = CString());
  void SetStatusText(const CString& text, COLORREF color);
  // The first reply or update of a new subscription: the book starts afresh, with the
  // indication the market-status record holds for the symbol.
  void OnFirstBookData();
  // The ticket's symbol and account: its position is followed from their position messages,
  // and the server is asked whether the symbol is easy to borrow for the account.
  void SetOrderSymbolAccount(const CString& symbol, const CString& account);
  void RequestEtbInfo();
  // A transmit key: the selected side's order for the symbol in the symbol box, at once when
  // it is the window's symbol, else once the typed symbol's quote has arrived. An empty box is
  // refused with a warning.
  void TransmitOrder();
  bool IsSendAfterLoad() const { return m_sendAfterLoad; }
  bool IsEasyToBorrow() const { return m_etbFlag; }
  bool IsTickPilot() const { return m_tickPilotFlag; }
  // The position of the ticket's account in the symbol, as its last position message said.
  int GetOrderPosition() const { return m_position; }
  // The status bar's panes.
  static constexpr int kPaneMessage = 0;
  static constexpr int kPanePosition = 1;
  static constexpr int kPaneMarket = 2;
  static constexpr int kPaneMarks = 3;
  // "M" while new mail waits (and the blink is on); a double click opens the mail.
  static constexpr int kPaneMail = 4;
  CString GetPaneText(int pane) const;
  // The position pane: "Long n" on blue, "Short n" on red, "Flat".
  void ShowPosition();
  // The market of the symbol's quote, beside the position.
  void ShowMarketText(const CString& text);

  // ---- Desk orders
  // In desk mode every order the window sends is a child of the current desk order; the symbol
  // box is closed meanwhile.
  bool IsDeskMode() const { return m_deskMode; }
  void SetDeskMode(bool on);
  // The cache's record of the current desk order (none: null).
  const COrderUpdateItem* GetCurrentDeskOrder() const;
  const SDeskInfo* FindDeskInfo(int recordId) const;
  // Makes the cache's order `recordId` the current desk order and fills the ticket from it;
  // false, with the trader told, when the cache has no such order or it is no equity order.
  bool TakeDeskOrder(int recordId);
  // A desk-order text dropped on the window: desk mode, its record kept (a second drop of the
  // same order replaces it), the order taken.
  void DropDeskOrder(const SDeskDrop& drop);
  // No current desk order (desk mode stays as it is).
  void ForgetDeskOrder();
  // The desk-orders bar on or off, desk mode with it.
  static constexpr UINT kCmdDeskBar = 33170;
  CL2DeskBar* GetDeskBar() const { return m_deskBar.get(); }

  // ---- CBaseFrame
  void OnOpenArgs(const SWindowArgs& args) override;
  void OnFrameReady() override;
  void OnUpdateMsg(CBaseMsg* msg, void* context) override;
  void OnReplyMsg(CBaseMsg* msg) override;
  void OnFastTimer() override;
  void OnTimer5s() override;
  // The destination list refilled, the rows' destination marks renewed and the symbol's ticket
  // taken afresh (a desk order's ticket stays).
  void OnDestinationsChanged() override;
  void OnAccountsLoaded() override;
  // The start-up is over: the ticket's symbol and account are taken again, their position with
  // them.
  void OnStartupComplete() override;
  void OnEcnListChanged(const std::vector<CString>& list) override;
  // A feed that went down takes its rows out of the book.
  void OnQuoteStatus(const CString& quoteId, bool up) override;
  void OnBrokerCodesChanged() override;
  // The station's features decide the bar's lists; the symbol is asked for afresh.
  void OnStationConfig() override;
  // Program-wide settings changed: the window re-applies them (the order defaults the text's
  // mask selects included) and asks for its symbol afresh.
  void OnSettingsChanged(const SSettingsChange& change) override;
  // A symbol of this window's link group (the option symbol for an option root) loads here
  // without going back to the group.
  void OnLinkSymbol(const CString& symbol, const CString& second, int group, bool side,
                    double price, int size) override;
  // As the order target: to the front, with the symbol given loaded (quick order entry switched
  // on instead when "AutoEnable" asks for it).
  void OnSendToOrderWindow(CDataSocket* source, CBaseFrame* sourceFrame,
                           const CString& symbol) override;
  // The window (frame wire id or program thread id) that last sent this order target a symbol;
  // 0 when none has.
  long GetSenderId() const { return m_senderId; }
  void RefreshView() override;
  CString GetLinkStepSymbol() const override { return GetDisplaySymbol(); }
  // The window menu on or off, and link mode from this window.
  static constexpr UINT kCmdToggleMenu = 32804;
  static constexpr UINT kCmdLinkMode = 32886;
  void SaveInstance(int number) override;
  void SaveSettings() override;
  // The window's place ("WindowPos") and that it was kept ("WindowPosSaved"), in the file of its
  // section. Kept before a minimise or maximise, so the normal place is the one restored.
  void SaveWindowPos();
  // The display mode (1 to 5) names the window in its caption; the view's settings load sets 5
  // and its save writes it as "Mode". With `resubscribe` the symbol is asked for again under it.
  void SetBookMode(int mode, bool resubscribe);
  int GetBookMode() const { return m_bookMode; }
  // The caption's base for a mode; empty outside 1 to 5.
  static CString GetBookModeText(int mode);
  // The View menu's book modes 2 to 5, in this order; always disabled, the current one checked.
  static constexpr UINT kCmdBookModeFirst = 33155;
  static constexpr UINT kCmdBookModeLast = 33158;
  // A book-mode command's handler: the window asks for its symbol again under that mode. The
  // disabled items never run it.
  void OnBookMode(UINT id);
  void ApplySymbolEntry() override;
  bool IsValidSymbolEntry() override;
  // Before a key steps the ticket's price: a number or a price word with its offset steps as it
  // is; a plain word (a market order's) becomes the selected side's default price when the
  // window fills default prices with its side buttons active, else the price is left alone.
  bool PreparePriceStep() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The symbol box loses the focus as the window goes: what it holds loads no more.
  BOOL DestroyWindow() override;

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  int OnCreate(LPCREATESTRUCT cs);
  void OnClose();
  void OnSideButton(UINT id);
  void OnClearTicket();
  void OnPositionButton();
  void OnCancelLast();
  void OnUpdateCancelLast(CCmdUI* ui);
  void OnToggleHkButtonBar();
  // Both hot-key bar commands, enabled only on an unrestricted station; the bar's carries a
  // check mark while it shows.
  void OnUpdateHkButtonBar(CCmdUI* ui);
  // A symbol chosen from the symbol box's list loads.
  void OnSymbolChosen();
  // The symbol box lost the focus: no field waits for it any more, and what it holds loads
  // unless the window shows it already.
  void OnSymbolBoxLeft();
  // Clicks on the level 1 bar's bid, ask and last fill the ticket.
  void OnBidClicked();
  void OnAskClicked();
  void OnLastClicked();
  // Check marks of the View menu's bars and switches.
  void OnUpdateViewItem(CCmdUI* ui);
  // The menu commands the frame's OnCommand runs, which no message-map entry names: enabled,
  // so that the trader can pick them.
  void OnUpdateFrameCommand(CCmdUI* ui);
  // The open-orders list's commands, enabled only while the list has a top row.
  void OnUpdateOpenOrderItem(CCmdUI* ui);
  // The rows' context-menu commands, by the row pressed last.
  void OnUpdateContextItem(CCmdUI* ui);
  void OnSysCommand(UINT id, LPARAM lParam);
  // Activated, the symbol box takes the focus; while link mode runs the window joins its group
  // and loads its symbol.
  void OnActivate(UINT state, CWnd* other, BOOL minimized);
  // The window is never made smaller than 200 x 140.
  void OnGetMinMaxInfo(MINMAXINFO* info);
  // While link mode runs the pointer over the window is the link cursor.
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnUpdateBookMode(CCmdUI* ui);
  DECLARE_MESSAGE_MAP()

 private:
  // Whether a message of market `market` may be shown at this station.
  bool IsEntitled(int market) const;
  void OnQuoteUpdate(const CQuoteMsg& quote);
  void OnBookUpdate(const CBookUpdateMsg& update);
  void OnBookReply(CBookRplyMsg& reply, bool list);
  void TakeQuoteReply(CQuoteRplyMsg& reply);
  void OnLogMsg(CBaseMsg* msg);
  void OnPositionMsg(const CPositionMsg& msg);
  // An order of the trader's: the desk orders bar, and the book's status line for its symbol.
  void OnOrderUpdate(const COrderUpdateMsg& update);
  void OnEtbReply(CBaseMsg* msg);
  // The marks of the status bar: "ETB", "SSR" while the book symbol's market status restricts
  // short sales, "TPP".
  void ShowBorrowFlags();
  bool IsShortSaleRestricted() const;
  CString LayoutFile() const;
  // The hot-key bar (L2HkButtonBar.cpp): made with the other bars, its buttons read and
  // written with the window's settings.
  bool CreateHkButtonBar();
  void LoadHkButtons();
  void SaveHkButtons();
  // The symbol's book requests (Subscribe): its makers' quotes and the books the settings show;
  // a cancel goes to every book.
  void SubscribeBooks(const CString& root, bool on, bool firstTime);
  void SubscribeMakers(const CString& root, bool on, bool suffix, bool firstTime);
  void SendBookRequest(const CString& root, bool on, const char* object, const char* origin,
                       int displayType);
  // Keypad quantities and a letter starting a symbol, from the order-entry bar's fields.
  bool TranslateFieldKey(const MSG& msg);
  // Quick order entry: every key down goes to the ticket.
  bool TranslateQuickKey(const MSG& msg);
  // Tab and Shift+Tab between the symbol box and the order-entry bar's first and last stops.
  bool TranslateTabKey(const MSG& msg);
  // Control+Tab and Control+arrows: the next or previous window.
  bool TranslateWindowSwitchKey(const MSG& msg);
  // Enter that transmits the bar's order, by the trader's transmit keys.
  bool TranslateTransmitKey(const MSG& msg, bool fromSymbolBox);
  // Enter in the symbol box after a letter typed in an order field: the symbol loads and the
  // field takes the focus back with its text selected. False when no field waits.
  bool ReturnFocusAfterSymbol();
  // Enter (not repeated) on a side button of the order-entry bar selects that side and sends
  // the bar's order; false for any other key or control.
  bool SendFromSideButton(const MSG& msg);

  CLevelTwoView* m_view = nullptr;
  std::unique_ptr<CL2LevelOneBar> m_levelOneBar;
  std::unique_ptr<COrderEntryDlgBar> m_orderBar;
  std::unique_ptr<CL2DepthBar> m_depthBar;
  std::unique_ptr<CL2HkButtonBar> m_hkBar;
  std::unique_ptr<CL2ExQuoteBar> m_exQuoteBar;
  std::unique_ptr<COpenOrdersBar> m_openOrdersBar;
  std::unique_ptr<COrvStatusBar> m_statusBar;
  CL2QuoteMsg m_scratchQuote;
  CL2BookMsg m_scratchBook;
  CString m_startSymbol;
  CString m_bookSymbol;
  long m_senderId = 0;
  std::unique_ptr<CL2DeskBar> m_deskBar;
  CString m_altBookSymbol;
  CString m_statusText;
  bool m_bookDirty = false;
  bool m_quoteDirty = false;
  bool m_quoteReplied = false;
  bool m_awaitingFirstData = true;
  bool m_firstOfKind = false;
  bool m_showTitle = true;
  bool m_showMenu = true;
  bool m_showStatus = true;
  int m_updateCount = 0;
  CString m_orderSymbol;
  CString m_orderAccount;
  int m_position = 0;
  bool m_etbFlag = false;
  bool m_tickPilotFlag = false;
  bool m_sendAfterLoad = false;
  // The quantity or price field a letter typed there left for the symbol box.
  CWnd* m_returnFocus = nullptr;
  bool m_destroying = false;
  bool m_deskMode = false;
  int m_bookMode = 0;
  int m_deskOrderId = 0;
  std::map<int, SDeskInfo> m_deskInfos;
};
