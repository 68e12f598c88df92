// The stock watch's settings sheet as the trader uses it from the window: the general page's
// themes, colours, columns and defaults; the misc page's checks, enabling rules and spin; and
// what the window takes back, applies and saves (also as the defaults of new windows).

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "guilib/ColourButton.h"
#include "manager/market/tests/StockWatchTestSupport.h"
#include "manager/quotes/SwPages.h"
#include "manager/quotes/SwSettingsSheet.h"
#include "platform/loop/Messaging.h"
#include "platform/profile/Profile.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/StationMessages.h"
#include "platform/ui/wrappers/CheckListBox.h"
#include "platform/ui/wrappers/ComboBox.h"

namespace {

// Each window keeps its own section in the layout file; the defaults file has one
// "StockWatch-Prop" section for the values saved as default.
constexpr const char* kLayout = ".\\$OrvLast.ini";
constexpr const char* kDefaults = ".\\$OrvDef.ini";

// Opens one stock watch window per test and drives its settings sheet through the scripted dialog
// service. A test sets m_view's settings, works the sheet inside RunSheet, and checks settings,
// list and profile files afterwards.
class SettingsSheet : public StockWatchTest {
 protected:
  void SetUp() override {
    StockWatchTest::SetUp();
    OpenWindow();
  }
  void TearDown() override {
    // Problems the dialog service has collected become test failures here, before the base class
    // takes the session down.
    for (const CString& failure : Dialogs().Failures()) ADD_FAILURE() << failure.GetString();
    StockWatchTest::TearDown();
  }
  // Runs the window's settings command; `act` gets the sheet with its general page on top.
  void RunSheet(const std::function<void(CSwSettingsSheet&)>& act) {
    // The script has to be queued before the command is sent, because the sheet opens and closes
    // within that SendMessage. `act` must therefore end the sheet itself with IDOK or IDCANCEL. A
    // failed ASSERT inside it leaves only the callback, not the test.
    Dialogs().OnNextDialog([act](CWnd* dialog) {
      auto* sheet = dynamic_cast<CSwSettingsSheet*>(dialog);
      ASSERT_NE(sheet, nullptr);
      act(*sheet);
    });
    m_view->SendMessage(WM_COMMAND, CStockWatchView::kCmdSettings, 0);
  }
  // Activates the page first, so that the page returned is the one asked for and its controls
  // belong to a page that has been shown.
  static CWnd* Page(CSwSettingsSheet& sheet, int index) {
    sheet.SetActivePage(index);
    return sheet.GetActivePage();
  }
  static CComboBox* Combo(CWnd* page, int id) {
    return static_cast<CComboBox*>(page->GetDlgItem(id));
  }
  // Gives an empty string when the combo is missing or has nothing selected.
  static CString Selected(CWnd* page, int id) {
    CString text;
    if (CComboBox* c = Combo(page, id); c && c->GetCurSel() >= 0)
      c->GetLBText(c->GetCurSel(), text);
    return text;
  }
  // `text` is a string resource id, not an index. Selecting an entry from code sends no
  // CBN_SELCHANGE, so the notification is sent by hand; without it the page would not react to the
  // choice.
  static void Choose(CWnd* page, int id, UINT text) {
    Combo(page, id)->SelectString(-1, LoadResText(text));
    page->SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(page->GetDlgItem(id)->GetSafeHwnd()));
  }
  // Sends only the command and does not toggle a check box, so tests call CheckDlgButton first
  // when the state matters. It serves the sheet's own buttons as well as a page's.
  static void Click(CWnd* window, int id) { window->SendMessage(WM_COMMAND, id, 0); }
  static COLORREF ButtonColor(CWnd* page, int id) {
    // The permanent handle map returns the C++ object the page attached to the button. GetDlgItem
    // may give a temporary plain CWnd, for which this cast would be wrong.
    return static_cast<CColourButton*>(
               CWnd::FromHandlePermanent(page->GetDlgItem(id)->GetSafeHwnd()))
        ->GetColor();
  }
  static bool Enabled(CWnd* page, int id) { return page->GetDlgItem(id)->IsWindowEnabled() != 0; }
  ScriptedDialogService& Dialogs() { return m_dialogs; }
};

