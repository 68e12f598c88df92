#pragma once
// The options risk window (kind 145): one row per underlying and account, pointing at the cache's
// underlying holder, with the net greeks and profit and loss of the account's equity and option
// positions on that underlying next to the underlying's volatility, last price and change. The
// cache computes the figures; the window lists, filters, sorts and sums them, and follows the
// cache's recalculations. Opened with an account (from the main list) it lists that account's
// rows only. Settings in "OptionsRisk-%d".

#include <map>
#include <memory>

#include <optional>

#include "guilib/ColumnTable.h"
#include "manager/trading/hotkeys/LineHotKeys.h"
#include "manager/risk/RiskWindow.h"

class CHotKeyRow;
class COptionsRiskView;

class COptionsRiskFrame : public CRiskFrame {
  DECLARE_DYNCREATE(COptionsRiskFrame)

 public:
  static constexpr int kKind = 145;
  static constexpr UINT kTemplate = 518;

  COptionsRiskFrame();
  ~COptionsRiskFrame() override;

  COptionsRiskView* GetView() const;
  const CString& PresetAccount() const { return m_presetAccount; }

  // Position messages of every account of the station come to the window.
  void RegisterForPositions();

  // ---- CBaseFrame
  void OnOpenArgs(const SWindowArgs& args) override;
  void OnFrameReady() override;
  void RefreshView() override;
  void OnUpdateMsg(CBaseMsg* msg, void* context) override;
  void OnReplyMsg(CBaseMsg*) override {}
  void OnItemInfoChanged(CItemInfo* holder) override;
  void OnAccountsRecalculated() override;
  void OnAccountsReset() override;
  void OnStartupComplete() override;
  void OnQuoteRecordsRemoved() override;
  void OnCacheReset() override;

 private:
  CString m_presetAccount;
};

class COptionsRiskView : public CRiskListView {
  DECLARE_DYNCREATE(COptionsRiskView)

 public:
  static constexpr UINT kCmdPositionSummary = 33187;
  static constexpr UINT kCmdLinkSymbol = 32913;
  static constexpr UINT kRowMenu = 9640;

  COptionsRiskView();
  ~COptionsRiskView() override;

  const SOptionsRiskContext& Context() const { return m_ctx; }
  const CItemInfo& Totals() const { return m_totals; }

  // Every row again from the cache's underlying holders.
  void BuildRows();
  // A holder the cache made: a new row at the end of the list when the filter passes it.
  void AddHolderRow(CItemInfo& holder);
  // After a recalculation: rows that came to pass or fail the filter, the totals, a repaint.
  void RefreshAll();
  // The rows lose their holders (the cache is about to delete them) and read empty.
  void DetachHolders();
  void ForgetQuotes();
  void OpenPositionSummary();
  // The selected row's underlying to the windows of the frame's link group.
  void LinkSelectedSymbol();
  // Only rows of this account are listed: a condition on the account column.
  void SetAccountFilter(const CString& account, bool relist);

  void PaintTotalsRow(CDC& dc, const CRect& rect) override;
  // The selected rows' underlyings and accounts, for the windows a drag drops them on.
  CString BuildDragText() const override;
  // An order hot key for the selected row: its underlying, account and net quantity.
  void SendHotKeyOrders(WORD keyId);
  // A window hot key's action.
  void DoWindowHotKey(const CHotKeyRow& key);
  // The selected row as a hot key's line; none without one row of figures selected.
  std::optional<hotkeys::SHotKeyLine> SelectedLine();
  bool FilterCell(const SRiskRow& row, int id, SColumnFilterCell& cell) const override;
  int FilterKind(int id) const override;
  int FilterValueList(int id) const override;

 protected:
  void OnInitialUpdate() override;
  void DrawRow(CDC* dc, int item, const CRect& rowRect) override;
  std::unique_ptr<SRiskRow> MakeBlankRow() const override;
  void AddRowToTotals(const SRiskRow& row) override;
  // With "IncHidden": flat rows that pass the filter but are not listed (hidden by the trader).
  void AddUnlistedToTotals() override;
  void ResetTotals() override;
  CString CountText() const override;
  CString TotalCellText(int id) const override;
  void OnLookChanged() override;
  bool CopiesTitles() const override { return true; }
  void LoadWindowSettings(const CSettingsSection& section) override;
  void SaveWindowSettings(const CSettingsSection& section) override;
  std::vector<CString> LastFilterSections() const override;
  UINT RowMenu() const override { return kRowMenu; }
  void OpenRowWindow() override { OpenPositionSummary(); }
  CString PrintedWhat(bool selection) const override;

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnPositionSummary() { OpenPositionSummary(); }
  void OnLinkSymbol() { LinkSelectedSymbol(); }
  void OnUpdateLinkSymbol(CCmdUI* cmd);
  void OnSettings();
  DECLARE_MESSAGE_MAP()

 private:
  void DrawCheckBox(CDC& dc, const CRect& rowRect, bool checked);
  void PaintRow(CDC& dc, const CRect& rect, const SRiskRow& row, bool selected, bool totals);

  SOptionsRiskContext m_ctx;
  std::unique_ptr<CColumnSet> m_columns;
  CItemInfo m_totals;
  SRiskRow m_totalsRow;
  // The row of each holder by its key (underlying "-" account).
  std::map<CString, SRiskRow*> m_byKey;
  // Kept for the station's other windows and written back as read.
  int m_doubleClickAction = 1;
  int m_sortInterval = -1;
  bool m_orderConfirm = true;
  bool m_columnDoubleClick = false;
  CString m_requestDialogPlace;
  CString m_orderDialogPlace;
};
