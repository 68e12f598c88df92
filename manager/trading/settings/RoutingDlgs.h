#pragma once
// The custom routes of one instrument class: which destination an order for a key (normally a
// destination's name) goes to. CCustomRoutingDlg lists them and CAddEditRouteDlg adds or
// edits one; both offer the destinations the station may route that instrument to.

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "manager/admin/DestInfoList.h"
#include "platform/base/String.h"
#include "platform/ui/frames/Dialog.h"

class CCmdUI;
class CListCtrl;
struct NMHDR;

// The destinations an order of the instrument ('E', 'O') may be routed to, in the list's order:
// neither the instrument's "*" record nor those of type 'A'.
std::vector<CString> OfferedDestinations(const CDestInfoList& list, char instrument);

// The destination a route table gives `name`: its own entry; else, when the symbol's kind is
// known (`stock`), the entry for every stock or for every other symbol. An entry of "<Default>"
// is the caller's default destination. None when the table gives the name nothing.
std::optional<CString> RouteOfName(const std::map<CString, CString>& routes, const CString& name,
                                   std::optional<bool> stock,
                                   const std::function<CString()>& defaultDest);

class CCustomRoutingDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 170;
  static constexpr int kRoutes = 1478;
  static constexpr int kAdd = 1090;
  static constexpr int kEdit = 1091;
  static constexpr int kDelete = 1092;
  static constexpr int kReset = 1483;

  // `offered`: the destinations of the instrument in the order the station lists them.
  CCustomRoutingDlg(std::vector<CString> offered, std::map<CString, CString> routes, CWnd* parent);

  // Whether another row than `except` holds this key exactly.
  bool KeyTaken(const CString& key, int except) const;
  const std::vector<CString>& Offered() const { return m_offered; }

  // Given before, and after OK what the rows hold (a row without key or destination is left out).
  std::map<CString, CString> routes;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnAdd();
  void OnEdit();
  void OnDelete();
  void OnReset();
  void OnUpdateOneRow(CCmdUI* cmd);
  void OnRoutesDoubleClick(NMHDR* header, LRESULT* result);
  void OnRoutesKeyDown(NMHDR* header, LRESULT* result);
  LRESULT OnKickIdle(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  CListCtrl* Routes() const;
  int SelectedRow() const;
  void AddRow(const CString& key, const CString& dest);

  std::vector<CString> m_offered;
};

class CAddEditRouteDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 171;
  static constexpr int kKey = 1479;
  static constexpr int kDest = 1480;

  // `row`: the row edited, -1 when adding.
  CAddEditRouteDlg(CCustomRoutingDlg& routes, int row, CWnd* parent);

  CString key;
  CString dest;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  bool Refuse(UINT text, int control);

  CCustomRoutingDlg& m_routes;
  int m_row;
  CString m_keyBefore;
};
