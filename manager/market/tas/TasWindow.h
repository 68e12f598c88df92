#pragma once
// The time-and-sales window (kind 105): the tape of one symbol, newest print first. The frame
// holds the symbol bar and the subscription; the view keeps the tape (TasTape.h) and shows its
// rows in a grid, repainting on the main window's fast tick only when prints arrived.

#include <memory>
#include <vector>

#include "manager/core/frame/BaseFrame.h"
#include "manager/core/frame/ViewDropTarget.h"
#include "manager/market/tas/TasTape.h"
#include "platform/base/String.h"
#include "platform/ui/bars/DialogBar.h"
#include "platform/ui/frames/View.h"

class CGridCtrl;
class COrvStatusBar;
class CQuoteMsg;
class CSettingsSection;
class CQuoteRplyMsg;
class CTasView;

// The bar above the tape: the symbol box.
class CTasSymbolBar : public CDialogBar {
  DECLARE_DYNAMIC(CTasSymbolBar)

 public:
  static constexpr UINT kSymbolId = 1008;
  static constexpr UINT kAddButton = 1090;
  static constexpr UINT kRemoveButton = 1971;
  static constexpr UINT kClearButton = 1206;
  static constexpr UINT kTimePicker = 1016;
  // The picked history time ("HHMMSS"), empty when the picker holds none.
  CString GetPickedTime() const;
  // The picker and the several-symbol buttons for the window's mode.
  void ShowModeControls(bool several);
  CString GetSymbolText() const;
  void SetSymbolText(const CString& text);
};

class CTasFrame : public CBaseFrame {
  DECLARE_DYNCREATE(CTasFrame)

 public:
  static constexpr int kKind = 105;
  static constexpr UINT kTemplate = 366;
  static constexpr UINT kSymbolBarTemplate = 632;
  static constexpr UINT kSymbolBarId = 503;
  static constexpr UINT kCmdToggleSymbolBar = 32803;
  static constexpr UINT kCmdToggleMenu = 32804;
  static constexpr UINT kCmdToOrderWindow = 32851;
  static constexpr UINT kCmdSeveralSymbols = 32981;
  static constexpr UINT kCmdLinkMode = 32886;

  CTasFrame();
  ~CTasFrame() override;

  CTasView* GetView() const { return m_view; }
  void SetView(CTasView* view) { m_view = view; }
  CTasSymbolBar* GetSymbolBar() const { return m_symbolBar.get(); }
  // The symbol without its market letter, and the letter ('*' every market centre, 0 none).
  const CString& GetRoot() const { return m_root; }
  char GetMarketLetter() const { return m_letter; }
  // Makes `text` the window's symbol: the old one's tape is given up, the new one's asked for.
  // A several-symbol tape adds it to its symbols instead. With `broadcast` a new symbol is told
  // to the window's link group.
  void ApplySymbol(const CString& text, bool broadcast = false);
  bool IsSeveralSymbols() const;
  bool IsHistoryMode() const { return m_history; }
  bool IsBusy() const { return m_busy; }
  // A page of history: `count` records before ('<') or after ('>') `time`.
  void RequestHistoryPage(const CString& time, char type, int count);
  // The several-symbol tape's symbols: one added (refused past 100), one removed (empty: the
  // bar's), every one given up.
  bool AddListSymbol(const CString& text);
  void RemoveListSymbol(const CString& text);
  void ClearListSymbols();
  // Switches between one symbol and several; the symbol shown becomes the first of the set.
  void SetSeveralSymbols(bool several);
  // Settings the sheet returned: the tapes asked for again in their mode, shown and saved.
  void ApplySettings(const STasSettings& edited);
  // The symbol as the trader types it: the root, and ".letter" for one market centre.
  static CString GlobalDisplaySymbol(const CString& root, char letter);
  // The frame's own keys in a section: its bars, its place and symbol and, unless it is the
  // template of new windows, its link group and stacking. The view writes the rest.
  void WriteFrameKeys(const CSettingsSection& section, bool asDefaults) const;
  // The place the window has now, kept before it is minimised or maximised.
  void SaveWindowPos() const;

