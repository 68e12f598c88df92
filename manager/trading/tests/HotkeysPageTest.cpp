// The hot-key page as the trader reaches it from the main window's Settings command: the list
// read from the hot-key file with the window keys every list holds, the editors and their
// checks, and the sheet's OK, which commits the page's file and rebuilds the key translations.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "manager/core/cache/OrderStore.h"
#include "manager/core/frame/tests/FrameTestSupport.h"
#include "manager/core/services/CodeTexts.h"
#include "manager/core/session/tests/SessionTestSupport.h"
#include "manager/trading/hotkeys/HkButtonBarDlg.h"
#include "manager/trading/hotkeys/HotkeyEditors.h"
#include "manager/trading/hotkeys/HotkeysPage.h"
#include "manager/trading/hotkeys/OeSettingsSheet.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "platform/base/Numbers.h"
#include "platform/profile/Profile.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/services/PrintService.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/ListBox.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

// The settings sheet's hot-key page, wherever the sheet put it.
CHotkeysPage* HotkeysPageOf(CPropertySheet& sheet) {
  // The pages come back as base-class pointers, so dynamic_cast picks out the hot-key page by its
  // type and gives null for the others. A sheet without one yields null, which callers assert
  // against before using the pointer.
  for (int i = 0; i < sheet.GetPageCount(); ++i) {
    if (auto* page = dynamic_cast<CHotkeysPage*>(sheet.GetPage(i))) return page;
  }
  return nullptr;
}

// Fixture that drives the hot-key page as a trader would: build rows, write them to the hot-key
// file, open the real settings sheet, act on the page, then read the file again. The disk file is
// what links the rows a test writes to the rows the page shows, so WriteKeys has to run before
// RunSheet.
class HotkeysPage : public SessionTest {
 protected:
  static constexpr const char* kLayout = "$OrvLayout.ini";

  // Builds a complete order row, so a test states only the fields it cares about; the defaults are
  // action 1, 100 IBM, sent once. Modifiers are bits, 2 for Ctrl and 4 for Alt. An id of 0 marks a
  // row not numbered yet.
  static CHotKeyRow OrderKey(int id, int key, int modifiers = 0, const char* label = "") {
    CHotKeyRow row;
    row.FormatMark = true;
    row.CommandId = static_cast<std::int16_t>(id);
    row.KeyCode = static_cast<std::int16_t>(key);
    row.Modifiers = static_cast<std::int16_t>(modifiers);
    row.Category = CHotKeyRow::kCategoryOrder;
    row.Action = 1;
    row.Quantity = 100;
    row.Symbol = "IBM";
    row.Label = label;
    row.RepeatCount = 1;
    return row;
  }
  // Starts from an order row and changes the category, the action and the symbol. The quantity of
  // 100 stays in the row, which lets the column test show that the category, not a zero, leaves
  // that column blank.
  static CHotKeyRow WindowKey(int id, int action, int key = 0, int modifiers = 0) {
    CHotKeyRow row = OrderKey(id, key, modifiers);
    row.Category = CHotKeyRow::kCategoryWindow;
    row.Action = action;
    row.Symbol.Empty();
    return row;
  }
  // A failed ASSERT in here returns from this helper, not from the test that called it; the test
  // goes on and reports its own failures as well.
  static void WriteKeys(const std::vector<CHotKeyRow>& rows) {
    ASSERT_TRUE(CHotKeyTable::WriteFile(CHotKeyTable::kFileName, {"* keys"}, rows));
  }
  // The result of ReadFile isn't looked at, so a file that can't be read shows up to the caller as
  // whatever rows were collected, possibly none. Tests therefore check the size or a found row
  // before relying on the contents.
  static std::vector<CHotKeyRow> FileRows(const char* name = CHotKeyTable::kFileName) {
    std::vector<CHotKeyRow> rows;
    CHotKeyTable::ReadFile(name, false, rows);
    return rows;
  }
  // Returns the first match as a pointer into `rows`, so the vector must outlive it. Passing
  // FileRows() directly works only within the one expression that holds the temporary.
  static const CHotKeyRow* WithAction(const std::vector<CHotKeyRow>& rows, int action) {
    for (const CHotKeyRow& row : rows) {
      if (row.Action == action) return &row;
    }
    return nullptr;
  }
  // The bare id as wParam carries notification code 0, BN_CLICKED. SendMessage returns after the
  // handler has run, so the effects of a click can be checked on the next line.
  static void Click(CWnd* dialog, int id) { dialog->SendMessage(WM_COMMAND, id, 0); }
  // Opens the page through the main window's Settings command and runs `onPage` on it.
  void RunSheet(const std::function<void(CPropertySheet&, CHotkeysPage&)>& onPage) {
    // The script is queued before the Settings command is sent, because the sheet opens within
    // that SendMessage and looks for its script then. The body ends the sheet itself with a click
    // on IDOK or IDCANCEL. An ASSERT in the lambda leaves just the lambda.
    Dialogs().OnNextDialog([&](CWnd* dialog) {
      auto* sheet = static_cast<CPropertySheet*>(dialog);
      // The main list's pages come first; the trader picks the hot keys' tab.
      CHotkeysPage* page = HotkeysPageOf(*sheet);
      ASSERT_NE(page, nullptr);
      sheet->SetActivePage(page);
      onPage(*sheet, *page);
    });
    MainFrame().SendMessage(WM_COMMAND, CMainFrame::kCmdSettings);
    // Catches a dialog or message box that was expected but never came up; without this, a test
    // whose sheet never opened could pass with none of its page checks run.
    EXPECT_FALSE(Dialogs().HasUnusedScript());
  }
  ScriptedDialogService& Dialogs() { return m_dialogs; }
};

