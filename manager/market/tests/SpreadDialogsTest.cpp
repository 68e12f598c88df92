// The user's spreads: the file line and formula of a definition, the list that edits the file
// or picks a spread for the stock watch, the editor's checks and the two-part name.

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <functional>

#include "manager/market/SpreadDialogs.h"
#include "manager/market/SwColumns.h"
#include "manager/market/tests/StockWatchTestSupport.h"
#include "platform/loop/Messaging.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

using Definition = CSpreadRow::Definition;

// The name may differ from the legs: the default name is replaced while both leg symbols stay as
// given.
Definition Spread(const char* name, const char* leg1, const char* leg2) {
  Definition d = CSpreadRow::DefaultDefinition(leg1, leg2);
  d.Name = name;
  return d;
}

class SpreadFiles : public StockWatchTest {};

TEST_F(SpreadFiles, DefaultLineAndFormulaTexts) {
  // The first field is the name, built from the legs as A:B. The tests below show the eighth field
  // is Leg2Field, the ninth FinalOp, the tenth K3 and the eleventh K1, so K3 comes before K1 in
  // the line.
  EXPECT_EQ(CSpreadRow(CSpreadRow::DefaultDefinition("A", "B")).FileLine(),
            "A:B,A,B,2,2,0,0,0,2,0.000000,1.000000,1.000000");
  struct Case {
    int leg1Op;
    double k1;
    int leg2Field;
    int finalOp;
    double k3;
    const char* formula;
  };
  // The leg and final operations number their choices differently: for leg 1, 0 is minus, 1 plus
  // and 2 times, while FinalOp 0 is times, 1 divides K3 by the spread, 2 is plus and 3 minus. A
  // constant that changes nothing is dropped with its brackets, but a dividend of 0 is still
  // shown. An unknown FinalOp such as 7 prints the bare spread.
  const Case cases[] = {
      {2, 2, 1, 2, 5, "[(<A Last> x 2) - (<B Bid>)] + 5"},
      {2, 1, 0, 2, 0, "(<A Last>) - (<B Last>)"},  // plus 0: no brackets
      {0, 0, 0, 0, 1, "(<A Last>) - (<B Last>)"},  // minus 0, times 1
      {1, 0.25, 0, 3, 2, "[(<A Last> + 0.25) - (<B Last>)] - 2"},
      {2, 1, 0, 1, 0, "0 / [(<A Last>) - (<B Last>)]"},
      {2, 1, 0, 1, 1.123456789, "1.12345679 / [(<A Last>) - (<B Last>)]"},
      {2, 1, 0, 7, 3, "(<A Last>) - (<B Last>)"},
  };
  for (const Case& c : cases) {
    Definition d = CSpreadRow::DefaultDefinition("A", "B");
    d.Leg1Op = c.leg1Op;
    d.K1 = c.k1;
    d.Leg2Field = c.leg2Field;
    d.FinalOp = c.finalOp;
    d.K3 = c.k3;
    EXPECT_EQ(CSpreadRow::FormulaText(d), CString(c.formula));
  }
}

TEST_F(SpreadFiles, WrittenLinesAreReadBackByTheCacheWholeInAnyLocale) {
  // Two 30-character legs and the colon give a default name of 30 + 1 + 30 = 61 characters.
  const CString leg1('X', 30);
  const CString leg2('Y', 30);
  Definition longName = CSpreadRow::DefaultDefinition(leg1, leg2);
  Definition constants = CSpreadRow::DefaultDefinition("A", "B");
  constants.Name = "Rates";
  constants.K1 = 2.5;
  constants.K3 = -0.1234567;
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // The string is copied because a later setlocale call may overwrite the buffer that the returned
  // pointer refers to.
  const std::string saved = old ? old : "C";
  // A failed call returns null and leaves the locale as it was. With a decimal comma, 2.5 printed
  // as 2,5 would add a field to a line that is itself split at commas.
  const bool comma = std::setlocale(LC_NUMERIC, "de_DE.utf8") != nullptr;
  CString error;
  ASSERT_TRUE(CSpreadRow::WriteFile({CSpreadRow(longName), CSpreadRow(constants)}, &error))
      << error.GetString();
  // The locale is restored before reading, so the file written under the comma locale is parsed
  // under the original one.
  std::setlocale(LC_NUMERIC, saved.c_str());
  if (!comma) GTEST_LOG_(INFO) << "no decimal-comma locale here: written in the C locale";

  CSpreadInfo read;
  ASSERT_TRUE(read.LoadFromFile(leg1 + ":" + leg2)) << "a 61-character name is kept whole";
  EXPECT_EQ(read.Def.Leg2Sym, leg2);
  ASSERT_TRUE(read.LoadFromFile("Rates"));
  EXPECT_DOUBLE_EQ(read.Def.K1, 2.5);
  EXPECT_DOUBLE_EQ(read.Def.K3, -0.123457) << "six decimals are kept";
  // Starting at -1 lets the later check for 0 prove that ReadFile set the count.
  int skipped = -1;
  const std::vector<CSpreadRow> rows = CSpreadRow::ReadFile(&skipped);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].FileLine(), "Rates,A,B,2,2,0,0,0,2,-0.123457,2.500000,1.000000");
  EXPECT_EQ(skipped, 0);
}

