// The settings sheet's pages of the account list on their own: the highlight levels' checks,
// spins and defaults, and the list page's theme places, swatches and double-click choice.

#include "guilib/OrvStatic.h"
#include "manager/core/frame/MgrGeneralPg.h"
#include "manager/core/frame/MgrHilitePg.h"
#include "manager/core/session/tests/SessionTestSupport.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/bars/PropertySheet.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/WinDefs.h"
#include "platform/ui/wrappers/ComboBox.h"

namespace {

// Puts a single page into a modal sheet. DoModal returns only after the sheet has closed, so
// checks on live controls belong in `act`, and checks on what the page kept come after RunSheet.
class SettingsPages : public SessionTest {
 protected:
  // Runs a sheet holding `page` modally; `act` works on the page inside the run.
  INT_PTR RunSheet(CPropertyPage& page, const std::function<void(CPropertySheet&)>& act) {
    CPropertySheet sheet("Settings", &MainFrame());
    sheet.AddPage(&page);
    // Queued before DoModal, which blocks until the sheet closes. The sheet is the next dialog to
    // open, which is what makes the downcast hold.
    m_dialogs.OnNextDialog([&](CWnd* dialog) { act(*static_cast<CPropertySheet*>(dialog)); });
    return sheet.DoModal();
  }
  // SendMessage returns only when the click has been handled, so the next line already sees its
  // effect. GetDlgItem looks among direct children: pass the sheet for OK and Cancel, and the page
  // for its own buttons.
  static void Click(CWnd* window, int id) {
    ::SendMessage(::GetDlgItem(window->GetSafeHwnd(), id), BM_CLICK, 0, 0);
  }
};

// The accepted rows mark the limits: 0 and 100 pass, and the third row's -3, 101 and -1 pass
// because their flags are off. Equal levels (95 and 95) are refused when the highlight is on. The
// rows 101/50 and 5/-2 break both the range and the order, and expect the range message, so the
// range is reported first.
TEST_F(SettingsPages, HighlightLevelsAreCheckedOnlyWhileTheirHighlightIsOn) {
  const CString warning = LoadResText(6908);
  const CString critical = LoadResText(6939);
  struct SCase {
    bool exp;
    const char *expWarning, *expCritical;
    bool pnl;
    const char *pnlWarning, *pnlCritical;
    bool useMax;
    const char* max;
    CString refusal;  // empty when the page is left
  } cases[] = {
      {true, "75", "95", true, "75", "95", false, "0", ""},
      {true, "0", "100", true, "0", "100", true, "0", ""},
      {false, "95", "95", false, "-3", "101", false, "-1", ""},
      {true, "95", "95", false, "75", "95", false, "0", LoadResText(6942)},
      {true, "-1", "95", false, "75", "95", false, "0", FormatResText(6940, warning.GetString())},
      {true, "75", "101", false, "75", "95", false, "0", FormatResText(6941, critical.GetString())},
      {false, "75", "95", true, "95", "95", false, "0", LoadResText(6945)},
      {false, "75", "95", true, "101", "50", false, "0", FormatResText(6944, warning.GetString())},
      {false, "75", "95", true, "5", "-2", false, "0", FormatResText(6943, critical.GetString())},
      {false, "75", "95", false, "75", "95", true, "-5", LoadResText(6938)},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.refusal.IsEmpty() ? "accepted" : c.refusal.GetString());
    CMgrHilitePg page;
    page.m_hiliteExp = c.exp;
    page.m_hilitePnl = c.pnl;
    page.m_useMaxExp = c.useMax;
    // Scripted before the run, because the click on OK inside it raises the box. Accepted rows
    // script none.
    if (!c.refusal.IsEmpty()) m_dialogs.ExpectMessageBox(IDOK, c.refusal);
    const INT_PTR result = RunSheet(page, [&](CPropertySheet& sheet) {
      page.SetDlgItemText(CMgrHilitePg::kExpWarning, c.expWarning);
      page.SetDlgItemText(CMgrHilitePg::kExpCritical, c.expCritical);
      page.SetDlgItemText(CMgrHilitePg::kPnlWarning, c.pnlWarning);
      page.SetDlgItemText(CMgrHilitePg::kPnlCritical, c.pnlCritical);
      page.SetDlgItemText(CMgrHilitePg::kMaxExp, c.max);
      Click(&sheet, IDOK);
      // A refused page keeps the sheet open.
      if (!c.refusal.IsEmpty()) Click(&sheet, IDCANCEL);
    });
    EXPECT_EQ(result, c.refusal.IsEmpty() ? IDOK : IDCANCEL);
    // Fails a refused row whose message was never shown, which the result alone would not reveal,
    // since Cancel ends that run in either case.
    EXPECT_FALSE(m_dialogs.HasUnusedScript());
  }
}

