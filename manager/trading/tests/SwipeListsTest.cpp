// The editor of the SWIPE and multi-destination lists as the trader reaches it from the main
// window's Settings command: the rows, their order, the defaults, the new-list editor, and what
// the sheet's OK stores.

#include <functional>

#include "guilib/TextLists.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/core/session/tests/SessionTestSupport.h"
#include "manager/trading/swipe/MiscVurPage.h"
#include "manager/trading/swipe/SwipeDestDlg.h"
#include "manager/trading/swipe/SwipeListDlg.h"
#include "platform/loop/Messaging.h"
#include "platform/profile/Profile.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/bars/PropertySheet.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/ListBox.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

// Drives the list editor through window messages and checks both what its rows show and what it
// hands back. A test fills the global settings, queues a handler for the next dialog and only then
// opens that dialog, because the opening call does not return until the dialog is closed. A
// handler queues the next one the same way before it clicks a button that opens another dialog or
// a message box. The first test goes through the main window and the sheet, so it sees the stored
// settings; the others use RunEditor and read the results from the page.
class SwipeLists : public SessionTest {
 protected:
  // Builds a list from comma text; ListToString is the way back, so the checks can compare plain
  // text.
  static CStringList Dests(const char* text) {
    CStringList list;
    StringToList(text, list);
    return list;
  }
  // The cast is unchecked: the dialog passed in must be one that holds a list control under kList.
  static CListCtrl& List(CWnd* dialog) {
    return *static_cast<CListCtrl*>(dialog->GetDlgItem(CSwipeListDlg::kList));
  }
  // Reads a column from top to bottom, so one comparison covers the number of rows, their order
  // and their texts.
  static std::vector<CString> Column(CWnd* dialog, int column) {
    std::vector<CString> texts;
    for (int i = 0; i < List(dialog).GetItemCount(); ++i) {
      texts.push_back(List(dialog).GetItemText(i, column));
    }
    return texts;
  }
  static void Select(CWnd* dialog, int row) {
    CListCtrl& list = List(dialog);
    // Every row is cleared first, so that exactly one stays selected whatever an earlier step left
    // behind.
    for (int i = 0; i < list.GetItemCount(); ++i) list.SetItemState(i, 0, LVIS_SELECTED);
    list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // The selection mark is kept apart from the selected state, and setting the state does not
    // move it.
    list.SetSelectionMark(row);
    dialog->SendMessage(WM_KICKIDLE, 0, 0);  // the buttons follow the selection when idle
  }
  // The click is sent, not posted: when it returns, the button's handler has finished, including
  // any dialog it ran. Handlers and expected boxes therefore have to be queued before the click.
  static void Click(CWnd* dialog, int id) {
    ::SendMessage(::GetDlgItem(dialog->GetSafeHwnd(), id), BM_CLICK, 0, 0);
  }
  // The list editor of a page holding the settings' lists, run with `action`.
  int RunEditor(CMiscVurPage& page, bool multi, const std::function<void(CSwipeListDlg*)>& action) {
    // Each call loads the page again, so the global settings must be ready before RunEditor, and
    // the results are read from the page after it.
    page.Load(m_global->Settings);
    // `action` is held by reference, which holds up because the dialog runs and closes before this
    // method returns. The action itself has to close the dialog with OK or Cancel.
    m_dialogs.OnNextDialog([&](CWnd* wnd) { action(static_cast<CSwipeListDlg*>(wnd)); });
    if (multi) {
      page.OnMultiLists();
    } else {
      page.OnSwipeLists();
    }
    return m_dialogs.DialogsRun();
  }
  // A right click on the list choosing `command` from its menu; false when the menu did not
  // offer it (left out or greyed).
  bool ChooseFromMenu(CSwipeListDlg* lists, UINT command) {
    // The answer comes from the failure count: a command that the menu cannot give adds a failure,
    // so an unchanged count means it was chosen. A false answer leaves its failure behind, so a
    // test expecting one cannot also demand an empty failure list at its end.
    const std::size_t failures = m_dialogs.Failures().size();
    m_dialogs.ChoosePopupCommand(command);
    // The notification is built by hand in the form a list control sends to its parent on a right
    // click.
    NMHDR click{List(lists).GetSafeHwnd(), static_cast<UINT_PTR>(CSwipeListDlg::kList), NM_RCLICK};
    lists->SendMessage(WM_NOTIFY, CSwipeListDlg::kList, reinterpret_cast<LPARAM>(&click));
    // A menu may post its command instead of sending it, so the queue is emptied before the result
    // is judged.
    m_loop->PumpPending();
    return m_dialogs.Failures().size() == failures;
  }
  // The kind names come from the resources, so the checks follow the wording there.
  CString Equity() const { return LoadResText(3080); }
  CString Option() const { return LoadResText(3082); }
};

