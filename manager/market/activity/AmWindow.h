#pragma once
// The order activity monitor (kind 142): in its top pane the desk's newest orders, newest first;
// in its bottom pane the orders still unconfirmed after some seconds, which the trader may mark,
// drop from the pane or cancel at the server, one request every 40 ms. The frame registers for
// the order flow of every account, hands each message to both panes (or holds it while paused)
// and keeps the window's settings in "Am-0". The lists are AmOrders.h; each pane lists its
// list's entries through the same column table and layout.

#include <array>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <vector>

#include "guilib/settings/OrvColumn.h"
#include "manager/core/frame/BaseFrame.h"
#include "manager/core/lists/ListWindowView.h"
#include "manager/market/activity/AmOrders.h"
#include "platform/base/String.h"
#include "platform/ui/bars/SplitterWnd.h"
#include "platform/ui/draw/GdiObjects.h"

class CAmBotView;
class CAmPaneView;
class CAmTopView;
class CGeneralEventMsg;
class COrderIdMsg;
class COrderUpdateMsg;

enum AmColumnId : int {
  kAmStatusColumn,
  kAmTimeColumn,
  kAmSideColumn,
  kAmQtyColumn,
  kAmSymbolColumn,
  kAmPriceColumn,
  kAmAcctColumn,
  kAmDestColumn,
  kAmStationColumn,
  kAmRecordColumn,
  kAmExchIdColumn,
  kAmTypeColumn,
  kAmTifColumn,
  kAmGiveupColumn,
  kAmSenderColumn,
};
constexpr int kAmColumnCount = 15;

// What the cells read besides the order: whether the station may see give-ups.
struct SAmContext {
  bool giveupShown = false;
};

class CAmFrame : public CBaseFrame {
  DECLARE_DYNCREATE(CAmFrame)

 public:
  static constexpr int kKind = 142;
  static constexpr UINT kTemplate = 487;
  static constexpr UINT kCmdToggleMenu = 32804;
  static constexpr UINT kCmdPause = 33210;
  static constexpr UINT kCmdCancelMarked = 33217;
  static constexpr UINT kCmdRemoveMarked = 33218;
  static constexpr UINT kCmdSettings = 33209;
  // Cancel requests leave at least this far apart.
  static constexpr int kCancelSpacingMs = 40;
  static constexpr const char* kSection = "Am-0";

  CAmFrame();
  ~CAmFrame() override;

  CAmTopView* GetTopView() const { return m_top; }
  CAmBotView* GetBottomView() const { return m_bottom; }
  CAmTopList& TopList() { return m_topList; }
  CAmBottomList& BottomList() { return m_bottomList; }
  const SAmContext& Context() const { return m_ctx; }
  bool IsPaused() const { return m_paused; }
  // The messages held while paused.
  std::size_t HeldCount() const {
    return m_heldUpdates.size() + m_heldIds.size() + m_heldEvents.size();
  }
  int GetUnconfirmedSec() const { return m_unconfirmedSec; }
  const std::set<CString>& ExcludedDests() const { return m_excluded; }
  const std::set<int>& RemovedOrders() const { return m_removed; }
  // The columns both panes show, in display order.
  const std::array<COrvColumn, kAmColumnCount>& Layout() const { return m_layout; }
  void TakeLayoutFrom(const CAmPaneView& pane);
  // The show rules of the bottom pane now.
  CAmBottomList::SShowRules ShowRules() const;
  // The font the trader chose for both panes' rows; none: the lists' own.
  const std::optional<LOGFONT>& WindowFont() const { return m_windowFont; }

  // The pushed messages, to both panes or to the queues while paused.
  void ApplyOrderUpdate(const COrderUpdateMsg& update);
  void ApplyOrderId(const COrderIdMsg& msg);
  void ApplyGeneralEvent(const CGeneralEventMsg& msg);
  void PauseOrResume();
  // Cancels the bottom pane's marked orders after the trader agrees; each order is found again
  // by its record id at its turn and judged by its state then.
  void CancelMarked();
  void RemoveMarked();

  // ---- CBaseFrame
  void OnFrameReady() override;
  void OnUpdateMsg(CBaseMsg* msg, void* context) override;
  void OnFastTimer2() override;
  void OnTimer1s() override;
  void OnSettingsChanged(const SSettingsChange& change) override;
  void SaveInstance(int number) override;
  void SaveSettings() override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

