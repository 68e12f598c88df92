#pragma once
// The miscellaneous page of the order-entry settings sheet: the soft quantity limit, rounding,
// linking, the SWIPE boxes and messages, the position delta tolerance, what a partly filled
// one-cancels-other group does and a few switches. It holds copies of the SWIPE lists and the
// multi-destination lists with the two default SWIPE lists, opens their editor, and on the
// sheet's OK hands everything back to the settings.

#include <map>

#include "manager/admin/SettingsGroups.h"
#include "platform/base/String.h"
#include "platform/ui/bars/PropertyPage.h"

class CAppSettings;

class CMiscVurPage : public CPropertyPage {
 public:
  static constexpr UINT kTemplate = 176;
  static constexpr int kSwipeLists = 1168;
  static constexpr int kMultiLists = 2042;
  static constexpr int kSoftLimit = 1631;
  static constexpr int kPosDeltaTol = 1363;
  static constexpr int kOcoPartFill = 1058;
  static constexpr int kDefaults = 1041;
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

  // The page's own keys of "VUR-Misc", the soft limit of "VUR-General" and the level 2 window's
  // text tips; the rest of each section is other pages'.
  MiscKeys misc;
  int SoftLmt = 0;
  bool TextTips = false;

  std::map<CString, CStringList> SwipeLists;
  std::map<CString, CStringList> MultiLists;
  std::map<CString, CStringList> OptMultiLists;
  CString DefSwipe;
  CString DefSwipeOpt;

  // The editor in SWIPE mode (1168) or multi-destination mode (2042).
  void OnSwipeLists();
  void OnMultiLists();

 protected:
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void OnDefaults();
  DECLARE_MESSAGE_MAP()

 private:
  void ShowValues();
};