// Three dialogs are nested here: the sheet, the list editor and the new-list editor. Each handler
// queues the next one before the click that opens it.
TEST_F(SwipeLists, TheSettingsSheetEditsTheListsAndItsOkStoresThem) {
  // The page shown refuses a soft limit and tolerance of 0: the station's own are read.
  m_global->Settings.LoadAll(false);
  m_global->Settings.SwipeLists["Fast"] = Dests("ARCA,NYSE");
  // The "_^" ending keeps an option list apart from the equity list of the same name: the keys
  // "Fast" and "Fast_^" both show as "Fast", with different kinds.
  m_global->Settings.SwipeLists["Fast_^"] = Dests("CBOE");
  m_global->Settings.Misc.DefSwipe = "Fast";
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto* sheet = static_cast<CPropertySheet*>(dialog);
    CWnd* page = nullptr;
    for (int i = 0; i < sheet->GetPageCount(); ++i) {
      // The page is found by its type, so its position among the tabs does not matter.
      if (dynamic_cast<CMiscVurPage*>(sheet->GetPage(i))) {
        sheet->SetActivePage(i);
        page = sheet->GetPage(i);
      }
    }
    // A failed ASSERT inside a lambda leaves only that lambda; the test body goes on.
    ASSERT_NE(page, nullptr);
    m_dialogs.OnNextDialog([&](CWnd* wnd) {
      auto* lists = static_cast<CSwipeListDlg*>(wnd);
      // The two kinds of one name are two rows; the equity default is marked.
      EXPECT_EQ(Column(wnd, CSwipeListDlg::kNameColumn), (std::vector<CString>{"Fast", "Fast"}));
      EXPECT_EQ(Column(wnd, CSwipeListDlg::kKindColumn),
                (std::vector<CString>{Equity(), Option()}));
      EXPECT_EQ(Column(wnd, CSwipeListDlg::kMarkColumn), (std::vector<CString>{"*", ""}));
      EXPECT_TRUE(lists->FindListName("Fast", Equity()));
      // Names are compared with their case, so "fast" is not "Fast".
      EXPECT_FALSE(lists->FindListName("fast", Equity()));
      // Row 1 is the option list, which cannot become the equity default.
      Select(wnd, 1);
      EXPECT_FALSE(wnd->GetDlgItem(CSwipeListDlg::kDefaultEquity)->IsWindowEnabled());
      Click(wnd, CSwipeListDlg::kDefaultOption);
      // A new list: a taken name is refused, then the trader names it anew.
      m_dialogs.OnNextDialog([&](CWnd* editor) {
        // The kind is left as the editor opened it. The result is stored as "Deep" without "_^",
        // so this is an equity list and "Fast" clashes with row 0.
        editor->SetDlgItemText(CSwipeDestDlg::kName, "Fast");
        // The order of adding is the order kept: BATS then ARCA is stored as "BATS,ARCA".
        for (const char* dest : {"BATS", "ARCA"}) {
          editor->SetDlgItemText(CSwipeDestDlg::kDest, dest);
          Click(editor, CSwipeDestDlg::kAdd);
        }
        m_dialogs.ExpectMessageBox(IDOK, LoadResText(7714));
        Click(editor, IDOK);
        // The refused OK must leave the editor running, with its destinations still in place for
        // the second try.
        ASSERT_TRUE(editor->ContinueModal());
        editor->SetDlgItemText(CSwipeDestDlg::kName, "Deep");
        Click(editor, IDOK);
      });
      Click(wnd, CSwipeListDlg::kNew);
      // The new row takes its place by name, ahead of both "Fast" rows, and is not put at the end.
      EXPECT_EQ(Column(wnd, CSwipeListDlg::kNameColumn),
                (std::vector<CString>{"Deep", "Fast", "Fast"}));
      Click(wnd, IDOK);
    });
    Click(page, CMiscVurPage::kSwipeLists);
    // OK in the list editor is followed by OK on the sheet itself, and only after both are the
    // stored settings checked.
    sheet->SendMessage(WM_COMMAND, IDOK, 0);
  });
  // Returns after the sheet has closed, so all that follows sees the finished result.
  MainFrame().SendMessage(WM_COMMAND, CMainFrame::kCmdSettings);
  for (const CString& failure : m_dialogs.Failures()) ADD_FAILURE() << failure;

  const CAppSettings& settings = m_global->Settings;
  ASSERT_EQ(settings.SwipeLists.size(), 3u);
  EXPECT_EQ(ListToString(settings.SwipeLists.at("Deep")), "BATS,ARCA");
  EXPECT_EQ(settings.Misc.DefSwipe, "Fast");
  // The option default is kept as the bare name "Fast", without the "_^" of its list's key.
  EXPECT_EQ(settings.Misc.DefSwipeOpt, "Fast");
  // Stored for the next run, and the routing maps rebuilt.
  EXPECT_EQ(CSettingsSection("$OrvGlobal.ini", "VUR-SwipeLists").Words("Deep", ""), "BATS,ARCA");
  // Read back from the profile, which shows that the value left memory.
  EXPECT_EQ(CSettingsSection("$OrvGlobal.ini", "VUR-Misc").Words("DefSwipeOpt", ""), "Fast");
  EXPECT_EQ(settings.DestinationMaps.count("Deep"), 1u);
}

