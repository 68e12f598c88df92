// The station's preferences worked by hand on screen: the sheet opened from the main window's
// menu bar, a page picked by a click in its tree, fields typed into and boxes clicked through the
// presenter, and what OK leaves in the profile files and the settings object.

#include <gtest/gtest.h>

#include <QTest>
#include <vector>

#include "guilib/Caption.h"
#include "guilib/ColourButton.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/session/Global.h"
#include "manager/core/session/ProfileDlg.h"
#include "manager/rudorar/tests/SessionOnScreen.h"
#include "manager/trading/hotkeys/OeSettingsSheet.h"
#include "manager/trading/settings/BasketPg.h"
#include "manager/trading/settings/DestKeyDlg.h"
#include "manager/trading/settings/FoePg.h"
#include "manager/trading/settings/GenVurPage.h"
#include "manager/trading/settings/GsGeneralPg.h"
#include "manager/trading/settings/GsQuotesPg.h"
#include "manager/trading/settings/KeyboardPg.h"
#include "manager/trading/settings/LevelOnePg.h"
#include "manager/trading/settings/LevelTwoPg.h"
#include "manager/trading/settings/OptionsOePg.h"
#include "manager/trading/settings/QuickOePage.h"
#include "manager/trading/settings/RoutingDlgs.h"
#include "manager/trading/settings/TabOrderDlg.h"
#include "manager/trading/settings/VurDestPg.h"
#include "manager/trading/settings/VurListingExchPg.h"
#include "manager/trading/ticket/LevelOneFrame.h"
#include "platform-qt/tests/ScreenInput.h"
#include "platform/profile/Profile.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/wrappers/CheckListBox.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

namespace si = screen_input;

// Sent as a WM_COMMAND to the main window, after which the order defaults test looks for a
// CLevelOneFrame among the open frames.
constexpr UINT kCmdOpenLevelOne = 32892;

// Fixture for working a dialog from a script. A test prepares the settings, queues a callback with
// OnNextDialog and only then sends the command that opens the dialog. The callback runs while that
// command is being handled, so its by-reference captures of the test's locals are still alive. The
// checks on the file and the settings object come after the command has returned.
class PreferencesByHand : public SessionOnScreen {
 protected:
  // The base set-up has to come first, since logging in relies on the session it prepares.
  void SetUp() override {
    SessionOnScreen::SetUp();
    // The window ends at y = 440, and the caption test relies on this when it lays its own windows
    // out from y = 460, clear of the menu bar.
    m_main = LogInMainWindow(CRect(40, 40, 1240, 440));
    // A fatal failure in SetUp keeps gtest from running the test body, so the tests can use m_main
    // without checking it again.
    ASSERT_NE(m_main, nullptr);
  }

  // Returns the raw handle because both the Win32 state queries and the screen_input helpers take
  // one. It works for a page as well as for the sheet, whose IDOK button is reached the same way.
  HWND Item(CWnd* dialog, int id) { return ::GetDlgItem(dialog->GetSafeHwnd(), id); }
  bool Click(CWnd* dialog, int id) { return si::ClickControl(*m_presenter, Item(dialog, id)); }
  // A click on the tree item captioned `text` (under any group), as the trader picks a page.
  bool ClickTreeItem(COeSettingsSheet& sheet, const char* text) {
    // The result says whether the click was made, not which page came up, so the tests compare
    // GetActivePage() as a separate step.
    return ClickTreeItemText(sheet.GetPageTreeControl(), text);
  }
  // The main window's Settings command picked from its menu bar; the sheet runs its script.
  void ChooseSettingsFromTheMenu() {
    // A fatal assertion in a helper leaves only the helper. The calling test still goes on to its
    // own checks, which then fail as well.
    ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, m_main->GetSafeHwnd(),
                                      CMainFrame::kCmdSettings));
    // Problems met while the dialogs were being answered are collected rather than thrown, so they
    // are looked at here, with the first one's text put in the message.
    EXPECT_TRUE(m_dialogs.Failures().empty())
        << (m_dialogs.Failures().empty() ? "" : m_dialogs.Failures().front().Str());
    // A script left over means a dialog or message box that a test expected never opened. The
    // expectations inside such a callback would not have run, and without this check nobody would
    // notice.
    EXPECT_FALSE(m_dialogs.HasUnusedScript());
  }
  CString Stored(const char* section, const char* key) {
    return GetProfileText(m_global->GetLayoutFileName(), section, key, "<none>");
  }
};

TEST_F(PreferencesByHand, TheQuotesPageIsTypedIntoAndOkWritesItsKeys) {
  // Both flags start clear so that one click on each box turns it on, and so that the threshold
  // field starts out disabled.
  m_global->Settings.General.VolThousands = false;
  m_global->Settings.General.ESignalQuotes = false;
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto& sheet = *dynamic_cast<COeSettingsSheet*>(dialog);
    CGsQuotesPg& page = sheet.m_quotesPage;
    // ASSERT in a script returns from the lambda alone, not from the test, so the steps below it
    // are skipped while the test body carries on.
    ASSERT_TRUE(ClickTreeItem(sheet, "Quotes"));
    ASSERT_EQ(sheet.GetActivePage(), &page);
    // The threshold wakes with its box.
    EXPECT_FALSE(::IsWindowEnabled(Item(&page, CGsQuotesPg::kVolThreshold)));
    // The order matters: the threshold is disabled until this box is ticked, so the text can go in
    // only after the click.
    EXPECT_TRUE(Click(&page, CGsQuotesPg::kVolThousands));
    EXPECT_TRUE(::IsWindowEnabled(Item(&page, CGsQuotesPg::kVolThreshold)));
    EXPECT_TRUE(si::ReplaceText(*m_presenter, Item(&page, CGsQuotesPg::kVolThreshold), "2500000"));
    EXPECT_TRUE(Click(&page, CGsQuotesPg::kFeedQuotes));
    EXPECT_TRUE(si::TypeInto(*m_presenter, Item(&page, CGsQuotesPg::kFeedUser), "desk7"));
    EXPECT_TRUE(si::TypeInto(*m_presenter, Item(&page, CGsQuotesPg::kFeedPassword), "pw7"));
    EXPECT_TRUE(Click(&sheet, IDOK));
  });
  ChooseSettingsFromTheMenu();
  EXPECT_EQ(Stored("General", "VolThousands"), "1");
  EXPECT_EQ(Stored("General", "VolThreshold"), "2500000");
  EXPECT_EQ(Stored("General", "ESignalQuotes"), "1");
  EXPECT_EQ(Stored("General", "ESignalUsername"), "desk7");
  // The password reaches the settings object, as the last check shows, but this key must not
  // appear in the layout file. The user name beside it is stored there.
  EXPECT_EQ(Stored("General", "ESignalPassword"), "<none>");
  // The same entry is checked twice in different forms: as text in the file and as a number in the
  // settings.
  EXPECT_EQ(m_global->Settings.General.VolThreshold, 2500000);
  EXPECT_EQ(m_global->Settings.General.ESignalPassword, "pw7");
}

