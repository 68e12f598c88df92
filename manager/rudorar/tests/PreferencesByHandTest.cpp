// The station's preferences worked by hand on screen: the sheet opened from the main window's
// menu bar, a page picked by a click in its tree, fields typed into and boxes clicked through the
// presenter, and what OK leaves in the profile files and the settings object.

#include <gtest/gtest.h>

#include <vector>

#include "manager/core/frame/MainFrame.h"
#include "manager/core/session/Global.h"
#include "manager/rudorar/tests/SessionOnScreen.h"
#include "manager/trading/hotkeys/OeSettingsSheet.h"
#include "manager/trading/settings/GsQuotesPg.h"
#include "platform-qt/tests/ScreenInput.h"
#include "platform/profile/Profile.h"
#include "platform/ui/core/WindowManager.h"

namespace {

namespace si = screen_input;

class PreferencesByHand : public SessionOnScreen {
 protected:
  void SetUp() override {
    SessionOnScreen::SetUp();
    m_main = LogInMainWindow(CRect(40, 40, 1240, 440));
    ASSERT_NE(m_main, nullptr);
  }

  HWND Item(CWnd* dialog, int id) { return ::GetDlgItem(dialog->GetSafeHwnd(), id); }
  bool Click(CWnd* dialog, int id) { return si::ClickControl(*m_presenter, Item(dialog, id)); }
  // A click on the tree item captioned `text` (under any group), as the trader picks a page.
  bool ClickTreeItem(COeSettingsSheet& sheet, const char* text) {
    COrvTreeCtrl* tree = sheet.GetPageTreeControl();
    if (!tree) return false;
    std::vector<HTREEITEM> items{tree->GetRootItem()};
    while (!items.empty()) {
      HTREEITEM item = items.back();
      items.pop_back();
      if (!item) continue;
      items.push_back(tree->GetNextSiblingItem(item));
      items.push_back(tree->GetChildItem(item));
      if (tree->GetItemText(item) != text) continue;
      CRect place;
      if (!tree->GetItemRect(item, &place, TRUE)) return false;
      const CPoint origin = WindowManager::Get().ClientOrigin(tree->GetSafeHwnd());
      return si::ClickAt(
          *m_presenter, tree->GetSafeHwnd(),
          CPoint(origin.x + place.CenterPoint().x, origin.y + place.CenterPoint().y));
    }
    return false;
  }
  CString Stored(const char* section, const char* key) {
    return GetProfileText(m_global->GetLayoutFileName(), section, key, "<none>");
  }
};

TEST_F(PreferencesByHand, TheQuotesPageIsTypedIntoAndOkWritesItsKeys) {
  m_global->Settings.General.VolThousands = false;
  m_global->Settings.General.ESignalQuotes = false;
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto& sheet = *dynamic_cast<COeSettingsSheet*>(dialog);
    CGsQuotesPg& page = sheet.m_quotesPage;
    ASSERT_TRUE(ClickTreeItem(sheet, "Quotes"));
    ASSERT_EQ(sheet.GetActivePage(), &page);
    // The threshold wakes with its box.
    EXPECT_FALSE(::IsWindowEnabled(Item(&page, CGsQuotesPg::kVolThreshold)));
    EXPECT_TRUE(Click(&page, CGsQuotesPg::kVolThousands));
    EXPECT_TRUE(::IsWindowEnabled(Item(&page, CGsQuotesPg::kVolThreshold)));
    EXPECT_TRUE(si::ReplaceText(*m_presenter, Item(&page, CGsQuotesPg::kVolThreshold), "2500000"));
    EXPECT_TRUE(Click(&page, CGsQuotesPg::kFeedQuotes));
    EXPECT_TRUE(si::TypeInto(*m_presenter, Item(&page, CGsQuotesPg::kFeedUser), "desk7"));
    EXPECT_TRUE(si::TypeInto(*m_presenter, Item(&page, CGsQuotesPg::kFeedPassword), "pw7"));
    EXPECT_TRUE(Click(&sheet, IDOK));
  });
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, m_main->GetSafeHwnd(),
                                    CMainFrame::kCmdSettings));
  EXPECT_TRUE(m_dialogs.Failures().empty())
      << (m_dialogs.Failures().empty() ? "" : m_dialogs.Failures().front().Str());
  EXPECT_FALSE(m_dialogs.HasUnusedScript());
  EXPECT_EQ(Stored("General", "VolThousands"), "1");
  EXPECT_EQ(Stored("General", "VolThreshold"), "2500000");
  EXPECT_EQ(Stored("General", "ESignalQuotes"), "1");
  EXPECT_EQ(Stored("General", "ESignalUsername"), "desk7");
  EXPECT_EQ(Stored("General", "ESignalPassword"), "<none>");
  EXPECT_EQ(m_global->Settings.General.VolThreshold, 2500000);
  EXPECT_EQ(m_global->Settings.General.ESignalPassword, "pw7");
}

}  // namespace