TEST_F(SettingsSheet, UnknownThemeShowsDarkGreyAndAPickedColourMakesTheUsersTheme) {
  m_view->Settings().theme = 12;
  RunSheet([](CSwSettingsSheet& sheet) {
    CWnd* page = Page(sheet, 0);
    EXPECT_EQ(Selected(page, CSwGeneralPg::kTheme), LoadResText(3490));
    // Choosing a theme paints its colours into the six buttons.
    Choose(page, CSwGeneralPg::kTheme, 2683);
    EXPECT_EQ(ButtonColor(page, 1024), RGB(255, 255, 255));
    EXPECT_EQ(ButtonColor(page, 1005), RGB(192, 0, 0));
    // A colour of the user's own switches the combo to the user's theme, which changes nothing.
    auto* first = static_cast<CColourButton*>(
        CWnd::FromHandlePermanent(page->GetDlgItem(1024)->GetSafeHwnd()));
    first->SetColor(RGB(1, 2, 3));
    // SetColor only changes the button. This message, with the colour and the button's id, is what
    // tells the page that the user accepted a colour.
    page->SendMessage(WM_ORV_COLOUR_ACCEPTED, RGB(1, 2, 3), 1024);
    EXPECT_EQ(Selected(page, CSwGeneralPg::kTheme), LoadResText(2692));
    Choose(page, CSwGeneralPg::kTheme, 2692);
    EXPECT_EQ(ButtonColor(page, 1024), RGB(1, 2, 3));
    Click(&sheet, IDOK);
  });
  // The user's theme is stored as 10. Only the picked colour differs from the theme chosen before
  // it: negColor still has that theme's RGB(192, 0, 0).
  EXPECT_EQ(m_view->Settings().theme, 10);
  EXPECT_EQ(m_view->Settings().firstColor, RGB(1, 2, 3));
  EXPECT_EQ(m_view->Settings().negColor, RGB(192, 0, 0));
  EXPECT_EQ(GetProfileText(kLayout, m_frame->GetSection(), "FirstColor", ""), "1 2 3");
}

// Pressing OK without touching anything still replaces the unknown number 12, here by 100, the
// value the Defaults button leads to as well.
TEST_F(SettingsSheet, UntouchedUnknownThemeIsStoredAsTheDefaultTheme) {
  m_view->Settings().theme = 12;
  RunSheet([](CSwSettingsSheet& sheet) { Click(&sheet, IDOK); });
  EXPECT_EQ(m_view->Settings().theme, 100);
}

TEST_F(SettingsSheet, GeneralDefaultsShowTheDefaultColumnsWithoutPercentChange) {
  RunSheet([](CSwSettingsSheet& sheet) {
    CWnd* page = Page(sheet, 0);
    auto* columns = static_cast<CCheckListBox*>(page->GetDlgItem(CSwGeneralPg::kColumnList));
    ASSERT_EQ(columns->GetCount(), 61);
    CString header;
    columns->GetText(2, header);
    EXPECT_EQ(header, LoadResText(2835));
    // Checking everything first proves that Defaults also removes checks instead of only adding
    // them.
    Click(page, CSwGeneralPg::kCheckAll);
    Click(page, CSwGeneralPg::kDefaults);
    for (int i = 0; i < 61; ++i) {
      // Ten columns are expected: 0 to 2, 4 to 9, and 14.
      const bool shown = (i <= 9 && i != 3) || i == 14;
      EXPECT_EQ(columns->GetCheck(i) != 0, shown) << i;
    }
    EXPECT_EQ(Selected(page, CSwGeneralPg::kTheme), LoadResText(3490));
    EXPECT_EQ(Selected(page, CSwGeneralPg::kPrecision), LoadResText(3485));
    EXPECT_EQ(ButtonColor(page, 1024), RGB(24, 24, 24));
    // Show one more column by hand: it comes back 70 wide.
    columns->SetCheck(12, 1);
    Click(&sheet, IDOK);
  });
  CListCtrl& list = m_view->GetListCtrl();
  // A hidden column stays in the list with width 0, so column indexes don't shift.
  EXPECT_EQ(list.GetColumnWidth(3), 0);
  EXPECT_EQ(list.GetColumnWidth(12), 70);
  EXPECT_EQ(list.GetColumnWidth(0), 90) << "a shown column keeps its width";
  EXPECT_EQ(m_view->Settings().theme, 100);
  EXPECT_EQ(m_view->Settings().firstColor, RGB(24, 24, 24));
}

