#include "manager/core/session/GlobalOrderHost.h"

#include <algorithm>

#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/frame/BaseFrame.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/session/Global.h"
#include "msglib/marketdata/ConnectionMsgs.h"
#include "msglib/orders/OrderMsg.h"
#include "platform/loop/MsgLoop.h"
#include "platform/ui/frames/MessageBox.h"
#include "socketlib/DataSocket.h"

namespace {

constexpr std::uint32_t kOwnBookEntitlement = 1u << 24;

}  // namespace

bool CGlobalOrderHost::CanSwipe() const {
  const auto& lists = m_global.Settings.MultiLists;
  return lists.count("[SWIPE]") != 0 || lists.count("SWIPE") != 0;
}

bool CGlobalOrderHost::HasBookEntitlement() const {
  return (m_global.StationCfg.QuoteEntitlement0 & kOwnBookEntitlement) != 0;
}

bool CGlobalOrderHost::IsBrazilSymbol(const CString& sym) const {
  return m_global.CSymbolTests::IsBrazilSymbol(sym, true);
}

CString CGlobalOrderHost::MakeTempId() {
  return m_tempIds.Make(m_global.GetUserId(), GetClock().Now());
}

const CStationCfg* CGlobalOrderHost::GetStation() const { return &m_global.StationCfg; }

CString CGlobalOrderHost::GetAppTitle() const { return m_global.GetAppTitle(); }

bool CGlobalOrderHost::IsDomeAllowed() const { return m_global.IsDomeAllowed(); }

bool CGlobalOrderHost::IsOptionsOeAllowed() const { return m_global.IsOptionsOeAllowed(); }

bool CGlobalOrderHost::IsJapanSymbol(const CString& sym) const {
  return m_global.CSymbolTests::IsJapanSymbol(sym, true);
}

int CGlobalOrderHost::GetFrameId(CBaseFrame* window) const {
  return window ? window->GetWireId() : 0;
}

bool CGlobalOrderHost::IsFrameOpen(CBaseFrame* window) const {
  if (window == nullptr) return false;
  if (window == static_cast<CBaseFrame*>(m_global.GetMainWindow())) return true;
  const auto& frames = const_cast<CGlobal&>(m_global).GetFrameList();
  return std::find(frames.begin(), frames.end(), window) != frames.end();
}

void CGlobalOrderHost::WaitForNextSecond(unsigned /*textId*/) {
  CMsgLoop* loop = CMsgLoop::Current();
  const OrvTime second = GetClock().Now();
  if (loop == nullptr) return;
  loop->PumpUntil([second] { return GetClock().Now() != second; }, 1100);
}

HWND CGlobalOrderHost::OwnerOf(CMsgSubscriber* program, CBaseFrame* window) const {
  // A program's question comes over the main window: its own windows are not ours to own.
  if (program) return m_global.GetMainWnd();
  if (window && window->GetSafeHwnd()) return window->GetSafeHwnd();
  return m_global.GetMainWnd();
}

void CGlobalOrderHost::BringToFront(CBaseFrame* window) {
  CWnd* target =
      window && window->GetSafeHwnd() ? static_cast<CWnd*>(window) : m_global.GetMainWindow();
  if (target && target->GetSafeHwnd()) target->BringWindowToTop();
}

bool CGlobalOrderHost::AskYesNo(CMsgSubscriber* program, CBaseFrame* window, const CString& text,
                                const CString& caption) {
  return XMessageBox(OwnerOf(program, window), text, caption,
                     MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, nullptr) == IDYES;
}

void CGlobalOrderHost::SendGeneralMsgToLocal(int action, CMsgSubscriber* program) {
  auto* connection = dynamic_cast<CDataSocket*>(program);
  // A program that has gone meanwhile hears nothing; without one every program hears it.
  if (program && !m_global.IsLocalClient(connection)) return;
  m_global.SendGeneralMsgToLocal(action, connection);
}

void CGlobalOrderHost::ShowOrderReport(CMsgSubscriber* program, CBaseFrame* window,
                                       const CString& text, const CString& summary,
                                       const CString& caption) {
  const CString body = summary.IsEmpty() ? text : text + "\n\n" + summary;
  XMessageBox(OwnerOf(program, window), body, caption, MB_OK | MB_ICONWARNING, nullptr);
}

void CGlobalOrderHost::ReportSwipeEnd(int requester, const CString& text, const CString& summary) {
  for (const auto& client : m_global.GetLocalClients()) {
    if (requester != 0 && static_cast<int>(client->ThreadId) == requester) {
      ShowOrderReport(client.get(), nullptr, text, summary, m_global.GetAppTitle());
      return;
    }
  }
  if (CBaseFrame* frame = m_global.FindFrameByWireId(requester)) {
    ShowOrderReport(nullptr, frame, text, summary, m_global.GetAppTitle());
  }
}

void CGlobalOrderHost::SendOrder(COrderMsg& order, CBaseFrame* window, CQuoteInfo* quote) {
  m_global.FrameHub.SendOrder(&order, window, quote, true);
}

int CGlobalOrderHost::PercentOfQuantity(int quantity, double percent) const {
  return m_global.CFormatting::PercentOfQuantity(quantity, percent);
}

double CGlobalOrderHost::ParsePriceText(const CString& text, const CQuoteInfo* quote) const {
  const double price = m_global.CFormatting::ParsePriceText(text, quote, nullptr);
  // A malformed text reads as no price at all.
  return price < 0 ? 0 : price;
}

CString CGlobalOrderHost::OrderMsgPriceText(const COrderMsg& order) const {
  return CFormatting::OrderMsgPriceText(order, true);
}
