/*
 * Turns the typed form into one booking request. Leaving the symbol clears the price and asks the
 * frame for a quote, whose reply fills the price only while its symbol is still the one asked for.
 * SendTrade gathers the texts, has the carded rules check them, confirms if the settings want it,
 * sends, and only then resets the form to the defaults. The defaults live in a member, the
 * acronyms in their combo box itself, and both are saved to the frame's current section. Pads and
 * dialogs run under a CWndGuard, since the view may be gone when they return.
 */
#include "manager/trading/carded/CardedTeView.h"

#include "guilib/CodeTables.h"
#include "guilib/GuiHelpers.h"
#include "guilib/TextIds.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/admin/AppSettings.h"
#include "manager/admin/QxCmdLineInfo.h"
#include "manager/admin/StationCfg.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/services/DestServices.h"
#include "manager/core/services/Formatting.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "manager/trading/carded/CardedListDlg.h"
#include "manager/trading/carded/CardedRules.h"
#include "manager/trading/carded/CardedTeFrame.h"
#include "manager/windows/NumpadDlg.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/orders/TradeMaintMsgs.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/frames/DataExchange.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/ListBox.h"
#include "utility/DateTimeText.h"

namespace {

constexpr UINT kTextCardedBought = 3791;
constexpr UINT kTextCardedSold = 3792;
constexpr UINT kTextCardedSent = 4910;
constexpr UINT kTextCardedConfirm = 4911;
constexpr UINT kTextCardedNotSent = 7454;
constexpr UINT kTextCardedBooked = 7456;
// How long the "sent" note stays.
constexpr UINT kCardedNoteMs = 3000;

}  // namespace

IMPLEMENT_DYNCREATE(CCardedTeView, CFormView)

BEGIN_MESSAGE_MAP(CCardedTeView, CFormView)
ON_WM_CTLCOLOR()
ON_BN_CLICKED(CCardedTeView::kBoughtId, OnBought)
ON_BN_CLICKED(CCardedTeView::kSoldId, OnSold)
ON_BN_CLICKED(CCardedTeView::kSendId, OnSendClicked)
ON_BN_CLICKED(CCardedTeView::kClearId, OnClearClicked)
ON_COMMAND_RANGE(CCardedTeView::kQuantityPadId, CCardedTeView::kContraPadId, OnPad)
ON_EN_KILLFOCUS(CCardedTeView::kSymbolId, OnSymbolKillFocus)
ON_EN_CHANGE(CCardedTeView::kSideId, UpdateSideColours)
ON_LBN_SELCHANGE(CCardedTeView::kFavouriteSymbolsId, OnFavouriteSymbol)
ON_LBN_SELCHANGE(CCardedTeView::kFavouriteContrasId, OnFavouriteContra)
ON_COMMAND_EX(CCardedTeView::kCmdSymbolList, OnEditListCommand)
ON_COMMAND_EX(CCardedTeView::kCmdContraList, OnEditListCommand)
ON_COMMAND(CCardedTeView::kCmdDefaults, OnDefaults)
END_MESSAGE_MAP()

CCardedTeView::CCardedTeView() : CFormView(kTemplate) {}
CCardedTeView::~CCardedTeView() = default;

void CCardedTeView::DoDataExchange(CDataExchange* dx) {
  // Only the edits with behaviour of their own are bound to members; the other controls are looked
  // up by id when needed.
  CFormView::DoDataExchange(dx);
  DDX_Control(dx, kSideId, m_sideEdit);
  DDX_Control(dx, kQuantityId, m_quantityEdit);
  DDX_Control(dx, kSymbolId, m_symbolEdit);
  DDX_Control(dx, kPriceId, m_priceEdit);
  DDX_Control(dx, kContraId, m_contraEdit);
}