TEST_F(SettingsSheet, AChosenFontIsDescribedAppliedAndSaved) {
  LOGFONT chosen;
  std::strcpy(chosen.lfFaceName, "DejaVu Sans Mono");
  chosen.lfHeight = -16;
  chosen.lfWeight = FW_BOLD;
  // Queued before the sheet runs, since the font button opens its dialog while the sheet is up.
  // The size is in tenths of a point: 120 is described as "12 pt".
  Dialogs().AnswerNextFontDialog(chosen, 120);
  RunSheet([](CSwSettingsSheet& sheet) {
    CWnd* page = Page(sheet, 0);
    CString before;
    page->GetDlgItemText(CSwGeneralPg::kFontText, before);
    EXPECT_FALSE(before.IsEmpty()) << "the list's own font is described";
    Click(page, CSwGeneralPg::kFontButton);
    CString after;
    page->GetDlgItemText(CSwGeneralPg::kFontText, after);
    EXPECT_EQ(after, "DejaVu Sans Mono, 12 pt, bold");
    Click(&sheet, IDOK);
  });
  LOGFONT applied;
  ASSERT_NE(m_view->GetListCtrl().GetFont(), nullptr);
  m_view->GetListCtrl().GetFont()->GetLogFont(&applied);
  EXPECT_STREQ(applied.lfFaceName, "DejaVu Sans Mono");
  EXPECT_EQ(applied.lfWeight, FW_BOLD);
  // Finding the name at position 0 means the saved text starts with the face name; what follows it
  // is not checked.
  EXPECT_TRUE(GetProfileText(kLayout, m_frame->GetSection(), "Font", "").Find("DejaVu Sans Mono") ==
              0);
}

// The page shows one less than the stored duration and adds one on the way back: 5 is shown as "4"
// and returns as 5. A stored 0 is shown as "0", not "-1", so it comes back as 1.
TEST_F(SettingsSheet, DurationsTravelAsThePageShowsThem) {
  struct Case {
    int stored;
    const char* shown;
    int back;
  };
  for (const Case& c : {Case{5, "4", 5}, Case{1, "0", 1}, Case{0, "0", 1}}) {
    m_view->Settings().hiliteDuration = c.stored;
    RunSheet([&c](CSwSettingsSheet& sheet) {
      CWnd* page = Page(sheet, 1);
      CString text;
      page->GetDlgItemText(CSwMiscPg::kDuration, text);
      EXPECT_EQ(text, c.shown);
      Click(&sheet, IDOK);
    });
    EXPECT_EQ(m_view->Settings().hiliteDuration, c.back) << c.stored;
  }
}

