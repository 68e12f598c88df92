// The window's keys before its controls see them: a letter typed in the quantity or price starts
// a symbol, the keypad fills the quantity, Ctrl with Tab or an arrow switches windows, and Enter
// loads what was typed or sends the armed order once the series shown is the one chosen.

#include <utility>

#include "guilib/GuiHelpers.h"
#include "guilib/TextIds.h"
#include "manager/admin/AppSettings.h"
#include "manager/core/frame/FrameShared.h"
#include "manager/core/session/StationParts.h"
#include "manager/trading/optoe/OptionsOeFrame.h"
#include "manager/trading/optoe/OptionsOeView.h"
#include "manager/windows/OrderFieldKeys.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/frames/MessageBox.h"

namespace {

constexpr UINT kTextOoeNoUnderlying = 9511;
constexpr UINT kTextOoeSeriesNotShown = 9512;
constexpr UINT kOoeUnderlyingRadio = 1060;

// A combo's edit box is a child window and holds the focus itself, so the focus counts as inside
// when it is the control or a direct child of it.
bool Holds(const CWnd* control, const CWnd* focus) {
  return control && focus && (focus == control || focus->GetParent() == control);
}

}  // namespace

bool COptionsOeView::TranslateFieldKey(const MSG& msg) {
  SOrderFieldKeys fields;
  fields.quantity = &m_quantityEdit;
  fields.price = &m_priceCombo;
  fields.priceEdit = m_priceCombo.GetWindow(GW_CHILD);
  fields.showQuantity = &m_displayCombo;
  fields.typeSymbol = [this](const CString& letter) {
    m_symbolCombo.SetFocus();
    m_symbolCombo.SetWindowText(letter);
    // A position past the end puts the caret behind the letter, so the next one typed is added and
    // does not replace it.
    m_symbolCombo.SetEditSel(99, 99);
  };
  // m_returnFocus is handed over by address, so the field the trader came from can be noted there;
  // Enter in the symbol box later uses it to go back.
  return TranslateOrderFieldKey(msg, fields, &m_returnFocus);
}

bool COptionsOeView::TranslateKey(const MSG& msg) {
  if (!m_frame || !HasGlobal()) return false;
  // Escape ends a link mode before the form takes it for its cancel button.
  if (EndLinkModeByEscape(&msg)) return true;
  // Field keys come before the key-down test because they may need other messages as well, such as
  // typed characters.
  if (TranslateFieldKey(msg)) return true;
  if (msg.message != WM_KEYDOWN) return false;
  if (TranslateWindowSwitchKey(msg, *m_frame)) return true;
  CWnd* focus = GetFocus();
  const bool inSymbol = Holds(&m_symbolCombo, focus);
  // Backspace empties the whole symbol, not one letter. False is returned so that the key still
  // reaches the control.
  if (msg.wParam == VK_BACK && inSymbol) {
    m_symbolCombo.SetWindowText("");
    return false;
  }
  // From here on only Enter matters. Each branch that uses it returns true, which keeps it from
  // the form's default handling.
  if (msg.wParam != VK_RETURN) return false;
  // A held Enter sends once.
  if ((msg.lParam & (1 << 30)) != 0) return true;
  const MiscKeys& misc = StationSettings().Misc;
  if (IsTransmitKey(&msg)) {
    if (!misc.TransmitKey) return false;
    ApplySymbolEntry();
    return true;
  }
  const bool inSeries =
      Holds(&m_expiryCombo, focus) || Holds(&m_strikeCombo, focus) || Holds(&m_callPutCombo, focus);
  // The Alt form sends from any field. Plain Enter sends when EnterXmit is on, except that with
  // EnterXmitSymbol also on, Enter in the symbol or series boxes goes on to load what was chosen.
  if (IsAltTransmitKey(&msg) ||
      (misc.EnterXmit && (!misc.EnterXmitSymbol || !(inSymbol || inSeries)))) {
    ApplySymbolEntry();
    return true;
  }
  if (inSymbol) {
    m_symbolCombo.ShowDropDown(FALSE);
    // The exchange empties m_returnFocus, so each note is used once. The text of the field
    // returned to is selected whole, and the next typing replaces it.
    if (CWnd* back = std::exchange(m_returnFocus, nullptr); back && back->GetSafeHwnd()) {
      back->SendMessage(EM_SETSEL, 0, -1);
      back->SetFocus();
      return true;
    }
    const auto* underlying = static_cast<const CButton*>(GetDlgItem(kOoeUnderlyingRadio));
    if (!underlying || underlying->GetCheck() == BST_CHECKED) {
      EnterUnderlying("");
    } else {
      SelectOptionSymbol(GetControlText(kSymbolId));
    }
    return true;
  }
  if (focus == &m_buyButton || focus == &m_sellButton) {
    const CString side = LoadResText(focus == &m_buyButton ? kTextBuy : kTextSell);
    // Enter on a side button both arms that side and sends it, without passing through
    // ApplySymbolEntry.
    SetSide(side);
    SendToDestinations(side);
    return true;
  }
  if (focus && focus->GetDlgCtrlID() == static_cast<int>(kOptionSymbolId)) {
    SelectOptionSymbol("");
    return true;
  }
  if (inSeries) {
    SelectSeries();
    return true;
  }
  return false;
}

