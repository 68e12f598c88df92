#pragma once
// The book of brokers (kind 153): who bought and who sold. By symbol it lists the brokers that
// traded one instrument; by broker, the instruments one broker traded. The quote server's reply
// gives the day's figures; the window keeps them current from the instruments' pushed trades,
// repaints once a second when trades came and re-sorts by symbol every five seconds. By broker it
// asks again every 20 seconds. One window at most; its settings live in "BookOfBrokers-%d"
// (the "-0" section of the defaults file is what a new window starts from).

#include <functional>
#include <memory>
#include <vector>

#include "guilib/DragAndDropInfo.h"
#include "guilib/GridCell.h"
#include "guilib/OrderCombos.h"
#include "guilib/settings/OrvColumn.h"
#include "manager/core/frame/BaseFrame.h"
#include "manager/market/brokers/BobRows.h"
#include "manager/windows/MarketFrameParts.h"
#include "platform/base/String.h"
#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/frames/FormView.h"
#include "platform/ui/services/OleDropTarget.h"
#include "platform/ui/wrappers/Edit.h"

class CBobView;
class CGridCtrl;
class CQuoteMsg;
class CQuoteRplyMsg;

// A grid cell that shows its row's figure of its column's content.
class CBobCell : public CGridCell {
  DECLARE_DYNCREATE(CBobCell)

 public:
  void Attach(const SBobRow* row, int type, const CBobView* view) {
    m_row = row;
    m_type = type;
    m_view = view;
  }
  const SBobRow* Row() const { return m_row; }
  int Type() const { return m_type; }
  void SetType(int type) { m_type = type; }
  BOOL Draw(CDC* dc, int row, int col, CRect rect, BOOL eraseBkgnd = TRUE,
            BOOL selectFont = TRUE) override;

 private:
  const SBobRow* m_row = nullptr;
  int m_type = -1;
  const CBobView* m_view = nullptr;
};

class CBobFrame : public CBaseFrame {
  DECLARE_DYNCREATE(CBobFrame)

 public:
  static constexpr int kKind = 153;
  static constexpr UINT kTemplate = 2308;
  static constexpr UINT kCmdLinkMode = 32886;
  static constexpr UINT kCmdToggleMenu = 32804;

  CBobFrame();
  ~CBobFrame() override;

  CBobView* GetView() const { return m_view; }
  void SetView(CBobView* view) { m_view = view; }
  const CString& GetRoot() const { return m_root; }
  char GetShareClass() const { return m_shareClass; }
  bool IsReplyReceived() const { return m_replied; }

  // The requests of the two modes: the book of one symbol (split into root and class) or of one
  // broker code. An empty text sends nothing.
  void RequestSymbolBook(const CString& text);
  void RequestBrokerBook(const CString& code);
  // The pushed trades of one symbol taken or given up.
  void SubscribeTrades(const CString& text, bool subscribe);
  // Sends a tape request of the frame's (registering the frame for the symbols' trades).
  void SendTradeRequest(CQuoteRqstMsg& request);
  // The settings into `section` (the window's own, a numbered one or the defaults).
  void WriteSettings(const CString& section);

  // ---- CBaseFrame
  void SetWindowTitle(const CString& text) override;
  void OnFrameReady() override;
  void OnUpdateMsg(CBaseMsg* msg, void* context) override;
  void OnReplyMsg(CBaseMsg* msg) override;
  void OnLinkSymbol(const CString& symbol, const CString& second, int group, bool side,
                    double price, int size) override;
  void RefreshView() override;
  void OnTimer1s() override;
  void OnTimer5s() override;
  void OnTimer20s() override;
  void OnBrokerCodesChanged() override;
  void SaveInstance(int number) override;
  void SaveSettings() override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  int OnCreate(LPCREATESTRUCT cs);
  void OnClose();
  void OnLinkMode();
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  void OnToggleMenu() { ToggleMenuBar(kTemplate); }
  void OnUpdateToggleMenu(CCmdUI* cmd);
  DECLARE_MESSAGE_MAP()

 private:
  void RestoreSymbol();

  CBobView* m_view = nullptr;
  CString m_root;
  char m_shareClass = 0;
  bool m_replied = false;
  bool m_firstOfKind = true;
  bool m_showTitle = true;
  bool m_showMenu = true;
};

class CBobView : public CFormView {
  DECLARE_DYNCREATE(CBobView)

 public:
  static constexpr UINT kFormTemplate = 756;
  static constexpr UINT kSymbolBoxId = 1008;
  static constexpr UINT kBrokerBoxId = 2300;
  static constexpr UINT kBrokerNameId = 1001;
  static constexpr UINT kGridId = 1688;
  static constexpr UINT kCmdCopy = 57634;
  static constexpr UINT kCmdSelectAll = 57642;
  static constexpr UINT kCmdSettings = 33368;
  static constexpr UINT kCmdExportAll = 32924;
  static constexpr UINT kCmdExportSelection = 33270;
  static constexpr UINT kCmdBrokerCodes = 33367;
  static constexpr UINT kCmdBrokerLookup = 40001;
  // The menu of a data line.
  static constexpr UINT kLineMenu = 103;
  // The grid starts below the boxes.
  static constexpr int kGridTop = 40;

  CBobView();
  ~CBobView() override;

