// The main window's exercise report command: its dialog's checks, the company and firm kept in
// the layout file, the file written, and what the user is told.

#include <filesystem>
#include <string>

#include "guilib/settings/SettingsSection.h"
#include "manager/core/session/tests/SessionTestSupport.h"
#include "manager/risk/TarvexExRptDlg.h"
#include "platform/loop/Messaging.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/WinDefs.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/frames/Dialog.h"

namespace {

constexpr char kLayout[] = ".\\$OrvLast.ini";

class ExerciseReportCommand : public SessionTest {
 protected:
  // The dialog filled in as given, then OK pressed.
  static void Fill(CWnd* dialog, const char* file, const char* company, const char* firm) {
    EXPECT_EQ(static_cast<CDialog*>(dialog)->GetTemplateId(), CTarvexExRptDlg::kTemplate);
    dialog->SetDlgItemText(CTarvexExRptDlg::kFileEdit, file);
    dialog->SetDlgItemText(CTarvexExRptDlg::kCompanyEdit, company);
    dialog->SetDlgItemText(CTarvexExRptDlg::kFirmEdit, firm);
    ::SendMessage(::GetDlgItem(dialog->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
  }
  void Run() { MainFrame().SendMessage(WM_COMMAND, CMainFrame::kCmdExerciseReport); }
};

TEST_F(ExerciseReportCommand, ATooLongFirmIsRefusedThenTheReportIsWrittenAndTheEntriesKept) {
  MainFrame();
  m_global->Settings.Reports.TarvexExCompany = "OLD CO";
  CString preset;
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    dialog->GetDlgItemText(CTarvexExRptDlg::kCompanyEdit, preset);
    m_dialogs.ExpectMessageBox(IDOK, LoadResText(7274));
    Fill(dialog, "ex.txt", "ACME CLEARING", "ABCDE");
    EXPECT_TRUE(::IsWindow(dialog->GetSafeHwnd())) << "the dialog stays open";
    Fill(dialog, "ex.txt", "ACME CLEARING", "AB12");
  });
  m_dialogs.ExpectMessageBox(IDOK, LoadResText(6850));
  Run();
  EXPECT_FALSE(m_dialogs.HasUnusedScript());
  EXPECT_EQ(preset, "OLD CO");
  EXPECT_EQ(CSettingsSection(kLayout, "Reports").Words("TarvexExCompany", "", 256),
            "ACME CLEARING");
  EXPECT_EQ(CSettingsSection(kLayout, "Reports").Words("TarvexExExecFirm", "", 256), "AB12");
  ASSERT_TRUE(std::filesystem::exists("ex.txt"));
  // UTF-16 with its mark: header, no detail lines, the trailer; 150 characters and a text
  // file's line end (CR LF) each.
  EXPECT_EQ(std::filesystem::file_size("ex.txt"), 2u + 2u * 2u * 152u);

  // The entries come back as the next run's defaults; Cancel keeps them and writes nothing.
  CString firm;
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    dialog->GetDlgItemText(CTarvexExRptDlg::kFirmEdit, firm);
    dialog->SetDlgItemText(CTarvexExRptDlg::kFirmEdit, "ZZ");
    static_cast<CDialog*>(dialog)->EndDialog(IDCANCEL);
  });
  Run();
  EXPECT_EQ(firm, "AB12");
  EXPECT_EQ(m_global->Settings.Reports.TarvexExExecFirm, "AB12");
}

TEST_F(ExerciseReportCommand, ACompanyLongerThanTheReportsFieldIsRefusedAndThirtyFitExactly) {
  MainFrame();
  const CString thirty = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
  ASSERT_EQ(thirty.GetLength(), 30);
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    m_dialogs.ExpectMessageBox(IDOK, LoadResText(9673));
    Fill(dialog, "ex.txt", thirty + "4", "AB12");
    EXPECT_TRUE(::IsWindow(dialog->GetSafeHwnd())) << "the dialog stays open";
    Fill(dialog, "ex.txt", thirty, "AB12");
  });
  m_dialogs.ExpectMessageBox(IDOK, LoadResText(6850));
  Run();
  EXPECT_FALSE(m_dialogs.HasUnusedScript());
  EXPECT_EQ(m_global->Settings.Reports.TarvexExCompany, thirty);
  // The header keeps its fixed width with a company of exactly 30 characters.
  EXPECT_EQ(std::filesystem::file_size("ex.txt"), 2u + 2u * 2u * 152u);
}

TEST_F(ExerciseReportCommand, AFileThatCannotBeWrittenIsSaidOnce) {
  MainFrame();
  m_dialogs.OnNextDialog(
      [](CWnd* dialog) { Fill(dialog, "no-such-folder/ex.txt", "ACME CLEARING", "AB12"); });
  m_dialogs.ExpectMessageBox(IDOK, FormatResText(6852, "no-such-folder/ex.txt"));
  const std::size_t boxes = m_dialogs.Boxes().size();
  Run();
  EXPECT_FALSE(m_dialogs.HasUnusedScript());
  EXPECT_EQ(m_dialogs.Boxes().size(), boxes + 1) << "no success box follows";
}

}  // namespace
