// A locate answer of the order server in a logged-in station, worked through the presenter: an
// offer accepted with its button sends the offered shares back with the accept reason, a
// rejection shows one button and sends nothing, Escape on an offer declines it, every answer
// opens a dialog of its own, and an answer for another station opens none.

#include <gtest/gtest.h>

#include <vector>

#include "manager/market/locate/LocateOfferDlg.h"
#include "manager/rudorar/tests/SessionOnScreen.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderUpdateMsg.h"
#include "platform-qt/tests/ScreenInput.h"

namespace {

class LocateOfferOnScreen : public SessionOnScreen {
 protected:
  void PushAnswer(int recordId, std::vector<MsgReasons> reasons, const CString& station) {
    COrderUpdateMsg update;
    update.MsgType = MsgTypes::BulletOrderUpdateMsg;
    for (const MsgReasons reason : reasons) update.AddReason(reason);
    update.RecordId = recordId;
    update.Station = station;
    update.Acct = "DEMO1";
    update.Object = "DEMO1";
    update.Sym = "GME";
    update.Side = 'B';
    update.Qty = 500;
    update.OfferQty = 300;
    update.OfferPrice = 0.05;
    update.OrderTime = "20261216093000";
    update.Instrument = 'B';
    m_orderServer->Push(update);
  }

  static const std::vector<CLocateOfferDlg*>& Dialogs() { return CLocateOfferDlg::OpenDialogs(); }

  bool Click(CLocateOfferDlg& dialog, UINT button) {
    return screen_input::ClickControl(*m_presenter, dialog.GetDlgItem(button)->GetSafeHwnd());
  }
};

TEST_F(LocateOfferOnScreen, AnOfferIsAcceptedOrDeclinedAndARejectionOnlyShown) {
  ASSERT_NE(LogInMainWindow(CRect(20, 20, 700, 220)), nullptr);
  const CString station = m_global->GetUserId();
  const std::size_t sentBefore = m_orderServer->GetOrderMsgs().size();

  // An answer for another station opens nothing; an offer for this one opens its dialog.
  PushAnswer(71, {MsgReasons::LocateOffer}, "OTHER");
  PushAnswer(72, {MsgReasons::LocateOffer, MsgReasons::LocateReject}, station);
  ASSERT_TRUE(WaitFor([&] { return Dialogs().size() == 1u; }));
  CLocateOfferDlg& offer = *Dialogs().front();
  EXPECT_EQ(offer.GetUpdate().RecordId, 72);
  EXPECT_TRUE(offer.GetDlgItem(IDCANCEL)->IsWindowVisible()) << "an offer takes both buttons";
  CString offered;
  offer.GetDlgItemText(CLocateOfferDlg::kOfferQty, offered);
  EXPECT_EQ(offered, "300");
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, offer.GetSafeHwnd(), ScreenshotFolder() / "locate-offer.png");

  // Accepted: the offered 300 of the 500 asked go back with the accept reason alone.
  ASSERT_TRUE(Click(offer, IDOK));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() == sentBefore + 1; }));
  const COrderMsg& accepted = m_orderServer->GetOrderMsgs().back();
  EXPECT_TRUE(accepted.IsReason(MsgReasons::LocateAccept));
  EXPECT_EQ(accepted.Reasons.size(), 1u) << "the accept reason alone";
  EXPECT_EQ(accepted.Qty, 300);
  EXPECT_TRUE(Dialogs().empty()) << "the dialog closed and freed itself";

  // A rejection: one button, which sends nothing.
  PushAnswer(73, {MsgReasons::LocateReject}, station);
  ASSERT_TRUE(WaitFor([&] { return Dialogs().size() == 1u; }));
  CLocateOfferDlg& rejection = *Dialogs().front();
  EXPECT_FALSE(rejection.GetDlgItem(IDCANCEL)->IsWindowVisible());
  CString button;
  rejection.GetDlgItemText(IDOK, button);
  EXPECT_EQ(button, "OK");
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, rejection.GetSafeHwnd(),
                    ScreenshotFolder() / "locate-rejected.png");
  ASSERT_TRUE(Click(rejection, IDOK));
  EXPECT_TRUE(Dialogs().empty());

  // Two offers, two dialogs; Escape on the first declines it, the close box of the second
  // sends nothing.
  PushAnswer(74, {MsgReasons::LocateOffer}, station);
  PushAnswer(75, {MsgReasons::LocateOffer}, station);
  ASSERT_TRUE(WaitFor([&] { return Dialogs().size() == 2u; }));
  ASSERT_TRUE(
      screen_input::PressKey(*m_presenter, Dialogs().front()->GetSafeHwnd(), Qt::Key_Escape));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() == sentBefore + 2; }));
  EXPECT_TRUE(m_orderServer->GetOrderMsgs().back().IsReason(MsgReasons::LocateDecline));
  EXPECT_EQ(m_orderServer->GetOrderMsgs().back().Reasons.size(), 1u);
  ASSERT_EQ(Dialogs().size(), 1u);
  Dialogs().front()->SendMessage(WM_CLOSE);
  EXPECT_TRUE(Dialogs().empty());
  Advance(500);
  EXPECT_EQ(m_orderServer->GetOrderMsgs().size(), sentBefore + 2);
}

}  // namespace
