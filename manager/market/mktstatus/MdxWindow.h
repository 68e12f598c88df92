#pragma once
// The market status window (kind 122): the halts, imbalances, indications and notices the quote
// servers publish for five exchange families, one row per event, newest first. The frame holds
// the filter bar (kinds, families, a time window and the symbol), the registration for pushed
// events and the list requests, and the status bar's imbalance totals over every symbol the
// cache knows; the view keeps the rows (MdxRows.h) and lists the first 500 that pass the filter.
// Events only mark the window changed; the list follows once a second.

#include <memory>
#include <unordered_set>
#include <vector>

#include "guilib/OrderCombos.h"
#include "manager/core/frame/BaseFrame.h"
#include "manager/core/lists/ListWindowView.h"
#include "manager/market/mktstatus/MdxRows.h"
#include "platform/base/String.h"
#include "platform/ui/bars/DialogBar.h"
#include "platform/ui/draw/GdiObjects.h"

class CAlert2Msg;
class CMdxListRply2Msg;
class CMdxView;
class COrvStatusBar;

// The bar above the list: the kind and family switches, the two time bounds and the symbol box.
class CMdxFilterBar : public CDialogBar {
  DECLARE_DYNAMIC(CMdxFilterBar)

 public:
  static constexpr UINT kTemplate = 207;
  static constexpr UINT kBarId = 501;
  static constexpr UINT kFromPicker = 1266;
  static constexpr UINT kToPicker = 1267;
  static constexpr UINT kSymbolCombo = 1950;
  static constexpr UINT kDelayHalt = 1951;
  static constexpr UINT kIndication = 1954;
  static constexpr UINT kMarketImbalance = 1952;
  static constexpr UINT kTradeNotice = 1960;
  static constexpr UINT kNyse = 1961;
  static constexpr UINT kAmex = 1739;
  static constexpr UINT kNasdaq = 1962;
  static constexpr UINT kBovespa = 2311;
  static constexpr UINT kTmx = 1837;
  static constexpr UINT kArca = 2047;
  static constexpr UINT kInfoImbalance = 2165;
  static constexpr UINT kSecurityInfo = 1752;
  // The frames around the kinds and around the exchanges: no command, never greyed.
  static constexpr UINT kEventsFrame = 1964;
  static constexpr UINT kExchangesFrame = 1966;

  BOOL Create(CWnd* parent, UINT templateId, UINT style, UINT barId) override;
  CSymbolCombo& SymbolBox() { return m_symbol; }
  CString GetSymbolText() const;
  void SetSymbolText(const CString& text);
  bool IsSymbolWindow(HWND h) const;
  // The controls show the filter, and the filter takes what the controls show.
  void ShowFilter(const SMdxFilter& filter);
  void ReadFilter(SMdxFilter& filter) const;

 protected:
  // The symbol box stands out while what it holds is not the symbol the window shows.
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
  DECLARE_MESSAGE_MAP()

 private:
  CSymbolCombo m_symbol;
  CBrush m_pendingBrush;
};

class CMdxFrame : public CBaseFrame {
  DECLARE_DYNCREATE(CMdxFrame)

 public:
  static constexpr int kKind = 122;
  static constexpr UINT kTemplate = 361;
  static constexpr UINT kCmdToggleMenu = 32804;
  static constexpr UINT kCmdLinkMode = 32886;
  static constexpr UINT kCmdSettings = 33133;
  // The market whose right lets the station ask for the Nasdaq family's list.
  static constexpr int kNasdaqListMarket = 24;
  // The status bar's panes: the informational and regulatory buy and sell totals, the mail mark.
  static constexpr int kInfoBuyPane = 1;
  static constexpr int kInfoSellPane = 2;
  static constexpr int kRegBuyPane = 3;
  static constexpr int kRegSellPane = 4;
  static constexpr int kMailPane = 5;

  CMdxFrame();
  ~CMdxFrame() override;

  CMdxView* GetView() const { return m_view; }
  void SetView(CMdxView* view) { m_view = view; }
  CMdxFilterBar* GetFilterBar() const { return m_filterBar.get(); }
  COrvStatusBar* GetStatusBar() const { return m_statusBar.get(); }
  const SMdxFilter& GetFilter() const { return m_filter; }
  const CString& GetTitleText() const { return m_titleText; }
  // One symbol at a time, and the box holds another than the one shown.
  bool IsSymbolPending() const;
  bool IsDirty() const { return m_dirty; }

  // In one-symbol mode a new symbol replaces the set (and is told to the link group when
  // `broadcast`); in several-symbol mode it joins the set.
  void SetSymbol(const CString& symbol, bool broadcast);
  void RegisterAlerts(bool registering);
  // Blanks the rows, then asks every family for its list.
  void RequestLists();
  void UpdateTitle();
  void UpdateStatusTotals();
  // The filter bar changed: its switches and bounds are taken and the rows filtered again.
  void TakeFilterBar();
  void RunSettings();