void CCardedTeView::OnInitialUpdate() {
  // The base call runs DoDataExchange, so the edit members have their windows from here on.
  // Touching them earlier would fail.
  CFormView::OnInitialUpdate();
  m_frame = dynamic_cast<CCardedTeFrame*>(GetParentFrame());
  // The font is a member because a control keeps only the handle it is given; the font must live
  // as long as the side field uses it.
  m_bigFont.CreateFont(19, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, 0, 0, 0, 0, 0,
                       "Microsoft Sans Serif");
  m_sideEdit.SetFont(&m_bigFont);
  m_symbolEdit.LimitText(50);
  m_quantityEdit.LimitText(15);
  m_priceEdit.LimitText(50);
  if (HasGlobal()) {
    const auto& general = StationSettings().VurGeneral;
    m_priceEdit.SetIncAmt(general.PriceInc);
    m_priceEdit.SetIncAmtLR(general.PriceIncLR);
    m_priceEdit.SetShiftIncAmt(general.PriceIncShift);
    m_priceEdit.SetShiftIncAmtLR(general.PriceIncLRShift);
  }
  m_priceEdit.SetDecimal(true);
  CRect send;
  if (CWnd* button = GetDlgItem(kSendId)) {
    // Screen coordinates: a button whose corner is at (200, 100) puts the note's anchor at (196,
    // 104). Without a send button the note is never created, which IsSentNoteShown allows for.
    button->GetWindowRect(&send);
    m_sentNote.Create(CPoint(send.left - 4, send.top + 4), this, CPopupText::kRightJustify);
    m_sentNote.SetWindowText(LoadResText(kTextCardedSent));
    m_sentNote.SetHideTimer(kCardedNoteMs);
  }
  FillAccountCombo();
  // The defaults have to be loaded before ClearForm at the end, which copies them into the fields.
  LoadSettings();
  LoadListFile(CCteListDlg::kSymbols);
  LoadListFile(CCteListDlg::kContras);
  ClearForm();
}

void CCardedTeView::LoadListFile(int kind) {
  auto* favourites = static_cast<CListBox*>(
      GetDlgItem(kind == CCteListDlg::kContras ? kFavouriteContrasId : kFavouriteSymbolsId));
  if (!favourites) return;
  favourites->ResetContent();
  std::vector<carded::SListEntry> entries;
  // The result is ignored on purpose of display: with no readable file there are no entries, and
  // the quick picks stay empty.
  carded::ReadListFile(CCteListDlg::FileOf(kind), entries, nullptr);
  for (const carded::SListEntry& entry : entries) {
    if (entry.favourite) favourites->AddString(entry.text);
  }
}

void CCardedTeView::OnFavouriteSymbol() {
  auto* favourites = static_cast<CListBox*>(GetDlgItem(kFavouriteSymbolsId));
  // GetCurSel also gives a negative number when nothing is selected, so one test covers that and a
  // missing list.
  const int picked = favourites ? favourites->GetCurSel() : -1;
  if (picked < 0) return;
  CString symbol;
  favourites->GetText(picked, symbol);
  SetFieldText(kSymbolId, symbol);
  // Through the symbol to the price: leaving the symbol asks for its quote.
  m_symbolEdit.SetFocus();
  // With the focus on the price, ApplyQuoteReply selects the arriving price, so that typing
  // replaces it.
  m_priceEdit.SetFocus();
}

void CCardedTeView::OnFavouriteContra() {
  auto* favourites = static_cast<CListBox*>(GetDlgItem(kFavouriteContrasId));
  const int picked = favourites ? favourites->GetCurSel() : -1;
  if (picked < 0) return;
  CString contra;
  favourites->GetText(picked, contra);
  SetFieldText(kContraId, contra);
}

void CCardedTeView::OnDefaults() {
  if (!HasGlobal() || !m_frame) return;
  // The dialog gets the acronyms from the combo box, not from the file, so those used since the
  // last save are offered too.
  CCteSettings dialog(carded::JoinAcronyms(KeptAcronyms()), this);
  dialog.quantity = defaults.quantity;
  dialog.symbol = defaults.symbol;
  dialog.contra = defaults.contra;
  dialog.acronym = defaults.acronym;
  dialog.account = defaults.account;
  // The window can be destroyed while the dialog runs its own message loop. The guard is asked
  // before any member is touched again.
  CWndGuard guard(this);
  if (StationWindows().DoModal(&dialog, true) != IDOK || !guard.IsAlive()) return;
  // The values are matched by position, so their order must stay that of the fields in SDefaults.
  defaults = {dialog.quantity, dialog.symbol, dialog.contra, dialog.acronym, dialog.account};
}

