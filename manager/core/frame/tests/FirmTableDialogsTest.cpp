// The firm-table dialogs of a station that has no order server to talk to: what they refuse
// rather than pretend to have sent.

#include <gtest/gtest.h>

#include "manager/core/frame/FirmTableDialogs.h"
#include "manager/core/session/Global.h"
#include "manager/core/session/tests/SessionTestSupport.h"
#include "msglib/orders/AcctAllocMsgs.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/wrappers/TreeCtrl.h"

namespace {

using FirmTableDialogs = SessionTest;

TEST_F(FirmTableDialogs, AllocationOkWithoutAConnectionSaysNothingWasSentAndStaysOpen) {
  ASSERT_FALSE(m_global->HasMainConnection());
  CAcctAllocDlg dialog(*m_global);
  bool stillOpen = false;
  m_dialogs.OnNextDialog([&](CWnd* shown) {
    // A whole scheme, as a list reply would bring it.
    CAcctAllocListRplyMsg reply;
    for (const auto& [child, rate] : {std::pair{"C1", 33.4}, {"C2", 33.3}, {"C3", 33.3}}) {
      CAcctAllocItem* item = reply.Items.AddNew();
      item->Parent = "P1";
      item->Child = child;
      item->Rate = rate;
    }
    dialog.TakeReply(reply);
    ASSERT_EQ(dialog.DescribeTree().size(), 4u);
    m_dialogs.ExpectMessageBox(IDOK, LoadResText(6907));
    ::SendMessage(::GetDlgItem(shown->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
    stillOpen = ::IsWindow(shown->GetSafeHwnd()) != FALSE;
    shown->SendMessage(WM_COMMAND, IDCANCEL);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(stillOpen);
  EXPECT_FALSE(m_dialogs.HasUnusedScript());
}

}  // namespace