  CGridCtrl* GetGrid() const { return m_grid.get(); }
  const CBobBook& Book() const { return m_book; }
  bool IsBySymbol() const { return m_book.IsBySymbol(); }
  const CString& CurrentSymbol() const { return m_symbol; }
  const CString& CurrentBroker() const { return m_broker; }
  CString GetSymbolText() const;
  void SetSymbolText(const CString& text);
  CString GetBrokerText() const;
  CString GetBrokerNameText() const;
  CSymbolCombo& SymbolBox() { return m_symbolBox; }
  // Whether the symbol box holds text not loaded yet (shown highlighted until Enter).
  bool IsSymbolPending() const { return m_symbolPending; }
  bool IsDirty() const { return m_dirty; }
  COLORREF BackColour() const { return m_back; }
  COLORREF TextColour() const { return m_text; }
  const LOGFONT& Font() const { return m_font; }

  // By symbol with `text` (the symbol box's own when empty), or by the broker box's code: the
  // rows and subscriptions of the old content go, the new content is asked for.
  void LoadSymbol(const CString& text);
  void LoadBroker();
  void OnBookOfBrokersReply(CQuoteRplyMsg& reply);
  // A pushed trade: added to the brokers' rows it names; nothing is repainted here.
  void OnQuoteUpdate(const CQuoteMsg& quote);
  // The broker names of the rows looked up again (by symbol).
  void RefreshBrokerNames();
  // The grid sorted again by its sort column's content, and repainted.
  void Resort();
  // A repaint once trades came since the last one.
  void RepaintIfDirty();
  // The columns as the grid shows them now, in grid order; the columns the mode hides carry
  // their remembered widths.
  std::vector<COrvColumn> GetColumns() const;
  // The grid column showing a content (-1: none), and the content of a grid column.
  int ColumnOfType(int type) const;
  int TypeOfColumn(int column) const;
  // The cell text of a content for a row.
  CString FormatRowText(const SBobRow& row, int type, bool forExport) const;
  // The selected cells as copied text: the shown headings, then each line with a selected cell
  // (`perLine` is called after each such line).
  CString BuildSelectionText(const std::function<void()>& perLine = {}) const;
  // The selection text written to `path` with a progress window, and the outcome told; false
  // when the file could not be written.
  bool ExportToFile(const CString& path);
  void SelectAll();
  void MoveColumn(int from, int to);
  void LoadSettings();
  void SaveSettings(const CString& section);
  // The colours, font, columns and widths a settings dialog returned.
  void ApplySettings(COLORREF back, COLORREF text, const LOGFONT& font,
                     const std::vector<COrvColumn>& columns);

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnInitialUpdate() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnSize(UINT type, int cx, int cy);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  void OnGridRightClick(NMHDR* header, LRESULT* result);
  void OnGridBeginDrag(NMHDR* header, LRESULT* result);
  void OnCopy();
  void OnUpdateCopy(CCmdUI* cmd);
  void OnSelectAll() { SelectAll(); }
  void OnSymbolEdited() { UpdateSymbolBoxColour(); }
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
  void OnSettings();
  BOOL OnExportCommand(UINT id);
  void OnUpdateExport(CCmdUI* cmd);
  void OnBrokerCodes();
  // A Brazilian broker picked by name becomes the window's broker.
  void OnBrokerLookup();
  void OnGridClick(NMHDR* header, LRESULT* result);
  void OnGridDblClick(NMHDR* header, LRESULT* result);
  void OnHeadingClick(NMHDR* header, LRESULT* result);
  LRESULT OnColumnDropped(WPARAM id, LPARAM places);
  DROPEFFECT OnDragOver(COleDataObject* data, DWORD keyState, CPoint point) override;
  BOOL OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point) override;
  DECLARE_MESSAGE_MAP()

 private:
  void SetupGrid();
  void PositionGrid();
  void ApplyColors();
  // The font to the data cells, and bold to the headings; the lines take its height.
  void ApplyFont();
  void ApplyRowHeights();
  void ClearRows();
  void BuildColumns(const std::vector<COrvColumn>& layout);
  void AddGridRow(const SBobRow& row);
  void SubscribeBrokerSymbols(bool subscribe);
  int WidthOf(int type, int entryWidth);
  // The box highlighted while its text differs from the symbol the window shows.
  void UpdateSymbolBoxColour();
  // The symbol shown, dragged out of the symbol box.
  void DragCurrentSymbol();
  // The window's click menu at `screen`.
  void ShowWindowMenu(CPoint screen);
  // The text a drag out of the grid carries: by broker the selected symbols, by symbol the
  // selection text.
  CString BuildDragText() const;

  CBobFrame* m_frame = nullptr;
  std::unique_ptr<CGridCtrl> m_grid;
  CSymbolCombo m_symbolBox;
  CEdit m_brokerBox;
  CBobBook m_book;
  CString m_symbol;
  CString m_broker;
  bool m_subscribed = false;
  bool m_allSelected = false;
  bool m_dirty = false;
  bool m_symbolPending = false;
  // The widths of the columns a mode hides, kept for when the other mode shows them.
  int m_symbolWidth = -1;
  int m_nameWidth = -1;
  int m_codeWidth = -1;
  std::vector<int> m_types;  // the content of each grid column
  COLORREF m_back = RGB(0, 0, 0);
  COLORREF m_text = RGB(255, 255, 255);
  LOGFONT m_font{};
  COleDropTarget m_dropTarget;
  CListRightDrag m_mouse;
  CSymbolBoxDrag m_symbolDrag;
  // Set while the window's own symbol is dragged: it does not drop back into the window.
  bool m_draggingSymbol = false;
};