// Each case starts from its own lists, acts on the open editor and presses OK. The defaults left
// on the page and the boxes shown on the way are then compared.
TEST_F(SwipeLists, OkAsksForAMissingDefaultAndDeletingADefaultEmptiesIt) {
  struct Case {
    const char* name;
    std::map<CString, CStringList> lists;
    std::function<void(CWnd*)> act;
    const char* equityDefault;
    const char* optionDefault;
    // Resource ids of the boxes, in the order they are expected; each is answered with No.
    std::vector<UINT> questions;
  };
  const Case cases[] = {
      {"one option list becomes its default",
       {{"Opt_^", Dests("CBOE")}},
       [](CWnd*) {},
       "",
       "Opt",
       {4629}},
      {"deleting the marked default",
       {{"Fast", Dests("ARCA")}, {"Slow", Dests("NYSE")}, {"Opt_^", Dests("CBOE")}},
       [](CWnd* d) {
         Select(d, 0);  // Fast, the default
         // Fast is row 0 because it sorts before Opt and Slow. Its deletion must leave the default
         // empty and not pass it on to Slow. The lone option list is not made the default here
         // either, unlike in the first case.
         Click(d, CSwipeListDlg::kDelete);
       },
       "",
       "",
       {4629, 4632}},
  };
  for (const Case& c : cases) {
    m_global->Settings.SwipeLists = c.lists;
    // Only a case that holds "Fast" starts with an equity default; the first one starts with
    // neither default set.
    m_global->Settings.Misc.DefSwipe = c.lists.count("Fast") ? "Fast" : "";
    m_global->Settings.Misc.DefSwipeOpt = "";
    CMiscVurPage page;
    for (UINT question : c.questions) m_dialogs.ExpectMessageBox(IDNO, LoadResText(question));
    RunEditor(page, false, [&](CSwipeListDlg* lists) {
      c.act(lists);
      Click(lists, IDOK);
    });
    EXPECT_EQ(page.DefSwipe, c.equityDefault) << c.name;
    EXPECT_EQ(page.DefSwipeOpt, c.optionDefault) << c.name;
    // The count also catches a box that was expected but never came.
    EXPECT_EQ(m_dialogs.Boxes().size(), c.questions.size()) << c.name;
    for (const CString& failure : m_dialogs.Failures()) ADD_FAILURE() << c.name << ": " << failure;
    // Clears the boxes of this case, or the next case's count would include them.
    m_dialogs.Reset();
  }
}

