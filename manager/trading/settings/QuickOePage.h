#pragma once
// CQuickOePage: the settings sheet's page of quick order entry: its four switches, the unit quick
// quantities are meant in, and the destination keys that bind one letter to a destination, in
// the order the trader puts them. It edits copies; the keys go back only once the page was shown.

#include <utility>
#include <vector>

#include "manager/admin/SettingsGroups.h"
#include "platform/base/String.h"
#include "platform/ui/bars/PropertyPage.h"

class CListCtrl;

class CQuickOePage : public CPropertyPage {
 public:
  static constexpr UINT kTemplate = 174;
  static constexpr int kAutoEnable = 1538;
  static constexpr int kExactQty = 1542;
  static constexpr int kShiftThousands = 1543;
  static constexpr int kAltDisplayQty = 1544;
  static constexpr int kQtyUnits = 1596;
  static constexpr int kKeys = 1141;
  static constexpr int kUp = 1291;
  static constexpr int kDown = 1292;
  static constexpr int kDelete = 1561;
  static constexpr int kClear = 1562;
  static constexpr int kUnitsLabel = 1566;
  static constexpr int kUnitsExample = 1567;
  static constexpr int kAdd = 1090;
  static constexpr int kEdit = 1091;

  CQuickOePage() : CPropertyPage(kTemplate) {}

  QuickOEKeys quickOe;
  // Letter and destination, in the order the keys were stored.
  std::vector<std::pair<CString, CString>> Bindings;
  // The keys as stored ("letter_destination," each), built when the page is left.
  CString DestMap;
  bool Initialised = false;
  // The equity destinations a key may be bound to, in the station's order.
  std::vector<CString> OfferedDests;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void OnUnits();
  void OnAdd();
  void OnEdit();
  void OnKeysDoubleClick(NMHDR* header, LRESULT* result);
  void OnDelete();
  void OnClear();
  void OnUp() { MoveSelected(-1); }
  void OnDown() { MoveSelected(1); }
  void OnKeysChanged(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  CListCtrl* Keys();
  int SelectedRow();
  void MoveSelected(int step);
  // Whether a row other than the one selected (any row when adding) holds the text in `column`.
  bool HeldByAnotherRow(int column, const CString& text, bool adding);
  // The key dialog over `key` and `dest`; false when it was cancelled.
  bool RunKeyDialog(bool adding, CString& key, CString& dest);
  void EnableButtons();
};
