#pragma once
// CAoeStagedView: the upper pane of the advanced order entry, orders prepared for algorithmic
// venues and not yet sent, one row each with every parameter its strategy takes editable in
// place. Rows come from the create dialog, an imported order list, a template, the staged-order
// file and the orders the server rejects; checked rows (or the focused one) are released as new
// orders and leave the list once the order checker sent them.

#include <set>
#include <vector>

#include "manager/core/frame/ViewDropTarget.h"
#include "manager/trading/aoe/AoeGridView.h"
#include "manager/trading/aoe/AoeOrders.h"

class CStagedOrder;
struct SAoeOrderLine;

class CAoeStagedView : public CAoeGridView {
  DECLARE_DYNCREATE(CAoeStagedView)

 public:
  static constexpr UINT kTemplate = 356;
  static constexpr UINT kGridId = 1252;
  static constexpr UINT kBuyTotalId = 1286;
  static constexpr UINT kSellTotalId = 1287;
  static constexpr UINT kContextMenu = 384;
  static constexpr UINT kCmdRelease = 1002;
  static constexpr UINT kCmdDeleteChecked = 1092;
  static constexpr UINT kCmdDeleteAll = 1105;
  static constexpr UINT kCmdCheckSelected = 1151;
  static constexpr UINT kCmdUncheckAll = 1153;
  static constexpr UINT kCmdCreate = 1269;
  static constexpr UINT kCmdImport = 32952;
  static constexpr UINT kCmdSaveTemplate = 33117;
  static constexpr UINT kCmdReleaseFocused = 33171;
  static constexpr int kColumnCount = AoeCol::Count;
  static constexpr const char* kStagedFile = ".\\$OrvAoe.dat";

  CAoeStagedView();
  ~CAoeStagedView() override;

  // Rebuilds the columns in the layout's order and widths, keeping every staged row.
  void ApplyColumnLayout(const std::vector<COrvColumn>& layout) override;
  static std::vector<COrvColumn> DefaultLayout();

  int InsertStagedRow();
  // A row from a staged order; with an order-list line, the side, symbol, price, destination and
  // strategy come from the line and the quantity is `qty`.
  int AddStagedRow(const CStagedOrder& order, const SAoeOrderLine* line = nullptr, int qty = 0);
  bool RowToStagedOrder(CStagedOrder& order, int row, int total) const;
  // A reply to one of the window's orders: a rejected order comes back as a checked row.
  void OnOrderReply(const COrderMsg& reply);
  void RefreshDestinationChoices();

  // The staged-order file: without a line the file's rows for today (or any day with "SaveStage"),
  // with a line a template applied to it. The rows a template made.
  int LoadStagedFile(const CString& path, const SAoeOrderLine* line = nullptr);
  // False (after telling the trader) when the file could not be written; the old file stays.
  bool SaveStagedFile(const CString& path, int total);

  // One row sent as a new order: sent by the order checker, refused by the window's own checks
  // (the reason in the error text), or not sent (the checker refused it or the trader declined).
  enum class ESend { kSent, kRefused, kNotSent };
  ESend SendStagedRow(int row);
  int CountCheckedRows() const;
  void OnReleaseChecked();
  void OnReleaseFocused();
  void OnDeleteChecked();
  void OnDeleteAll();
  void OnCheckSelected();
  void OnUncheckAll();
  void OnCreateOrders();
  void OnImport();
  void OnSaveTemplate();
  // Reads the order list the import values name, each line a row (or a template's rows).
  void ImportOrderList(bool useTemplate);
  // A parent order split into rows: by count, or by the template file.
  void AddCreatedOrders(const CString& side, const CString& symbol, int total, int count,
                        bool useTemplate);

  SAoeRowDefaults m_defaults;
  SAoeRowDefaults m_importValues;
  CString m_importFile;
  CString m_templatePath;
  bool m_longLines = false;      // "StrUser"
  bool m_keepOtherDays = false;  // "SaveStage"
  bool m_gtc = false;
  int m_slices = 0;             // "Slices", kept only
  int m_verifyQty = 1;          // "VerifyQty", kept only
  bool m_templateMode = false;  // "SplitType" 1
  CViewDropTarget m_dropTarget;

 protected:
  int ColumnCount() const override { return kColumnCount; }
  UINT ContextMenuId() const override { return kContextMenu; }
  int LogicalOfId(int id) const override { return id >= 0 && id < kColumnCount ? id : -1; }
  void OnInitialUpdate() override;
  // A symbol dragged across the staged orders meets a drop target that offers a copy, as the
  // station's other order windows do; dropped, it is taken by nothing.
  DROPEFFECT OnDragOver(COleDataObject* data, DWORD keyState, CPoint point) override;
  BOOL OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point) override;
  void FillRowFromDefaults(int row, const SAoeRowDefaults& values);
  void CollectStagedOrders(std::vector<std::unique_ptr<CStagedOrder>>& orders) const;
  void ReportNotSent(int failures);
  void RequestQuotes(const std::set<CString>& symbols);

  // A cell's editor takes no more than the row's line in the staged-order file has room for; an
  // edit that would still make the line too long is refused.
  void OnBeginEdit(NMHDR* header, LRESULT* result);
  void OnEndEdit(NMHDR* header, LRESULT* result);
  // The length of the row's staged text, with the cell of `logical` holding `text` when given.
  std::size_t StagedTextLength(int row, int logical = -1, const char* text = nullptr);
  void OnRowDeleted(NMHDR* header, LRESULT* result);
  void OnUpdateHasRows(CCmdUI* cmd);
  void OnUpdateHasChecked(CCmdUI* cmd);
  void OnUpdateReleaseFocused(CCmdUI* cmd);

  DECLARE_MESSAGE_MAP()
};