TEST_F(SettingsPages, HighlightSpinsStayWithinAHundredAndDefaultsComeBack) {
  CMgrHilitePg page;
  page.m_hiliteExp = true;
  // A marker colour in each slot: one that the defaults button missed would still hold it when
  // compared after the run.
  page.m_colors.fill(RGB(1, 2, 3));
  RunSheet(page, [&](CPropertySheet& sheet) {
    // Builds by hand the UDN_DELTAPOS notification an up-down control sends its parent, then reads
    // the edit back. A delta of 1 takes 50 to 51, while 100 stays at 100 and 0 with -1 stays at 0.
    auto spin = [&](int spinId, int edit, const char* from, int delta) {
      page.SetDlgItemText(edit, from);
      NMUPDOWN step{};
      step.hdr.hwndFrom = page.GetDlgItem(spinId)->GetSafeHwnd();
      step.hdr.idFrom = static_cast<UINT_PTR>(spinId);
      step.hdr.code = UDN_DELTAPOS;
      step.iDelta = delta;
      page.SendMessage(WM_NOTIFY, static_cast<WPARAM>(spinId), reinterpret_cast<LPARAM>(&step));
      CString text;
      page.GetDlgItemText(edit, text);
      return text;
    };
    EXPECT_EQ(spin(CMgrHilitePg::kExpWarningSpin, CMgrHilitePg::kExpWarning, "50", 1), "51");
    EXPECT_EQ(spin(CMgrHilitePg::kExpCriticalSpin, CMgrHilitePg::kExpCritical, "100", 1), "100");
    EXPECT_EQ(spin(CMgrHilitePg::kPnlWarningSpin, CMgrHilitePg::kPnlWarning, "0", -1), "0");
    EXPECT_EQ(spin(CMgrHilitePg::kPnlCriticalSpin, CMgrHilitePg::kPnlCritical, "7", -1), "6");
    Click(&page, CMgrHilitePg::kDefaults);
    EXPECT_FALSE(page.GetDlgItem(CMgrHilitePg::kExpWarning)->IsWindowEnabled())
        << "the defaults turn the exposure highlight off";
    // Closed with OK so that what the defaults button set is accepted before the members are read
    // below.
    Click(&sheet, IDOK);
  });
  EXPECT_FALSE(page.m_hiliteExp);
  EXPECT_EQ(page.m_expWarning, 75);
  EXPECT_EQ(page.m_expCritical, 95);
  EXPECT_EQ(page.m_pnlWarning, 75);
  EXPECT_EQ(page.m_pnlCritical, 95);
  for (int i = 0; i < CMgrHilitePg::ColorCount; ++i) {
    EXPECT_EQ(page.m_colors[static_cast<std::size_t>(i)], CMgrHilitePg::DefaultColor(i)) << i;
  }
  // Fixed values for two colours, because the loop compares the page only with its own
  // DefaultColor and would follow a change there.
  EXPECT_EQ(page.m_colors[CMgrHilitePg::ExpWarnBack], RGB(255, 255, 0));
  EXPECT_EQ(page.m_colors[CMgrHilitePg::BalCritText], RGB(255, 255, 255));
}

TEST_F(SettingsPages, ListPageThemePlacesSwatchesAndDoubleClickChoice) {
  {
    // A theme without a place opens at "none" and is kept as 0.
    CMgrGeneralPg page;
    page.m_theme = 10;
    page.m_optionsAllowed = true;
    RunSheet(page, [&](CPropertySheet& sheet) {
      auto* themes = static_cast<CComboBox*>(page.GetDlgItem(CMgrGeneralPg::kTheme));
      EXPECT_EQ(themes->GetCurSel(), 10);
      CString text;
      themes->GetLBText(10, text);
      EXPECT_EQ(text, LoadResText(2681));
      EXPECT_EQ(static_cast<CComboBox*>(page.GetDlgItem(CMgrGeneralPg::kDoubleClick))->GetCount(),
                5)
          << "the options right adds the options risk";
      Click(&sheet, IDOK);
    });
    // Place 10 was still selected at OK, yet 0 is kept: the page turns a list place into a theme
    // number and does not store the index.
    EXPECT_EQ(page.m_theme, 0);
  }
  {
    // Choosing a theme repaints the swatches; no double-click action keeps the page.
    CMgrGeneralPg page;
    // Answers the first OK only. The double-click choice has been cleared by then, so the sheet
    // stays open; the defaults button restores a choice and the second OK ends the run.
    m_dialogs.ExpectMessageBox(IDOK, LoadResText(6936));
    RunSheet(page, [&](CPropertySheet& sheet) {
      auto* themes = static_cast<CComboBox*>(page.GetDlgItem(CMgrGeneralPg::kTheme));
      themes->SetCurSel(7);
      // SetCurSel sends no CBN_SELCHANGE, so the notification a user's choice would cause is sent
      // by hand. Without it the page would not learn of the new theme.
      page.SendMessage(WM_COMMAND, MAKEWPARAM(CMgrGeneralPg::kTheme, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(themes->GetSafeHwnd()));
      // FromHandlePermanent gives the object attached to the handle and never a temporary wrapper,
      // so the cast meets the page's own control or null.
      auto* swatch = static_cast<COrvStatic*>(
          CWnd::FromHandlePermanent(page.GetDlgItem(CMgrGeneralPg::kSwatch)->GetSafeHwnd()));
      ASSERT_NE(swatch, nullptr);
      EXPECT_EQ(swatch->GetBkgrndColor(), RGB(58, 110, 165));
      static_cast<CComboBox*>(page.GetDlgItem(CMgrGeneralPg::kDoubleClick))->SetCurSel(-1);
      Click(&sheet, IDOK);
      Click(&page, CMgrGeneralPg::kDefaults);
      Click(&sheet, IDOK);
    });
    EXPECT_EQ(page.m_doubleClick, 1) << "the defaults choose the position summary";
    EXPECT_EQ(page.m_theme, 9);
  }
}

}  // namespace