BOOL CCardedTeView::OnEditListCommand(UINT command) {
  const int kind = command == kCmdContraList ? CCteListDlg::kContras : CCteListDlg::kSymbols;
  // TRUE marks the command as handled even when nothing opens; FALSE would let it travel on to
  // other handlers.
  if (!HasGlobal()) return TRUE;
  CCteListDlg dialog(kind, this);
  CWndGuard guard(this);
  // The dialog works on the file, so after OK the quick picks are simply read again from it.
  if (StationWindows().DoModal(&dialog, true) == IDOK && guard.IsAlive()) LoadListFile(kind);
  return TRUE;
}

void CCardedTeView::LoadSettings() {
  if (!HasGlobal() || !m_frame) return;
  const CSettingsSection section(StationWindows().GetLayoutFileName(), m_frame->GetSection());
  defaults.quantity = section.Text("DefQty").LeftWhole(255);
  defaults.symbol = section.Text("DefSym").LeftWhole(255);
  defaults.contra = section.Text("DefContra").LeftWhole(255);
  defaults.acronym = section.Text("DefAck").LeftWhole(255);
  defaults.account = section.Text("DefAcct").LeftWhole(255);
  FillAcronymCombo(section.Text("Acronym").LeftWhole(1023));
  // Tab stop and topmost belong to one particular window and are neither read from the template
  // nor written to it.
  if (!section.IsTemplate()) {
    m_frame->SetTabStop(section.Switch("Tabstop", false));
    m_frame->SetTopmost(section.Switch("Topmost", false));
    m_frame->ApplyTopmost();
  }
}

std::vector<CString> CCardedTeView::KeptAcronyms() const {
  // The combo box is the only store of the acronyms in memory. Its order is what gets saved, and
  // SendTrade keeps the one used last on top.
  std::vector<CString> acronyms;
  if (auto* box = static_cast<const CComboBox*>(GetDlgItem(kAcronymId))) {
    for (int i = 0; i < box->GetCount(); ++i) {
      CString acronym;
      box->GetLBText(i, acronym);
      acronyms.push_back(acronym);
    }
  }
  return acronyms;
}

void CCardedTeView::FillAcronymCombo(const CString& saved) {
  auto* acronyms = static_cast<CComboBox*>(GetDlgItem(kAcronymId));
  if (!acronyms) return;
  acronyms->ResetContent();
  // A saved "BETA,ACME," becomes two entries in that order.
  for (const CString& acronym : carded::SplitAcronyms(saved)) acronyms->AddString(acronym);
}

void CCardedTeView::SaveSettings(bool toTemplate) {
  if (!HasGlobal() || !m_frame) return;
  // When the frame has already switched to the template section, as it does on a user's close,
  // `own` is the template and the call without `toTemplate` writes there.
  const CString own = m_frame->GetSection();
  // Only the first window of a saved layout leaves its defaults to new windows.
  if (toTemplate && own != "CardedTe-1") return;
  const CSettingsSection section(StationWindows().GetLayoutFileName(),
                                 toTemplate ? CString("CardedTe-0") : own);
  CString bars;
  // A window with a caption and a menu writes "1,1,0,0".
  bars.Format("%d,%d,0,0", (m_frame->GetStyle() & WS_CAPTION) ? 1 : 0, m_frame->GetMenu() ? 1 : 0);
  section.SetText("ControlBars", bars);
  section.SetText("DefQty", defaults.quantity);
  section.SetText("DefSym", defaults.symbol);
  section.SetText("DefContra", defaults.contra);
  section.SetText("DefAck", defaults.acronym);
  section.SetText("DefAcct", defaults.account);
  section.SetText("Acronym", carded::JoinAcronyms(KeptAcronyms()));
  if (!section.IsTemplate()) {
    section.SetSwitch("Tabstop", m_frame->IsTabStop());
    section.SetSwitch("Topmost", m_frame->IsTopmost());
  }
}