// The list and its dialogs on a stock watch window.
class SpreadLists : public StockWatchTest {
 protected:
  // The file gets its two spreads before the window opens, so every test here starts from A:B in
  // row 0 and C:D in row 1.
  void SetUp() override {
    StockWatchTest::SetUp();
    CString error;
    ASSERT_TRUE(CSpreadRow::WriteFile(
        {CSpreadRow(Spread("A:B", "A", "B")), CSpreadRow(Spread("C:D", "C", "D"))}, &error));
    OpenWindow();
  }
  void TearDown() override {
    // Problems recorded by the dialog script become test failures here, before the base class
    // tears down.
    for (const CString& failure : m_dialogs.Failures()) ADD_FAILURE() << failure.GetString();
    StockWatchTest::TearDown();
  }
  static CListCtrl& List(CWnd* dialog) {
    return *static_cast<CListCtrl*>(dialog->GetDlgItem(CSpreadListDlg::kList));
  }
  // Clears every row first so that exactly one ends up selected, or none when item is negative.
  // The idle message then lets the dialog refresh its buttons, which tests read straight
  // afterwards.
  static void Select(CWnd* dialog, int item) {
    CListCtrl& list = List(dialog);
    for (int i = 0; i < list.GetItemCount(); ++i) list.SetItemState(i, 0, LVIS_SELECTED);
    if (item >= 0) {
      list.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
      list.SetSelectionMark(item);
    }
    dialog->SendMessage(WM_KICKIDLE, 0, 0);
  }
  static bool Enabled(CWnd* dialog, int id) {
    return dialog->GetDlgItem(id)->IsWindowEnabled() != 0;
  }
  // SendMessage returns only after the command is handled, including any modal dialog it opens.
  // The handler or expected message box for that dialog must therefore be queued before the click.
  static void Click(CWnd* dialog, int id) { dialog->SendMessage(WM_COMMAND, id, 0); }
  static void Choose(CWnd* dialog, int id, int index) {
    static_cast<CComboBox*>(dialog->GetDlgItem(id))->SetCurSel(index);
  }
  // The main window's editor of the spreads file.
  void RunEditor(const std::function<void(CWnd*)>& act) {
    // Queued first because the modal call returns only once the dialog has closed; act has to
    // finish by clicking OK or Cancel.
    m_dialogs.OnNextDialog([act](CWnd* dialog) { act(dialog); });
    CSpreadListDlg dialog(m_frame);
    m_global->DoModal(&dialog, true);
  }
};