TEST_F(PreferencesByHand, TheOrderDefaultsAreTypedAndClickedIn) {
  // The two assertions that follow pin the loaded defaults the script depends on. The account box
  // starts off (-1) and the default prices start on, so one click turns the first on and the
  // second off.
  m_global->Settings.LoadAll(false);
  ASSERT_EQ(m_global->Settings.VurGeneral.AcctByPos, -1);
  ASSERT_TRUE(m_global->Settings.VurGeneral.PriceDef);
  // An order ticket open meanwhile takes the new quantity when the user pushes it.
  m_main->SendMessage(WM_COMMAND, kCmdOpenLevelOne);
  auto* ticket = dynamic_cast<CLevelOneFrame*>(m_global->FindFrameOfKind(CLevelOneFrame::kKind));
  ASSERT_NE(ticket, nullptr);
  // If the ticket already held 250, the final check could not tell a pushed quantity from one that
  // was there before.
  ASSERT_NE(ticket->quantityRule.qtyToOpen, 250);
  // Opening the ticket may have taken the activation, so the main window is made active again and
  // the screen left to settle before its menu bar is used.
  m_main->SetActiveWindow();
  si::Settle(*m_presenter);
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto& sheet = *dynamic_cast<COeSettingsSheet*>(dialog);
    CGenVurPage& page = sheet.m_orderDefaultsPage;
    ASSERT_TRUE(ClickTreeItem(sheet, "Defaults"));
    ASSERT_EQ(sheet.GetActivePage(), &page);
    EXPECT_TRUE(si::ReplaceText(*m_presenter, Item(&page, CGenVurPage::kQtyToOpen), "250"));
    // The account choice wakes with its box and takes the net position.
    EXPECT_FALSE(::IsWindowEnabled(Item(&page, CGenVurPage::kWhichAcct)));
    // Ticking the box moves AcctByPos from -1 to the first entry of the account list, which is why
    // "0" and not "1" is expected in the file.
    EXPECT_TRUE(Click(&page, CGenVurPage::kAcctByPos));
    EXPECT_TRUE(::IsWindowEnabled(Item(&page, CGenVurPage::kWhichAcct)));
    // Typed in lower case on purpose: the file is expected to hold "GSCO".
    EXPECT_TRUE(si::TypeInto(*m_presenter, Item(&page, CGenVurPage::kLocateBroker), "gsco"));
    // Without default prices there is nothing to price.
    EXPECT_TRUE(Click(&page, CGenVurPage::kPriceDef));
    EXPECT_FALSE(::IsWindowEnabled(Item(&page, CGenVurPage::kPriceAsNum)));
    // Queued before OK because the question comes up while that click is still being handled. The
    // Yes answer is what carries the new quantity to the open ticket.
    m_dialogs.ExpectMessageBox(IDYES, "order windows that are open");
    EXPECT_TRUE(Click(&sheet, IDOK));
  });
  ChooseSettingsFromTheMenu();
  EXPECT_EQ(Stored("VUR-General", "QtyToOpen"), "250");
  EXPECT_EQ(Stored("VUR-General", "AcctByPos"), "0");
  EXPECT_EQ(Stored("VUR-General", "PriceDef"), "0");
  EXPECT_EQ(Stored("VUR-Misc", "DefLocateBroker"), "GSCO");
  EXPECT_EQ(m_global->Settings.VurGeneral.QtyToOpen, 250);
  // The ticket was opened before the settings changed, so 250 here can only have come from the
  // push the user agreed to.
  EXPECT_EQ(ticket->quantityRule.qtyToOpen, 250);
}

TEST_F(PreferencesByHand, TheLadderDefaultsAreClickedAndTypedIn) {
  m_global->StationCfg.Features |= 1u << 12;  // the price ladder right
  m_global->Settings.LoadAll(false);
  m_global->Settings.VurGeneral.Propagate = true;
  // These three start values differ from the ones expected afterwards (0 to 25, false to 1, 0 to
  // 1), so each stored value shows a change made through the page.
  m_global->Settings.Foe.DefQty = 0;
  m_global->Settings.Foe.DomeConfirm = false;
  m_global->Settings.Foe.AfterFocus = 0;
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto& sheet = *dynamic_cast<COeSettingsSheet*>(dialog);
    CFoePg& page = sheet.m_ladderPage;
    ASSERT_TRUE(ClickTreeItem(sheet, "Price Ladder"));
    ASSERT_EQ(sheet.GetActivePage(), &page);
    // The quantity field is a combo box, and the text has to go to the edit control inside it,
    // hence the cast and GetEdit() in place of the control's own handle.
    auto* qty = dynamic_cast<CQtyCombo*>(page.GetDlgItem(CFoePg::kDefQty));
    ASSERT_NE(qty, nullptr);
    EXPECT_TRUE(si::ReplaceText(*m_presenter, qty->GetEdit().GetSafeHwnd(), "25"));
    EXPECT_TRUE(Click(&page, CFoePg::kConfirm));
    // The focus list steps to its second entry by the arrow key.
    EXPECT_TRUE(Click(&page, CFoePg::kAfterFocus));
    EXPECT_TRUE(si::PressKey(*m_presenter, page.GetSafeHwnd(), Qt::Key_Down));
    EXPECT_TRUE(si::PressKey(*m_presenter, page.GetSafeHwnd(), Qt::Key_Return));
    // The box has to be scripted before the OK click that raises it. Left unscripted it would have
    // no answer waiting.
    m_dialogs.ExpectMessageBox(IDYES, "order windows that are open");
    EXPECT_TRUE(Click(&sheet, IDOK));
  });
  ChooseSettingsFromTheMenu();
  EXPECT_EQ(Stored("VUR-Foe", "DefQty"), "25");
  EXPECT_EQ(Stored("VUR-Foe", "DomeConfirm"), "1");
  EXPECT_EQ(Stored("VUR-Foe", "AfterFocus"), "1");
  EXPECT_EQ(m_global->Settings.Foe.DefQty, 25);
}

