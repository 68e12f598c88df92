/*
 * Hosts the trade form and stands between it and the station. Messages arrive in OnReplyMsg, which
 * passes quotes and accepted bookings to the view and raises a popup for a refused trade. The view
 * asks for quotes through RequestQuote, which hands the frame itself along with the request. The
 * frame's section name decides where frame and view store their settings, so both save paths set
 * it before they call the view.
 */
#include "manager/trading/carded/CardedTeFrame.h"

#include <cstdio>

#include "guilib/TextIds.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/admin/AppSettings.h"
#include "manager/core/frame/FrameHub.h"
#include "manager/core/frame/FrameShared.h"
#include "manager/core/session/ExeReport.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "manager/trading/carded/CardedTeView.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "msglib/orders/TradeMaintMsgs.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/frames/Document.h"

namespace {
constexpr char kCardedTemplateSection[] = "CardedTe-0";
constexpr UINT kTextCardedRefused = 4905;
constexpr UINT kTextCardedRefusedCaption = 4880;
constexpr int kCardedWarningImage = 199;
}  // namespace

IMPLEMENT_DYNCREATE(CCardedTeFrame, CBaseFrame)

BEGIN_MESSAGE_MAP(CCardedTeFrame, CBaseFrame)
ON_WM_CLOSE()
END_MESSAGE_MAP()

CCardedTeFrame::CCardedTeFrame() : CBaseFrame(kKind) {
  SetInstanceSection("CardedTe", HasGlobal() ? StationWindows().GetInstanceNumber(kKind) : 0);
  // The base has listed this window already.
  m_firstOfKind = !HasGlobal() || StationWindows().CountWindows(kKind) <= 1;
}

CCardedTeFrame::~CCardedTeFrame() = default;

CCardedTeView* CCardedTeFrame::GetView() const {
  // Null while there is no active view or it is of another class; callers test for it.
  return dynamic_cast<CCardedTeView*>(GetActiveView());
}

BOOL CCardedTeFrame::PreCreateWindow(CREATESTRUCT& cs) {
  if (HasGlobal()) {
    const CSettingsSection stored = OwnSection();
    int x = 0;
    int y = 0;
    // Both numbers must parse: "40 320" opens at x 40, y 320, while an empty or half-written entry
    // leaves the position the caller chose. Only the place is restored.
    if (std::sscanf(stored.Text("WindowPos").Left(80).GetString(), "%d %d", &x, &y) == 2 &&
        OpensAtSavedPlace(GetSection(), m_firstOfKind)) {
      cs.x = x;
      cs.y = y;
    }
  }
  // The form has a fixed size.
  cs.style &= ~(WS_MAXIMIZEBOX | WS_THICKFRAME);
  return CBaseFrame::PreCreateWindow(cs);
}

void CCardedTeFrame::OnFrameReady() {
  // The layout has to be current before the frame is fitted around the form. FALSE lets the frame
  // grow as well as shrink.
  RecalcLayout();
  if (CCardedTeView* view = GetView()) view->ResizeParentToFit(FALSE);
  const CString title = WithTitleMarks(LoadResText(kTextCardedTitle));
  if (CDocument* doc = GetActiveDocument()) doc->SetTitle(title);
  SetWindowText(title);
}

void CCardedTeFrame::OnClose() {
  if (IsSavingInProgress()) return;
  // Saving comes before the base closes the window, because the acronyms and the position are read
  // from live windows.
  if (WillSaveOnClose()) SaveSettings();
  CBaseFrame::OnClose();
}

void CCardedTeFrame::SaveWindowPos() {
  if (!GetSafeHwnd() || !HasGlobal()) return;
  WriteWindowPos(*this, StationWindows().GetLayoutFileName(), GetSection(), kCardedTemplateSection);
}

void CCardedTeFrame::SaveInstance(int number) {
  // The number must be set first, since the view writes to the section the frame names at that
  // moment. The second view call reaches the template only when the number is 1.
  SetInstanceSection("CardedTe", number);
  if (CCardedTeView* view = GetView()) {
    view->SaveSettings(false);
    view->SaveSettings(true);
  }
  SaveWindowPos();
}

void CCardedTeFrame::SaveSettings() {
  // A window the user closes leaves its defaults and place as the template of the next one.
  SetSection(kCardedTemplateSection);
  if (CCardedTeView* view = GetView()) view->SaveSettings(false);
  SaveWindowPos();
}

void CCardedTeFrame::RequestQuote(const CString& symbol, bool subscribe) {
  if (symbol.IsEmpty() || !HasGlobal()) return;
  CQuoteRqstMsg request;
  request.Level = 1;
  // The same request serves both ways: with `subscribe` false it goes out with Registering off,
  // which ends the subscription.
  request.Registering = subscribe;
  request.SnapQuote = subscribe;
  request.FundamentalData = 1;
  if (StationSettings().General.UseClosePrice) request.SpecialInst = 1;
  request.AddSym(symbol, "*");
  StationHub().SendQuoteRequest(request, this, subscribe, subscribe);
}

void CCardedTeFrame::OnReplyMsg(CBaseMsg* msg) {
  CCardedTeView* view = GetView();
  if (!msg || !view || !HasGlobal()) return;
  bool refused = false;
  switch (msg->MsgType) {
    case MsgTypes::QuoteRplyMsg:
      view->ApplyQuoteReply(*static_cast<CQuoteRplyMsg*>(msg));
      // One snapshot is all the form wants.
      RequestQuote(view->GetQuotedSymbol(), false);
      return;
    case MsgTypes::TradeMaintRqstMsg:
      // The request came back unanswered: the server did not take it.
      refused = true;
      break;
    case MsgTypes::TradeMaintRplyMsg: {
      CTradeMaintRplyMsg reply(msg);
      // A reply that can't be decoded is dropped without a popup. A decoded one counts as refused
      // as soon as it carries a reject reason.
      if (!reply.OrvDecode()) return;
      refused = !reply.RejectReasons.empty();
      if (!refused) view->ShowReply(reply);
      break;
    }
    default:
      return;
  }
  if (!refused) return;
  // Both kinds of refusal end here and show the same fixed texts.
  SExeReportPopup popup;
  popup.FirstLine = LoadResText(kTextCardedRefused);
  popup.Caption = LoadResText(kTextCardedRefusedCaption);
  popup.Image = kCardedWarningImage;
  StationSession().ShowExeReport(popup, nullptr, this);
}