  // ---- CBaseFrame
  void OnOpenArgs(const SWindowArgs& args) override;
  void OnFrameReady() override;
  void OnUpdateMsg(CBaseMsg* msg, void* context) override;
  void OnQuoteReply(CQuoteRplyMsg* reply) override;
  void OnFastTimer() override;
  // A symbol chosen in a window of the same link group becomes the tape's.
  void OnLinkSymbol(const CString& symbol, const CString& second, int group, bool side,
                    double price, int size) override;
  void SaveInstance(int number) override;
  void SaveSettings() override;
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  int OnCreate(LPCREATESTRUCT cs);
  void OnClose();
  void OnSysCommand(UINT id, LPARAM param);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnToggleSymbolBar();
  void OnUpdateToggleSymbolBar(CCmdUI* cmd);
  void OnToggleMenu() { ToggleMenuBar(kTemplate); }
  void OnUpdateToggleMenu(CCmdUI* cmd);
  void OnToOrderWindow();
  void OnAddListSymbol() { AddListSymbol(m_symbolBar ? m_symbolBar->GetSymbolText() : CString()); }
  void OnRemoveListSymbol() { RemoveListSymbol(CString()); }
  void OnClearListSymbols();
  void OnToggleSeveralSymbols() { SetSeveralSymbols(!IsSeveralSymbols()); }
  void OnUpdateSeveralSymbols(CCmdUI* cmd);
  void OnPickerChanged(NMHDR* header, LRESULT* result);
  void OnLinkMode();
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  DECLARE_MESSAGE_MAP()

 private:
  // The snapshot and the tape of the symbol, or their withdrawal.
  void RequestSymbol(const CString& symbol, bool subscribe);
  void ShowTitle();
  // A several-symbol tape's symbol taken or given up.
  void RequestListSymbol(const CString& symbol, bool subscribe);
  // The set the window's section keeps (not a new window's).
  void LoadSymbolList();
  // Every followed root of the set asked for (or given up) again.
  void ResubscribeAll(bool subscribe);
  void SendTapeRequest(const CString& root, char letter, bool subscribe, bool several);

  std::unique_ptr<CTasSymbolBar> m_symbolBar;
  std::unique_ptr<COrvStatusBar> m_statusBar;
  CTasView* m_view = nullptr;
  // Read before the window is made: whether another tape was open, and the bars to show.
  bool m_firstOfKind = true;
  bool m_showTitle = true;
  bool m_showMenu = true;
  bool m_showStatus = false;
  CString m_root;
  CString m_startSymbol;
  CString m_description;
  char m_letter = 0;
  bool m_dataArrived = false;
  bool m_history = false;
  bool m_busy = false;
  CString m_historyTime;  // the picked time, HHMMSS
};

class CTasView : public CView {
  DECLARE_DYNCREATE(CTasView)

 public:
  static constexpr UINT kGridId = 2251;
  static constexpr UINT kCmdSaveAsDefaults = 32958;
  static constexpr UINT kCmdCopy = 33316;
  static constexpr UINT kCmdSettings = 32782;
  static constexpr UINT kCmdSymbolList = 33132;
  static constexpr UINT kSymbolListTemplate = 371;
  static constexpr UINT kCmdToggleHeader = 32917;
  static constexpr UINT kCmdToggleScroll = 32776;
  static constexpr UINT kCmdLinkClicked = 32913;
  static constexpr UINT kRowMenu = 506;

  CTasView();
  ~CTasView() override;

  CGridCtrl* GetGrid() const { return m_grid.get(); }
  const CTasRows& Rows() const { return m_tape.Rows(); }
  STasSettings& Settings() { return m_tape.Settings(); }
  const STasColours& Colours() const { return m_colours; }
  CTasSymbolSet& Symbols() { return m_symbols; }
  CTasHistory& History() { return m_history; }
  // A page of history from the server: merged, and the page shown.
  void OnHistoryReply(const CQuoteRplyMsg& reply);
  void ShowHistoryPage();
  // Paging through the history: from the cache, or what is missing asked for.
  void PageOlder();
  void PageNewer();
  // The rows the grid shows at once.
  int VisibleRows() const;