TEST_F(PreferencesByHand, TheQuickOrderEntryKeysAreReorderedByClicks) {
  // Puts INET among the destinations so that the key dialog opened later has it to offer. The list
  // takes ownership of the record.
  auto record = std::make_unique<CPropDestItemEx>();
  record->Dest = "INET";
  record->Type = 'E';
  record->Instrument = 'E';
  m_global->GetDestInfoList().push_back(std::move(record));
  // Each entry is a key letter, an underscore and a destination, closed by a comma: A for ARCA,
  // then N for NSDQ. It has to be written before LoadAll, which reads it into the settings.
  ASSERT_TRUE(
      WriteProfileText(m_global->GetLayoutFileName(), "VUR-QuickOE", "DestMap", "A_ARCA,N_NSDQ,"));
  m_global->Settings.LoadAll(false);
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto& sheet = *dynamic_cast<COeSettingsSheet*>(dialog);
    CQuickOePage& page = sheet.m_quickOePage;
    ASSERT_TRUE(ClickTreeItem(sheet, "Quick Order Entry"));
    ASSERT_EQ(sheet.GetActivePage(), &page);
    auto* keys = static_cast<CListCtrl*>(page.GetDlgItem(CQuickOePage::kKeys));
    // With no row selected there is nothing to move, so the button starts disabled. The click on
    // the first row is what enables it.
    EXPECT_FALSE(::IsWindowEnabled(Item(&page, CQuickOePage::kDown)));
    CRect row;
    // The rectangle is relative to the list's client area while ClickAt takes a point offset by
    // the client origin, so the two are added before clicking the middle of the row.
    ASSERT_TRUE(keys->GetItemRect(0, &row, LVIR_BOUNDS));
    const CPoint origin = WindowManager::Get().ClientOrigin(keys->GetSafeHwnd());
    ASSERT_TRUE(
        si::ClickAt(*m_presenter, keys->GetSafeHwnd(),
                    CPoint(origin.x + row.CenterPoint().x, origin.y + row.CenterPoint().y)));
    EXPECT_TRUE(::IsWindowEnabled(Item(&page, CQuickOePage::kDown)));
    EXPECT_TRUE(Click(&page, CQuickOePage::kDown));
    // ARCA was in row 0 and has gone down one place. Column 1 holds the destination.
    EXPECT_EQ(keys->GetItemText(1, 1), "ARCA");
    // A new key: its letter picked by the arrow keys, its destination by its first letter.
    m_dialogs.OnNextDialog([&](CWnd* key) {
      // Two Downs in the letter list end on D, as the stored "D_INET" shows. Return closes the
      // list before the next control is clicked.
      EXPECT_TRUE(Click(key, CAddEditDestKeyDlg::kKey));
      EXPECT_TRUE(si::PressKey(*m_presenter, key->GetSafeHwnd(), Qt::Key_Down));
      EXPECT_TRUE(si::PressKey(*m_presenter, key->GetSafeHwnd(), Qt::Key_Down));
      EXPECT_TRUE(si::PressKey(*m_presenter, key->GetSafeHwnd(), Qt::Key_Return));
      EXPECT_TRUE(Click(key, CAddEditDestKeyDlg::kDest));
      EXPECT_TRUE(si::PressKey(*m_presenter, key->GetSafeHwnd(), Qt::Key_I));
      EXPECT_TRUE(si::PressKey(*m_presenter, key->GetSafeHwnd(), Qt::Key_Return));
      EXPECT_TRUE(Click(key, IDOK));
    });
    // The script for the key dialog is queued above because this click opens that dialog and does
    // not return until it has been closed.
    EXPECT_TRUE(Click(&page, CQuickOePage::kAdd));
    EXPECT_TRUE(Click(&sheet, IDOK));
  });
  ChooseSettingsFromTheMenu();
  // Traced through: "A_ARCA,N_NSDQ," becomes N, A after the move down, and the new key D goes on
  // the end. The closing comma is part of the format.
  EXPECT_EQ(Stored("VUR-QuickOE", "DestMap"), "N_NSDQ,A_ARCA,D_INET,");
  // The destination list in memory follows the new key order too, with NSDQ now at its head.
  EXPECT_EQ(m_global->Settings.QuickOeDests.GetHead(), "NSDQ");
}

TEST_F(PreferencesByHand, ADestinationIsTurnedOffAndHiddenByClicks) {
  CDestInfoList& list = m_global->GetDestInfoList();
  // Emptied first so that the grid rows are known: row 0 is the heading, row 1 is ARCA and row 2
  // is NSDQ.
  list.clear();
  for (const char* name : {"ARCA", "NSDQ"}) {
    auto record = std::make_unique<CPropDestItemEx>();
    record->Dest = name;
    record->Type = 'E';
    record->Instrument = 'E';
    list.push_back(std::move(record));
  }
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto& sheet = *dynamic_cast<COeSettingsSheet*>(dialog);
    CVurDestPg& page = sheet.m_destPage;
    ASSERT_TRUE(ClickTreeItem(sheet, "Destinations"));
    ASSERT_EQ(sheet.GetActivePage(), &page);
    CGridCtrl& grid = *page.Grid();
    CRect box;
    // Column 0 holds the on/off box. Clicking the middle of the cell in row 1 turns ARCA off.
    ASSERT_TRUE(grid.GetCellRect(1, 0, &box));
    const CPoint origin = WindowManager::Get().ClientOrigin(grid.GetSafeHwnd());
    ASSERT_TRUE(
        si::ClickAt(*m_presenter, grid.GetSafeHwnd(),
                    CPoint(origin.x + box.CenterPoint().x, origin.y + box.CenterPoint().y)));
    EXPECT_TRUE(Click(&page, CVurDestPg::kHide));
    // A hidden destination keeps its row and only loses its height, so the row numbers stay as
    // they were and NSDQ is still row 2.
    EXPECT_EQ(grid.GetRowHeight(1), 0);
    EXPECT_GT(grid.GetRowHeight(2), 0);
    EXPECT_TRUE(Click(&sheet, IDOK));
  });
  ChooseSettingsFromTheMenu();
  EXPECT_EQ(Stored("VUR-Dests", "HideDests"), "1");
  // Hiding affects the page only: both records stay in the list, and the change to ARCA is carried
  // by its Enabled flag.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_FALSE(list.front()->Enabled);
  EXPECT_TRUE(list.back()->Enabled);
}