TEST_F(HotkeysPage, OpeningAddsTheMissingWindowKeysAndOkCommitsTheNumberedList) {
  // Ids 11000-11004 in use, one row without an id; Space is taken, and so is Alt+W.
  std::vector<CHotKeyRow> rows = {OrderKey(11000, 0x70),        OrderKey(11001, ' '),
                                  OrderKey(11002, 'W', 4),      WindowKey(11003, 9, 27),
                                  WindowKey(11004, 22, 'A', 4), OrderKey(0, 0x71)};
  WriteKeys(rows);
  // With the 6 rows written above, the page and the saved file should each hold 6 + 43 = 49 rows.
  const std::size_t missing = 43;  // the window actions of every list, less 9 and 22
  Dialogs().ExpectMessageBox(IDOK, "Alt key");
  MainFrame().LoadHotKeyAccelerators();
  // With a null buffer and size 0, CopyAcceleratorTable returns the number of entries. The file
  // already holds keys, yet there is a single translation, because hot keys aren't switched on
  // yet.
  EXPECT_EQ(CopyAcceleratorTable(m_global->GetHotKeyAccelerators(), nullptr, 0), 1);  // Alt+R
  RunSheet([&](CPropertySheet& sheet, CHotkeysPage& page) {
    // The window keys are in the list as soon as the page is open, before anything is clicked.
    EXPECT_EQ(page.Rows().size(), rows.size() + missing);
    page.CheckDlgButton(CHotkeysPage::kEnable, BST_CHECKED);
    Click(&sheet, IDOK);
  });
  EXPECT_TRUE(m_dialogs.Failures().empty());

  // Added straight to the file when the page opened: Space kept for action 34 though taken,
  // action 17 without its Alt+W; the ids go on from the highest.
  const std::vector<CHotKeyRow> saved = FileRows();
  ASSERT_EQ(saved.size(), rows.size() + missing);
  const CHotKeyRow* space = WithAction(saved, 34);
  ASSERT_NE(space, nullptr);
  EXPECT_EQ(space->KeyCode, ' ');
  const CHotKeyRow* altW = WithAction(saved, 17);
  ASSERT_NE(altW, nullptr);
  // Key code 0 means a row without a key. The row for action 17 is still added, so the trader can
  // give it another key later.
  EXPECT_EQ(altW->KeyCode, 0);
  // The row without an id got the first free one; every id is unique.
  std::set<int> ids;
  // A set drops duplicates, so as many ids as rows proves that no two rows share one. The absence
  // of 0 shows that the last row written, with key 0x71, was numbered too.
  for (const CHotKeyRow& row : saved) ids.insert(row.CommandId);
  EXPECT_EQ(ids.size(), saved.size());
  EXPECT_TRUE(ids.count(11005));
  EXPECT_FALSE(ids.count(0));
  // The commit goes through this temporary file, which must be gone once the list is saved.
  EXPECT_FALSE(std::filesystem::exists("$OrvHotKey.tmp"));

  // The default of -1 tells an entry that was never written from a stored 0. Mode wasn't touched
  // on the page, so 2 is what an untouched mode box saves.
  EXPECT_EQ(GetPrivateProfileInt("VUR-HotKeys", "Enable", -1, m_global->GetLayoutFileName()), 1);
  EXPECT_EQ(GetPrivateProfileInt("VUR-HotKeys", "Mode", -1, m_global->GetLayoutFileName()), 2);
  EXPECT_TRUE(m_global->Settings.HotKeys.Enable);
  // Switched on: the file's keys join Alt+R in the translations.
  EXPECT_GT(CopyAcceleratorTable(m_global->GetHotKeyAccelerators(), nullptr, 0), 50);
  // With one entry per row, 49 rows and Alt+R would come to 50 at most. The count above 50 shows
  // that some keys get more than one translation.
  EXPECT_TRUE(m_global->HotKeys.IsHotKeyCommand(11005));
  ASSERT_NE(m_global->HotKeys.FindRow(11000), nullptr);
}

// The checks look for the order key, the one with action 1, instead of comparing whole files:
// opening the page may itself write the missing window keys, and Cancel doesn't take those back.
TEST_F(HotkeysPage, CancelOrAFailedWriteLeaveTheHotKeyFileAsItWas) {
  WriteKeys({OrderKey(11000, 0x70)});
  RunSheet([&](CPropertySheet& sheet, CHotkeysPage& page) {
    // This changes the page's own rows. The file keeps its order key because Cancel never commits
    // them.
    page.DeleteAllOrderKeys();
    Click(&sheet, IDCANCEL);
  });
  const std::vector<CHotKeyRow> kept = FileRows();
  ASSERT_NE(WithAction(kept, 1), nullptr);
  EXPECT_EQ(WithAction(kept, 1)->CommandId, 11000);

  // The temporary file can't be written (a folder holds its name): both failures are told and
  // nothing replaces the hot-key file.
  std::filesystem::create_directory("$OrvHotKey.tmp");
  Dialogs().ExpectMessageBox(IDOK, "could not be opened");
  Dialogs().ExpectMessageBox(IDOK, "could not be saved");
  RunSheet([&](CPropertySheet& sheet, CHotkeysPage& page) {
    page.DeleteAllOrderKeys();
    Click(&sheet, IDOK);
  });
  EXPECT_TRUE(m_dialogs.Failures().empty());
  // DeleteAllOrderKeys had emptied the page of order keys, so finding action 1 here means the file
  // is still the one from before the OK.
  EXPECT_NE(WithAction(FileRows(), 1), nullptr);
}

TEST_F(HotkeysPage, OrderKeysComeFirstByModifiersAndKeyWindowKeysByActionText) {
  // Written out of order on purpose. By modifiers and then key code, the three order keys become
  // 0x71 without modifiers, then Ctrl+0x70 and Ctrl+0x72: a plain F2 comes before Ctrl+F1 because
  // the modifiers are compared first.
  WriteKeys({WindowKey(11000, 9, 27), OrderKey(11001, 0x72, 2), OrderKey(11002, 0x71),
             OrderKey(11003, 0x70, 2), WindowKey(11004, 22, 'A', 4)});
  RunSheet([&](CPropertySheet& sheet, CHotkeysPage& page) {
    // A reference to the page's live list, so the deletions further down are seen through it
    // without fetching the rows again.
    const auto& list = page.Rows();
    ASSERT_GE(list.size(), 5u);
    EXPECT_EQ(list[0]->KeyCode, 0x71);  // no modifiers
    EXPECT_EQ(list[1]->KeyCode, 0x70);  // Ctrl, then by key
    EXPECT_EQ(list[2]->KeyCode, 0x72);
    // Indexes 0 to 2 are the order keys and 3 is the first window key. Starting at 4 compares
    // window keys with each other and never with the order key at index 2.
    for (std::size_t i = 4; i < list.size(); ++i) {
      EXPECT_LE(CCodeTexts::HotkeyActionToText(list[i - 1]->Action).Str(),
                CCodeTexts::HotkeyActionToText(list[i]->Action).Str());
    }
    // Window keys can't be deleted; order keys can, and Delete All takes only them.
    const auto windowAt = static_cast<int>(list.size()) - 1;
    // Window keys follow the order keys, so the last row is sure to be one. The index was taken
    // before the deletions and is not used after them.
    EXPECT_FALSE(page.DeleteRow(windowAt));
    EXPECT_TRUE(page.DeleteRow(0));
    page.DeleteAllOrderKeys();
    EXPECT_TRUE(
        std::none_of(list.begin(), list.end(), [](const auto& row) { return row->IsOrderKey(); }));
    Click(&sheet, IDCANCEL);
  });
}

