#include "manager/trading/leveltwo/L2QuoteBars.h"

#include <cstdlib>

#include "manager/core/cache/MdxInfo.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/session/Global.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/draw/DC.h"

namespace {

constexpr COLORREF kBuyColor = RGB(0, 0, 255);
constexpr COLORREF kSellColor = RGB(255, 0, 0);

}  // namespace

IMPLEMENT_DYNAMIC(CL2ExQuoteBar, CDialogBar)

BEGIN_MESSAGE_MAP(CL2ExQuoteBar, CDialogBar)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

BOOL CL2ExQuoteBar::Create(CWnd* parent, UINT style) {
  return CDialogBar::Create(parent, kTemplate, style, kBarId);
}

CString CL2ExQuoteBar::GetField(UINT id) const {
  CString text;
  if (const CWnd* field = GetDlgItem(id)) field->GetWindowText(text);
  return text;
}

void CL2ExQuoteBar::SetField(UINT id, const CString& text) {
  CWnd* field = GetDlgItem(id);
  if (!field) return;
  field->SetWindowText(text);
  field->Invalidate();
}

void CL2ExQuoteBar::Clear() {
  for (const UINT id : {kExchangeId, kSecondId, kPriceId, kOpenId}) SetField(id, "");
}

COLORREF CL2ExQuoteBar::GetTextColor(UINT id) const {
  return id == kSecondId ? m_secondColor : m_exchangeColor;
}

void CL2ExQuoteBar::ShowQuantity(UINT id, int quantity) {
  (id == kSecondId ? m_secondColor : m_exchangeColor) = quantity < 0 ? kSellColor : kBuyColor;
  SetField(id, HasGlobal() ? TheGlobal().FormatQuantity(std::abs(quantity)) : CString());
}

void CL2ExQuoteBar::ShowValues(const CMdxInfo* info, const CQuoteInfo* quote, int decimals,
                               bool secondEntitled) {
  if (!info) {
    for (const UINT id : {kExchangeId, kSecondId, kPriceId}) SetField(id, "");
    return;
  }
  ShowQuantity(kExchangeId, PairQuantity(info->ExchQty1, info->ExchQty2));
  if (secondEntitled) {
    ShowQuantity(kSecondId, PairQuantity(info->SecondQty1, info->SecondQty2));
  } else {
    SetField(kSecondId, "");
  }
  SetField(kPriceId, quote && HasGlobal() && info->RefPrice1 > 0
                         ? TheGlobal().FormatPriceEx(info->RefPrice1, decimals)
                         : CString());
}

HBRUSH CL2ExQuoteBar::OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
  HBRUSH brush = CDialogBar::OnCtlColor(dc, wnd, kind);
  if (!wnd || kind != CTLCOLOR_STATIC) return brush;
  const UINT id = static_cast<UINT>(wnd->GetDlgCtrlID());
  if (id == kExchangeId || id == kSecondId) dc->SetTextColor(GetTextColor(id));
  return brush;
}
