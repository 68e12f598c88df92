#pragma once
// The options chain window (kind 139): a level-1 line of the underlying on top and below it the
// chain, one line per strike with the call on the left and the put on the right, grouped under
// a header line per expiry that opens and closes its group. The frame subscribes to the
// underlying and asks for its option series and strikes; the view keeps the chain
// (ChainModel.h) and shows it in two grids whose cells format their texts when drawn.
//
// Below the chain, in the lower pane of a splitter, the trader's option spreads
// (SpreadPane.h): the chain's spread commands build them from the focused option, the frame
// hands the pane the quotes of their legs.

#include <memory>
#include <set>
#include <vector>

#include "guilib/GridCell.h"
#include "guilib/OrderCombos.h"
#include "guilib/settings/OrvColumn.h"
#include "manager/core/frame/BaseFrame.h"
#include "manager/market/chain/ChainModel.h"
#include "manager/market/chain/ChainSettings.h"
#include "manager/market/chain/SpreadModel.h"
#include "manager/windows/MarketFrameParts.h"
#include "platform/base/String.h"
#include "platform/ui/bars/SplitterWnd.h"
#include "platform/ui/frames/FormView.h"
#include "platform/ui/services/OleDropTarget.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/TabCtrl.h"

class CGridCtrl;
class COcSpreadView;
class CSettingsSection;
class COptionsChainView;
class CPositionMsg;
class CQuoteMsg;
class CQuoteRplyMsg;
class CQuoteRqstMsg;

class COptionsChainFrame : public CBaseFrame {
  DECLARE_DYNCREATE(COptionsChainFrame)

 public:
  static constexpr int kKind = 139;
  static constexpr UINT kTemplate = 410;
  static constexpr UINT kCmdToggleMenu = 32804;
  static constexpr UINT kCmdToggleSpreads = 1023;
  static constexpr UINT kCmdLinkMode = 32886;
  // The station's right that keeps the chain from cancelling quotes it no longer shows.
  static constexpr std::uint32_t kNoQuoteCancels = 0x20000;

  COptionsChainFrame();
  ~COptionsChainFrame() override;

  COptionsChainView* GetView() const { return m_view; }
  void SetView(COptionsChainView* view) { m_view = view; }
  COcSpreadView* GetSpreadView() const { return m_spreadView; }
  void SetSpreadView(COcSpreadView* view) { m_spreadView = view; }
  // Makes `text` (empty: the symbol box's) the chain's underlying; unless forced, the one shown
  // already is left alone. With `notify` the link group hears of it.
  void LoadSymbol(const CString& text, bool force, bool notify);
  // The option series of the underlying asked for, or every shown option's quote cancelled.
  void RequestOptionQuotes(const CString& underlying, bool subscribe);
  // Wire symbols of options asked for (or cancelled): one request of level 1.
  void SendStrikeRequest(const std::vector<CString>& wireSymbols, bool subscribe);
  // The chain and the spread pane share the window's one subscription of a symbol: a quote is
  // cancelled only once neither uses it (a spread's leg, an option the chain shows).
  void CancelQuotes(const std::vector<CString>& wireSymbols);
  void MarkModelsDue() { m_modelsDue = true; }
  void MarkGridDirty() { m_gridDirty = true; }
  void MarkReplyPost() { m_replyPost = true; }
  // Queued for the cancel that follows the next quote reply.
  void QueueCancel(const std::vector<CString>& wireSymbols);
  void UpdateTitle();
  // "WindowPos" and the chain's size ("ChainSize") into the window's section and the template.
  void SaveWindowPos();
  // The heights the panes were made with ("ChainSize", "SpreadSize").
  int GetChainHeight() const { return m_chainHeight; }
  int GetSpreadHeight() const { return m_spreadHeight; }
  bool IsSpreadPaneShown() const;
  // The spread pane shown below the chain, or the chain taking the whole window.
  void OnToggleSpreads();

