/*
 * Checks the services a program borrows from its desktop: file, folder, font, colour and print
 * dialogs, printers, opening links and files, and a progress window. No dialog waits for a person;
 * a test scripts the next answer before DoModal or a print command, and the service records what
 * was asked and any mismatch as a failure. Printing runs from a view through its prepare, begin
 * and page hooks into recorded documents, whose texts are then read back page by page. The
 * remaining tests use a printer device context, ShellExecute and the progress window directly.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/Numbers.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/core/WinApp.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/frames/ProgressWnd.h"
#include "platform/ui/frames/View.h"
#include "platform/ui/services/ColorDialog.h"
#include "platform/ui/services/FileDialog.h"
#include "platform/ui/services/FolderDialog.h"
#include "platform/ui/services/FontDialog.h"
#include "platform/ui/services/PrintInfo.h"
#include "platform/ui/services/Shell.h"
#include "platform/ui/tests/ControlsTest.h"

namespace {

// A folder of its own for the file tests, gone afterwards.
class TempFolder {
 public:
  TempFolder() {
    // The process id keeps parallel test runs apart, and the object's address keeps apart two
    // folders alive in one process.
    m_path = std::filesystem::temp_directory_path() /
             ("orv-ui-" + std::to_string(::getpid()) + "-" +
              std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(m_path);
  }
  ~TempFolder() {
    // With an error code the removal reports trouble instead of throwing, and an exception leaving
    // a destructor would end the program.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
  }
  CString Path() const { return CString(m_path.string()); }
  CString Touch(const char* name) const {
    // The unnamed stream closes at the end of this statement, so the file is complete on disk
    // before its path is returned.
    std::ofstream(m_path / name) << "x";
    return Path() + "/" + name;
  }

 private:
  std::filesystem::path m_path;
};

using CommonDialogs = ControlsTest;

TEST_F(CommonDialogs, FileDialogsTakeTheScriptedFileCheckedAgainstTheirFlags) {
  TempFolder folder;
  const CString layout = folder.Touch("desk.ltf");
  auto& service = m_screen->Dialogs();

  // The answer has to be queued before DoModal. The 2 is the filter the user is taken to have
  // picked, and it comes back in nFilterIndex.
  service.AnswerNextFileDialog(layout, 2);
  CFileDialog open(TRUE, "ltf", nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                   "Layouts (*.ltf)|*.ltf|All Files (*.*)|*.*||", &m_parent);
  // The title is set after construction, so it must be in place before DoModal hands the request
  // over.
  open.m_ofn.lpstrTitle = "Open layout";
  ASSERT_EQ(open.DoModal(), IDOK);
  EXPECT_EQ(open.GetPathName(), layout);
  EXPECT_EQ(open.GetFolderPath(), folder.Path());
  EXPECT_EQ(open.GetFileName(), "desk.ltf");
  EXPECT_EQ(open.GetFileExt(), "ltf");
  EXPECT_EQ(open.GetFileTitle(), "desk");
  EXPECT_EQ(open.m_ofn.nFilterIndex, 2u);
  const CommonDialogRequest& asked = service.CommonDialogs().back().request;
  EXPECT_EQ(asked.kind, CommonDialogKind::kFileOpen);
  EXPECT_EQ(asked.title, "Open layout");
  EXPECT_EQ(asked.filter, "Layouts (*.ltf)|*.ltf|All Files (*.*)|*.*||");
  EXPECT_EQ(asked.owner, m_parent.GetSafeHwnd());

  // A file that is not there, for a dialog that needs one, is no answer.
  service.AnswerNextFileDialog(folder.Path() + "/missing.ltf");
  EXPECT_EQ(open.DoModal(), IDCANCEL);
  EXPECT_FALSE(open.LastError().IsEmpty());
  EXPECT_EQ(open.GetPathName(), layout) << "a refused answer changes nothing";

  // A save names a new file in the starting folder and gets the default extension.
  service.AnswerNextFileDialog("evening");
  CFileDialog save(FALSE, "ltf", "desk.ltf", OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST, nullptr,
                   &m_parent);
  const CString start = folder.Path();
  // This stores a bare pointer into start, so start is a named local that outlives every DoModal
  // below; a temporary would leave the pointer dangling.
  save.m_ofn.lpstrInitialDir = start.GetString();
  ASSERT_EQ(save.DoModal(), IDOK);
  // The bare name "evening" is completed twice: the starting folder goes in front and the default
  // extension "ltf" behind.
  EXPECT_EQ(save.GetPathName(), folder.Path() + "/evening.ltf");
  // OFN_PATHMUSTEXIST lets a save name a new file, but not one in a folder that is missing.
  service.AnswerNextFileDialog(folder.Path() + "/no/such/folder/x.ltf");
  EXPECT_EQ(save.DoModal(), IDCANCEL);

  service.CancelNextCommonDialog();
  EXPECT_EQ(save.DoModal(), IDCANCEL);
  // A scripted cancel is an answer like any other and leaves no failure, whereas the next DoModal
  // has no script and does.
  EXPECT_TRUE(service.Failures().empty());
  EXPECT_EQ(save.DoModal(), IDCANCEL) << "an unscripted dialog is cancelled";
  ASSERT_EQ(service.Failures().size(), 1u);
}

TEST_F(CommonDialogs, FolderFontAndColourDialogsAnswerWhatTheScriptChose) {
  TempFolder folder;
  auto& service = m_screen->Dialogs();

  service.AnswerNextFolderDialog(folder.Path());
  CFolderDialog browse("Choose the export folder", nullptr, &m_parent);
  ASSERT_EQ(browse.DoModal(), IDOK);
  EXPECT_EQ(browse.GetFolderPath(), folder.Path());
  EXPECT_EQ(service.CommonDialogs().back().request.title, "Choose the export folder");
  // A folder that does not exist is refused, and the path from the earlier successful answer
  // stays.
  service.AnswerNextFolderDialog(folder.Path() + "/gone");
  EXPECT_EQ(browse.DoModal(), IDCANCEL);
  EXPECT_EQ(browse.GetFolderPath(), folder.Path());

  LOGFONT grid{};
  grid.lfHeight = -11;
  grid.lfWeight = FW_NORMAL;
  strcpy(grid.lfFaceName, "Arial");
  CFontDialog fonts(&grid, CF_SCREENFONTS | CF_FORCEFONTEXIST | CF_NOSCRIPTSEL, nullptr, &m_parent);
  LOGFONT chosen = grid;
  strcpy(chosen.lfFaceName, "Microsoft Sans Serif");
  chosen.lfWeight = FW_BOLD;
  chosen.lfUnderline = 1;
  // The size is given in tenths of a point, so 100 means 10 points.
  service.AnswerNextFontDialog(chosen, 100);
  ASSERT_EQ(fonts.DoModal(), IDOK);
  EXPECT_EQ(fonts.GetFaceName(), "Microsoft Sans Serif");
  EXPECT_EQ(fonts.GetSize(), 100);
  // The height follows from the size and not from the -11 still in chosen: 10 * 96 / 72 = 13.3,
  // rounded to 13 and negative because it is a character height.
  EXPECT_EQ(fonts.m_lf.lfHeight, -13) << "10 points at 96 pixels an inch";
  EXPECT_TRUE(fonts.IsBold());
  // The dialog's flags lack CF_EFFECTS, so the underline in the scripted answer is dropped.
  EXPECT_EQ(fonts.m_lf.lfUnderline, 0) << "no effects were offered";
  const CommonDialogRequest& asked = service.CommonDialogs().back().request;
  // The caller did not pass this flag; it is there because a starting LOGFONT was given.
  EXPECT_TRUE(asked.flags & CF_INITTOLOGFONTSTRUCT);

  // The screen's dialog answers with the height and the size of the font picked: 10 points stay
  // 10, not the 9.8 its rounded pixel height gives back.
  chosen.lfHeight = -13;
  service.AnswerNextFontDialog(chosen, 100);
  CFontDialog again(&grid, CF_SCREENFONTS, nullptr, &m_parent);
  ASSERT_EQ(again.DoModal(), IDOK);
  EXPECT_EQ(again.GetSize(), 100);
  EXPECT_EQ(again.m_lf.lfHeight, -13);

  CColorDialog colours(RGB(0, 128, 0), CC_FULLOPEN, &m_parent);
  // The handler gets the answer already filled with the dialog's starting values, can change it in
  // place, and returns true to accept it.
  service.OnNextCommonDialog(CommonDialogKind::kColor, [](const auto&, CommonDialogAnswer& a) {
    EXPECT_EQ(a.color, RGB(0, 128, 0)) << "the dialog starts on the colour given";
    a.color = RGB(255, 0, 0);
    return true;
  });
  ASSERT_EQ(colours.DoModal(), IDOK);
  EXPECT_EQ(colours.GetColor(), RGB(255, 0, 0));

  // A script for another kind of dialog is a failure, and the dialog is cancelled.
  service.AnswerNextColorDialog(RGB(1, 2, 3));
  // The queued script is for a colour dialog but a font dialog comes up, so the two do not match.
  EXPECT_EQ(fonts.DoModal(), IDCANCEL);
  EXPECT_EQ(service.Failures().size(), 1u);
}

// A list of quotes in a view that prints it: a title line, then as many rows as the page holds
// (its height over the line height, less 11 lines), the selected rows only when asked.
class CQuotePrintView : public CView {
 public:
  // The text of each line; the other lists hold positions in this one.
  std::vector<CString> rows;
  // Positions in rows, printed in the order they stand here, not sorted. When empty, the print
  // dialog is not offered a selection.
  std::vector<int> selected;
  // Worked out in OnBeginPrinting from the chosen printer and read by OnPrint for each page, so it
  // is not valid before a job has begun.
  int linesPerPage = 0;
  // Grows across jobs until a test clears it, so it shows each row drawn and in what order.
  std::vector<int> printedRows;
  bool destroyInDialog = false;

 protected:
  BOOL OnPreparePrinting(CPrintInfo* info) override {
    // Selected rows do two things: they make the choice available by clearing PD_NOSELECTION, and
    // they preselect it by setting PD_SELECTION. Both must happen before DoPreparePrinting, which
    // takes the flags to the dialog.
    if (!selected.empty()) {
      info->m_pPD->m_pd.Flags &= ~PD_NOSELECTION;
      info->m_pPD->m_pd.Flags |= PD_SELECTION;
    }
    info->m_pPD->m_pd.Flags &= ~PD_NOPAGENUMS;
    return DoPreparePrinting(info);
  }
  void OnBeginPrinting(CDC* dc, CPrintInfo* info) override {
    // 8 points on the printer, whatever its resolution.
    m_font.DeleteObject();
    // Height in printer pixels: 8 * 600 / 72 rounds to 67 on the 600 dpi printer and 33 on the 300
    // dpi one. The view can print many times, so the font of the last job is deleted first.
    m_font.CreateFont(-MulDiv(8, dc->GetDeviceCaps(LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, 0,
                      0, 0, 0, 0, "Microsoft Sans Serif");
    dc->SelectObject(&m_font);
    TEXTMETRIC tm;
    dc->GetTextMetrics(&tm);
    // If a line were 75 pixels high, a 3150 pixel page would give 42 lines, less 11, so 31 rows.
    linesPerPage = dc->GetDeviceCaps(VERTRES) / tm.tmHeight - 11;
    const int count = info->m_pPD->PrintSelection() ? static_cast<int>(selected.size())
                                                    : static_cast<int>(rows.size());
    // Rounds up so that a partly filled last page counts: 250 rows at 31 a page give (250 + 30) /
    // 31 = 9 pages, the last with 2 rows.
    info->SetMaxPage(static_cast<UINT>((count + linesPerPage - 1) / linesPerPage));
  }
  void OnPrint(CDC* dc, CPrintInfo* info) override {
    dc->SelectObject(&m_font);
    TEXTMETRIC tm;
    dc->GetTextMetrics(&tm);
    dc->TextOut(0, 0, CString(FormatC("Quotes, page %u", info->m_nCurPage)));
    const bool selection = info->m_pPD->PrintSelection();
    // Page numbers start at 1, so with 31 rows a page, page 2 begins at position 31.
    const int first = static_cast<int>(info->m_nCurPage - 1) * linesPerPage;
    const int count = selection ? static_cast<int>(selected.size()) : static_cast<int>(rows.size());
    // The first limit ends a short last page, the second a full one.
    for (int i = first; i < count && i < first + linesPerPage; ++i) {
      // For a selection, i counts through selected and must be mapped to the real row; otherwise i
      // is the row itself.
      const int row = selection ? selected[static_cast<std::size_t>(i)] : i;
      dc->TextOut(0, (i - first + 2) * tm.tmHeight, rows[static_cast<std::size_t>(row)]);
      printedRows.push_back(row);
    }
  }

  void OnFilePrintCommand() { OnFilePrint(); }
  void OnFilePrintPreviewCommand() { OnFilePrintPreview(); }
  DECLARE_MESSAGE_MAP()

 private:
  // Kept as a member because it is made when the job begins and selected again for each page.
  CFont m_font;
};

BEGIN_MESSAGE_MAP(CQuotePrintView, CView)
ON_COMMAND(ID_FILE_PRINT, OnFilePrintCommand)
ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrintCommand)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreviewCommand)
END_MESSAGE_MAP()

class Printing : public ControlsTest {
 protected:
  Printing() {
    // Both pages measure 8 by 10.5 inches, at 300 and at 600 pixels an inch, so only the
    // resolution differs. A later test expects Office as the default.
    m_screen->Printer().SetPrinters({PrinterInfo{"Office", 300, CSize(2400, 3150)},
                                     PrinterInfo{"Laser", 600, CSize(4800, 6300)}});
    m_view = new CQuotePrintView;
    // A fatal assertion cannot be used in a constructor, since it returns a value, so this is an
    // EXPECT.
    EXPECT_TRUE(m_view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200),
                               &m_parent, 0xE900));
    // Each text carries its own row number, so a printed line tells which row it came from; 250
    // rows are enough to need several pages.
    for (int i = 0; i < 250; ++i) m_view->rows.push_back(CString(FormatC("SYM%03d\t%d", i, i)));
  }
  void Command(UINT id) { m_view->SendMessage(WM_COMMAND, id); }
  static std::vector<CString> PageTexts(const PrintedDocument& document, std::size_t page) {
    std::vector<CString> texts;
    // at() throws when the page does not exist, so a missing page shows as a failed test instead
    // of a read past the end.
    for (const TextHit& hit : document.pages.at(page)->AllTexts()) texts.push_back(hit.text);
    return texts;
  }

  CQuotePrintView* m_view = nullptr;
};

TEST_F(Printing, AListPrintsPageByPageOnThePrinterAndCopiesChosen) {
  PrintChoice choice;
  choice.printer = "Laser";
  choice.copies = 2;
  m_screen->Dialogs().AnswerNextPrintDialog(choice);
  Command(ID_FILE_PRINT);

  // Printed() leaves out previews and aborted jobs; Documents(), used further on, holds those as
  // well.
  const auto printed = m_screen->Printer().Printed();
  ASSERT_EQ(printed.size(), 1u);
  const PrintedDocument& document = *printed[0];
  EXPECT_EQ(document.name, "Rudorar");
  EXPECT_EQ(document.printer.name, "Laser");
  EXPECT_EQ(document.copies, 2);
  // The fixed font metrics give the line height; the page holds VERTRES / height - 11 rows.
  ASSERT_GT(m_view->linesPerPage, 0);
  // The same rounding up as in OnBeginPrinting, repeated here with all 250 rows to get the
  // expected page count.
  const std::size_t pages = (250 + m_view->linesPerPage - 1) / m_view->linesPerPage;
  ASSERT_EQ(document.pages.size(), pages);
  const auto first = PageTexts(document, 0);
  ASSERT_GE(first.size(), 2u);
  EXPECT_EQ(first[0], "Quotes, page 1");
  EXPECT_EQ(first[1], "SYM000\t0");
  EXPECT_EQ(PageTexts(document, pages - 1).back(), "SYM249\t249");
  EXPECT_EQ(m_view->printedRows.size(), 250u) << "every row once";
  EXPECT_TRUE(m_screen->Dialogs().Failures().empty());
}

TEST_F(Printing, TheDialogDecidesWhatPrintsAndCancelPrintsNothing) {
  auto& dialogs = m_screen->Dialogs();
  dialogs.CancelNextCommonDialog();
  Command(ID_FILE_PRINT);
  // The whole list of documents is checked, not only the printed ones, so a cancelled dialog must
  // not even start a job.
  EXPECT_TRUE(m_screen->Printer().Documents().empty());

  PrintChoice pages;
  pages.range = PrintChoice::Range::kPages;
  pages.fromPage = 2;
  pages.toPage = 3;
  dialogs.AnswerNextPrintDialog(pages);
  Command(ID_FILE_PRINT);
  ASSERT_EQ(m_screen->Printer().Printed().size(), 1u);
  const PrintedDocument& range = *m_screen->Printer().Printed()[0];
  // Pages 2 to 3 make two recorded pages, and the first of them still carries its own number 2 in
  // the title.
  ASSERT_EQ(range.pages.size(), 2u);
  EXPECT_EQ(PageTexts(range, 0)[0], "Quotes, page 2");
  EXPECT_EQ(range.printer.name, "Office") << "the default printer";

  // Rows are selected: the dialog offers the selection, already chosen.
  m_view->selected = {7, 3};
  m_view->printedRows.clear();
  dialogs.OnNextCommonDialog(CommonDialogKind::kPrint, [](const auto& request, auto& answer) {
    EXPECT_FALSE(request.flags & PD_NOSELECTION);
    EXPECT_EQ(answer.print.range, PrintChoice::Range::kSelection);
    return true;
  });
  Command(ID_FILE_PRINT);
  // The rows come out as 7 then 3, which shows that the order of the selection is kept.
  EXPECT_EQ(m_view->printedRows, (std::vector<int>{7, 3}));

  // Print direct asks nothing; a preview is recorded but never printed.
  const std::size_t asked = dialogs.CommonDialogs().size();
  Command(ID_FILE_PRINT_DIRECT);
  Command(ID_FILE_PRINT_PREVIEW);
  EXPECT_EQ(dialogs.CommonDialogs().size(), asked);
  const auto& documents = m_screen->Printer().Documents();
  // In order: the page range, the selection, the direct print and the preview. The cancelled job
  // left none, and three of the four count as printed.
  ASSERT_EQ(documents.size(), 4u);
  EXPECT_FALSE(documents[2].preview);
  EXPECT_TRUE(documents[3].preview);
  EXPECT_EQ(m_screen->Printer().Printed().size(), 3u);

  // The preview's Print button prints from its view, through the print dialog.
  const PrintedDocument preview = documents[3];
  // The preview was copied out because printing it adds a document to the very list that documents
  // refers to.
  EXPECT_EQ(preview.source, m_view->GetSafeHwnd());
  dialogs.AnswerNextPrintDialog(PrintChoice{});
  // This time a dialog answer had to be queued, because printing from the preview asks as the
  // normal command does.
  EXPECT_TRUE(PrintPreviewed(preview));
  EXPECT_EQ(m_screen->Printer().Printed().size(), 4u);
  EXPECT_TRUE(dialogs.Failures().empty());
}

TEST_F(Printing, PrintSetupChoosesThePrinterThatDirectPrintingUses) {
  CWinApp app("Rudorar");
  app.m_pMainWnd = &m_parent;
  PrintChoice laser;
  laser.printer = "Laser";
  m_screen->Dialogs().AnswerNextPrintDialog(laser);
  app.OnFilePrintSetup();
  EXPECT_EQ(m_screen->Dialogs().CommonDialogs().back().request.kind, CommonDialogKind::kPrintSetup);
  // The view is told nothing about the printer; no dialog comes up here, so Laser can only come
  // from the setup just made.
  Command(ID_FILE_PRINT_DIRECT);
  ASSERT_EQ(m_screen->Printer().Printed().size(), 1u);
  EXPECT_EQ(m_screen->Printer().Printed()[0]->printer.name, "Laser");
}

TEST_F(Printing, AViewThatGoesWhileThePrintDialogIsUpPrintsNothing) {
  // The handler destroys the view and then accepts the dialog, so the print command comes back
  // with a yes but without its window.
  m_screen->Dialogs().OnNextCommonDialog(CommonDialogKind::kPrint, [this](const auto&, auto&) {
    m_view->DestroyWindow();
    return true;
  });
  // Set up before the command, because m_view may no longer be touched once its window has gone;
  // the guard can still be asked.
  CWndGuard guard(m_view);
  Command(ID_FILE_PRINT);
  EXPECT_FALSE(guard.IsAlive());
  EXPECT_TRUE(m_screen->Printer().Documents().empty());
}

// A view that only draws: with the page count unknown it prints its picture on one page.
class CPlainView : public CView {
 protected:
  // The view's only hook: it knows nothing of pages or printers, and the same drawing serves the
  // screen and the paper.
  void OnDraw(CDC* dc) override { dc->TextOut(10, 10, "Account summary"); }
  void OnFilePrintCommand() { OnFilePrint(); }
  DECLARE_MESSAGE_MAP()
};

// Only the direct command is mapped, so this view prints without a dialog and the test needs no
// script.
BEGIN_MESSAGE_MAP(CPlainView, CView)
ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrintCommand)
END_MESSAGE_MAP()

TEST_F(Printing, AViewWithoutPrintingHooksPrintsWhatItDrawsOnOnePage) {
  auto* view = new CPlainView;
  ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100),
                           &m_parent, 0xE901));
  view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
  ASSERT_EQ(m_screen->Printer().Printed().size(), 1u);
  const PrintedDocument& document = *m_screen->Printer().Printed()[0];
  ASSERT_EQ(document.pages.size(), 1u);
  EXPECT_EQ(PageTexts(document, 0), (std::vector<CString>{"Account summary"}));
}

TEST_F(Printing, APrinterDcRecordsPagesAndADocumentLeftOpenIsAborted) {
  {
    // The inner scope is the point of the test: dc is destroyed with its document and second page
    // still open.
    CDC dc;
    ASSERT_TRUE(dc.CreatePrinterDC("Laser"));
    EXPECT_TRUE(dc.IsPrinting());
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 600);
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 4800);
    EXPECT_EQ(dc.StartPage(), SP_ERROR) << "no document yet";
    ASSERT_GT(dc.StartDoc("Blotter"), 0);
    // A second document cannot start inside the first; the refusal leaves the first one usable, as
    // the pages below show.
    EXPECT_EQ(dc.StartDoc("Again"), SP_ERROR);
    // Drawn with a document open but no page, so it must not turn up in any recorded page.
    dc.TextOut(0, 0, "between pages");
    dc.StartPage();
    dc.TextOut(0, 0, "page one");
    dc.EndPage();
    dc.StartPage();
    dc.TextOut(0, 0, "half a page");
  }
  const auto& documents = m_screen->Printer().Documents();
  ASSERT_EQ(documents.size(), 1u);
  EXPECT_TRUE(documents[0].aborted);
  // Only the page closed by EndPage is kept. The half page is lost with the abort, and the
  // document does not count as printed.
  ASSERT_EQ(documents[0].pages.size(), 1u);
  EXPECT_EQ(PageTexts(documents[0], 0), (std::vector<CString>{"page one"}));
  EXPECT_TRUE(m_screen->Printer().Printed().empty());
}

using ShellOpen = ControlsTest;

TEST_F(ShellOpen, OnlyWebLinksAndLocalFilesReachTheDesktop) {
  TempFolder folder;
  folder.Touch("$OrvLog.txt");
  struct Case {
    const char* verb;
    CString file;
    const char* parameters;
    // What ShellExecute must return for this row: the success value or one of the standard error
    // codes.
    HINSTANCE result;
  };
  // The rows cover a scheme in capitals, an address without a scheme, which is looked up as a file
  // and not found, schemes that are refused outright, and a verb that does not fit a link. The
  // last three rows are a program with an argument, a file that exists and one that does not.
  const Case cases[] = {
      {"open", "https://news.example.com/story?id=7", "", kShellSuccess},
      {"open", "HTTP://example.com", "--extra", kShellSuccess},
      {nullptr, "www.example.com", "", SE_ERR_FNF},
      {"open", "javascript:alert(1)", "", SE_ERR_ACCESSDENIED},
      {"open", "file:///etc/passwd", "", SE_ERR_ACCESSDENIED},
      {"open", "ftp://example.com/x", "", SE_ERR_ACCESSDENIED},
      {"print", "https://example.com", "", SE_ERR_NOASSOC},
      {"open", "Notepad.exe", "$OrvLog.txt", kShellSuccess},
      {"open", folder.Path() + "/$OrvLog.txt", "", kShellSuccess},
      {"open", folder.Path() + "/missing.txt", "", SE_ERR_FNF},
  };
  for (const Case& c : cases) {
    // Names the row in a failure message, since all rows share the same check.
    SCOPED_TRACE(c.file.GetString());
    EXPECT_EQ(ShellExecute(nullptr, c.verb, c.file, c.parameters, folder.Path(), SW_SHOWNORMAL),
              c.result);
  }
  const auto& requests = m_screen->Shell().Requests();
  // The four successes in table order: the two links at 0 and 1, the program at 2 and the local
  // file at 3.
  ASSERT_EQ(requests.size(), 4u) << "refused requests never reach the desktop";
  EXPECT_TRUE(requests[0].isLink);
  EXPECT_EQ(requests[1].parameters, "") << "nothing rides along with a link";
  EXPECT_EQ(requests[2].file, "Notepad.exe");
  EXPECT_EQ(requests[2].parameters, "$OrvLog.txt");
  EXPECT_FALSE(requests[3].isLink);
}

using ProgressWindow = ControlsTest;

TEST_F(ProgressWindow, ShowsOverItsParentWithoutTakingTheActivationAndHearsCancel) {
  // Taken before the progress window exists, so that the later comparison shows the activation did
  // not move.
  CWnd* active = CWnd::GetActiveWindow();
  CProgressWnd progress(&m_parent, "Saving the layout");
  ASSERT_NE(progress.GetSafeHwnd(), nullptr);
  EXPECT_TRUE(progress.IsWindowVisible());
  EXPECT_EQ(CWnd::GetActiveWindow(), active);
  CRect parent, window;
  m_parent.GetWindowRect(&parent);
  progress.GetWindowRect(&window);
  // One pixel of slack, because halving an odd width or height rounds.
  EXPECT_NEAR(window.CenterPoint().x, parent.CenterPoint().x, 1);
  EXPECT_NEAR(window.CenterPoint().y, parent.CenterPoint().y, 1);

  progress.SetRange(0, 1000, 100);
  progress.SetText("Frames: 3 of 10");
  progress.StepIt();
  progress.StepIt();
  // Two steps of 100, the step given to SetRange, from a start of 0.
  EXPECT_EQ(progress.GetPos(), 200);
  EXPECT_EQ(progress.GetText(), "Frames: 3 of 10");
  EXPECT_FALSE(progress.Cancelled());
  CWnd* cancel = progress.GetDlgItem(IDCANCEL);
  ASSERT_NE(cancel, nullptr);
  InjectClick(ClientToScreenPoint(cancel, CPoint(5, 5)));
  // Messages are pumped between the click and the check, as a long job would do between its steps
  // to notice a cancel.
  progress.PeekAndPump();
  EXPECT_TRUE(progress.Cancelled());
  // Clear puts back both the position and the cancelled mark, so the same window can serve another
  // job.
  progress.Clear();
  EXPECT_EQ(progress.GetPos(), 0);
  EXPECT_FALSE(progress.Cancelled());

  // A job that cannot stop halfway: no button, and the window ends below the bar.
  progress.SetCancellable(false);
  EXPECT_FALSE(cancel->IsWindowVisible());
  CRect bar, client, button;
  progress.GetDlgItem(CProgressWnd::kBarId)->GetWindowRect(&bar);
  // GetWindowRect gives screen coordinates, so the bar is converted before it is compared with the
  // client area.
  progress.ScreenToClient(&bar);
  progress.GetClientRect(&client);
  cancel->GetWindowRect(&button);
  // If the strip below the bar is lower than a button, the room for the hidden button has been
  // taken away too. The button's size can still be read while it is hidden.
  EXPECT_LT(client.bottom - bar.bottom, button.Height());
}

}  // namespace
