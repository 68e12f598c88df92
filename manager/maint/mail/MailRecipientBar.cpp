/*
 * Lets the user choose the recipient, checks the message and hands it to the main connection. The
 * text of the kind list is the single source of the recipient type: GetRecipientType derives the
 * code from it, and both EnableStation and SendMail go by that code. The message text is fetched
 * from the out-box through m_frame, so SetFrame has to come before sending or clearing. The right
 * button feeds m_drag, which either moves the frame or reports a click that opens the window's
 * menu.
 */
#include "manager/maint/mail/MailRecipientBar.h"

#include "guilib/TextIds.h"
#include "manager/admin/QxCmdLineInfo.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/maint/mail/MailEntries.h"
#include "manager/maint/mail/MailMsgFrame.h"
#include "manager/maint/mail/MailViews.h"
#include "msglib/admin/MailMsgs.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/ComboBox.h"

namespace {

constexpr UINT kTextChooseRecipient = 6216;
constexpr UINT kTextEnterStation = 6217;
constexpr UINT kTextNothingToSend = 6218;
constexpr UINT kCmdCloseMailWindow = 32905;
// The window's own commands, as its system menu has them.
constexpr std::pair<UINT, UINT> kMailSystemCommands[] = {
    {2607, SC_RESTORE}, {2608, SC_MOVE}, {2609, SC_SIZE}, {2610, SC_MINIMIZE}, {2611, SC_MAXIMIZE}};

}  // namespace

IMPLEMENT_DYNAMIC(CMailRecipientDlgBar, CDialogBar)

BEGIN_MESSAGE_MAP(CMailRecipientDlgBar, CDialogBar)
ON_CBN_SELCHANGE(CMailRecipientDlgBar::kKindList, OnKindChanged)
ON_WM_RBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

BOOL CMailRecipientDlgBar::Create(CWnd* parent, UINT templateId, UINT style, UINT barId) {
  if (!CDialogBar::Create(parent, templateId, style, barId)) return FALSE;
  // The combo box exists only once the base class has created the dialog, so it can be attached no
  // earlier.
  m_station.SubclassDlgItem(kStationCombo, this);
  m_station.SetAutoComplete(true);
  return TRUE;
}

// The bar must have been created, as the list is one of its controls. With four kinds index 3 is
// selected; without a login the type is 0, which leaves one kind, index 0, in a disabled list.
void CMailRecipientDlgBar::FillKinds() {
  auto* kinds = static_cast<CComboBox*>(GetDlgItem(kKindList));
  if (!kinds) return;
  kinds->ResetContent();
  const char stationType = HasGlobal() ? StationSession().GetLoginStationType() : 0;
  const std::vector<MailEntries::SRecipientKind> offered = MailEntries::RecipientKinds(stationType);
  for (const MailEntries::SRecipientKind& kind : offered) {
    kinds->AddString(LoadResText(kind.text));
  }
  // One station is chosen first; a station that may write to it only has nothing to choose.
  kinds->SetCurSel(static_cast<int>(offered.size()) - 1);
  kinds->EnableWindow(offered.size() > 1);
  // Selecting from code sends no selection-change notification, so OnKindChanged does not run and
  // the station box is set here.
  EnableStation();
}

char CMailRecipientDlgBar::GetRecipientType() const {
  CString text;
  GetDlgItemText(kKindList, text);
  return MailEntries::RecipientCodeOf(text);
}

CString CMailRecipientDlgBar::GetStation() const {
  CString station;
  GetDlgItemText(kStationCombo, station);
  station.Trim();
  // Station ids are capitals, whatever was typed.
  return station.MakeUpper();
}

void CMailRecipientDlgBar::OfferStation(const CString& station) {
  if (!m_station.GetSafeHwnd() || station.IsEmpty()) return;
  if (HasGlobal() && station == StationSession().GetUserId()) return;
  // The search covers the whole list and ignores case, so an id offered again by a later page is
  // not added twice.
  if (m_station.FindStringExact(-1, station) < 0) m_station.AddString(station);
}

bool CMailRecipientDlgBar::IsStationWindow(HWND h) const {
  // The focus is usually in the edit field inside the combo box, so its child windows count as
  // well.
  return h && m_station.GetSafeHwnd() &&
         (h == m_station.GetSafeHwnd() || ::IsChild(m_station.GetSafeHwnd(), h));
}

void CMailRecipientDlgBar::EnableStation() {
  const bool one = GetRecipientType() == 'T';
  for (int id : {kStationCombo, kStationLabel}) {
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(one);
  }
}

void CMailRecipientDlgBar::OnKindChanged() { EnableStation(); }