TEST_F(PreferencesByHand, TheLevelOnePageAndItsTabOrderAreClickedThrough) {
  // Each entry is a field number and its tick, so fields 0, 1 and 2 are stored as ticked. It is
  // written before LoadAll so that the dialog starts from this order.
  ASSERT_TRUE(
      WriteProfileText(m_global->GetLayoutFileName(), "VUR-LevelOne", "TabOrder", "0_1,1_1,2_1,"));
  m_global->Settings.LoadAll(false);
  // Cleared so that the click on the chart box turns it on, and so that the link box starts
  // disabled.
  m_global->Settings.LevelOne.OpenTasChart = false;
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto& sheet = *dynamic_cast<COeSettingsSheet*>(dialog);
    CLevelOnePg& page = sheet.m_levelOnePage;
    ASSERT_TRUE(ClickTreeItem(sheet, "Level 1"));
    ASSERT_EQ(sheet.GetActivePage(), &page);
    // The chart box brings its link box with it.
    EXPECT_FALSE(::IsWindowEnabled(Item(&page, CLevelOnePg::kAutoLink)));
    EXPECT_TRUE(Click(&page, CLevelOnePg::kOpenChart));
    EXPECT_TRUE(::IsWindowEnabled(Item(&page, CLevelOnePg::kAutoLink)));
    // The link box was not clicked. Ticking the chart box ticked it as well, and OK stores that as
    // AutoLink = 1.
    EXPECT_EQ(page.IsDlgButtonChecked(CLevelOnePg::kAutoLink), BST_CHECKED);
    // The after-order list steps to its last entry by the arrow keys.
    EXPECT_TRUE(Click(&page, CLevelOnePg::kAfterAction));
    for (int i = 0; i < 2; ++i) {
      EXPECT_TRUE(si::PressKey(*m_presenter, page.GetSafeHwnd(), Qt::Key_Down));
    }
    EXPECT_TRUE(si::PressKey(*m_presenter, page.GetSafeHwnd(), Qt::Key_Return));
    // Queued before the tab order button is pressed, because that click stays inside the second
    // dialog until it closes.
    m_dialogs.OnNextDialog([&](CWnd* order) {
      auto* fields = static_cast<CCheckListBox*>(order->GetDlgItem(CTabOrderDlg::kFields));
      // Three fields come from the stored order; the other three (19, 20 and 24 in the result)
      // were not in it and follow unticked.
      ASSERT_EQ(fields->GetCount(), 6);
      // The symbol picked by a click on its line and moved to the top.
      CRect line;
      ASSERT_NE(fields->GetItemRect(2, &line), LB_ERR);
      const CPoint origin = WindowManager::Get().ClientOrigin(fields->GetSafeHwnd());
      // The click lands 20 pixels in from the right end of the line. It has to select the entry
      // without changing its tick, since the field is expected back as "2_1".
      ASSERT_TRUE(si::ClickAt(*m_presenter, fields->GetSafeHwnd(),
                              CPoint(origin.x + line.right - 20, origin.y + line.CenterPoint().y)));
      EXPECT_EQ(fields->GetCurSel(), 2);
      // The entry goes from position 2 to 1 and then to 0. At the top it can rise no further, so
      // the button must be disabled after the second click.
      EXPECT_TRUE(Click(order, CTabOrderDlg::kUp));
      EXPECT_TRUE(Click(order, CTabOrderDlg::kUp));
      EXPECT_FALSE(::IsWindowEnabled(Item(order, CTabOrderDlg::kUp)));
      EXPECT_TRUE(Click(order, IDOK));
    });
    EXPECT_TRUE(Click(&page, CLevelOnePg::kTabOrder));
    EXPECT_TRUE(Click(&sheet, IDOK));
  });
  ChooseSettingsFromTheMenu();
  EXPECT_EQ(Stored("VUR-LevelOne", "OpenTasChart"), "1");
  EXPECT_EQ(Stored("VUR-LevelOne", "AutoLink"), "1");
  EXPECT_EQ(Stored("VUR-LevelOne", "AfterAction"), "3");
  // Field 2 now leads, 0 and 1 have moved down with their ticks kept, and the three added fields
  // are written out as unticked.
  EXPECT_EQ(Stored("VUR-LevelOne", "TabOrder"), "2_1,0_1,1_1,19_0,20_0,24_0,");
  // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
  // comma in {2, 1} would otherwise split the macro's arguments.
  EXPECT_EQ(m_global->Settings.LevelOneTabOrder[0], (TabOrderEntry{2, 1}));
}

