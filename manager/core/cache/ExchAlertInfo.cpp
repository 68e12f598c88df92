/*
 * Folds exchange alerts and list items into the latest state held for a symbol. Both entry points
 * read their message into AlertFields, share ApplyCommon for the text, sides and code, and then
 * apply the prices by their own rules. Fields a message does not supply mostly keep their earlier
 * values.
 */
#include "manager/core/cache/ExchAlertInfo.h"

#include "manager/core/cache/AlertFields.h"

namespace {

void ApplyCommon(CExchAlertInfo& info, const AlertFields& f, bool listItem) {
  info.Symbol = f.Symbol;
  info.AlertText = f.Text;
  info.AlertTime = f.Time;
  if (IsSideSet(f.FirstSide)) {
    info.FirstSideQty = SideQuantity(f.FirstSide, f);
    info.CurrentQty = info.FirstSideQty;
  }
  // The second side is applied last, so it decides CurrentQty when both are set: +500 and then
  // -200 leave -200.
  if (IsSideSet(f.SecondSide)) {
    info.SecondSideQty = SideQuantity(f.SecondSide, f);
    info.CurrentQty = info.SecondSideQty;
  }
  if (f.Kind == 1 || f.Kind == 2 || (listItem && f.Kind == 5)) {
    info.AlertCode = f.AlertCode;
  } else if (f.Kind == 3) {
    info.FirstSideQty = info.SecondSideQty = info.CurrentQty = 0;
    info.AlertCode = 0;
  }
}

}  // namespace

void CExchAlertInfo::ApplyAlert(const CAlert2Msg& alert) {
  const AlertFields f = ReadAlertFields(alert);
  Exchange = alert.ListName;
  ApplyCommon(*this, f, false);
  Quantity = alert.Number4;
  // The reference prices cross over: Price2 goes to RefPrice1 and Price1 to RefPrice2, as in
  // ApplyListItem.
  if (f.HasRefPrices) {
    if (f.PriceFlags & CAlert2Msg::kHasPrice2) RefPrice1 = f.Price2;
    if (f.PriceFlags & CAlert2Msg::kHasPrice1) RefPrice2 = f.Price1;
  }
  if (f.PriceFlags & CAlert2Msg::kHasPrice3) Price3 = f.Price3;
  if (f.PriceFlags & CAlert2Msg::kHasPrice4) Price4 = f.Price4;
}

void CExchAlertInfo::ApplyListItem(const CMdx2Item& item, const CString& exchange) {
  const AlertFields f = ReadAlertFields(item);
  Exchange = exchange;
  ApplyCommon(*this, f, true);
  Quantity = item.Number4;
  if (f.HasRefPrices) {
    RefPrice1 = f.Price2;
    RefPrice2 = f.Price1;
  }
  if (f.Price3 > 0) Price3 = f.Price3;
  if (f.Price4 > 0) Price4 = f.Price4;
}