BOOL CCardedTeView::PreTranslateMessage(MSG* msg) {
  // Bit 30 of lParam is set when the key was already down, so holding Enter doesn't send the trade
  // again and again.
  if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN &&
      (msg->lParam & (1 << 30)) == 0 && HasGlobal()) {
    const auto& misc = StationSettings().Misc;
    bool send = false;
    // The first matching case decides alone. A transmit key with TransmitKey off sends nothing,
    // even with Ctrl held or EnterXmit on.
    if (IsTransmitKey(msg)) {
      send = misc.TransmitKey != 0;
    } else if ((GetKeyState(VK_CONTROL) & 0x8000) != 0) {
      send = true;
    } else if (misc.EnterXmit) {
      // With both settings on, Enter in the symbol field goes on to the base, while in the other
      // fields it sends.
      send = !misc.EnterXmitSymbol || GetFocus() != &m_symbolEdit;
    }
    if (send) {
      // The key is used up whether or not the trade went out, so a failed check doesn't also
      // trigger the dialog's own handling of Enter.
      SendTrade();
      return TRUE;
    }
  }
  return CFormView::PreTranslateMessage(msg);
}

CString CCardedTeView::GetFieldText(UINT id) const {
  CString text;
  // A control that isn't there reads as an empty text.
  if (const CWnd* field = GetDlgItem(id)) field->GetWindowText(text);
  return text;
}

void CCardedTeView::SetFieldText(UINT id, const CString& text) {
  if (CWnd* field = GetDlgItem(id)) field->SetWindowText(text);
}

void CCardedTeView::FillAccountCombo() {
  auto* accounts = static_cast<CComboBox*>(GetDlgItem(kAccountId));
  if (!accounts || !HasGlobal()) return;
  accounts->ResetContent();
  for (const auto& [name, account] : StationCache().GetAccounts()) {
    if (!name.IsEmpty()) accounts->AddString(name);
  }
}

// The reply field is left out, so the answer to the last booking stays readable while the next
// trade is keyed in.
void CCardedTeView::ClearForm() {
  SetFieldText(kSideId, "");
  SetFieldText(kQuantityId, defaults.quantity);
  SetFieldText(kSymbolId, defaults.symbol);
  SetFieldText(kPriceId, "");
  SetFieldText(kContraId, defaults.contra);
  SetFieldText(kAcronymId, defaults.acronym);
  SetFieldText(kAccountId, defaults.account);
  // Forgetting the symbol makes the next one ask for a quote even if it is the same as before, and
  // a late reply for the old trade no longer matches. A default symbol is likewise asked for once
  // its field is left.
  m_quotedSymbol.Empty();
  UpdateSideColours();
}

void CCardedTeView::OnClearClicked() { ClearForm(); }

// --- The side ------------------------------------------------------------------------------------

void CCardedTeView::OnBought() { SetFieldText(kSideId, LoadResText(kTextCardedBought)); }
void CCardedTeView::OnSold() { SetFieldText(kSideId, LoadResText(kTextCardedSold)); }

// Searches for the side words anywhere in the text, "bought" first: white on blue for it, white on
// red for "sold", and the system's window colours for everything else, an empty field included.
void CCardedTeView::UpdateSideColours() {
  const CString side = GetFieldText(kSideId);
  m_sideText = RGB(255, 255, 255);
  if (!side.IsEmpty() && side.Find(LoadResText(kTextCardedBought)) >= 0) {
    m_sideBack = RGB(0, 0, 255);
  } else if (!side.IsEmpty() && side.Find(LoadResText(kTextCardedSold)) >= 0) {
    m_sideBack = RGB(255, 0, 0);
  } else {
    m_sideText = GetSysColor(COLOR_WINDOWTEXT);
    m_sideBack = GetSysColor(COLOR_WINDOW);
  }
  // The old brush has to be released before the member can take a new one. The field is then
  // repainted, which brings it back to OnCtlColor.
  m_sideBrush.DeleteObject();
  m_sideBrush.CreateSolidBrush(m_sideBack);
  if (m_sideEdit.GetSafeHwnd()) m_sideEdit.Invalidate();
}

