/*
 * Tests a property sheet that lists its pages in a tree in place of the tabs. Open switches tree
 * mode on, adds three pages and creates the window; pages 0, 1 and 2 then appear as General and,
 * under an Orders folder, Entry and Checks. The tests move by selecting items, by Ctrl+Tab or by
 * calling the sheet, and compare the tree's selection with the page that is visible. CStubbornPage
 * lets a test refuse the move by returning FALSE from OnKillActive.
 */
#include "guilib/TreePropSheet.h"
#include "guilib/tests/ControlWindows.h"
#include "platform/ui/bars/PropertyPage.h"
#include "platform/ui/core/Input.h"

namespace {

// A page that can refuse to be left.
class CStubbornPage : public CPropertyPage {
 public:
  using CPropertyPage::CPropertyPage;
  bool refuse = false;
  BOOL OnKillActive() override { return refuse ? FALSE : CPropertyPage::OnKillActive(); }
};

class TreeSheets : public ControlWindowsTest {
 protected:
  // Mode, text and pages are given before Create, because a setting such as SetTreeWidth is
  // refused once the window exists.
  void Open(bool caption = false) {
    m_sheet.SetTreeViewMode(TRUE, caption, FALSE);
    // The folder's name replaces %s, giving "Choose a page of Orders".
    m_sheet.SetEmptyPageText("Choose a page of %s");
    m_sheet.AddPage(&m_general);
    m_sheet.AddPage(&m_entry);
    m_sheet.AddPage(&m_checks);
    ASSERT_TRUE(m_sheet.Create(&m_parent));
  }
  // Valid only after Open: with tree mode off the sheet has no tree control and the pointer is
  // null.
  COrvTreeCtrl& Tree() { return *m_sheet.GetPageTreeControl(); }
  CString Selected() {
    HTREEITEM item = Tree().GetSelectedItem();
    return item ? Tree().GetItemText(item) : CString("(none)");
  }
  // Looks at the roots and their direct children, which covers the two levels used here. The first
  // match wins, and null means no such item.
  HTREEITEM Item(const char* text) {
    for (HTREEITEM root = Tree().GetRootItem(); root; root = Tree().GetNextSiblingItem(root)) {
      if (Tree().GetItemText(root) == text) return root;
      for (HTREEITEM child = Tree().GetChildItem(root); child;
           child = Tree().GetNextSiblingItem(child))
        if (Tree().GetItemText(child) == text) return child;
    }
    return nullptr;
  }
  void CtrlTab(bool shift = false) {
    PressKey(VK_TAB, HOTKEYF_CONTROL | (shift ? HOTKEYF_SHIFT : 0));
    Pump();
  }

