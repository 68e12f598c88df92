#pragma once
// CLoginConnectionsDlg: the choice of servers from a directory server's list: the order server
// and one quote server per region, each list marking the fastest server or the user's own
// choice. OK keeps the choice in the global settings for the next runs; the caller reads one
// "host:port" text per list (empty where nothing is marked).

#include <array>

#include "guilib/OrderCombos.h"
#include "manager/core/login/LoginDialogSupport.h"
#include "platform/base/String.h"
#include "platform/ui/frames/Dialog.h"

class CListCtrl;
class CLoginMsg;
struct NMHDR;

class CLoginConnectionsDlg : public CLoginColorDialog {
 public:
  static constexpr UINT kTemplate = 660;
  static constexpr int kModeCombo = 2310;
  static constexpr int kListCount = 6;
  // The lists in the order of their results: the order servers, then the quote servers of
  // "NA", "LA", "ASIA", "EUROPE" and "OPT".
  struct SList {
    int id;
    const char* region;      // null for the order servers' list
    const char* settingKey;  // under [ConnectSelect] of the global settings
  };
  static constexpr std::array<SList, kListCount> kLists = {{{2295, nullptr, "Cs"},
                                                            {2296, "NA", "QcsNA"},
                                                            {2297, "LA", "QcsLA"},
                                                            {2298, "ASIA", "QcsAsia"},
                                                            {2299, "EUROPE", "QcsEurope"},
                                                            {2300, "OPT", "QcsOpt"}}};
  // The marker column's text of the chosen row.
  static constexpr const char* kMark = "*";

  // `list` is borrowed for the run.
  CLoginConnectionsDlg(const CLoginMsg* list, CWnd* parent = nullptr);

  // After OK: "host:port" of the marked row of list `index` (kLists order), or empty.
  const CString& GetResult(int index) const { return m_results[index]; }
  int GetMode() const { return m_mode; }

  // The row with the smallest ping time of 0 or more (the first of equals), or -1.
  static int FindFastestRow(const CListCtrl& list);

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnModeChanged();
  void OnItemChanged(UINT id, NMHDR* header, LRESULT* result);
  void OnCustomDraw(UINT id, NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  CListCtrl* List(int index) const;
  int IndexOfList(UINT id) const;
  void AddColumns(CListCtrl& list, int width);
  void AddServerRows();
  void MarkRow(CListCtrl& list, int row);
  void MarkFastestRows();
  void MarkStoredChoices();
  static int MarkedRow(const CListCtrl& list);

  const CLoginMsg* m_serverList;
  std::array<CString, kListCount> m_results;
  int m_mode = 0;
  COrvCombo m_modeCombo;
  bool m_marking = false;
};
