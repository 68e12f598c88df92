// The level-1 form's order attributes: the dialog prepared from the form, and on OK the form's
// order sent with them.

#include "manager/admin/StationCfg.h"
#include "manager/core/session/OrderAttribDlg.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/trading/ticket/LevelOneFrame.h"
#include "manager/trading/ticket/LevelOneView.h"
#include "platform/res/ResourceModule.h"

namespace {
constexpr UINT kMarketWord = 2879;
constexpr UINT kPegWord = 2880;
constexpr std::uint32_t kTrailingRight = 0x10000;  // Features
}  // namespace

// The form's texts are read before the dialog exists, so it opens on what the form holds at that
// moment; without a frame or the global state nothing opens.
void CLevelOneView::ShowOrderAttributes() {
  if (!m_frame || !HasGlobal()) return;
  CString dest;
  m_destBox.GetWindowText(dest);
  CString quantity;
  m_quantityField.GetWindowText(quantity);
  const CString price = GetPriceText().Trim();
  COrderAttribDlg dialog(m_frame, StationSession().GetServerTime());
  dialog.m_dest = dest.Trim();
  // The market word may stand anywhere in the price text, while the peg word must be the whole
  // trimmed text.
  dialog.m_market = price.Find(LoadResText(kMarketWord)) >= 0;
  dialog.m_pegged = price == LoadResText(kPegWord);
  dialog.m_trailingAllowed = (StationConfig().Features & kTrailingRight) != 0;
  dialog.m_ownerPosition = &m_frame->requestDlgPos;
  dialog.FillDefaults(m_quantityField.QtyToNum(quantity), m_frame->GetRow().quoteInfo.get());
  // The callback can run after this view is gone, so it asks the guard before it touches the form.
  CWndGuard guard(this);
  dialog.RunFor(m_frame, [&] {
    if (guard.IsAlive()) SubmitFormOrder();
  });
}
