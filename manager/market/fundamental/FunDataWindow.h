#pragma once
// The fundamental data window (kind 125): for one symbol, the company's name in the symbol bar,
// and eleven lines of a fundamental figure and a level-1 quote value each. The frame owns the
// symbol box and the subscription (with fundamental data); the view shows the cells, which
// CFunDataCells makes, in colours of the window's own. Its settings live in "FunData-%d"
// ("FunData-0" is what new windows start from).

#include <array>
#include <memory>

#include "guilib/ColumnTable.h"
#include "guilib/OrderCombos.h"
#include "guilib/ReportListView.h"
#include "manager/core/cache/RecordRefs.h"
#include "manager/core/frame/BaseFrame.h"
#include "manager/core/frame/ViewDropTarget.h"
#include "manager/market/fundamental/FunDataCells.h"
#include "manager/windows/MarketFrameParts.h"
#include "platform/ui/bars/DialogBar.h"

class CFunDataView;
class COrvStatusBar;
class CQuoteInfo;
class CQuoteMsg;
class CQuoteRplyMsg;
class CSettingsSection;

// The bar above the list: the symbol box and the company's name.
class CFunDataSymbolBar : public CDialogBar {
  DECLARE_DYNAMIC(CFunDataSymbolBar)

 public:
  static constexpr UINT kTemplate = 259;
  static constexpr UINT kBarId = 201;
  static constexpr UINT kSymbolCombo = 1008;
  static constexpr UINT kCompanyText = 1009;

  BOOL Create(CWnd* parent, UINT templateId, UINT style, UINT barId) override;
  CSymbolCombo& SymbolBox() { return m_symbol; }
  CString GetSymbolText() const;
  void SetSymbolText(const CString& text);
  // The box or its edit field.
  bool IsSymbolWindow(HWND h) const;
  // The box stands out while its text is not the loaded symbol; repainted when that changes.
  void MarkUnloaded(bool unloaded);
  bool IsMarkedUnloaded() const { return m_unloaded; }

 protected:
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
  DECLARE_MESSAGE_MAP()

 private:
  CSymbolCombo m_symbol;
  bool m_unloaded = false;
};

class CFunDataFrame : public CBaseFrame {
  DECLARE_DYNCREATE(CFunDataFrame)

 public:
  static constexpr int kKind = 125;
  static constexpr UINT kTemplate = 254;
  static constexpr UINT kCmdLinkMode = 32886;
  static constexpr UINT kCmdSettings = 32914;
  static constexpr UINT kCmdToggleMenu = 32804;

  CFunDataFrame();
  ~CFunDataFrame() override;

  CFunDataView* GetView() const { return m_view; }
  void SetView(CFunDataView* view) { m_view = view; }
  CFunDataSymbolBar* GetSymbolBar() const { return m_symbolBar.get(); }
  COrvStatusBar* GetStatusBar() const { return m_statusBar.get(); }
  // The loaded symbol as the window shows it: the root, a dot and the class letter.
  CString GetKey() const;
  const CString& GetRequestedRoot() const { return m_requestedRoot; }
  char GetShareClass() const { return m_shareClass; }
  void SetShareClass(char shareClass) { m_shareClass = shareClass; }
  bool ShowsStatus() const { return m_showStatus; }

  // Loads `text` (the box's text when empty) unless it is loaded already; with `broadcast` the
  // window's link group follows.
  void LoadSymbol(const CString& text, bool broadcast);
  // Subscribes to the quote with fundamental data, or ends the subscription.
  void RequestQuote(const CString& text, bool registering);
  void Resubscribe();
  // The title of a loaded symbol: the company and the key, in the order "SymOnLeft" asks.
  void ShowCompanyTitle(const CString& company);
  void SaveWindowPos();

  // ---- CBaseFrame
  void OnFrameReady() override;
  void RefreshView() override;
  void OnUpdateMsg(CBaseMsg* msg, void* context) override;
  void OnReplyMsg(CBaseMsg* msg) override;
  void OnLinkSymbol(const CString& symbol, const CString& second, int group, bool side,
                    double price, int size) override;
  CString GetLinkStepSymbol() const override { return GetKey(); }
  void OnSettingsChanged(const SSettingsChange& change) override;
  void SaveInstance(int number) override;
  void SaveSettings() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  int OnCreate(LPCREATESTRUCT cs);
  void OnActivate(UINT state, CWnd* other, BOOL minimized);
  void OnSysCommand(UINT id, LPARAM lParam);
  void OnLButtonDblClk(UINT flags, CPoint point);
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  void OnLinkMode();
  void OnSettings();
  void OnToggleMenu();
  void OnUpdateToggleMenu(CCmdUI* cmd);
  void OnSymbolChosen();
  void OnSymbolLeft();
  void OnUpdateSymbolBox(CCmdUI* cmd);
  DECLARE_MESSAGE_MAP()