// All faults are planted at once and mended one at a time, so each OK must report the first one
// left, which fixes the order of the checks. The last two cases spoil nothing themselves: the mend
// before them enters the next bad value, "5001" and then "0", until "5000" passes.
TEST_F(SettingsSheet, MiscPageRefusesInOrderAndTakesAlertDurationsUpTo5000) {
  // Each case: what is wrong on the page, the text the trader reads, and (after mending it) the
  // value stored.
  struct Case {
    const char* what;
    std::function<void(CWnd*)> spoil;
    UINT refusal;
    std::function<void(CWnd*)> mend;
  };
  auto setAlert = [](const char* text) {
    return [text](CWnd* page) {
      // The selection is cleared first so that the typed text counts, not a list entry.
      Combo(page, CSwMiscPg::kAlertDuration)->SetCurSel(-1);
      Combo(page, CSwMiscPg::kAlertDuration)->SetWindowText(text);
    };
  };
  const Case cases[] = {
      {"sorting without an interval",
       [](CWnd* p) {
         p->CheckDlgButton(CSwMiscPg::kSortPeriodically, BST_CHECKED);
         Combo(p, CSwMiscPg::kSortInterval)->SetCurSel(-1);
       },
       6496, [](CWnd* p) { Combo(p, CSwMiscPg::kSortInterval)->SetCurSel(4); }},
      {"no double-click action", [](CWnd* p) { Combo(p, CSwMiscPg::kDoubleClick)->SetCurSel(-1); },
       6259, [](CWnd* p) { Combo(p, CSwMiscPg::kDoubleClick)->SetCurSel(3); }},
      {"no duration choice", [](CWnd* p) { Combo(p, CSwMiscPg::kFinite)->SetCurSel(-1); }, 6256,
       [](CWnd* p) { Combo(p, CSwMiscPg::kFinite)->SetCurSel(1); }},
      {"limited to zero seconds", [](CWnd* p) { p->SetDlgItemText(CSwMiscPg::kDuration, "0"); },
       6258, [](CWnd* p) { p->SetDlgItemText(CSwMiscPg::kDuration, "2"); }},
      {"limited without symbols", [](CWnd* p) { Combo(p, CSwMiscPg::kSymbols)->SetCurSel(-1); },
       6015, [](CWnd* p) { Combo(p, CSwMiscPg::kSymbols)->SetCurSel(1); }},
      {"empty alert duration", setAlert(""), 6016, setAlert("5001")},
      {"alert duration 5001", [](CWnd*) {}, 6017, setAlert("0")},
      {"alert duration 0", [](CWnd*) {}, 6017, setAlert("5000")},
  };
  for (const Case& c : cases) {
    ASSERT_FALSE(LoadResText(c.refusal).IsEmpty());
    // The boxes are scripted in the order of the cases, before the sheet opens.
    Dialogs().ExpectMessageBox(IDOK, LoadResText(c.refusal));
  }
  RunSheet([&cases](CSwSettingsSheet& sheet) {
    CWnd* page = Page(sheet, 1);
    for (const Case& c : cases) c.spoil(page);
    for (const Case& c : cases) {
      Click(&sheet, IDOK);
      // A refusal must leave the sheet open; otherwise the remaining mends would work on a closed
      // window.
      ASSERT_TRUE(IsWindow(sheet.GetSafeHwnd())) << c.what << " was let through";
      c.mend(page);
    }
    Click(&sheet, IDOK);
  });
  EXPECT_EQ(Dialogs().Boxes().size(), std::size(cases));
  const SSwSettings& s = m_view->Settings();
  EXPECT_EQ(s.sortInterval, 4);
  EXPECT_EQ(s.doubleClickAction, 3);
  EXPECT_TRUE(s.finiteHilite);
  // The page held "2", which is stored one higher.
  EXPECT_EQ(s.hiliteDuration, 3);
  EXPECT_FALSE(s.hiliteAll);
  EXPECT_EQ(s.alertDuration, 5000);
}

// The combo has ten entries, indexes 0 to 9, so a stored action of 10 selects nothing and OK is
// refused like a missing choice. Only Cancel gets out, and the stored 10 must survive it.
TEST_F(SettingsSheet, DoubleClickOrderEntryNeedsTheListSwitch) {
  m_view->Settings().doubleClickAction = 10;
  Dialogs().ExpectMessageBox(IDOK, LoadResText(6259));
  RunSheet([](CSwSettingsSheet& sheet) {
    CWnd* page = Page(sheet, 1);
    EXPECT_EQ(Combo(page, CSwMiscPg::kDoubleClick)->GetCount(), 10);
    EXPECT_EQ(Combo(page, CSwMiscPg::kDoubleClick)->GetCurSel(), -1);
    Click(&sheet, IDOK);
    Click(&sheet, IDCANCEL);
  });
  EXPECT_EQ(m_view->Settings().doubleClickAction, 10);
  EXPECT_EQ(GetProfileText(kLayout, m_frame->GetSection(), "DoubleClkAct", "none"), "none")
      << "a cancelled sheet writes nothing";
}