  // ---- CBaseFrame
  void OnFrameReady() override;
  void RefreshView() override;
  void OnUpdateMsg(CBaseMsg* msg, void* context) override;
  void OnReplyMsg(CBaseMsg* msg) override;
  void OnQuoteReply(CQuoteRplyMsg* reply) override;
  void OnLinkSymbol(const CString& symbol, const CString& second, int group, bool side,
                    double price, int size) override;
  void OnSettingsChanged(const SSettingsChange& change) override;
  void OnTimer1s() override;
  void SaveInstance(int number) override;
  void SaveSettings() override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  // The hot keys' commands go to the list, which knows the window's symbol.
  HWND HotKeyTarget() override;

 protected:
  int OnCreate(LPCREATESTRUCT cs);
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  void OnClose();
  void OnToggleMenu();
  void OnUpdateToggleMenu(CCmdUI* cmd);
  void OnLinkMode();
  void OnSettings() { RunSettings(); }
  void OnFilterSwitch() { TakeFilterBar(); }
  void OnUpdateFilterSwitch(CCmdUI* cmd);
  void OnPickerChanged(NMHDR* header, LRESULT* result);
  void OnSymbolChosen();
  void OnSymbolLeft();
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnActivate(UINT state, CWnd* other, BOOL minimized);
  void OnSysCommand(UINT id, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void WriteSettings(const CString& section);
  void SendNameRequest(const CString& symbol, bool registering);

  CMdxView* m_view = nullptr;
  std::unique_ptr<CMdxFilterBar> m_filterBar;
  std::unique_ptr<COrvStatusBar> m_statusBar;
  SMdxFilter m_filter;
  CString m_titleText;
  CString m_initialSymbol;
  bool m_dirty = false;
  bool m_firstWindow = true;
  bool m_showTitle = true;
  bool m_showMenu = true;
  bool m_showStatus = false;
};

class CMdxView : public CListWindowView {
  DECLARE_DYNCREATE(CMdxView)

 public:
  static constexpr int kShownRows = 500;
  static constexpr UINT kCmdToOrderWindow = 32851;
  static constexpr UINT kCmdSymbolList = 33132;
  static constexpr UINT kCmdCopy = 57634;
  static constexpr int kShownAgainWidth = 70;

  CMdxView();
  ~CMdxView() override;

  void OnInitialUpdate() override;

  // A pushed event: a new row at the head, shown at the next tick.
  void AddAlertRow(const CAlert2Msg& alert, MdxFamily family);
  // A family's list: the blank rows refilled from the first one, new rows past them; then the
  // rows listed newest first.
  void ApplyListReply(const CMdxListRply2Msg& reply, MdxFamily family);
  // Every row blanked (kept for the next lists) and the list emptied.
  void ResetRows();
  // The first rows that pass the filter (all of them with `showAll`) into the list's items.
  void MapRowsToDisplay(bool showAll = false);
  // The filled rows in the column's order, then listed again.
  void SortRows(int id, bool ascending);
  // Listed again and sorted newest first, the totals and title brought up to date.
  void Refilter();
  bool IsRowHidden(const CMdxRow& row) const;

  // ---- The symbol set (roots)
  CString FirstSymbol() const { return m_symbols.empty() ? CString() : m_symbols.front(); }
  const std::vector<CString>& Symbols() const { return m_symbols; }
  bool AddSymbol(const CString& symbol);
  void RemoveSymbol(const CString& symbol);
  void ClearSymbols();
  void LoadSymbols(const CString& initial);

  // ---- Look
  const SMdxLook& Look() const { return m_look; }
  // Takes the settings dialog's look: colours, switches and shown columns.
  void ApplyLook(const SMdxLook& look);
  // The widths and order the list shows now.
  void CaptureLook();
  void UseFont(const LOGFONT& font);
  void SaveSettings(const CString& section);

  // The symbols of every event the window was given, for the totals.
  const std::unordered_set<CString>& SeenSymbols() const { return m_rows.SeenSymbols(); }
  int GetItemCount() const;
  const CMdxRow* RowAt(int item) const;
  int GetRowCount() const { return static_cast<int>(m_rows.Size()); }
  int GetFilledCount() const { return static_cast<int>(m_rows.Filled()); }
  // The selected rows as the copy puts them on the clipboard.
  CString CopyText() const;
  void SendSymbolToOrderWindow();
  void RunSymbolList();

 protected:
  void DrawRow(CDC* dc, int item, const CRect& rowRect) override;
  CString BuildDragText() const override;
  CWnd* HeaderWindow() const override;
  SHeaderMenu HeaderMenu() const override;
  void SortList(int index, bool ascending) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnRightClick(NMHDR* header, LRESULT* result);
  void OnCopy();
  void OnUpdateCopy(CCmdUI* cmd);
  void OnToOrderWindow() { SendSymbolToOrderWindow(); }
  void OnSymbolList() { RunSymbolList(); }
  void OnUpdateSymbolList(CCmdUI* cmd);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  DECLARE_MESSAGE_MAP()

 private:
  void BuildColumns();
  CString RootOf(const CString& symbol) const;

  CMdxFrame* m_frame = nullptr;
  SMdxLook m_look;
  SMdxContext m_ctx;
  CBoundColumns<CMdxRow, SMdxContext> m_columns;
  CMdxRowList m_rows;
  std::vector<CMdxRow*> m_shown;
  std::vector<CString> m_symbols;
  std::unordered_set<CString> m_symbolIndex;
};
