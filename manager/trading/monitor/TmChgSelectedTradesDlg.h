#pragma once
// CTmChgSelectedTradesDlg: which fields of the selected trades are corrected, and to what: the
// account, the clearing, the commission schedule, the trade flag and the contra. The monitor
// reads the ticked fields after OK and sends one trade change per trade that differs.

#include <map>

#include "guilib/OrderCombos.h"
#include "platform/base/String.h"
#include "platform/ui/frames/Dialog.h"

class CCmdUI;

class CTmChgSelectedTradesDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 351;
  static constexpr int kAccountId = 1260;
  static constexpr int kClearId = 1261;
  static constexpr int kFlagId = 1262;
  static constexpr int kCommissionId = 1700;
  static constexpr int kContraId = 1541;
  static constexpr int kChangeAccountId = 1947;
  static constexpr int kChangeClearId = 2098;
  static constexpr int kChangeFlagId = 1013;
  static constexpr int kChangeCommissionId = 2099;
  static constexpr int kChangeContraId = 1015;

  explicit CTmChgSelectedTradesDlg(CWnd* parent);

  CString accountText;
  int changeAccount = 0;
  int changeClear = 0;
  int changeFlag = 0;
  int changeCommission = 0;
  int changeContra = 0;
  int clearIndex = -1;
  int flagIndex = -1;
  CString commissionText;
  CString contraText;
  bool loadContra = false;
  bool fileOneField = false;
  // Each shown contra name's code, from a two-field contra file.
  std::map<CString, CString> contraCodes;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  LRESULT OnKickIdle(WPARAM, LPARAM);
  void OnUpdateCombo(CCmdUI* cmd);
  DECLARE_MESSAGE_MAP()

 private:
  void FillContras();
  bool Warn(UINT textId, int focusId);

  // Opened in a running station: its parts (StationParts.h) are there to be used.
  bool m_station;
  CAcctCombo m_accountBox;
};