// Checks the kind, then the station, then the text, and stops at the first one missing, so the
// user gets one message at a time.
bool CMailRecipientDlgBar::SendMail() {
  const auto refuse = [&](UINT text, CWnd* focus) {
    XMessageBox(GetSafeHwnd(), LoadResText(text), LoadResText(kTextMessenger),
                MB_OK | MB_ICONWARNING, nullptr);
    if (focus) focus->SetFocus();
    return false;
  };
  const char type = GetRecipientType();
  if (type == 0) return refuse(kTextChooseRecipient, GetDlgItem(kKindList));
  const CString station = GetStation();
  // The station matters for type 'T' only; a name left in the disabled box neither blocks a mail
  // to a group nor travels with it.
  if (type == 'T' && station.IsEmpty()) return refuse(kTextEnterStation, &m_station);
  CMailOutView* outBox = m_frame ? m_frame->GetOutView() : nullptr;
  const CString text = MailEntries::WireText(outBox ? outBox->GetText() : CString());
  if (text.IsEmpty()) return refuse(kTextNothingToSend, outBox);

  if (HasGlobal() && StationSession().HasMainConnection()) {
    CStationSession& session = StationSession();
    const CString& originPid = StationCmdLine().OriginPid;
    CNewMailMsg mail;
    mail.Text = text;
    mail.StationType = type;
    // An origin given on the command line takes precedence over the id of the logged-in user.
    mail.OriginPid = originPid.IsEmpty() ? session.GetUserId() : originPid;
    if (type == 'T') mail.Stations.push_back(station);
    session.StampFromMainConnection(mail);
    session.SendToServer(&mail);
  }
  m_station.AddStringToHistory();
  return true;
}

void CMailRecipientDlgBar::NewMessage() {
  auto* kinds = static_cast<CComboBox*>(GetDlgItem(kKindList));
  // A station that may write to one station only keeps that choice.
  if (kinds) {
    // The search gives a negative index when the list does not offer everyone, and the selection
    // then stays as it was.
    const int everyone = kinds->FindStringExact(-1, LoadResText(kTextKindEveryone));
    if (everyone >= 0) kinds->SetCurSel(everyone);
  }
  SetDlgItemText(kStationCombo, "");
  EnableStation();
  if (m_frame && m_frame->GetOutView()) m_frame->GetOutView()->Clear();
}

void CMailRecipientDlgBar::OnRButtonDown(UINT, CPoint point) {
  m_drag.OnHeaderMouse(kHeaderRightDown, point, *this, m_frame, nullptr);
}

// Only moves made while the drag is pressed belong to it; others get the usual handling.
void CMailRecipientDlgBar::OnMouseMove(UINT flags, CPoint point) {
  if (!m_drag.IsPressed()) {
    CDialogBar::OnMouseMove(flags, point);
    return;
  }
  m_drag.OnHeaderMouse(kHeaderMouseMove, point, *this, m_frame, nullptr);
}

void CMailRecipientDlgBar::OnRButtonUp(UINT, CPoint point) {
  // Filled only when the release counts as a click, so the end of a drag opens no menu.
  std::optional<CPoint> click;
  m_drag.OnHeaderMouse(kHeaderRightUp, point, *this, m_frame, &click);
  if (click) ShowWindowMenu(*click);
}

void CMailRecipientDlgBar::ShowWindowMenu(CPoint screen) {
  if (!m_frame) return;
  CMenu popup;
  CMenu bar;
  if (!popup.CreatePopupMenu() || !bar.LoadMenu(CMailMsgFrame::kTemplate)) return;
  // The menu bar's popups, under the names they have there.
  while (bar.GetMenuItemCount() > 0) {
    CString name;
    bar.GetMenuString(0, name, MF_BYPOSITION);
    CMenu* sub = bar.GetSubMenu(0);
    const HMENU handle = sub ? sub->GetSafeHmenu() : nullptr;
    // RemoveMenu takes the popup off the bar without destroying it. Its handle can therefore be
    // hung into the new menu, which then destroys it, and index 0 is the next popup in the
    // following round.
    bar.RemoveMenu(0, MF_BYPOSITION);
    if (handle) popup.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(handle), name);
  }
  popup.AppendMenu(MF_SEPARATOR);
  CMenu window;
  if (window.CreatePopupMenu()) {
    for (const auto& [text, command] : kMailSystemCommands) {
      window.AppendMenu(MF_STRING, command, LoadResText(text));
    }
    window.AppendMenu(MF_SEPARATOR);
    window.AppendMenu(MF_STRING, SC_CLOSE, LoadResText(kTextQuoteClose));
    // Detach gives the handle up to the popup menu; otherwise the destructor of `window` would
    // destroy a menu that is still in use.
    popup.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(window.Detach()),
                     LoadResText(kTextWindowMenu));
  }
  popup.AppendMenu(MF_SEPARATOR);
  popup.AppendMenu(MF_STRING, kCmdCloseMailWindow, LoadResText(kTextCloseWindowMenu));
  popup.AppendMenu(MF_SEPARATOR);
  popup.AppendMenu(MF_STRING, ID_APP_EXIT, LoadResText(kTextExitMenu));
  // The frame is the owner, so the chosen command goes to it and not to the bar.
  popup.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, m_frame);
}
