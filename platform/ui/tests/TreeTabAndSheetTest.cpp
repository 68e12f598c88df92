/*
 * Drives tree controls, tab controls and property sheets with injected clicks and key presses,
 * then checks the control's state together with the notifications its parent got. Tree and tab
 * tests make bare child windows under a parent that logs notifications and can refuse changes.
 * Modal sheet tests queue a callback before DoModal, which plays the user while the sheet is open;
 * modeless ones call the sheet straight from the test body. Focus, selection and logs carry over
 * from step to step, so the order of statements inside a test matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/bars/PropertyPage.h"
#include "platform/ui/bars/PropertySheet.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/controls/ControlSupport.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/draw/FontMetrics.h"
#include "platform/ui/frames/DataExchange.h"
#include "platform/ui/services/ScriptedDialogService.h"
#include "platform/ui/tests/ControlsTest.h"
#include "platform/ui/wrappers/Edit.h"
#include "platform/ui/wrappers/TabCtrl.h"
#include "platform/ui/wrappers/TreeCtrl.h"

namespace {

constexpr UINT kTreeId = 32494;
constexpr UINT kTabId = 4660;
// Matched against the item's data, not its handle or text. The other items of SettingsTree carry 1
// to 4, so only the one inserted with 99 is refused.
constexpr LPARAM kLockedItem = 99;

// A parent that refuses to leave the tree's selection for a locked item and, while `lockTabs`
// is set, any change of tab.
class CRefusingParent : public CNotifyLog {
 public:
  bool lockTabs = false;
  std::vector<UINT> treeActions;    // the cause of each TVN_SELCHANGED
  std::vector<LPARAM> deleted;      // the data of each TVN_DELETEITEM
  std::vector<std::string> labels;  // each TVN_ENDLABELEDIT's text, kept; "<cancelled>"

 protected:
  // Returning TRUE means the notification was handled here and its answer is in *result. Vetoed
  // selections and label edits return early and so never reach CNotifyLog; other notifications end
  // in the base class, which keeps the log that CodesFrom reads.
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    const auto* nm = reinterpret_cast<const NMHDR*>(lParam);
    // Only these codes are read as NMTREEVIEW. Other notifications carry other structures, so the
    // pointer stays null for them and may be used only behind a check of the code.
    const bool fromTree =
        nm->code == TVN_SELCHANGING || nm->code == TVN_SELCHANGED || nm->code == TVN_DELETEITEM;
    const auto* tree = fromTree ? reinterpret_cast<const NMTREEVIEW*>(lParam) : nullptr;
    // TRUE in *result refuses the selection. itemNew is the item about to be selected, so leaving
    // the locked item is not blocked, only arriving at it.
    if (fromTree && nm->code == TVN_SELCHANGING && tree->itemNew.lParam == kLockedItem) {
      *result = TRUE;
      return TRUE;
    }
    // TRUE in *result tells the tree to keep the new label.
    if (nm->code == TVN_ENDLABELEDIT) {
      const auto* info = reinterpret_cast<const NMTVDISPINFO*>(lParam);
      // A cancelled edit reports a null text, and a std::string must not be built from null, so a
      // marker is stored in its place.
      labels.push_back(info->item.pszText ? info->item.pszText : "<cancelled>");
      *result = TRUE;
      return TRUE;
    }
    if (nm->code == TVN_SELCHANGED) treeActions.push_back(tree->action);
    // A deletion describes its item in itemOld, unlike the selection codes, which name the new
    // item in itemNew.
    if (nm->code == TVN_DELETEITEM) deleted.push_back(tree->itemOld.lParam);
    // The refused change is noted by hand because the early return skips CNotifyLog. Without this
    // the log would not show that the parent had been asked.
    if (nm->code == TCN_SELCHANGING && lockTabs) {
      notes.push_back({static_cast<UINT>(nm->idFrom), nm->code});
      *result = TRUE;
      return TRUE;
    }
    return CNotifyLog::OnNotify(wParam, lParam, result);
  }
};

class TreeAndTab : public ControlsTest {
 protected:
  // Replaces the base fixture's parent with the refusing one and makes it the active window before
  // any control is created in it. The check is an EXPECT because a fatal ASSERT returns from its
  // function, which a constructor does not allow.
  TreeAndTab() {
    m_parent.DestroyWindow();
    EXPECT_TRUE(m_refusing.CreateTop());
    m_refusing.SetActiveWindow();
  }
  // Creates the control from its window class name alone, with no C++ object of its own bound to
  // it. That leaves each test free to attach or subclass the handle with the wrapper it needs.
  CWnd* Make(const char* className, DWORD style, const CRect& rect, UINT id) {
    CREATESTRUCT cs;
    cs.lpszClass = className;
    cs.style = style | WS_CHILD | WS_VISIBLE;
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = rect.Width();
    cs.cy = rect.Height();
    cs.hwndParent = m_refusing.m_hWnd;
    // For a child window this field holds the control id, which comes back as idFrom in
    // notifications and is what CodesFrom filters by.
    cs.hMenuOrId = id;
    HWND h = WindowManager::Get().Create(cs, nullptr);
    EXPECT_NE(h, nullptr);
    return CWnd::FromHandle(h);
  }
  CRefusingParent m_refusing;
};

// The tree of a settings sheet: two branches, one item locked by the parent.
struct SettingsTree {
  CTreeCtrl tree;
  HTREEITEM general = nullptr, orders = nullptr, entry = nullptr, checks = nullptr,
            locked = nullptr;
  // Gives the rows General, Orders, Entry, Checks, Admin from top to bottom, with data 1, 2, 3, 4
  // and 99. TVI_LAST keeps siblings in the order of insertion, and the tests rely on that order
  // for arrow keys and deletions.
  explicit SettingsTree(CWnd* window) {
    tree.Attach(window->GetSafeHwnd());
    general = tree.InsertItem(TVIF_TEXT | TVIF_PARAM, "General", 0, 0, 0, 0, 1, TVI_ROOT, TVI_LAST);
    orders = tree.InsertItem(TVIF_TEXT | TVIF_PARAM, "Orders", 0, 0, 0, 0, 2, TVI_ROOT, TVI_LAST);
    entry = tree.InsertItem(TVIF_TEXT | TVIF_PARAM, "Entry", 0, 0, 0, 0, 3, orders, TVI_LAST);
    checks = tree.InsertItem(TVIF_TEXT | TVIF_PARAM, "Checks", 0, 0, 0, 0, 4, orders, TVI_LAST);
    locked = tree.InsertItem(TVIF_TEXT | TVIF_PARAM, "Admin", 0, 0, 0, 0, kLockedItem, TVI_ROOT,
                             TVI_LAST);
    // Runs once the children exist, so that Entry and Checks are visible rows which can be clicked
    // and reached with the arrow keys.
    tree.Expand(orders, TVE_EXPAND);
  }
  // The handle was only borrowed in the constructor. Letting go of it keeps the window alive after
  // this wrapper, as a child that its parent will destroy.
  ~SettingsTree() { tree.Detach(); }
  // TRUE asks for the rectangle of the text alone. Its centre is on the label, where a click
  // selects, and not on the button or check box.
  CPoint LabelPoint(HTREEITEM item) const {
    CRect r;
    tree.GetItemRect(item, &r, TRUE);
    return r.CenterPoint();
  }
};

TEST_F(TreeAndTab, TreeSelectionFollowsClicksAndKeysUnlessTheParentRefuses) {
  CWnd* window = Make("SysTreeView32", TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                      CRect(0, 0, 200, 200), kTreeId);
  SettingsTree t(window);
  ASSERT_EQ(t.tree.GetCount(), 5u);
  EXPECT_EQ(t.tree.GetChildItem(t.orders), t.entry);
  EXPECT_EQ(t.tree.GetNextSiblingItem(t.entry), t.checks);
  EXPECT_EQ(t.tree.GetParentItem(t.checks), t.orders);
  EXPECT_EQ(t.tree.GetRootItem(), t.general);

  // The click also puts the focus on the tree, which the key presses after it depend on.
  Click(window, t.LabelPoint(t.entry));
  EXPECT_EQ(t.tree.GetSelectedItem(), t.entry);
  PressKey(VK_DOWN);
  EXPECT_EQ(t.tree.GetSelectedItem(), t.checks);
  PressKey(VK_DOWN);
  EXPECT_EQ(t.tree.GetSelectedItem(), t.checks) << "the locked item below refuses the selection";
  Click(window, t.LabelPoint(t.locked));
  EXPECT_EQ(t.tree.GetSelectedItem(), t.checks);
  EXPECT_FALSE(t.tree.SelectItem(t.locked)) << "a program's change is refused the same way";
  // Five changes were tried and two went through: the click on Entry and the first Down.
  // TVN_SELCHANGED follows only a change that happened, so the three refused attempts leave no
  // entry.
  EXPECT_EQ(m_refusing.treeActions, (std::vector<UINT>{TVC_BYMOUSE, TVC_BYKEYBOARD}));

  // Closing the branch over the selection selects the branch.
  Click(window, t.LabelPoint(t.orders));
  // The click left Orders itself selected. The selection has to be inside the branch before the
  // collapse, or the check below would hold without anything having moved.
  t.tree.SelectItem(t.checks);
  t.tree.Expand(t.orders, TVE_COLLAPSE);
  EXPECT_EQ(t.tree.GetSelectedItem(), t.orders);
  EXPECT_FALSE(t.tree.GetItemState(t.orders, TVIS_EXPANDED) & TVIS_EXPANDED);
}

TEST_F(TreeAndTab, LabelsAreEditedInPlaceUntilEnterEscapeOrTheEditLosesTheFocus) {
  CWnd* window = Make("SysTreeView32", TVS_HASBUTTONS | TVS_LINESATROOT | TVS_EDITLABELS,
                      CRect(0, 0, 200, 200), kTreeId);
  SettingsTree t(window);
  // Opens an edit control over the label and gives it the focus, so the typed text goes there. The
  // result is Tickets with nothing of Entry left, so typing replaces the whole old label.
  CEdit* edit = t.tree.EditLabel(t.entry);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(::GetFocus(), edit->GetSafeHwnd());
  TypeText("Tickets");
  PressKey(VK_RETURN);
  EXPECT_EQ(t.tree.GetItemText(t.entry), "Tickets");
  EXPECT_EQ(t.tree.GetEditControl(), nullptr);
  EXPECT_EQ(::GetFocus(), window->GetSafeHwnd()) << "the focus goes back to the tree";

  t.tree.EditLabel(t.checks);
  TypeText("Limits");
  PressKey(VK_ESCAPE);
  EXPECT_EQ(t.tree.GetItemText(t.checks), "Checks");

  t.tree.EditLabel(t.general);
  TypeText("Main");
  // Moving the focus to another window ends the edit as Enter does, not as Escape does.
  m_refusing.SetFocus();
  EXPECT_EQ(t.tree.GetItemText(t.general), "Main") << "leaving the edit keeps what was typed";
  EXPECT_EQ(t.tree.GetEditControl(), nullptr);
  // Each edit reports its end exactly once. The one ended by Escape arrives with a null text, and
  // the one ended by losing the focus arrives as an ordinary new label.
  EXPECT_EQ(m_refusing.labels, (std::vector<std::string>{"Tickets", "<cancelled>", "Main"}));
}

TEST_F(TreeAndTab, TreeHitTestsTellTheButtonStateIconAndLabelApart) {
  // TVS_CHECKBOXES gives each row a state icon between the button and the label, and that column
  // is what the hit tests and clicks 8 pixels left of the label aim at.
  CWnd* window = Make("SysTreeView32", TVS_HASBUTTONS | TVS_LINESATROOT | TVS_CHECKBOXES,
                      CRect(0, 0, 200, 200), kTreeId);
  SettingsTree t(window);
  CRect row, label;
  ASSERT_TRUE(t.tree.GetItemRect(t.orders, &row, FALSE));
  ASSERT_TRUE(t.tree.GetItemRect(t.orders, &label, TRUE));
  EXPECT_FALSE(t.tree.GetCheck(t.entry)) << "check boxes start clear";

  UINT flags = 0;
  EXPECT_EQ(t.tree.HitTest(label.CenterPoint(), &flags), t.orders);
  EXPECT_EQ(flags, TVHT_ONITEMLABEL);
  // Past the end of the text the row still belongs to the item, so the handle is returned and only
  // the flag differs.
  EXPECT_EQ(t.tree.HitTest(CPoint(label.right + 20, label.CenterPoint().y), &flags), t.orders);
  EXPECT_EQ(flags, TVHT_ONITEMRIGHT);
  // No image list is set, so there is no item icon in between and the check box lies directly left
  // of the label.
  EXPECT_EQ(t.tree.HitTest(CPoint(label.left - 8, label.CenterPoint().y), &flags), t.orders);
  EXPECT_EQ(flags, TVHT_ONITEMSTATEICON);
  // Orders is a root item, and TVS_LINESATROOT puts the buttons of root items at the left edge, so
  // x = 4 falls on its button.
  EXPECT_EQ(t.tree.HitTest(CPoint(4, label.CenterPoint().y), &flags), t.orders);
  EXPECT_EQ(flags, TVHT_ONITEMBUTTON);
  // The point is inside the window but below the last of the five rows, so no item is returned.
  EXPECT_EQ(t.tree.HitTest(CPoint(50, 190), &flags), nullptr);
  EXPECT_EQ(flags, TVHT_NOWHERE);

  // A click on the state icon checks the item without selecting it; Space checks the selection.
  CRect entryLabel;
  t.tree.GetItemRect(t.entry, &entryLabel, TRUE);
  Click(window, CPoint(entryLabel.left - 8, entryLabel.CenterPoint().y));
  EXPECT_TRUE(t.tree.GetCheck(t.entry));
  EXPECT_EQ(t.tree.GetSelectedItem(), nullptr);
  // The click on the check box left nothing selected, so an item has to be selected for Space to
  // act on.
  t.tree.SelectItem(t.general);
  PressKey(VK_SPACE);
  EXPECT_TRUE(t.tree.GetCheck(t.general));
  // The check is held as a state image index, 1 for clear and 2 for checked, in bits 12 to 15 of
  // the state. INDEXTOSTATEIMAGEMASK(2) is therefore 0x2000.
  EXPECT_EQ(t.tree.GetItemState(t.general, TVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));

  // A click on the button closes the branch: its children are no longer rows.
  Click(window, CPoint(4, label.CenterPoint().y));
  // With Entry and Checks hidden, the row after Orders is the next root item, Admin.
  EXPECT_EQ(t.tree.GetNextVisibleItem(t.orders), t.locked);
  auto screen = m_screen->Screen(window);
  EXPECT_TRUE(screen->FindText("Admin"));
  EXPECT_FALSE(screen->FindText("Entry")) << "the closed branch's children are not drawn";
}

TEST_F(TreeAndTab, DeletingABranchTellsEveryItemChildrenFirstAndMovesTheSelection) {
  CWnd* window = Make("SysTreeView32", TVS_HASBUTTONS, CRect(0, 0, 200, 200), kTreeId);
  SettingsTree t(window);
  // Selects an item inside the branch about to go, so that the deletion has to find a new
  // selection.
  t.tree.SelectItem(t.entry);
  HTREEITEM gone = t.entry;
  EXPECT_TRUE(t.tree.DeleteItem(t.orders));
  // The numbers are item data: Entry and Checks in their order, then Orders. A parent that frees
  // what an item's data points to can thus still use the branch's data while its children are
  // going.
  EXPECT_EQ(m_refusing.deleted, (std::vector<LPARAM>{3, 4, 2}));
  // Admin is the item the parent refuses for clicks, keys and SelectItem. The selection still
  // lands on it here, so the move after a deletion is not subject to that refusal.
  EXPECT_EQ(t.tree.GetSelectedItem(), t.locked) << "the next sibling of the deleted branch";
  EXPECT_EQ(t.tree.GetItemText(gone), "") << "a handle kept after its item went finds nothing";
  // Five items less the branch and its two children.
  EXPECT_EQ(t.tree.GetCount(), 2u);
}

TEST_F(TreeAndTab, ABoldOrItalicLabelIsMeasuredInItsOwnFont) {
  CWnd* window = Make("SysTreeView32", TVS_HASBUTTONS, CRect(0, 0, 400, 200), kTreeId);
  SettingsTree t(window);
  const char* text = "Markets and Economy (128)";
  t.tree.SetItemText(t.general, text);
  for (const UINT style : {TVIS_BOLD, TVIS_ITALIC}) {
    SCOPED_TRACE(style);
    // The mask names both bits, so the second pass clears bold while it sets italic, and each
    // style is measured alone.
    t.tree.SetItemState(t.general, style, TVIS_BOLD | TVIS_ITALIC);
    EXPECT_EQ(t.tree.GetItemState(t.general, TVIS_BOLD | TVIS_ITALIC), style);
    // Builds the expected font from the control's own one, so the measurement follows whatever
    // font the control uses.
    LOGFONT styled = ControlLogFont(window->GetSafeHwnd());
    if (style == TVIS_BOLD) styled.lfWeight = FW_BOLD;
    if (style == TVIS_ITALIC) styled.lfItalic = TRUE;
    const int styledWidth = GetFontMetrics().TextWidth(styled, text);
    // Proves that bold text really is wider than plain text; otherwise a label measured in the
    // plain font would pass the width check too. Italic is left out, since slanting need not
    // change the width.
    if (style == TVIS_BOLD) {
      ASSERT_GT(styledWidth, ControlTextWidth(window->GetSafeHwnd(), text));
    }
    CRect label;
    ASSERT_TRUE(t.tree.GetItemRect(t.general, &label, TRUE));
    // The painted text starts 2 pixels into the label and must end inside it.
    EXPECT_GE(label.Width(), styledWidth + 2);
    UINT flags = 0;
    // The text starts 2 pixels into the label, so this point is 2 pixels before its end. A label
    // measured too narrow would answer TVHT_ONITEMRIGHT here.
    EXPECT_EQ(t.tree.HitTest(CPoint(label.left + styledWidth, label.CenterPoint().y), &flags),
              t.general);
    EXPECT_EQ(flags, TVHT_ONITEMLABEL) << "the end of the styled text is on the label";
  }
}

// An owner-drawn tab control that writes down what it was asked to draw.
class CDrawnTabs : public CTabCtrl {
 public:
  std::vector<std::pair<UINT, bool>> drawn;  // tab, selected
  void DrawItem(LPDRAWITEMSTRUCT draw) override {
    drawn.emplace_back(draw->itemID, (draw->itemState & ODS_SELECTED) != 0);
  }
};

TEST_F(TreeAndTab, TabClicksAndArrowsChangeTheTabUnlessTheParentRefuses) {
  // The owner-draw style is what makes the control ask for DrawItem instead of painting its tabs
  // itself.
  CWnd* window = Make("SysTabControl32", TCS_OWNERDRAWFIXED, CRect(0, 0, 300, 200), kTabId);
  CDrawnTabs tabs;
  // Subclassing, unlike attaching, routes the window's messages through this object, which the
  // DrawItem override needs.
  ASSERT_TRUE(tabs.SubclassWindow(window->GetSafeHwnd()));
  for (const char* name : {"Orders", "Trades", "Positions"})
    tabs.InsertItem(tabs.GetItemCount(), name);
  // SetCurSel sends neither TCN_SELCHANGING nor TCN_SELCHANGE, so the parent can neither see nor
  // refuse a change made this way.
  tabs.SetCurSel(0);
  EXPECT_TRUE(m_refusing.CodesFrom(kTabId).empty()) << "a program's change is silent";

  CRect second;
  ASSERT_TRUE(tabs.GetItemRect(1, &second));
  TCHITTESTINFO hit;
  hit.pt = second.CenterPoint();
  EXPECT_EQ(tabs.HitTest(&hit), 1);
  Click(&tabs, second.CenterPoint());
  EXPECT_EQ(tabs.GetCurSel(), 1);
  PressKey(VK_RIGHT);
  EXPECT_EQ(tabs.GetCurSel(), 2);
  PressKey(VK_RIGHT);
  EXPECT_EQ(tabs.GetCurSel(), 2) << "no wrap past the last tab";
  // The click gives the first three codes, with NM_CLICK after the change, and the first Right the
  // last two. The second Right adds nothing: at the last tab the parent is not even asked.
  EXPECT_EQ(m_refusing.CodesFrom(kTabId),
            (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE, NM_CLICK, TCN_SELCHANGING,
                               TCN_SELCHANGE}));

  m_refusing.lockTabs = true;
  // Drops the codes of the earlier changes, so the next check sees only the refused click.
  m_refusing.notes.clear();
  Click(&tabs, second.CenterPoint());
  EXPECT_EQ(tabs.GetCurSel(), 2);
  // The parent is asked and says no, so TCN_SELCHANGE is missing, while the click itself is still
  // reported.
  EXPECT_EQ(m_refusing.CodesFrom(kTabId), (std::vector<UINT>{TCN_SELCHANGING, NM_CLICK}));

  // The display area lies below the row of tabs; owner drawing covers every tab.
  CRect client, display;
  tabs.GetClientRect(&client);
  display = client;
  // FALSE turns the control's rectangle into the area left for a page, and TRUE does the reverse,
  // so the two calls together must give back the client rectangle.
  tabs.AdjustRect(FALSE, &display);
  EXPECT_GT(display.top, second.bottom);
  CRect back = display;
  tabs.AdjustRect(TRUE, &back);
  EXPECT_EQ(back, client);
  // Earlier paints have already filled the list. It is emptied, and UpdateWindow then paints at
  // once without waiting for the message loop.
  tabs.drawn.clear();
  tabs.Invalidate();
  tabs.UpdateWindow();
  // The last tab is still the selected one because the click on the second tab was refused.
  EXPECT_EQ(tabs.drawn, (std::vector<std::pair<UINT, bool>>{{0, false}, {1, false}, {2, true}}));
  tabs.UnsubclassWindow();
}

// --- Property sheets ---

constexpr UINT IDC_QUANTITY = 1201;
constexpr UINT IDC_BEEP = 1202;
constexpr UINT IDC_THEME = 1211;
constexpr UINT IDC_NOTE = 1221;

// A page that counts the sheet's questions.
class CCountingPage : public CPropertyPage {
 public:
  using CPropertyPage::CPropertyPage;
  int killActive = 0, applied = 0, reset = 0;
  bool mayCancel = true;
  // Counts the question before the base class answers it, so a refused attempt to leave the page
  // is counted too. The base class saves and validates the controls through DoDataExchange.
  BOOL OnKillActive() override {
    ++killActive;
    return CPropertyPage::OnKillActive();
  }
  // Runs for Apply as well as for OK, so applied grows with each of them.
  void OnOK() override { ++applied; }
  void OnReset() override { ++reset; }
  // Returning FALSE keeps the sheet open when the user cancels.
  BOOL OnQueryCancel() override { return mayCancel; }
};

class CGeneralPage : public CCountingPage {
 public:
  CGeneralPage() : CCountingPage(310) {}
  int quantity = 100;
  int beep = 0;
  // The same code runs in both directions: it fills the controls when the page is made and reads
  // them back when it is left, applied or closed with OK.
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, IDC_QUANTITY, quantity);
    // Has to follow the DDX call for the same control, since a failed check sends the focus back
    // to the control exchanged last. It applies when saving: 5000 is refused, 50 and 250 pass.
    DDV_MinMaxInt(dx, quantity, 1, 1000);
    DDX_Check(dx, IDC_BEEP, beep);
  }
};

class CTextPage : public CCountingPage {
 public:
  // Takes the template and its single edit control as arguments, so one class serves both text
  // pages.
  CTextPage(UINT templateId, UINT control, const char* initial)
      : CCountingPage(templateId), m_control(control), text(initial) {}
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, static_cast<int>(m_control), text);
  }

 private:
  UINT m_control;

 public:
  // Public so that a test can change the member behind the sheet and see whether the sheet
  // overwrites it.
  CString text;
};

class PropertySheets : public ControlsTest {
 protected:
  static int FocusId() { return ::GetDlgCtrlID(::GetFocus()); }
  // A failed ASSERT returns only from this helper; the calling test goes on.
  static void ClickTab(CPropertySheet* sheet, int index) {
    CTabCtrl* tab = sheet->GetTabControl();
    CRect r;
    ASSERT_TRUE(tab->GetItemRect(index, &r));
    ClickAt(tab, r.CenterPoint());
  }
  // The pages belong to the fixture and the sheets using them are locals of a test, so the pages
  // outlive the sheet and can be checked after it closes.
  CGeneralPage m_general;
  CTextPage m_colours{311, IDC_THEME, "Dark"};
  CTextPage m_misc{312, IDC_NOTE, "keep me"};
};

TEST_F(PropertySheets, PagesAreMadeWhenFirstShownAndOkSavesOnlyThePagesShown) {
  // Queued before DoModal because that call does not return until the sheet closes. The callback
  // runs while it is open and has to end by closing it.
  m_screen->Dialogs().OnNextDialog([this](CWnd* wnd) {
    auto* sheet = static_cast<CPropertySheet*>(wnd);
    EXPECT_EQ(sheet->GetTabControl()->GetItemCount(), 3);
    EXPECT_EQ(sheet->GetTabControl()->GetItemText(1), "Colours") << "the template's caption";
    EXPECT_EQ(sheet->GetActivePage(), &m_general);
    EXPECT_EQ(FocusId(), static_cast<int>(IDC_QUANTITY)) << "the first control of the page";
    EXPECT_EQ(m_colours.GetSafeHwnd(), nullptr) << "a page's controls exist once it is shown";
    TypeText("250");
    // Tab moves from the quantity to the check box and Space ticks it, which gives the beep value
    // of 1 checked at the end.
    PressKey(VK_TAB);
    PressKey(VK_SPACE);
    // Leaving General goes through OnKillActive, which saves 250, and only then is the window of
    // Colours made.
    ClickTab(sheet, 1);
    ASSERT_NE(m_colours.GetSafeHwnd(), nullptr);
    EXPECT_TRUE(m_colours.IsWindowVisible());
    EXPECT_FALSE(m_general.IsWindowVisible());
    EXPECT_EQ(m_general.quantity, 250) << "leaving a page saves it";
    CString theme;
    m_colours.GetDlgItemText(IDC_THEME, theme);
    EXPECT_EQ(theme, "Dark");
    // The page lies over the tab control's body: the mouse reaches its controls.
    CWnd* themeEdit = m_colours.GetDlgItem(IDC_THEME);
    CRect edit;
    themeEdit->GetClientRect(&edit);
    ClickAt(themeEdit, edit.CenterPoint());
    EXPECT_EQ(FocusId(), static_cast<int>(IDC_THEME));
    // Ctrl+Tab walks the pages (wrapping), Ctrl+Shift+Tab walks back.
    PressKey(VK_TAB, HOTKEYF_CONTROL | HOTKEYF_SHIFT);
    EXPECT_EQ(sheet->GetActiveIndex(), 0);
    // From page 0 backwards wraps to page 2, which is also the first time Misc is shown and its
    // controls are made.
    PressKey(VK_TAB, HOTKEYF_CONTROL | HOTKEYF_SHIFT);
    EXPECT_EQ(sheet->GetActiveIndex(), 2);
    PressKey(VK_TAB, HOTKEYF_CONTROL);
    EXPECT_EQ(sheet->GetActiveIndex(), 0);
    // Ctrl+Page Down steps forward in the same way as Ctrl+Tab, here from page 0 to page 1.
    PressKey(VK_NEXT, HOTKEYF_CONTROL);
    EXPECT_EQ(sheet->GetActivePage(), &m_colours);
    m_colours.GetDlgItem(IDC_THEME)->SetWindowText("Light");
    // Misc now holds different texts in its member and its control while it is not active.
    // Whichever survives shows whether OK read that page again.
    m_misc.text = "changed behind the sheet";
    m_misc.GetDlgItem(IDC_NOTE)->SetWindowText("typed");
    PressKey(VK_RETURN);
  });
  CPropertySheet sheet("Settings", &m_parent);
  sheet.AddPage(&m_general);
  sheet.AddPage(&m_colours);
  sheet.AddPage(&m_misc);
  EXPECT_EQ(sheet.DoModal(), static_cast<int>(IDOK));
  EXPECT_EQ(m_general.quantity, 250);
  EXPECT_EQ(m_general.beep, 1);
  EXPECT_EQ(m_colours.text, "Light");
  EXPECT_EQ(m_misc.text, "changed behind the sheet")
      << "only the active page reads its controls at OK";
  // Colours was left once with Ctrl+Shift+Tab and asked again at OK, which makes two. Misc was
  // left once with Ctrl+Tab and was not active at OK.
  EXPECT_EQ(m_colours.killActive, 2);
  EXPECT_EQ(m_misc.killActive, 1);
  EXPECT_EQ((std::vector<int>{m_general.applied, m_colours.applied, m_misc.applied}),
            (std::vector<int>{1, 1, 1}))
      << "every page shown is applied";
  // The page windows are gone with the sheet, while the page objects keep their values for the
  // caller.
  EXPECT_EQ(m_general.GetSafeHwnd(), nullptr);
  EXPECT_TRUE(m_screen->Dialogs().Failures().empty());
}

TEST_F(PropertySheets, APageWithABadValueKeepsTheSheetOnItAndNeverShownPagesKeepTheirValues) {
  // The answer has to be queued before the sheet opens, because the range check raises its message
  // box in the middle of the click on the tab.
  m_screen->Dialogs().ExpectMessageBox(IDOK, "between 1 and 1000");
  m_screen->Dialogs().OnNextDialog([this](CWnd* wnd) {
    auto* sheet = static_cast<CPropertySheet*>(wnd);
    TypeText("5000");
    // The click asks General to give way, its save fails on 5000, and both the active page and the
    // selected tab stay as they were.
    ClickTab(sheet, 1);
    EXPECT_EQ(sheet->GetActivePage(), &m_general) << "the page refused to be left";
    EXPECT_EQ(sheet->GetTabControl()->GetCurSel(), 0);
    EXPECT_EQ(FocusId(), static_cast<int>(IDC_QUANTITY));
    EXPECT_EQ(m_screen->Dialogs().Boxes().size(), 1u);
    // The refusal left the focus on the quantity, so typing goes there and replaces 5000.
    TypeText("50");
    // Apply stays disabled until a page reports a change.
    m_general.SetModified();
    EXPECT_TRUE(sheet->GetDlgItem(ID_APPLY_NOW)->IsWindowEnabled());
    sheet->GetDlgItem(ID_APPLY_NOW)->SendMessage(BM_CLICK);
    EXPECT_EQ(m_general.applied, 1);
    EXPECT_EQ(m_general.quantity, 50);
    EXPECT_FALSE(sheet->GetDlgItem(ID_APPLY_NOW)->IsWindowEnabled());
    // Cancel asks the active page; a refusal keeps the sheet.
    m_general.mayCancel = false;
    PressKey(VK_ESCAPE);
    // Still true after Escape, so the refused cancel did not end the modal loop.
    ASSERT_TRUE(sheet->ContinueModal());
    m_general.mayCancel = true;
    // Typed but never saved, as Cancel does not read the controls. The member keeps the 50 that
    // Apply stored.
    TypeText("7");
    PressKey(VK_ESCAPE);
  });
  CPropertySheet sheet("Settings", &m_parent);
  sheet.AddPage(&m_general);
  sheet.AddPage(&m_colours);
  EXPECT_EQ(sheet.DoModal(), static_cast<int>(IDCANCEL));
  EXPECT_EQ(m_general.quantity, 50) << "cancel keeps what was applied, not what was typed";
  // Counts only the cancel that went through; the refused one reset nothing.
  EXPECT_EQ(m_general.reset, 1);
  EXPECT_EQ(m_colours.reset, 0) << "a page never shown is not reset";
  EXPECT_EQ(m_colours.text, "Dark");
  EXPECT_EQ(m_screen->Dialogs().Boxes().size(), 1u);
}

TEST_F(PropertySheets, TheButtonsAreDrawnWhenTheSheetShowsAndAClickPressesThem) {
  m_screen->Dialogs().OnNextDialog([this](CWnd* wnd) {
    auto* sheet = static_cast<CPropertySheet*>(wnd);
    // Enables Apply, which would otherwise ignore the click further down.
    m_general.SetModified();
    for (const auto& caption : {std::pair<UINT, const char*>{IDOK, "OK"},
                                {IDCANCEL, "Cancel"},
                                {ID_APPLY_NOW, "Apply"}}) {
      SCOPED_TRACE(caption.second);
      CWnd* button = sheet->GetDlgItem(static_cast<int>(caption.first));
      ASSERT_NE(button, nullptr);
      // Reads back the text painted for the button, so a button that exists but draws nothing
      // fails here.
      const std::vector<TextHit> drawn = m_screen->Screen(button)->AllTexts();
      EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [&](const TextHit& hit) {
        return hit.text.Find(caption.second) >= 0;
      })) << "nothing of the button was drawn";
    }
    Click(sheet->GetDlgItem(ID_APPLY_NOW), CenterOf(sheet->GetDlgItem(ID_APPLY_NOW)));
    EXPECT_EQ(m_general.applied, 1);
    Click(sheet->GetDlgItem(IDOK), CenterOf(sheet->GetDlgItem(IDOK)));
  });
  CPropertySheet sheet("Settings", &m_parent);
  sheet.AddPage(&m_general);
  EXPECT_EQ(sheet.DoModal(), static_cast<int>(IDOK));
  // Once for Apply and once more for OK.
  EXPECT_EQ(m_general.applied, 2);
}

TEST_F(PropertySheets, PagesAddedAndRemovedWhileTheSheetIsOpen) {
  // The last argument is the index of the start page, so Colours opens first and General has no
  // window yet.
  CPropertySheet sheet("Account", &m_parent, 1);
  sheet.AddPage(&m_general);
  sheet.AddPage(&m_colours);
  ASSERT_TRUE(sheet.Create(&m_parent));
  EXPECT_EQ(sheet.GetDlgItem(IDOK), nullptr) << "a modeless sheet has no buttons";
  EXPECT_EQ(sheet.GetActivePage(), &m_colours) << "the start page";
  EXPECT_EQ(m_general.GetSafeHwnd(), nullptr);

  // Adding to an open sheet makes the tab at once, but the page's window only when it is first
  // shown.
  sheet.AddPage(&m_misc);
  CTabCtrl* tab = sheet.GetTabControl();
  ASSERT_EQ(tab->GetItemCount(), 3);
  EXPECT_EQ(tab->GetItemText(2), "Misc");
  EXPECT_TRUE(m_screen->Screen(tab)->FindText("Misc"));
  EXPECT_EQ(m_misc.GetSafeHwnd(), nullptr);
  // Picks the page by its template id, passed in lParam, and not by its index; 312 is the template
  // of Misc.
  EXPECT_TRUE(sheet.SendMessage(PSM_SETCURSELID, 0, 312));
  ASSERT_NE(m_misc.GetSafeHwnd(), nullptr);
  EXPECT_EQ(reinterpret_cast<HWND>(sheet.SendMessage(PSM_GETCURRENTPAGEHWND)),
            m_misc.GetSafeHwnd());
  // Left in the control only. Removal does not save it, so the member still reads as it did at the
  // start.
  m_misc.GetDlgItem(IDC_NOTE)->SetWindowText("typed");

  // Removing the active page shows its neighbour; the page keeps its members.
  sheet.RemovePage(&m_misc);
  EXPECT_EQ(sheet.GetPageCount(), 2);
  EXPECT_EQ(tab->GetItemCount(), 2);
  EXPECT_EQ(sheet.GetActivePage(), &m_colours);
  EXPECT_TRUE(m_colours.IsWindowVisible());
  EXPECT_EQ(m_misc.GetSafeHwnd(), nullptr);
  EXPECT_EQ(m_misc.GetSheet(), nullptr);
  EXPECT_EQ(m_misc.text, "keep me");

  // Removes an inactive page in front of the active one. Colours stays active while its index
  // drops from 1 to 0, and the tab selection has to follow.
  sheet.RemovePage(0);
  EXPECT_EQ(sheet.GetActiveIndex(), 0);
  EXPECT_EQ(sheet.GetActivePage(), &m_colours);
  EXPECT_EQ(tab->GetItemText(0), "Colours");
  EXPECT_EQ(tab->GetCurSel(), 0);
  sheet.AddPage(&m_general);
  // Makes the page's window and fills it from the members, where quantity still has its starting
  // value.
  EXPECT_TRUE(sheet.SetActivePage(&m_general));
  EXPECT_EQ(tab->GetCurSel(), 1);
  CString quantity;
  m_general.GetDlgItemText(IDC_QUANTITY, quantity);
  EXPECT_EQ(quantity, "100") << "a page made again shows its members";
  sheet.DestroyWindow();
}

// The usual shape: pages are members of the sheet's own class, so they go before the sheet.
class COwnPagesSheet : public CPropertySheet {
 public:
  // Members are constructed before the constructor body runs, so AddPage gets pages that already
  // exist. On destruction they go before the CPropertySheet base, which must therefore not touch
  // them afterwards.
  explicit COwnPagesSheet(CWnd* parent) : CPropertySheet("Own", parent) {
    AddPage(&general);
    AddPage(&colours);
  }
  CGeneralPage general;
  CTextPage colours{311, IDC_THEME, "Dark"};
};

TEST_F(PropertySheets, PagesDestroyedBeforeTheirSheetLeaveItWhole) {
  auto sheet = std::make_unique<COwnPagesSheet>(&m_parent);
  ASSERT_TRUE(sheet->Create(&m_parent));
  ASSERT_NE(sheet->colours.GetSheet(), nullptr);
  {
    // A page that dies while the sheet stays open drops out of it.
    CTextPage extra(312, IDC_NOTE, "brief");
    sheet->AddPage(&extra);
    // Makes the page active, with a window of its own, so its destructor has more to undo than an
    // entry in a list.
    EXPECT_TRUE(sheet->SetActivePage(&extra));
  }
  EXPECT_EQ(sheet->GetPageCount(), 2);
  EXPECT_EQ(sheet->GetTabControl()->GetItemCount(), 2);
  EXPECT_TRUE(sheet->SetActivePage(1));
  EXPECT_EQ(sheet->GetActivePage(), &sheet->colours);
  sheet.reset();  // the members first, then the open sheet: nothing reaches a page gone
  EXPECT_TRUE(m_parent.IsWindowEnabled());
}

TEST_F(PropertySheets, TheSheetRefusesToOpenWhenNoPageCanBeMade) {
  // Relies on there being no template 999 to build the page from.
  CCountingPage broken(999);
  CPropertySheet sheet("Broken", &m_parent);
  sheet.AddPage(&broken);
  // -1 cannot be mistaken for a button, since IDOK is 1 and IDCANCEL is 2. The owner must not stay
  // disabled after this failure.
  EXPECT_EQ(sheet.DoModal(), -1);
  EXPECT_EQ(sheet.GetSafeHwnd(), nullptr);
  EXPECT_TRUE(m_parent.IsWindowEnabled()) << "the owner is enabled again";
}

}  // namespace