TEST_F(PreferencesByHand, TheLevelTwoRoutesAreClickedAndTypedIn) {
  CDestInfoList& dests = m_global->GetDestInfoList();
  for (const char* name : {"ARCA", "NSDQ"}) {
    auto record = std::make_unique<CPropDestItemEx>();
    record->Dest = name;
    record->Type = 'E';
    record->Instrument = 'E';
    dests.push_back(std::move(record));
  }
  // A route that is already there before the dialog opens. The test checks at the end that adding
  // another one leaves it in place.
  ASSERT_TRUE(WriteProfileText(m_global->GetLayoutFileName(), "VUR-Routes", "EDGX", "ARCA"));
  m_global->Settings.LoadAll(false);
  // With -1 no route type is chosen: the list starts empty and the routes button is disabled.
  m_global->Settings.LevelTwo.RouteType = -1;
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto& sheet = *dynamic_cast<COeSettingsSheet*>(dialog);
    CLevelTwoPg& page = sheet.m_levelTwoPage;
    ASSERT_TRUE(ClickTreeItem(sheet, "Level 2"));
    ASSERT_EQ(sheet.GetActivePage(), &page);
    // The routes wake with the custom route type.
    EXPECT_FALSE(::IsWindowEnabled(Item(&page, CLevelTwoPg::kRoutes)));
    // Ticking the box makes the route type list usable. The routes button still waits for the
    // choice made in that list.
    EXPECT_TRUE(Click(&page, CLevelTwoPg::kUseRouteType));
    // From no choice to the second entry: the custom routes.
    EXPECT_TRUE(Click(&page, CLevelTwoPg::kRouteType));
    // From no choice, the first Down goes to entry 0 and the second to entry 1. That index is what
    // ends up in the file as RouteType = 1.
    EXPECT_TRUE(si::PressKey(*m_presenter, page.GetSafeHwnd(), Qt::Key_Down));
    EXPECT_TRUE(si::PressKey(*m_presenter, page.GetSafeHwnd(), Qt::Key_Down));
    EXPECT_TRUE(si::PressKey(*m_presenter, page.GetSafeHwnd(), Qt::Key_Return));
    ASSERT_TRUE(::IsWindowEnabled(Item(&page, CLevelTwoPg::kRoutes)));
    // Scripts nest as the dialogs do. This one answers the list of routes, and before pressing Add
    // it queues the one for the single route, so each script meets the dialog it was written for.
    m_dialogs.OnNextDialog([&](CWnd* routes) {
      m_dialogs.OnNextDialog([&](CWnd* route) {
        auto* key = static_cast<CComboBox*>(route->GetDlgItem(CAddEditRouteDlg::kKey));
        ASSERT_NE(key, nullptr);
        // The key is an editable combo box whose first child is its edit control, so the text is
        // sent there. It is typed as "iex" and expected back as "IEX".
        EXPECT_TRUE(si::TypeInto(*m_presenter, key->GetWindow(GW_CHILD)->GetSafeHwnd(), "iex"));
        EXPECT_TRUE(Click(route, CAddEditRouteDlg::kDest));
        // As with the route type, two Downs from no choice pass ARCA and stop at NSDQ.
        EXPECT_TRUE(si::PressKey(*m_presenter, route->GetSafeHwnd(), Qt::Key_Down));
        EXPECT_TRUE(si::PressKey(*m_presenter, route->GetSafeHwnd(), Qt::Key_Down));
        EXPECT_TRUE(si::PressKey(*m_presenter, route->GetSafeHwnd(), Qt::Key_Return));
        EXPECT_TRUE(Click(route, IDOK));
      });
      EXPECT_TRUE(Click(routes, CCustomRoutingDlg::kAdd));
      // The route dialog has closed by now, and the new entry is kept only if the list of routes
      // is accepted too, followed by the sheet.
      EXPECT_TRUE(Click(routes, IDOK));
    });
    EXPECT_TRUE(Click(&page, CLevelTwoPg::kRoutes));
    EXPECT_TRUE(si::TypeInto(*m_presenter, Item(&page, CLevelTwoPg::kBookPrefix), "BK-"));
    EXPECT_TRUE(Click(&sheet, IDOK));
  });
  ChooseSettingsFromTheMenu();
  EXPECT_EQ(Stored("VUR-Routes", "IEX"), "NSDQ");
  // The earlier route survives the save, so writing the routes does not drop those the user left
  // alone.
  EXPECT_EQ(Stored("VUR-Routes", "EDGX"), "ARCA");
  EXPECT_EQ(Stored("VUR-LevelTwo", "RouteType"), "1");
  EXPECT_EQ(Stored("VUR-LevelTwo", "BookPrefix"), "BK-");
  EXPECT_EQ(m_global->Settings.LevelTwoRoutes.at("IEX"), "NSDQ");
}

TEST_F(PreferencesByHand, TheMiscellaneousLimitsAreTypedAndANegativeOneRefused) {
  m_global->Settings.LoadAll(false);
  m_global->Settings.Misc.RoundUp = false;
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto& sheet = *dynamic_cast<COeSettingsSheet*>(dialog);
    CMiscVurPage& page = sheet.m_miscPage;
    ASSERT_TRUE(ClickTreeItem(sheet, "Miscellaneous"));
    ASSERT_EQ(sheet.GetActivePage(), &page);
    // A value the page must refuse. The other two edits are valid and are made before the first
    // OK, so the test also shows that a refusal does not lose them.
    EXPECT_TRUE(si::ReplaceText(*m_presenter, Item(&page, CMiscVurPage::kSoftLimit), "-5"));
    EXPECT_TRUE(si::ReplaceText(*m_presenter, Item(&page, CMiscVurPage::kPosDeltaTol), "250"));
    EXPECT_TRUE(Click(&page, 1485));  // round half quantities up
    m_dialogs.ExpectMessageBox(IDOK, "quantity above 0");
    // This OK is refused: the message box is answered and the sheet stays open on the same page,
    // which the next assertion checks before more is typed.
    EXPECT_TRUE(Click(&sheet, IDOK));
    ASSERT_EQ(sheet.GetActivePage(), &page);
    EXPECT_TRUE(si::ReplaceText(*m_presenter, Item(&page, CMiscVurPage::kSoftLimit), "2500"));
    // The second OK has no message box queued, because with 2500 in the field the page is accepted
    // and the sheet closes.
    EXPECT_TRUE(Click(&sheet, IDOK));
  });
  ChooseSettingsFromTheMenu();
  // The soft limit is edited on this page but stored under VUR-General, unlike the other two
  // values, which go to VUR-Misc.
  EXPECT_EQ(Stored("VUR-General", "SoftLmt"), "2500");
  EXPECT_EQ(Stored("VUR-Misc", "PosDeltaTol"), "250");
  EXPECT_EQ(Stored("VUR-Misc", "RoundUp"), "1");
  EXPECT_EQ(m_global->Settings.VurGeneral.SoftLmt, 2500);
}

TEST_F(PreferencesByHand, TheKeyboardStepsAreTypedAndTheEnterKeyTicked) {
  m_global->Settings.LoadAll(false);
  // Cleared so that one click turns it on and the symbol box, which depends on it, starts
  // disabled.
  m_global->Settings.Misc.EnterXmit = false;
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto& sheet = *dynamic_cast<COeSettingsSheet*>(dialog);
    CVurKeyboardPg& page = sheet.m_keyboardPage;
    ASSERT_TRUE(ClickTreeItem(sheet, "Keyboard"));
    ASSERT_EQ(sheet.GetActivePage(), &page);
    EXPECT_FALSE(::IsWindowEnabled(Item(&page, CVurKeyboardPg::kEnterSendsSymbol)));
    EXPECT_TRUE(Click(&page, CVurKeyboardPg::kEnterSends));
    EXPECT_TRUE(::IsWindowEnabled(Item(&page, CVurKeyboardPg::kEnterSendsSymbol)));
    EXPECT_TRUE(Click(&page, CVurKeyboardPg::kEnterSendsSymbol));
    // The two step fields are different combo classes, so each is cast to its own type before the
    // text is sent to its inner edit control.
    auto* step = dynamic_cast<CDoubleCombo*>(page.GetDlgItem(CVurKeyboardPg::kPriceInc));
    ASSERT_NE(step, nullptr);
    EXPECT_TRUE(si::ReplaceText(*m_presenter, step->GetEdit().GetSafeHwnd(), "0.02"));
    auto* qty = dynamic_cast<COrvCombo*>(page.GetDlgItem(CVurKeyboardPg::kQtyInc));
    ASSERT_NE(qty, nullptr);
    EXPECT_TRUE(si::ReplaceText(*m_presenter, qty->GetEdit().GetSafeHwnd(), "300"));
    EXPECT_TRUE(Click(&sheet, IDOK));
  });
  ChooseSettingsFromTheMenu();
  EXPECT_EQ(Stored("VUR-Misc", "EnterXmit"), "1");
  EXPECT_EQ(Stored("VUR-Misc", "EnterXmitSymbol"), "1");
  EXPECT_EQ(Stored("VUR-General", "PriceInc"), "0.02");
  EXPECT_EQ(Stored("VUR-General", "QtyInc"), "300");
  // Checks that the quantity step is also live in memory after OK, without the settings being
  // loaded again.
  EXPECT_EQ(m_global->Settings.VurGeneral.QtyInc, 300);
}

