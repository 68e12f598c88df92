/*
 * Folds alerts and list items into one record in two steps: the first sets text, sides, quantities
 * and status, the second the prices. The public methods differ in which quantity pair they hand to
 * the first step and in whether the exchange-only prices may be set. Fields that an input does not
 * set keep their earlier values.
 */
#include "manager/core/cache/MdxInfo.h"

#include "manager/core/cache/AlertFields.h"

namespace {

// Text, codes, the pair's quantities by the side rules, and the kind rule.
void ApplyPair(CMdxInfo& info, const AlertFields& f, int& qty1, int& qty2, bool listItem) {
  info.AlertText = f.Text;
  info.Code1 = f.Code1;
  info.Code2 = f.Code2;
  info.FirstSide = f.FirstSide;
  // A side that is not set leaves its quantity from an earlier alert standing.
  if (IsSideSet(f.FirstSide)) qty1 = SideQuantity(f.FirstSide, f);
  info.SecondSide = f.SecondSide;
  if (IsSideSet(f.SecondSide)) qty2 = SideQuantity(f.SecondSide, f);
  // Kind 5 brings a new alert code only from a list item; in a live alert it leaves the code as it
  // was.
  if (f.Kind == 1 || f.Kind == 2 || (listItem && f.Kind == 5)) {
    info.AlertCode = f.AlertCode;
  } else if (f.Kind == 3) {
    // Kind 3 clears both markets' pairs, whichever one this input was for, and undoes the
    // quantities and sides just written above.
    info.ExchQty1 = info.ExchQty2 = info.SecondQty1 = info.SecondQty2 = 0;
    info.AlertCode = 0;
    info.FirstSide = info.SecondSide = 3;
  }
  // A status of 0 means no news here, so the last one is kept.
  if (f.Status != 0) info.Status = f.Status;
}

void ApplyAlertPrices(CMdxInfo& info, const AlertFields& f, bool exchangePair) {
  if (f.HasRefPrices) {
    // Each price has its own flag, so an alert carrying only one of them leaves the other alone.
    // The numbering crosses over: Price2 goes to RefPrice1 and Price1 to RefPrice2.
    if (f.PriceFlags & CAlert2Msg::kHasPrice2) info.RefPrice1 = f.Price2;
    if (f.PriceFlags & CAlert2Msg::kHasPrice1) info.RefPrice2 = f.Price1;
  }
  if (exchangePair && (f.SecondFlags & 0x10) != 0) {
    if (f.PriceFlags & CAlert2Msg::kHasPrice3) info.Price3 = f.Price3;
    if (f.PriceFlags & CAlert2Msg::kHasPrice4) info.Price4 = f.Price4;
  }
  if (f.PriceFlags & CAlert2Msg::kHasPrice5) info.FurtherValue = f.Price5;
}

void ApplyItemPrices(CMdxInfo& info, const AlertFields& f, bool exchangePair) {
  if (f.HasRefPrices) {
    // List items are copied without a flag per price, so a 0 in the item replaces an earlier
    // price.
    info.RefPrice1 = f.Price2;
    info.RefPrice2 = f.Price1;
  }
  if (exchangePair && (f.SecondFlags & 0x04) != 0) {
    info.Price3 = f.Price3;
    info.Price4 = f.Price4;
  }
}

}  // namespace

void CMdxInfo::ApplyAlert(const CAlert2Msg& alert) {
  const AlertFields f = ReadAlertFields(alert);
  ApplyPair(*this, f, ExchQty1, ExchQty2, false);
  ApplyAlertPrices(*this, f, true);
}

void CMdxInfo::ApplyNasdaqAlert(const CAlert2Msg& alert) {
  const AlertFields f = ReadAlertFields(alert);
  ApplyPair(*this, f, SecondQty1, SecondQty2, false);
  ApplyAlertPrices(*this, f, false);
}

void CMdxInfo::ApplyListItem(const CMdx2Item& item, const CString& listName) {
  const AlertFields f = ReadAlertFields(item);
  ListName = listName;
  ApplyPair(*this, f, ExchQty1, ExchQty2, true);
  ApplyItemPrices(*this, f, true);
}

void CMdxInfo::ApplyNasdaqListItem(const CMdx2Item& item, const CString& listName) {
  const AlertFields f = ReadAlertFields(item);
  ListName = listName;
  ApplyPair(*this, f, SecondQty1, SecondQty2, true);
  ApplyItemPrices(*this, f, false);
}