TEST_F(SpreadLists, TheEditorAddsEditsDeletesAndWritesTheFile) {
  m_dialogs.ExpectMessageBox(IDNO, LoadResText(3721));
  RunEditor([this](CWnd* list) {
    ASSERT_EQ(List(list).GetItemCount(), 2);
    EXPECT_EQ(List(list).GetItemText(1, 1), "(<C Last>) - (<D Last>)");
    // A new spread named by its legs as typed.
    m_dialogs.OnNextDialog([](CWnd* editor) {
      editor->SetDlgItemText(CSpreadDlg::kLeg1Sym, "IBM");
      editor->SetDlgItemText(CSpreadDlg::kLeg2Sym, "MSFT");
      Choose(editor, CSpreadDlg::kLeg2Field, 1);
      // The idle pass comes before the name is read, so that it can catch up with the legs just
      // typed.
      editor->SendMessage(WM_KICKIDLE, 0, 0);
      CString name;
      editor->GetDlgItemText(CSpreadDlg::kName, name);
      EXPECT_EQ(name, "IBM:MSFT");
      Click(editor, IDOK);
    });
    Click(list, CSpreadListDlg::kAdd);
    ASSERT_EQ(List(list).GetItemCount(), 3);
    EXPECT_EQ(List(list).GetItemText(2, 0), "IBM:MSFT");
    // An edit changes the formula, never the name or the legs.
    Select(list, 0);
    m_dialogs.OnNextDialog([](CWnd* editor) {
      EXPECT_FALSE(Enabled(editor, CSpreadDlg::kLeg1Sym));
      EXPECT_FALSE(Enabled(editor, CSpreadDlg::kNameButton));
      // Final operation 0 is times, so with K3 at 100 the formula becomes the bracketed spread x
      // 100, and the file line ends its choices with 0 followed by 100.000000.
      Choose(editor, CSpreadDlg::kFinalOp, 0);
      editor->SetDlgItemText(CSpreadDlg::kK3, "100");
      Click(editor, IDOK);
    });
    Click(list, CSpreadListDlg::kEdit);
    EXPECT_EQ(List(list).GetItemText(0, 1), "[(<A Last>) - (<B Last>)] x 100");
    // Row 1 is C:D; deleting it from the three rows leaves A:B and IBM:MSFT.
    Select(list, 1);
    Click(list, CSpreadListDlg::kDelete);
    EXPECT_EQ(List(list).GetItemCount(), 2);
    Click(list, CSpreadListDlg::kDeleteAll);  // answered No
    EXPECT_EQ(List(list).GetItemCount(), 2);
    Click(list, IDOK);
  });
  // Read after OK has closed the list, since the edits reach the file at that point.
  const std::vector<CSpreadRow> rows = CSpreadRow::ReadFile();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].FileLine(), "A:B,A,B,2,2,0,0,0,0,100.000000,1.000000,1.000000");
  EXPECT_EQ(rows[1].FileLine(), "IBM:MSFT,IBM,MSFT,2,2,0,0,1,2,0.000000,1.000000,1.000000");
  EXPECT_TRUE(m_global->Cache.IsSpreadName("IBM:MSFT")) << "the names were read again";
}

TEST_F(SpreadLists, TheEditorRefusesWhatCannotComputeOrBeReadBack) {
  struct Case {
    std::function<void(CWnd*)> spoil;
    UINT refusal;
  };
  // In turn: a missing leg, a factor of 0 under times, a division with K3 left untouched, and a
  // symbol whose comma would split the file line. The message boxes are queued in this same order.
  const Case cases[] = {
      {[](CWnd* e) { e->SetDlgItemText(CSpreadDlg::kLeg2Sym, ""); }, 3708},
      {[](CWnd* e) { e->SetDlgItemText(CSpreadDlg::kK1, "0"); }, 3715},
      {[](CWnd* e) { Choose(e, CSpreadDlg::kFinalOp, 1); }, 3717},
      {[](CWnd* e) { e->SetDlgItemText(CSpreadDlg::kLeg1Sym, "A,B"); }, 6041},
  };
  for (const Case& c : cases) {
    ASSERT_FALSE(LoadResText(c.refusal).IsEmpty());
    m_dialogs.ExpectMessageBox(IDOK, LoadResText(c.refusal));
  }
  // These two follow the four refusals: the first answer rejects the duplicate name, the second
  // accepts it.
  m_dialogs.ExpectMessageBox(IDNO, "A:B");
  m_dialogs.ExpectMessageBox(IDYES, "A:B");
  RunEditor([this, &cases](CWnd* list) {
    m_dialogs.OnNextDialog([&cases](CWnd* editor) {
      // Resets each field that a case can spoil, so a refusal comes from the current case and not
      // from an earlier one.
      auto fill = [editor] {
        editor->SetDlgItemText(CSpreadDlg::kLeg1Sym, "A");
        editor->SetDlgItemText(CSpreadDlg::kLeg2Sym, "B");
        editor->SetDlgItemText(CSpreadDlg::kK1, "1");
        Choose(editor, CSpreadDlg::kFinalOp, 2);
      };
      for (const Case& c : cases) {
        fill();
        c.spoil(editor);
        Click(editor, IDOK);
        ASSERT_TRUE(IsWindow(editor->GetSafeHwnd()));
      }
      // Adding with a factor of 0 changes nothing and is let through; the name is taken.
      fill();
      // Leg operation 1 is plus, so the K1 of 0 that was refused under times is accepted here.
      Choose(editor, CSpreadDlg::kLeg1Op, 1);
      editor->SetDlgItemText(CSpreadDlg::kK1, "0");
      Click(editor, IDOK);  // the same name: No keeps the editor
      ASSERT_TRUE(IsWindow(editor->GetSafeHwnd()));
      Click(editor, IDOK);  // Yes
    });
    Click(list, CSpreadListDlg::kAdd);
    EXPECT_EQ(List(list).GetItemCount(), 3) << "a second A:B";
    Click(list, IDCANCEL);
  });
  EXPECT_EQ(CSpreadRow::ReadFile().size(), 2u) << "Cancel leaves the file";
}

