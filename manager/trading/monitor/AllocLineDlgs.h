#pragma once
// The allocation dialog's small dialogs: one allocation line entered (it stays open for the
// next one and hands each to the allocation dialog) or changed, and the allocation options.

#include <span>

#include "guilib/OrderEdits.h"
#include "manager/admin/DestInfoList.h"
#include "manager/trading/monitor/AllocationBook.h"
#include "platform/ui/frames/Dialog.h"

class CBaseCache;
class CComboBox;
class CListCtrl;
class CNewAllocationDlg;
class CStationCfg;
class CWnd;

namespace alloc {

// A list column: its header, alignment, and width in shares of the list's width plus pixels.
struct SColumn {
  UINT header;
  int format;
  int parts;
  int pixels;
};
// The columns of a report list with full-row selection and grid lines, the list's width (less
// a scroll bar) divided into `divisions` shares; `restColumn` takes the remainder. A column is
// never narrower than its header, and what headers need beyond their shares comes off the
// columns with room to spare, so that the list still fits its box.
void InsertColumns(CListCtrl& list, std::span<const SColumn> columns, int divisions,
                   int restColumn);

// The destinations lines may name: equity and option destinations the trader keeps shown,
// once each, without the "*" defaults and kind 'A'.
void FillDestinations(CComboBox& box, const CDestInfoList& destinations);
// The cache's accounts (then `lastAccountEntry` when given) and their back-office accounts
// (then the "(none)" entry), each drop-down wide enough for its names.
void FillAccounts(CComboBox& accounts, CComboBox& boAccounts, CWnd& dialog, CBaseCache& cache,
                  const CString& lastAccountEntry);
// Whether the station may mark allocation lines.
bool MayMark(const CStationCfg& config);
// The commission mode `mode` shown: its radio button checked, the schedule combo
// `scheduleComboId` enabled for a schedule, the type, rate and its spin button for a rate.
void ShowCommissionMode(CWnd& dialog, int mode, int scheduleComboId);
// The mode the radio buttons show.
int CheckedCommissionMode(const CWnd& dialog);
// Shows `text` in a combo: its entry selected when it has one, else typed in.
void ShowInCombo(CComboBox& box, const CString& text);

}  // namespace alloc

class CAddAllocDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 166;
  static constexpr int kSideId = 1606;
  static constexpr int kSymbolId = 1008;
  static constexpr int kAccountId = 1260;
  static constexpr int kDestId = 1262;
  static constexpr int kQtyId = 1607;
  static constexpr int kQtySpinId = 1255;
  static constexpr int kPriceId = 1258;
  static constexpr int kPriceSpinId = 1697;
  static constexpr int kBoAccountId = 2176;
  static constexpr int kPosEffectId = 2262;
  static constexpr int kCommNameId = 1753;
  static constexpr int kCommTypeId = 2278;
  static constexpr int kRateId = 2276;
  static constexpr int kRateSpinId = 2277;
  static constexpr int kMarkId = 1004;
  static constexpr int kFillQtyId = 2229;
  static constexpr int kFillPriceId = 2230;
  static constexpr int kAcceptId = 1090;
  static constexpr int kCloseId = 1003;

  CAddAllocDlg(CNewAllocationDlg& allocation, bool addMode);

  // Preset before the run; in edit mode, the accepted values after OK.
  SAllocEntry entry;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnAccept();
  void OnClose() { EndDialog(IDCANCEL); }
  void OnModeChange();
  void OnFillQty();
  void OnFillPrice();
  void OnQtySpin(NMHDR* header, LRESULT* result);
  void OnPriceSpin(NMHDR* header, LRESULT* result);
  void OnRateSpin(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  bool Refuse(UINT textId, int focusId);
  CString ComboText(int id) const;

  CNewAllocationDlg& m_allocation;
  bool m_addMode;
  int m_commMode = -1;
  BOOL m_mark = FALSE;
  CQtyEdit m_qtyEdit;
  CPriceEdit m_priceEdit;
  CPriceEdit m_rateEdit;
};

class CAllocSettingsDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 667;
  static constexpr int kNewClearId = 1782;
  static constexpr int kOldClearId = 1788;
  static constexpr int kNonClearId = 1612;
  static constexpr int kEnforceTotalId = 2289;
  static constexpr int kAutoBuyToCoverId = 2341;

  explicit CAllocSettingsDlg(const SAllocOptions& options);
  SAllocOptions options;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};