// ColumnText is called on rows built in memory, so no sheet or file is needed here. The numbers
// are column positions: 0 is the key, 1 the label, 3 the quantity and 5 the price.
TEST_F(HotkeysPage, ColumnsShowTheSpecialQuantitiesAndOnlyOrderKeysFillThePriceColumns) {
  CHotKeyRow row = OrderKey(11000, 0x70, 2, "Buy IBM");
  row.PriceBase = "(Bid)";
  row.PriceOffset = 0.05;
  row.ExecStyle = 1;
  struct Case {
    int quantity;
    CString text;
  };
  // The special quantities are reserved values that the list shows as words, an ordinary number
  // shows as itself, and 0 leaves the cell blank.
  const Case cases[] = {{500, "500"},
                        {CHotKeyRow::kQtyDefault, LoadResText(2600)},
                        {CHotKeyRow::kQtyCurrent, LoadResText(6101)},
                        {CHotKeyRow::kQtyQuarterPos, "Quarter Pos"},
                        {0, ""}};
  for (const Case& c : cases) {
    row.Quantity = c.quantity;
    EXPECT_EQ(CHotkeysPage::ColumnText(row, 3), c.text) << c.quantity;
  }
  EXPECT_EQ(CHotkeysPage::ColumnText(row, 0), "Ctrl+F1");
  EXPECT_EQ(CHotkeysPage::ColumnText(row, 1), "Buy IBM");
  EXPECT_EQ(CHotkeysPage::ColumnText(row, 15), LoadResText(6105));
  // Find gives -1 when the text is missing. The check asks only that the price base appears,
  // leaving open how the 0.05 offset is written beside it.
  EXPECT_NE(CHotkeysPage::ColumnText(row, 5).Find("(Bid)"), -1);
  const CHotKeyRow window = WindowKey(11001, 22, 'A', 4);
  EXPECT_EQ(CHotkeysPage::ColumnText(window, 0), "Alt+A");
  // This row still carries the quantity 100 from OrderKey, so the blank comes from its being a
  // window key.
  EXPECT_TRUE(CHotkeysPage::ColumnText(window, 3).IsEmpty());
}

// The editor's OK is clicked six times: four clicks are refused, each with its own message box,
// and two add a row. Each refusal is put right before the next click, so one fault at a time is
// tested.
TEST_F(HotkeysPage, TheOrderKeyEditorRefusesWhatWouldBreakAKeyAndAddsTheRest) {
  WriteKeys({OrderKey(11000, 0x70, 0, "Buy IBM")});
  RunSheet([&](CPropertySheet& sheet, CHotkeysPage& page) {
    page.CheckDlgButton(CHotkeysPage::kEnable, BST_CHECKED);
    const std::size_t before = page.Rows().size();
    // The editor's script and the four message boxes are all queued before the Add button is
    // clicked, since the whole exchange runs inside that one click. The boxes are listed in the
    // order the checks are provoked.
    Dialogs().OnNextDialog([&](CWnd* dialog) {
      auto* editor = static_cast<CAddEditHotkeyDlg*>(dialog);
      // The text must match an entry exactly. If it doesn't, FindStringExact gives -1 and
      // SetCurSel(-1) clears the choice, so a wrong text shows later as a missing action.
      const auto pick = [&](int id, const CString& text) {
        auto* combo = static_cast<CComboBox*>(editor->GetDlgItem(id));
        combo->SetCurSel(combo->FindStringExact(-1, text));
      };
      Click(editor, IDOK);  // no key
      editor->SetKey(0x70, 0);
      Click(editor, IDOK);  // F1 is taken
      editor->SetKey(0x71, 0);
      editor->SetDlgItemText(CHotkeyEditorBase::kLabel, "Buy IBM");
      Click(editor, IDOK);  // the label is taken
      editor->SetDlgItemText(CHotkeyEditorBase::kLabel, "Sell half");
      pick(CAddEditHotkeyDlg::kAction, LoadResText(2710));
      // The resource text stands for a special quantity. It is expected back as the reserved value
      // kQtyText6102, not as a parsed number.
      editor->SetDlgItemText(CAddEditHotkeyDlg::kQuantity, LoadResText(6102));
      editor->SetText(CAddEditHotkeyDlg::kPrice, LoadResText(2817));
      Click(editor, IDOK);  // the SWIPE price without the SWIPE destination
      // One typed text fills two fields of the row: "(Bid)" becomes PriceBase and 0.05 becomes
      // PriceOffset.
      editor->SetText(CAddEditHotkeyDlg::kPrice, "(Bid) + 0.05");
      Click(editor, IDOK);  // added; the dialog stays open for the next key
      editor->SetKey(0x72, 0);
      // "Sell half" now belongs to the key just added, so keeping it would be refused as taken. An
      // empty label is accepted.
      editor->SetDlgItemText(CHotkeyEditorBase::kLabel, "");
      pick(CAddEditHotkeyDlg::kAction, "Close Quarter");
      Click(editor, IDOK);
      Click(editor, IDCANCEL);
    });
    Dialogs().ExpectMessageBox(IDOK, "Press the key");
    Dialogs().ExpectMessageBox(IDOK, "already uses this key");
    Dialogs().ExpectMessageBox(IDOK, "already has this label");
    Dialogs().ExpectMessageBox(IDOK, "SWIPE price");
    Click(&page, CHotkeysPage::kAdd);
    // Two more rows than before means the refused clicks left nothing behind.
    ASSERT_EQ(page.Rows().size(), before + 2);
    // These point at rows the page owns, so they hold only while those rows stay in its list. The
    // new rows are found by label and by key because the list is sorted and their positions aren't
    // known.
    const CHotKeyRow* sell = nullptr;
    const CHotKeyRow* quarter = nullptr;
    for (const auto& row : page.Rows()) {
      if (row->Label == "Sell half") sell = row.get();
      if (row->KeyCode == 0x72) quarter = row.get();
    }
    ASSERT_NE(sell, nullptr);
    EXPECT_EQ(sell->Action, 2);
    EXPECT_EQ(sell->Quantity, CHotKeyRow::kQtyText6102);
    EXPECT_EQ(sell->PriceBase, "(Bid)");
    EXPECT_DOUBLE_EQ(sell->PriceOffset, 0.05);
    EXPECT_EQ(sell->CommandId, 0);  // numbered when saved
    ASSERT_NE(quarter, nullptr);
    EXPECT_EQ(quarter->Action, 64);
    EXPECT_EQ(quarter->Quantity, 0);
    Click(&sheet, IDOK);
  });
  EXPECT_TRUE(m_dialogs.Failures().empty());
  const std::vector<CHotKeyRow> saved = FileRows();
  ASSERT_NE(WithAction(saved, 64), nullptr);
  // The row had id 0 on the page; the id it has in the file was given at the sheet's OK.
  EXPECT_GE(WithAction(saved, 64)->CommandId, 11000);
}