TEST_F(SpreadLists, ThePickerAddsTheChosenSpreadAsARowThatFollowsItsLegs) {
  m_dialogs.OnNextDialog([](CWnd* list) {
    EXPECT_FALSE(Enabled(list, CSpreadListDlg::kAdd));
    EXPECT_FALSE(Enabled(list, IDOK)) << "nothing chosen yet";
    Select(list, 1);
    EXPECT_TRUE(Enabled(list, IDOK));
    EXPECT_FALSE(Enabled(list, CSpreadListDlg::kDelete));
    // The key notification is sent by hand because a disabled Delete button does not by itself
    // stop the Delete key in the list.
    NMLVKEYDOWN key;
    key.hdr.idFrom = CSpreadListDlg::kList;
    key.hdr.hwndFrom = List(list).GetSafeHwnd();
    key.hdr.code = LVN_KEYDOWN;
    key.wVKey = VK_DELETE;
    list->SendMessage(WM_NOTIFY, CSpreadListDlg::kList, reinterpret_cast<LPARAM>(&key));
    EXPECT_EQ(List(list).GetItemCount(), 2) << "the picker deletes nothing";
    Click(list, IDOK);
  });
  m_view->SendMessage(WM_COMMAND, CStockWatchView::kCmdSpreadList, 0);
  ASSERT_EQ(m_view->GetRowCount(), 1);
  EXPECT_TRUE(Row(0).Is(CSwRow::kSpreadRow));
  EXPECT_EQ(Row(0).symbol, "C:D");
  // The legs' quotes reach the row.
  Reply({"C", "D"});
  CQuoteMsg c = Quote("C", CQuoteMsg::kHasLast);
  c.LastPrice = 25.5;
  Push(c);
  m_frame->OnFastTimer2();
  EXPECT_EQ(Cell(0, swcol::kLast), "5.50");
}

TEST_F(SpreadLists, TheNameIsTwoTrimmedParts) {
  m_dialogs.ExpectMessageBox(IDOK, LoadResText(3726));
  m_dialogs.OnNextDialog([](CWnd* dialog) {
    CString first;
    dialog->GetDlgItemText(CSpreadNameDlg::kFirst, first);
    EXPECT_EQ(first, "OLD");
    dialog->SetDlgItemText(CSpreadNameDlg::kFirst, "  NEW ");
    dialog->SetDlgItemText(CSpreadNameDlg::kSecond, "  ");
    // The second part is only spaces, so trimming leaves it empty: the queued message box appears
    // and the dialog stays open for another try.
    Click(dialog, IDOK);
    dialog->SetDlgItemText(CSpreadNameDlg::kSecond, "PAIR ");
    Click(dialog, IDOK);
  });
  CSpreadNameDlg names(m_frame);
  // The field is both input and result: it is split at the colon to fill the two boxes, and after
  // OK it holds the trimmed parts joined again.
  names.fullName = "OLD:ONE";
  ASSERT_EQ(names.DoModal(), IDOK);
  EXPECT_EQ(names.fullName, "NEW:PAIR");
}

}  // namespace
