#pragma once
// The market scanner window (kind 161): the market-wide events the quote server reports (new
// highs and lows of the day and of 52 weeks, trades of notable size), one row per trigger,
// newest first, in a grid of 150 lines. The frame subscribes to the scanner feed and marks
// itself dirty as events arrive; the view redraws the grid on the next 250 ms tick. Its settings
// live in "Scanner-%d" ("Scanner-0" is what new windows start from).

#include <array>
#include <memory>

#include "guilib/ColourButton.h"
#include "guilib/GridCell.h"
#include "manager/market/scanner/ScannerRows.h"
#include "manager/windows/MarketFrame.h"
#include "manager/windows/MarketFrameParts.h"
#include "platform/ui/frames/Dialog.h"
#include "platform/ui/frames/View.h"
#include "platform/ui/wrappers/CheckListBox.h"

class CGridCtrl;
class CScannerMsg;
class CScannerRplyMsg;
class CScannerView;

class CScannerFrame : public CMarketFrame {
  DECLARE_DYNCREATE(CScannerFrame)

 public:
  static constexpr int kKind = 161;
  static constexpr UINT kTemplate = 526;

  CScannerFrame();
  ~CScannerFrame() override;

  CScannerView* GetView() const { return m_view; }
  void SetView(CScannerView* view) { m_view = view; }
  bool IsDirty() const { return m_dirty; }
  // Empties the list, subscribes to the feed and asks for the events so far.
  void RequestScanner();

  // ---- CBaseFrame
  void OnFrameReady() override;
  void RefreshView() override;
  void OnUpdateMsg(CBaseMsg* msg, void* context) override;
  void OnReplyMsg(CBaseMsg* msg) override;
  void OnSettingsChanged(const SSettingsChange& change) override;
  void OnFastTimer2() override;
  void SaveInstance(int number) override;
  void SaveSettings() override;

 private:
  CScannerView* m_view = nullptr;
  bool m_dirty = false;
};

// A cell below the header: draws its line's row in the colours of the row's trigger.
class CScannerCell : public CGridCell {
  DECLARE_DYNCREATE(CScannerCell)

 public:
  BOOL Draw(CDC* dc, int row, int col, CRect rect, BOOL eraseBkgnd = TRUE,
            BOOL selectFont = TRUE) override;

  int columnType = -1;
  const CScannerDataRow* line = nullptr;
  const CScannerView* view = nullptr;
};

class CScannerView : public CView {
  DECLARE_DYNCREATE(CScannerView)

 public:
  static constexpr UINT kGridId = 2252;
  static constexpr UINT kCmdSettings = 32799;
  static constexpr UINT kCmdToOrderWindow = 32851;
  static constexpr UINT kCmdLinkSymbol = 32913;
  static constexpr UINT kCmdToggleHeader = 32917;
  static constexpr UINT kCmdToggleScroll = 32776;
  static constexpr UINT kCmdCopy = 33316;
  static constexpr UINT kRowMenu = 528;

  CScannerView();
  ~CScannerView() override;

  CGridCtrl* GetGrid() const { return m_grid.get(); }
  CScannerRows& Rows() { return m_rows; }
  const CScannerRows& Rows() const { return m_rows; }
  const SScannerSettings& Settings() const { return m_settings; }
  const LOGFONT& Font() const { return m_font; }
  const CString& CurrentSymbol() const { return m_currentSymbol; }

  void OnScannerReply(const CScannerRplyMsg& reply);
  void OnScannerMsg(const CScannerMsg& msg);
  // The grid lines show the shown rows, newest first.
  void RedisplayRows();
  // The texts of every shown row formatted again (the program's settings changed).
  void ReformatRows();
  // The grid's columns as (type, width) in grid order, with the widths it shows now.
  std::array<COrvColumn, kScannerColumns> CurrentColumns() const;
  // A heading dragged from grid column `from` to the drop place `to`.
  void MoveColumn(int from, int to);
  // Every line as the clipboard gets it.
  CString LinesText() const;
  // The double-click action on grid line `gridRow` (1 the first line under the header).
  void ActOnLine(int gridRow);
  void LinkCurrentSymbol();
  void SendToOrderWindow();
  // Takes what the settings dialog returned.
  void ApplySettings(const SScannerSettings& settings, const LOGFONT& font,
                     const std::array<bool, kScannerColumns>& shown);
  void LoadSettings();
  // Into the frame's section, or (`toTemplate`, from window 1 only) into "Scanner-0".
  void SaveSettings(bool toTemplate);