TEST_F(SettingsSheet, ControlsFollowTheChoicesWhileIdle) {
  RunSheet([](CSwSettingsSheet& sheet) {
    CWnd* page = Page(sheet, 1);
    // The pages apply most enabling rules when the sheet gets its idle message. Changes made from
    // code show up in the controls only after this call.
    auto idle = [&sheet] { sheet.SendMessage(WM_KICKIDLE, 0, 0); };
    Choose(page, CSwMiscPg::kType, 6010);
    Combo(page, CSwMiscPg::kFinite)->SetCurSel(1);
    page->CheckDlgButton(CSwMiscPg::kHiliteHiLow, BST_CHECKED);
    idle();
    EXPECT_FALSE(Enabled(page, CSwMiscPg::kHiliteLast)) << "cell switches only for cells";
    EXPECT_TRUE(Enabled(page, CSwMiscPg::kBasedOn));
    EXPECT_TRUE(Enabled(page, CSwMiscPg::kDuration));
    EXPECT_TRUE(Enabled(page, CSwMiscPg::kHigh));
    Choose(page, CSwMiscPg::kType, 6011);
    Combo(page, CSwMiscPg::kFinite)->SetCurSel(0);
    idle();
    EXPECT_TRUE(Enabled(page, CSwMiscPg::kHiliteLast));
    EXPECT_FALSE(Enabled(page, CSwMiscPg::kBasedOn));
    EXPECT_FALSE(Enabled(page, CSwMiscPg::kDuration));
    // kHiliteHiLow is still checked, so the check alone is not enough to enable kHigh.
    EXPECT_FALSE(Enabled(page, CSwMiscPg::kHigh));
    Choose(page, CSwMiscPg::kType, 6030);
    idle();
    EXPECT_FALSE(Enabled(page, CSwMiscPg::kStyle));
    EXPECT_FALSE(Enabled(page, CSwMiscPg::kColumnDoubleClick));
    Combo(page, CSwMiscPg::kDoubleClick)->SetCurSel(4);
    idle();
    EXPECT_TRUE(Enabled(page, CSwMiscPg::kColumnDoubleClick));
    // The switches enable their own controls at once.
    EXPECT_FALSE(Enabled(page, 1010));
    page->CheckDlgButton(1235, BST_CHECKED);
    // No idle call follows: the click handler itself has to enable the control.
    Click(page, 1235);
    EXPECT_TRUE(Enabled(page, 1010));
    page->CheckDlgButton(CSwMiscPg::kSortPeriodically, BST_CHECKED);
    Click(page, CSwMiscPg::kSortPeriodically);
    EXPECT_EQ(Combo(page, CSwMiscPg::kSortInterval)->GetCurSel(), 2);
    // The spin steps the duration and never below 0.
    page->SetDlgItemText(CSwMiscPg::kDuration, " 1 ");
    // Starting from " 1 ", blanks included, the steps give 0, 0 and 1. Without the stop at 0 the
    // result would be 0 instead of "1".
    for (int delta : {-1, -1, 1}) {
      NMUPDOWN step;
      step.hdr.hwndFrom = page->GetDlgItem(CSwMiscPg::kDurationSpin)->GetSafeHwnd();
      step.hdr.idFrom = CSwMiscPg::kDurationSpin;
      step.hdr.code = UDN_DELTAPOS;
      step.iDelta = delta;
      page->SendMessage(WM_NOTIFY, CSwMiscPg::kDurationSpin, reinterpret_cast<LPARAM>(&step));
    }
    CString text;
    page->GetDlgItemText(CSwMiscPg::kDuration, text);
    EXPECT_EQ(text, "1");
    CWnd* general = Page(sheet, 0);
    idle();
    EXPECT_FALSE(Enabled(general, CSwGeneralPg::kSaveMode));
    general->CheckDlgButton(CSwGeneralPg::kSaveAsDefault, BST_CHECKED);
    idle();
    EXPECT_TRUE(Enabled(general, CSwGeneralPg::kSaveMode));
    Click(&sheet, IDCANCEL);
  });
}