  // ---- CBaseFrame
  void OnOpenArgs(const SWindowArgs& args) override;
  void OnFrameReady() override;
  void RefreshView() override;
  void OnUpdateMsg(CBaseMsg* msg, void* context) override;
  void OnReplyMsg(CBaseMsg* msg) override;
  void OnQuoteReply(CQuoteRplyMsg* reply) override;
  void OnFastTimer2() override;
  void OnTimer1s() override;
  void OnInterestRatesChanged(const std::map<CString, double>& rates) override;
  void OnAccountsRecalculated() override;
  void OnAccountsReset() override;
  void OnAccountsLoaded() override;
  void OnSettingsChanged(const SSettingsChange& change) override;
  void OnLinkSymbol(const CString& symbol, const CString& second, int group, bool side,
                    double price, int size) override;
  void SaveInstance(int number) override;
  void SaveSettings() override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) override;
  // The chain's commands reach it, and the spread pane's reach the pane, whichever has the
  // focus.
  BOOL OnCmdMsg(UINT id, int code, void* extra, CmdHandlerInfo* handlerInfo) override;
  // The station's window hot keys act on the chain's focused option.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 protected:
  int OnCreate(LPCREATESTRUCT cs);
  void OnClose();
  void OnActivate(UINT state, CWnd* other, BOOL minimized);
  void OnSysCommand(UINT id, LPARAM lParam);
  void OnToggleMenu() { ToggleMenuBar(kTemplate); }
  void OnUpdateToggleMenu(CCmdUI* cmd);
  void OnLinkMode();
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  DECLARE_MESSAGE_MAP()

 private:
  void SubscribeUnderlying(const CString& symbol, bool subscribe);
  // The position messages of every account, for the rows' totals.
  void RegisterPositions(bool on);
  bool CancelsAllowed() const;

  COptionsChainView* m_view = nullptr;
  COcSpreadView* m_spreadView = nullptr;
  CSplitterWnd m_splitter;
  int m_chainHeight = 0;
  int m_spreadHeight = 0;
  std::vector<CString> m_pendingCancels;
  CString m_startSymbol;
  bool m_replySeen = false;
  bool m_gridDirty = false;
  bool m_modelsDue = false;
  bool m_replyPost = false;
  bool m_showTitle = true;
  bool m_showMenu = true;
};

// The cell of an option column: its text built when drawn, coloured by stripe, money and tick.
class COcCpCell : public CGridCell {
  DECLARE_DYNCREATE(COcCpCell)

 public:
  BOOL Draw(CDC* dc, int row, int col, CRect rect, BOOL eraseBkgnd = TRUE,
            BOOL selectFont = TRUE) override;

  int columnId = -1;
  COcRow* call = nullptr;
  COcRow* put = nullptr;
  COptionsChainView* view = nullptr;
};

// The strike column's cell: a strike, or an expiry header with its box that opens the group.
class COcCpDescCell : public COcCpCell {
  DECLARE_DYNCREATE(COcCpDescCell)

 public:
  BOOL Draw(CDC* dc, int row, int col, CRect rect, BOOL eraseBkgnd = TRUE,
            BOOL selectFont = TRUE) override;
  // "Dec 18, 26 W" of an expiry text, the text of an unknown expiry otherwise.
  static CString HeaderText(const CString& expiry, int kind);

  bool header = false;
  bool expanded = false;
  double strike = 0;
  CString displayText;
};

// The level-1 line's cell: the underlying's quote field of its column.
class COcL1Cell : public CGridCell {
  DECLARE_DYNCREATE(COcL1Cell)

 public:
  BOOL Draw(CDC* dc, int row, int col, CRect rect, BOOL eraseBkgnd = TRUE,
            BOOL selectFont = TRUE) override;

  int columnId = -1;
  COptionsChainView* view = nullptr;
};

