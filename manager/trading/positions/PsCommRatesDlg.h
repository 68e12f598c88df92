#pragma once
// The commission rates the summary takes off its profit and loss: the regulatory sell fee, the
// equity, futures and options commissions, and the fee rows by destination ("*" for any other).
// CCommRatesDlg edits them; OK puts the fee rows into the settings, and its opener keeps the
// single rates, writes the fee file and has every window recount its positions.

#include <map>

#include "guilib/OrderEdits.h"
#include "manager/admin/PsFee.h"
#include "manager/core/frame/FirmTableDlg.h"
#include "platform/base/String.h"
#include "platform/ui/frames/Dialog.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/Edit.h"

class CCommRatesDlg : public CFirmTableDlg {
 public:
  static constexpr UINT kTemplate = 283;
  static constexpr int kSecFee = 1787;
  static constexpr int kSecRate = 1801;
  static constexpr int kEquityComm = 1794;
  static constexpr int kEquityUnit = 1778;
  static constexpr int kFutureComm = 1799;
  static constexpr int kOptionsComm = 1800;
  static constexpr int kList = 1807;
  static constexpr int kAdd = 1090;
  static constexpr int kEdit = 1091;
  static constexpr int kDelete = 1092;
  static constexpr int kDeleteAll = 1105;
  static constexpr int kLoadFile = 1101;
  static constexpr int kSaveFile = 1967;

  explicit CCommRatesDlg(CGlobal& global);

  // The single rates, set before the run and read after OK.
  bool secFeeOn = false;
  double secRate = 0;
  double equityComm = 0;
  // 0 per share, 1 per order; -1 while none is chosen.
  int equityCommUnit = -1;
  double futureComm = 0;
  double optionsComm = 0;

  // Appends a row of the fee's name and amounts.
  void AddRow(const CPsFee& fee);
  // Whether a row holds exactly this name.
  bool HasName(const CString& name) const;
  // The fee a row shows, its amounts read back from the cells.
  CPsFee RowFee(int row) const;
  // The rows and single rates of a fee file in place of the shown ones; false, after telling
  // the trader, when the file can't be read.
  bool LoadFromFile(const CString& path);
  // The shown rows and single rates written as a fee file; the settings stay as they are.
  bool SaveToFile(const CString& path);

 protected:
  BOOL OnInitDialog() override;
  void Load() override;
  void OnOK() override;
  void OnAdd();
  void OnEdit();
  void OnDelete();
  void OnDeleteAll();
  void OnLoadFile();
  void OnSaveFile();
  void OnDoubleClick(NMHDR* header, LRESULT* result);
  LRESULT OnKickIdle(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void SetRowFee(int row, const CPsFee& fee);
  // The single rates as the controls show them, and shown from the members.
  void ReadRates();
  void ShowRates();
  CDoubleEdit m_secRateEdit;
  CDoubleEdit m_equityEdit;
  CDoubleEdit m_futureEdit;
  CDoubleEdit m_optionsEdit;
  CComboBox m_unitBox;
};

// One fee row, added (a new name) or changed (its amounts): five amounts of which one at least
// is above 0 and none below.
class CAddEditCommRate : public CDialog {
 public:
  static constexpr UINT kTemplate = 295;
  static constexpr int kName = 1008;
  static constexpr int kValueIds[5] = {1793, 1796, 1795, 1797, 1798};

  CAddEditCommRate(CCommRatesDlg& owner, bool adding);

  CPsFee fee;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CCommRatesDlg& m_owner;
  bool m_adding;
  CEdit m_name;
  CDoubleEdit m_values[5];
};