 private:
  std::unique_ptr<CFunDataSymbolBar> m_symbolBar;
  std::unique_ptr<COrvStatusBar> m_statusBar;
  CFunDataView* m_view = nullptr;
  bool m_answered = false;
  char m_shareClass = 0;
  CString m_root;
  CString m_requestedRoot;
  bool m_firstOfKind = true;
  bool m_showTitle = true;
  bool m_showMenu = true;
  bool m_showStatus = false;
};

// The window's look, as its section and its settings dialog keep it.
struct SFunDataLook {
  bool showHeader = true;
  bool gridLines = true;
  COLORREF back = RGB(0, 0, 0);
  COLORREF text = RGB(200, 200, 200);
  COLORREF valueText = RGB(255, 255, 255);
  COLORREF grid = RGB(48, 48, 48);
  COLORREF posText = RGB(0, 255, 0);
  COLORREF negText = RGB(255, 0, 0);
};
SFunDataLook ReadFunDataLook(const CSettingsSection& section);
void WriteFunDataLook(const CSettingsSection& section, const SFunDataLook& look);

// The list's columns as a table: a label and a value of the fundamental block, then of the
// quote block, between a hidden lead column and a filler; a column's id is its list column. A
// row is one of the eleven lines.
enum EFunDataColumn : int {
  kFunFundamentalLabel = 1,
  kFunFundamentalValue,
  kFunQuoteLabel,
  kFunQuoteValue
};
struct SFunDataLine {
  int line = 0;
};
// What the cells read besides the line: the values and the window's colours.
struct SFunDataCellContext {
  const CFunDataCells* cells = nullptr;
  const SFunDataLook* look = nullptr;
};
using FunDataColumnTable = CColumnTable<SFunDataLine, SFunDataCellContext>;
const FunDataColumnTable& FunDataColumns();

class CFunDataView : public CReportListView {
  DECLARE_DYNCREATE(CFunDataView)

 public:
  static constexpr int kColumnCount = 6;
  static constexpr UINT kCmdToggleHeader = 32894;
  static constexpr UINT kCmdToggleSymbolBar = 32890;
  static constexpr UINT kCmdToOrderWindow = 32851;

  CFunDataView();
  ~CFunDataView() override;

  void OnInitialUpdate() override;
  void OnQuoteReply(const CQuoteRplyMsg& reply);
  void OnQuoteUpdate(const CQuoteMsg& quote, CQuoteInfo* record);
  // Every cell of the record afresh, and a repaint.
  void FillValues();
  void ClearValues();
  void ForgetRecord() { m_record.reset(); }
  const CFunDataCells& Cells() const { return m_cells; }
  const CString& CompanyName() const { return m_companyName; }
  // The text of a list cell (line, list column).
  CString CellText(int line, int column) const;
  // The colour a value cell's text is painted in.
  COLORREF TextColour(int line, int column) const;
  const SFunDataLook& Look() const { return m_look; }
  void SetLook(const SFunDataLook& look);
  const LOGFONT& GetFontRecord() const { return m_font; }
  void SetFontRecord(const LOGFONT& font);
  bool ShowsSymbolBar() const { return m_showSymbolBar; }

  void LoadSettings();
  // Into the frame's section, or (`toDefaults`, from window 1 only) into "FunData-0".
  void SaveSettings(bool toDefaults);
  void BuildColumns();

 protected:
  void DrawRow(CDC* dc, int item, const CRect& rowRect) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnSize(UINT type, int cx, int cy);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnRButtonDblClk(UINT flags, CPoint point) { OnRButtonDown(flags, point); }
  void OnMouseMove(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  void OnToggleHeader();
  void OnUpdateToggleHeader(CCmdUI* cmd);
  void OnToggleSymbolBar();
  void OnUpdateToggleSymbolBar(CCmdUI* cmd);
  void OnToOrderWindow();
  DROPEFFECT OnDragOver(COleDataObject* data, DWORD keyState, CPoint point) override;
  BOOL OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point) override;
  DECLARE_MESSAGE_MAP()

 private:
  SFunDataFormat Format() const;
  SFunDataCellContext CellContext() const { return {&m_cells, &m_look}; }
  void ReadColumnLayout();
  void ShowMenu(CPoint screen);

  CFunDataFrame* m_frame = nullptr;
  CQuoteRef m_record;
  CFunDataCells m_cells;
  CString m_companyName;
  bool m_quotesPermitted = false;
  bool m_showSymbolBar = true;
  SFunDataLook m_look;
  LOGFONT m_font{};
  std::array<int, kColumnCount> m_order{-1, -1, -1, -1, -1, -1};
  std::array<int, kColumnCount> m_widths{-1, -1, -1, -1, -1, -1};
  CListRightDrag m_mouse;
  CViewDropTarget m_dropTarget;
};