TEST_F(PreferencesByHand, AListingExchangeIsAddedByClicksAndTyping) {
  m_global->Settings.LoadAll(false);
  // The map may already hold exchanges, so the test compares the growth by one instead of a fixed
  // size.
  const std::size_t before = m_global->GetListExchMap().size();
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto& sheet = *dynamic_cast<COeSettingsSheet*>(dialog);
    CVurListingExchPg& page = sheet.m_listExchPage;
    ASSERT_TRUE(ClickTreeItem(sheet, "Listing Exchanges"));
    ASSERT_EQ(sheet.GetActivePage(), &page);
    CGridCtrl& grid = *page.Grid();
    EXPECT_TRUE(Click(&page, CVurListingExchPg::kAdd));
    // Worked out after Add, which puts the new row last. Add then stays disabled until that row
    // has been given its exchange.
    const int row = grid.GetRowCount() - 1;
    EXPECT_FALSE(::IsWindowEnabled(Item(&page, CVurListingExchPg::kAdd)));
    // The new row's exchange cell clicked and the exchange typed there.
    const CPoint origin = WindowManager::Get().ClientOrigin(grid.GetSafeHwnd());
    CRect cell;
    ASSERT_TRUE(grid.GetCellRect(row, 0, &cell));
    ASSERT_TRUE(
        si::ClickAt(*m_presenter, grid.GetSafeHwnd(),
                    CPoint(origin.x + cell.CenterPoint().x, origin.y + cell.CenterPoint().y)));
    // The first letter goes to the grid itself and opens the cell's editor. The editor does not
    // exist before this, so it is fetched afterwards and given the second letter.
    EXPECT_TRUE(si::PressKey(*m_presenter, grid.GetSafeHwnd(), Qt::Key_Q));
    CWnd* editor = grid.GetCell(row, 0)->GetEditWnd();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(si::TypeInto(*m_presenter, editor->GetSafeHwnd(), "x"));
    // Return ends the edit and puts the text into the cell. "Q" and "x" come out as "QX", and with
    // the row filled in Add is enabled again.
    EXPECT_TRUE(si::PressKey(*m_presenter, editor->GetSafeHwnd(), Qt::Key_Return));
    EXPECT_EQ(grid.GetItemText(row, 0), "QX");
    EXPECT_TRUE(::IsWindowEnabled(Item(&page, CVurListingExchPg::kAdd)));
    EXPECT_TRUE(Click(&sheet, IDOK));
  });
  ChooseSettingsFromTheMenu();
  CListExchMap& map = m_global->GetListExchMap();
  EXPECT_EQ(map.size(), before + 1);
  EXPECT_EQ(map.count("QX_E"), 1u);
  // Emptying the map and loading it again shows that the exchange was saved, and is not merely
  // still in memory from the dialog.
  map.clear();
  m_global->Settings.LoadListExchInfo();
  EXPECT_EQ(map.count("QX_E"), 1u);
}

TEST_F(PreferencesByHand, TheOptionsDefaultsAndAfterOrderActionsAreClickedAndTyped) {
  m_global->StationCfg.Features |= 1u << 20;  // the options order-entry right
  m_global->Settings.LoadAll(false);
  // Start values that the clicks will change. With ClickUseQty off, the second box is disabled
  // until the first has been ticked.
  m_global->Settings.Ooe.ClickUseQty = false;
  m_global->Settings.Ooe.AfterFocus = 0;
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto& sheet = *dynamic_cast<COeSettingsSheet*>(dialog);
    COptionsOePg& page = sheet.m_optionsPage;
    ASSERT_TRUE(ClickTreeItem(sheet, "Options"));
    ASSERT_EQ(sheet.GetActivePage(), &page);
    EXPECT_FALSE(::IsWindowEnabled(Item(&page, COptionsOePg::kClickUseQtyClicked)));
    EXPECT_TRUE(Click(&page, COptionsOePg::kClickUseQty));
    EXPECT_TRUE(::IsWindowEnabled(Item(&page, COptionsOePg::kClickUseQtyClicked)));
    EXPECT_TRUE(Click(&page, COptionsOePg::kClickUseQtyClicked));
    auto* qty = dynamic_cast<CQtyCombo*>(page.GetDlgItem(COptionsOePg::kDefQty));
    ASSERT_NE(qty, nullptr);
    EXPECT_TRUE(si::ReplaceText(*m_presenter, qty->GetEdit().GetSafeHwnd(), "15"));
    // The after-order actions have a dialog of their own, so its script is queued before the
    // button is clicked. Its one Down moves AfterFocus from 0 to 1.
    m_dialogs.OnNextDialog([&](CWnd* actions) {
      EXPECT_TRUE(Click(actions, COoeMiscDlg::kAfterFocus));
      EXPECT_TRUE(si::PressKey(*m_presenter, actions->GetSafeHwnd(), Qt::Key_Down));
      EXPECT_TRUE(si::PressKey(*m_presenter, actions->GetSafeHwnd(), Qt::Key_Return));
      EXPECT_TRUE(Click(actions, IDOK));
    });
    EXPECT_TRUE(Click(&page, COptionsOePg::kAfterOrder));
    // The after-order choice was accepted in its own dialog, but the file is checked only after
    // the sheet's OK, together with the page's other values.
    EXPECT_TRUE(Click(&sheet, IDOK));
  });
  ChooseSettingsFromTheMenu();
  EXPECT_EQ(Stored("VUR-Ooe", "ClickUseQty"), "1");
  EXPECT_EQ(Stored("VUR-Ooe", "ClickUseQtyClicked"), "1");
  EXPECT_EQ(Stored("VUR-Ooe", "DefQty"), "15");
  EXPECT_EQ(Stored("VUR-Ooe", "AfterFocus"), "1");
  EXPECT_EQ(m_global->Settings.Ooe.DefQty, 15);
}