// Three stages in one sheet: what the editor's boxes offer, how the labels and the second price
// follow price, type and destination, and whether a pegged key survives being added and opened
// again.
TEST_F(HotkeysPage, TheOrderKeyEditorNamesItsPricesAndOffersTheTypesOfTheFirstPrice) {
  WriteKeys({OrderKey(11000, 0x70)});
  // The flags and the route list are set before the sheet opens, because the checks below expect
  // the editor's boxes to be filled from them.
  m_global->StationCfg.Features |= 0x100 | 0x10000 | 0x20000;  // stop types, trailing, SWIPE
  m_global->StationCfg.Features2 |= 0x1;                       // bracketed routes
  m_global->Settings.MultiLists["[Big]"].AddTail("NYSE");
  RunSheet([&](CPropertySheet& sheet, CHotkeysPage& page) {
    page.CheckDlgButton(CHotkeysPage::kEnable, BST_CHECKED);
    Dialogs().OnNextDialog([&](CWnd* dialog) {
      auto* editor = static_cast<CAddEditHotkeyDlg*>(dialog);
      // The prices are spin combos in their placeholders' places.
      ASSERT_NE(editor->PriceBox().GetSafeHwnd(), nullptr);
      // Comparing pointers proves that the dialog id now belongs to the spin combo itself, so code
      // that looks the box up by id gets the same object as PriceBox().
      EXPECT_EQ(editor->GetDlgItem(CAddEditHotkeyDlg::kPrice), &editor->PriceBox());
      EXPECT_EQ(editor->GetDlgItem(CAddEditHotkeyDlg::kSecondPrice), &editor->SecondPriceBox());
      EXPECT_FALSE(editor->GetDlgItem(CAddEditHotkeyDlg::kPricePlace)->IsWindowVisible());
      // The sides with the extended ones after a blank, then the actions without a price.
      auto* action = static_cast<CComboBox*>(editor->GetDlgItem(CAddEditHotkeyDlg::kAction));
      // Index 0 is the blank entry, 4 the first side checked and 10 the last entry. Adding or
      // moving an action shifts these indexes.
      ASSERT_EQ(action->GetCount(), 11);
      CString entry;
      action->GetLBText(0, entry);
      EXPECT_TRUE(entry.IsEmpty());
      action->GetLBText(4, entry);
      EXPECT_EQ(entry, LoadResText(2906));
      action->GetLBText(10, entry);
      EXPECT_EQ(entry, "Close Quarter");
      // Routes, SWIPE, the time-in-force words and the currencies, each after the markers.
      const auto has = [&](int id, const CString& text) {
        return static_cast<CComboBox*>(editor->GetDlgItem(id))->FindStringExact(-1, text) >= 0;
      };
      EXPECT_TRUE(has(CAddEditHotkeyDlg::kDestination, "[Big]"));
      EXPECT_TRUE(has(CAddEditHotkeyDlg::kDestination, "SWIPE"));
      EXPECT_TRUE(has(CAddEditHotkeyDlg::kTif, "EXT"));
      // The marker, text 2600, sits at index 1, and a real currency such as HKD comes somewhere
      // after it.
      auto* currency = static_cast<CComboBox*>(editor->GetDlgItem(CAddEditHotkeyDlg::kCurrency));
      currency->GetLBText(1, entry);
      EXPECT_EQ(entry, LoadResText(2600));
      EXPECT_TRUE(has(CAddEditHotkeyDlg::kCurrency, "HKD"));

      auto* types = static_cast<CComboBox*>(editor->GetDlgItem(CAddEditHotkeyDlg::kOrderType));
      const auto label = [&](int id) {
        CString text;
        editor->GetDlgItemText(id, text);
        return text;
      };
      // One state of the editor: the price, order type and destination put in, then the three
      // labels expected and whether the second price box is enabled.
      struct Case {
        const char* price;
        UINT type;  // 0: none chosen
        const char* dest;
        UINT priceLabel, typeLabel, secondLabel;
        bool secondPrice;
      };
      // With "(Bid)" the second price stays disabled until a stop type is chosen; 2712 only
      // enables it, while 2714 also changes both price labels. PEG enables it even without a type.
      // The SWIPE destination changes the first price's label and nothing else.
      const Case cases[] = {
          {"(Bid)", 0, "", 2898, 2782, 2911, false},
          {"(Bid)", 2712, "", 2898, 2782, 2911, true},
          {"(Bid)", 2714, "", 2909, 2782, 2910, true},
          {"PEG", 0, "", 2898, 4450, 6627, true},
          {"PEG", 6539, "", 2898, 4450, 6627, true},
          {"(Bid)", 0, "SWIPE", 2897, 2782, 2911, false},
      };
      for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.price) + " " + std::to_string(c.type) + " " + c.dest);
        editor->SetDlgItemText(CAddEditHotkeyDlg::kDestination, c.dest);
        editor->SetText(CAddEditHotkeyDlg::kPrice, c.price);
        // UpdateControls runs twice for each case. This call refills the type list to suit the
        // price, so the type can be found and chosen; the second one sets the labels and the
        // enabled state from that choice.
        editor->UpdateControls();
        // A PEG price offers the peg types, any other the stop types.
        const bool pegged = CString(c.price) == "PEG";
        EXPECT_EQ(types->FindStringExact(-1, LoadResText(6538)) >= 0, pegged);
        EXPECT_EQ(types->FindStringExact(-1, LoadResText(2714)) >= 0, !pegged);
        if (c.type) types->SetCurSel(types->FindStringExact(-1, LoadResText(c.type)));
        editor->UpdateControls();
        EXPECT_EQ(label(CAddEditHotkeyDlg::kPriceLabel), LoadResText(c.priceLabel));
        EXPECT_EQ(label(CAddEditHotkeyDlg::kTypeLabel), LoadResText(c.typeLabel));
        EXPECT_EQ(label(CAddEditHotkeyDlg::kSecondPriceLabel), LoadResText(c.secondLabel));
        EXPECT_EQ(editor->SecondPriceBox().GetCombo().IsWindowEnabled() != FALSE, c.secondPrice);
        // Clears the type so that it can't carry over into the next case; the cases with type 0
        // need none chosen.
        types->SetCurSel(-1);
      }
      // A pegged key keeps its peg type and offset.
      editor->SetDlgItemText(CAddEditHotkeyDlg::kDestination, LoadResText(2600));
      // The destination was set back just before because the last case left SWIPE in it. The type
      // list has to be refilled for PEG before 6539 can be picked.
      editor->SetText(CAddEditHotkeyDlg::kPrice, "PEG");
      editor->UpdateControls();
      types->SetCurSel(types->FindStringExact(-1, LoadResText(6539)));
      editor->SetText(CAddEditHotkeyDlg::kSecondPrice, "0.02");
      // The key 0x75 is not used by any row written here, and it serves to find the new row
      // afterwards.
      editor->SetKey(0x75, 0);
      Click(editor, IDOK);
      Click(editor, IDCANCEL);
    });
    Click(&page, CHotkeysPage::kAdd);
    const CHotKeyRow* pegged = nullptr;
    for (const auto& row : page.Rows()) {
      if (row->KeyCode == 0x75) pegged = row.get();
    }
    ASSERT_NE(pegged, nullptr);
    EXPECT_EQ(pegged->PriceBase, "PEG");
    EXPECT_EQ(pegged->OrderType, 7);  // the second peg type
    // The peg offset is kept as the typed text, unlike the offset of a "(Bid)" price, which is
    // split off as a number.
    EXPECT_EQ(pegged->SecondPriceBase, "0.02");
    // Opened on the row, the editor shows the peg types with the row's one chosen.
    Dialogs().OnNextDialog([](CWnd* dialog) {
      auto* editor = static_cast<CAddEditHotkeyDlg*>(dialog);
      EXPECT_EQ(editor->Text(CAddEditHotkeyDlg::kOrderType), LoadResText(6539));
      EXPECT_EQ(editor->Text(CAddEditHotkeyDlg::kPrice), "PEG");
      Click(dialog, IDCANCEL);
    });
    // EditRow takes an index, so the row is looked up by its address. One row matches, so the
    // editor opens once and uses the one script queued above.
    for (std::size_t i = 0; i < page.Rows().size(); ++i) {
      if (page.Rows()[i].get() == pegged) page.EditRow(static_cast<int>(i));
    }
    Click(&sheet, IDCANCEL);
  });
  // Reports each failure with its own text, which says more than a single check that the list is
  // empty.
  for (const CString& failure : m_dialogs.Failures()) ADD_FAILURE() << failure;
}