// The symbols of the chain's tabs as "SymbolList" keeps them: each followed by a comma. Reading
// stops at the first empty symbol and drops what follows the last comma; writing keeps the
// first kMaxSymbolListChars characters.
constexpr int kMaxSymbolListChars = 4000;
std::vector<CString> ParseSymbolList(const CString& text);
CString FormatSymbolList(const std::vector<CString>& symbols);
// Where a new tab of `symbol` goes: at the end, or sorted before the first greater text.
int SymbolTabPlace(const std::vector<CString>& tabs, const CString& symbol, bool sorted);

class COptionsChainView : public CFormView {
  DECLARE_DYNCREATE(COptionsChainView)

 public:
  static constexpr UINT kFormTemplate = 227;
  static constexpr UINT kLevelOneGridId = 1689;
  static constexpr UINT kChainGridId = 1690;
  static constexpr UINT kSymbolBoxId = 1008;
  static constexpr UINT kAccountBoxId = 1260;
  static constexpr UINT kCmdSetVolatility = 33230;
  static constexpr UINT kCmdAllImplied = 33231;
  static constexpr UINT kCmdAllAtMoney = 33232;
  static constexpr UINT kCmdAllUnderlying = 33234;
  static constexpr UINT kRecalcButton = 1168;
  static constexpr UINT kCmdOptionOrderEntry = 33181;
  static constexpr UINT kCmdToOrderWindow = 32851;
  static constexpr UINT kCmdToLinkGroup = 32913;
  // The spread commands, a buy and a sell of each type (spread_type).
  static constexpr UINT kCmdFirstSpread = 40902;
  static constexpr UINT kCmdLastSpread = 40937;
  static constexpr UINT kOptionMenu = 562;
  static constexpr UINT kTabsId = 1708;
  // Beside the tabs: shows or hides the spread pane, its picture saying which. It and the View
  // menu's item of the same number are both handled by the view.
  static constexpr UINT kSpreadPaneButton = COptionsChainFrame::kCmdToggleSpreads;
  static constexpr UINT kTabMenu = 563;
  static constexpr UINT kCmdRemoveTab = 33174;
  static constexpr UINT kCmdRemoveAllTabs = 33176;
  static constexpr UINT kCmdOpenAllExpiries = 33179;
  static constexpr UINT kCmdCloseAllExpiries = 33180;
  // The focused line's expiry opened afresh: every strike, or "Strikes" of them.
  static constexpr UINT kCmdReopenAllStrikes = 33185;
  static constexpr UINT kCmdReopenExpiry = 33186;
  static constexpr UINT kCmdSettings = 33172;
  // What a double-click on an option does ("DoubleClkAct").
  enum DoubleClick : int {
    kClickNothing = 0,
    kClickLink = 1,
    kClickOrderWindow = 2,
    kClickEntry = 3
  };
  // The grid column of the strikes: the call side's columns stand before it.
  static constexpr int kDescColumn = chain_col::kSideCount;

  COptionsChainView();
  ~COptionsChainView() override;

  COcChain& Chain() { return m_chain; }
  CGridCtrl* GetChainGrid() const { return m_chainGrid.get(); }
  CGridCtrl* GetLevelOneGrid() const { return m_l1Grid.get(); }
  CSymbolCombo& SymbolBox() { return m_symbolBox; }
  CString GetSymbolText() const;
  void SetSymbolText(const CString& text);
  const SChainTextFormat& TextFormat() const { return m_format; }
  COLORREF StripeColour(int gridRow) const;
  const SChainPalette& Palette() const { return m_palette; }
  const SChainLook& Look() const { return m_look; }
  // A new look (from the settings sheet): colours, highlights and the chain's own settings.
  void SetLook(const SChainLook& look);
  // The look's colours and grid lines into both grids.
  void ApplyColours();
  // The chain grid's font (its heading's in bold) and the rows' height that fits it.
  void SetChainFont(const LOGFONT& font);
  bool GetChainFont(LOGFONT& font) const;
  // Whether the trader or the layout gave the chain a font of its own.
  bool HasOwnFont() const { return m_hasFont; }