// Two runs on one page: the SWIPE lists first, then the multi-destination lists. Both end with
// Cancel, so nothing done in them may reach the page.
TEST_F(SwipeLists, TheRightClickMenuOffersWhatTheChosenRowAllows) {
  m_global->Settings.SwipeLists["Fast"] = Dests("ARCA,NYSE");
  m_global->Settings.SwipeLists["Fast_^"] = Dests("CBOE");
  m_global->Settings.SwipeLists["Deep"] = Dests("BATS");
  m_global->Settings.MultiLists["[Big]"] = Dests("NYSE");
  CMiscVurPage page;
  RunEditor(page, false, [&](CSwipeListDlg* lists) {
    // The mark column is centred under its heading.
    LVCOLUMN column{};
    // GetColumn fills only the fields that the mask names.
    column.mask = LVCF_FMT | LVCF_WIDTH;
    ASSERT_TRUE(List(lists).GetColumn(CSwipeListDlg::kMarkColumn, &column));
    // `fmt` can carry other flags beside the alignment, so those are masked off before comparing.
    EXPECT_EQ(column.fmt & LVCFMT_JUSTIFYMASK, LVCFMT_CENTER);
    EXPECT_EQ(column.cx, 30);
    EXPECT_EQ(List(lists).GetItemText(0, CSwipeListDlg::kNameColumn), "Deep");
    // The rows are Deep, Fast for equity and Fast for options, so the option list is row 2.
    Select(lists, 2);  // the option list
    EXPECT_FALSE(ChooseFromMenu(lists, CSwipeListDlg::kDefaultEquity)) << "not for options";
    EXPECT_TRUE(ChooseFromMenu(lists, CSwipeListDlg::kDefaultOption));
    EXPECT_EQ(Column(lists, CSwipeListDlg::kMarkColumn), (std::vector<CString>{"", "", "*"}));
    Select(lists, 0);
    // Deep is made the default first, so that deleting it can show the default being emptied with
    // it.
    EXPECT_TRUE(ChooseFromMenu(lists, CSwipeListDlg::kDefaultEquity));
    EXPECT_TRUE(ChooseFromMenu(lists, CSwipeListDlg::kDelete));
    EXPECT_EQ(Column(lists, CSwipeListDlg::kNameColumn), (std::vector<CString>{"Fast", "Fast"}));
    // Read from the open dialog, as Cancel will throw this state away.
    EXPECT_TRUE(lists->m_defEquity.IsEmpty()) << "the deleted list was the default";
    // Nothing selected: only what needs no row.
    for (int i = 0; i < List(lists).GetItemCount(); ++i)
      List(lists).SetItemState(i, 0, LVIS_SELECTED);
    EXPECT_FALSE(ChooseFromMenu(lists, CSwipeListDlg::kEdit));
    // Deleting all rows asks first, and only Yes lets it go on.
    m_dialogs.ExpectMessageBox(IDYES, LoadResText(4627));
    EXPECT_TRUE(ChooseFromMenu(lists, CSwipeListDlg::kDeleteAll));
    EXPECT_EQ(List(lists).GetItemCount(), 0);
    EXPECT_FALSE(ChooseFromMenu(lists, CSwipeListDlg::kDeleteAll)) << "nothing left to delete";
    Click(lists, IDCANCEL);
  });
  RunEditor(page, true, [&](CSwipeListDlg* lists) {
    LVCOLUMN column{};
    column.mask = LVCF_WIDTH;
    ASSERT_TRUE(List(lists).GetColumn(CSwipeListDlg::kMarkColumn, &column));
    // The column stays and is only made 0 wide, so the column numbers hold for both sorts of list.
    EXPECT_EQ(column.cx, 0) << "multi-destination lists have no defaults";
    Select(lists, 0);
    EXPECT_FALSE(ChooseFromMenu(lists, CSwipeListDlg::kDefaultEquity)) << "left out";
    EXPECT_FALSE(ChooseFromMenu(lists, CSwipeListDlg::kDefaultOption)) << "left out";
    EXPECT_TRUE(ChooseFromMenu(lists, CSwipeListDlg::kDelete));
    EXPECT_EQ(List(lists).GetItemCount(), 0);
    Click(lists, IDCANCEL);
  });
  // Cancel kept the page's lists.
  EXPECT_EQ(page.SwipeLists.size(), 3u);
  EXPECT_EQ(page.MultiLists.size(), 1u);
}

