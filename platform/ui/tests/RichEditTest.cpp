/*
 * Drives a rich edit control and two views from end to end: text goes in through the wrappers, and
 * the results are read back from the control, from the drawn screen and from the pages the printer
 * recorded. The fixture puts a read-only multi-line control in a parent window that logs link
 * notifications. Printing is checked twice, by a page loop over FormatRange written out in the
 * test and through the view's print commands, with the texts on the pages compared as lists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Numbers.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/frames/EditView.h"
#include "platform/ui/frames/RichEditView.h"
#include "platform/ui/services/PrintDialog.h"
#include "platform/ui/tests/ControlsTest.h"
#include "platform/ui/wrappers/RichEditCtrl.h"

namespace {

constexpr UINT IDC_STORY = 1300;

// A news story window: its parent hears link clicks and keeps them for itself.
class CStoryWindow : public CWnd {
 public:
  std::vector<ENLINK> links;
  BOOL CreateTop() {
    return CreateEx(0, nullptr, "Story", WS_OVERLAPPED | WS_VISIBLE, CRect(100, 100, 600, 400),
                    nullptr, 0);
  }

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    const auto* nm = reinterpret_cast<const NMHDR*>(lParam);
    if (nm->idFrom == IDC_STORY && nm->code == EN_LINK) {
      // Copied by value, because the pointer in lParam is good only while the notification is
      // being handled.
      links.push_back(*reinterpret_cast<const ENLINK*>(lParam));
      *result = 1;
      // TRUE ends the routing here, and the nonzero result tells the control that the message was
      // dealt with.
      return TRUE;
    }
    return CWnd::OnNotify(wParam, lParam, result);
  }
};

class RichEdits : public ControlsTest {
 protected:
  RichEdits() {
    // The parent must exist before the control can be created in it. EXPECT is used because
    // gtest's ASSERT macros cannot return from a constructor.
    EXPECT_TRUE(m_story.CreateTop());
    // Read-only stops typing, but not SetWindowText, ReplaceSel or formatting from code, on which
    // the tests depend.
    EXPECT_TRUE(m_edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY,
                              CRect(0, 0, 400, 200), &m_story, IDC_STORY));
  }
  std::optional<TextHit> Drawn(const CString& text) {
    return m_screen->Screen(&m_edit)->Flatten().FindText(text);
  }

  CStoryWindow m_story;
  CRichEditCtrl m_edit;
};

TEST_F(RichEdits, ALineBreakCountsAsOneCharacterAndFormatsStayWithTheirText) {
  m_edit.SetWindowText("Headline\nBody with IBM");
  CString text;
  m_edit.GetWindowText(text);
  // Two ways of counting meet here: GetWindowText gives the break as two characters, while
  // positions count it as one. So the length is 8 + 1 + 13 = 22, and Body starts at 9.
  EXPECT_EQ(text, "Headline\r\nBody with IBM");
  EXPECT_EQ(m_edit.GetTextLength(), 22);
  CString body;
  m_edit.GetTextRange(9, 13, body);
  EXPECT_EQ(body, "Body");
  m_edit.GetTextRange(6, 10, body);
  EXPECT_EQ(body, "ne\rB") << "the break is one character";

  m_edit.SetSel(0, 8);
  CHARFORMAT bold;
  // The mask names the attributes that count. As CFE_AUTOCOLOR is not among the effects, CFM_COLOR
  // makes crTextColor the colour used.
  bold.dwMask = CFM_BOLD | CFM_COLOR;
  bold.dwEffects = CFE_BOLD;
  bold.crTextColor = RGB(200, 0, 0);
  m_edit.SetSelectionCharFormat(bold);
  // An empty selection at the end turns ReplaceSel into an append. The new break takes position
  // 22, so the third line starts at 23 and holds 13 characters.
  m_edit.SetSel(22, 22);
  m_edit.ReplaceSel("\nUpdated 10:02");
  EXPECT_EQ(m_edit.GetLineCount(), 3);
  EXPECT_EQ(m_edit.LineIndex(2), 23);
  EXPECT_EQ(m_edit.LineLength(23), 13);
  m_edit.SetSel(0, 0);
  m_edit.SetBackgroundColor(FALSE, RGB(255, 255, 224));

  const auto headline = Drawn("Headline");
  ASSERT_TRUE(headline.has_value());
  EXPECT_EQ(headline->font.weight, FW_BOLD);
  EXPECT_EQ(headline->textColor, RGB(200, 0, 0));
  const auto added = Drawn("Updated 10:02");
  ASSERT_TRUE(added.has_value());
  EXPECT_EQ(added->font.weight, FW_NORMAL) << "text added after plain text is plain";
  EXPECT_EQ(m_screen->Screen(&m_edit)->ColorAt(CPoint(390, 190)), RGB(255, 255, 224));

  CHARFORMAT read;
  m_edit.SetSel(1, 2);
  m_edit.GetSelectionCharFormat(read);
  EXPECT_TRUE(read.dwEffects & CFE_BOLD);
  EXPECT_FALSE(read.dwEffects & CFE_AUTOCOLOR);
}

TEST_F(RichEdits, AClickOnAFoundLinkTellsTheParentWhichTextItIs) {
  // Detection and the event mask are both set before the text. Without ENM_LINK a rich edit
  // control sends no EN_LINK, and the parent would hear nothing.
  m_edit.SetAutoURLDetect(TRUE);
  m_edit.SetEventMask(ENM_LINK);
  m_edit.SetWindowText("See https://news.example.com/a1. Thanks");
  const auto link = Drawn("https://news.example.com/a1");
  ASSERT_TRUE(link.has_value()) << "the link is drawn as a piece of its own";
  EXPECT_TRUE(link->font.underline);
  EXPECT_NE(Drawn(". Thanks"), std::nullopt) << "the full stop is not part of the link";

  const CPoint onLink(link->rect.left + 5, link->rect.CenterPoint().y);
  InjectClick(ClientToScreenPoint(&m_edit, onLink));
  ASSERT_FALSE(m_story.links.empty());
  // The reference points into the vector and is used up before the next click, since another
  // push_back could move the elements.
  const ENLINK& heard = m_story.links.back();
  CString target;
  m_edit.GetTextRange(heard.chrg.cpMin, heard.chrg.cpMax, target);
  EXPECT_EQ(target, "https://news.example.com/a1");

  const std::size_t heardBefore = m_story.links.size();
  const auto see = Drawn("See ");
  ASSERT_TRUE(see.has_value());
  InjectClick(ClientToScreenPoint(&m_edit, see->rect.CenterPoint()));
  EXPECT_EQ(m_story.links.size(), heardBefore) << "plain text is no link";
}

TEST_F(RichEdits, AStoryPrintsAcrossPagesByFormattedRanges) {
  CString story;
  for (int i = 0; i < 120; ++i) story += CString(FormatC("Line %d\n", i));
  m_edit.SetWindowText(story);

  CDC printer;
  ASSERT_TRUE(printer.CreatePrinterDC());
  ASSERT_GT(printer.StartDoc("Story"), 0);
  const int dpi = printer.GetDeviceCaps(LOGPIXELSY);
  FORMATRANGE range;
  range.hdc = range.hdcTarget = printer.GetSafeHdc();
  // FORMATRANGE wants twips, 1440 to the inch: 5100 pixels at 600 dpi become 5100 * 1440 / 600 =
  // 12240. The 720 taken off each side below is a half-inch margin.
  range.rcPage = CRect(0, 0, MulDiv(printer.GetDeviceCaps(HORZRES), 1440, dpi),
                       MulDiv(printer.GetDeviceCaps(VERTRES), 1440, dpi));
  range.rc = CRect(720, 720, range.rcPage.right - 720, range.rcPage.bottom - 720);
  const long length = m_edit.GetTextLength();
  long next = 0;
  int pages = 0;
  // The limit of 50 pages, like the ASSERT on progress, keeps a FormatRange that stands still from
  // looping for good.
  while (next < length && pages < 50) {
    printer.StartPage();
    // Runs from the first character not yet printed to the end of the text, which is what -1
    // means. FormatRange returns the position where the next page starts.
    range.chrg = {static_cast<LONG>(next), -1};
    const long after = m_edit.FormatRange(&range, TRUE);
    ASSERT_GT(after, next) << "every page moves on";
    next = after;
    printer.EndPage();
    ++pages;
  }
  printer.EndDoc();
  EXPECT_GT(pages, 1);

  std::vector<CString> printed;
  // A printed line is one hit, and the empty line after the last break must add none.
  for (const auto& page : m_screen->Printer().Documents().at(0).pages)
    for (const TextHit& hit : page->AllTexts()) printed.push_back(hit.text);
  ASSERT_EQ(printed.size(), 120u) << "every line once, none cut between pages";
  EXPECT_EQ(printed.front(), "Line 0");
  EXPECT_EQ(printed.back(), "Line 119");
}

// The news story view: prints through the view's own loop.
class CStoryView : public CRichEditView {
 protected:
  void OnFilePrintCommand() { OnFilePrint(); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CStoryView, CRichEditView)
ON_COMMAND(ID_FILE_PRINT, OnFilePrintCommand)
ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrintCommand)
END_MESSAGE_MAP()

std::vector<CString> PageTexts(const PrintedDocument& document, std::size_t page) {
  std::vector<CString> texts;
  for (const TextHit& hit : document.pages.at(page)->AllTexts()) texts.push_back(hit.text);
  return texts;
}

TEST_F(RichEdits, EditViewsAreTheirControlsAndAStoryViewPrintsEveryPageItTakes) {
  auto* messages = new CEditView;
  ASSERT_TRUE(messages->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100),
                               &m_story, 0xE901));
  messages->GetEditCtrl().ReplaceSel("trader1: filled");
  CString said;
  messages->GetWindowText(said);
  EXPECT_EQ(said, "trader1: filled");
  // The style was not passed to Create, so the view must have added it.
  EXPECT_TRUE(messages->GetStyle() & ES_MULTILINE);

  auto* view = new CStoryView;
  ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &m_story,
                           0xE902));
  CString story;
  for (int i = 0; i < 200; ++i) story += CString(FormatC("Line %d\n", i));
  view->GetRichEditCtrl().SetWindowText(story);
  view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
  ASSERT_EQ(m_screen->Printer().Printed().size(), 1u);
  const PrintedDocument all = *m_screen->Printer().Printed()[0];  // a copy: more documents come
  // With three pages or more, page 2 is neither the first nor the last, which makes it a fair
  // sample for the range below.
  ASSERT_GT(all.pages.size(), 2u);
  std::vector<CString> lines;
  for (std::size_t p = 0; p < all.pages.size(); ++p) {
    const auto texts = PageTexts(all, p);
    lines.insert(lines.end(), texts.begin(), texts.end());
  }
  ASSERT_EQ(lines.size(), 200u);
  EXPECT_EQ(lines.back(), "Line 199");

  // From page 2: the pages before it are laid out, not printed.
  PrintChoice fromTwo;
  fromTwo.range = PrintChoice::Range::kPages;
  fromTwo.fromPage = 2;
  fromTwo.toPage = 2;
  // The answer must be in place before the command, because SendMessage returns only after the
  // print handler has run.
  m_screen->Dialogs().OnNextCommonDialog(CommonDialogKind::kPrint,
                                         [fromTwo](const auto&, CommonDialogAnswer& answer) {
                                           answer.print = fromTwo;
                                           return true;
                                         });
  view->SendMessage(WM_COMMAND, ID_FILE_PRINT);
  const auto printed = m_screen->Printer().Printed();
  ASSERT_EQ(printed.size(), 2u);
  ASSERT_EQ(printed[1]->pages.size(), 1u);
  EXPECT_EQ(PageTexts(*printed[1], 0), PageTexts(all, 1));
}

}  // namespace
