/*
 * Drives a combo box whose list is a tree, on a headless screen, and checks its paths, check
 * marks, drop-down placement and notifications. A test creates the combo in m_parent, fills the
 * tree by path, then acts on it by direct calls or by injected clicks and keys. What the combo
 * reports arrives as commands in m_parent's record, and Codes() hands out those not read before.
 * Reading therefore consumes: a test calls Codes() once to drop what its setup caused and again
 * after the step it measures.
 */
#include "guilib/ComboTree.h"
#include "guilib/tests/ControlWindows.h"
#include "platform/ui/controls/ControlDefs.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/StationMessages.h"
#include "platform/ui/core/SysMetrics.h"

namespace {

constexpr UINT kComboTreeId = 1600;

class TreeCombos : public ControlWindowsTest {
 protected:
  // The check box setting has to come before Create, since it is fixed once the tree exists. The
  // 200 and 150 are the size of the dropped tree, not of the control. A failed ASSERT_TRUE here
  // leaves only this helper; the calling test runs on.
  void MakeCombo(bool checkboxes, CWnd* parent = nullptr, CRect rect = CRect(20, 20, 220, 42)) {
    m_combo.SetHasCheckboxes(checkboxes);
    ASSERT_TRUE(m_combo.Create(rect, 200, 150, parent ? parent : &m_parent, kComboTreeId));
  }
  // The combo's notification codes, in order, since the last call.
  std::vector<UINT> Codes() {
    // CommandCodes returns the whole record from the start, so m_seen marks how much was handed
    // out earlier. With three codes recorded and m_seen at 2, only the third is returned and
    // m_seen becomes 3.
    std::vector<UINT> codes = m_parent.CommandCodes(kComboTreeId);
    std::vector<UINT> fresh(codes.begin() + static_cast<long>(m_seen), codes.end());
    m_seen = codes.size();
    return fresh;
  }
  // Goes through Codes(), so it uses up the other new codes too, and a second call straight after
  // it gives 0.
  int ChecksSent() {
    int count = 0;
    for (UINT code : Codes()) count += code == WM_ORV_TREE_COMBO_CHECK;
    return count;
  }
  CPoint ItemPoint(HTREEITEM item, bool checkBox = false) {
    CRect r;
    // TRUE asks for the rectangle of the text alone. The check box stands left of the text, so a
    // point 8 pixels before the text's left edge falls on the box.
    m_combo.GetTree().GetItemRect(item, &r, TRUE);
    const CPoint client = checkBox ? CPoint(r.left - 8, r.CenterPoint().y) : r.CenterPoint();
    return ClientToScreenPoint(&m_combo.GetTree(), client);
  }
  CPoint ButtonPoint() {
    CRect r;
    m_combo.GetDropDownButton().GetClientRect(&r);
    return ClientToScreenPoint(&m_combo.GetDropDownButton(), r.CenterPoint());
  }
  CString State(const char* path) {
    const int state = m_combo.GetCheckState(m_combo.FindString(path));
    // The state is the index into the four letters: 1 gives "o" for unchecked, 2 "x" for checked,
    // 3 "~" for partly checked. It must stay within 0 to 3.
    return CString(std::string(1, "-ox~"[state]));
  }
  // Tests depend on this order: walked from the top, the tree reads NYSE, IBM, GE, NASDAQ, MSFT,
  // AAPL. Both branches are expanded so that the leaves can be clicked and the Down key steps
  // through them, as from GE to NASDAQ.
  void AddSymbols() {
    for (const char* path : {"NYSE/IBM", "NYSE/GE", "NASDAQ/MSFT", "NASDAQ/AAPL"})
      m_combo.AddString(path);
    m_combo.ExpandBranch(m_combo.FindString("NYSE"));
    m_combo.ExpandBranch(m_combo.FindString("NASDAQ"));
  }