  // The underlying's snapshot, the series or an option-quotes reply.
  void OnQuoteReply(const CQuoteRplyMsg& reply);
  void OnQuoteMsg(const CQuoteMsg& update);
  // After an option-quotes reply: options without a bid dropped, the volatility file applied,
  // then the values computed.
  void PostReplyPass();
  void LoadVolatilities();
  // The rows find the position totals of their symbols, and are drawn again when they found one
  // or `moved` (a cycle may have changed the figures they show); or forget them.
  void RecalcPositions(bool moved = true);
  // A position pushed: its row is linked when it was not, and drawn again either way.
  void OnPositionMsg(const CPositionMsg& position);
  void ForgetPositions();
  // Every account, then all accounts; the first is chosen.
  void FillAccountCombo();
  CComboBox& AccountBox() { return m_accountBox; }
  CTabCtrl& SymbolTabs() { return m_tabs; }
  // Selects the tab of `symbol`, made when missing; selecting loads nothing.
  void AddSymbolTab(const CString& symbol);
  std::vector<CString> SymbolTabTexts() const;
  void LoadSymbolList(const CString& text);
  void RecalcAllModels();
  // Every line and option row go; the grid shows nothing.
  void ClearChain();
  // The chain's lines as grid rows: one row a line, hidden lines 0 high.
  void ShowLines();
  void FlushDirtyRows();
  void CountDownHighlights();
  // Whether a model column is shown: without one nothing is priced.
  bool HasModelColumns() const { return m_modelColumns; }
  // The grid column of an option column id (0-29 calls, 100-129 puts), -1 when it has none.
  int GridColumnOf(int id) const;
  // The columns as the section lists them (the Part's defaults where it lists none).
  void BuildChainColumns();
  void BuildLevelOneColumns();
  void SaveColumns(const CSettingsSection& section) const;
  // The columns as the grids show them now, in grid order with their widths.
  std::vector<COrvColumn> CurrentSideColumns(bool put) const;
  std::vector<COrvColumn> CurrentLevelOneColumns() const;

