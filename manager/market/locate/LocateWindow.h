#pragma once
// The locate monitor (kind 150): the desk's borrow requests (locate orders) as the server
// answers them, newest on top, with a bar to ask for a new locate above the list. The frame
// registers for the locate order flow of every account, keeps the rows (LocateRows.h) and sends
// the requests and the cancels; the view lists the rows through the list windows' base; the
// server's offers open their own dialogs (LocateOfferDlg.h).

#include <functional>
#include <memory>
#include <vector>

#include "guilib/OrderCombos.h"
#include "guilib/OrderEdits.h"
#include "manager/core/frame/BaseFrame.h"
#include "manager/core/lists/ListWindowView.h"
#include "manager/market/locate/LocateRows.h"
#include "platform/ui/bars/DialogBar.h"
#include "platform/ui/draw/GdiObjects.h"

class CLocateView;
class COrderUpdateMsg;
class COrvStatusBar;

// What the cells read besides the row: how a status reads and how an offered rate is written.
struct SLocateContext {
  CLocateRows::StatusText status;
  std::function<CString(double)> price;
};

// The entry of a new locate: shares, symbol, account and destination, and the send button.
class CLocateBar : public CDialogBar {
  DECLARE_DYNAMIC(CLocateBar)

 public:
  static constexpr UINT kTemplate = 10102;
  static constexpr UINT kSpin = 1620;
  static constexpr UINT kSend = 1002;

  BOOL Create(CWnd* parent, UINT templateId, UINT style, UINT barId) override;
  // The accounts that may ask for locates, and the destinations that take them; the first of
  // each chosen.
  void FillAccounts();
  void FillDestinations();
  SLocateEntry ReadEntry();
  // After a request left: the symbol kept in the history, the fields back to their start.
  void Reset();
  CSymbolCombo& Symbol() { return m_symbol; }
  bool IsSymbolEdit(HWND wnd) const;

 protected:
  void OnSpin(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  CQtyEdit m_qty;
  CSymbolCombo m_symbol;
  CAcctCombo m_account;
};

class CLocateFrame : public CBaseFrame {
  DECLARE_DYNCREATE(CLocateFrame)

 public:
  static constexpr int kKind = 150;
  static constexpr UINT kTemplate = 633;
  static constexpr UINT kCmdToggleMenu = 32804;
  static constexpr UINT kCmdCancel = 33301;
  static constexpr UINT kBarId = 8850;
  // Cancel requests leave at least this far apart.
  static constexpr int kCancelSpacingMs = 40;
  static constexpr const char* kSection = "LocateMonitor-0";
  // The status bar's panes: the rows, the executed shares, the mail mark.
  static constexpr int kRowsPane = 1;
  static constexpr int kExecutedPane = 2;
  static constexpr int kMailPane = 3;

  CLocateFrame();
  ~CLocateFrame() override;

  CLocateView* GetView() const { return m_view; }
  void SetView(CLocateView* view) { m_view = view; }
  CLocateBar& Bar() { return m_bar; }
  COrvStatusBar* GetStatusBar() const { return m_statusBar.get(); }
  CLocateRows& Rows() { return m_rows; }
  const SLocateContext& Context() const { return m_ctx; }
  bool IsFilled() const { return m_filled; }

  // Every row again from the cache's locates.
  void FillRows();
  // A locate order update the cache has applied to `record` (null: none).
  void ApplyUpdate(const COrderUpdateMsg& update, const COrderUpdateItem* record);
  // The bar's entry checked and sent; a refusal tells the trader and keeps the entry.
  void SendLocate();
  // The selected locates cancelled after the trader agrees, 40 ms apart.
  void CancelSelected();
  void ShowCounts();

  // ---- CBaseFrame
  void OnFrameReady() override;
  void OnUpdateMsg(CBaseMsg* msg, void* context) override;
  void OnReplyMsg(CBaseMsg*) override {}
  void OnOrderListLoaded(char instrument) override;
  void OnAccountsLoaded() override;
  void OnStartupComplete() override;
  void OnSettingsChanged(const SSettingsChange& change) override;
  void SetWindowTitle(const CString& text) override;
  void SaveInstance(int number) override;
  void SaveSettings() override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  int OnCreate(LPCREATESTRUCT cs);
  // The window keys run the program's actions.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnSend() { SendLocate(); }
  void OnCancel() { CancelSelected(); }
  void OnUpdateCancel(CCmdUI* cmd);
  void OnToggleMenu();
  void OnUpdateToggleMenu(CCmdUI* cmd);
  void OnLButtonDblClk(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void Register();
  void WriteSettings();

  CLocateView* m_view = nullptr;
  CLocateBar m_bar;
  std::unique_ptr<COrvStatusBar> m_statusBar;
  CLocateRows m_rows;
  SLocateContext m_ctx;
  bool m_filled = false;
  bool m_showTitle = true;
  bool m_showMenu = true;
  bool m_showStatus = true;
};

class CLocateView : public CListWindowView {
  DECLARE_DYNCREATE(CLocateView)

 public:
  static constexpr UINT kCmdHistory = 32893;
  static constexpr UINT kCmdToOrderWindow = 32851;
  static constexpr int kColumnCount = 9;

  CLocateView();
  ~CLocateView() override;
  void OnInitialUpdate() override;

  // The list again from the frame's rows, in their order.
  void Relist();
  // One row changed, came or went.
  void ShowChange(CLocateRows::Change change, const CString& key);
  const SLocateRow* RowAt(int item) const;
  int GetItemCount() const;
  // The keys of the selected rows, top to bottom.
  std::vector<CString> SelectedKeys() const;
  void OpenHistory();
  void SaveSettings(const CString& file, const CString& section);
  void SortList(int index, bool ascending) override;

 protected:
  void DrawRow(CDC* dc, int item, const CRect& rowRect) override;
  bool CanSortBy(int id) const override { return id >= 0 && id < kColumnCount; }
  CString BuildDragText() const override { return SelectedCellsText(); }
  // The printed page names the locates it holds and the station.
  CString PrintedWhat(bool selection) const override;
  CString PrintedUser() const override;
  CWnd* HeaderWindow() const override;
  SHeaderMenu HeaderMenu() const override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnDoubleClick(NMHDR* header, LRESULT* result);
  void OnRightClick(NMHDR* header, LRESULT* result);
  void OnHistory() { OpenHistory(); }
  void OnUpdateHistory(CCmdUI* cmd);
  void OnCopy();
  void OnUpdateCopy(CCmdUI* cmd);
  void OnSelectAll();
  void OnUpdateAnyRow(CCmdUI* cmd);
  void OnToOrderWindow();
  DECLARE_MESSAGE_MAP()

 private:
  void BuildColumns(const CString& file, const CString& section);

  CLocateFrame* m_frame = nullptr;
  std::unique_ptr<CColumnSet> m_columns;
  CFont m_font;
};

// A cell of a row as the list and the copy show it.
CString LocateCellText(const SLocateRow& row, int id, const SLocateContext& ctx);
