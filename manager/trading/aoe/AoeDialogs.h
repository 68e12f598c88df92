#pragma once
// The advanced order entry's dialogs: the parent order that becomes staged rows, a row's
// algorithm parameters, the import of an order list, the settings sheet (defaults of new rows and
// the columns of both grids) and the chooser of the algorithmic destinations.

#include <array>
#include <vector>

#include "guilib/settings/OrvColumn.h"
#include "manager/quotes/SwSettingsSheet.h"
#include "manager/trading/aoe/AoeOrders.h"
#include "manager/trading/aoe/AoeRules.h"
#include "platform/ui/bars/PropertyPage.h"
#include "platform/ui/frames/Dialog.h"
#include "platform/ui/wrappers/CheckListBox.h"

class CAoeFrame;

// The controls of a row's default values, shared by the settings page and the import dialog.
namespace AoeValueIds {
constexpr UINT kDest = 1262;
constexpr UINT kStrategy = 1263;
constexpr UINT kPrice = 1278;
constexpr UINT kAcct = 1260;
constexpr UINT kAggression = 1261;
constexpr UINT kDisplay = 1308;
constexpr UINT kPctPerSlice = 1161;
constexpr UINT kMaxPct = 1276;
constexpr UINT kMinPct = 1274;
constexpr UINT kStart = 1266;
constexpr UINT kEnd = 1267;
constexpr UINT kDuration = 1165;
constexpr UINT kTargetPct = 1209;
constexpr UINT kMarketStructure = 1164;
constexpr UINT kRatio = 1400;
constexpr UINT kPairId = 1179;
constexpr UINT kLocateBroker = 1458;
}  // namespace AoeValueIds

// One parent order: side, symbol and quantity, split into a number of equal rows or by a
// template file.
class CAoeCreateOrderDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 358;
  static constexpr UINT kSymbol = 1093;
  static constexpr UINT kSide = 1253;
  static constexpr UINT kQuantity = 1254;
  static constexpr UINT kCount = 1270;
  static constexpr UINT kSplit = 1630;
  static constexpr UINT kUseTemplate = 1631;
  static constexpr UINT kChooseTemplate = 1365;
  static constexpr UINT kTemplateName = 1368;

  explicit CAoeCreateOrderDlg(CWnd* parent);

  CString m_symbol;
  CString m_side;
  int m_total = 0;
  int m_count = 1;
  int m_templateMode = 0;  // 1: the template splits the order
  CString m_templatePath;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnChooseTemplate();
  void OnModeChanged();
  void UpdateModeControls();
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
  void OnSideChanged();

  COLORREF m_sideText = 0;
  COLORREF m_sideBack = 0xFFFFFF;
  CBrush m_sideBrush;

  DECLARE_MESSAGE_MAP()
};

// A row's algorithm parameters before it is released or replaced. Controls the row's strategy
// leaves closed stay disabled; a sent row keeps its account, display and locate broker.
class CAoeEditOrderDlg : public CDialog {
 public:
  static constexpr UINT kCmdAccept = 1691;
  explicit CAoeEditOrderDlg(UINT templateId, CWnd* parent);

  // The logical columns the dialog edits, and the control of each.
  static const std::vector<int>& Fields();
  static UINT ControlOf(int logical);

  std::array<CString, AoeCol::Count> m_texts;
  std::array<bool, AoeCol::Count> m_open{};
  CString m_side;
  bool m_sentRow = false;

 protected:
  BOOL OnInitDialog() override;
  void OnAccept();
  void OnAcceptAndSend();
  bool ReadAndCheck();

  DECLARE_MESSAGE_MAP()
};

// Which order list to import and what its rows take: the values every row receives, or a
// template that splits each line.
class CAoeImportDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 323;
  static constexpr UINT kFile = 1368;
  static constexpr UINT kChooseFile = 1365;
  static constexpr UINT kLongLines = 1611;
  static constexpr UINT kUseTemplate = 1632;
  static constexpr UINT kTemplateFile = 1270;
  static constexpr UINT kChooseTemplate = 1169;

  explicit CAoeImportDlg(CAoeFrame* frame);

  SAoeRowDefaults m_values;
  CString m_file;
  bool m_longLines = false;
  bool m_useTemplate = false;
  CString m_templatePath;
  bool m_relative = false;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnChooseFile();
  void OnChooseTemplate();
  void OnTemplateChanged();
  void OnDestChanged();

  DECLARE_MESSAGE_MAP()
};

// The defaults new staged rows start from.
class CAoeGeneralPg : public CPropertyPage {
 public:
  static constexpr UINT kTemplate = 298;
  static constexpr UINT kKeepOtherDays = 1283;
  static constexpr UINT kGtc = 1285;

  CAoeGeneralPg();

  SAoeRowDefaults m_values;
  bool m_keepOtherDays = false;
  int m_verifyQty = 1;
  bool m_gtc = false;
  bool m_relative = false;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void OnDestChanged();

  DECLARE_MESSAGE_MAP()
};

// The columns each grid shows.
class CAoeDisplayPg : public CPropertyPage {
 public:
  static constexpr UINT kTemplate = 299;
  static constexpr UINT kStagedList = 1244;
  static constexpr UINT kOrderList = 1036;
  static constexpr UINT kStagedAll = 1151;
  static constexpr UINT kStagedNone = 1153;
  static constexpr UINT kOrderAll = 1242;
  static constexpr UINT kOrderNone = 1243;
  // The width a hidden column comes back at.
  static constexpr int kShownAgainWidth = 60;

  CAoeDisplayPg();
  void SetHeaders(std::vector<CString> staged, std::vector<CString> orders);

  std::vector<COrvColumn> m_stagedLayout;
  std::vector<COrvColumn> m_orderLayout;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void OnStagedAll();
  void OnStagedNone();
  void OnOrderAll();
  void OnOrderNone();

  CCheckListBox m_staged;
  CCheckListBox m_orders;
  std::vector<CString> m_stagedHeaders;
  std::vector<CString> m_orderHeaders;

  DECLARE_MESSAGE_MAP()
};

class CAoeSettingsSheet : public CSwSettingsSheet {
 public:
  explicit CAoeSettingsSheet(CAoeFrame& frame);

  CAoeGeneralPg m_general;
  CAoeDisplayPg m_display;
};

// The algorithmic destinations the station offers, to tick.
class CAoeDestDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 324;
  static constexpr UINT kList = 1369;
  static constexpr UINT kAll = 1151;
  static constexpr UINT kNone = 1153;

  explicit CAoeDestDlg(CWnd* parent);
  std::vector<CString> m_chosen;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnAll();
  void OnNone();

  CCheckListBox m_list;

  DECLARE_MESSAGE_MAP()
};
