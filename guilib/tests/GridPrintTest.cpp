// The grid printed through the model's printer: pages down and across, headings and fixed
// columns repeated, header and footer.

#include <map>

#include "guilib/tests/GridTest.h"
#include "platform/ui/services/PrintService.h"
#include "platform/ui/services/ScriptedDialogService.h"

namespace {

// Prints a grid through the scripted print dialog and the model printer, then counts the texts
// found on each page. A test queues the dialog's answer first, calls Print, and reads the finished
// documents from the printer; PageTexts turns each page into a count of its texts. Since a cell's
// text names its row and column, those counts show which rows and columns reached which page.
class GridPrint : public GridTest {
 protected:
  // How many times each text appears on each page.
  std::vector<std::map<CString, int>> PageTexts(const PrintedDocument& document) {
    std::vector<std::map<CString, int>> pages;
    for (const auto& page : document.pages) {
      std::map<CString, int> texts;
      for (const TextHit& hit : page->AllTexts()) ++texts[hit.text];
      pages.push_back(std::move(texts));
    }
    return pages;
  }
};

TEST_F(GridPrint, PagesDownHoldEveryRowOnceUnderTheHeadingsWithHeaderAndFooter) {
  Make(100, 4);
  m_screen->Dialogs().AnswerNextPrintDialog(PrintChoice{});
  m_grid->Print();
  const auto printed = m_screen->Printer().Printed();
  ASSERT_EQ(printed.size(), 1u);
  const auto pages = PageTexts(*printed[0]);
  // More than two pages, so that a middle page is checked as well as the first and last.
  ASSERT_GT(pages.size(), 2u);
  std::map<int, int> rowsPrinted;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    EXPECT_EQ(pages[p].count("0:1"), 1u) << "headings on page " << p + 1;
    EXPECT_EQ(pages[p].count("Orders"), 1u) << "the window's caption in the header";
    CString footer;
    footer.Format("Page %d of %d", static_cast<int>(p + 1), static_cast<int>(pages.size()));
    EXPECT_EQ(pages[p].count(footer), 1u) << footer.GetString();
    for (int r = 1; r < 100; ++r) {
      CString cell;
      // Column 3 stands for the whole row: if its text is on the page, the row's heading from
      // column 0 must be there too.
      cell.Format("%d:3", r);
      if (pages[p].count(cell)) {
        ++rowsPrinted[r];
        EXPECT_EQ(pages[p].count(CString(FormatC("%d:0", r))), 1u) << "its row heading";
      }
    }
  }
  // Rows never printed have no entry, so the size finds missing rows and the loop below finds
  // repeated ones.
  EXPECT_EQ(rowsPrinted.size(), 99u);
  for (const auto& [row, times] : rowsPrinted) EXPECT_EQ(times, 1) << "row " << row;
}

TEST_F(GridPrint, WysiwygPrintsAWideGridAcrossWithTheFixedColumnOnEachPage) {
  Make(6, 40);
  m_grid->EnableWysiwygPrinting(TRUE);
  PrintChoice choice;
  // One answer serves one Print call, so another is queued before the second print.
  m_screen->Dialogs().AnswerNextPrintDialog(choice);
  m_grid->Print();
  const auto printed = m_screen->Printer().Printed();
  ASSERT_EQ(printed.size(), 1u);
  const auto pages = PageTexts(*printed[0]);
  ASSERT_GT(pages.size(), 1u) << "40 columns of 50 pixels do not fit one page at screen size";
  std::map<int, int> columnsPrinted;
  for (const auto& page : pages) {
    EXPECT_EQ(page.count("2:0"), 1u) << "the fixed column on every page";
    for (int c = 1; c < 40; ++c)
      if (page.count(CString(FormatC("2:%d", c)))) ++columnsPrinted[c];
  }
  EXPECT_EQ(columnsPrinted.size(), 39u);
  for (const auto& [col, times] : columnsPrinted) EXPECT_EQ(times, 1) << "column " << col;

  // Without it the whole width fits one page across.
  m_grid->EnableWysiwygPrinting(FALSE);
  m_screen->Dialogs().AnswerNextPrintDialog(choice);
  m_grid->Print();
  ASSERT_EQ(m_screen->Printer().Printed().size(), 2u);
  // The printer keeps earlier documents, so the second print is at index 1.
  EXPECT_EQ(m_screen->Printer().Printed()[1]->pages.size(), 1u);
}

TEST_F(GridPrint, CancelPrintsNothingAndNegativeMarginsKeepTheirValues) {
  Make(5, 3);
  m_screen->Dialogs().CancelNextCommonDialog();
  m_grid->Print();
  EXPECT_TRUE(m_screen->Printer().Documents().empty());

  // A negative value leaves that margin alone. Positions two, four, five and seven therefore come
  // back with the earlier 2, 4, 1 and 1.
  m_grid->SetPrintMarginInfo(3, -1, 6, -1, -1, 2, -1);
  int m[7];
  m_grid->GetPrintMarginInfo(m[0], m[1], m[2], m[3], m[4], m[5], m[6]);
  EXPECT_EQ(std::vector<int>(m, m + 7), (std::vector<int>{3, 2, 6, 4, 1, 2, 1}));
}

}  // namespace