 protected:
  BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) override;
  int OnCreate(LPCREATESTRUCT cs);
  void OnClose();
  void OnPause() { PauseOrResume(); }
  void OnUpdatePause(CCmdUI* cmd);
  void OnCancelMarked() { CancelMarked(); }
  void OnUpdateCancelMarked(CCmdUI* cmd);
  void OnRemoveMarked() { RemoveMarked(); }
  void OnUpdateRemoveMarked(CCmdUI* cmd);
  void OnToggleMenu();
  void OnUpdateToggleMenu(CCmdUI* cmd);
  void OnSettings();
  DECLARE_MESSAGE_MAP()

 private:
  void Register();
  void LoadSettings();
  void WriteSettings();
  void ShowTitle();
  bool AnyBottomMarked() const;
  // Time as the server tells it.
  OrvTime ServerNow() const;

  CSplitterWnd m_splitter;
  CAmTopView* m_top = nullptr;
  CAmBotView* m_bottom = nullptr;
  CAmTopList m_topList;
  CAmBottomList m_bottomList;
  SAmContext m_ctx;
  std::array<COrvColumn, kAmColumnCount> m_layout{};
  int m_unconfirmedSec = 5;
  std::set<CString> m_excluded;
  std::set<int> m_removed;
  std::optional<LOGFONT> m_windowFont;
  bool m_paused = false;
  // Something reached the lists since the panes were last refreshed.
  bool m_topChanged = false;
  bool m_bottomChanged = false;
  bool m_showTitle = true;
  bool m_showMenu = true;
  // A new window shows both panes: the waiting orders are what it is for.
  int m_topHeight = 320;
  int m_bottomHeight = 220;
  // Held while paused: each kind in its order of arrival.
  std::vector<std::unique_ptr<COrderUpdateMsg>> m_heldUpdates;
  std::vector<std::unique_ptr<COrderIdMsg>> m_heldIds;
  std::vector<std::unique_ptr<CGeneralEventMsg>> m_heldEvents;
};

// One pane: the entries of its list as rows, newest first; the marks are the entries' own.
class CAmPaneView : public CListWindowView {
  DECLARE_DYNAMIC(CAmPaneView)

 public:
  static constexpr UINT kCmdHistory = 33166;

  ~CAmPaneView() override;
  void OnInitialUpdate() override;
  // The rows again from the list (the bottom pane's shown entries only).
  void Refresh();
  // The columns again from the frame's layout.
  void BuildColumns();
  int GetItemCount() const;
  const SAmEntry* EntryAt(int item) const;
  // The marked entries as the clipboard takes them: the shown columns' titles, then a line
  // for each marked entry, newest first, tab-separated.
  CString MarkedText() const;
  // Marks the entry of one item only (none: -1).
  void MarkOnly(int item);
  // The rows in the frame's window font; on a station of type 'S' an order not yet confirmed is
  // written in its italic form.
  void ApplyFont();
  // The columns as the pane shows them, in display order (the lead and the filler empty).
  void CaptureColumns(std::span<COrvColumn> layout) const { CaptureLayout(layout); }

 protected:
  CAmPaneView();
  virtual CAmOrderList* List() const = 0;
  virtual bool Shows(const SAmEntry& entry) const = 0;
  void DrawRow(CDC* dc, int item, const CRect& rowRect) override;
  bool CanSortBy(int) const override { return false; }
  void OnClick(NMHDR* header, LRESULT* result);
  void OnRightClick(NMHDR* header, LRESULT* result);
  void OnDoubleClick(NMHDR* header, LRESULT* result);
  void OnCopy();
  void OnUpdateNeedsMark(CCmdUI* cmd);
  void OnSelectAll();
  void OnHistory();
  DECLARE_MESSAGE_MAP()

  CAmFrame* m_frame = nullptr;

 private:
  void OpenHistory(const SAmEntry& entry) const;

  std::unique_ptr<CColumnSet> m_columns;
  CFont m_font;
  CFont m_italic;
};

class CAmTopView : public CAmPaneView {
  DECLARE_DYNCREATE(CAmTopView)

 protected:
  CAmOrderList* List() const override;
  bool Shows(const SAmEntry&) const override { return true; }
};

class CAmBotView : public CAmPaneView {
  DECLARE_DYNCREATE(CAmBotView)

 protected:
  CAmOrderList* List() const override;
  bool Shows(const SAmEntry& entry) const override;
};

// The text of a column of an order, as both panes and the copy show it, and a column's title.
CString AmCellText(const SAmEntry& entry, int id, const SAmContext& ctx);
CString AmColumnTitle(int id);
