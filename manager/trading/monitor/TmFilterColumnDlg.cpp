/*
 * Supplies the ready-made values for the monitor's condition dialog and runs that dialog for one
 * column. RunTmConditionDialog picks the symbol dialog or the column dialog, hands it a copy of
 * the condition and copies the result back on OK. In the column dialog, FillValueList chooses the
 * entries by valueList, taking them from fixed codes, text resources or the station's data.
 */
#include "manager/trading/monitor/TmFilterColumnDlg.h"

#include "manager/admin/PropDestItemEx.h"
#include "manager/admin/StationCfg.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/session/StationParts.h"
#include "manager/trading/monitor/FilterColSymDlg.h"
#include "manager/trading/monitor/TmColumns.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/wrappers/CheckListBox.h"

namespace {

// HasGlobal is tested first, so the configuration is not read when there is no station.
bool BrokerColumnsOpen() {
  return HasGlobal() && (StationConfig().Features & CFilterColumnDlg::kBrokerColumnsFeature) != 0;
}

}  // namespace

void CTmFilterColumnDlg::FillValueList() {
  CCheckListBox* list = ValueList();
  if (!list) return;
  // The list is emptied before the switch, so a number without a case leaves it empty.
  list->ResetContent();
  auto texts = [this](std::initializer_list<UINT> ids) {
    for (UINT id : ids) AddListValue(LoadResText(id));
  };
  const bool station = HasGlobal();
  switch (valueList) {
    case TmColumns::kAccountValues:
    case TmColumns::kGroupValues:
    case TmColumns::kBoGroupValues: {
      // The accounts' lists, as every list offers them.
      const int own = valueList;
      // The base class numbers these lists differently. Its number is put in valueList just for
      // the call and the monitor's own is restored afterwards, so later code still sees the
      // TmColumns number.
      valueList = own == TmColumns::kAccountValues
                      ? kAccountNames
                      : (own == TmColumns::kGroupValues ? kAccountGroups : kBackOfficeGroups);
      CFilterColumnDlg::FillValueList();
      valueList = own;
      break;
    }
    case TmColumns::kDestValues:
      if (!station) break;
      for (const auto& dest : StationDestInfo()) {
        // Disabled destinations and the "*" entry are not offered.
        if (dest && dest->Enabled && dest->Dest != "*") AddListValue(dest->Dest);
      }
      break;
    case TmColumns::kTifValues:
      for (const char* tif : {"DAY", "GTC", "GTX", "IOC", "OPG", "EXT", "NOW", "FOK"}) {
        AddListValue(tif);
      }
      break;
    case TmColumns::kTradeSideValues:
    case TmColumns::kOrderSideValues:
      texts({2709, 2710, 2711, 2906, 2907, 2908, 3791, 3792, 3793, 3794, 3795, 3796});
      break;
    case TmColumns::kStatusValues:
      texts({6583, 6587, 6588, 6590, 3136, 6585, 6586, 6589, 3137, 3138, 3139,
             3140, 3141, 5725, 3142, 3143, 6535, 6584, 6580, 6581, 6582});
      break;
    case TmColumns::kCommissionValues:
      // The blank entry comes first and is there even without a station. Unnamed commissions are
      // skipped below, so they add no further blank.
      list->AddString("");
      if (station) {
        for (const auto& [name, comm] : StationCache().GetCommissions()) {
          if (!name.IsEmpty()) AddListValue(name);
        }
      }
      break;
    case TmColumns::kLiquidityValues:
      // With the station switch off, the list stays empty.
      if (!BrokerColumnsOpen()) break;
      for (const char* code : {"A", "R", "X", "Y", "D"}) AddListValue(code);
      break;
    case TmColumns::kInstrumentValues:
      texts({3080, 3081, 3082, 3083});
      break;
    default:
      break;
  }
}

bool RunTmConditionDialog(CWnd* owner, const CString& title, int kind, int valueList,
                          bool symbolDialog, CFilterItem& condition) {
  // This dialog takes no value list, so valueList is ignored here.
  if (symbolDialog) {
    CFilterColSymDlg dialog(owner);
    dialog.columnKind = kind;
    dialog.columnTitle = title;
    dialog.condition = condition;
    if (dialog.DoModal() != IDOK) return false;
    condition = dialog.condition;
    return true;
  }
  CTmFilterColumnDlg dialog(owner);
  dialog.columnKind = kind;
  dialog.valueList = valueList;
  dialog.columnTitle = title;
  dialog.condition = condition;
  // On any answer but OK the caller's condition is left untouched.
  if (dialog.DoModal() != IDOK) return false;
  condition = dialog.condition;
  return true;
}