TEST_F(SwipeLists, MultiDestinationListsSortWithoutBracketsAndKeepOnePair) {
  // Put in out of order and with mixed case. The rows follow character codes, so capitals come
  // first: "Z" is 90 and "a" is 97, which puts [a] last.
  for (const char* name : {"[C]", "[a]", "[B]", "[Z]", "[A]"}) {
    m_global->Settings.MultiLists[name] = Dests("ARCA");
  }
  // Option lists have a map of their own, yet the editor shows both kinds in one sorted list and
  // parts them again on OK.
  m_global->Settings.OptMultiLists["[Opt]"] = Dests("CBOE");
  CMiscVurPage page;
  RunEditor(page, true, [&](CSwipeListDlg* lists) {
    CString caption;
    lists->GetWindowText(caption);
    EXPECT_EQ(caption, LoadResText(7713));
    EXPECT_EQ(Column(lists, CSwipeListDlg::kNameColumn),
              (std::vector<CString>{"[A]", "[B]", "[C]", "[Opt]", "[Z]", "[a]"}));
    m_dialogs.OnNextDialog([](CWnd* editor) {
      editor->SetDlgItemText(CSwipeDestDlg::kName, "[Big]");
      editor->SetDlgItemText(CSwipeDestDlg::kDest, "NYSE");
      Click(editor, CSwipeDestDlg::kAdd);
      Click(editor, IDOK);
    });
    Click(lists, CSwipeListDlg::kNew);
    // Empty pieces and repeats of a row's destinations are dropped on the way back.
    List(lists).SetItemText(0, CSwipeListDlg::kDestsColumn, "A,,B,A");
    Click(lists, IDOK);
  });
  // Checked before at(), which throws when the key is missing.
  ASSERT_EQ(page.MultiLists.count("[Big]"), 1u);
  EXPECT_EQ(ListToString(page.MultiLists.at("[Big]")), "NYSE");
  EXPECT_EQ(ListToString(page.MultiLists.at("[A]")), "A,B");
  // One entry shows that no equity row crossed over into the option map.
  ASSERT_EQ(page.OptMultiLists.size(), 1u);
  EXPECT_EQ(ListToString(page.OptMultiLists.at("[Opt]")), "CBOE");
  for (const CString& failure : m_dialogs.Failures()) ADD_FAILURE() << failure;
}

