#pragma once
// The miscellaneous page of the order-entry settings sheet, as far as the destination lists go:
// it holds copies of the SWIPE lists and the multi-destination lists with the two default SWIPE
// lists, opens their editor, and on the sheet's OK hands them back to the settings.

#include <map>

#include "platform/base/String.h"
#include "platform/ui/bars/PropertyPage.h"

class CAppSettings;

class CMiscVurPage : public CPropertyPage {
 public:
  static constexpr UINT kTemplate = 388;
  static constexpr int kSwipeLists = 1168;
  static constexpr int kMultiLists = 2042;
  // Key of an option SWIPE list: its name followed by this mark.
  static constexpr const char* kOptionMark = "_^";

  CMiscVurPage();

  // Copies from the settings before the sheet opens, and back after its OK; the sheet writes
  // the two default lists' keys with the others, then saves the lists (false when not saved).
  void Load(const CAppSettings& settings);
  void Take(CAppSettings& settings) const;
  static bool SaveLists(CAppSettings& settings);

  void ClearSwipeLists() { SwipeLists.clear(); }
  void ClearMultiLists() {
    MultiLists.clear();
    OptMultiLists.clear();
  }

  std::map<CString, CStringList> SwipeLists;
  std::map<CString, CStringList> MultiLists;
  std::map<CString, CStringList> OptMultiLists;
  CString DefSwipe;
  CString DefSwipeOpt;

  // The editor in SWIPE mode (1168) or multi-destination mode (2042).
  void OnSwipeLists();
  void OnMultiLists();

 protected:
  DECLARE_MESSAGE_MAP()
};
