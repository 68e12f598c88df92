#pragma once
// The trader editor's routing page: the firm's proprietary destinations, one row with a check
// box each, ticked where the trader may route. Leaving the page makes the ticked rows the
// trader's routing entries; a set of ticks kept as defaults is how a new trader gets its routing.

#include <functional>
#include <memory>
#include <vector>

#include "guilib/settings/SettingsSection.h"
#include "manager/maint/traders/TraderEditValues.h"
#include "msglib/admin/PropDestMsgs.h"
#include "platform/ui/bars/PropertyPage.h"

class CListCtrl;

class CTlRoutingPage : public CPropertyPage {
 public:
  static constexpr UINT kTemplate = 327;
  static constexpr int kList = 1747;
  static constexpr int kTickAll = 1767;
  static constexpr int kClearAll = 1766;
  static constexpr int kLoadDefaults = 1793;
  static constexpr int kSaveDefaults = 1696;

  // Asks the server for the firm's destinations; false when nothing could be sent.
  using Request = std::function<bool()>;

  // `newTrader`: the rows take the saved default ticks rather than the trader's routing.
  CTlRoutingPage(TraderEdit::SValues& values, bool newTrader, Request request,
                 CSettingsSection defaults);

  // The firm's destinations: the rows, ticked from the trader's routing or the defaults.
  void OnPropDestListRply(const CPropDestListRplyMsg& reply);
  // A copy replaced the routing: the rows are asked for and ticked again, at once when the page
  // shows, else when it is next shown.
  void SetReload();
  // The key a destination's default tick is kept under.
  static CString DefaultKey(const CString& dest, const CString& instrumentText);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  void OnTickAll();
  void OnClearAll();
  void OnLoadDefaults();
  void OnSaveDefaults();
  void OnColumnClick(NMHDR* nm, LRESULT* result);
  void OnRowChanging(NMHDR* nm, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  CListCtrl* List();
  const CPropDestItem* RowAt(int row);
  // Whether a row names an instrument class an entry can carry.
  bool IsRoutable(int row);
  static bool IsRoutable(const CPropDestItem* item);
  void TickAll(bool on);
  void Sort();

  TraderEdit::SValues& m_values;
  bool m_newTrader;
  Request m_request;
  CSettingsSection m_defaults;
  std::vector<std::unique_ptr<CPropDestItem>> m_rows;
  bool m_replied = false;
  bool m_reload = false;
  int m_sortColumn = 0;
  bool m_ascending = true;
};
