// The windows the session opens and keeps: the rights-gated lists, the windows of a saved layout
// reopened at start-up and saved with a named layout, and the main window's tool bars after the
// station's rights are known.

#include <filesystem>
#include <vector>

#include "manager/admin/IniText.h"
#include "manager/core/frame/AcctListFrame.h"
#include "manager/core/frame/GroupRiskFrame.h"
#include "manager/core/frame/TraderListFrame.h"
#include "manager/core/session/tests/SessionTestSupport.h"
#include "platform/res/ResourceCatalog.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/WinDefs.h"

namespace {

constexpr char kLayoutFile[] = ".\\$OrvLast.ini";

// A window that counts the numbers it was saved under.
class CSavedFrame : public CBaseFrame {
 public:
  CSavedFrame(int kind, std::vector<int>& saved) : CBaseFrame(kind), m_saved(saved) {
    Create(nullptr, "Saved");
  }
  void SaveInstance(int number) override { m_saved.push_back(number); }

 private:
  std::vector<int>& m_saved;
};

CString TitleOf(const CBaseFrame* frame) {
  CString title;
  frame->GetWindowText(title);
  return title;
}

}  // namespace

class SessionWindows : public SessionTest {};

TEST_F(SessionWindows, TheAccountAndTraderListsOpenOnlyWithTheirRightsAndOnceEach) {
  struct Case {
    const char* who;
    std::uint32_t features2;
    bool supervisor;
    bool acctList;
    bool traderList;
  };
  const Case cases[] = {
      {"plain station", 0, false, false, false},
      {"account list right", 0x200, false, true, false},
      {"trader list right", 0x400, false, false, true},
      {"supervisor station", 0, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.who);
    m_global->StationCfg.Features2 = c.features2;
    m_global->SetLoginStationTypeForTest(c.supervisor ? 'S' : 'T');
    CBaseFrame* accounts = m_global->OpenAcctListWindow();
    CBaseFrame* traders = m_global->OpenTraderListWindow();
    ASSERT_EQ(accounts != nullptr, c.acctList);
    ASSERT_EQ(traders != nullptr, c.traderList);
    if (accounts) {
      EXPECT_EQ(accounts->GetKind(), 117);
      EXPECT_EQ(TitleOf(accounts), "Accounts");
      EXPECT_EQ(m_global->OpenAcctListWindow(), accounts) << "the open one comes to the front";
      accounts->CloseWithoutSaving();
    }
    if (traders) {
      EXPECT_EQ(traders->GetKind(), 110);
      EXPECT_EQ(m_global->OpenTraderListWindow(), traders);
      traders->CloseWithoutSaving();
    }
    EXPECT_EQ(m_global->CountWindows(117) + m_global->CountWindows(110), 0);
  }
}

TEST_F(SessionWindows, GroupRiskWindowsOpenUpToTheLiteLayoutsWindowLimit) {
  m_global->StationCfg.Features3 = 0x20;
  m_global->StationCfg.MaxWndPerType = 2;
  CBaseFrame* first = m_global->OpenGroupRiskWindow();
  CBaseFrame* second = m_global->OpenGroupRiskWindow();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(m_global->OpenGroupRiskWindow(), first) << "the limit brings the first to the front";
  EXPECT_EQ(m_global->CountWindows(CGroupRiskFrame::kKind), 2);
}

TEST_F(SessionWindows, TheSavedWindowsReopenOnceAndKindsThisStationCannotOpenArePassedOver) {
  MainFrame();
  m_global->StationCfg.Features2 = 0x200;
  // 999 is no kind of this station; the trader list is a right this station lacks.
  ASSERT_TRUE(WriteIniString("ZevIdav", "OpenApps", "117 999 146 110 146", kLayoutFile));
  m_global->RestoreOpenApps();
  EXPECT_TRUE(m_global->AreStartupWindowsDone());
  EXPECT_EQ(m_global->CountWindows(CAcctListFrame::kKind), 1);
  EXPECT_EQ(m_global->CountWindows(CGroupRiskFrame::kKind), 2);
  EXPECT_EQ(m_global->CountWindows(CTraderListFrame::kKind), 0);
  m_global->RestoreOpenApps();
  EXPECT_EQ(m_global->CountWindows(CGroupRiskFrame::kKind), 2) << "once per run";
}