  CTreePropSheet m_sheet{"Settings"};
  CStubbornPage m_general{kGeneralPage};
  CStubbornPage m_entry{kEntryPage};
  CStubbornPage m_checks{kChecksPage};
};

TEST_F(TreeSheets, TitlesWithTwoLevelsHangUnderAFolderThatHasNoPage) {
  Open();
  ASSERT_TRUE(m_sheet.GetPageTreeControl());
  EXPECT_FALSE(m_sheet.GetTabControl()->IsWindowVisible());
  HTREEITEM general = Tree().GetRootItem();
  EXPECT_EQ(Tree().GetItemText(general), "General");
  HTREEITEM orders = Tree().GetNextSiblingItem(general);
  ASSERT_TRUE(orders);
  EXPECT_EQ(Tree().GetItemText(orders), "Orders");
  // An item's data is the index of its page; -1 marks a folder without one.
  EXPECT_EQ(Tree().GetItemData(orders), static_cast<DWORD_PTR>(-1));
  HTREEITEM entry = Tree().GetChildItem(orders);
  EXPECT_EQ(Tree().GetItemText(entry), "Entry");
  EXPECT_EQ(Tree().GetItemData(entry), 1u);
  EXPECT_EQ(Tree().GetItemText(Tree().GetNextSiblingItem(entry)), "Checks");
  EXPECT_EQ(Selected(), "General");
  // The page shown when the sheet opens covers no folder text either.
  EXPECT_EQ(m_sheet.GetPageFrame()->GetMessageText(), "");

  Tree().SelectItem(orders);
  EXPECT_FALSE(m_general.IsWindowVisible()) << "a folder shows no page";
  EXPECT_EQ(m_sheet.GetPageFrame()->GetMessageText(), "Choose a page of Orders");
  EXPECT_TRUE(Picture(m_sheet.GetPageFrame()->GetFrameWnd()).FindText("Choose a page of Orders"));

  Tree().SelectItem(Item("Checks"));
  EXPECT_TRUE(m_checks.IsWindowVisible());
  EXPECT_EQ(m_sheet.GetActiveIndex(), 2);
  // A page shorter than the frame must not show the folder's text below it.
  EXPECT_EQ(m_sheet.GetPageFrame()->GetMessageText(), "");
  // Checks was the last page shown, so this returns to the same page. The sheet has to show it
  // again even though no other page took its place.
  Tree().SelectItem(orders);
  Tree().SelectItem(Item("Checks"));
  EXPECT_TRUE(m_checks.IsWindowVisible()) << "back to the page the folder hid";
}

TEST_F(TreeSheets, PathsSplitAtDoubleColonsExceptEscapedOnes) {
  struct Case {
    const char* path;
    const char* first;
    const char* rest;
  };
  // Only the first unescaped "::" splits, so "X::Y::Z" leaves "Y::Z" as the rest. An escaped
  // separator loses its backslash when the path does split, but stays as written when it does not.
  // A doubled backslash stands for one backslash and leaves the separator after it active. A
  // leading "::" does not split, as the first part would be empty.
  const Case cases[] = {
      {"General", "General", ""}, {"Orders::Entry", "Orders", "Entry"},
      {"A\\::B", "A\\::B", ""},   {"A\\::B::C", "A::B", "C"},
      {"C\\\\::D", "C\\", "D"},   {"::Start", "::Start", ""},
      {"X::Y::Z", "X", "Y::Z"},
  };
  for (const Case& c : cases) {
    CString first, rest;
    SplitPagePath(c.path, &first, &rest);
    EXPECT_EQ(first, c.first) << c.path;
    EXPECT_EQ(rest, c.rest) << c.path;
  }
}

TEST_F(TreeSheets, CtrlTabWalksTheTreeAndWraps) {
  Open();
  // Activating a page from code has to move the tree's selection as well.
  m_sheet.SetActivePage(2);
  EXPECT_EQ(Selected(), "Checks");
  // The walk follows the tree from top to bottom: General, Orders, Entry, Checks, then General
  // again.
  CtrlTab();
  EXPECT_EQ(Selected(), "General") << "from the last item to the first root";
  CtrlTab(true);
  EXPECT_EQ(Selected(), "Checks") << "from the first root to the last leaf";
  // Two steps back from Checks pass Entry and stop on Orders, so a folder is a stop of its own.
  CtrlTab(true);
  CtrlTab(true);
  EXPECT_EQ(Selected(), "Orders");
  CtrlTab();
  EXPECT_EQ(Selected(), "Entry");
  EXPECT_TRUE(m_entry.IsWindowVisible());
}

TEST_F(TreeSheets, APageThatRefusesToGoKeepsTheTreeWhereItWas) {
  Open();
  m_general.refuse = true;
  Tree().SelectItem(Item("Entry"));
  EXPECT_EQ(Selected(), "General");
  // Choosing a folder would hide the current page too, so it asks the page just as choosing
  // another page does.
  Tree().SelectItem(Item("Orders"));
  EXPECT_EQ(Selected(), "General");
  EXPECT_TRUE(m_general.IsWindowVisible());
  m_general.refuse = false;
  Tree().SelectItem(Item("Entry"));
  EXPECT_EQ(Selected(), "Entry");
}

TEST_F(TreeSheets, PagesAddedWhileOpenJoinTheTree) {
  Open();
  // Has the same title as m_entry and so the same place in the tree.
  CPropertyPage more(kEntryPage);
  m_sheet.AddPage(&more);
  HTREEITEM orders = Item("Orders");
  int children = 0;
  for (HTREEITEM c = Tree().GetChildItem(orders); c; c = Tree().GetNextSiblingItem(c)) ++children;
  EXPECT_EQ(children, 2) << "a second page of the same title shares the item";
  // The shared item now leads to the page added last, index 3. Removing that page gives the item
  // back to index 1.
  EXPECT_EQ(Tree().GetItemData(Item("Entry")), 3u);
  // `more` is local while m_sheet belongs to the fixture, so it leaves the sheet before its scope
  // ends.
  m_sheet.RemovePage(&more);
  EXPECT_EQ(Tree().GetItemData(Item("Entry")), 1u);
  m_sheet.RemovePage(&m_general);
  EXPECT_EQ(Tree().GetItemText(Tree().GetRootItem()), "Orders");
  EXPECT_EQ(Selected(), "Entry") << "the neighbour took over";
}

TEST_F(TreeSheets, WithoutTheCaptionTheSheetIsOneTabShorter) {
  CTreePropSheet withCaption("Settings");
  CPropertyPage a(kGeneralPage), b(kEntryPage);
  withCaption.SetTreeViewMode(TRUE, TRUE, FALSE);
  withCaption.AddPage(&a);
  withCaption.AddPage(&b);
  ASSERT_TRUE(withCaption.Create(&m_parent));
  Open(false);
  CRect tall, short_;
  withCaption.GetWindowRect(&tall);
  m_sheet.GetWindowRect(&short_);
  // The two sheets differ in height by exactly the page caption, so its measured height is the
  // expected difference.
  const int h = withCaption.GetPageFrame()->GetPageCaptionHeight();
  EXPECT_GT(h, 0);
  EXPECT_EQ(tall.Height() - short_.Height(), h);
  EXPECT_TRUE(withCaption.GetPageFrame()->IsPageCaptionShown());
  EXPECT_EQ(withCaption.GetPageFrame()->GetPageCaption(), "General");
  EXPECT_TRUE(Picture(withCaption.GetPageFrame()->GetFrameWnd()).FindText("General"));
  withCaption.DestroyWindow();
}

TEST_F(TreeSheets, WithTreeModeOffItIsAnOrdinarySheet) {
  // Open is not used here because it would switch tree mode on.
  m_sheet.SetTreeViewMode(FALSE);
  m_sheet.AddPage(&m_general);
  m_sheet.AddPage(&m_entry);
  ASSERT_TRUE(m_sheet.Create(&m_parent));
  EXPECT_EQ(m_sheet.GetPageTreeControl(), nullptr);
  EXPECT_TRUE(m_sheet.GetTabControl()->IsWindowVisible());
  EXPECT_EQ(m_sheet.SetTreeWidth(200), 0) << "settings only before the window";
  CtrlTab();
  EXPECT_EQ(m_sheet.GetActiveIndex(), 1);
}

}  // namespace