// The list is made long enough to need several pages. Each key combination is different, so its
// text can be counted on paper and must appear exactly once.
TEST_F(HotkeysPage, TheListPrintsPageByPageAndItsMenuFollowsTheSelection) {
  std::vector<CHotKeyRow> rows = {OrderKey(11000, 0x70, 0, "Buy IBM")};
  // 150 keys of letters and function keys, none with Alt alone (the window keys' modifier).
  std::vector<int> keys;
  for (int key = 0x70; key <= 0x7B; ++key) keys.push_back(key);
  for (int key = 'A'; key <= 'Z'; ++key) keys.push_back(key);
  const int modifiers[] = {0, 1, 2, 3, 5};
  // There are 12 function keys and 26 letters, 38 in all; the remainder of i picks the key and the
  // quotient the modifiers. For i = 40 that is keys[2], 0x72, with modifiers[1], which is 1.
  // Counting starts at 1 because i = 0 would repeat the plain 0x70 of the first row.
  for (int i = 1; i < 150; ++i) {
    rows.push_back(OrderKey(11000 + i, keys[static_cast<std::size_t>(i) % keys.size()],
                            modifiers[static_cast<std::size_t>(i) / keys.size()]));
  }
  WriteKeys(rows);
  // The service is registered as a plain pointer to this local, so it has to be taken out again
  // before the test returns.
  RecordingPrintService printer;
  SetPrintService(&printer);
  RunSheet([&](CPropertySheet& sheet, CHotkeysPage& page) {
    page.CheckDlgButton(CHotkeysPage::kEnable, BST_CHECKED);
    auto* list = static_cast<CListCtrl*>(page.GetDlgItem(CHotkeysPage::kList));
    // Right-clicks the list and picks a command from its popup menu. It returns true if this
    // recorded no new failure, so false means the menu didn't let the command be chosen. The pump
    // lets posted messages run before the two counts are compared.
    const auto choose = [&](UINT command) {
      const std::size_t failures = m_dialogs.Failures().size();
      m_dialogs.ChoosePopupCommand(command);
      NMHDR click{list->GetSafeHwnd(), static_cast<UINT_PTR>(CHotkeysPage::kList), NM_RCLICK};
      page.SendMessage(WM_NOTIFY, CHotkeysPage::kList, reinterpret_cast<LPARAM>(&click));
      m_loop->PumpPending();
      return m_dialogs.Failures().size() == failures;
    };
    // Sets the state of every item, not just the wanted one, so exactly one row is selected and an
    // earlier selection can't affect the menu. The mask keeps the other state bits as they are.
    const auto select = [&](std::size_t row) {
      for (int i = 0; i < list->GetItemCount(); ++i)
        list->SetItemState(i, static_cast<std::size_t>(i) == row ? LVIS_SELECTED : 0u,
                           LVIS_SELECTED);
    };
    // Ends at the first window key. The loop needs no bound, because the list holds window keys
    // whatever the file contains.
    std::size_t window = 0;
    while (page.Rows()[window]->IsOrderKey()) ++window;
    // A window key can be edited from the menu, not deleted; an order key can be deleted.
    select(window);
    EXPECT_FALSE(choose(CHotkeysPage::kDelete));
    // Edit opens its dialog while the command runs, so the answer has to be waiting before the
    // menu choice is made.
    m_dialogs.AnswerNextDialog(IDCANCEL);
    EXPECT_TRUE(choose(CHotkeysPage::kEdit));
    const std::size_t count = page.Rows().size();
    std::size_t labelled = 0;
    while (labelled < count && page.Rows()[labelled]->Label != "Buy IBM") ++labelled;
    ASSERT_LT(labelled, count);
    select(labelled);
    EXPECT_TRUE(choose(CHotkeysPage::kDelete));
    ASSERT_EQ(page.Rows().size(), count - 1);

    PrintChoice choice;
    m_dialogs.AnswerNextPrintDialog(choice);
    page.SendMessage(WM_COMMAND, CHotkeysPage::kPrint);
    const auto printed = printer.Printed();
    ASSERT_EQ(printed.size(), 1u);
    const PrintedDocument& document = *printed[0];
    EXPECT_EQ(document.name, LoadResText(4554));
    // Collects the texts of all pages in one list, so the counts below are for the whole document.
    // A count matches complete texts only, not parts of longer ones.
    std::vector<CString> texts;
    for (const auto& paper : document.pages) {
      for (const TextHit& hit : paper->AllTexts()) texts.push_back(hit.text);
    }
    const auto occurrences = [&](const CString& text) {
      return std::count(texts.begin(), texts.end(), text);
    };
    // Numbered pages under the column titles, the later ones marked as continued.
    ASSERT_GT(document.pages.size(), 1u);
    // The expected counts come from the real number of pages, not a fixed one. With three pages,
    // "3 of 3" filled into text 3737 appears once, the continued title twice and the column title
    // three times.
    const int pages = static_cast<int>(document.pages.size());
    EXPECT_EQ(occurrences(FormatResText(3737, pages, pages)), 1);
    EXPECT_EQ(occurrences(LoadResText(4555) + LoadResText(3741)), pages - 1);
    EXPECT_EQ(occurrences(LoadResText(4540)), pages);
    // Every order key once, the deleted one not at all.
    EXPECT_EQ(occurrences("Buy IBM"), 0);
    // The page's list no longer has the deleted row, so this covers the order keys that remain.
    for (const auto& row : page.Rows()) {
      if (row->IsOrderKey()) {
        EXPECT_EQ(occurrences(CHotkeysPage::ColumnText(*row, 0)), 1);
      }
    }
    Click(&sheet, IDCANCEL);
  });
  // ASSERTs inside the page's lambda leave only the lambda, so this line is still reached after
  // one fails and no pointer to the local printer stays behind.
  SetPrintService(nullptr);
  // The refused Delete on the window key recorded a failure about a disabled command, which was
  // wanted; any other text is a real failure.
  for (const CString& failure : m_dialogs.Failures()) {
    if (failure.Find("disabled") < 0) ADD_FAILURE() << failure;
  }
}