// The basket page, out of the program's reach while its station stays restricted, worked on a
// station whose flag is clear.
class BasketPreferencesByHand : public PreferencesByHand {
 protected:
  std::unique_ptr<CGlobal> MakeGlobal() override { return std::make_unique<COpenStationGlobal>(); }
};

TEST_F(BasketPreferencesByHand, TheBasketDefaultsAreTypedAndClicked) {
  m_global->Settings.LoadAll(false);
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto& sheet = *dynamic_cast<COeSettingsSheet*>(dialog);
    CBasketPg& page = sheet.m_basketPage;
    ASSERT_TRUE(ClickTreeItem(sheet, "Baskets"));
    ASSERT_EQ(sheet.GetActivePage(), &page);
    EXPECT_TRUE(si::ReplaceText(*m_presenter, Item(&page, CBasketPg::kMult), "2.5"));
    EXPECT_TRUE(si::ReplaceText(*m_presenter, Item(&page, CBasketPg::kQty), "300"));
    EXPECT_TRUE(Click(&page, CBasketPg::kQuoteBaskets));
    // The side list from no choice down past "<None>" to the first side.
    auto* side = static_cast<CComboBox*>(page.GetDlgItem(CBasketPg::kSide));
    // The focus is set directly and the list is not dropped, so each Down changes the choice at
    // once and no Return is needed to close a list.
    side->SetFocus();
    EXPECT_TRUE(si::PressKey(*m_presenter, side->GetWindow(GW_CHILD)->GetSafeHwnd(), Qt::Key_Down));
    EXPECT_TRUE(si::PressKey(*m_presenter, side->GetWindow(GW_CHILD)->GetSafeHwnd(), Qt::Key_Down));
    EXPECT_TRUE(Click(&sheet, IDOK));
  });
  ChooseSettingsFromTheMenu();
  EXPECT_EQ(Stored("VUR-Basket", "Mult"), "2.5");
  EXPECT_EQ(Stored("VUR-Basket", "Qty"), "300");
  EXPECT_EQ(Stored("VUR-Basket", "QuoteBaskets"), "1");
  // The side is stored by its caption, not by its position in the list.
  EXPECT_EQ(Stored("VUR-Basket", "Side"), "Buy");
  EXPECT_TRUE(m_global->Settings.Basket.QuoteBaskets);
}

TEST_F(PreferencesByHand, ALongStateTypedIsSentCutBetweenCharacters) {
  // The session may have sent profiles already, so the test waits for one more than this count.
  const size_t sentBefore = m_orderServer->GetProfileChanges().size();
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    EXPECT_TRUE(si::ReplaceText(*m_presenter, Item(dialog, CProfileDlg::kName), "Ann Trader"));
    EXPECT_TRUE(
        si::ReplaceText(*m_presenter, Item(dialog, CProfileDlg::kEmail), "ann@example.com"));
    auto& countries = *static_cast<CComboBox*>(dialog->GetDlgItem(CProfileDlg::kCountry));
    // Selecting an entry from code does not send CBN_SELCHANGE, so the notification is sent by
    // hand. Without it the dialog would not react to the new country.
    countries.SetCurSel(countries.FindStringExact(-1, "France"));
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CProfileDlg::kCountry, CBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(countries.GetSafeHwnd()));
    EXPECT_TRUE(si::ReplaceText(*m_presenter, Item(dialog, CProfileDlg::kCity), "Paris"));
    // The field holds 50 bytes; the accented letter that would cross it is left out whole.
    const HWND state = Item(dialog, CProfileDlg::kStateEdit);
    // Single-byte letters fill the field to the point where é, two bytes in UTF-8, no longer fits.
    // Cutting purely by bytes would keep the first half of it.
    EXPECT_TRUE(si::ReplaceText(*m_presenter, state, QString(CProfileDlg::kMaxText - 1, 'a')));
    // Sent as a Qt key event with its text given, so that the accented letter arrives as one typed
    // character.
    QTest::sendKeyEvent(QTest::Click, si::WidgetFor(*m_presenter, state), Qt::Key_Eacute,
                        QString::fromUtf8("\u00e9"), Qt::NoModifier);
    si::Settle(*m_presenter);
    EXPECT_TRUE(Click(dialog, IDOK));
  });
  // The profile dialog runs inside this call, so its script had to be queued beforehand.
  m_main->SendMessage(WM_COMMAND, CMainFrame::kCmdProfile);
  // The request reaches the order server some time after the dialog has closed, so its arrival is
  // waited for and not checked at once.
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetProfileChanges().size() == sentBefore + 1; }));
  EXPECT_EQ(m_orderServer->GetProfileChanges().back().state,
            CString('a', CProfileDlg::kMaxText - 1));
}

// Side by side with other stations, the captions show this station's colours: a colour chosen in
// the settings reaches the list, log, history and monitor windows at once.
TEST_F(PreferencesByHand, AnInstanceCaptionColourChosenInTheSettingsRecoloursEveryWindow) {
  m_global->Settings.LoadAll(false);
  // The station settings are put in place before the windows open, so that they are created with
  // the station's own captions.
  m_global->CmdLine.Multi = true;
  m_global->Settings.InstanceSection = "Desk A";
  m_global->StationCfg.Features2 |= 0x400u | 0x200u;
  // The windows are opened here, before the colour is changed, so the test covers repainting
  // captions that already exist. The names serve only to say which window a failure belongs to.
  const struct {
    const char* name;
    CBaseFrame* frame;
  } windows[] = {
      {"trader list", m_global->OpenTraderListWindow()},
      {"account list", m_global->OpenAcctListWindow()},
      {"notification log", m_global->OpenActLogWindow()},
      {"activity log", m_global->OpenActLogWindow(0, false)},
      {"order history", m_global->OpenOrderHistoryWindow()},
      {"imbalance monitor", m_global->OpenImbMonWindow()},
      {"algorithm monitor", m_global->OpenAmWindow()},
  };
  // Below the main window, whose menu bar the trader uses.
  int left = 40;
  for (const auto& window : windows) {
    ASSERT_NE(window.frame, nullptr) << window.name;
    // The top edge at 460 clears the main window's bottom at 440. Each window starts 40 pixels
    // further right: 40, 80 and so on up to 280 for the seventh.
    window.frame->MoveWindow(CRect(left, 460, left + 500, 760));
    left += 40;
  }
  constexpr COLORREF kChosen = RGB(150, 30, 60);
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto& sheet = *dynamic_cast<COeSettingsSheet*>(dialog);
    ASSERT_TRUE(ClickTreeItem(sheet, "General"));
    ASSERT_EQ(sheet.GetActivePage(), &sheet.m_generalPage);
    auto* active =
        static_cast<CColourButton*>(sheet.m_generalPage.GetDlgItem(CGsGeneralPg::kActiveColour));
    ASSERT_TRUE(active && active->IsWindowVisible());
    // The colour is set on the button directly, without going through a colour picker. The sheet
    // then takes it from the button on OK.
    active->SetColor(kChosen);
    EXPECT_TRUE(Click(&sheet, IDOK));
  });
  ChooseSettingsFromTheMenu();
  for (const auto& window : windows) {
    SCOPED_TRACE(window.name);
    CSingleLineCaption* caption = window.frame->GetCustomCaption();
    // Adds a failure and goes on to the next window instead of stopping, so one run reports each
    // window that lacks its caption.
    if (!caption) {
      ADD_FAILURE() << "the window has no caption in the station's colours";
      continue;
    }
    EXPECT_EQ(caption->GetBackground()->GetActiveColor(), kChosen);
  }
  // Made active first so that the picture shows the caption in its active colour, the one that was
  // just chosen.
  windows[0].frame->SetActiveWindow();
  si::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, windows[0].frame->GetSafeHwnd(),
                    ScreenshotFolder() / "station-caption-trader-list.png");
}