HBRUSH CCardedTeView::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  // The brush fills the field and the background colour lies behind the letters, so both must
  // agree. The brush stays owned by the view and must outlive the painting.
  if (wnd && wnd->GetDlgCtrlID() == static_cast<int>(kSideId) && m_sideBrush.GetSafeHandle()) {
    dc->SetTextColor(m_sideText);
    dc->SetBkColor(m_sideBack);
    return static_cast<HBRUSH>(m_sideBrush);
  }
  return CFormView::OnCtlColor(dc, wnd, ctlColor);
}

// --- Pads and the quote --------------------------------------------------------------------------

void CCardedTeView::OnPad(UINT id) {
  // The message map sends the three ids from kQuantityPadId to kContraPadId here, so what is
  // neither quantity nor price is the contra.
  const UINT field =
      id == kQuantityPadId ? kQuantityId : (id == kPricePadId ? kPriceId : kContraId);
  CWnd* edit = GetDlgItem(field);
  if (!edit || !HasGlobal()) return;
  CRect anchor;
  edit->GetWindowRect(&anchor);
  CWndGuard guard(this);
  if (field == kContraId) {
    // The contra takes letters and the slash between its two sides.
    CKeypadDlg pad(anchor, this);
    if (StationWindows().DoModal(&pad, true) != IDOK || !guard.IsAlive()) return;
    SetFieldText(field, pad.entered);
    return;
  }
  CNumpadDlg pad(anchor, field == kPriceId, this);
  // OK replaces the field's whole text with what was entered; any other way out leaves it as it
  // was.
  if (StationWindows().DoModal(&pad, true) != IDOK || !guard.IsAlive()) return;
  SetFieldText(field, pad.entered);
}

void CCardedTeView::OnSymbolKillFocus() {
  CString symbol = GetFieldText(kSymbolId);
  symbol.Trim();
  // Passing through the field without changing the symbol keeps the price already there. Spaces
  // around the symbol make no difference.
  if (symbol == m_quotedSymbol) return;
  m_quotedSymbol = symbol;
  // The old symbol's price must not stand beside the new symbol while the quote is on its way. An
  // emptied symbol clears the price too, but RequestQuote then asks for nothing.
  SetFieldText(kPriceId, "");
  if (m_frame) m_frame->RequestQuote(symbol, true);
}

void CCardedTeView::ApplyQuoteReply(const CQuoteRplyMsg& reply) {
  if (reply.GetQuoteItems().empty() || !HasGlobal()) return;
  const CQuoteItem& item = *reply.GetQuoteItems().front();
  // The clerk may have moved on to another symbol since the request; its price must not be filled
  // from this reply.
  if (item.Sym != m_quotedSymbol) return;
  bool first = false;
  bool second = false;
  const int code = item.MarketCode;
  StationConfig().GetMarketPermission(&code, first, second);
  // Without permission for the item's market the price stays empty and the clerk types it.
  if (!first) return;
  // The last price wins. With a last price of 0 and a close of 150.25 the close is offered, and
  // with neither above 0 the field is left alone.
  if (item.LastPrice > 0) {
    SetFieldText(kPriceId, StationFormatting().FormatPrice(item.LastPrice));
  } else if (item.ClosePrice > 0) {
    SetFieldText(kPriceId, StationFormatting().FormatPrice(item.ClosePrice));
  }
  if (GetFocus() == &m_priceEdit) m_priceEdit.SetSel(0, -1);
}

// --- Booking -------------------------------------------------------------------------------------

bool CCardedTeView::Warn(UINT textId, UINT focusId) {
  XMessageBox(GetSafeHwnd(), LoadResText(textId), LoadResText(kTextCardedTitle), MB_ICONWARNING,
              nullptr);
  // The focus moves only after the box is closed. The constant false lets SendTrade return the
  // warning directly.
  if (CWnd* field = GetDlgItem(focusId)) field->SetFocus();
  return false;
}