// The duplicate checks must leave out the row being edited, or no key could be saved under its own
// key and label. The two kinds of key also differ: an order key without a key is refused, a window
// key without one is accepted.
TEST_F(HotkeysPage, EditingKeepsAKeysOwnKeyAndLabelAndAWindowKeyMayHaveNone) {
  WriteKeys({OrderKey(11000, 0x70, 0, "Buy IBM"), WindowKey(11001, 22, 'A', 4)});
  RunSheet([&](CPropertySheet& sheet, CHotkeysPage& page) {
    page.CheckDlgButton(CHotkeysPage::kEnable, BST_CHECKED);
    Dialogs().OnNextDialog([](CWnd* dialog) {
      dialog->SetDlgItemText(CAddEditHotkeyDlg::kSymbol, "MSFT");
      Click(dialog, IDOK);  // its own F1 and label pass
    });
    // Row 0 is the only order key, and order keys come first.
    page.EditRow(0);
    EXPECT_EQ(page.Rows()[0]->Symbol, "MSFT");
    EXPECT_EQ(page.Rows()[0]->KeyCode, 0x70);

    int windowAt = -1;
    for (std::size_t i = 0; i < page.Rows().size(); ++i) {
      if (page.Rows()[i]->Action == 22) windowAt = static_cast<int>(i);
    }
    ASSERT_GE(windowAt, 0);
    Dialogs().OnNextDialog([](CWnd* dialog) {
      CString action;
      dialog->GetDlgItemText(CEditSpecialHotkeyDlg::kActionText, action);
      EXPECT_EQ(action, CCodeTexts::HotkeyActionToText(22));
      CString description;
      dialog->GetDlgItemText(CEditSpecialHotkeyDlg::kDescription, description);
      EXPECT_EQ(description, LoadResText(4651));
      // Key code 0 takes the key away. No message box is expected here, unlike in the order-key
      // editor, where OK without a key is refused.
      static_cast<CEditSpecialHotkeyDlg*>(dialog)->SetKey(0, 0);
      dialog->SetDlgItemText(CHotkeyEditorBase::kLabel, "Link");
      Click(dialog, IDOK);
    });
    page.EditRow(windowAt);
    // The old index still points to the same row: window keys are sorted by action text, which the
    // new key and label don't change.
    EXPECT_EQ(page.Rows()[static_cast<std::size_t>(windowAt)]->KeyCode, 0);
    EXPECT_EQ(page.Rows()[static_cast<std::size_t>(windowAt)]->Label, "Link");

    // The cancel key's editor hands back which order it cancels first.
    int cancelAt = -1;
    for (std::size_t i = 0; i < page.Rows().size(); ++i) {
      if (page.Rows()[i]->Action == 9) cancelAt = static_cast<int>(i);
    }
    ASSERT_GE(cancelAt, 0);
    // Set to true first so that the editor's answer is a visible change; entry 1 of the combo must
    // turn it to false.
    page.CxlSeqLifo = true;
    Dialogs().OnNextDialog([](CWnd* dialog) {
      static_cast<CComboBox*>(dialog->GetDlgItem(CEditSpecialHotkeyExDlg::kCancelOrder))
          ->SetCurSel(1);
      Click(dialog, IDOK);
    });
    page.EditRow(cancelAt);
    EXPECT_FALSE(page.CxlSeqLifo);
    Click(&sheet, IDOK);
  });
  EXPECT_FALSE(m_global->Settings.LevelTwo.CxlSeqLifo);
  // The choice reaches the settings in memory and the layout file alike. The default of -1 tells a
  // stored 0 from an entry that was never written.
  EXPECT_EQ(GetPrivateProfileInt("VUR-LevelTwo", "CxlSeqLifo", -1, m_global->GetLayoutFileName()),
            0);
}

TEST_F(HotkeysPage, EachWindowActionHasItsDescriptionAndNote) {
  // Each case holds an action, the resource id of its description and that of its note, with 0 for
  // a text the action doesn't have. Action 28 has neither.
  const std::tuple<int, UINT, UINT> cases[] = {{9, 4527, 4528},  {13, 4471, 0}, {22, 4651, 4519},
                                               {26, 4655, 4523}, {42, 4493, 0}, {53, 4503, 4518},
                                               {63, 7450, 0},    {28, 0, 0}};
  for (const auto& [action, description, note] : cases) {
    EXPECT_EQ(CEditSpecialHotkeyDlg::ActionTexts(action), std::make_pair(description, note))
        << action;
    // Id 0 means there is no text to load. For the others, loading proves that the id leads to a
    // real text and not just to the expected number.
    if (description) {
      EXPECT_FALSE(LoadResText(description).IsEmpty()) << action;
    }
  }
}

// No WriteKeys here: the missing file is the case under test. The defaults are shown on the page,
// and OK with nothing changed is enough to save them.
TEST_F(HotkeysPage, WithoutAFileThePageOffersTheDefaults) {
  RunSheet([&](CPropertySheet& sheet, CHotkeysPage& page) {
    const auto& rows = page.Rows();
    ASSERT_GE(rows.size(), 3u);
    EXPECT_TRUE(rows[0]->IsOrderKey());
    EXPECT_EQ(rows[0]->KeyCode, 0x70);  // F1 sells
    EXPECT_EQ(rows[0]->Action, 2);
    EXPECT_EQ(rows[0]->Quantity, 1000);
    EXPECT_EQ(rows[0]->Account, LoadResText(2600));
    // Default keys alone don't switch hot keys on; the trader has to tick the box.
    EXPECT_EQ(page.IsDlgButtonChecked(CHotkeysPage::kEnable), 0u);
    Click(&sheet, IDOK);
  });
  EXPECT_FALSE(FileRows().empty());  // written at the commit
}

}  // namespace

namespace {

// A window of the running program that carries out order hot keys as the order windows do: the
// alternate range sends the row's order at once through the order path.
class CHotKeyOrderFrame : public CBaseFrame {
 public:
  // Creates its window at once, so the frame has a handle to receive keys as soon as it is
  // constructed.
  CHotKeyOrderFrame() : CBaseFrame(101) { Create(nullptr, "Orders"); }
  // A hot key arrives as one of two command ids: the row's own id, which loads the ticket, or that
  // id plus kAltOffset, which sends. Both ranges are answered with TRUE so that the command goes
  // no further; anything else is left to the base frame.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    const auto id = static_cast<WORD>(LOWORD(wParam));
    CHotKeyTable& keys = TheGlobal().HotKeys;
    // Subtracting the offset gives back the id the row is stored under. If the row can't be found,
    // the command is still taken but no order goes out.
    if (keys.IsAltHotKeyCommand(id)) {
      if (const CHotKeyRow* row = keys.FindRow(static_cast<WORD>(id - CHotKeyTable::kAltOffset)))
        Send(*row);
      return TRUE;
    }
    // Stands in for loading a ticket: the id is only recorded, so a test can tell a load from a
    // send.
    if (keys.IsHotKeyCommand(id)) {
      loaded.push_back(id);
      return TRUE;
    }
    return CBaseFrame::OnCommand(wParam, lParam);
  }
  // Sends the order RepeatCount times, with a new message and a new entry in tempIds for each; a
  // count of 0 sends nothing. Here action 2 sells and any other action buys.
  void Send(const CHotKeyRow& row) {
    for (int i = 0; i < row.RepeatCount; ++i) {
      COrderMsg order;
      order.AddReason(MsgReasons::Create);
      order.Instrument = 'E';
      order.Side = row.Action == 2 ? 'S' : 'B';
      order.Sym = row.Symbol;
      order.Qty = row.Quantity;
      order.PriceType = static_cast<int>(PriceTypes::Lmt);
      // The base is parsed as a number and the offset added, so "150.25" with offset 0 gives
      // 150.25. This suits rows with a typed price, such as the one the test below defines.
      order.LmtPrice = OrvAtof(row.PriceBase.Str()) + row.PriceOffset;
      order.Acct = row.Account;
      order.Dest = row.Destination;
      order.Tif = 'D';
      tempIds.push_back(TheGlobal().FrameHub.SendOrder(&order, this, nullptr, true));
    }
  }
  // What SendOrder returned for each order, in the order they were sent.
  std::vector<CString> tempIds;
  // The command ids that came in on the loading range instead of the sending one.
  std::vector<WORD> loaded;
};