TEST_F(SwipeLists, ADestinationListOffersItsInstrumentsDestinationsOnceAndKeepsTheirOrder) {
  CDestInfoList& dests = m_global->GetDestInfoList();
  // Emptied so that the choices offered come from the records below alone.
  dests.clear();
  // Each record is a name, a type and an instrument. For 'E' the editor offers ARCA and NSDQ: "*"
  // and the record of type 'A' are left out. For 'O' it offers CBOE, then ARCA, in record order.
  const std::tuple<const char*, char, char> records[] = {{"ARCA", 'E', 'E'}, {"*", 'E', 'E'},
                                                         {"ALGO", 'A', 'E'}, {"NSDQ", 'E', 'E'},
                                                         {"CBOE", 'E', 'O'}, {"ARCA", 'E', 'O'}};
  for (const auto& [name, type, instrument] : records) {
    auto record = std::make_unique<CPropDestItemEx>();
    record->Dest = name;
    record->Type = type;
    record->Instrument = instrument;
    dests.push_back(std::move(record));
  }
  m_global->Settings.SwipeLists["Fast"] = Dests("ARCA");
  m_global->Settings.Misc.DefSwipe = "Fast";
  // Both defaults are named beforehand, so the final OK has nothing to ask. The option list of
  // that name is only added during the run.
  m_global->Settings.Misc.DefSwipeOpt = "Fast";
  CMiscVurPage page;
  // Reads the entries of either control: the chosen destinations sit in a list box, the offered
  // ones in a combo box, and the two have different calls for their text.
  const auto items = [](CWnd* editor, int id) {
    std::vector<CString> all;
    CString text;
    if (id == CSwipeDestDlg::kDests) {
      auto* list = static_cast<CListBox*>(editor->GetDlgItem(id));
      for (int i = 0; i < list->GetCount(); ++i) {
        list->GetText(i, text);
        all.push_back(text);
      }
    } else {
      auto* combo = static_cast<CComboBox*>(editor->GetDlgItem(id));
      for (int i = 0; i < combo->GetCount(); ++i) {
        combo->GetLBText(i, text);
        all.push_back(text);
      }
    }
    return all;
  };
  RunEditor(page, false, [&](CSwipeListDlg* lists) {
    m_dialogs.OnNextDialog([&](CWnd* editor) {
      CString title;
      editor->GetWindowText(title);
      EXPECT_EQ(title, "Add a SWIPE List");
      EXPECT_EQ(items(editor, CSwipeDestDlg::kDest), (std::vector<CString>{"ARCA", "NSDQ"}));
      // A name becomes a profile key and a destination an entry of a comma list.
      for (const char* name : {"A=B", "[x]", "One,Two", "Semi;"}) {
        editor->SetDlgItemText(CSwipeDestDlg::kName, name);
        m_dialogs.ExpectMessageBox(IDOK, "A list name cannot hold");
        Click(editor, IDOK);
      }
      editor->SetDlgItemText(CSwipeDestDlg::kDest, "AR,CA");
      m_dialogs.ExpectMessageBox(IDOK, "A destination cannot hold");
      Click(editor, CSwipeDestDlg::kAdd);
      // The name is good this time, so the refusal comes from the empty destination list.
      editor->SetDlgItemText(CSwipeDestDlg::kName, "Deep");
      m_dialogs.ExpectMessageBox(IDOK, "Add at least one destination");
      Click(editor, IDOK);
      editor->SetDlgItemText(CSwipeDestDlg::kName, "Fast");
      // A null refusal means the destination is accepted. "arca" goes in as ARCA, so the "ARCA"
      // after it is a repeat.
      const std::pair<const char*, const char*> adds[] = {{"", "Choose a destination"},
                                                          {"NSDQ", nullptr},
                                                          {"arca", nullptr},
                                                          {"ARCA", "in the list already"}};
      for (const auto& [dest, refusal] : adds) {
        editor->SetDlgItemText(CSwipeDestDlg::kDest, dest);
        if (refusal) m_dialogs.ExpectMessageBox(IDOK, refusal);
        Click(editor, CSwipeDestDlg::kAdd);
      }
      EXPECT_EQ(items(editor, CSwipeDestDlg::kDests), (std::vector<CString>{"NSDQ", "ARCA"}));
      // "Fast" exists as an equity list, and the editor is still set to equity.
      m_dialogs.ExpectMessageBox(IDOK, "already exists for that instrument");
      Click(editor, IDOK);
      // The same name for options: the choices change and the equity ones go.
      auto* kind = static_cast<CComboBox*>(editor->GetDlgItem(CSwipeDestDlg::kKind));
      kind->SetCurSel(kind->FindStringExact(-1, Option()));
      // SetCurSel does not notify the parent, so the change is announced by hand, or the editor
      // would keep the equity choices.
      editor->SendMessage(WM_COMMAND, MAKEWPARAM(CSwipeDestDlg::kKind, CBN_SELCHANGE),
                          reinterpret_cast<LPARAM>(kind->GetSafeHwnd()));
      EXPECT_TRUE(items(editor, CSwipeDestDlg::kDests).empty());
      EXPECT_EQ(items(editor, CSwipeDestDlg::kDest), (std::vector<CString>{"CBOE", "ARCA"}));
      for (const char* dest : {"ARCA", "CBOE"}) {
        editor->SetDlgItemText(CSwipeDestDlg::kDest, dest);
        Click(editor, CSwipeDestDlg::kAdd);
      }
      // The list holds ARCA, CBOE; moving index 1 up gives CBOE, ARCA, the order checked at the
      // end.
      static_cast<CListBox*>(editor->GetDlgItem(CSwipeDestDlg::kDests))->SetCurSel(1);
      Click(editor, CSwipeDestDlg::kUp);
      Click(editor, IDOK);
    });
    Click(lists, CSwipeListDlg::kNew);
    Click(lists, IDOK);
  });
  for (const CString& failure : m_dialogs.Failures()) ADD_FAILURE() << failure;
  ASSERT_EQ(page.SwipeLists.count("Fast_^"), 1u);
  EXPECT_EQ(ListToString(page.SwipeLists.at("Fast_^")), "CBOE,ARCA");
  // The equity list of the same name keeps its own destinations.
  EXPECT_EQ(ListToString(page.SwipeLists.at("Fast")), "ARCA");
}

}  // namespace
