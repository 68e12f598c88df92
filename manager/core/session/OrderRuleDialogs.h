#pragma once
// The dialogs through which the order checks stop an order with an explanation, send it only
// after the trader agrees, or send again an order the server returned for an answer. Each shows
// the order in a bold one-line summary and centres itself over the window that asked for the
// order; the order is borrowed from the opener for the run.

#include <functional>

#include "guilib/OrderEdits.h"
#include "guilib/OrvStatic.h"
#include "platform/base/String.h"
#include "platform/base/Time.h"
#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/frames/Dialog.h"

class COrderMsg;
struct SExposureNotice;

// What every rule dialog does at start-up: centre over its parent, bold summary.
class COrderRuleDlg : public CDialog {
 public:
  static constexpr int kSummary = 1051;
  static constexpr int kIcon = 1088;

  // "side qty symbol price account destination".
  static CString SummaryWithAccount(const COrderMsg& order);

 protected:
  COrderRuleDlg(UINT templateId, const COrderMsg* order, CWnd* parent);
  BOOL OnInitDialog() override;

  const COrderMsg* m_order;
  CFont m_boldFont;
};

// A notice: the order would take the account's or the symbol's exposure or buying power over its
// limit, and was not sent.
class CExposureLmtDlg : public COrderRuleDlg {
 public:
  static constexpr UINT kTemplate = 198;
  static constexpr int kHeading = 1075;
  static constexpr int kExposure = 2076;
  static constexpr int kLimit = 2077;
  static constexpr int kKindLabel = 2078;
  static constexpr int kExplanation = 2082;

  CExposureLmtDlg(const COrderMsg* order, double exposure, double limit,
                  const SExposureNotice& notice, CWnd* parent = nullptr);

 protected:
  BOOL OnInitDialog() override;

 private:
  double m_exposure;
  double m_limit;
  bool m_symbolLevel, m_exposureKind, m_buyingPowerKind, m_variant;
};

// Asks before a sale while another sale of the account in the symbol is open; IDOK sends.
class COpenSellConfirmDlg : public COrderRuleDlg {
 public:
  static constexpr UINT kTemplate = 328;
  static constexpr int kQuestion = 1083;

  explicit COpenSellConfirmDlg(const COrderMsg* order, CWnd* parent = nullptr);

 protected:
  BOOL OnInitDialog() override;
};

// A broken position rule: the strict form only explains; the other asks, its Cancel focused so
// that Enter keeps the order back.
class CPosRulesDlg : public COrderRuleDlg {
 public:
  static constexpr UINT kConfirmTemplate = 204;
  static constexpr UINT kStrictTemplate = 205;
  static constexpr int kMessage = 1230;

  CPosRulesDlg(bool strict, CWnd* parent = nullptr);

  CString m_message;
  CString m_summary;
  CString m_caption;

 protected:
  BOOL OnInitDialog() override;

 private:
  bool m_strict;
};

// The two forms by name: the confirmation a trader may answer, and the strict notice.
class CPosRulesConfirmDlg : public CPosRulesDlg {
 public:
  explicit CPosRulesConfirmDlg(CWnd* parent = nullptr) : CPosRulesDlg(false, parent) {}
};

class CPosRulesStrictDlg : public CPosRulesDlg {
 public:
  explicit CPosRulesStrictDlg(CWnd* parent = nullptr) : CPosRulesDlg(true, parent) {}
};

// The exchange-rules confirmation of an order the server returned (rule mode), or the locate a
// short sale needs (locate mode). IDOK sends; in locate mode the three locate values are then in
// the members.
class CNysePlusCfrmDlg : public COrderRuleDlg {
 public:
  static constexpr UINT kTemplate = 249;
  static constexpr int kBroker = 1458;
  static constexpr int kQty = 1608;
  static constexpr int kQtySpin = 1256;
  static constexpr int kTime = 2094;
  static constexpr int kBrokerLabel = 1687;
  static constexpr int kQtyLabel = 2239;
  static constexpr int kTimeLabel = 2240;
  static constexpr int kExplanation = 1230;
  static constexpr int kPrompt = 1229;

  // `now` gives the server time a locate without one starts from.
  CNysePlusCfrmDlg(const COrderMsg* order, std::function<OrvTime()> now, CWnd* parent = nullptr);

  bool m_locate = false;
  // The station may enter the locate's details (else only the default broker goes).
  bool m_locateDetails = false;
  CString m_defaultBroker;
  CString m_broker;
  int m_qty = 0;
  OrvTime m_time = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnSpin(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  // Moves the controls from `firstShown` down up to where `firstHidden` stood, and the bottom of
  // the dialog with them.
  void CloseUpOver(int firstHidden, int firstShown);

  std::function<OrvTime()> m_now;
  CQtyEdit m_qtyEdit;
};

// The thirty-second rule: a like order went out less than thirty seconds ago. Once the count
// reaches 0 the first button sends the order as it is (100); the second sends it at once
// without the rule's check (101); closing sends nothing.
class CNysePlus30SecDlg : public COrderRuleDlg {
 public:
  static constexpr UINT kTemplate = 345;
  static constexpr int kCountdown = 1055;
  static constexpr int kSendWhenAllowed = 1052;
  static constexpr int kSendNow = 1053;
  static constexpr int kResultAsItIs = 100;
  static constexpr int kResultWithoutRule = 101;
  static constexpr UINT_PTR kTimer = 4;

  // `startTime`: the earlier order's time, 14 digits year to second (shorter: time 0).
  CNysePlus30SecDlg(const COrderMsg* order, const CString& startTime, std::function<OrvTime()> now,
                    CWnd* parent = nullptr);

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnTimer(UINT_PTR id);
  void OnSendWhenAllowed();
  void OnSendNow();
  DECLARE_MESSAGE_MAP()

 private:
  void ShowRemaining();

  OrvTime m_start;
  std::function<OrvTime()> m_now;
  COrvStatic m_countdown;
};