  // A pushed print or quote of the window's symbol: filtered, marked and kept as the newest row.
  void OnQuoteUpdate(const CQuoteMsg& quote);
  // A print of a several-symbol tape; false when none of its symbols takes it.
  bool OnListQuoteUpdate(const CQuoteMsg& quote);
  // The tape reply's records of the window's symbol, newest first.
  void FillFromReply(const CQuoteRplyMsg& reply);
  // A new symbol: the rows, the tick and the market quotes start again.
  void ResetTape();
  // The rows kept, shown in the grid: newest first, or read down to the newest.
  void FlushRows();
  // The prints added since the last flush shown: the rows already shown move along and only
  // the new ones are written; anything else that changed shows the tape afresh.
  void FlushNewRows();
  // The grid row of the newest print, and the grid scrolled to show it.
  int NewestGridRow() const;
  // Which print a grid row shows: 0 the newest, 1 the one before; out of the kept rows: none.
  int PrintAgeOfRow(int gridRow) const;
  void ScrollToNewest();
  // The settings of the frame's section; a window that never saved any takes the defaults the
  // save-as-default command wrote. The defaults go to their own file, not the layout.
  void LoadSettings();
  void SaveSettings() const;
  void SaveAsDefaults() const;
  // What the view keeps of a section: the tape's settings, its font and its symbol list.
  void WriteSettings(const CSettingsSection& section, bool asDefaults) const;
  // The text of a row's cell.
  static CString CellText(const STasRow& row, int column);
  // Every row under the header as the clipboard takes it: the shown columns' texts, each but
  // the first column's after a tab, rows apart by CR LF.
  CString RowsText() const;
  // The header row and the scroll bars as the settings say.
  void ApplyGridLook();
  // The grid's columns as the settings lay them out (every column, hidden ones at width 0).
  void BuildColumns();
  // The symbol of the row last pressed with the right button (empty: none).
  const CString& GetClickedSymbol() const { return m_clickedSymbol; }
  // The grid column of a column id (-1: none).
  int GridColumnOf(int id) const;
  // The layout with the widths the grid shows now.
  TasColumnLayout CurrentColumns() const;
  // A heading dragged from grid column `from` to the drop place `to`.
  void MoveColumn(int from, int to);
  // A tape of several symbols says whose each print is.
  void ShowSymbolColumn();
  // The grid in the tape's colours, lines, headings and scroll bars.
  void ApplyColours();
  // The cells in the trader's font, the headings in it bold, and the rows as tall as it needs.
  void ApplyFont();
  const LOGFONT& GetFont() const { return m_font; }

 protected:
  void OnInitialUpdate() override;
  void OnDraw(CDC* dc) override;
  int OnCreate(LPCREATESTRUCT cs);
  void OnSize(UINT type, int cx, int cy);
  void OnSaveAsDefaults() { SaveAsDefaults(); }
  void OnCopy();
  void OnSettings();
  void OnSymbolList();
  void OnUpdateSymbolList(CCmdUI* cmd);
  void OnToggleHeader();
  void OnUpdateToggleHeader(CCmdUI* cmd);
  void OnToggleScroll();
  void OnUpdateToggleScroll(CCmdUI* cmd);
  void OnPrintTape();
  LRESULT OnColumnDropped(WPARAM id, LPARAM places);
  void OnGridRightClick(NMHDR* header, LRESULT* result);
  void OnLinkClicked();
  void OnUpdateLinkClicked(CCmdUI* cmd);
  // A symbol dragged from another window becomes the tape's (or joins a several-symbol tape).
  DROPEFFECT OnDragOver(COleDataObject* data, DWORD keyState, CPoint point) override;
  BOOL OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point) override;
  DECLARE_MESSAGE_MAP()

 private:
  CTasFrame* m_frame = nullptr;
  std::unique_ptr<CGridCtrl> m_grid;
  CTasTape m_tape;
  CTasSymbolSet m_symbols;
  CTasHistory m_history;
  std::vector<int> m_shown;  // the column ids the grid shows, in order
  // What the grid showed after the last flush: a tick moves it along when only prints came.
  struct SFlushed {
    bool valid = false;
    std::uint64_t commits = 0;
    std::size_t size = 0;
    bool newestAtBottom = false;
    std::vector<int> shown;
    STasColours colours;
  };
  SFlushed m_flushed;
  void FillGridRow(int gridRow, int age);
  STasColours m_colours;
  LOGFONT m_font{};
  CString m_clickedSymbol;
  CViewDropTarget m_dropTarget;
};

// The symbol a drop on the tape names: the first symbol, else its second form; empty: none.
CString TasDroppedSymbol(const CString& dragText);