// OpenWindow points m_frame and m_view at the new window, so the first pair is kept aside. One
// value is changed on each page to show that both take part in the save.
TEST_F(SettingsSheet, SavedAsDefaultOnlyTheChangedValuesReachTheOtherWindows) {
  CStockWatchFrame* first = m_frame;
  CStockWatchView* firstView = m_view;
  OpenWindow();
  CStockWatchView* second = m_view;
  ASSERT_NE(second, firstView);
  // Set past the sheet, so it is no change made there and must not reach the first window.
  second->Settings().hiliteLast = true;
  RunSheet([](CSwSettingsSheet& sheet) {
    CWnd* general = Page(sheet, 0);
    general->CheckDlgButton(CSwGeneralPg::kGridLines, BST_CHECKED);
    general->CheckDlgButton(CSwGeneralPg::kSaveAsDefault, BST_CHECKED);
    // Entry 1 of the save mode limits the save to values changed in the sheet, which is why Theme
    // and Columns stay absent below.
    Combo(general, CSwGeneralPg::kSaveMode)->SetCurSel(1);
    CWnd* misc = Page(sheet, 1);
    misc->CheckDlgButton(CSwMiscPg::kOpgBidAsk, BST_CHECKED);
    Click(&sheet, IDOK);
  });
  EXPECT_EQ(GetProfileText(kDefaults, "StockWatch-Prop", "GridLines", ""), "1");
  EXPECT_EQ(GetProfileText(kDefaults, "StockWatch-Prop", "OpgBidAsk", ""), "1");
  EXPECT_EQ(GetProfileText(kDefaults, "StockWatch-Prop", "Theme", "absent"), "absent");
  EXPECT_EQ(GetProfileText(kDefaults, "StockWatch-Prop", "Columns", "absent"), "absent");
  // The first window takes the two values over and keeps its own others.
  EXPECT_TRUE(firstView->Settings().gridLines);
  EXPECT_TRUE(firstView->Settings().opgBidAsk);
  EXPECT_FALSE(firstView->Settings().hiliteLast);
  EXPECT_EQ(GetProfileText(kLayout, first->GetSection(), "OpgBidAsk", ""), "1");
}

TEST_F(SettingsSheet, TheFrameKeysOfTheWindowsSectionComeBackAndAreKept) {
  // The section of a window the layout restores, as an earlier session left it.
  const CString next = "StockWatch-2";
  WritePrivateProfileString(next, "LinkGroup", "3", kLayout);
  WritePrivateProfileString(next, "Topmost", "1", kLayout);
  WritePrivateProfileString(next, "OeDlgPos", "40 50", kLayout);
  // The next window opened takes number 2 and with it the section prepared above. The keys must be
  // in the file by then, as the window picks them up while opening.
  m_global->SetInstanceNumber(CStockWatchFrame::kKind, 2);
  OpenWindow();
  ASSERT_EQ(m_frame->GetSection(), next);
  EXPECT_EQ(m_frame->GetLinkGroup(), 3);
  EXPECT_TRUE(m_frame->IsTopmost());
  EXPECT_NE(m_frame->GetExStyle() & WS_EX_TOPMOST, 0u) << "applied at once";
  m_view->SaveSettings(false, false);
  // Saving rewrites the section, so a position the window had read has to be written back
  // unchanged.
  EXPECT_EQ(GetProfileText(kLayout, next, "OeDlgPos", ""), "40 50");
  // A window without a kept position writes the unset one.
  m_global->SetInstanceNumber(CStockWatchFrame::kKind, 3);
  OpenWindow();
  m_view->SaveSettings(false, false);
  EXPECT_EQ(GetProfileText(kLayout, "StockWatch-3", "OeDlgPos", ""), "-1 -1");
}

}  // namespace
