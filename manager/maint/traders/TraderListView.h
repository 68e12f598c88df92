#pragma once
// CTraderListView: the trader list's rows, one per station record it owns, drawn in the theme's
// colours (a locked station white on red, the status cell in its status colour), every column at
// the index of its id (hidden ones at width 0) with the saved order and widths, sorted by a
// heading's click. It applies the station list's pages and the server's station updates, copies
// its selected rows, and deletes the selected trader on the server.

#include <memory>
#include <vector>

#include "guilib/ColumnTable.h"
#include "manager/core/lists/ListWindowView.h"
#include "manager/maint/traders/TraderListRows.h"
#include "msglib/admin/RoutingItem.h"

class CAcctRplyMsg;
class CCommListRplyMsg;
class CPropDestListRplyMsg;
class CPropertyPage;
class CStationItem;
class CStationListRplyMsg;
class CTlAcctPage;
class CTlCommPage;
class CTlRoutingPage;
class CTlStationPage;
class CTlConnectionsPg;
class CTlGeneralPage;
namespace TraderEdit {
struct SValues;
}
class CStationMaintRqstMsg;
class CTraderListFrame;

// The list's settings in the window's section.
struct STraderListSettings {
  bool topmost = false;
  int sortColumn = 0;
  bool ascending = true;
  bool gridLines = false;
  int theme = 9;
};

class CTraderListView : public CListWindowView {
  DECLARE_DYNCREATE(CTraderListView)

 public:
  static constexpr UINT kCmdWindowSettings = 32821;
  static constexpr UINT kCmdNewTrader = 33959;
  static constexpr UINT kCmdEditTrader = 33960;
  static constexpr UINT kCmdDeleteTrader = 33965;

  CTraderListView();
  ~CTraderListView() override;

  void OnInitialUpdate() override;

  // One page of the station list, or one station's full record.
  void OnStationListReply(CStationListRplyMsg& reply);
  void OnStationUpdate(const CStationMaintRqstMsg& update);
  void DeleteAllRows();
  void SaveSettings();
  // The selected rows as copied: one line a row, CR LF between them.
  CString GetSelectionText() const;
  // Asks the user, then the server, to delete the one selected trader.
  void OnDeleteTrader();
  bool CanDeleteSelected() const;
  // The list's look in its settings dialog; OK applies and saves it.
  void OnWindowSettings();
  // Opens the editor on a new trader; OK sends it to the server.
  void OnNewTrader();
  // Asks the server for the selected trader's full record; the editor opens when it arrives.
  void OnEditTrader();
  // The station whose full record the editor waits for (empty for none).
  const CString& GetPendingEdit() const { return m_pendingEdit; }
  bool IsEditorOpen() const { return m_editorOpen; }
  // The open editor's copy of another trader's set-up waits for the server's answers.
  bool IsCopyPending() const { return m_copyStep != ECopyStep::kNone; }
  // The copy's later answers: the firm's destinations, then the copied trader's schedules.
  void OnPropDestListReply(const CPropDestListRplyMsg& reply);
  void OnCommListReply(const CCommListRplyMsg& reply);
  // The edited trader's accounts, for the open editor's accounts page.
  void OnAcctReply(const CAcctRplyMsg& reply);

  int GetRowCount() const;
  const CStationItem* RowAt(int item) const;
  int FindRow(const CString& station) const;
  const STraderListSettings& GetSettings() const { return m_settings; }
  const TraderList::SThemeColours& GetColours() const { return m_colours; }
  void ApplyTheme(int theme);
  // Enter in the window: the one selected trader's editor.
  bool OnEnterKey();

 protected:
  CString BuildDragText() const override { return GetSelectionText(); }
  CString PrintedWhat(bool selection) const override;
  CString PrintedUser() const override;
  void OnContextMenu(CWnd* wnd, CPoint point);
  void DrawRow(CDC* dc, int item, const CRect& rowRect) override;
  void OnSortClicked() override;
  void OnCopy();
  void OnSelectAll();
  void OnUpdateHasSelection(CCmdUI* cmd);
  void OnUpdateHasRows(CCmdUI* cmd);
  void OnUpdateDeleteTrader(CCmdUI* cmd);
  void OnUpdateEditTrader(CCmdUI* cmd);
  void OnUpdateNewTrader(CCmdUI* cmd);
  void OnRowDoubleClick(NMHDR* nm, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  void LoadSettings();
  void BuildColumns();
  void AddRow(std::unique_ptr<CStationItem> record);
  // The row's record becomes `record`; the old one is freed.
  void ReplaceRecord(int item, std::unique_ptr<CStationItem> record);
  void RemoveRow(int item);
  // Sorts again by the current column and direction.
  void SortAgain();
  void ShowRowCount();
  void RefreshContext();
  // Runs the editor on `record` (none for a new trader) and sends what OK leaves.
  void RunEditor(const CStationItem* record);
  // Asks for the full record of the trader the open editor copies from.
  void RequestCopy();
  // The copied trader's full record came: the pages take its set-up.
  void ApplyCopiedRecord();
  void ShowEditValues();

  // The list's font when it was made, which the settings' defaults bring back.
  bool m_hasInitialFont = false;
  LOGFONT m_initialFont{};
  // The station whose full record opens the editor when it arrives.
  CString m_pendingEdit;
  bool m_editorOpen = false;
  // The open editor's values and pages, which the copy's answers fill.
  TraderEdit::SValues* m_editValues = nullptr;
  CTlGeneralPage* m_editGeneral = nullptr;
  std::vector<CPropertyPage*> m_editPages;
  CTlConnectionsPg* m_editConnections = nullptr;
  CTlCommPage* m_editComm = nullptr;
  CTlAcctPage* m_editAccts = nullptr;
  CTlStationPage* m_editStations = nullptr;
  CTlRoutingPage* m_editRouting = nullptr;
  // What the copy waits for: the copied trader's record, the firm's destinations, then its
  // schedules. Answers of the same kinds that come at another step are the pages' own.
  enum class ECopyStep { kNone, kRecord, kDests, kComms };
  ECopyStep m_copyStep = ECopyStep::kNone;
  // The copied trader's routing, kept until the firm's destinations say which remain.
  std::vector<CRoutingItem> m_copiedRouting;

  CTraderListFrame* m_frame = nullptr;
  STraderListSettings m_settings;
  STraderListContext m_ctx;
  TraderList::SThemeColours m_colours{};
  CBoundColumns<CStationItem, STraderListContext> m_columns;
  std::vector<std::unique_ptr<CStationItem>> m_rows;
};