TEST_F(SessionWindows, ANamedLayoutWithoutProgramsSavesEveryWindowAndTakesTheLayoutFile) {
  MainFrame();
  m_global->CmdLine.Pid = kUser;
  std::vector<int> saved;
  new CSavedFrame(116, saved);
  new CSavedFrame(146, saved);
  new CSavedFrame(116, saved);
  std::filesystem::create_directory("Layouts");
  m_dialogs.ExpectMessageBox(IDOK, "The layout was saved to Desk.lyt");
  m_global->SaveNamedLayout(".\\Layouts\\Desk.lyt");
  EXPECT_FALSE(m_dialogs.HasUnusedScript());

  EXPECT_EQ(saved, (std::vector<int>{1, 1, 2})) << "each kind numbers its own windows";
  EXPECT_EQ(GetIniString("ZevIdav", "OpenApps", "", kLayoutFile, 1024), "116 146 116");
  EXPECT_EQ(GetIniString("ZevIdav", "OpenApps", "", ".\\Layouts\\Desk.lyt", 1024), "116 146 116");
  EXPECT_EQ(TitleOf(&MainFrame()), CString(kUser) + " - [Desk.lyt] ");
  EXPECT_FALSE(m_global->IsLayoutSaving());
  EXPECT_EQ(m_global->GetFrameList().size(), 3u) << "saving a layout closes nothing";
}

TEST_F(SessionWindows, TheToolBarsShowTheButtonsOfTheStationsRightsOnce) {
  // The main window's bars: 26 buttons, those of rights hidden until the rights are known.
  const std::vector<UINT> rightsButtons = {33329, 33169, 33167, 33259, 32929, 33359};
  ToolBarTemplate bar;
  bar.id = CMainFrame::kToolBarTemplate;
  for (UINT i = 0; i < 20; ++i) bar.buttons.push_back(40000 + i);
  bar.buttons.insert(bar.buttons.end(), rightsButtons.begin(), rightsButtons.end());
  ResLoadError error;
  std::unique_ptr<ResourceCatalog> pack = LoadResourceModule("MgrRes_ENG", &error);
  ASSERT_TRUE(pack);
  ASSERT_TRUE(pack->AddToolBar(bar));
  SetResourceModule(std::shared_ptr<const ResourceCatalog>(std::move(pack)));
  CMainFrame& main = MainFrame();
  for (int i = 0; i < 2; ++i) {
    ASSERT_NE(main.GetToolBar(i), nullptr);
    ASSERT_EQ(main.GetToolBar(i)->GetCount(), 26);
    for (UINT id : rightsButtons) main.GetToolBar(i)->GetToolBarCtrl().HideButton(id);
  }

  // The portfolio command and the ladder, not the options windows nor the Brazilian futures.
  m_global->StationCfg.Features2 = 0x80000;
  m_global->StationCfg.Features = 1u << 12;
  m_global->AdjustMenusForRights();
  m_global->StationCfg.Features |= 1u << 20;
  m_global->AdjustMenusForRights();
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    CToolBarCtrl& ctrl = main.GetToolBar(i)->GetToolBarCtrl();
    for (UINT id : rightsButtons) {
      EXPECT_EQ(ctrl.IsButtonHidden(static_cast<int>(id)) == FALSE, id == 33329 || id == 32929)
          << id;
    }
    // A separator went in at 24, then one at 20, which moved the first to 25.
    ASSERT_EQ(ctrl.GetButtonCount(), 28);
    for (int position : {20, 25}) {
      TBBUTTON button;
      ASSERT_TRUE(ctrl.GetButton(position, &button));
      EXPECT_EQ(button.fsStyle & TBSTYLE_SEP, TBSTYLE_SEP) << position;
    }
  }
}