// An empty contract counts as not shown, even if the selectors are empty too. This is stricter
// than SelectorsMatchShown, where two empty sides match.
bool COptionsOeView::IsChosenSeriesShown() const {
  if (!m_frame || m_frame->GetContract().IsEmpty()) return false;
  return SelectorsMatchShown();
}

bool COptionsOeView::SelectorsMatchShown() const {
  // With no frame there is nothing to differ from, so the selectors are not highlighted.
  if (!m_frame) return true;
  CString symbol = GetControlText(kSymbolId);
  symbol.Trim();
  symbol.MakeUpper();
  // All five parts must agree. The typed symbol is trimmed and put in capitals first, so " abc"
  // matches ABC.
  return GetControlText(kExpiryId) == m_frame->GetContractExpiry() &&
         GetControlText(kStrikeId) == m_frame->GetContractStrike() &&
         GetControlText(kCallPutId) == m_frame->GetContractCallPut() &&
         symbol == m_frame->GetUnderlying() &&
         GetControlText(kOptionSymbolId) == m_frame->GetContract();
}

void COptionsOeView::HiliteSeriesControls() {
  const bool hilite = !SelectorsMatchShown();
  // Repainting happens only when the state flips, so frequent calls cause no flicker.
  if (hilite == m_seriesHilited) return;
  m_seriesHilited = hilite;
  for (CWnd* combo : {static_cast<CWnd*>(&m_symbolCombo), static_cast<CWnd*>(&m_expiryCombo),
                      static_cast<CWnd*>(&m_strikeCombo), static_cast<CWnd*>(&m_callPutCombo)}) {
    if (!combo->GetSafeHwnd()) continue;
    combo->Invalidate(FALSE);
    // The edit part is a window of its own, and invalidating the combo alone would leave its old
    // colour.
    if (CWnd* edit = combo->GetWindow(GW_CHILD)) edit->Invalidate(FALSE);
    combo->UpdateWindow();
  }
}

void COptionsOeView::ApplySymbolEntry() {
  if (!m_frame) return;
  // Enter never sends an order for a series chosen in the selectors but not shown yet.
  const UINT fault = m_frame->GetUnderlying().IsEmpty() ? kTextOoeNoUnderlying
                     : !IsChosenSeriesShown()           ? kTextOoeSeriesNotShown
                                                        : 0;
  if (fault != 0) {
    XMessageBox(m_frame->GetSafeHwnd(), LoadResText(fault), LoadResText(kTextOoeKeysCaption),
                MB_OK | MB_ICONWARNING, nullptr);
    return;
  }
  SendToDestinations(SideHiliteText());
}