  ComboTree m_combo;
  // How many of the combo's codes in m_parent's record Codes() has already returned.
  std::size_t m_seen = 0;
};

TEST_F(TreeCombos, PathsBuildTheHierarchyOnce) {
  MakeCombo(false);
  HTREEITEM c = m_combo.AddString("A/B/C");
  ASSERT_TRUE(c);
  EXPECT_EQ(m_combo.GetTreePath(c), "A/B/C");
  EXPECT_EQ(m_combo.GetTree().GetCount(), 3u);
  EXPECT_EQ(m_combo.AddString("A/B/C"), nullptr) << "nothing new";
  // A is there already, so only D is made and the count goes from 3 to 4.
  HTREEITEM d = m_combo.AddString("A/D");
  EXPECT_EQ(m_combo.GetTree().GetCount(), 4u);
  HTREEITEM a = m_combo.FindString("A");
  EXPECT_EQ(m_combo.GetLastSibling(m_combo.GetTree().GetChildItem(a)), d);
  EXPECT_EQ(m_combo.FindString("A/B/C"), c);
  EXPECT_EQ(m_combo.FindString("a/b/c"), nullptr) << "texts compare exactly";
  EXPECT_EQ(m_combo.FindString("/A"), nullptr);
  EXPECT_EQ(m_combo.FindChildItem("D", a), d);
  m_combo.SetItemData(d, 42);
  EXPECT_EQ(m_combo.FindChildItemData(42, a), d);

  // Walking in pre-order and back.
  HTREEITEM b = m_combo.FindString("A/B");
  // The tree is A with the children B and D, and C under B. From C, which has neither child nor
  // next sibling, the walk climbs to B and goes on to D; backwards from D it goes down into B's
  // last descendant, C.
  EXPECT_EQ(m_combo.GetNextItem(a), b);
  EXPECT_EQ(m_combo.GetNextItem(c), d);
  EXPECT_EQ(m_combo.GetNextItem(d), nullptr);
  EXPECT_EQ(m_combo.GetPrevItem(d), c);
  EXPECT_EQ(m_combo.GetLastItem(nullptr), d);

  // Only the reading and writing of paths changes; the items already built stay as they are.
  m_combo.SetPathDelimiter('\\');
  EXPECT_EQ(m_combo.FindString("A\\B"), b);
  EXPECT_EQ(m_combo.GetCurrentTreePath(), "");
  m_combo.SelectString("A\\B\\C");
  EXPECT_EQ(m_combo.GetWindowText(), "C");
  // The first read since creation: filling the tree reported nothing, while a selection made by a
  // call is reported like one made by the user.
  EXPECT_EQ(Codes(), (std::vector<UINT>{CBN_SELCHANGE}));
  // C is the selected item. Which item the tree selects next is left open; the edit text just has
  // to agree with it.
  EXPECT_EQ(m_combo.DeleteString(c), 0);
  EXPECT_EQ(m_combo.GetWindowText(), m_combo.GetTree().GetItemText(m_combo.GetCurSel()));
}

TEST_F(TreeCombos, ChecksSpreadDownAndUp) {
  MakeCombo(true);
  m_combo.AddString("A/B/C");
  m_combo.AddString("A/E");
  Codes();
  EXPECT_EQ(State("A/B/C"), "o") << "new items start unchecked";
  m_combo.SetCheck(m_combo.FindString("A/B"), true);
  EXPECT_EQ(State("A/B/C"), "x");
  EXPECT_EQ(State("A"), "~") << "A has another unchecked child";
  // One call gives one notification, though B, C and A all changed state.
  EXPECT_EQ(ChecksSent(), 1);
  m_combo.SetCheck(m_combo.FindString("A/E"), true);
  EXPECT_EQ(State("A"), "x");
  m_combo.SetCheck(m_combo.FindString("A/B/C"), false);
  EXPECT_EQ(State("A/B"), "o") << "C is its only child";
  EXPECT_EQ(State("A"), "~");
  m_combo.SetCheck(m_combo.FindString("A/E"), false);
  EXPECT_EQ(State("A"), "o");
  // Three calls since the last count, for E, C and E again, and each changed something.
  EXPECT_EQ(ChecksSent(), 3);
  m_combo.SetCheck(m_combo.FindString("A/E"), false);
  EXPECT_EQ(ChecksSent(), 0) << "the state it has already";

  m_combo.SetCheck(m_combo.FindString("A/B/C"), true);
  EXPECT_EQ(State("A"), "~");
  m_combo.ChangeCheck(m_combo.FindString("A"), ComboTree::CheckMode::Toggle);
  EXPECT_EQ(State("A"), "o") << "a partly checked item unchecks";
  EXPECT_EQ(State("A/B/C"), "o") << "with its subtree";
}

TEST_F(TreeCombos, CheckedItemsAreWalkedInOrder) {
  MakeCombo(true);
  AddSymbols();
  m_combo.SetCheck(m_combo.FindString("NYSE/GE"), true);
  m_combo.SetCheck(m_combo.FindString("NASDAQ"), true);
  HTREEITEM first = m_combo.GetFirstCheckedItem();
  // NYSE comes earlier in the tree but is only partly checked, so the walk passes over it and
  // starts at GE.
  EXPECT_EQ(m_combo.GetTreePath(first), "NYSE/GE");
  HTREEITEM second = m_combo.GetNextCheckedItem(first);
  EXPECT_EQ(m_combo.GetTreePath(second), "NASDAQ");
  HTREEITEM third = m_combo.GetNextCheckedItem(second);
  EXPECT_EQ(m_combo.GetTreePath(third), "NASDAQ/MSFT") << "the children of a checked item";
  EXPECT_EQ(m_combo.GetPrevCheckedItem(second), first);
  EXPECT_EQ(m_combo.GetNextCheckedItem(m_combo.FindString("NASDAQ/AAPL")), nullptr);
  EXPECT_EQ(m_combo.SetHasCheckboxes(false), 0) << "fixed once the tree exists";
}

TEST_F(TreeCombos, ClicksOnCheckBoxesToggleWithoutSelecting) {
  MakeCombo(true);
  AddSymbols();
  m_combo.ShowDropDown(true);
  Codes();
  HTREEITEM ibm = m_combo.FindString("NYSE/IBM");
  InjectClick(ItemPoint(ibm, true));
  EXPECT_EQ(State("NYSE/IBM"), "x");
  EXPECT_EQ(State("NYSE"), "~");
  EXPECT_EQ(m_combo.GetCurSel(), nullptr);
  InjectClick(ItemPoint(ibm));
  EXPECT_EQ(m_combo.GetCurSel(), ibm);
  // Space toggles the selected item, which the click on the text has just set.
  PressKey(VK_SPACE);
  EXPECT_EQ(State("NYSE/IBM"), "o");
  EXPECT_EQ(Codes(),
            (std::vector<UINT>{WM_ORV_TREE_COMBO_CHECK, CBN_SELCHANGE, WM_ORV_TREE_COMBO_CHECK}));
}

TEST_F(TreeCombos, TheButtonDropsTheTreeBelowAndADoubleClickedLeafIsChosen) {
  MakeCombo(false);
  AddSymbols();
  InjectClick(ButtonPoint());
  ASSERT_TRUE(m_combo.GetDroppedState());
  EXPECT_TRUE(m_combo.GetTree().IsWindowVisible());
  CRect control, tree;
  m_combo.GetWindowRect(&control);
  m_combo.GetTree().GetWindowRect(&tree);
  EXPECT_EQ(tree.TopLeft(), CPoint(control.left, control.bottom));
  EXPECT_EQ(tree.Size(), CSize(200, 150));
  EXPECT_EQ(Codes(), (std::vector<UINT>{CBN_DROPDOWN}));

  InjectDoubleClick(ItemPoint(m_combo.FindString("NASDAQ/MSFT")));
  EXPECT_FALSE(m_combo.GetDroppedState());
  EXPECT_FALSE(m_combo.GetTree().IsWindowVisible());
  EXPECT_EQ(m_combo.GetWindowText(), "MSFT");
  // The first click of the pair selects, the second reports the double click, and because MSFT is
  // a leaf the tree then closes with an accept.
  EXPECT_EQ(Codes(), (std::vector<UINT>{CBN_SELCHANGE, CBN_DBLCLK, CBN_SELENDOK}));
}

TEST_F(TreeCombos, NearTheScreensCornerTheTreeOpensAboveAndRightAligned) {
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  // Puts the control where the usual place cannot work. Even without the parent's frame, a
  // 200-wide tree at the control's left would end at width - 300 + 150 + 200, 50 pixels past the
  // screen, and below the control only 58 pixels are left for a height of 150.
  m_parent.MoveWindow(width - 300, height - 120, 300, 120);
  MakeCombo(false, nullptr, CRect(150, 40, 280, 62));
  m_combo.ShowDropDown(true);
  CRect control, tree;
  m_combo.GetWindowRect(&control);
  m_combo.GetTree().GetWindowRect(&tree);
  EXPECT_EQ(tree.bottom, control.top);
  EXPECT_EQ(tree.right, control.right);
}

TEST_F(TreeCombos, AClickOnTheParentCancelsAndRestoresTheSelection) {
  MakeCombo(false);
  AddSymbols();
  m_combo.SelectString("NYSE/GE");
  m_combo.ShowDropDown(true);
  Codes();
  // The selection and the path follow the key at once, while the tree is still open. Cancelling
  // therefore has to put back the selection held when it opened.
  PressKey(VK_DOWN);
  EXPECT_EQ(m_combo.GetCurrentTreePath(), "NASDAQ");
  ClickAt(&m_parent, CPoint(400, 200));
  EXPECT_FALSE(m_combo.GetDroppedState());
  EXPECT_EQ(m_combo.GetCurrentTreePath(), "NYSE/GE");
  EXPECT_EQ(Codes(), (std::vector<UINT>{CBN_SELCHANGE, CBN_KILLFOCUS, CBN_SELENDCANCEL}));
  ClickAt(&m_parent, CPoint(400, 200));
  EXPECT_TRUE(Codes().empty()) << "the hook went with the tree";
}

TEST_F(TreeCombos, EscapeCancelsWithoutGoingOnAndEnterAcceptsAndGoesOn) {
  MakeCombo(false);
  AddSymbols();
  m_combo.SelectString("NYSE/GE");
  m_combo.GetEdit().SetFocus();
  // Alt+Down in the edit opens the tree; a plain Down then moves the selection inside it.
  PressKey(VK_DOWN, HOTKEYF_ALT);
  ASSERT_TRUE(m_combo.GetDroppedState());
  PressKey(VK_DOWN);
  EXPECT_EQ(m_combo.GetCurrentTreePath(), "NASDAQ");
  EXPECT_FALSE(InjectKeyDown(VK_ESCAPE)) << "taken by the control";
  InjectKeyUp(VK_ESCAPE);
  EXPECT_FALSE(m_combo.GetDroppedState());
  EXPECT_EQ(m_combo.GetCurrentTreePath(), "NYSE/GE");

  m_combo.ShowDropDown(true);
  PressKey(VK_DOWN);
  PressKey(VK_DOWN);
  // Drops the two selection changes from GE to NASDAQ to MSFT, so that only the accept is left to
  // compare.
  Codes();
  EXPECT_TRUE(InjectKeyDown(VK_RETURN)) << "dispatched after accepting";
  InjectKeyUp(VK_RETURN);
  EXPECT_FALSE(m_combo.GetDroppedState());
  EXPECT_EQ(m_combo.GetWindowText(), "MSFT");
  EXPECT_EQ(Codes(), (std::vector<UINT>{CBN_SELENDOK}));
}

TEST_F(TreeCombos, WithoutTheCheckBitmapTheControlIsNotMade) {
  // The first screen has to be gone before the second is built; a plain assignment from
  // make_unique would construct the new one while the old one still existed.
  m_screen = nullptr;
  m_screen = std::make_unique<HeadlessScreen>(std::make_shared<ResourceCatalog>());
  // SetUp opened the parent on the first screen, so it is opened again on this one, whose catalog
  // is empty.
  ASSERT_TRUE(m_parent.CreateTop());
  m_screen->Dialogs().ExpectMessageBox(IDOK, "COMBOTREECHECKS");
  m_combo.SetHasCheckboxes(true);
  EXPECT_EQ(m_combo.Create(CRect(20, 20, 220, 42), 200, 150, &m_parent, kComboTreeId), 0);
  EXPECT_TRUE(m_screen->Dialogs().Failures().empty());
  // No unused script means the expected message box really was shown.
  EXPECT_FALSE(m_screen->Dialogs().HasUnusedScript());
  ComboTree orphan;
  EXPECT_EQ(orphan.Create(CRect(0, 0, 10, 10), 100, 100, nullptr, 1), 0);
}

}  // namespace