  void OnInitialUpdate() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  // A window hot key's action the chain runs itself; false for the station's to run.
  bool RunOwnHotKey(int action);
  // A symbol dragged from another window loads its underlying (the row's second text, else its
  // symbol).
  DROPEFFECT OnDragOver(COleDataObject* data, DWORD keyState, CPoint point) override;
  BOOL OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point) override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnDraw(CDC*) override {}
  void OnSize(UINT type, int cx, int cy);
  void OnChainClick(NMHDR* header, LRESULT* result);
  // A heading dragged elsewhere: its column moves, within its side of the strikes.
  LRESULT OnColumnDropped(WPARAM id, LPARAM places);
  void OnAccountChosen();
  // A symbol picked from the box's list, or the box left: its text loads.
  void OnSymbolChosen();
  void OnSymbolBoxKillFocus();
  // The volatility commands: one option's (or its expiry's, or every expiry's) fixed in the
  // dialog, or one mode for the whole chain.
  void OnSetVolatility();
  void OnUpdateSetVolatility(CCmdUI* cmd);
  void OnAllImplied() { SetChainMode(kVolImplied); }
  void OnAllAtMoney() { SetChainMode(kVolAtMoney); }
  void OnAllUnderlying() { SetChainMode(kVolUnderlying); }
  void OnRecalc() { RecalcAllModels(); }
  void OnSpreadPaneButton();
  void OnUpdateSpreadPaneButton(CCmdUI* cmd);
  LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM);
  void ShowSpreadPaneButtonIcon();
  void OnChainDoubleClick(NMHDR* header, LRESULT* result);
  // The focused option: an order entry window on it, the order window, or the link group.
  void OnOptionOrderEntry();
  void OnUpdateOptionOrderEntry(CCmdUI* cmd);
  void OnSendToOrderWindow();
  void OnSendToLinkGroup();
  void OnUpdateSendToLinkGroup(CCmdUI* cmd);
  // A spread of the command's type built from the focused option, named by the trader.
  void OnCreateSpread(UINT id);
  void OnUpdateCreateSpread(CCmdUI* cmd);
  // A right click on an option: the option's commands and the spreads built from it.
  void OnChainRightClick(NMHDR* header, LRESULT* result);
  // A tab clicked loads its underlying; a right click offers to remove tabs.
  void OnTabSelected(NMHDR* header, LRESULT* result);
  void OnTabRightClick(NMHDR* header, LRESULT* result);
  void OnRemoveTab();
  void OnRemoveAllTabs();
  // Every expiry opened (its strikes asked for) or closed (their quotes cancelled).
  void OnOpenAllExpiries() { SetAllExpiries(true); }
  void OnCloseAllExpiries() { SetAllExpiries(false); }
  void SetAllExpiries(bool open);
  void OnReopenAllStrikes() { ReopenFocusedExpiry(true); }
  void OnReopenExpiry() { ReopenFocusedExpiry(false); }
  void ReopenFocusedExpiry(bool all);
  void OnUpdateReopenExpiry(CCmdUI* cmd);
  // The settings sheet: the look edited, then the chain loaded again.
  void OnChainSettings();
  // The right button moves the window; a click opens the window's menu.
  void OnRButtonDown(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  void ShowWindowMenu(CPoint screen, bool expiries);
  // An option dragged out of the chain carries its symbol and its underlying.
  void OnChainBeginDrag(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  void SetupChainRow(int gridRow, const SChainLine& line);
  // The columns as listed (ids and widths in grid order), built into the grids.
  void ApplyChainColumns(const std::vector<COrvColumn>& calls, const std::vector<COrvColumn>& puts);
  void ApplyLevelOneColumns(const std::vector<COrvColumn>& columns);
  void SetChainMode(int mode);
  // The line and side of the option in the chain grid's cell; false when it shows none.
  bool OptionAt(int row, int col, std::size_t& line, bool& call) const;
  // The focused option cell's line and side; false when the focus is on no option.
  bool FocusedOption(std::size_t& line, bool& call) const;
  // The focused option cell's option; a bid cell also gives the bid's price and market, an ask
  // cell the ask's. Null when the focus is on no option.
  struct SPickedOption {
    const COcRow* option = nullptr;
    bool bidSide = false;
    double price = 0;
    int market = 0;
  };
  SPickedOption PickedOption() const;
  // The drag text of the option in the chain grid's cell; empty when it shows none quoted.
  CString OptionDragText(int row, int col) const;
  double UnderlyingVolatility() const;

 public:
  // The legs of a spread of `type` from the option of `line` on the `call` side, by the type's
  // template; a neighbour the chain lacks leaves its leg without a series.
  SSpread BuildSpreadFromChain(int type, std::size_t line, bool call, int optionLegs,
                               bool stock) const;

 private:
  void ReadTextFormat();
  // The look the window's section keeps, over that of the template of new windows.
  void ReadLook();

  COptionsChainFrame* m_frame = nullptr;
  COcChain m_chain;
  CSymbolCombo m_symbolBox;
  CComboBox m_accountBox;
  CTabCtrl m_tabs;
  // The picture the spread pane button shows: 0 none yet, else its icon's number.
  UINT m_spreadButtonIcon = 0;
  COleDropTarget m_dropTarget;
  CListRightDrag m_mouse;
  int m_contextTab = -1;
  bool m_sortTabs = false;
  std::unique_ptr<CGridCtrl> m_l1Grid;
  std::unique_ptr<CGridCtrl> m_chainGrid;
  std::set<int> m_dirtyRows;
  SChainTextFormat m_format;
  SChainPalette m_palette;
  SChainLook m_look;
  bool m_hasFont = false;
  int m_rowHeight = 0;
  // Grid column by column id: the call ids, then the put ids less 100.
  std::vector<int> m_callColumns;
  std::vector<int> m_putColumns;
  // The level-1 line's column ids by grid position.
  std::vector<int> m_l1Ids;
  int m_descWidth = 80;
  int m_doubleClick = kClickEntry;
  bool m_modelColumns = false;
};
