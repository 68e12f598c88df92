#pragma once
// The group risk window (kind 146): one row per master group of the cache, with its buying power
// and its order, traded and total values against the group's limits; a row whose highest value
// nears a watched limit takes the colours of its level (initial, warning, critical). The trader
// may keep a selection of groups (in the settings, or in a group file the window opens and
// saves); unselected groups stay hidden. Settings in "GroupRisk-%d".

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "guilib/ColumnTable.h"
#include "manager/risk/RiskWindow.h"

class CGroupRiskView;

// What the group cells read besides the row: nothing but the colours the view paints with.
struct SGroupRiskContext {
  SRiskColours colours;
};

// The alerts a group raises when its row reaches the warning or the critical level: a beep, a
// box that does not wait for an answer, a sound file played.
struct SGroupAlerts {
  bool beep = false;
  bool box = false;
  bool sound = false;
  CString wavFile;
};

class CGroupRiskFrame : public CRiskFrame {
  DECLARE_DYNCREATE(CGroupRiskFrame)

 public:
  static constexpr int kKind = 146;
  // Its document template: the title and the frame's resources.
  static constexpr UINT kTemplate = 566;

  CGroupRiskFrame();
  ~CGroupRiskFrame() override;

  CGroupRiskView* GetView() const;

  // ---- CBaseFrame
  void OnFrameReady() override;
  void RefreshView() override;
  void OnUpdateMsg(CBaseMsg*, void*) override {}
  void OnReplyMsg(CBaseMsg*) override {}
  void OnAccountsRecalculated() override;
  void OnCommissionRatesChanged() override;
  void OnMasterGroupChanged(const CString& name, CMasterGroup* group, char action) override;
  void OnMasterGroupsLoaded() override;
  void OnAccountsReset() override;
  void OnStartupComplete() override;
};

class CGroupRiskView : public CRiskListView {
  DECLARE_DYNCREATE(CGroupRiskView)

 public:
  static constexpr UINT kCmdMemberPositions = 33187;
  static constexpr UINT kRowMenu = 9641;
  // A group name the window keeps (in a group file or "SelectedGroups") is at most this long.
  static constexpr int kMaxGroupName = 127;
  static constexpr UINT kCmdNewGroupFile = 33360;
  static constexpr UINT kCmdOpenGroupFile = 33361;
  static constexpr UINT kCmdSaveGroupFile = 33362;
  static constexpr UINT kCmdSaveGroupFileAs = 33364;
  static constexpr UINT kCmdSelectGroups = 33368;

  CGroupRiskView();
  ~CGroupRiskView() override;

  const SGroupLevels& Levels() const { return m_levels; }
  const SGroupLevelColours& LevelColours() const { return m_levelColours; }
  const SGroupAlerts& Alerts() const { return m_alerts; }
  // What the notification page returned.
  void SetNotifications(const SGroupLevels& levels, const SGroupLevelColours& colours,
                        const SGroupAlerts& alerts);
  const CMasterGroup& Totals() const { return m_totals; }
  bool ShowsAll() const { return m_showAll; }
  bool IsModified() const { return m_modified; }
  const std::map<CString, CMasterGroup*>& Selected() const { return m_selected; }
  // The row of a group, or null.
  SRiskRow* FindRow(const CString& name) const;

  // Every row again from the cache's master groups.
  void BuildRows();
  void OnGroupChanged(const CString& name, CMasterGroup* group, char action);
  // After the cache recalculated the groups: the listing, the totals and a repaint.
  void RefreshAll();
  void DetachGroups();
  // The selection: names separated by ","; names the cache does not know are dropped.
  void ParseSelectedGroups(const CString& text);
  CString FormatSelectedGroups() const;
  // Shows every group again (no selection in force).
  void SelectAllGroups();
  // The names of the groups the window knows, in the cache's order.
  std::vector<CString> GroupNames() const;
  // The selection dialog's ticks: a ticked group is shown, an unticked one hidden.
  void ApplyChoices(const std::vector<std::pair<CString, bool>>& choices);
  void SetGroupFileModified() { m_modified = true; }
  const CString& GroupFile() const { return m_groupFile; }

  // ---- The group file: UTF-16 text, one group name a line.
  // The names of the file the cache knows become the selection; false (nothing changed) when
  // the file cannot be read. Lines that cannot be group names are skipped and told.
  bool LoadGroupFile(const CString& path);
  bool SaveGroupFile(const CString& path) const;
  // Offers to save a changed selection; false when the trader cancelled.
  bool SaveGroupFileIfModified(bool allowCancel, bool ask);
  // Rows hidden or shown by the selection, listed again.
  void ApplySelection();
  void OpenMemberPositions();
  // The level colours a group's row takes, if any.
  bool LevelColoursOf(const CMasterGroup& group, COLORREF& back, COLORREF& text) const;

  void PaintTotalsRow(CDC& dc, const CRect& rect) override;
  bool FilterCell(const SRiskRow& row, int id, SColumnFilterCell& cell) const override;
  int FilterKind(int id) const override;
  int FilterValueList(int id) const override;

 protected:
  void OnInitialUpdate() override;
  void DrawRow(CDC* dc, int item, const CRect& rowRect) override;
  std::unique_ptr<SRiskRow> MakeBlankRow() const override;
  void AddRowToTotals(const SRiskRow& row) override;
  void ResetTotals() override;
  CString CountText() const override;
  CString TotalCellText(int id) const override;
  void OnLookChanged() override;
  // The group file keeps the rows' order.
  void OnRowsRearranged() override { SetGroupFileModified(); }
  std::vector<CString> LastFilterSections() const override;
  void LoadWindowSettings(const CSettingsSection& section) override;
  void SaveFilesIfModified(bool ask) override;
  void SaveWindowSettings(const CSettingsSection& section) override;
  UINT RowMenu() const override { return kRowMenu; }
  void OpenRowWindow() override { OpenMemberPositions(); }
  CString PrintedWhat(bool selection) const override;
  const char* PrintFontFace() const override { return "Arial"; }

  void OnMemberPositions() { OpenMemberPositions(); }
  void OnSettings();
  void OnSelectGroups();
  void OnNewGroupFile();
  void OnOpenGroupFile();
  void OnSaveGroupFile();
  void OnSaveGroupFileAs();
  void UpdateCaption();
  DECLARE_MESSAGE_MAP()

 private:
  void PaintRow(CDC& dc, const CRect& rect, const SRiskRow& row, bool selected, bool totals);
  SRiskRow& AddRow(CMasterGroup& group);

  SGroupRiskContext m_ctx;
  std::unique_ptr<CColumnSet> m_columns;
  SGroupLevels m_levels;
  SGroupLevelColours m_levelColours;
  SGroupAlerts m_alerts;
  CMasterGroup m_totals;
  SRiskRow m_totalsRow;
  std::map<CString, SRiskRow*> m_byName;
  std::map<CString, CMasterGroup*> m_selected;
  bool m_showAll = true;
  bool m_modified = false;
  CString m_groupFile;
};