TEST_F(PreferencesByHand, TheMandatoryProfileHasNoWayOutButAWholeProfile) {
  // Counted before the dialog opens, so that the profile finally accepted can be told from earlier
  // ones.
  const size_t sentBefore = m_orderServer->GetProfileChanges().size();
  // The station's record lacks its whole profile, as when the program asks for it.
  CStationCfg& station = m_global->StationCfg;
  station.Name = station.Email = station.City = station.State = station.Country = "";
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    // The handle is kept so that IsWindow can tell afterwards whether the dialog survived the
    // attempts to close it.
    const HWND h = dialog->GetSafeHwnd();
    // Escape, the greyed Cancel button and the close box leave it open.
    EXPECT_TRUE(si::PressKey(*m_presenter, Item(dialog, CProfileDlg::kName), Qt::Key_Escape));
    // The result is left unchecked on purpose: the button is disabled, and what matters is that
    // the dialog is still there afterwards.
    Click(dialog, IDCANCEL);
    // Closing the top-level widget stands for the close box. The settling after it gives a pending
    // close time to take effect before the dialog is checked.
    if (QWidget* top = si::WidgetFor(*m_presenter, h)) top->close();
    si::Settle(*m_presenter);
    ASSERT_TRUE(::IsWindow(h));
    ASSERT_TRUE(::IsWindowVisible(h));
    // The checks in their order, each refusal met by typing the field it names.
    struct SStep {
      int field;
      const char* typed;
      const char* refusal;
    };
    // Each step types a value and names the refusal that follows. A name of three spaces still
    // counts as missing. "Ann~Trader" gets past that check, so the e-mail address is asked for
    // next, and once that is filled in, the country.
    const SStep steps[] = {
        {CProfileDlg::kName, "   ", "Please enter your name."},
        {CProfileDlg::kName, "Ann~Trader", "Please enter your e-mail address."},
        {CProfileDlg::kEmail, "ann@example.com", "Please select your country."},
    };
    for (const SStep& step : steps) {
      SCOPED_TRACE(step.refusal);
      EXPECT_TRUE(si::ReplaceText(*m_presenter, Item(dialog, step.field), step.typed));
      m_dialogs.ExpectMessageBox(IDOK, step.refusal);
      EXPECT_TRUE(Click(dialog, IDOK));
      // A refused OK must leave the dialog open, or the remaining steps would have nothing to type
      // into.
      ASSERT_TRUE(::IsWindow(h));
    }
    auto& countries = *static_cast<CComboBox*>(dialog->GetDlgItem(CProfileDlg::kCountry));
    countries.SetCurSel(countries.FindStringExact(-1, "United States"));
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CProfileDlg::kCountry, CBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(countries.GetSafeHwnd()));
    // For the United States the state is picked from a list, which replaces the free text field
    // that other countries such as France use.
    EXPECT_TRUE(::IsWindowVisible(Item(dialog, CProfileDlg::kStateList)));
    EXPECT_FALSE(::IsWindowVisible(Item(dialog, CProfileDlg::kStateEdit)));
    m_dialogs.ExpectMessageBox(IDOK, "Please enter your city.");
    EXPECT_TRUE(Click(dialog, IDOK));
    EXPECT_TRUE(si::ReplaceText(*m_presenter, Item(dialog, CProfileDlg::kCity), "Boston"));
    m_dialogs.ExpectMessageBox(IDOK, "Please enter your state.");
    EXPECT_TRUE(Click(dialog, IDOK));
    // Selected from code by its leading text. No notification is sent this time, and the next OK
    // already finds the state filled in.
    static_cast<CComboBox*>(dialog->GetDlgItem(CProfileDlg::kStateList))->SelectString(-1, "MA");
    // A '~' would end the request's field early: refused at the name, which then is mended.
    m_dialogs.ExpectMessageBox(IDOK, "'~'");
    EXPECT_TRUE(Click(dialog, IDOK));
    // The refusal puts the focus back on the name, the field holding the '~' typed in the second
    // step.
    EXPECT_EQ(CWnd::GetFocus(), dialog->GetDlgItem(CProfileDlg::kName));
    EXPECT_TRUE(si::ReplaceText(*m_presenter, Item(dialog, CProfileDlg::kName), "Ann Trader"));
    EXPECT_TRUE(Click(dialog, IDOK));
  });
  // This dialog is opened by a command sent directly, not through the settings helper, so the
  // checks for failures and unused scripts are repeated below.
  m_main->SendMessage(WM_COMMAND, CMainFrame::kCmdProfileMandatory);
  EXPECT_TRUE(m_dialogs.Failures().empty())
      << (m_dialogs.Failures().empty() ? "" : m_dialogs.Failures().front().Str());
  EXPECT_FALSE(m_dialogs.HasUnusedScript());
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetProfileChanges().size() == sentBefore + 1; }));
  // The last request carries the mended name together with the values typed or picked along the
  // way, so the refusals in between lost nothing.
  const COrderServer::SProfileChange& sent = m_orderServer->GetProfileChanges().back();
  EXPECT_EQ(sent.name, "Ann Trader");
  EXPECT_EQ(sent.email, "ann@example.com");
  EXPECT_EQ(sent.city, "Boston");
  EXPECT_EQ(sent.state, "MA");
  EXPECT_EQ(sent.country, "United States");
}

}  // namespace
