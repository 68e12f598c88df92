#pragma once
// The trader editor's connections page: the order servers and the quote servers of five
// regions the trader logs in to, six lists of host and port. Rows are added and edited in the
// connection dialog, deleted one or all at a time; the six lists can be saved as a new trader's
// defaults and loaded again. Leaving the page makes the trader's server entries from the lists.

#include <cstdint>
#include <vector>

#include "guilib/settings/SettingsSection.h"
#include "manager/maint/traders/TraderConnections.h"
#include "manager/maint/traders/TraderEditValues.h"
#include "platform/ui/bars/PropertyPage.h"

class CCmdUI;
class CListCtrl;

class CTlConnectionsPg : public CPropertyPage {
 public:
  static constexpr UINT kTemplate = 1964;
  // The six lists' ids follow this one in the order of TraderConnections.h.
  static constexpr int kFirstList = 2295;
  static constexpr int kAdd = 1090;
  static constexpr int kEdit = 1091;
  static constexpr int kDelete = 1092;
  static constexpr int kDeleteAll = 1105;
  static constexpr int kLoadDefaults = 1793;
  static constexpr int kSaveDefaults = 1696;
  // The menu a right click in a list shows (its first popup).
  static constexpr UINT kListMenu = 1964;

  // `recordServers`: the edited trader's servers; without a record the page starts with the
  // saved defaults. Servers a copy put into `lists` come first.
  CTlConnectionsPg(TraderEdit::SListValues& lists,
                   std::vector<std::unique_ptr<CLoginServerItem>> recordServers, bool editing,
                   CSettingsSection defaults);

  // Shows the servers a copy put into the values.
  void Reload();
  // The list the commands act on (-1 before the user chose one).
  int GetCurrentList() const { return m_current; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void OnListClick(UINT id, NMHDR* nm, LRESULT* result);
  void OnListDoubleClick(UINT id, NMHDR* nm, LRESULT* result);
  void OnListRightClick(UINT id, NMHDR* nm, LRESULT* result);
  void OnAdd();
  void OnEdit();
  void OnDelete();
  void OnDeleteAll();
  void OnLoadDefaults();
  void OnSaveDefaults();
  void OnUpdateOneRow(CCmdUI* cmd);
  void OnUpdateHasRows(CCmdUI* cmd);
  void OnUpdateHasList(CCmdUI* cmd);
  LRESULT OnHostLookedUp(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  CListCtrl* List(int list);
  // Fills a list in address order, `selected` (when given) chosen.
  void ShowList(int list, const TraderEdit::SServerRow* selected = nullptr);
  // A host's address: its dotted text, or the address its name was looked up to (0 while that
  // look-up runs: the lists sort again when it ends).
  std::uint32_t AddressOf(const CString& host);
  // The current list's one selected row, or -1.
  int SelectedRow();
  void ShowAll(TraderEdit::ServerLists lists);

  TraderEdit::SListValues& m_values;
  std::vector<std::unique_ptr<CLoginServerItem>> m_recordServers;
  bool m_editing;
  CSettingsSection m_defaults;
  TraderEdit::ServerLists m_rows;
  int m_current = -1;
};