 protected:
  void OnInitialUpdate() override;
  void OnDraw(CDC* dc) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  int OnCreate(LPCREATESTRUCT cs);
  void OnSize(UINT type, int cx, int cy);
  void OnSettings();
  void OnCopy();
  void OnToOrderWindow() { SendToOrderWindow(); }
  void OnLinkSymbol() { LinkCurrentSymbol(); }
  void OnUpdateLinkSymbol(CCmdUI* cmd);
  void OnUpdateCopy(CCmdUI* cmd);
  void OnToggleHeader();
  void OnUpdateToggleHeader(CCmdUI* cmd);
  void OnToggleScroll();
  void OnUpdateToggleScroll(CCmdUI* cmd);
  LRESULT OnColumnDropped(WPARAM id, LPARAM places);
  void OnGridDoubleClick(NMHDR* header, LRESULT* result);
  void OnGridRightClick(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  void BuildColumns();
  void CreateGridRows();
  void ApplyHeader();
  void ApplyColors();
  void ApplyFont();
  // Grid column `index` shows column type `type` with `width`.
  void SetGridColumn(int index, const COrvColumn& column);
  // The right button went down at `point` of the grid.
  void PressRight(CPoint point);
  // Enter and Esc, pressed or let go over the view or its grid, go to the grid as presses and
  // are offered to the frame; true when the key was taken.
  bool ForwardListKey(MSG& msg);

  CScannerFrame* m_frame = nullptr;
  std::unique_ptr<CGridCtrl> m_grid;
  CScannerRows m_rows;
  SScannerSettings m_settings;
  LOGFONT m_font{};
  std::array<int, kScannerColumns> m_columnOf{-1, -1, -1, -1};
  CString m_currentSymbol;
  CRightDragMover m_drag;
  bool m_dragging = false;
};

// Which kinds show, where the trigger colour goes, the colours, font, grid lines, columns and the
// double-click action.
class CScannerSettingsDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 683;
  static constexpr UINT kFontText = 1219;
  static constexpr UINT kFontButton = 1065;
  static constexpr UINT kColumnList = 1970;
  static constexpr UINT kColourTarget = 1020;
  static constexpr UINT kGridLinesBox = 1064;
  static constexpr UINT k52HighBox = 1021;
  static constexpr UINT kHighBox = 2327;
  static constexpr UINT kLowBox = 2328;
  static constexpr UINT k52LowBox = 2329;
  static constexpr UINT kLastSizeBox = 2330;
  static constexpr UINT kActionCombo = 1779;
  // The colour buttons: background, text, grid lines, then the triggers 52-week high, high,
  // low, 52-week low, last size.
  static constexpr std::array<UINT, 8> kColourButtons = {1022, 1003, 1004, 1017,
                                                         1015, 1016, 1018, 1019};

  CScannerSettingsDlg(const CScannerView& view, CWnd* parent);

  const SScannerSettings& Settings() const { return m_settings; }
  const LOGFONT& Font() const { return m_font; }
  const std::array<bool, kScannerColumns>& ColumnsShown() const { return m_shown; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnChooseFont();
  DECLARE_MESSAGE_MAP()

 private:
  std::array<COLORREF*, 8> Colours();

  const CScannerView& m_view;
  SScannerSettings m_settings;
  LOGFONT m_font{};
  std::array<bool, kScannerColumns> m_shown{true, true, true, true};
  std::array<CColourButton, 8> m_buttons;
  CCheckListBox m_columns;
};
