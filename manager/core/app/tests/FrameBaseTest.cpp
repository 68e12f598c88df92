/*
 * Drives frame windows with the commands and messages they get in use, then checks their captions,
 * styles, icons and link groups. Windows come from a document template, or from small frame
 * classes that note what the base class calls on them. They register with the fixture's CGlobal,
 * which therefore has to outlive them. Delays pass when a test advances the headless screen, so a
 * timer can be checked one millisecond before it is due. The last tests cover the drawing set that
 * the windows share and the icon of each window kind.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "manager/core/app/BaseDoc.h"
#include "manager/core/app/OrvTreeView.h"
#include "manager/maint/accounts/AcctListFrame.h"
#include "manager/core/frame/AddToGroupDlg.h"
#include "manager/core/frame/BaseFrame.h"
#include "manager/core/session/Global.h"
#include "platform/loop/Messaging.h"
#include "platform/profile/tests/TempFolder.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/draw/GdiTable.h"
#include "platform/ui/frames/Document.h"
#include "platform/ui/frames/MultiDocTemplate.h"
#include "platform/ui/services/HeadlessScreen.h"

namespace {

class FrameBase : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    m_screen = std::make_unique<HeadlessScreen>();
    m_global = std::make_unique<CGlobal>();
  }
  void TearDown() override {
    // The loop runs over a copy, because a destroyed window leaves CGlobal's own list while the
    // loop is still going. The windows go first, then the template, the global state and the
    // screen they were built on.
    for (CBaseFrame* frame : std::vector<CBaseFrame*>(m_global->GetFrameList())) {
      if (frame->GetSafeHwnd()) frame->DestroyWindow();
    }
    m_template.reset();
    m_global.reset();
    m_screen.reset();
    TempFolderTest::TearDown();
  }
  // Makes the template on the first call and reuses it, so each call adds a new document with its
  // own window. The frame is found from the document's first view upwards; the result is null when
  // no document opens or the parent is not a CBaseFrame.
  CBaseFrame* OpenWindow() {
    if (!m_template) {
      m_template = std::make_unique<CMultiDocTemplate>(
          CAcctListFrame::kTemplate, RUNTIME_CLASS(CBaseDoc), RUNTIME_CLASS(CAcctListFrame),
          RUNTIME_CLASS(COrvTreeView));
    }
    CDocument* doc = m_template->OpenDocumentFile(nullptr);
    if (!doc) return nullptr;
    POSITION pos = doc->GetFirstViewPosition();
    return dynamic_cast<CBaseFrame*>(doc->GetNextView(pos)->GetParentFrame());
  }
  static CString TitleOf(CBaseFrame* frame) { return frame->GetActiveDocument()->GetTitle(); }

  std::unique_ptr<HeadlessScreen> m_screen;
  std::unique_ptr<CGlobal> m_global;
  std::unique_ptr<CMultiDocTemplate> m_template;
};

TEST_F(FrameBase, TheCaptionCarriesTheLinkGroupMark) {
  CBaseFrame* frame = OpenWindow();
  ASSERT_NE(frame, nullptr);
  // The title starts with a mark of its own, so that setting group 5 has to replace "(3)" rather
  // than append a second mark. Group 0 means no group and takes the mark off altogether.
  frame->GetActiveDocument()->SetTitle("Accounts - (3)");
  frame->SetLinkGroup(5);
  EXPECT_EQ(TitleOf(frame), "Accounts - (5)");
  frame->SetLinkGroup(0);
  EXPECT_EQ(TitleOf(frame), "Accounts");
  frame->SendMessage(WM_COMMAND, 32889);
  EXPECT_EQ(frame->GetLinkGroup(), 0);
  // A new title keeps the group the window is in.
  frame->SetLinkGroup(7);
  frame->SetWindowTitle("TRADER1");
  EXPECT_EQ(TitleOf(frame), "TRADER1 - (7)");
  CString caption;
  frame->GetWindowText(caption);
  EXPECT_NE(caption.Find("TRADER1 - (7)"), -1) << caption.GetString();
}

TEST(AddToGroup, GroupsInUseAreListedOnceAndATextWithoutANumberIsNoGroup) {
  // Groups keep the order in which they first appear. In "0 7 1000 x 3 7" the 0 and the 1000 lie
  // outside 1 to 999, x is no number and the second 7 is a repeat, which leaves 7 and 3.
  const struct {
    const char* list;
    std::vector<int> groups;
  } lists[] = {{"2 5 5 ", {2, 5}}, {"", {}}, {"0 7 1000 x 3 7", {7, 3}}, {"  12  4 ", {12, 4}}};
  for (const auto& c : lists) EXPECT_EQ(CAddToGroupDlg::GroupsInUse(c.list), c.groups) << c.list;
  // Leading blanks are skipped and reading stops at the first character that is no digit, so "
  // 12a" is 12. A text without a valid group, a negative one included, gives 0.
  const struct {
    const char* text;
    long group;
  } texts[] = {{"12", 12}, {" 12a", 12}, {"None", 0}, {"abc", 0}, {"-3", 0}, {"", 0}};
  for (const auto& c : texts) EXPECT_EQ(CAddToGroupDlg::GroupOf(c.text), c.group) << c.text;
}

TEST_F(FrameBase, TheLinkGroupIsTypedInItsDialogWhileEveryWindowWaits) {
  CBaseFrame* frame = OpenWindow();
  CBaseFrame* other = OpenWindow();
  ASSERT_TRUE(frame && other);
  frame->GetActiveDocument()->SetTitle("Accounts");
  // Presses the real OK button instead of ending the dialog directly, so the dialog's own check of
  // the text runs.
  auto type = [](CWnd* dialog, const char* text) {
    dialog->SetDlgItemText(CAddToGroupDlg::kGroupCombo, text);
    ::SendMessage(::GetDlgItem(dialog->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
  };
  // The handler must be in place before the command is sent: SendMessage returns only after the
  // dialog has closed, so nothing after it could answer the dialog.
  m_screen->Dialogs().OnNextDialog([&](CWnd* dialog) {
    EXPECT_FALSE(other->IsWindowEnabled());
    // Empty, or past the last group: the dialog says so and stays.
    for (const char* wrong : {"1000", ""}) {
      // Announced before each wrong text, since the box comes up inside the click on OK.
      m_screen->Dialogs().ExpectMessageBox(IDOK, "from 1 to 999");
      type(dialog, wrong);
      EXPECT_TRUE(dialog->IsWindowVisible()) << wrong;
    }
    type(dialog, "7");
  });
  frame->SendMessage(WM_COMMAND, 32888);
  EXPECT_EQ(frame->GetLinkGroup(), 7);
  EXPECT_EQ(TitleOf(frame), "Accounts - (7)");
  EXPECT_TRUE(other->IsWindowEnabled());
  // The dialog shows the group the window is in; Cancel keeps it.
  m_screen->Dialogs().OnNextDialog([&](CWnd* dialog) {
    EXPECT_EQ(dialog->GetDlgItemInt(CAddToGroupDlg::kGroupCombo, nullptr, FALSE), 7u);
    dialog->SendMessage(WM_COMMAND, IDCANCEL);
  });
  frame->SendMessage(WM_COMMAND, 32888);
  EXPECT_EQ(frame->GetLinkGroup(), 7);
}

TEST_F(FrameBase, TheTitleBarComesAndGoesWithItsCheckMark) {
  CBaseFrame* frame = OpenWindow();
  ASSERT_NE(frame, nullptr);
  // Asks for the check mark the way a menu does: the update request goes through the frame's
  // command routing and the handler leaves its answer in the query.
  auto checked = [frame] {
    CCmdUIQuery query(32920);
    frame->OnCmdMsg(32920, CN_UPDATE_COMMAND_UI, &query, nullptr);
    return query.m_nCheck;
  };
  ASSERT_TRUE(frame->GetStyle() & WS_CAPTION);
  EXPECT_EQ(checked(), 1);
  frame->SendMessage(WM_COMMAND, 32920);
  EXPECT_FALSE(frame->GetStyle() & WS_CAPTION);
  EXPECT_EQ(checked(), 0);
  frame->SendMessage(WM_COMMAND, 32920);
  EXPECT_TRUE(frame->GetStyle() & WS_CAPTION);
}

TEST_F(FrameBase, TopmostAndOrderTargetBelongToOneWindowAtATime) {
  CBaseFrame* first = OpenWindow();
  CBaseFrame* second = OpenWindow();
  ASSERT_TRUE(first && second);
  // 32923 switches topmost and 32931 the order target. Sent to a second window, each also takes
  // the state away from the first, so no two windows hold it at once.
  first->SendMessage(WM_COMMAND, 32923);
  first->SendMessage(WM_COMMAND, 32931);
  EXPECT_TRUE(first->IsTopmost());
  EXPECT_TRUE(first->IsOrderTarget());
  second->SendMessage(WM_COMMAND, 32923);
  second->SendMessage(WM_COMMAND, 32931);
  EXPECT_FALSE(first->IsTopmost());
  EXPECT_FALSE(first->IsOrderTarget());
  EXPECT_TRUE(second->IsTopmost());
  EXPECT_TRUE(second->IsOrderTarget());
  second->SendMessage(WM_COMMAND, 32923);
  EXPECT_FALSE(second->IsTopmost()) << "the command turns it off again";
  // The order target wears the target's mark; the window it left shows its template's icon again.
  auto iconOf = [](CBaseFrame* frame) {
    const GdiObject* icon = FindGdi(frame->GetIcon(FALSE), GdiKind::Icon);
    return icon ? icon->resourceId : 0u;
  };
  EXPECT_EQ(iconOf(second), 318u);
  EXPECT_EQ(iconOf(first), CAcctListFrame::kTemplate);
  second->SendMessage(WM_COMMAND, 32931);
  EXPECT_EQ(iconOf(second), CAcctListFrame::kTemplate);
  // A window that went is no longer found.
  EXPECT_EQ(m_global->FindFrame(first), first);
  first->DestroyWindow();
  // The frame object is gone by now, so the pointer serves as a value to compare and must not be
  // followed.
  EXPECT_FALSE(m_global->HasFrame(first));
  EXPECT_TRUE(m_global->HasFrame(second));
}

// What a window noted; it outlives the window, which deletes itself when it goes.
struct SNotes {
  int saves = 0;
  int settingsSaves = 0;
  bool openAfterCloseRequest = false;
};

// A window whose save asks for a close while it runs.
class CSavingFrame : public CBaseFrame {
 public:
  // Creates its window at once. The object is made with new and never deleted by the tests,
  // because closing the window deletes it.
  explicit CSavingFrame(SNotes& notes) : CBaseFrame(104), m_notes(notes) {
    Create(nullptr, "Watch");
  }
  void SaveInstance(int) override {
    ++m_notes.saves;
    // SendMessage has the close handled before it returns, so the next line sees whether the
    // window survived the request.
    SendMessage(WM_CLOSE);
    m_notes.openAfterCloseRequest = IsWindow(GetSafeHwnd()) != FALSE;
  }
  void SaveSettings() override { ++m_notes.settingsSaves; }

 private:
  SNotes& m_notes;
};

TEST_F(FrameBase, ACloseWhileSavingIsIgnoredAndTheWindowClosesOnce) {
  SNotes notes;
  auto* frame = new CSavingFrame(notes);
  // The handle is kept because the frame deletes itself during the next call; afterwards only the
  // handle and the notes can still be asked.
  const HWND hwnd = frame->GetSafeHwnd();
  // This path calls SaveInstance once and then closes without SaveSettings. The close sent from
  // within the save must neither destroy the window early nor start a save of its own.
  frame->SaveInstanceAndClose(2);
  EXPECT_EQ(notes.saves, 1);
  EXPECT_TRUE(notes.openAfterCloseRequest) << "the close asked for during the save waited";
  EXPECT_EQ(notes.settingsSaves, 0) << "no second save";
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_TRUE(m_global->GetFrameList().empty());
}

TEST_F(FrameBase, ACloseSavesTheSettingsUnlessToldNotTo) {
  SNotes saved;
  (new CSavingFrame(saved))->SendMessage(WM_CLOSE);
  EXPECT_EQ(saved.settingsSaves, 1);
  SNotes unsaved;
  (new CSavingFrame(unsaved))->CloseWithoutSaving();
  EXPECT_EQ(unsaved.settingsSaves, 0);
  EXPECT_TRUE(m_global->GetFrameList().empty());
}

// A level 1 window that shows a symbol and notes the symbols its link group hands it.
class CLinkedFrame : public CBaseFrame {
 public:
  CLinkedFrame(const char* symbol, int group) : CBaseFrame(101), m_symbol(symbol) {
    Create(nullptr, "Level 1");
    SetLinkGroup(group);
    ShowWindow(SW_SHOW);
  }
  CString GetLinkStepSymbol() const override { return m_symbol; }
  // Symbols for other groups are dropped here, so the list holds just what concerns this window's
  // group.
  void OnLinkSymbol(const CString& symbol, const CString&, int group, bool, double, int) override {
    if (group == GetLinkGroup()) heard.push_back(symbol);
  }
  std::vector<CString> heard;

 private:
  CString m_symbol;
};

TEST_F(FrameBase, SteppingToAWindowHandsItsSymbolToTheGroupWhenItStaysThere) {
  auto* ibm = new CLinkedFrame("IBM", 3);
  auto* msft = new CLinkedFrame("MSFT", 3);
  // Has no symbol of its own, so whatever it hears came from another window in group 3.
  auto* listener = new CLinkedFrame("", 3);
  ibm->ShowWindow(SW_MINIMIZE);
  ibm->FlashActivate();
  EXPECT_FALSE(ibm->IsIconic());
  EXPECT_EQ(::GetActiveWindow(), ibm->GetSafeHwnd());
  // One millisecond short of the delay nothing may have been handed on; the next millisecond makes
  // the difference.
  m_screen->Advance(CBaseFrame::kLinkStepDelayMs - 1);
  EXPECT_TRUE(listener->heard.empty());
  m_screen->Advance(1);
  EXPECT_EQ(listener->heard, std::vector<CString>{"IBM"});
  m_screen->Advance(5000);
  EXPECT_EQ(listener->heard.size(), 1u) << "one shot";
  // Stepped on before the half second is out: the window passed over says nothing.
  msft->FlashActivate();
  ibm->FlashActivate();
  m_screen->Advance(CBaseFrame::kLinkStepDelayMs);
  EXPECT_EQ(listener->heard, (std::vector<CString>{"IBM", "IBM"}));
  EXPECT_TRUE(msft->heard.size() == 2u && msft->heard.back() == "IBM");
}

TEST_F(FrameBase, AClickBringsTheOtherWindowsBackWhenBringToFrontIsOn) {
  auto* clicked = new CLinkedFrame("IBM", 0);
  auto* other = new CLinkedFrame("MSFT", 0);
  // Minimizes the other window and makes it active first, so that activating the clicked one is a
  // real change each time. Pumping lets posted work finish before the result is read: true when
  // the other window was restored.
  const auto activate = [&](UINT cause, bool fromOtherProgram) {
    other->ShowWindow(SW_MINIMIZE);
    WindowManager::Get().Activate(other->GetSafeHwnd(), WA_ACTIVE);
    WindowManager::Get().Activate(clicked->GetSafeHwnd(), cause, fromOtherProgram);
    m_screen->Pump();
    return !other->IsIconic();
  };
  EXPECT_FALSE(activate(WA_CLICKACTIVE, false)) << "the setting is off";
  m_global->Settings.General.BringToFront = true;
  EXPECT_TRUE(activate(WA_CLICKACTIVE, false));
  EXPECT_FALSE(activate(WA_ACTIVE, false)) << "activated by the program itself";
  EXPECT_FALSE(activate(WA_ACTIVE, true)) << "from another program, not armed";
  // Coming from another program, a plain activation restores the windows only after this arming; a
  // click needs no arming.
  m_global->ArmBringToFront(true);
  EXPECT_TRUE(activate(WA_ACTIVE, true));
}

TEST_F(FrameBase, TheSharedDrawingSetIsMadeOnceWithEveryPicture) {
  CSharedDrawing& drawing = m_global->Drawing;
  EXPECT_FALSE(drawing.IsCreated());
  m_global->CreateGdiObjects();
  ASSERT_TRUE(drawing.IsCreated());
  for (int i = 0; i < static_cast<int>(CSharedDrawing::BrushColor::Count); ++i) {
    // Count closes the enumeration, so a colour added before it is checked here without a change
    // to the test.
    EXPECT_NE(drawing.GetBrush(static_cast<CSharedDrawing::BrushColor>(i))->GetSafeHandle(),
              nullptr)
        << i;
  }
  EXPECT_NE(drawing.GetPen(CSharedDrawing::PenColor::Black)->GetSafeHandle(), nullptr);
  for (UINT id : CSharedDrawing::kIconIds) EXPECT_NE(drawing.GetIcon(id), nullptr) << id;
  for (UINT id : {421u, 420u, 426u, 424u, 264u, 593u, 591u, 273u}) {
    ASSERT_NE(drawing.GetBitmap(id), nullptr) << id;
    EXPECT_NE(drawing.GetBitmap(id)->GetSafeHandle(), nullptr) << id;
  }
  // A number outside the set gives null, not some default picture.
  EXPECT_EQ(drawing.GetBitmap(999), nullptr);
  LOGFONT font{};
  drawing.GetDialogFont()->GetLogFont(&font);
  EXPECT_STREQ(font.lfFaceName, "Microsoft Sans Serif");
  // A negative height asks for the size of the characters themselves, without the font's internal
  // leading.
  EXPECT_EQ(font.lfHeight, -11);
  ASSERT_NE(drawing.GetBoldStatusFont(), nullptr);
  drawing.GetBoldStatusFont()->GetLogFont(&font);
  EXPECT_EQ(font.lfWeight, FW_BOLD);
  // The level 2 cell images are ready to be copied from.
  EXPECT_EQ(drawing.GetMemoryDC(0)->GetCurrentBitmap()->GetSafeHandle(),
            drawing.GetBitmap(420)->GetSafeHandle());
  EXPECT_EQ(drawing.GetMemoryDC(4)->GetCurrentBitmap()->GetSafeHandle(),
            drawing.GetBitmap(275)->GetSafeHandle());
  // The handle is remembered to show that a second CreateGdiObjects keeps the existing objects;
  // handles already given out would otherwise go stale.
  const HGDIOBJ green = drawing.GetBrush(CSharedDrawing::BrushColor::Green)->GetSafeHandle();
  m_global->CreateGdiObjects();
  EXPECT_EQ(drawing.GetBrush(CSharedDrawing::BrushColor::Green)->GetSafeHandle(), green);
}

// Maps a window kind to its icon resource. The answer 0, also given for an unknown kind such as
// 999, means there is no icon of its own to set.
TEST(FrameIcons, KindsGiveTheirIcons) {
  EXPECT_EQ(CBaseFrame::GetIconResourceId(101), 376);
  EXPECT_EQ(CBaseFrame::GetIconResourceId(131), 129);
  EXPECT_EQ(CBaseFrame::GetIconResourceId(163), 644);
  EXPECT_EQ(CBaseFrame::GetIconResourceId(110), 0) << "the trader list keeps its template's";
  EXPECT_EQ(CBaseFrame::GetIconResourceId(999), 0);
}

}  // namespace
