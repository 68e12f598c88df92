/*
 * Keeps the market scanner's view fed from the quote server. A request empties the rows, registers
 * the frame for pushed events and asks for the list; the reply and the later pushes then go to the
 * view. Incoming messages only set a dirty mark, which the fast timer turns into one redraw
 * however many came since the last tick.
 */
#include "guilib/settings/SettingsSection.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/market/scanner/ScannerWindow.h"
#include "msglib/marketdata/ScannerMsg.h"
#include "msglib/marketdata/ScannerMsgs.h"

namespace {
constexpr int kScannerWidth = 305;
constexpr int kScannerHeight = 600;
constexpr const char* kScannerObject = "-SCANNER-";
}  // namespace

IMPLEMENT_DYNCREATE(CScannerFrame, CMarketFrame)

CScannerFrame::CScannerFrame()
    : CMarketFrame(kKind, "Scanner", kTemplate, CSize(kScannerWidth, kScannerHeight)) {}

CScannerFrame::~CScannerFrame() = default;

void CScannerFrame::OnFrameReady() {
  CMarketFrame::OnFrameReady();
  SetWindowTitle(CString());
  RequestScanner();
}

void CScannerFrame::RefreshView() { RequestScanner(); }

void CScannerFrame::RequestScanner() {
  // Without a view, or before HasGlobal is true, nothing is registered or sent.
  if (!m_view || !HasGlobal()) return;
  m_view->Rows().ResetAll();
  m_view->RedisplayRows();
  // Registered before the request goes out, so the frame is already listed for pushes when the
  // server begins to answer.
  StationCache().RegTable.Register(kScannerObject, MsgTypes::ScannerMsg, this);
  // Asked every time: the reply is the list's new start.
  CScannerRqstMsg request;
  request.Object = kScannerObject;
  request.Registering = 1;
  StationSession().SendToQuoteServer(request, request.Object, this, true);
}

void CScannerFrame::OnUpdateMsg(CBaseMsg* msg, void*) {
  if (!msg || !m_view) return;
  m_dirty = true;
  if (msg->MsgType == MsgTypes::StationConfigMsg) {
    // A station configuration message starts the whole list over, rows emptied first.
    RequestScanner();
  } else if (msg->MsgType == MsgTypes::ScannerMsg) {
    if (const auto* event = dynamic_cast<const CScannerMsg*>(msg)) m_view->OnScannerMsg(*event);
  }
}

void CScannerFrame::OnReplyMsg(CBaseMsg* msg) {
  if (!msg || !m_view) return;
  m_dirty = true;
  if (msg->MsgType != MsgTypes::ScannerRplyMsg) return;
  if (const auto* reply = dynamic_cast<const CScannerRplyMsg*>(msg)) m_view->OnScannerReply(*reply);
}

void CScannerFrame::OnFastTimer2() {
  if (!m_dirty || !m_view) return;
  // Cleared before the redraw, so a mark set during it survives to the next tick.
  m_dirty = false;
  m_view->RedisplayRows();
}

void CScannerFrame::OnSettingsChanged(const SSettingsChange& change) {
  CMarketFrame::OnSettingsChanged(change);
  if (m_view) m_view->ReformatRows();
}

void CScannerFrame::SaveInstance(int number) {
  if (!m_view) return;
  UseInstanceSection(number);
  m_view->SaveSettings(false);
  m_view->SaveSettings(true);
}

void CScannerFrame::SaveSettings() {
  // Closed by the trader: the next new window starts from this one.
  if (!m_view) return;
  // The template's section is chosen here, not a numbered instance's, and it must be set before
  // the view saves.
  SetSection(TemplateSection());
  m_view->SaveSettings(false);
}