class HotKeySession : public LoggedInSession {};

// Follows one key the whole way: defined in the settings' editor, saved and numbered, pressed in a
// window, received by the server with the typed values, and recorded on the station. The second
// press checks that Ctrl turns sending into loading.
TEST_F(HotKeySession, AKeyPressSendsItsRowsOrderAndTheServerAcknowledgesIt) {
  LogIn([](COrderServer& server) {
    COrderServer::SBook book = COrderServer::DemoBook();
    // A destination of kind 'A' is no route an order key may name.
    CPropDestItem kindA;
    kindA.Dest = "ALGOA";
    kindA.Instrument = 'E';
    kindA.Type = 'A';
    book.destinations.push_back(kindA);
    server.SetBook(book);
  });
  // The station must know the destination first; otherwise its absence from the editor's list
  // further down would prove nothing about the filter on kind 'A'.
  ASSERT_NE(m_global->FindDestInfo("ALGOA", 'E'), nullptr);
  // The trader defines the key in the settings' editor, switches hot keys on with a key press
  // sending at once, and closes the settings with OK.
  m_dialogs.OnNextDialog([this](CWnd* dialog) {
    auto* sheet = static_cast<CPropertySheet*>(dialog);
    CHotkeysPage* page = HotkeysPageOf(*sheet);
    ASSERT_NE(page, nullptr);
    sheet->SetActivePage(page);
    page->CheckDlgButton(CHotkeysPage::kEnable, BST_CHECKED);
    // Ticking the box from code sends no click notification, so the command is sent by hand to let
    // the page react as it would to the trader.
    page->SendMessage(WM_COMMAND, CHotkeysPage::kEnable);
    m_dialogs.OnNextDialog([](CWnd* wnd) {
      auto* editor = static_cast<CAddEditHotkeyDlg*>(wnd);
      // The boxes type as the order windows' do; the routes leave out kind 'A'.
      EXPECT_NE(dynamic_cast<CSymbolCombo*>(editor->GetDlgItem(CAddEditHotkeyDlg::kSymbol)),
                nullptr);
      EXPECT_NE(dynamic_cast<CQtyCombo*>(editor->GetDlgItem(CAddEditHotkeyDlg::kQuantity)),
                nullptr);
      auto* dests = dynamic_cast<CDestCombo*>(editor->GetDlgItem(CAddEditHotkeyDlg::kDestination));
      ASSERT_NE(dests, nullptr);
      EXPECT_GE(dests->FindStringExact(-1, "ARCA"), 0);
      EXPECT_LT(dests->FindStringExact(-1, "ALGOA"), 0);
      editor->SetKey(VK_F6, 0);
      editor->SetDlgItemText(CHotkeyEditorBase::kLabel, "Buy IBM");
      auto* action = static_cast<CComboBox*>(editor->GetDlgItem(CAddEditHotkeyDlg::kAction));
      action->SetCurSel(action->FindStringExact(-1, LoadResText(2709)));
      editor->SetDlgItemText(CAddEditHotkeyDlg::kSymbol, "IBM");
      editor->SetDlgItemText(CAddEditHotkeyDlg::kQuantity, "200");
      editor->SetText(CAddEditHotkeyDlg::kPrice, "150.25");
      editor->SetDlgItemText(CAddEditHotkeyDlg::kAccount, "DEMO1");
      editor->SetDlgItemText(CAddEditHotkeyDlg::kDestination, "ARCA");
      // The first OK adds the key and leaves the editor open for another, so Cancel is needed to
      // close it; the added key stays.
      editor->SendMessage(WM_COMMAND, IDOK, 0);
      editor->SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    page->SendMessage(WM_COMMAND, CHotkeysPage::kAdd, 0);
    static_cast<CComboBox*>(page->GetDlgItem(CHotkeysPage::kMode))->SetCurSel(1);  // send
    sheet->SendMessage(WM_COMMAND, IDOK, 0);
  });
  MainFrame().SendMessage(WM_COMMAND, CMainFrame::kCmdSettings);
  ASSERT_EQ(m_global->HotKeys.Mode, 1);
  // The id is given when the list is saved, so it is looked up by label in the reloaded table. It
  // stays 0 if the key isn't there, and the check after the loop then stops the test.
  WORD keyId = 0;
  for (const auto& row : m_global->HotKeys.GetRows()) {
    if (row->Label == "Buy IBM") keyId = static_cast<WORD>(row->CommandId);
  }
  ASSERT_GE(keyId, CHotKeyTable::kFirstCommandId);

  auto* window = new CHotKeyOrderFrame;
  // Offers a key press to the window's PreTranslateMessage, where accelerators are turned into
  // commands, and returns whether it was taken. The held keys are set down before and released
  // afterwards, so that Ctrl from one press can't change the next.
  const auto press = [&](UINT vk, std::initializer_list<int> held) {
    for (int key : held) SetKeyState(key, true, false);
    MSG msg{};
    msg.hwnd = window->GetSafeHwnd();
    msg.message = WM_KEYDOWN;
    msg.wParam = vk;
    const BOOL taken = window->PreTranslateMessage(&msg);
    for (int key : held) SetKeyState(key, false, false);
    return taken != FALSE;
  };
  ASSERT_TRUE(press(VK_F6, {}));
  ASSERT_EQ(window->tempIds.size(), 1u);
  EXPECT_FALSE(window->tempIds[0].IsEmpty());
  // The order travels to the server over the session, so it isn't there yet when the key press
  // returns and has to be waited for.
  ASSERT_TRUE(WaitFor([&] { return !m_orderServer->GetOrders().empty(); }));
  const COrderUpdateItem& sent = *m_orderServer->GetOrders().front();
  EXPECT_EQ(sent.Sym, "IBM");
  EXPECT_EQ(sent.Qty, 200);
  EXPECT_DOUBLE_EQ(sent.LmtPrice, 150.25) << "typed into the editor's price box";
  EXPECT_EQ(sent.Acct, "DEMO1");
  // Acknowledged: the station's record of the order carries the server's record id.
  ASSERT_TRUE(WaitFor(
      [&] { return m_global->Cache.GetOrderStore('E')->FindNumbered(sent.RecordId) != nullptr; }));
  // Ctrl (the override) with the key loads the ticket instead.
  EXPECT_TRUE(press(VK_F6, {VK_CONTROL}));
  EXPECT_EQ(window->loaded, std::vector<WORD>{keyId});
  // Still the one order from the first press, so the press with Ctrl sent nothing.
  EXPECT_EQ(m_orderServer->GetOrders().size(), 1u);
  window->DestroyWindow();
}

}  // namespace

namespace {

// An entry is "~", the command id and two colours, each followed by a comma. Colours are COLORREF
// numbers with blue in the high byte, so RGB(0, 0, 255) is written as 16711680 and white as
// 16777215.
TEST(HkButtons, EntriesAreStoredAsTheWindowsWriteThem) {
  const CHkButtonBar read = ParseHkButtons("~11003,16711680,0,");
  EXPECT_EQ(read[0], (SHkButton{11003, 16711680, 0}));
  // Slots the text says nothing about keep their default value, so a short text gives a full bar
  // with empty slots.
  EXPECT_EQ(read[1], SHkButton{});
  CHkButtonBar bar{};
  bar[0] = {11003, RGB(0, 0, 255), RGB(255, 255, 255)};
  bar[1] = {11007, 0, 255};
  const CString value = FormatHkButtons(bar);
  // The first 36 characters end in the middle of the last colour, 255. What follows the second
  // entry is left open here, and the round trip below covers the complete text.
  EXPECT_EQ(value.Left(36), "~11003,16711680,16777215,~11007,0,25");
  EXPECT_EQ(ParseHkButtons(value), bar);
  EXPECT_EQ(ParseHkButtons(""), CHkButtonBar{});
}

// Adds a key file suited to the button-bar editor and a way to run that dialog by itself, without
// the settings sheet.
class HkButtonBarEditor : public HotkeysPage {
 protected:
  void SetUp() override {
    HotkeysPage::SetUp();
    std::vector<CHotKeyRow> rows;
    // Fourteen labelled keys, "Key 0" to "Key 13" with ids 11000 to 11013, two more than the
    // twelve buttons a bar may hold.
    for (int i = 0; i < 14; ++i) {
      rows.push_back(OrderKey(11000 + i, 0x70 + i, 0, ("Key " + std::to_string(i)).c_str()));
    }
    rows.push_back(OrderKey(11020, 'Z'));  // no label: never offered
    WriteKeys(rows);
  }
  // Runs the editor over `bar`, letting `act` work it, and returns its result.
  int Run(CHkButtonBar& bar, int& rows, bool singleRow,
          const std::function<void(CHkButtonBarDlg&)>& act) {
    CHkButtonBarDlg dialog(bar, rows, singleRow, &MainFrame());
    // The script works on the local dialog object directly and so ignores the window it is handed.
    // The dialog is modal, so the captured references stay valid for as long as the script can
    // run.
    Dialogs().OnNextDialog([&](CWnd*) { act(dialog); });
    const int result = static_cast<int>(m_global->DoModal(&dialog, false));
    // Copied back whatever the result, so after a Cancel too `rows` holds what the dialog reports.
    rows = dialog.GetRows();
    return result;
  }
  // The index counts the keys still on offer, not those in the file: a key that moves to the bar
  // leaves the list and the later ones move up.
  static void Pick(CHkButtonBarDlg& dialog, int index) {
    static_cast<CListBox*>(dialog.GetDlgItem(CHkButtonBarDlg::kKeys))->SetCurSel(index);
  }
  static void Select(CHkButtonBarDlg& dialog, int index) {
    static_cast<CListCtrl*>(dialog.GetDlgItem(CHkButtonBarDlg::kButtons))
        ->SetItemState(index, LVIS_SELECTED, LVIS_SELECTED);
  }
};

// The bar goes from [Key 2] to [Key 2, Key 0] with Add, to [Key 0, Key 2] with Move, and to [Key
// 0] with Remove. The final checks therefore expect id 11000 first and an empty second slot.
TEST_F(HkButtonBarEditor, KeysMoveBetweenTheListsAndOkStoresTheBarInOrder) {
  CHkButtonBar bar{};
  bar[0] = {11002, RGB(0, 0, 255), 0};
  int rows = 1;
  const int result = Run(bar, rows, false, [](CHkButtonBarDlg& dialog) {
    // The key on the bar is not offered, nor is the row without a label.
    const std::vector<CString> offered = dialog.OfferedLabels();
    // Fifteen rows are in the file; less the one without a label and Key 2, which is already on
    // the bar, 13 remain.
    EXPECT_EQ(offered.size(), 13u);
    EXPECT_EQ(std::count(offered.begin(), offered.end(), CString("Key 2")), 0);
    Pick(dialog, 0);  // Key 0
    dialog.Add();
    Select(dialog, 1);
    dialog.Move(-1);  // Key 0 first
    Select(dialog, 1);
    dialog.Remove();  // Key 2 offered again
    const std::vector<CString> again = dialog.OfferedLabels();
    EXPECT_EQ(std::count(again.begin(), again.end(), CString("Key 2")), 1);
    // Index 2 asks for three rows, but the bar has one button left. The row count is cut to what
    // the buttons can fill, so 1 comes back.
    static_cast<CComboBox*>(dialog.GetDlgItem(CHkButtonBarDlg::kRows))->SetCurSel(2);
    dialog.SendMessage(WM_COMMAND, IDOK, 0);
  });
  ASSERT_EQ(result, IDOK);
  EXPECT_EQ(bar[0].CommandId, 11000);
  EXPECT_EQ(bar[1].CommandId, 0);
  EXPECT_EQ(rows, 1);  // three rows asked, one button
}

TEST_F(HkButtonBarEditor, TwelveButtonsAtMostAndAnEmptyBarOnlyOnASingleRowBar) {
  CHkButtonBar bar{};
  int rows = 2;
  Dialogs().ExpectMessageBox(IDOK, "at least one");
  int result = Run(bar, rows, false, [](CHkButtonBarDlg& dialog) {
    // Index 0 works every time because an added key leaves the list. The thirteenth round finds
    // the bar full and changes nothing, which the count of 12 confirms.
    for (int i = 0; i < 13; ++i) {
      Pick(dialog, 0);
      dialog.Add();
    }
    EXPECT_EQ(dialog.Entries().size(), 12u);
    EXPECT_FALSE(dialog.GetDlgItem(CHkButtonBarDlg::kAdd)->IsWindowEnabled());
    // Removes the first button until none is left; a button that couldn't be removed would keep
    // this loop running.
    while (!dialog.Entries().empty()) {
      Select(dialog, 0);
      dialog.Remove();
    }
    dialog.SendMessage(WM_COMMAND, IDOK, 0);  // refused: an empty bar
    // The refused OK left the dialog open, so it still needs this Cancel, which gives the result
    // checked below.
    dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_TRUE(m_dialogs.Failures().empty());

  bar[0] = {11001, 0, 0};
  // With singleRow set, the row count can't be changed and the same empty bar is accepted without
  // a message.
  result = Run(bar, rows, true, [](CHkButtonBarDlg& dialog) {
    EXPECT_FALSE(dialog.GetDlgItem(CHkButtonBarDlg::kRows)->IsWindowEnabled());
    Select(dialog, 0);
    dialog.Remove();
    dialog.SendMessage(WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(result, IDOK);
  // Not just the first slot but the whole bar must be back at its default value.
  EXPECT_EQ(bar, CHkButtonBar{});
}

}  // namespace
