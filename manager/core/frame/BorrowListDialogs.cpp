/*
 * Runs two borrow-list dialogs over one request and reply pair, told apart by an action letter.
 * The shared base asks for the list names with 'L' when the dialog opens, fills the list choice
 * from the answer and makes sure a list is chosen before a request goes out. The derived dialogs
 * send 'C', 'D' or 'I' for one symbol and 'R' for a reload. Both offer an incoming reply to the
 * base first and read it as an answer of their own only when it did not carry the names.
 */
#include "manager/core/frame/BorrowListDialogs.h"

#include <cstdlib>

#include "guilib/TextIds.h"
#include "guilib/WireText.h"
#include "manager/core/frame/FirmTableDlg.h"
#include "manager/core/session/Global.h"
#include "msglib/admin/HtbConversionMsgs.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/Edit.h"

namespace {
constexpr UINT kTextNoList = 6913;
constexpr UINT kTextReloadCaption = 6912;
constexpr UINT kTextMaintCaption = 6918;
constexpr UINT kTextReloadQuestion = 6914;
constexpr UINT kTextReloadQuestionCaption = 6915;
}  // namespace

CBorrowListDlg::CBorrowListDlg(CGlobal& global, UINT templateId)
    : CDialog(templateId, nullptr), m_global(global) {}

BOOL CBorrowListDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CHtbMaintRqstMsg request;
  request.Action = 'L';
  Send(request);
  return TRUE;
}

void CBorrowListDlg::Send(CHtbMaintRqstMsg& request) {
  // The station is filled in here, so callers set only the action and its fields.
  request.Station = m_global.GetUserId();
  SendOnMainConnection(m_global, request);
}

bool CBorrowListDlg::TakeListNames(CBaseMsg& message) {
  auto& reply = static_cast<CHtbMaintRplyMsg&>(message);
  // Any other action is left untouched for the derived dialog to read.
  if (reply.Action != 'L') return false;
  auto* combo = static_cast<CComboBox*>(GetDlgItem(kListCombo));
  for (const CString& name : reply.ListNames) combo->AddString(name);
  return true;
}

bool CBorrowListDlg::ChosenList(CString& list, UINT caption) {
  GetDlgItemText(kListCombo, list);
  // Trimmed before the test, so a choice of blanks counts as no choice, and the caller gets the
  // name without them.
  list.Trim();
  if (!list.IsEmpty()) return true;
  XMessageBox(GetSafeHwnd(), LoadResText(kTextNoList), LoadResText(caption), MB_OK | MB_ICONWARNING,
              nullptr);
  GotoDlgCtrl(GetDlgItem(kListCombo));
  return false;
}

// ---- Hard-to-borrow list ----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CHtbListMaintDlg, CBorrowListDlg)
ON_BN_CLICKED(CHtbListMaintDlg::kAddChange, OnAddChange)
ON_BN_CLICKED(CHtbListMaintDlg::kDelete, OnDelete)
ON_BN_CLICKED(CHtbListMaintDlg::kLookUp, OnLookUp)
END_MESSAGE_MAP()

CHtbListMaintDlg::CHtbListMaintDlg(CGlobal& global) : CBorrowListDlg(global, kTemplate) {}

void CHtbListMaintDlg::SendSymbol(char action) {
  CString list;
  if (!ChosenList(list, kTextMaintCaption)) return;
  CString symbol;
  GetDlgItemText(kSymbol, symbol);
  symbol.Trim();
  if (symbol.IsEmpty()) {
    XMessageBox(GetSafeHwnd(), LoadResText(kTextAddEmpty), LoadResText(kTextMaintCaption),
                MB_OK | MB_ICONWARNING, nullptr);
    GotoDlgCtrl(GetDlgItem(kSymbol));
    return;
  }
  // A false result ends the send. The broker is checked for 'C' alone, because a delete or a
  // look-up does not carry it.
  if (!RefuseWireBreakers(*this, {kSymbol}, kTextMaintCaption)) return;
  if (action == 'C' && !RefuseWireBreakers(*this, {kLocateBroker}, kTextMaintCaption)) return;
  CHtbMaintRqstMsg request;
  request.Action = action;
  request.ListName = list;
  request.Sym = symbol;
  if (action == 'C') {
    CString limit;
    CString broker;
    GetDlgItemText(kPosLimit, limit);
    GetDlgItemText(kLocateBroker, broker);
    // Not a number: 0.
    request.PosLmt = std::atoi(limit);
    request.LocateBroker = broker;
  }
  Send(request);
}

void CHtbListMaintDlg::TakeReply(CBaseMsg& message) {
  if (TakeListNames(message)) return;
  auto& reply = static_cast<CHtbMaintRplyMsg&>(message);
  CString symbol;
  GetDlgItemText(kSymbol, symbol);
  // A reply for a symbol no longer in the box answers a question nobody is asking. The request
  // went without the blanks around the symbol.
  if (reply.Sym != symbol.Trim()) return;
  SetDlgItemInt(kPosLimit, static_cast<UINT>(reply.PosLmt));
  SetDlgItemText(kLocateBroker, reply.LocateBroker);
  SetDlgItemText(kServerText, reply.Text);
  if (CWnd* edit = GetDlgItem(kSymbol)) {
    GotoDlgCtrl(edit);
    // The whole symbol is selected, so the next one typed replaces it.
    static_cast<CEdit*>(edit)->SetSel(0, -1);
  }
}

// ---- Easy-to-borrow reload --------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CEtbReloadDlg, CBorrowListDlg)
ON_BN_CLICKED(CEtbReloadDlg::kReload, OnReload)
END_MESSAGE_MAP()

CEtbReloadDlg::CEtbReloadDlg(CGlobal& global) : CBorrowListDlg(global, kTemplate) {}

void CEtbReloadDlg::OnReload() {
  CString list;
  if (!ChosenList(list, kTextReloadCaption)) return;
  // Anything but Yes, closing the box included, sends nothing.
  if (XMessageBox(GetSafeHwnd(), FormatResText(kTextReloadQuestion, list.GetString()),
                  LoadResText(kTextReloadQuestionCaption), MB_YESNO | MB_ICONQUESTION,
                  nullptr) != IDYES) {
    return;
  }
  CHtbMaintRqstMsg request;
  request.Action = 'R';
  request.ListName = list;
  Send(request);
}

void CEtbReloadDlg::TakeReply(CBaseMsg& message) {
  if (TakeListNames(message)) return;
  // Whatever is not the list of names is shown as the server's text, and the dialog stays open.
  ShowServerReplyBox(this, static_cast<CHtbMaintRplyMsg&>(message).Text,
                     LoadResText(kTextReloadCaption), MB_OK | MB_ICONINFORMATION);
}
