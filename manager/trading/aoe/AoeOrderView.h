#pragma once
// CAoeOrderView: the lower pane of the advanced order entry, the live orders the window sent, one
// row each, following the server's updates. Editing a row's cells marks what changed (blue) and
// ticks the row; the ticked rows are replaced or cancelled, and one row can be replaced through
// its strategy's parameter dialog. A filter shows open orders, finished ones or both.

#include <vector>

#include "guilib/GridColumnTable.h"
#include "manager/trading/aoe/AoeGridView.h"

class COrderIdMsg;
class COrderUpdateMsg;

// What the live orders' cells read besides the order: nothing yet (the texts are the order's own
// in the station's forms).
struct SAoeOrderCellContext {};
// The texts a live order writes into its row, by logical column (AoeCol).
using AoeOrderColumnTable = CGridColumnTable<COrderUpdateItem, SAoeOrderCellContext>;
const AoeOrderColumnTable& AoeOrderColumns();

class CAoeOrderView : public CAoeGridView {
  DECLARE_DYNCREATE(CAoeOrderView)

 public:
  static constexpr UINT kTemplate = 355;
  static constexpr UINT kGridId = 1274;
  static constexpr UINT kBuyTotalId = 1288;
  static constexpr UINT kOtherTotalId = 1289;
  static constexpr UINT kShowAllId = 1633;
  static constexpr UINT kShowOpenId = 1634;
  static constexpr UINT kShowFinishedId = 1635;
  static constexpr UINT kContextMenu = 386;
  static constexpr UINT kCmdReplace = 1002;
  static constexpr UINT kCmdCancel = 33088;
  static constexpr UINT kCmdEditReplace = 33171;
  static constexpr UINT kCmdHistory = 33116;
  static constexpr UINT kCmdTickAll = 1151;
  static constexpr UINT kCmdUntickAll = 1153;
  static constexpr int kColumnCount = 59;
  // The ids of the four columns of the order's progress.
  static constexpr int kStatusId = 1;
  static constexpr int kLvsQtyId = 24;
  static constexpr int kCumExecQtyId = 25;
  static constexpr int kAvgExecPriceId = 26;

  CAoeOrderView();
  ~CAoeOrderView() override;

  void ApplyColumnLayout(const std::vector<COrvColumn>& layout) override;
  static std::vector<COrvColumn> DefaultLayout();
  void OnOrderUpdate(const COrderUpdateMsg& update);
  void OnOrderId(const COrderIdMsg& msg);
  void Refresh();
  void ReloadOrders();
  // Every row forgets its order (the accounts were loaded again) until an update links it.
  void UnlinkRows();
  void SetFilter(bool showOpen, bool showFinished);
  bool ShowsOpen() const { return m_showOpen; }
  bool ShowsFinished() const { return m_showFinished; }
  int FindOrderRow(const COrderUpdateItem* order) const;
  CString StatusText(int row) const;

  bool ReplaceRowOrder(int row);
  bool CancelRowOrder(int row);
  void OnReplaceChecked();
  void OnCancelChecked();
  void OnEditAndReplace();

 protected:
  int RunOnCheckedRows(UINT question, UINT caption, UINT defaultButton,
                       bool (CAoeOrderView::*act)(int));
  int ColumnCount() const override { return kColumnCount; }
  UINT ContextMenuId() const override { return kContextMenu; }
  int LogicalOfId(int id) const override;
  CString HeaderOfId(int id) const override;
  UINT FormatOfId(int id) const override;
  void OnInitialUpdate() override;
  bool PassesFilter(const COrderUpdateItem& order) const;
  void FillOrderRow(int row, const COrderUpdateItem& order);
  // What a column shows of the live order, as the cell writes it.
  static CString OrderText(const COrderUpdateItem& order, int logical);
  int CountCheckedRows() const;

  void OnEndEdit(NMHDR* header, LRESULT* result);
  void OnHistory();
  void OnTickAll();
  void OnUntickAll();
  void OnShowAll();
  void OnShowOpen();
  void OnShowFinished();
  void OnUpdateHasChecked(CCmdUI* cmd);
  void OnUpdateEditReplace(CCmdUI* cmd);
  void OnUpdateHistory(CCmdUI* cmd);
  void OnUpdateHasRows(CCmdUI* cmd);

  bool m_showOpen = false;
  bool m_showFinished = false;

  DECLARE_MESSAGE_MAP()
};