void CCardedTeView::OnSendClicked() { SendTrade(); }

// Each early return leaves the form untouched, so the clerk can correct the trade and send again.
// The note, the acronym's move and the clearing follow only after a successful send.
bool CCardedTeView::SendTrade() {
  if (!m_frame || !HasGlobal()) return false;
  CStationSession& session = StationSession();
  carded::STradeEntry entry;
  entry.side = GetFieldText(kSideId);
  entry.quantity = GetFieldText(kQuantityId);
  entry.symbol = GetFieldText(kSymbolId);
  entry.price = GetFieldText(kPriceId);
  entry.account = GetFieldText(kAccountId);
  entry.contra = GetFieldText(kContraId);
  entry.acronym = GetFieldText(kAcronymId);
  const carded::SFault fault = carded::FirstFault(entry);
  // Indexed by carded::Field, so the ids must keep that enum's order: Field::Symbol is 3 and gives
  // kSymbolId. A fault's text of 0 means the entry passed.
  static constexpr UINT kFocusOf[] = {0, kSideId, kQuantityId, kSymbolId, kPriceId, kAccountId};
  if (fault.text != 0) return Warn(fault.text, kFocusOf[static_cast<int>(fault.field)]);
  CWndGuard guard(this);
  // The guard is asked only after a Yes. If the view was destroyed while the question stood open,
  // nothing of it may be used any more.
  if (StationSettings().Misc.TradeMaintCfrm &&
      (XMessageBox(GetSafeHwnd(), LoadResText(kTextCardedConfirm), LoadResText(kTextCardedTitle),
                   MB_YESNO | MB_ICONQUESTION, nullptr) != IDYES ||
       !guard.IsAlive())) {
    return false;
  }
  // Before the login has completed nothing reaches the server: the clerk is told and keeps the
  // form rather than losing the trade.
  if (!session.HasMainConnection() || !session.IsLoggedIn()) {
    return Warn(kTextCardedNotSent, kSendId);
  }
  CTradeMaintRqstMsg request;
  CString symbol = entry.symbol;
  symbol.Trim();
  // The instrument type is needed first because the destination is validated against it.
  const char instrument = StationSymbols().GetInstrumentType(symbol, request.Instrument);
  const CString dest = StationDests().ValidateDestName(LoadResText(kTextCardedDest), instrument);
  carded::BuildTradeRequest(entry, OrvGuiTradeSideStringToCode(entry.side),
                            GetCurrentDateTimeText(), dest, request);
  // Stamping fills in the source fields, so it has to come before the origin's host name and
  // address are copied from them.
  session.StampFromMainConnection(request);
  // The origin is the station's own word for itself; the server must not take it as proof of
  // who booked the trade.
  request.OriginPid = StationCmdLine().OriginPid;
  request.OriginHostName = request.SourceHostName.Get();
  request.OriginIp = request.SourceIp.Get();
  request.SourceThreadId = m_frame->GetWireId();
  // A failed send ends here with the form still filled, and no "sent" note appears.
  if (!session.SendToServer(&request)) return Warn(kTextCardedNotSent, kSendId);
  m_sentNote.ShowDelayed(0);
  if (auto* acronyms = static_cast<CComboBox*>(GetDlgItem(kAcronymId))) {
    CString acronym = entry.acronym;
    acronym.Trim();
    // Keeps the acronyms in order of last use: sending with "ZED" turns "BETA,ACME," into
    // "ZED,BETA,ACME," at the next save.
    if (!acronym.IsEmpty()) CStationWindows::ComboMoveToTop(acronyms, acronym);
  }
  ClearForm();
  return true;
}

bool CCardedTeView::IsSentNoteShown() const {
  return m_sentNote.GetSafeHwnd() && m_sentNote.IsWindowVisible();
}

void CCardedTeView::ShowReply(const CTradeMaintRplyMsg& reply) {
  // Shows the record id from the server's reply. The text stays until the next accepted reply
  // replaces it.
  SetFieldText(kReplyId, FormatResText(kTextCardedBooked, reply.RecordId));
}
