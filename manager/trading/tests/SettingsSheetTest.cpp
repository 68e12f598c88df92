// The settings sheet's run as the main window's Settings command starts it: what OK writes back
// (every page's keys in their files, also of pages never opened), what Cancel leaves, and the
// quotes page with its rates, its feed account and its checks.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "guilib/Caption.h"
#include "guilib/GridCellKinds.h"
#include "guilib/NumberText.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/frame/FirmTableDialogs.h"
#include "manager/core/session/tests/SessionTestSupport.h"
#include "manager/trading/hotkeys/OeSettingsSheet.h"
#include "manager/trading/settings/BasketPg.h"
#include "manager/trading/settings/DestKeyDlg.h"
#include "manager/trading/settings/GsQuotesPg.h"
#include "manager/trading/settings/LevelOnePg.h"
#include "manager/trading/settings/LevelTwoPg.h"
#include "manager/trading/settings/OptionsOePg.h"
#include "manager/trading/settings/RoutingDlgs.h"
#include "manager/trading/settings/TabOrderDlg.h"
#include "manager/trading/settings/VurDestPg.h"
#include "manager/trading/settings/VurListingExchPg.h"
#include "platform/base/Numbers.h"
#include "platform/loop/Messages.h"
#include "platform/profile/LocalPath.h"
#include "platform/profile/Profile.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/bars/PropertySheet.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/wrappers/CheckListBox.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/Edit.h"
#include "platform/ui/wrappers/HotKeyCtrl.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

// Fixture that runs the sheet modally through the main window and then looks at two places: the
// profile files, by Stored and Values, and the live m_global->Settings. A test prepares those
// first, calling LoadAll before it sets any field, because a load puts the files' values back over
// the fields. The work on the sheet happens in a callback, and the expectations after RunSheet see
// the finished run.
class SettingsSheet : public SessionTest {
 protected:
  CString Layout() const { return m_global->GetLayoutFileName(); }
  CString Stored(const char* section, const char* key) const {
    return GetProfileText(Layout(), section, key, "<none>");
  }
  // BM_CLICK is sent, not posted, so the button's whole handler has run when Click returns. If the
  // button opens a dialog or a message box, that has to be scripted in m_dialogs before the click,
  // or the handler meets it unprepared.
  static void Click(CWnd* dialog, int id) {
    ::SendMessage(::GetDlgItem(dialog->GetSafeHwnd(), id), BM_CLICK, 0, 0);
  }
  // Runs the Settings command with `onSheet` working the sheet; the sheet ends as it chooses.
  void RunSheet(const std::function<void(CPropertySheet&)>& onSheet) {
    // The callback has to be in place before the command is sent, because the sheet is already up
    // and running while SendMessage waits. The cast holds only as long as the next dialog to open
    // is the settings sheet. The callback must also end the sheet, by an accepted OK or by Cancel,
    // for the command to return.
    m_dialogs.OnNextDialog([&](CWnd* dialog) { onSheet(*static_cast<CPropertySheet*>(dialog)); });
    MainFrame().SendMessage(WM_COMMAND, CMainFrame::kCmdSettings);
    // A script left over means that a dialog or box the test counted on never came, so a sheet
    // that did not open cannot pass as a quiet success.
    EXPECT_FALSE(m_dialogs.HasUnusedScript());
    // What went wrong while the dialogs were up is collected in m_dialogs and turned into test
    // failures only here, after the modal run is over.
    for (const CString& failure : m_dialogs.Failures()) ADD_FAILURE() << failure.Str();
    // Clears the scripts, so that a test calling RunSheet in a loop starts each run fresh.
    // Anything a test wants from m_dialogs, such as the last box's caption, is therefore read
    // inside the callback and not after RunSheet.
    m_dialogs.Reset();
  }
  // Shows the page and hands it back. Showing it matters: a property page gets its window and its
  // controls when it is first activated, so GetDlgItem has nothing to find before that. The page
  // is a member of the sheet, so the reference is good only inside the callback.
  CGsGeneralPg& OpenGeneralPage(CPropertySheet& sheet) {
    auto* page = &static_cast<COeSettingsSheet&>(sheet).m_generalPage;
    // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and cannot stand in a
    // function that returns a reference.
    EXPECT_TRUE(sheet.SetActivePage(page));
    return *page;
  }
  // Picks a row the way a user would. Setting the selection from code sends no CBN_SELCHANGE, so
  // the page would not notice it and would not enable or disable what depends on the list; the
  // notification is therefore sent by hand. Tests that call SetCurSel alone change the list
  // without the page being told.
  static void Choose(CWnd& page, int list, int row) {
    auto* combo = static_cast<CComboBox*>(page.GetDlgItem(list));
    combo->SetCurSel(row);
    page.SendMessage(WM_COMMAND, MAKEWPARAM(list, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(combo->GetSafeHwnd()));
  }
  // Like Stored, but for the values file, where the general page keeps the starting layout and the
  // caption colour instead of in the layout file.
  static CString Values(const char* section, const char* key) {
    return GetProfileText(CAppSettings::kValuesFile, section, key, "<none>");
  }
  // A running count, so tests take it before and after a run and compare the difference: 0 for no
  // recalculation, 1 for exactly one.
  unsigned Recalculations() { return m_global->Cache.Positions().GetCycleCount(); }
  CGsQuotesPg& OpenQuotesPage(CPropertySheet& sheet) {
    auto* page = static_cast<CGsQuotesPg*>(&static_cast<COeSettingsSheet&>(sheet).m_quotesPage);
    EXPECT_TRUE(sheet.SetActivePage(page));
    return *page;
  }
};

// Builds the sheet without running it and looks up each page's keys. The write-back test below
// skips a key that FindKey does not know, so this is the test that notices a key a page names but
// the key list lacks.
TEST_F(SettingsSheet, EveryKeyOfEveryPageIsInTheKeyList) {
  COeSettingsSheet sheet(SSheetStation::Live(), nullptr);
  int keys = 0;
  for (const SSheetPage& page : sheet.Pages()) {
    for (const SSheetKey& k : page.keys) {
      ++keys;
      EXPECT_NE(CAppSettings::FindKey(k.section, k.key), nullptr) << k.section << " " << k.key;
    }
  }
  // Guards against an empty pass: if Pages() gave nothing, the loop above would check nothing and
  // still succeed.
  EXPECT_GT(keys, 200);
}

// Stores values that a shown page would alter, presses OK at once, and then compares each page's
// keys in their files with what the settings object holds. A page that wrote its values although
// it was never shown would change at least one of the three prepared keys.
TEST_F(SettingsSheet, OkWritesEveryKeyBackAsGivenAndPagesNeverOpenedChangeNothing) {
  // A precision the quotes page does not offer, which the page would write as 0 once shown.
  ASSERT_TRUE(WriteProfileText(Layout(), "General", "Precision", "7"));
  ASSERT_TRUE(WriteProfileText(Layout(), "VUR-Basket", "Mult", "2.50"));
  // The general page's rule turns a shown first entry into 1 and anything else into 2; a page
  // not opened keeps the stored method.
  ASSERT_TRUE(WriteProfileText(Layout(), "General", "UnrealPrice", "1"));
  // Brings the three prepared texts into the settings object. Without it OK would write the
  // object's earlier values over them and the literal checks at the end would fail.
  m_global->Settings.LoadAll(false);
  RunSheet([&](CPropertySheet& sheet) { Click(&sheet, IDOK); });
  // The sheet that ran is gone by now, so a second one, never shown, serves as the list of pages
  // and keys.
  COeSettingsSheet sheet(SSheetStation::Live(), nullptr);
  for (const SSheetPage& page : sheet.Pages()) {
    // A page may carry a condition that decides, for this station, whether its keys are written at
    // all. Pages without a condition are always checked; those whose condition says no are left to
    // the checks at the end of the test.
    if (page.written && !page.written(SSheetStation::Live())) continue;
    for (const SSheetKey& k : page.keys) {
      const SettingsKey* key = CAppSettings::FindKey(k.section, k.key);
      // Secrets are not expected in a file, so comparing them here would be wrong. Unknown keys
      // are passed over because the key list test above already reports them.
      if (!key || key->rule == KeyRule::Secret) continue;
      // Each key names its own file, so the text is looked up there and not always in the layout.
      // The expected side goes through StoredWords, so that the formatted value is compared in the
      // form in which a profile file gives it back.
      EXPECT_EQ(GetProfileText(m_global->Settings.FileOf(key->file), k.section, k.key, "<none>"),
                StoredWords(m_global->Settings.FormatKeyValue(*key)))
          << k.section << " " << k.key;
    }
  }
  // The loop only shows that file and settings object agree, and they would also agree if both had
  // been changed. These literals show that the values are still the ones put in; "2.50" would lose
  // its last digit if it passed through a number on the way.
  EXPECT_EQ(Stored("General", "Precision"), "7");
  EXPECT_EQ(Stored("VUR-Basket", "Mult"), "2.50");
  EXPECT_EQ(Stored("General", "UnrealPrice"), "1");
  // The test station has neither the ladder nor the options right: their keys stay out.
  ASSERT_FALSE(m_global->IsDomeAllowed());
  // These two are preconditions. On a station with either right the sections below would rightly
  // have keys, so the test stops here instead of blaming the write-back.
  ASSERT_FALSE(m_global->IsOptionsOeAllowed());
  EXPECT_TRUE(GetProfileKeyNames(Layout(), "VUR-Foe").empty());
  EXPECT_TRUE(GetProfileKeyNames(Layout(), "VUR-Ooe").empty());
  EXPECT_TRUE(GetProfileKeyNames(Layout(), "VUR-OoeRoutes").empty());
}

// Checks the way out and back. The values held after OK are kept as formatted text, the settings
// are loaded afresh from the files, and each key must format to the same text again. A key written
// in a form the loader reads differently, or not written at all while off its default, shows up by
// its section and name.
TEST_F(SettingsSheet, AfterOkTheFilesReadBackAsTheSettingsObjectHoldsThem) {
  m_global->Settings.LoadAll(false);
  // Values of several pages, opened or not, that differ from the defaults.
  m_global->Settings.General.UnrealPrice = 1;
  // Negative stands for a fixed number of shares, positive for a percent. The order defaults page,
  // opened below, splits the value into a number and a unit and has to join them to -300 again.
  m_global->Settings.VurGeneral.QtyToClose = -300;
  m_global->Settings.VurGeneral.BuyInc = 0.05;
  m_global->Settings.Misc.TrailInc = 0.5;
  m_global->Settings.General.Delimiter = ";";
  // Two pages are shown one after the other, so their values pass through controls, while the
  // values of the pages not shown go straight from the settings object to the file.
  RunSheet([&](CPropertySheet& sheet) {
    auto& oe = static_cast<COeSettingsSheet&>(sheet);
    ASSERT_TRUE(sheet.SetActivePage(&oe.m_generalPage));
    ASSERT_TRUE(sheet.SetActivePage(&oe.m_orderDefaultsPage));
    Click(&sheet, IDOK);
  });
  std::vector<CString> held;
  for (const SettingsKey& key : CAppSettings::KeyList()) {
    // Taken after OK, since the shown pages may have changed the settings, and before the reload,
    // which replaces them.
    held.push_back(m_global->Settings.FormatKeyValue(key));
  }
  m_global->Settings.LoadAll(false);
  std::size_t i = 0;
  for (const SettingsKey& key : CAppSettings::KeyList()) {
    // Matches by position: held was filled by walking the same KeyList, so both walks must keep
    // the same order. That is why i moves on with each key and none is skipped.
    EXPECT_EQ(m_global->Settings.FormatKeyValue(key), held[i++]) << key.section << " " << key.key;
  }
}

// Covers what OK writes beside the plain keys: the two tab orders, the route section and two data
// files, none of whose pages this run opens on purpose.
TEST_F(SettingsSheet, OkRewritesTabOrdersRoutesAndTheDestinationFiles) {
  m_global->Settings.LoadAll(false);
  // Set in memory only and never written by the test, so finding it in the file later proves that
  // OK wrote it.
  m_global->Settings.LevelTwoRoutes = {{"ARCA", "ARCA-R"}};
  const char* dataFiles[] = {CAppSettings::kDestInfoFile, CAppSettings::kListExchFile};
  // Both files are deleted first; their presence after the run can then only come from OK.
  for (const char* file : dataFiles) std::filesystem::remove(LocalFilePath(file).Str());
  RunSheet([&](CPropertySheet& sheet) { Click(&sheet, IDOK); });
  EXPECT_EQ(Stored("VUR-LevelOne", "TabOrder"),
            CAppSettings::FormatTabOrder(m_global->Settings.LevelOneTabOrder));
  EXPECT_EQ(Stored("VUR-LevelTwo", "TabOrder"),
            CAppSettings::FormatTabOrder(m_global->Settings.LevelTwoTabOrder));
  // The comparison above would also hold if both sides were empty, so the order must have some
  // text.
  EXPECT_FALSE(Stored("VUR-LevelTwo", "TabOrder").IsEmpty());
  EXPECT_EQ(Stored("VUR-Routes", "ARCA"), "ARCA-R");
  for (const char* file : dataFiles) {
    EXPECT_TRUE(std::filesystem::exists(LocalFilePath(file).Str())) << file;
  }
}

// Runs the same steps twice, first ended by Cancel, then by OK. Only the written key may differ
// between the two; the temporary hot key file has to be gone in both cases.
TEST_F(SettingsSheet, CancelWritesNothingAndTheHotKeyCopyGoesEitherWay) {
  const std::string temp = LocalFilePath(CHotKeyTable::kTempFileName).Str();
  for (const int button : {IDCANCEL, IDOK}) {
    SCOPED_TRACE(button);
    std::filesystem::remove(LocalFilePath(Layout()).Str());
    RunSheet([&](CPropertySheet& sheet) {
      CGsQuotesPg& page = OpenQuotesPage(sheet);
      page.CheckDlgButton(CGsQuotesPg::kParentheses, BST_CHECKED);
      { std::ofstream(temp) << "* keys\n"; }
      // The temporary file was created while the sheet was already open, so it is the end of this
      // run that has to remove it. The block around the stream closes the file first.
      Click(&sheet, button);
    });
    EXPECT_FALSE(std::filesystem::exists(temp));
    EXPECT_EQ(Stored("General", "Parentheses"), button == IDOK ? "1" : "<none>");
  }
}

// Follows typed values from the controls to the file: texts with separators, a choice that
// switches another field off, and the feed password, which goes to the secret store while the user
// name goes to the layout file.
TEST_F(SettingsSheet, QuotesPageTakesTypedValuesAndKeepsThePasswordOutOfTheFile) {
  // These three settings decide how the page opens: the precision shown, the model that has steps
  // to set, and the server's rates, which disable the rate button.
  m_global->Settings.General.Precision = 4;
  m_global->Settings.General.GreekModel = 1;
  m_global->Settings.General.ServerIntRates = true;
  // The threshold is typed with whatever grouping sign is in force, so the test does not depend on
  // the machine's locale. With a comma the text is "2,500,000", and the file must hold "2500000".
  const char sep = GetDisplaySeparators().thousands;
  RunSheet([&](CPropertySheet& sheet) {
    CGsQuotesPg& page = OpenQuotesPage(sheet);
    CString precision;
    page.GetDlgItemText(CGsQuotesPg::kPrecision, precision);
    EXPECT_EQ(precision, "4");
    // The server's rates leave the rate button asleep; the first model leaves no steps to set.
    EXPECT_FALSE(page.GetDlgItem(CGsQuotesPg::kEditRates)->IsWindowEnabled());
    EXPECT_TRUE(page.GetDlgItem(CGsQuotesPg::kBinomSteps)->IsWindowEnabled());
    auto* model = static_cast<CComboBox*>(page.GetDlgItem(CGsQuotesPg::kGreekModel));
    // Goes from the model with steps to the first one. SetCurSel alone is silent, so the message
    // after it is what makes the page disable the steps field.
    model->SetCurSel(0);
    page.SendMessage(WM_COMMAND, MAKEWPARAM(CGsQuotesPg::kGreekModel, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(model->GetSafeHwnd()));
    EXPECT_FALSE(page.GetDlgItem(CGsQuotesPg::kBinomSteps)->IsWindowEnabled());
    page.CheckDlgButton(CGsQuotesPg::kVolThousands, BST_CHECKED);
    CString threshold;
    threshold.Format("2%c500%c000", sep, sep);
    page.SetDlgItemText(CGsQuotesPg::kVolThreshold, threshold);
    // The field is disabled at this point, yet its text can still be set from code, and OK takes
    // it: "50" is expected in the file although the chosen model does not use it.
    page.SetDlgItemText(CGsQuotesPg::kBinomSteps, "50");
    page.CheckDlgButton(CGsQuotesPg::kFeedQuotes, BST_CHECKED);
    page.SetDlgItemText(CGsQuotesPg::kFeedUser, "feeduser");
    page.SetDlgItemText(CGsQuotesPg::kFeedPassword, "s3cret");
    Click(&sheet, IDOK);
  });
  EXPECT_EQ(Stored("General", "Precision"), "4");
  EXPECT_EQ(Stored("General", "VolThreshold"), "2500000");
  EXPECT_EQ(Stored("General", "GreekModel"), "0");
  EXPECT_EQ(Stored("General", "BinomSteps"), "50");
  EXPECT_EQ(Stored("General", "ESignalUsername"), "feeduser");
  EXPECT_EQ(m_global->Settings.General.ESignalPassword, "s3cret");
  EXPECT_EQ(Stored("General", "ESignalPassword"), "<none>");
  CString kept;
  ASSERT_TRUE(m_global->Settings.GetSecretStore().Load(CAppSettings::kFeedPasswordSecret, kept));
  EXPECT_EQ(kept, "s3cret");
}

// Two different tables are prepared, so that the result tells which one was taken. Reload in the
// rates dialog copies the server's table over the user's, and the sheet's OK makes it the user's
// own, in memory and on disk.
TEST_F(SettingsSheet, TheRateButtonEditsTheUsersOwnTableWhichOkWrites) {
  // The rate button is enabled only while the server's rates are not in use; with true here the
  // ASSERT on the button below would stop the callback.
  m_global->Settings.General.ServerIntRates = false;
  m_global->GetInterestRates() = {{"202601", 0.01}};
  m_global->Cache.GetServerRates() = {{"202612", 0.05}};
  RunSheet([&](CPropertySheet& sheet) {
    CGsQuotesPg& page = OpenQuotesPage(sheet);
    ASSERT_TRUE(page.GetDlgItem(CGsQuotesPg::kEditRates)->IsWindowEnabled());
    // The server's table taken as the start of the user's own.
    m_dialogs.OnNextDialog([&](CWnd* rates) {
      // This script is for the dialog inside the sheet. It has to be registered before the rate
      // button is clicked, because that click does not return until the rates dialog has closed.
      Click(rates, CInterestRateDlg::kReload);
      Click(rates, IDOK);
    });
    Click(&page, CGsQuotesPg::kEditRates);
    Click(&sheet, IDOK);
  });
  // The table is replaced and not merged: the user's 202601 entry is gone and only the server's
  // 202612 at 0.05 is left.
  EXPECT_EQ(m_global->GetInterestRates(), (std::map<CString, double>{{"202612", 0.05}}));
  EXPECT_DOUBLE_EQ(m_global->Cache.GetModelRate("202612"), 0.05);
  // The file holds the same table.
  m_global->GetInterestRates().clear();
  // The table was emptied just before, so whatever it holds after this load can only have come
  // from the file.
  m_global->Settings.LoadInterestRates();
  EXPECT_EQ(m_global->GetInterestRates(), (std::map<CString, double>{{"202612", 0.05}}));
}

// The Defaults button resets the page's own keys but not the rate table, which is edited in a
// dialog of its own. The one entry set here has to come through unchanged.
TEST_F(SettingsSheet, QuotesDefaultsLeaveTheRatesAlone) {
  m_global->GetInterestRates() = {{"202601", 0.01}};
  RunSheet([&](CPropertySheet& sheet) {
    CGsQuotesPg& page = OpenQuotesPage(sheet);
    // Typed so that Defaults has something to undo: the file must hold 30 for the steps afterwards
    // and not 12.
    page.SetDlgItemText(CGsQuotesPg::kBinomSteps, "12");
    Click(&page, CGsQuotesPg::kDefaults);
    Click(&sheet, IDOK);
  });
  EXPECT_EQ(Stored("General", "VolThreshold"), "1000000");
  EXPECT_EQ(Stored("General", "BinomSteps"), "30");
  EXPECT_EQ(Stored("General", "Precision"), "2");
  EXPECT_EQ(m_global->GetInterestRates(), (std::map<CString, double>{{"202601", 0.01}}));
}

// Copies a string list into a vector, so that a whole list can be compared, order included, in one
// expectation.
std::vector<CString> Texts(const CStringList& list) {
  std::vector<CString> texts;
  // GetNext returns the entry at pos and moves pos on, leaving it null after the last one. An
  // empty list starts with a null position, so the loop does not run and the result is empty.
  for (auto pos = list.GetHeadPosition(); pos;) texts.push_back(list.GetNext(pos));
  return texts;
}

// The lists are stored as IOC, DAY while the page lists DAY first. A list that comes back as IOC,
// DAY was therefore not touched by the page, and one that comes back as DAY, IOC was rebuilt from
// it.
TEST_F(SettingsSheet, PriceTypesKeepTheTickedEntriesInPageOrder) {
  using Texts_t = std::vector<CString>;
  const CString mtl = LoadResText(3065);  // offered only in some regions; this station is not
  // One row per way to leave the page. shown says whether the page is opened, work what is done on
  // it (null for nothing), and tifs and prices are the two lists expected in the settings after
  // OK.
  struct SCase {
    const char* name;
    bool shown;
    std::function<void(CPriceTypesPg&)> work;
    Texts_t tifs;
    Texts_t prices;
  };
  // Finds the entry by its text, so the cases do not rely on row numbers. The ASSERT stops before
  // a check is set on row -1 if the page does not offer that text.
  const auto tick = [](CPriceTypesPg& page, int box, const char* text, int check) {
    auto& list = *static_cast<CCheckListBox*>(page.GetDlgItem(box));
    const int row = list.FindStringExact(-1, text);
    ASSERT_GE(row, 0) << text;
    list.SetCheck(row, check);
  };
  // In the third case IOC is cleared and FOK ticked, which gives DAY, FOK. In the last case both
  // stored entries are cleared and the list ends up empty, while the prices, not touched, stay as
  // the page showed them.
  const SCase cases[] = {
      {"never shown: the lists come back as stored",
       false,
       nullptr,
       {"IOC", "DAY"},
       {"(Bid)", mtl}},
      {"shown and left: page order, the unusable entry gone",
       true,
       nullptr,
       {"DAY", "IOC"},
       {"(Bid)"}},
      {"IOC off and FOK on",
       true,
       [&](CPriceTypesPg& page) {
         tick(page, CPriceTypesPg::kTifs, "IOC", 0);
         tick(page, CPriceTypesPg::kTifs, "FOK", 1);
       },
       {"DAY", "FOK"},
       {"(Bid)"}},
      {"nothing ticked",
       true,
       [&](CPriceTypesPg& page) {
         tick(page, CPriceTypesPg::kTifs, "IOC", 0);
         tick(page, CPriceTypesPg::kTifs, "DAY", 0);
       },
       {},
       {"(Bid)"}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CAppSettings& settings = m_global->Settings;
    // Both lists are built again for each case, because the OK of the case before has already
    // rewritten them.
    settings.TifList.RemoveAll();
    settings.TifList.AddTail("IOC");
    settings.TifList.AddTail("DAY");
    settings.PriceList.RemoveAll();
    settings.PriceList.AddTail("(Bid)");
    settings.PriceList.AddTail(mtl);
    RunSheet([&](CPropertySheet& sheet) {
      auto& page = static_cast<COeSettingsSheet&>(sheet).m_priceTypesPage;
      if (c.shown) {
        ASSERT_TRUE(sheet.SetActivePage(&page));
        if (c.work) c.work(page);
      }
      Click(&sheet, IDOK);
    });
    EXPECT_EQ(Stored("VUR-PriceTypes", "Tifs").IsEmpty(), c.tifs.empty());
    EXPECT_EQ(Texts(settings.TifList), c.tifs);
    EXPECT_EQ(Texts(settings.PriceList), c.prices);
  }
}

// Goes through the notifications page twice. First the page refuses a sound that has no file and
// carries a hidden row through unchanged; then Defaults clears everything, the hidden row
// included.
TEST_F(SettingsSheet, NotificationsNeedASoundFileAndCarryTheDeskRowThrough) {
  GeneralKeys& general = m_global->Settings.General;
  general.TradeWavFile = "/home/desk/sounds/fill.wav";
  general.DeskSound = true;
  general.DeskWavFile = "/home/desk/sounds/desk.wav";
  RunSheet([&](CPropertySheet& sheet) {
    CGsNotifPg& page = static_cast<COeSettingsSheet&>(sheet).m_notifPage;
    ASSERT_TRUE(sheet.SetActivePage(&page));
    CString label;
    page.GetDlgItemText(CGsNotifPg::kTradeFile, label);
    EXPECT_EQ(label, "fill.wav");
    // The desk row is hidden here, so the trader can neither see nor change it. Its stored values
    // must still reach the file as they were, which the checks after the run confirm.
    EXPECT_FALSE(page.GetDlgItem(CGsNotifPg::kDeskSound)->IsWindowVisible());
    // The mail sound without a file keeps the trader on the page, at the mail's browse button.
    Click(&page, CGsNotifPg::kMailSound);
    EXPECT_TRUE(page.GetDlgItem(CGsNotifPg::kMailBrowse)->IsWindowEnabled());
    // The box is announced before OK is pressed, since it opens while the click is still being
    // handled. The text given is only a part of the message.
    m_dialogs.ExpectMessageBox(IDOK, "sound file for mail");
    Click(&sheet, IDOK);
    // The first OK was refused: the sheet is still open on this page, and the focus is on the
    // button that would mend the refusal.
    EXPECT_EQ(sheet.GetActivePage(), &page);
    EXPECT_EQ(CWnd::GetFocus(), page.GetDlgItem(CGsNotifPg::kMailBrowse));
    // The second click on the mail sound takes the tick away again. Nothing is then wrong, and the
    // following OK closes the sheet.
    Click(&page, CGsNotifPg::kMailSound);
    Click(&sheet, IDOK);
  });
  // The label showed only "fill.wav", but the full path has to be stored. A page that wrote back
  // its label would lose the folder.
  EXPECT_EQ(Stored("General", "TradeWavFile"), "/home/desk/sounds/fill.wav");
  EXPECT_EQ(Stored("General", "DeskSound"), "1");
  EXPECT_EQ(Stored("General", "DeskWavFile"), "/home/desk/sounds/desk.wav");
  EXPECT_EQ(Stored("General", "MailSound"), "0");

  // Defaults: everything off but the four boxes, the files and the desk row cleared.
  RunSheet([&](CPropertySheet& sheet) {
    CGsNotifPg& page = static_cast<COeSettingsSheet&>(sheet).m_notifPage;
    ASSERT_TRUE(sheet.SetActivePage(&page));
    Click(&page, CGsNotifPg::kDefaults);
    Click(&sheet, IDOK);
  });
  // The four boxes that Defaults leaves on are kept in another section than the sounds, so one
  // button has to reach keys of both.
  for (const char* key : {"RejectBox", "AlertBox", "PriceChangeBox", "AcctStatusBox"}) {
    EXPECT_EQ(Stored("VUR-Misc", key), "1") << key;
  }
  EXPECT_EQ(Stored("General", "DeskSound"), "0");
  EXPECT_EQ(Stored("General", "TradeWavFile"), "");
}

// Visiting the quotes page and pressing OK is not enough to reprice. The steps start at 30; typing
// 30 again leaves the pricing time alone, and typing 50 moves it.
TEST_F(SettingsSheet, OnlyAChangedPricingModelRepricesTheOptions) {
  m_global->Settings.General.GreekModel = 1;
  m_global->Settings.General.BinomSteps = 30;
  struct SCase {
    const char* name;
    const char* steps;
    bool repriced;
  };
  for (const SCase& c : {SCase{"steps kept", "30", false}, SCase{"steps changed", "50", true}}) {
    SCOPED_TRACE(c.name);
    // Moves the test's clock on before each run. If the clock stood still, a repricing could stamp
    // the same time as before and look as if it had not happened.
    Advance(1000);
    const OrvTime before = m_global->Cache.GetPricingTime();
    RunSheet([&](CPropertySheet& sheet) {
      CGsQuotesPg& page = OpenQuotesPage(sheet);
      page.SetDlgItemText(CGsQuotesPg::kBinomSteps, c.steps);
      Click(&sheet, IDOK);
    });
    // A full repricing stamps the pricing clock.
    EXPECT_EQ(m_global->Cache.GetPricingTime() != before, c.repriced);
  }
}

// The list has two entries but the setting is a number that starts at 1: the first entry is stored
// as 1 and the second as 2. The closing price option belongs to the second entry only.
TEST_F(SettingsSheet, GeneralPageValuesStocksByTheEntryLeftChosen) {
  m_global->Settings.LoadAll(false);
  struct SCase {
    const char* name;
    int choose;  // -1: the page is not opened
    const char* unrealPrice;
    const char* useClosePrice;
    unsigned recalculations;
  };
  const SCase cases[] = {
      {"never opened: the stored method stays", -1, "1", "1", 0},
      {"first entry: bid/ask, the closing price dropped", 0, "1", "0", 0},
      {"second entry: the last trade, with its closing price", 1, "2", "1", 1},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the first method with the closing price on, because the OK of the case
    // before may have changed both.
    m_global->Settings.General.UnrealPrice = 1;
    m_global->Settings.General.UseClosePrice = true;
    const unsigned before = Recalculations();
    RunSheet([&](CPropertySheet& sheet) {
      if (c.choose >= 0) {
        CGsGeneralPg& page = OpenGeneralPage(sheet);
        auto* method = static_cast<CComboBox*>(page.GetDlgItem(CGsGeneralPg::kUnrealPrice));
        EXPECT_EQ(method->GetCurSel(), 0);
        // Under the first method the box is disabled but keeps its tick, so the tick is still
        // there when the second method enables it again.
        EXPECT_FALSE(page.GetDlgItem(CGsGeneralPg::kUseClosePrice)->IsWindowEnabled());
        EXPECT_EQ(page.IsDlgButtonChecked(CGsGeneralPg::kUseClosePrice), BST_CHECKED);
        // The second entry is chosen first in both opened cases, to see the box wake up. The
        // case's own choice comes after it, so the first case goes there and back and must end
        // like a choice never changed.
        Choose(page, CGsGeneralPg::kUnrealPrice, 1);
        EXPECT_TRUE(page.GetDlgItem(CGsGeneralPg::kUseClosePrice)->IsWindowEnabled());
        Choose(page, CGsGeneralPg::kUnrealPrice, c.choose);
      }
      Click(&sheet, IDOK);
    });
    EXPECT_EQ(Stored("General", "UnrealPrice"), c.unrealPrice);
    // Leaving the first entry chosen writes 0 although the box was ticked all the time; the tick
    // counts only under the second entry. A page that was never opened leaves the stored 1 alone.
    EXPECT_EQ(Stored("General", "UseClosePrice"), c.useClosePrice);
    // A changed valuation recalculates every account, once.
    EXPECT_EQ(Recalculations() - before, c.recalculations);
  }
}

// Each refusal must leave the sheet open on the page, put the focus on the control at fault and
// change neither file nor settings. The layout case has a good delimiter, so that only the lack of
// a chosen layout can be refused.
TEST_F(SettingsSheet, GeneralPageRefusesABadDelimiterAndAStartWithoutALayout) {
  m_global->Settings.LoadAll(false);
  struct SCase {
    const char* delimiter;
    bool withLayout;
    const char* refusal;  // null: accepted
    int focus;
  };
  const SCase cases[] = {
      {",", false, nullptr, 0},
      {";", false, nullptr, 0},
      {"~", false, "Delimiter cannot be '~' or '='.", CGsGeneralPg::kDelimiter},
      {"=", false, "Delimiter cannot be '~' or '='.", CGsGeneralPg::kDelimiter},
      {"", false, "Please enter a delimiter.", CGsGeneralPg::kDelimiter},
      {",", true, "Choose the layout to start with", CGsGeneralPg::kChooseLayout},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(CString(c.delimiter) + (c.withLayout ? " with a layout" : ""));
    // Set anew for each case to a sign that no case types. After a refusal the settings must still
    // hold it; after an accepted OK they must not.
    m_global->Settings.General.Delimiter = "|";
    // The file keeps what the earlier accepted cases wrote. After "," and ";" it holds ";", and
    // each refused case must leave exactly that, so the value is read before the run and not
    // assumed.
    const CString before =
        GetProfileText(CAppSettings::kGlobalFile, "General", "Delimiter", "<none>");
    RunSheet([&](CPropertySheet& sheet) {
      CGsGeneralPg& page = OpenGeneralPage(sheet);
      page.SetDlgItemText(CGsGeneralPg::kDelimiter, c.delimiter);
      if (c.withLayout) {
        // Selects the start with a layout without choosing one, which is the state the page must
        // not accept.
        page.CheckRadioButton(CGsGeneralPg::kNoLayout, CGsGeneralPg::kWithLayout,
                              CGsGeneralPg::kWithLayout);
      }
      if (c.refusal) m_dialogs.ExpectMessageBox(IDOK, c.refusal);
      Click(&sheet, IDOK);
      // An accepted OK has already ended the sheet, so the rest, which looks at the open page, is
      // only for the refused cases.
      if (!c.refusal) return;
      EXPECT_EQ(sheet.GetActivePage(), &page);
      EXPECT_EQ(CWnd::GetFocus(), page.GetDlgItem(c.focus));
      // A refused sheet is still running. Without this Cancel the command would not return.
      Click(&sheet, IDCANCEL);
    });
    EXPECT_EQ(GetProfileText(CAppSettings::kGlobalFile, "General", "Delimiter", "<none>"),
              c.refusal ? before : CString(c.delimiter));
    EXPECT_EQ(m_global->Settings.General.Delimiter, c.refusal ? "|" : c.delimiter);
  }
  // A second character cannot be typed.
  RunSheet([&](CPropertySheet& sheet) {
    CGsGeneralPg& page = OpenGeneralPage(sheet);
    // The length is limited by the control itself, so the page's own checks only have to deal with
    // an empty text or a single character.
    EXPECT_EQ(static_cast<CEdit*>(page.GetDlgItem(CGsGeneralPg::kDelimiter))->GetLimitText(), 1u);
    Click(&sheet, IDCANCEL);
  });
}

// Runs once as a single instance and once as one of several. The starting layout goes to the
// "General" section in the first case and to the instance's own section in the second; the caption
// colour is stored and used only in the second.
TEST_F(SettingsSheet, GeneralPageStartingLayoutAndCaptionColoursPerInstance) {
  m_global->Settings.LoadAll(false);
  struct SCase {
    bool multi;
    bool listOrderEntry;
    const char* section;  // where the starting layout goes
  };
  const SCase cases[] = {{false, false, "General"}, {true, true, "Desk 2"}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.multi ? "several instances" : "one instance");
    m_global->CmdLine.Multi = c.multi;
    m_global->CmdLine.ListOE = c.listOrderEntry;
    // The instance's section is named in both cases, so that the single instance shows that it
    // does not use it.
    m_global->Settings.InstanceSection = "Desk 2";
    // The absolute path matters because the stored value is compared in full. The file is really
    // created, with a section line in it, before the dialog's answer names it.
    const std::filesystem::path file = std::filesystem::absolute("Morning.lyt");
    { std::ofstream(file) << "[General]\n"; }
    const CString layout = file.string().c_str();
    RunSheet([&](CPropertySheet& sheet) {
      CGsGeneralPg& page = OpenGeneralPage(sheet);
      EXPECT_EQ(page.GetDlgItem(CGsGeneralPg::kActiveColour)->IsWindowVisible(), c.multi);
      EXPECT_EQ(static_cast<CComboBox*>(page.GetDlgItem(CGsGeneralPg::kOeWnd))->GetCount(),
                c.listOrderEntry ? 2 : 1);
      // The file dialog opens inside the click on the next line, so its answer has to be ready by
      // then.
      m_dialogs.AnswerNextFileDialog(layout);
      Click(&page, CGsGeneralPg::kChooseLayout);
      CString name;
      page.GetDlgItemText(CGsGeneralPg::kLayoutName, name);
      EXPECT_EQ(name, "Morning.lyt");
      // Choosing a file also switches the radio button to the start with a layout; the trader does
      // not have to do both.
      EXPECT_EQ(page.IsDlgButtonChecked(CGsGeneralPg::kWithLayout), BST_CHECKED);
      // Done even when the button is hidden. With one instance the colour set here must not get
      // out: the values file has no such key afterwards, and the settings do not take it either.
      static_cast<CColourButton*>(page.GetDlgItem(CGsGeneralPg::kActiveColour))
          ->SetColor(RGB(0, 128, 0));
      Click(&sheet, IDOK);
    });
    EXPECT_EQ(Values(c.section, "StartingLayout"), layout);
    // The colour is stored as three decimal numbers, red, green and blue, with spaces between
    // them: RGB(0, 128, 0) becomes "0 128 0".
    EXPECT_EQ(Values("Desk 2", "ActiveColor"), c.multi ? "0 128 0" : "<none>");
    EXPECT_EQ(m_global->Settings.ActiveColor == RGB(0, 128, 0), c.multi);
    // The main window's caption takes the instance's colour.
    CSingleLineCaption* caption = MainFrame().GetCustomCaption();
    // The custom caption may be null, and the first half of the condition covers that; the result
    // is then false, as the single instance expects.
    EXPECT_EQ(caption && caption->GetBackground()->GetActiveColor() == RGB(0, 128, 0), c.multi);
    // Defaults start without a layout again.
    RunSheet([&](CPropertySheet& sheet) {
      CGsGeneralPg& page = OpenGeneralPage(sheet);
      EXPECT_EQ(page.IsDlgButtonChecked(CGsGeneralPg::kWithLayout), BST_CHECKED);
      Click(&page, CGsGeneralPg::kDefaults);
      EXPECT_EQ(page.IsDlgButtonChecked(CGsGeneralPg::kNoLayout), BST_CHECKED);
      Click(&sheet, IDOK);
    });
    // Defaults leave the key in the file with an empty text, which stands for a start without a
    // layout.
    EXPECT_EQ(Values(c.section, "StartingLayout"), "");
    // Both files are removed so that the next case does not find the section, colour or layout of
    // this one.
    std::filesystem::remove(LocalFilePath(CAppSettings::kValuesFile).Str());
    std::filesystem::remove(file);
  }
}

// The country code goes to the global file and the toggle key to the layout file, and one OK
// writes both. The second run opens the page on the new code and leaves it, which must neither
// announce anything nor lose the key.
TEST_F(SettingsSheet, GeneralPageAnnouncesANewCountryOnceAndKeepsTheToggleKey) {
  m_global->Settings.LoadAll(false);
  m_global->Settings.General.CountryCode = "US";
  RunSheet([&](CPropertySheet& sheet) {
    CGsGeneralPg& page = OpenGeneralPage(sheet);
    CString code;
    page.GetDlgItemText(CGsGeneralPg::kCountryCode, code);
    EXPECT_EQ(code, "US");
    page.SetDlgItemText(CGsGeneralPg::kCountryCode, "CA");
    // The key is stored as its code in decimal, and 'Q' is 81. The modifier 2 goes to a key of its
    // own.
    static_cast<CHotKeyCtrl*>(page.GetDlgItem(CGsGeneralPg::kToggleHotKey))->SetHotKey('Q', 2);
    // Announced once, the language being the same.
    m_dialogs.ExpectMessageBox(IDOK, "country code");
    Click(&sheet, IDOK);
  });
  EXPECT_EQ(GetProfileText(CAppSettings::kGlobalFile, "General", "CountryCode", "<none>"), "CA");
  EXPECT_EQ(Stored("ZevIdav", "ToggleHKCode"), "81");
  EXPECT_EQ(Stored("ZevIdav", "ToggleHKModifier"), "2");
  // Opened again: the new code shown, nothing announced (a box would be unscripted).
  RunSheet([&](CPropertySheet& sheet) {
    CGsGeneralPg& page = OpenGeneralPage(sheet);
    CString code;
    page.GetDlgItemText(CGsGeneralPg::kCountryCode, code);
    EXPECT_EQ(code, "CA");
    Click(&sheet, IDOK);
  });
  // The second OK wrote the page back with the key only shown in its control, so the control has
  // to hand back what it was given.
  EXPECT_EQ(Stored("ZevIdav", "ToggleHKCode"), "81");
}

// One number holds quantity and unit together: 50 is fifty percent, -200 is two hundred shares.
// Each case checks how the stored number is shown, then types or leaves it, and then looks at what
// is written or which message refuses it.
TEST_F(SettingsSheet, OrderDefaultsQuantitiesAreCheckedInTheirUnit) {
  const CString nextMultiple = LoadResText(2819);
  struct SCase {
    const char* name;
    int storedClose;
    int shownUnit;
    const char* shownClose;
    std::function<void(CGenVurPage&)> work;
    // The refusal is given as the number of a text resource, and the whole text is loaded for the
    // comparison, so the case does not repeat its wording.
    UINT refusal;  // 0: accepted
    const char* qtyToClose;
    const char* qtyToInc;
  };
  // Builds the step for a case: set one field's text. The text is kept as a pointer only, so it
  // has to outlive the cases, which literals and the nextMultiple string above both do.
  const auto type = [](int id, const char* text) {
    return [id, text](CGenVurPage& page) { page.SetDlgItemText(id, text); };
  };
  // The percent is tested at its edges: 0 and 101 are refused, 100 passes. A stored 0 opens as
  // shares and is refused because it closes nothing. The step's special text is stored as -1,
  // while a typed step of 0 is refused.
  const SCase cases[] = {
      {"a percent", 50, CGenVurPage::kPercent, "50", nullptr, 0, "50", "100"},
      {"shares", -200, CGenVurPage::kShares, "200", nullptr, 0, "-200", "100"},
      {"no shares", 0, CGenVurPage::kShares, "0", nullptr, 2828, nullptr, nullptr},
      {"percent 0", 50, CGenVurPage::kPercent, "50", type(CGenVurPage::kQtyToClose, "0"), 2827,
       nullptr, nullptr},
      {"percent 101", 50, CGenVurPage::kPercent, "50", type(CGenVurPage::kQtyToClose, "101"), 2827,
       nullptr, nullptr},
      {"percent 100", 50, CGenVurPage::kPercent, "50", type(CGenVurPage::kQtyToClose, "100"), 0,
       "100", "100"},
      {"the next multiple", 50, CGenVurPage::kPercent, "50",
       type(CGenVurPage::kQtyStep, nextMultiple.GetString()), 0, "50", "-1"},
      {"a step of 0", 50, CGenVurPage::kPercent, "50", type(CGenVurPage::kQtyStep, "0"), 2829,
       nullptr, nullptr},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    m_global->Settings.LoadAll(false);
    m_global->Settings.VurGeneral.QtyToClose = c.storedClose;
    // Off, so that changed defaults do not bring up the question about open order windows, which
    // these cases have not scripted.
    m_global->Settings.VurGeneral.Propagate = false;
    m_global->Settings.VurGeneral.QtyToInc = 100;
    // What the file holds before the run, because a refused case must leave it so, whatever an
    // earlier case wrote.
    const CString closeBefore = Stored("VUR-General", "QtyToClose");
    RunSheet([&](CPropertySheet& sheet) {
      auto& page = static_cast<COeSettingsSheet&>(sheet).m_orderDefaultsPage;
      ASSERT_TRUE(sheet.SetActivePage(&page));
      EXPECT_EQ(static_cast<CComboBox*>(page.GetDlgItem(CGenVurPage::kCloseUnit))->GetCurSel(),
                c.shownUnit);
      CString shown;
      page.GetDlgItemText(CGenVurPage::kQtyToClose, shown);
      EXPECT_EQ(shown, c.shownClose);
      if (c.work) c.work(page);
      if (c.refusal) m_dialogs.ExpectMessageBox(IDOK, LoadResText(c.refusal));
      Click(&sheet, IDOK);
      if (c.refusal) Click(&sheet, IDCANCEL);
    });
    // Cases that are refused have no expected text (null), and it is read only in the branch for
    // accepted ones. The same goes for the step below.
    EXPECT_EQ(Stored("VUR-General", "QtyToClose"), c.refusal ? closeBefore : CString(c.qtyToClose));
    if (!c.refusal) {
      EXPECT_EQ(Stored("VUR-General", "QtyToInc"), c.qtyToInc);
    }
  }
}

// A pre-market price that is left empty takes over the whole regular price: choice, offset and
// stop. One that is filled in stays as it is. The second run checks what the Defaults button puts
// in place.
TEST_F(SettingsSheet, OrderDefaultsPreMarketPricesAndDefaults) {
  m_global->Settings.LoadAll(false);
  // A reference into the live settings, so the expectations after the run read what OK put there
  // and not an old copy.
  VurGeneralKeys& general = m_global->Settings.VurGeneral;
  // Nothing is pushed to open windows, so nothing is asked.
  general.Propagate = false;
  general.BuyPrice = LoadResText(2704);
  general.BuyInc = 0.05;
  general.BuyStp = 1;
  // The last trade is no pre-market choice: the field opens empty and the regular price serves.
  general.BuyPricePre = LoadResText(2702);
  general.SellPricePre = LoadResText(2703);
  general.SellIncPre = -0.1;
  m_global->Settings.Misc.TrailInc = 0.25;
  RunSheet([&](CPropertySheet& sheet) {
    auto& page = static_cast<COeSettingsSheet&>(sheet).m_orderDefaultsPage;
    ASSERT_TRUE(sheet.SetActivePage(&page));
    // The shown text joins choice and offset with the sign as a word of its own and without the
    // leading zero: 0.05 becomes " + .05" and -0.1 becomes " - .1".
    EXPECT_EQ(page.PriceText(CGenVurPage::kBuy), LoadResText(2704) + " + .05");
    EXPECT_EQ(page.PriceText(CGenVurPage::kBuyPre), "");
    EXPECT_EQ(page.PriceText(CGenVurPage::kSellPre), LoadResText(2703) + " - .1");
    Click(&sheet, IDOK);
  });
  // The empty pre-market buy field took the regular buy price, its offset of 0.05 and its stop 1.
  // The pre-market sell price was usable and keeps its own -0.1.
  EXPECT_EQ(general.BuyPricePre, LoadResText(2704));
  EXPECT_DOUBLE_EQ(general.BuyIncPre, 0.05);
  EXPECT_EQ(general.BuyStpPre, 1);
  EXPECT_EQ(Stored("VUR-General", "BuyStpPre"), "1");
  EXPECT_DOUBLE_EQ(general.SellIncPre, -0.1);
  EXPECT_EQ(Stored("VUR-Misc", "TrailInc"), "0.25");

  // Defaults: a trailing step of 0 although an absent key reads 0.25.
  RunSheet([&](CPropertySheet& sheet) {
    auto& page = static_cast<COeSettingsSheet&>(sheet).m_orderDefaultsPage;
    ASSERT_TRUE(sheet.SetActivePage(&page));
    Click(&page, CGenVurPage::kDefaults);
    // Defaults push changed defaults again, so the user is asked.
    m_dialogs.ExpectMessageBox(IDNO, "order windows");
    Click(&sheet, IDOK);
  });
  EXPECT_EQ(m_global->Settings.Misc.TrailInc, 0.0);
  // The 0 has to be in the file in so many words. If the key were left out because of its value,
  // the next load would bring back 0.25.
  EXPECT_EQ(Stored("VUR-Misc", "TrailInc"), "0");
  // Negative again means shares, so the default is to close a thousand shares and not a
  // percentage.
  EXPECT_EQ(Stored("VUR-General", "QtyToClose"), "-1000");
  EXPECT_EQ(Stored("VUR-General", "BuyPrice"), LoadResText(2704));
  EXPECT_EQ(Stored("VUR-General", "BuyStp"), "0");
}

// Drives the page alone in a plain property sheet: Load fills the page, DoModal shows it, and Take
// reads it back. The list shows two entries, so the place of an entry and its number differ, and
// the page has to translate in both directions.
TEST_F(SettingsSheet, OrderDefaultStopListsKeepTheNumberOfTheirText) {
  // Station type 'L' has no plain stop: the synthetic stop is the list's second entry, yet its
  // number stays 2.
  CGenVurPage page(true, true, false);
  VurGeneralKeys general;
  MiscKeys misc;
  // The page checks its quantities and prices on OK, so the fields it looks at need usable values,
  // although the test is only about the stop.
  general.QtyToOpen = 100;
  general.QtyToClose = -100;
  general.QtyToInc = 100;
  general.BuyPrice = general.BuyPricePre = LoadResText(2704);
  general.SellPrice = general.SellPricePre = LoadResText(2703);
  general.BuyStp = 2;
  general.FlatPrice = LoadResText(2821);
  page.Load(general, misc);
  CPropertySheet sheet("Settings", &MainFrame());
  sheet.AddPage(&page);
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto& stops = *static_cast<CComboBox*>(page.GetDlgItem(CGenVurPage::kBuyStop));
    // Two entries, the empty one and the synthetic stop. The stored number 2 must select the entry
    // at place 1; used directly as a place it would point behind the end of the list.
    ASSERT_EQ(stops.GetCount(), 2);
    CString chosen;
    stops.GetLBText(stops.GetCurSel(), chosen);
    EXPECT_EQ(chosen, LoadResText(2824));
    Click(dialog, IDOK);
  });
  ASSERT_EQ(sheet.DoModal(), IDOK);
  // The values are taken after the sheet has closed, so the page must have copied them from its
  // controls into its members when OK was accepted.
  page.Take(general, misc);
  // Still 2 and not 1, the place in the list. A wrong translation would turn a synthetic stop into
  // a plain one the next time the settings are read.
  EXPECT_EQ(general.BuyStp, 2);
  EXPECT_EQ(general.BuyStpPre, 0);
}

// Order defaults a page opens with before a case changes one of them.
VurGeneralKeys OpenedOrderDefaults() {
  // Fields not set here keep the values the structure starts with. The closing quantity is
  // positive and so a percent, and the buy offset is 0.01, so that an offset of 0.02 or 0.25
  // counts as a change.
  VurGeneralKeys general;
  general.QtyToOpen = 100;
  general.QtyToClose = 50;
  general.QtyToInc = 100;
  general.BuyPrice = general.BuyPricePre = "(Ask)";
  general.SellPrice = general.SellPricePre = "(Bid)";
  general.BuyInc = 0.01;
  general.FlatPrice = "Send Order";
  return general;
}

// ChangedDefaults compares the page's members with what Load gave it, and no window is needed.
// Choice, offset and stop of one price share a bit, and so do the closing quantity and its unit,
// since each group is one default to the order windows.
TEST_F(SettingsSheet, EachChangedOrderDefaultSetsItsOwnBit) {
  const VurGeneralKeys general = OpenedOrderDefaults();
  MiscKeys misc;
  using P = CGenVurPage;
  struct SCase {
    const char* name;
    std::function<void(P&)> change;
    std::uint32_t bits;
  };
  // Text is compared with its case, so "send order" against "Send Order" is a change. A NaN offset
  // must count as changed too, although a comparison of the form "difference greater than" would
  // be false for it. The last case shows that bits add up: 0x1 and 0x4000 give 0x4001.
  const SCase cases[] = {
      {"nothing", [](P&) {}, 0},
      {"quantity to open", [](P& p) { p.QtyToOpen = 200; }, 0x1},
      {"flatten price", [](P& p) { p.FlatPrice = "send order"; }, 0x2},
      {"step", [](P& p) { p.QtyStep = "200"; }, 0x4},
      {"quantity to close", [](P& p) { p.QtyToClose = 60; }, 0x8},
      {"its unit", [](P& p) { p.CloseUnit = P::kShares; }, 0x8},
      {"default quantity", [](P& p) { p.DefaultQty = "x"; }, 0x10},
      {"buy price, case only", [](P& p) { p.Prices[P::kBuy].choice = "(ASK)"; }, 0x20},
      {"buy offset", [](P& p) { p.Prices[P::kBuy].offset = 0.02; }, 0x20},
      {"buy offset NaN", [](P& p) { p.Prices[P::kBuy].offset = std::nan(""); }, 0x20},
      {"buy stop", [](P& p) { p.Prices[P::kBuy].stop = 1; }, 0x20},
      {"sell price", [](P& p) { p.Prices[P::kSell].choice = "(Last)"; }, 0x40},
      {"prices as numbers", [](P& p) { p.PriceAsNum = true; }, 0x80},
      {"default prices", [](P& p) { p.PriceDef = true; }, 0x4000},
      {"pre-market buy", [](P& p) { p.Prices[P::kBuyPre].offset = -0.01; }, 0x8000},
      {"pre-market sell", [](P& p) { p.Prices[P::kSellPre].stop = 2; }, 0x10000},
      {"two at once",
       [](P& p) {
         p.QtyToOpen = 300;
         p.PriceDef = true;
       },
       0x4001},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh page for each case; on a shared one the changes of earlier cases would add their
    // bits to later ones.
    CGenVurPage page;
    page.Load(general, misc);
    c.change(page);
    EXPECT_EQ(page.ChangedDefaults().Bits(), c.bits);
  }
}

// Yes, No and Cancel to the question do three things: write and push, write only, and neither.
// Without a change, or with pushing switched off, there must be no question at all.
TEST_F(SettingsSheet, ChangedOrderDefaultsArePushedOnlyWhenTheUserSaysSo) {
  struct SCase {
    const char* name;
    bool propagate;
    const char* qtyToOpen;  // typed on the page; null: the page is not opened
    int answer;             // 0: no question expected
    bool written;
    std::uint32_t pushed;
  };
  const SCase cases[] = {
      {"nothing changed", true, nullptr, 0, true, 0},
      {"changed, pushed", true, "250", IDYES, true, 0x1},
      {"changed, not pushed", true, "250", IDNO, true, 0},
      {"changed, cancelled", true, "250", IDCANCEL, false, 0},
      {"changed, pushing off", false, "250", 0, true, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    m_global->Settings.LoadAll(false);
    m_global->Settings.VurGeneral.QtyToOpen = 100;
    m_global->Settings.VurGeneral.Propagate = c.propagate;
    std::filesystem::remove(LocalFilePath(Layout()).Str());
    // Runs the sheet by COeSettingsSheet::Run and not through RunSheet, because the test needs the
    // returned change, which the menu command does not hand back. The checks and the reset that
    // RunSheet does are therefore repeated after the call.
    m_dialogs.OnNextDialog([&](CWnd* dialog) {
      auto& sheet = *static_cast<COeSettingsSheet*>(dialog);
      if (c.qtyToOpen) {
        ASSERT_TRUE(sheet.SetActivePage(&sheet.m_orderDefaultsPage));
        sheet.m_orderDefaultsPage.SetDlgItemText(CGenVurPage::kQtyToOpen, c.qtyToOpen);
      }
      if (c.answer) m_dialogs.ExpectMessageBox(c.answer, "Apply them to the order windows");
      Click(dialog, IDOK);
    });
    // The result is empty when nothing was written and otherwise says which defaults are to be
    // pushed. Answering Cancel to the question gives the empty result, though the sheet itself was
    // left with OK.
    const std::optional<SSettingsChange> change =
        COeSettingsSheet::Run(SSheetStation::Live(), &MainFrame());
    for (const CString& failure : m_dialogs.Failures()) ADD_FAILURE() << failure.Str();
    EXPECT_FALSE(m_dialogs.HasUnusedScript());
    m_dialogs.Reset();
    ASSERT_EQ(change.has_value(), c.written);
    EXPECT_EQ(Stored("VUR-General", "QtyToOpen"),
              !c.written ? CString("<none>") : CString(c.qtyToOpen ? c.qtyToOpen : "100"));
    if (change) {
      EXPECT_EQ(change->pushedDefaults.Bits(), c.pushed);
    }
  }
}

// The ladder right is bit 12 of the station's features.
constexpr std::uint32_t kLadderRight = 1u << 12;

// Opens the page from stored keys, some of them absent, and reads back what OK makes of them. When
// AfterAction is absent the older AfterPrefill decides: stored as 0 it gives the third entry, and
// when it is absent too the fourth is chosen.
TEST_F(SettingsSheet, LadderPageOpensOnTheStoredChoicesAndStoresItsQuantity) {
  m_global->StationCfg.Features |= kLadderRight;
  ASSERT_TRUE(m_global->IsDomeAllowed());
  struct SCase {
    const char* name;
    const char* afterAction;   // stored; null: absent
    const char* afterPrefill;  // stored; null: absent
    const char* defQty;
    const char* typed;  // typed over the quantity; null: left as shown
    int shownAfterAction;
    const char* shownQty;
    const char* writtenQty;
  };
  // Quantities of 0 and below are shown as "None" and written as 0. A typed number may have spaces
  // around it, " 25 " gives 25, and a text that is no number gives 0 without a refusal.
  const SCase cases[] = {
      {"older key off", nullptr, "0", "5", nullptr, 2, "5", "5"},
      {"older key absent, no quantity", nullptr, nullptr, "0", nullptr, 3, "None", "0"},
      {"negative quantity", "1", nullptr, "-5", nullptr, 1, "None", "0"},
      {"typed with spaces", "0", "1", "1", " 25 ", 0, "1", "25"},
      {"typed no number", "0", "1", "1", "lots", 0, "1", "0"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Deleted for each case, so that a key the case calls absent is really absent and not left
    // from the run before.
    std::filesystem::remove(LocalFilePath(Layout()).Str());
    if (c.afterAction) {
      ASSERT_TRUE(WriteProfileText(Layout(), "VUR-Foe", "AfterAction", c.afterAction));
    }
    if (c.afterPrefill) {
      ASSERT_TRUE(WriteProfileText(Layout(), "VUR-Foe", "AfterPrefill", c.afterPrefill));
    }
    ASSERT_TRUE(WriteProfileText(Layout(), "VUR-Foe", "DefQty", c.defQty));
    ASSERT_TRUE(WriteProfileText(Layout(), "VUR-Foe", "DisplayOrders", "1"));
    ASSERT_TRUE(WriteProfileText(Layout(), "VUR-Foe", "MineCxl", "1"));
    m_global->Settings.LoadAll(false);
    m_global->Settings.VurGeneral.Propagate = false;
    RunSheet([&](CPropertySheet& sheet) {
      CFoePg& page = static_cast<COeSettingsSheet&>(sheet).m_ladderPage;
      ASSERT_TRUE(sheet.SetActivePage(&page));
      auto* after = static_cast<CComboBox*>(page.GetDlgItem(CFoePg::kAfterAction));
      EXPECT_EQ(after->GetCount(), 4);
      EXPECT_EQ(after->GetCurSel(), c.shownAfterAction);
      CString qty;
      page.GetDlgItemText(CFoePg::kDefQty, qty);
      EXPECT_EQ(qty, c.shownQty);
      // Both options are out of reach, and show what they hold.
      for (int id : {CFoePg::kDisplayOrders, CFoePg::kMineCxl}) {
        EXPECT_FALSE(page.GetDlgItem(id)->IsWindowEnabled());
        EXPECT_EQ(page.IsDlgButtonChecked(id), BST_CHECKED);
      }
      if (c.typed) page.SetDlgItemText(CFoePg::kDefQty, c.typed);
      Click(&sheet, IDOK);
    });
    EXPECT_EQ(Stored("VUR-Foe", "DefQty"), c.writtenQty);
    // Whatever decided the choice, the newer key is written with the entry's place, so after one
    // OK the older key is no longer needed to find it.
    EXPECT_EQ(Stored("VUR-Foe", "AfterAction"),
              CString(std::to_string(c.shownAfterAction).c_str()));
    // A visit leaves them as they were.
    EXPECT_EQ(Stored("VUR-Foe", "DisplayOrders"), "1");
    EXPECT_EQ(Stored("VUR-Foe", "MineCxl"), "1");
    EXPECT_EQ(m_global->Settings.Foe.DefQty, OrvAtoi(c.writtenQty));
  }
}

// First the Defaults button, key by key, and then each of the four lists emptied in turn. Each
// empty list must stop OK with its own message and get the focus.
TEST_F(SettingsSheet, LadderPageDefaultsAndTheListsItNeedsChosen) {
  m_global->StationCfg.Features |= kLadderRight;
  m_global->Settings.LoadAll(false);
  m_global->Settings.VurGeneral.Propagate = false;
  // Three values away from the defaults, so that the comparison below would notice if the button
  // left them as they were.
  m_global->Settings.Foe.DefQty = 300;
  m_global->Settings.Foe.LeftClick = 2;
  m_global->Settings.Foe.PriceRecenter = false;
  RunSheet([&](CPropertySheet& sheet) {
    CFoePg& page = static_cast<COeSettingsSheet&>(sheet).m_ladderPage;
    ASSERT_TRUE(sheet.SetActivePage(&page));
    Click(&page, CFoePg::kDefaults);
    EXPECT_EQ(page.IsDlgButtonChecked(CFoePg::kMineCxl), BST_CHECKED);
    Click(&sheet, IDOK);
  });
  const std::pair<const char*, const char*> defaults[] = {
      {"LeftClick", "1"},     {"LastSzDisplay", "1"}, {"DomeConfirm", "0"},   {"CursorClick", "1"},
      {"DisplayOrders", "0"}, {"MineCxl", "1"},       {"PriceRecenter", "1"}, {"RClickCursor", "0"},
      {"DefQty", "10"},       {"AfterAction", "3"},   {"AfterFocus", "0"},    {"PosChg", "1"},
      {"SymAcctChg", "0"},
  };
  for (const auto& [key, value] : defaults) EXPECT_EQ(Stored("VUR-Foe", key), value) << key;

  const std::pair<int, const char*> refusals[] = {
      {CFoePg::kAfterAction, "after an order."},
      {CFoePg::kAfterFocus, "where the focus goes"},
      {CFoePg::kPosChg, "when the position changes."},
      {CFoePg::kSymAcctChg, "when the symbol or account changes."},
  };
  for (const auto& entry : refusals) {
    const int list = entry.first;
    const char* const refusal = entry.second;
    SCOPED_TRACE(refusal);
    RunSheet([&](CPropertySheet& sheet) {
      CFoePg& page = static_cast<COeSettingsSheet&>(sheet).m_ladderPage;
      ASSERT_TRUE(sheet.SetActivePage(&page));
      // Takes the choice away without telling the page; only the check on OK can find it.
      static_cast<CComboBox*>(page.GetDlgItem(list))->SetCurSel(-1);
      m_dialogs.ExpectMessageBox(IDOK, refusal);
      Click(&sheet, IDOK);
      EXPECT_EQ(sheet.GetActivePage(), &page);
      EXPECT_EQ(CWnd::GetFocus(), page.GetDlgItem(list));
      // Guards the line after it: reading the last box of an empty list would crash the test
      // instead of failing it.
      ASSERT_FALSE(m_dialogs.Boxes().empty());
      EXPECT_EQ(m_dialogs.Boxes().back().caption, "Price Ladder");
      Click(&sheet, IDCANCEL);
    });
  }
}

// With the right, the changed quantity is asked about, pushed and written. Without it the same
// change must go nowhere: no question, no bit and no key in the file.
TEST_F(SettingsSheet, TheLadderQuantityIsPushedOnlyWithTheLadderRight) {
  for (const bool right : {true, false}) {
    SCOPED_TRACE(right ? "with the ladder right" : "without");
    // Sets or clears just the one bit, so the station's other rights stay the same in both rounds.
    m_global->StationCfg.Features = right ? (m_global->StationCfg.Features | kLadderRight)
                                          : (m_global->StationCfg.Features & ~kLadderRight);
    std::filesystem::remove(LocalFilePath(Layout()).Str());
    m_global->Settings.LoadAll(false);
    m_global->Settings.VurGeneral.Propagate = true;
    m_dialogs.OnNextDialog([&](CWnd* dialog) {
      auto& sheet = *static_cast<COeSettingsSheet*>(dialog);
      // The sheet has the page as a member in both rounds, but it is added to the sheet, and so
      // gets an index, only with the right.
      EXPECT_EQ(sheet.GetPageIndex(&sheet.m_ladderPage) >= 0, right);
      // The sheet copies the value in whether or not the page is shown.
      sheet.m_ladderPage.ladder.DefQty = 700;
      if (right) m_dialogs.ExpectMessageBox(IDYES, "Apply them to the order windows");
      Click(dialog, IDOK);
    });
    const std::optional<SSettingsChange> change =
        COeSettingsSheet::Run(SSheetStation::Live(), &MainFrame());
    for (const CString& failure : m_dialogs.Failures()) ADD_FAILURE() << failure.Str();
    EXPECT_FALSE(m_dialogs.HasUnusedScript());
    m_dialogs.Reset();
    ASSERT_TRUE(change.has_value());
    // The ladder quantity has a bit of its own, 0x20000, above those of the order defaults page.
    EXPECT_EQ(change->pushedDefaults.Bits(), right ? 0x20000u : 0u);
    EXPECT_EQ(Stored("VUR-Foe", "DefQty"), right ? "700" : "<none>");
  }
}

// DescribeChanges writes one line for each changed default, a text the user has to decide on. The
// cases check the wording, the signs and the order of the lines, again on a page without a window.
TEST_F(SettingsSheet, ThePushQuestionNamesEachChangedDefaultWithItsNewValue) {
  VurGeneralKeys general = OpenedOrderDefaults();
  MiscKeys misc;
  // Starts as true so that a case can switch it off and see "No" in the text.
  general.PriceDef = true;
  using P = CGenVurPage;
  struct SCase {
    const char* name;
    std::function<void(P&)> change;
    const char* lines;
  };
  // A line gives the new value in full and not just the part that changed: a new unit repeats the
  // 50, and a new stop repeats price and offset. An offset of 1e-12 is a change from 0.01 but is
  // shown as none. Stops appear as STP, S-STP and T-STP for 1, 2 and 5.
  const SCase cases[] = {
      {"nothing", [](P&) {}, ""},
      {"quantity to open", [](P& p) { p.QtyToOpen = 250; }, "Quantity to add: 250\n"},
      {"flatten price", [](P& p) { p.FlatPrice = "Stage"; }, "When flat: Stage\n"},
      {"step, next multiple", [](P& p) { p.QtyStep = "Next multiple"; },
       "Quantity step: Next multiple\n"},
      {"closing unit", [](P& p) { p.CloseUnit = P::kShares; },
       "Quantity to close: 50 (Fixed quantity)\n"},
      {"default quantity", [](P& p) { p.DefaultQty = "Closes it"; },
       "With a position: Closes it\n"},
      {"default prices off", [](P& p) { p.PriceDef = false; }, "Use default prices: No\n"},
      {"buy offset and stop",
       [](P& p) {
         p.Prices[P::kBuy].offset = 0.25;
         p.Prices[P::kBuy].stop = 1;
       },
       "Buy price: (Ask) + .25 STP\n"},
      {"sell offset below zero", [](P& p) { p.Prices[P::kSell].offset = -1.5; },
       "Sell price: (Bid) - 1.5\n"},
      {"buy offset within a hair of zero", [](P& p) { p.Prices[P::kBuy].offset = 1e-12; },
       "Buy price: (Ask)\n"},
      {"pre-market stops",
       [](P& p) {
         p.Prices[P::kBuyPre].stop = 5;
         p.Prices[P::kSellPre].stop = 2;
       },
       "Pre-market buy price: (Ask) T-STP\nPre-market sell price: (Bid) S-STP\n"},
      {"prices as numbers, listed last",
       [](P& p) {
         p.PriceAsNum = true;
         p.QtyToOpen = 300;
       },
       "Quantity to add: 300\nPrices as numbers: Yes\n"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CGenVurPage page;
    page.Load(general, misc);
    c.change(page);
    EXPECT_EQ(page.DescribeChanges(page.ChangedDefaults()), c.lines);
  }
}

// Checks the whole question, letter by letter, with a change on two pages at once. The ladder's
// line comes after those of the order defaults page and only with the right.
TEST_F(SettingsSheet, ThePushQuestionListsTheLadderQuantityOnlyWithTheLadderRight) {
  for (const bool right : {true, false}) {
    SCOPED_TRACE(right ? "with the ladder right" : "without");
    m_global->StationCfg.Features = right ? (m_global->StationCfg.Features | kLadderRight)
                                          : (m_global->StationCfg.Features & ~kLadderRight);
    m_global->Settings.LoadAll(false);
    m_global->Settings.VurGeneral.QtyToOpen = 100;
    m_global->Settings.VurGeneral.Propagate = true;
    m_dialogs.OnNextDialog([&](CWnd* dialog) {
      auto& sheet = *static_cast<COeSettingsSheet*>(dialog);
      // Both values are set in the pages' members without showing either page. The pages have no
      // controls that could overwrite them, so OK finds them as set here.
      sheet.m_orderDefaultsPage.QtyToOpen = 250;
      sheet.m_ladderPage.ladder.DefQty = 700;
      // Only the answer is given here; text, caption and style are compared after the run, where
      // the whole text can be put together.
      m_dialogs.ExpectMessageBox(IDNO);
      Click(dialog, IDOK);
    });
    const std::optional<SSettingsChange> change =
        COeSettingsSheet::Run(SSheetStation::Live(), &MainFrame());
    for (const CString& failure : m_dialogs.Failures()) ADD_FAILURE() << failure.Str();
    ASSERT_FALSE(m_dialogs.Boxes().empty());
    // A reference into m_dialogs, so it is used up before the Reset further down.
    const auto& box = m_dialogs.Boxes().back();
    EXPECT_EQ(box.caption, "Order Defaults");
    EXPECT_EQ(box.style & MB_YESNOCANCEL, static_cast<UINT>(MB_YESNOCANCEL));
    EXPECT_EQ(box.text, CString("These order defaults have changed:\n\nQuantity to add: 250\n") +
                            (right ? "Price ladder quantity: 700\n" : "") +
                            "\nApply them to the order windows that are open?");
    m_dialogs.Reset();
    ASSERT_TRUE(change.has_value());
    // No still gives a result, because the settings were written, but its set of defaults to push
    // is empty.
    EXPECT_TRUE(change->pushedDefaults.IsEmpty());
  }
}

// The row order of the list is stored as it is, each row as letter, underscore and destination
// with a comma after it. The settings' own list of destinations must follow the same order, so
// both are checked after OK.
TEST_F(SettingsSheet, QuickOrderEntryKeysGoBackInTheOrderTheTraderLeavesThem) {
  const char* stored = "A_ARCA,N_NSDQ,I_INET,";
  struct SCase {
    const char* name;
    bool opened;
    int row;          // selected before the button; -1: none
    int button;       // 0: none
    int clearAnswer;  // the answer to the clear question
    const char* destMap;
    const char* firstDest;  // of the store's ordered list after OK
  };
  const SCase cases[] = {
      {"never opened", false, -1, 0, 0, "A_ARCA,N_NSDQ,I_INET,", "ARCA"},
      {"opened", true, -1, 0, 0, "A_ARCA,N_NSDQ,I_INET,", "ARCA"},
      {"last row up", true, 2, CQuickOePage::kUp, 0, "A_ARCA,I_INET,N_NSDQ,", "ARCA"},
      {"first row down", true, 0, CQuickOePage::kDown, 0, "N_NSDQ,A_ARCA,I_INET,", "NSDQ"},
      {"first row up stays", true, 0, CQuickOePage::kUp, 0, "A_ARCA,N_NSDQ,I_INET,", "ARCA"},
      {"first row deleted", true, 0, CQuickOePage::kDelete, 0, "N_NSDQ,I_INET,", "NSDQ"},
      {"cleared", true, -1, CQuickOePage::kClear, IDYES, "", nullptr},
      {"clear refused", true, -1, CQuickOePage::kClear, IDNO, "A_ARCA,N_NSDQ,I_INET,", "ARCA"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Written again for each case, since the last OK stored the order that case had made.
    ASSERT_TRUE(WriteProfileText(Layout(), "VUR-QuickOE", "DestMap", stored));
    m_global->Settings.LoadAll(false);
    ASSERT_EQ(m_global->Settings.QuickOeDests.GetCount(), 3);
    RunSheet([&](CPropertySheet& sheet) {
      CQuickOePage& page = static_cast<COeSettingsSheet&>(sheet).m_quickOePage;
      if (c.opened) {
        ASSERT_TRUE(sheet.SetActivePage(&page));
        auto* keys = static_cast<CListCtrl*>(page.GetDlgItem(CQuickOePage::kKeys));
        ASSERT_EQ(keys->GetItemCount(), 3);
        EXPECT_EQ(keys->GetItemText(1, 0), "N");
        EXPECT_EQ(keys->GetItemText(1, 1), "NSDQ");
        if (c.row >= 0) keys->SetItemState(c.row, LVIS_SELECTED, LVIS_SELECTED);
        if (c.clearAnswer) m_dialogs.ExpectMessageBox(c.clearAnswer, "every destination key");
        if (c.button) Click(&page, c.button);
      }
      Click(&sheet, IDOK);
    });
    EXPECT_EQ(Stored("VUR-QuickOE", "DestMap"), c.destMap);
    const CStringList& dests = m_global->Settings.QuickOeDests;
    // The head of an empty list must not be read, so the cleared case compares an empty text
    // instead.
    EXPECT_EQ(dests.IsEmpty() ? CString() : dests.GetHead(),
              CString(c.firstDest ? c.firstDest : ""));
  }
}

// The unit changes how a typed quantity is counted, and the page says so in words. Unit 0 counts
// single shares and unit 1 round lots of 100. The texts have to follow the list at once, before
// OK.
TEST_F(SettingsSheet, QuickOrderEntryUnitExplainsItselfAndIsStored) {
  m_global->Settings.LoadAll(false);
  m_global->Settings.QuickOE.QtyUnits = 0;
  RunSheet([&](CPropertySheet& sheet) {
    CQuickOePage& page = static_cast<COeSettingsSheet&>(sheet).m_quickOePage;
    ASSERT_TRUE(sheet.SetActivePage(&page));
    CString before;
    page.GetDlgItemText(CQuickOePage::kUnitsExample, before);
    EXPECT_EQ(before, "Type 250 for 250 shares.");
    Choose(page, CQuickOePage::kQtyUnits, 1);
    CString label;
    page.GetDlgItemText(CQuickOePage::kUnitsLabel, label);
    EXPECT_EQ(label, "Quick quantities count in round lots of 100 shares.");
    Click(&page, CQuickOePage::kExactQty);
    Click(&sheet, IDOK);
  });
  EXPECT_EQ(Stored("VUR-QuickOE", "QtyUnits"), "1");
  EXPECT_EQ(Stored("VUR-QuickOE", "ExactQty"), "1");
  EXPECT_EQ(m_global->Settings.QuickOE.QtyUnits, 1);
}

// Rows that are hidden still belong to the list and to the file. Hiding only sets a row's height
// to 0, so a move has to pass over such rows, and OK has to write them in their places.
TEST_F(SettingsSheet, DestinationRowsGoBackToTheFileInTheOrderTheTraderSets) {
  // The peg type 'X' is one the page does not know. It is there to see how such a value is shown
  // and what becomes of it in the file.
  const auto record = [](const char* dest, char instrument, bool enabled, int minQty) {
    auto item = std::make_unique<CPropDestItemEx>();
    item->Dest = dest;
    item->Instrument = instrument;
    item->Enabled = enabled;
    item->MinQty = minQty;
    item->PegType = 'X';
    return item;
  };
  CDestInfoList& list = m_global->GetDestInfoList();
  list.clear();
  list.push_back(record("*", 'E', true, 0));
  list.push_back(record("ARCA", 'E', true, -1));
  list.push_back(record("INET", 'E', false, 0));
  list.push_back(record("TRSY", 'B', true, 0));
  list.push_back(record("NSDQ", 'E', true, 300));
  m_global->Settings.Dests.HideDests = false;
  RunSheet([&](CPropertySheet& sheet) {
    CVurDestPg& page = static_cast<COeSettingsSheet&>(sheet).m_destPage;
    ASSERT_TRUE(sheet.SetActivePage(&page));
    CGridCtrl& grid = *page.Grid();
    // Five records and the heading row, so a record's grid row is its place in the list plus one:
    // ARCA is row 2, INET 3, TRSY 4 and NSDQ 5.
    ASSERT_EQ(grid.GetRowCount(), 6);
    // ARCA's minimum quantity of -1 is a marker and is shown as a text instead of a number; the
    // peg type it does not know is shown as question marks.
    EXPECT_EQ(grid.GetItemText(2, 5), LoadResText(2913));
    EXPECT_EQ(grid.GetItemText(2, 8), "???");
    EXPECT_EQ(grid.GetItemText(1, 5), "");  // the default row shows only account and TIF
    EXPECT_EQ(grid.GetRowHeight(4), 0);     // bonds are never seen
    EXPECT_GT(grid.GetRowHeight(3), 0);
    Click(&page, CVurDestPg::kHide);
    // INET is not enabled. It had a height until the box was ticked and has none now, but its row
    // is still in the grid.
    EXPECT_EQ(grid.GetRowHeight(3), 0);
    // ARCA down passes the hidden INET and the bond row.
    CRect cell;
    // The row is selected by a real mouse click in its cell, so the page gets the grid's own
    // notice and sets its buttons.
    ASSERT_TRUE(grid.GetCellRect(2, 1, &cell));
    const LPARAM at = MAKELPARAM(cell.CenterPoint().x, cell.CenterPoint().y);
    grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    grid.SendMessage(WM_LBUTTONUP, 0, at);
    // Above ARCA there is only the default row "*", which stays first, so there is no way up.
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(page.GetSafeHwnd(), CVurDestPg::kUp)));
    Click(&page, CVurDestPg::kDown);
    // One step down goes from row 2 to row 5: past the two rows without height and the next
    // visible one, NSDQ. The others move up by one and keep their order.
    EXPECT_EQ(grid.GetItemText(5, 1), "ARCA");
    Click(&sheet, IDOK);
  });
  CString order;
  for (const auto& item : list) order += item->Dest + ",";
  EXPECT_EQ(order, "*,INET,TRSY,NSDQ,ARCA,");
  EXPECT_EQ(Stored("VUR-Dests", "HideDests"), "1");
  // Read back whole from the file: order, quantities, and the unknown peg stored as none.
  list.clear();
  // The list was emptied before, so order and values now come from the file alone. "*" is not in
  // the key set given here and still comes back, as the count of five shows.
  m_global->Settings.LoadDestInfo(
      CDestKeySet{{"ARCA", 'E'}, {"INET", 'E'}, {"TRSY", 'B'}, {"NSDQ", 'E'}});
  order.Empty();
  for (const auto& item : list) order += item->Dest + ",";
  EXPECT_EQ(order, "*,INET,TRSY,NSDQ,ARCA,");
  ASSERT_EQ(list.size(), 5u);
  // ARCA is last now and still has its -1, and NSDQ, fourth in the list, its 300. The unknown peg
  // type was not carried over and reads as 0.
  EXPECT_EQ(list.back()->MinQty, -1);
  EXPECT_EQ(list.back()->PegType, 0);
  EXPECT_EQ((*std::next(list.begin(), 3))->MinQty, 300);
}

// The order is stored as pairs of field and tick. The first case goes from six stored pairs to
// four usable ones, plus the three that the loader adds, and then changes the order and one tick
// in the dialog.
TEST_F(SettingsSheet, TabOrderDialogPacksTheShownFieldsAndDropsTheUnusedOnes) {
  struct SCase {
    const char* name;
    const char* stored;
    int button;  // the dialog's end
    const char* written;
  };
  // An unknown field keeps its place; a negative field or flag is neither shown nor kept. The
  // loader fills in commission, station and currency, unticked, where the table has room.
  const SCase cases[] = {
      {"moved and ticked", "3_1,-1_1,0_0,27_1,1_-1,2_1,", IDOK, "3_1,0_1,2_1,27_1,19_0,20_0,24_0,"},
      {"cancelled", "3_1,-1_1,0_0,27_1,1_-1,2_1,", IDCANCEL, "3_1,0_0,27_1,2_1,19_0,20_0,24_0,"},
      {"nothing used", "", IDOK, ""},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(WriteProfileText(Layout(), "VUR-LevelOne", "TabOrder", c.stored));
    m_global->Settings.LoadAll(false);
    RunSheet([&](CPropertySheet& sheet) {
      CLevelOnePg& page = static_cast<COeSettingsSheet&>(sheet).m_levelOnePage;
      ASSERT_TRUE(sheet.SetActivePage(&page));
      m_dialogs.OnNextDialog([&](CWnd* dialog) {
        CString title;
        dialog->GetWindowText(title);
        EXPECT_EQ(title, "Level 1 Tab Order");
        auto* fields = static_cast<CCheckListBox*>(dialog->GetDlgItem(CTabOrderDlg::kFields));
        // An empty stored order stays empty; the three extra fields are not added to it either, so
        // the dialog has no rows and the steps below have nothing to work on.
        if (*c.stored == '\0') {
          EXPECT_EQ(fields->GetCount(), 0);
        } else {
          // Of 3, -1, 0, 27, 1 and 2, the negative field and the one with a negative tick drop
          // out. That leaves 3, 0, 27 and 2, followed by 19, 20 and 24.
          ASSERT_EQ(fields->GetCount(), 7);
          const std::pair<const char*, int> shown[] = {
              {"Price", 1},      {"Side", 0},    {"N/A", 1},      {"Symbol", 1},
              {"Commission", 0}, {"Station", 0}, {"Currency", 0},
          };
          for (int i = 0; i < 7; ++i) {
            CString text;
            fields->GetText(i, text);
            EXPECT_EQ(text, shown[i].first) << i;
            EXPECT_EQ(fields->GetCheck(i), shown[i].second) << i;
          }
          fields->SetCurSel(0);
          // The dialog sets its buttons when it is idle. The message is sent by hand so that the
          // state is up to date for the check right after it. The first row cannot go up, a later
          // one can.
          dialog->SendMessage(WM_KICKIDLE, 0, 0);
          EXPECT_FALSE(dialog->GetDlgItem(CTabOrderDlg::kUp)->IsWindowEnabled());
          fields->SetCurSel(3);
          dialog->SendMessage(WM_KICKIDLE, 0, 0);
          EXPECT_TRUE(dialog->GetDlgItem(CTabOrderDlg::kUp)->IsWindowEnabled());
          // Moves Symbol above the unknown field, which gives 3, 0, 2, 27. Ticking row 1 then
          // turns 0_0 into 0_1, as the first case's written text has it.
          Click(dialog, CTabOrderDlg::kUp);
          fields->SetCheck(1, 1);
        }
        Click(dialog, c.button);
      });
      Click(&page, CLevelOnePg::kTabOrder);
      Click(&sheet, IDOK);
    });
    // A cancelled dialog does not mean unchanged text: the sheet's OK still writes the order as it
    // was loaded, without the negative pairs and with the added fields.
    EXPECT_EQ(Stored("VUR-LevelOne", "TabOrder"), c.written);
    // Read again, the order is the one written, however short.
    m_global->Settings.LoadAll(false);
    EXPECT_EQ(CAppSettings::FormatTabOrder(m_global->Settings.LevelOneTabOrder), c.written);
  }
}

// The chart box rules its link box: off, the link is cleared and disabled; on, it is enabled and
// ticked. After that the Defaults button has to undo the whole page, the tab order included.
TEST_F(SettingsSheet, LevelOnePageLinksTheChartAndRestoresItsDefaults) {
  ASSERT_TRUE(WriteProfileText(Layout(), "VUR-LevelOne", "TabOrder", "2_1,0_1,"));
  m_global->Settings.LoadAll(false);
  // Apart from the link, each value here is different from its default. The link is ticked on the
  // way by clicking the chart box twice, so the default for it is tested as well.
  m_global->Settings.LevelOne = {.ClearAction = 1,
                                 .AfterAction = 3,
                                 .AfterFocus = 2,
                                 .PosChg = 0,
                                 .SymAcctChg = 1,
                                 .OpenTasChart = true,
                                 .AutoLink = false,
                                 .ColorCtrls = false};
  RunSheet([&](CPropertySheet& sheet) {
    CLevelOnePg& page = static_cast<COeSettingsSheet&>(sheet).m_levelOnePage;
    ASSERT_TRUE(sheet.SetActivePage(&page));
    CWnd* link = page.GetDlgItem(CLevelOnePg::kAutoLink);
    EXPECT_TRUE(link->IsWindowEnabled());
    EXPECT_EQ(page.IsDlgButtonChecked(CLevelOnePg::kAutoLink), BST_UNCHECKED);
    // Clearing the chart clears its link; checking it again checks the link too.
    Click(&page, CLevelOnePg::kOpenChart);
    EXPECT_FALSE(link->IsWindowEnabled());
    EXPECT_EQ(page.IsDlgButtonChecked(CLevelOnePg::kAutoLink), BST_UNCHECKED);
    Click(&page, CLevelOnePg::kOpenChart);
    EXPECT_TRUE(link->IsWindowEnabled());
    EXPECT_EQ(page.IsDlgButtonChecked(CLevelOnePg::kAutoLink), BST_CHECKED);
    EXPECT_EQ(static_cast<CComboBox*>(page.GetDlgItem(CLevelOnePg::kAfterFocus))->GetCount(), 3);
    Click(&page, CLevelOnePg::kDefaults);
    // The defaults leave the chart off, so its link must be disabled again, just as if the box had
    // been clicked.
    EXPECT_FALSE(link->IsWindowEnabled());
    Click(&sheet, IDOK);
  });
  const std::pair<const char*, const char*> defaults[] = {
      {"ClearAction", "0"}, {"AfterAction", "1"}, {"AfterFocus", "0"},
      {"PosChg", "1"},      {"SymAcctChg", "0"},  {"OpenTasChart", "0"},
      {"AutoLink", "0"},    {"ColorCtrls", "1"},  {"TabOrder", CLevelOnePg::kDefaultTabOrder},
  };
  for (const auto& [key, value] : defaults) EXPECT_EQ(Stored("VUR-LevelOne", key), value) << key;
  // The defaults leave out the station, which the next load puts back unticked.
  m_global->Settings.LoadAll(false);
  // Fields 20 and 24, which the tab order test shows as Station and Currency, come back without a
  // tick at places 14 and 15, behind the entries the default order lists.
  EXPECT_EQ(m_global->Settings.LevelOneTabOrder[14], (TabOrderEntry{20, 0}));
  EXPECT_EQ(m_global->Settings.LevelOneTabOrder[15], (TabOrderEntry{24, 0}));
}

// Empties each of the five lists in turn and expects a message that names it. The sheet is
// cancelled each time, so all rounds start from the same settings.
TEST_F(SettingsSheet, LevelOnePageIsNotLeftWithoutAChoiceInEachList) {
  const std::pair<int, const char*> refusals[] = {
      {CLevelOnePg::kClearAction, "what the Clear button does."},
      {CLevelOnePg::kAfterAction, "what the window does after an order."},
      {CLevelOnePg::kAfterFocus, "where the focus goes after an order."},
      {CLevelOnePg::kPosChg, "when the position changes."},
      {CLevelOnePg::kSymAcctChg, "when the symbol or account changes."},
  };
  m_global->Settings.LoadAll(false);
  for (const auto& row : refusals) {
    const auto list = row.first;
    const auto& refusal = row.second;
    SCOPED_TRACE(refusal);
    RunSheet([&](CPropertySheet& sheet) {
      CLevelOnePg& page = static_cast<COeSettingsSheet&>(sheet).m_levelOnePage;
      ASSERT_TRUE(sheet.SetActivePage(&page));
      static_cast<CComboBox*>(page.GetDlgItem(list))->SetCurSel(-1);
      m_dialogs.ExpectMessageBox(IDOK, refusal);
      Click(&sheet, IDOK);
      EXPECT_EQ(sheet.GetActivePage(), &page);
      EXPECT_EQ(CWnd::GetFocus(), page.GetDlgItem(list));
      ASSERT_FALSE(m_dialogs.Boxes().empty());
      EXPECT_EQ(m_dialogs.Boxes().back().caption, "Level 1");
      Click(&sheet, IDCANCEL);
    });
  }
  // A stored place the list does not have opens without a choice, which must be made.
  ASSERT_TRUE(WriteProfileText(Layout(), "VUR-LevelOne", "AfterFocus", "7"));
  m_global->Settings.LoadAll(false);
  RunSheet([&](CPropertySheet& sheet) {
    CLevelOnePg& page = static_cast<COeSettingsSheet&>(sheet).m_levelOnePage;
    ASSERT_TRUE(sheet.SetActivePage(&page));
    // The list has three entries, so a stored 7 selects nothing. The page does not fall back to
    // some entry on its own but treats it like a list left empty.
    EXPECT_EQ(static_cast<CComboBox*>(page.GetDlgItem(CLevelOnePg::kAfterFocus))->GetCurSel(), -1);
    m_dialogs.ExpectMessageBox(IDOK, "where the focus goes");
    Click(&sheet, IDOK);
    // After the refused OK the same open page is mended and accepted, so a refusal must not leave
    // anything behind that blocks the next try.
    Choose(page, CLevelOnePg::kAfterFocus, 2);
    Click(&sheet, IDOK);
  });
  EXPECT_EQ(Stored("VUR-LevelOne", "AfterFocus"), "2");
}

// Follows the chain of controls on the page: the route type box rules the type list, the type
// rules the routes button, and the level 1 click rules them all. A disabled control keeps its
// value, so switching a ruling box off and on loses nothing.
TEST_F(SettingsSheet, LevelTwoPageEnablesItsControlsByTheBoxesThatRuleThem) {
  // Gives the states of several controls in the order of the ids, so one comparison covers a whole
  // group and a failure prints all of it.
  const auto enabled = [](CWnd& page, std::initializer_list<int> ids) {
    std::vector<bool> on;
    for (int id : ids) on.push_back(page.GetDlgItem(id)->IsWindowEnabled() != FALSE);
    return on;
  };
  const std::initializer_list<int> orderEntry = {
      CLevelTwoPg::kUseRouteType,  CLevelTwoPg::kRouteType,    CLevelTwoPg::kRoutes,
      CLevelTwoPg::kDisablePrices, CLevelTwoPg::kDisableSides, CLevelTwoPg::kDisableQty};
  m_global->Settings.LoadAll(false);
  m_global->Settings.LevelTwo.RouteType = -1;
  m_global->Settings.LevelTwo.RmvWhenOpen = true;
  RunSheet([&](CPropertySheet& sheet) {
    CLevelTwoPg& page = static_cast<COeSettingsSheet&>(sheet).m_levelTwoPage;
    ASSERT_TRUE(sheet.SetActivePage(&page));
    // No route type: the box is clear and the list without a choice.
    EXPECT_EQ(page.IsDlgButtonChecked(CLevelTwoPg::kUseRouteType), BST_UNCHECKED);
    auto* types = static_cast<CComboBox*>(page.GetDlgItem(CLevelTwoPg::kRouteType));
    EXPECT_EQ(types->GetCurSel(), -1);
    // With the box clear only the type list and the routes button are disabled; the box itself and
    // the three other choices can be used.
    EXPECT_EQ(enabled(page, orderEntry), (std::vector<bool>{true, false, false, true, true, true}));
    Click(&page, CLevelTwoPg::kUseRouteType);
    Choose(page, CLevelTwoPg::kRouteType, 1);
    EXPECT_EQ(enabled(page, orderEntry), (std::vector<bool>{true, true, true, true, true, true}));
    // Routes belong to the second type only, so going back to the first disables the button while
    // the type list stays enabled.
    Choose(page, CLevelTwoPg::kRouteType, 0);
    EXPECT_FALSE(page.GetDlgItem(CLevelTwoPg::kRoutes)->IsWindowEnabled());
    // Clicks that go to the level 1 line lock every order-entry choice, whatever its box says.
    Click(&page, CLevelTwoPg::kLevelOneClick);
    EXPECT_EQ(enabled(page, orderEntry),
              (std::vector<bool>{false, false, false, false, false, false}));
    // A second click takes the level 1 choice back, and for that reason its key is expected as 0
    // after the run.
    Click(&page, CLevelTwoPg::kLevelOneClick);
    // The opening row's options and colours follow its box and keep their checks.
    EXPECT_EQ(enabled(page, {CLevelTwoPg::kRemoveWhenOpen, CLevelTwoPg::kMdxBack}),
              (std::vector<bool>{false, false}));
    Click(&page, CLevelTwoPg::kOpenBidAsk);
    EXPECT_EQ(enabled(page, {CLevelTwoPg::kRemoveWhenOpen, CLevelTwoPg::kMdxBack}),
              (std::vector<bool>{true, true}));
    EXPECT_EQ(page.IsDlgButtonChecked(CLevelTwoPg::kRemoveWhenOpen), BST_CHECKED);
    Click(&page, CLevelTwoPg::kBestPrices);
    EXPECT_TRUE(page.GetDlgItem(CLevelTwoPg::kPriceByDest)->IsWindowEnabled());
    Click(&sheet, IDOK);
  });
  EXPECT_EQ(Stored("VUR-LevelTwo", "RouteType"), "0");
  EXPECT_EQ(Stored("VUR-LevelTwo", "DisplayOpenBidAsk"), "1");
  EXPECT_EQ(Stored("VUR-LevelTwo", "LevelTwoBBO"), "1");
  EXPECT_EQ(Stored("VUR-LevelTwo", "L1Click"), "0");
  // A page shown but left alone writes no route type back as none.
  m_global->Settings.LevelTwo.RouteType = -1;
  RunSheet([&](CPropertySheet& sheet) {
    ASSERT_TRUE(sheet.SetActivePage(&static_cast<COeSettingsSheet&>(sheet).m_levelTwoPage));
    Click(&sheet, IDOK);
  });
  // The stored -1 stands for no route type. An empty list behind a clear box must go back as -1
  // and must not be refused.
  EXPECT_EQ(Stored("VUR-LevelTwo", "RouteType"), "-1");
}

// The page checks its lists when the sheet's OK is pressed, and the after-order dialog checks its
// own when its own OK is pressed. Both refuse in the same way: a message, and the focus on the
// empty list.
TEST_F(SettingsSheet, LevelTwoPageAndItsAfterOrderDialogNeedTheirChoices) {
  m_global->Settings.LoadAll(false);
  struct SCase {
    const char* name;
    int list;  // emptied on the page
    const char* refusal;
  };
  const SCase cases[] = {
      {"double click", CLevelTwoPg::kDoubleClick, "what a double-click does."},
      {"route type", CLevelTwoPg::kRouteType, "Choose a route type."},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    RunSheet([&](CPropertySheet& sheet) {
      CLevelTwoPg& page = static_cast<COeSettingsSheet&>(sheet).m_levelTwoPage;
      ASSERT_TRUE(sheet.SetActivePage(&page));
      // A route type is required only while this box is ticked, so the tick has to be there for
      // the second case to be refused.
      page.CheckDlgButton(CLevelTwoPg::kUseRouteType, BST_CHECKED);
      static_cast<CComboBox*>(page.GetDlgItem(c.list))->SetCurSel(-1);
      m_dialogs.ExpectMessageBox(IDOK, c.refusal);
      Click(&sheet, IDOK);
      EXPECT_EQ(sheet.GetActivePage(), &page);
      EXPECT_EQ(CWnd::GetFocus(), page.GetDlgItem(c.list));
      ASSERT_FALSE(m_dialogs.Boxes().empty());
      EXPECT_EQ(m_dialogs.Boxes().back().caption, "Level 2");
      Click(&sheet, IDCANCEL);
    });
  }
  // The after-order dialog refuses a list left empty, and its OK hands the choices back.
  m_global->Settings.LevelTwo.AfterFocus = 5;
  RunSheet([&](CPropertySheet& sheet) {
    CLevelTwoPg& page = static_cast<COeSettingsSheet&>(sheet).m_levelTwoPage;
    ASSERT_TRUE(sheet.SetActivePage(&page));
    m_dialogs.OnNextDialog([&](CWnd* dialog) {
      auto* focus = static_cast<CComboBox*>(dialog->GetDlgItem(CLevelTwoMiscDlg::kAfterFocus));
      EXPECT_EQ(focus->GetCount(), 2);
      // The list has two entries and the stored value is 5, so nothing is selected, and the first
      // OK in the dialog runs into the refusal.
      EXPECT_EQ(focus->GetCurSel(), -1);
      m_dialogs.ExpectMessageBox(IDOK, "where the focus goes after an order.");
      Click(dialog, IDOK);
      EXPECT_EQ(CWnd::GetFocus(), focus);
      Choose(*dialog, CLevelTwoMiscDlg::kAfterFocus, 1);
      Choose(*dialog, CLevelTwoMiscDlg::kAfterAction, 0);
      Click(dialog, IDOK);
    });
    // The click returns when the scripted dialog has closed. Its choices are then held by the page
    // and get into the file only with the sheet's OK on the next line.
    Click(&page, CLevelTwoPg::kAfterOrder);
    Click(&sheet, IDOK);
  });
  EXPECT_EQ(Stored("VUR-LevelTwo", "AfterFocus"), "1");
  EXPECT_EQ(Stored("VUR-LevelTwo", "AfterAction"), "0");
}

// Works the routes dialog through edit, add, reset and delete, with the edit dialog opened from
// within it. Three levels are modal at the same time, so each script is registered just before the
// click that opens its dialog.
TEST_F(SettingsSheet, LevelTwoRoutesAreEditedAndARemovedOneIsGoneAtOnce) {
  CDestInfoList& dests = m_global->GetDestInfoList();
  dests.clear();
  // Name, type and instrument. Only ARCA and NSDQ can be routed to here: "*" is the default
  // record, ALGO has type 'A', and CBOE is for another instrument.
  const std::tuple<const char*, char, char> records[] = {{"*", 'E', 'E'},
                                                         {"ARCA", 'E', 'E'},
                                                         {"ALGO", 'A', 'E'},
                                                         {"NSDQ", 'E', 'E'},
                                                         {"CBOE", 'E', 'O'}};
  for (const auto& [name, type, instrument] : records) {
    auto record = std::make_unique<CPropDestItemEx>();
    record->Dest = name;
    record->Type = type;
    record->Instrument = instrument;
    dests.push_back(std::move(record));
  }
  ASSERT_TRUE(WriteProfileText(Layout(), "VUR-Routes", "ARCA", "NSDQ"));
  ASSERT_TRUE(WriteProfileText(Layout(), "VUR-Routes", "EDGX", "ARCA"));
  ASSERT_TRUE(WriteProfileText(Layout(), "VUR-Routes", "BATS", ""));
  m_global->Settings.LoadAll(false);
  // Puts the whole list into one text, key and destination for each row, so that order and content
  // are compared together.
  const auto rows = [](CWnd* dialog) {
    auto* list = static_cast<CListCtrl*>(dialog->GetDlgItem(CCustomRoutingDlg::kRoutes));
    CString all;
    for (int row = 0; row < list->GetItemCount(); ++row) {
      all += list->GetItemText(row, 0) + ">" + list->GetItemText(row, 1) + " ";
    }
    return all;
  };
  const auto select = [](CWnd* dialog, int row) {
    auto* list = static_cast<CListCtrl*>(dialog->GetDlgItem(CCustomRoutingDlg::kRoutes));
    // Row -1 addresses all rows, so the old selection is gone before the new row is selected. The
    // idle message then lets the dialog enable its buttons for that row, without which Edit or
    // Delete might still be disabled.
    list->SetItemState(-1, 0, LVIS_SELECTED);
    list->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    dialog->SendMessage(WM_KICKIDLE, 0, 0);
  };
  // Edits a route: the key typed, the destination chosen; the box the dialog shows, if any.
  const auto editRoute = [&](CWnd* routes, int button, const char* key, const char* dest,
                             const char* refusal) {
    m_dialogs.OnNextDialog([&, key, dest, refusal](CWnd* route) {
      route->SetDlgItemText(CAddEditRouteDlg::kKey, key);
      auto* to = static_cast<CComboBox*>(route->GetDlgItem(CAddEditRouteDlg::kDest));
      EXPECT_EQ(to->GetCount(), 3);  // ARCA, NSDQ and the default
      to->SetCurSel(to->FindStringExact(-1, dest));
      if (refusal) {
        // A refused edit leaves the dialog open, so Cancel has to follow to get back to the list
        // of routes.
        m_dialogs.ExpectMessageBox(IDOK, refusal);
        Click(route, IDOK);
        Click(route, IDCANCEL);
      } else {
        Click(route, IDOK);
      }
    });
    Click(routes, button);
  };
  RunSheet([&](CPropertySheet& sheet) {
    CLevelTwoPg& page = static_cast<COeSettingsSheet&>(sheet).m_levelTwoPage;
    ASSERT_TRUE(sheet.SetActivePage(&page));
    // Ticking the box from code does not tell the page. The choice on the next line sends its
    // notification, and from that the page sets the routes button, which the test needs in order
    // to go on.
    page.CheckDlgButton(CLevelTwoPg::kUseRouteType, BST_CHECKED);
    Choose(page, CLevelTwoPg::kRouteType, 1);
    m_dialogs.OnNextDialog([&](CWnd* routes) {
      // A route without a destination is not shown.
      EXPECT_EQ(rows(routes), "ARCA>NSDQ EDGX>ARCA ");
      select(routes, 0);
      // Kept key: passes, and the route goes to the end. Another row's key: refused.
      editRoute(routes, CCustomRoutingDlg::kEdit, "ARCA", "ARCA", nullptr);
      EXPECT_EQ(rows(routes), "EDGX>ARCA ARCA>ARCA ");
      // Row 1 is ARCA after the move. Giving it EDGX, the key of row 0, must be refused, while an
      // edited route may keep its own key, as the step before showed.
      select(routes, 1);
      editRoute(routes, CCustomRoutingDlg::kEdit, "EDGX", "NSDQ", "a route for that already");
      // A key becomes the name of a profile line, where '=' ends the name; a route for "X=Y" would
      // be read back under "X".
      editRoute(routes, CCustomRoutingDlg::kAdd, "X=Y", "NSDQ", "'='");
      editRoute(routes, CCustomRoutingDlg::kAdd, "", "NSDQ", "what the route is for");
      editRoute(routes, CCustomRoutingDlg::kAdd, "IEX", "<Default>", nullptr);
      EXPECT_EQ(rows(routes), "EDGX>ARCA ARCA>ARCA IEX><Default> ");
      // Reset offers every equity destination but "*" and type 'A', each routed to itself.
      Click(routes, CCustomRoutingDlg::kReset);
      EXPECT_EQ(rows(routes), "ARCA>ARCA NSDQ>NSDQ ");
      select(routes, 1);
      Click(routes, CCustomRoutingDlg::kDelete);
      Click(routes, IDOK);
    });
    Click(&page, CLevelTwoPg::kRoutes);
    Click(&sheet, IDOK);
  });
  // Only the route left in the dialog is in the section. EDGX, and BATS with its empty
  // destination, which the dialog did not even show, are gone from the file and not merely
  // emptied.
  EXPECT_EQ(GetProfileKeyNames(Layout(), "VUR-Routes"), (std::vector<CString>{"ARCA"}));
  // Orders find the routes as left at once, without waiting for the next load.
  EXPECT_EQ(m_global->Settings.LevelTwoRoutes, (std::map<CString, CString>{{"ARCA", "ARCA"}}));
  EXPECT_EQ(Stored("VUR-LevelTwo", "RouteType"), "1");
}

// The page checks the limit first, then the tolerance and then the choice for a partly filled
// order, and stops at the first fault. The fourth case has two faults and must report only the
// limit.
TEST_F(SettingsSheet, MiscellaneousPageRefusesALimitOrToleranceOfNoneInThatOrder) {
  m_global->Settings.LoadAll(false);
  struct SCase {
    const char* name;
    const char* softLimit;
    const char* tolerance;
    int oco;  // the partly-filled choice; -1: none
    int refusedAt;
    const char* refusal;
  };
  // The limit has to be a whole number above 0, so 0, -5 and "5k" all get the same message. In the
  // last two cases everything before the field in question is good, so that the check gets as far
  // as that field.
  const SCase cases[] = {
      {"limit of 0", "0", "100", 0, CMiscVurPage::kSoftLimit, "quantity above 0"},
      {"negative limit", "-5", "100", 0, CMiscVurPage::kSoftLimit, "quantity above 0"},
      {"no number", "5k", "100", 0, CMiscVurPage::kSoftLimit, "quantity above 0"},
      {"limit before tolerance", "0", "0", 0, CMiscVurPage::kSoftLimit, "quantity above 0"},
      {"tolerance of 0", "500", "0", 0, CMiscVurPage::kPosDeltaTol, "delta tolerance above 0"},
      {"no group choice", "500", "50", -1, CMiscVurPage::kOcoPartFill, "partly filled order"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    RunSheet([&](CPropertySheet& sheet) {
      CMiscVurPage& page = static_cast<COeSettingsSheet&>(sheet).m_miscPage;
      ASSERT_TRUE(sheet.SetActivePage(&page));
      page.SetDlgItemText(CMiscVurPage::kSoftLimit, c.softLimit);
      page.SetDlgItemText(CMiscVurPage::kPosDeltaTol, c.tolerance);
      static_cast<CComboBox*>(page.GetDlgItem(CMiscVurPage::kOcoPartFill))->SetCurSel(c.oco);
      m_dialogs.ExpectMessageBox(IDOK, c.refusal);
      Click(&sheet, IDOK);
      EXPECT_EQ(sheet.GetActivePage(), &page);
      EXPECT_EQ(CWnd::GetFocus(), page.GetDlgItem(c.refusedAt));
      ASSERT_FALSE(m_dialogs.Boxes().empty());
      EXPECT_EQ(m_dialogs.Boxes().back().caption, "Miscellaneous");
      Click(&sheet, IDCANCEL);
    });
  }
}

// The Defaults button here reaches several sections and also empties the named lists. The names of
// the default lists are left alone, even when the list they name is gone.
TEST_F(SettingsSheet, MiscellaneousDefaultsRemoveEveryListButKeepTheDefaultNames) {
  m_global->Settings.LoadAll(false);
  CAppSettings& settings = m_global->Settings;
  settings.SwipeLists["Fast"].AddTail("ARCA");
  settings.MultiLists["[Both]"].AddTail("NSDQ");
  settings.OptMultiLists["[Opts]"].AddTail("CBOE");
  settings.Misc.DefSwipe = "Fast";
  // The lists are saved before the run so that there is something in the file to remove; otherwise
  // empty sections would prove nothing.
  ASSERT_TRUE(settings.SaveSwipeLists());
  ASSERT_TRUE(settings.SaveMultiLists());
  // These are away from their defaults, to make the button's work visible in the file: 300 becomes
  // 10000, 7 becomes 100 and the switches turn over.
  settings.VurGeneral.SoftLmt = 300;
  settings.Misc.PosDeltaTol = 7;
  settings.Misc.SwipeSuppress = false;
  settings.Misc.RoundUp = true;
  settings.LevelTwo.TextTips = false;
  settings.LevelTwo.FullBrazil = true;
  RunSheet([&](CPropertySheet& sheet) {
    CMiscVurPage& page = static_cast<COeSettingsSheet&>(sheet).m_miscPage;
    ASSERT_TRUE(sheet.SetActivePage(&page));
    CString shown;
    page.GetDlgItemText(CMiscVurPage::kSoftLimit, shown);
    EXPECT_EQ(shown, "300");
    Click(&page, CMiscVurPage::kDefaults);
    Click(&sheet, IDOK);
  });
  const char* global = CAppSettings::kGlobalFile;
  for (const char* section : {"VUR-SwipeLists", "VUR-MultiLists", "VUR-OptMultiLists"}) {
    EXPECT_TRUE(GetProfileKeyNames(global, section).empty()) << section;
  }
  EXPECT_TRUE(settings.SwipeLists.empty());
  // "Fast" is still the default although its list has been removed above.
  EXPECT_EQ(GetProfileText(global, "VUR-Misc", "DefSwipe", "<none>"), "Fast");
  const std::tuple<const char*, const char*, const char*> written[] = {
      {"VUR-General", "SoftLmt", "10000"}, {"VUR-Misc", "PosDeltaTol", "100"},
      {"VUR-Misc", "SwipeSuppress", "1"},  {"VUR-Misc", "RoundUp", "0"},
      {"VUR-Misc", "AhRoundLots", "1"},    {"VUR-Misc", "OcoPartFill", "0"},
      {"VUR-LevelTwo", "TextTips", "1"},
  };
  for (const auto& [section, key, value] : written) EXPECT_EQ(Stored(section, key), value) << key;
  // Another page's key of the same section is not the miscellaneous page's to change.
  EXPECT_TRUE(settings.LevelTwo.FullBrazil);
}

// All steps work on one open page, so each sees what the steps before it left. Refused steps must
// leave the rows alone, and the two accepted ones show in the final text.
TEST_F(SettingsSheet, QuickOrderEntryKeysAreAddedAndEditedWithoutTwoOfALetterOrDestination) {
  CDestInfoList& dests = m_global->GetDestInfoList();
  dests.clear();
  for (const char* name : {"ARCA", "NSDQ", "INET", "EDGX", "*"}) {
    auto record = std::make_unique<CPropDestItemEx>();
    record->Dest = name;
    record->Type = 'E';
    record->Instrument = 'E';
    dests.push_back(std::move(record));
  }
  ASSERT_TRUE(WriteProfileText(Layout(), "VUR-QuickOE", "DestMap", "A_ARCA,N_NSDQ,"));
  m_global->Settings.LoadAll(false);
  struct SStep {
    int button;  // add or edit (of the first row)
    const char* key;
    const char* dest;
    const char* refusal;  // null: accepted
  };
  // From A_ARCA, N_NSDQ the fifth step adds I_INET at the end. The sixth tries to give the first
  // row the letter N and is refused. The last keeps that row's own letter A, which is no clash,
  // and changes its destination to EDGX.
  const SStep steps[] = {
      {CQuickOePage::kAdd, "A", "INET", "key of another destination"},
      {CQuickOePage::kAdd, "I", "NSDQ", "has a key already"},
      {CQuickOePage::kAdd, "", "INET", "Choose a key letter."},
      {CQuickOePage::kAdd, "I", "", "Choose a destination for the key."},
      {CQuickOePage::kAdd, "I", "INET", nullptr},
      {CQuickOePage::kEdit, "N", "ARCA", "key of another destination"},
      {CQuickOePage::kEdit, "A", "EDGX", nullptr},
  };
  RunSheet([&](CPropertySheet& sheet) {
    CQuickOePage& page = static_cast<COeSettingsSheet&>(sheet).m_quickOePage;
    ASSERT_TRUE(sheet.SetActivePage(&page));
    auto* keys = static_cast<CListCtrl*>(page.GetDlgItem(CQuickOePage::kKeys));
    for (const SStep& step : steps) {
      SCOPED_TRACE(std::string(step.key) + " " + step.dest);
      // Edit works on the selected row, so the first row is selected before each edit. Adding
      // needs no selection.
      if (step.button == CQuickOePage::kEdit) keys->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
      m_dialogs.OnNextDialog([&](CWnd* dialog) {
        auto* letters = static_cast<CComboBox*>(dialog->GetDlgItem(CAddEditDestKeyDlg::kKey));
        auto* to = static_cast<CComboBox*>(dialog->GetDlgItem(CAddEditDestKeyDlg::kDest));
        // Letters of the station's own commands and the "*" record are not offered.
        EXPECT_EQ(letters->FindStringExact(-1, "B"), -1);
        // Five records were set up and four are offered.
        EXPECT_EQ(to->GetCount(), 4);
        // Letter and destination are looked up by their text. An empty text in a step stands for
        // no choice and leads to the message that asks for one.
        letters->SetCurSel(letters->FindStringExact(-1, step.key));
        to->SetCurSel(to->FindStringExact(-1, step.dest));
        if (step.refusal) m_dialogs.ExpectMessageBox(IDOK, step.refusal);
        Click(dialog, IDOK);
        if (step.refusal) Click(dialog, IDCANCEL);
      });
      Click(&page, step.button);
    }
    Click(&sheet, IDOK);
  });
  EXPECT_EQ(Stored("VUR-QuickOE", "DestMap"), "A_EDGX,N_NSDQ,I_INET,");
  EXPECT_EQ(m_global->Settings.QuickOeDests.GetHead(), "EDGX");
}

// The steps are lists one can also type into. A stored value without an entry is shown as typed
// text, -1 is shown as a phrase, and on OK each has to turn into its number again.
TEST_F(SettingsSheet, KeyboardStepsShowAsStoredAndGoBackAsChosenOrTyped) {
  m_global->Settings.LoadAll(false);
  VurGeneralKeys& general = m_global->Settings.VurGeneral;
  general.PriceInc = 0.02;  // no entry of the list
  general.PriceIncLR = 0;
  general.OptQtyInc = -1;
  m_global->Settings.Misc.EnterXmitSymbol = true;
  RunSheet([&](CPropertySheet& sheet) {
    CVurKeyboardPg& page = static_cast<COeSettingsSheet&>(sheet).m_keyboardPage;
    ASSERT_TRUE(sheet.SetActivePage(&page));
    const auto shown = [&](int id) {
      CString text;
      page.GetDlgItem(id)->GetWindowText(text);
      return text;
    };
    auto* price = static_cast<CComboBox*>(page.GetDlgItem(CVurKeyboardPg::kPriceInc));
    // Nothing is selected, yet the text shows 0.02. A page that went by the selection alone would
    // lose such a value on OK.
    EXPECT_EQ(price->GetCurSel(), -1);
    EXPECT_EQ(shown(CVurKeyboardPg::kPriceInc), "0.02");
    EXPECT_EQ(shown(1649), "0");
    EXPECT_EQ(shown(CVurKeyboardPg::kOptQtyInc), "Long or short position");
    // The follow-up box is out of reach without its lead but keeps its tick.
    EXPECT_FALSE(page.GetDlgItem(CVurKeyboardPg::kEnterSendsSymbol)->IsWindowEnabled());
    Choose(page, 1651, 5);  // a quarter, shift held
    page.SetDlgItemText(CVurKeyboardPg::kQtyInc, "-5");
    m_dialogs.ExpectMessageBox(IDOK, "below 0");
    Click(&sheet, IDOK);
    // The typing place of the refused step's list has the focus.
    const HWND refused = page.GetDlgItem(CVurKeyboardPg::kQtyInc)->GetSafeHwnd();
    ASSERT_NE(CWnd::GetFocus(), nullptr);
    // In a list with a typing place the focus is on the edit control inside it, so it is the
    // parent of the focused window that is compared with the list.
    EXPECT_EQ(::GetParent(CWnd::GetFocus()->GetSafeHwnd()), refused);
    page.SetDlgItemText(CVurKeyboardPg::kQtyInc, "200");
    Click(&sheet, IDOK);
  });
  // The chosen sixth entry is written as 0.25, the mended quantity as 200, and the phrase for
  // options as -1 again. The values not touched come back just as they were shown.
  const std::pair<const char*, const char*> written[] = {
      {"PriceInc", "0.02"}, {"PriceIncLR", "0"}, {"PriceIncShift", "0.25"},
      {"QtyInc", "200"},    {"OptQtyInc", "-1"},
  };
  for (const auto& [key, value] : written) EXPECT_EQ(Stored("VUR-General", key), value) << key;
  // The box could not be used because the one that leads it was off, but its tick is stored all
  // the same.
  EXPECT_EQ(Stored("VUR-Misc", "EnterXmitSymbol"), "1");
  EXPECT_DOUBLE_EQ(general.PriceInc, 0.02);
}

// The steps are kept as one text of four numbers with commas between them, where 0 means no step.
// The numbers must therefore use a decimal point in the file, whatever sign the user sees.
TEST_F(SettingsSheet, QuickKeyStepsAreWrittenWithADecimalPointPageShownOrNot) {
  const char* global = CAppSettings::kGlobalFile;
  ASSERT_TRUE(WriteProfileText(global, "VUR-QuickKeys", "PriceIncs", "0.02,0,0.125,0"));
  ASSERT_TRUE(WriteProfileText(global, "VUR-QuickKeys", "QtyIncs", "100,0,500,0"));
  m_global->Settings.LoadAll(false);
  // Without the list order-entry switch the page is not there; its keys go back as read.
  m_global->CmdLine.ListOE = false;
  RunSheet([&](CPropertySheet& sheet) {
    auto& oe = static_cast<COeSettingsSheet&>(sheet);
    // The page is a member of the sheet but has not been added, so it has no index. Its keys still
    // have to be written as they were read.
    EXPECT_LT(sheet.GetPageIndex(&oe.m_quickKeysPage), 0);
    Click(&sheet, IDOK);
  });
  EXPECT_EQ(GetProfileText(global, "VUR-QuickKeys", "PriceIncs", ""), "0.02,0,0.125,0");
  // With it, under a decimal comma, the steps show and are typed with the comma.
  m_global->CmdLine.ListOE = true;
  // The separators are shared by the whole program, so they are kept here and put back after the
  // run; otherwise later tests would read and show numbers with the comma.
  const DisplaySeparators before = GetDisplaySeparators();
  SetDisplaySeparators({',', '.'});
  RunSheet([&](CPropertySheet& sheet) {
    CVurQuickKeysPg& page = static_cast<COeSettingsSheet&>(sheet).m_quickKeysPage;
    ASSERT_TRUE(sheet.SetActivePage(&page));
    CString first;
    CString second;
    page.GetDlgItem(CVurQuickKeysPg::kPriceSteps[0])->GetWindowText(first);
    page.GetDlgItem(CVurQuickKeysPg::kPriceSteps[1])->GetWindowText(second);
    EXPECT_EQ(first, "0,02");
    EXPECT_EQ(second, "");  // no step
    page.GetDlgItem(CVurQuickKeysPg::kPriceSteps[1])->SetWindowText("0,05");
    page.SetDlgItemText(CVurQuickKeysPg::kQtySteps[3], "1000");
    Click(&sheet, IDOK);
  });
  SetDisplaySeparators(before);
  // The typed "0,05" is now 0.05 in the second place. With a comma inside a number, the text would
  // fall into more than four parts when read again.
  EXPECT_EQ(GetProfileText(global, "VUR-QuickKeys", "PriceIncs", ""), "0.02,0.05,0.125,0");
  EXPECT_EQ(GetProfileText(global, "VUR-QuickKeys", "QtyIncs", ""), "100,0,500,1000");
  EXPECT_DOUBLE_EQ(m_global->Settings.QuickKeys.PriceIncs[1], 0.05);
}

// The first run leaves the page as it opened, the second presses Defaults. This page refuses
// nothing, so a unit its list does not have is not caught but written as -1.
TEST_F(SettingsSheet, MessagesPageKeepsDisabledDistancesAndItsDefaultsConfirmTradeChanges) {
  m_global->Settings.LoadAll(false);
  MiscKeys& misc = m_global->Settings.Misc;
  misc.PriceWarnConfirm = false;
  misc.BelowBid = 0.3;
  misc.TradeMaintCfrm = false;
  // Opens the unit list without a choice, as the check on its selection below shows.
  misc.AskUnit = 5;  // no place of the unit list
  RunSheet([&](CPropertySheet& sheet) {
    CMessagesPage& page = static_cast<COeSettingsSheet&>(sheet).m_messagesPage;
    ASSERT_TRUE(sheet.SetActivePage(&page));
    EXPECT_FALSE(page.GetDlgItem(CMessagesPage::kBelowBid)->IsWindowEnabled());
    EXPECT_EQ(static_cast<CComboBox*>(page.GetDlgItem(1263))->GetCurSel(), -1);
    Click(&sheet, IDOK);
  });
  // Disabled, the distance is kept and written; the page makes no checks, so a unit without
  // a place goes back as none.
  EXPECT_EQ(Stored("VUR-Misc", "BelowBid"), "0.3");
  EXPECT_EQ(Stored("VUR-Misc", "PriceWarnConfirm"), "0");
  EXPECT_EQ(Stored("VUR-Misc", "AskUnit"), "-1");
  RunSheet([&](CPropertySheet& sheet) {
    CMessagesPage& page = static_cast<COeSettingsSheet&>(sheet).m_messagesPage;
    ASSERT_TRUE(sheet.SetActivePage(&page));
    Click(&page, CMessagesPage::kDefaults);
    // The distances are enabled by the price warning, and Defaults turns that warning on, so the
    // field must wake up with it.
    EXPECT_TRUE(page.GetDlgItem(CMessagesPage::kBelowBid)->IsWindowEnabled());
    Click(&sheet, IDOK);
  });
  // An absent key reads as no confirmation; the Defaults button sets one.
  EXPECT_EQ(Stored("VUR-Misc", "TradeMaintCfrm"), "1");
  EXPECT_EQ(Stored("VUR-Misc", "PriceWarnConfirm"), "1");
  EXPECT_EQ(Stored("VUR-Misc", "BelowBid"), "0");
  EXPECT_EQ(Stored("VUR-Misc", "AskUnit"), "0");
}

// Adds a record to the end of the list, which then owns it. Name, type and instrument are set
// because the pages pick the destinations they offer by these three; all else keeps its initial
// value.
void AddDestRecord(CDestInfoList& list, const char* name, char type, char instrument) {
  auto record = std::make_unique<CPropDestItemEx>();
  record->Dest = name;
  record->Type = type;
  record->Instrument = instrument;
  list.push_back(std::move(record));
}

// Rows are told apart by exchange and instrument together. The grid may show two rows for the same
// pair for a while, and the upper one is kept on OK. The test adds such a pair, deletes another
// row, and reads the map and the file.
TEST_F(SettingsSheet, ListingExchangeRowsAreAddedKeptOnceAndTheDefaultsStay) {
  CDestInfoList& dests = m_global->GetDestInfoList();
  dests.clear();
  // The records give each instrument something to choose from and also what has to be left out of
  // a choice: the "*" records and one of type 'A'.
  for (const auto& [name, type, instrument] : {std::tuple{"*", 'E', 'E'},
                                               {"ARCA", 'E', 'E'},
                                               {"ALGO", 'A', 'E'},
                                               {"CBOE", 'E', 'O'},
                                               {"*", 'E', 'O'}}) {
    AddDestRecord(dests, name, type, instrument);
  }
  // No file yet: the old keys give N and T, and each instrument gets its default.
  std::filesystem::remove(LocalFilePath(CAppSettings::kListExchFile).Str());
  m_global->Settings.LoadAll(false);
  // Joins one column from row 1 down, leaving out the heading in row 0, to compare all rows at
  // once.
  const auto column = [](CGridCtrl& grid, int col) {
    CString all;
    for (int row = 1; row < grid.GetRowCount(); ++row) all += grid.GetItemText(row, col) + ",";
    return all;
  };
  // Puts the focus on a cell by clicking its middle, since the page sets its Delete button by the
  // cell that has the focus.
  const auto focus = [](CGridCtrl& grid, int row, int col) {
    CRect cell;
    ASSERT_TRUE(grid.GetCellRect(row, col, &cell));
    const LPARAM at = MAKELPARAM(cell.CenterPoint().x, cell.CenterPoint().y);
    grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    grid.SendMessage(WM_LBUTTONUP, 0, at);
  };
  const auto enabled = [](CWnd& page, int id) {
    return ::IsWindowEnabled(::GetDlgItem(page.GetSafeHwnd(), id)) != 0;
  };
  RunSheet([&](CPropertySheet& sheet) {
    CVurListingExchPg& page = static_cast<COeSettingsSheet&>(sheet).m_listExchPage;
    ASSERT_TRUE(sheet.SetActivePage(&page));
    CGridCtrl& grid = *page.Grid();
    EXPECT_EQ(column(grid, 0), "*,*,*,*,*,N,T,");
    EXPECT_EQ(column(grid, 1), "Equity,Forex,Futures,Options,Spread,Equity,Equity,");
    const auto choices = [&](int row) {
      return dynamic_cast<CGridCellCombo*>(grid.GetCell(row, 2))->GetOptions();
    };
    // "*" means to go by the default, so a default row cannot offer it, while an ordinary row such
    // as N in row 6 can.
    EXPECT_EQ(choices(1), (std::vector<CString>{" ", "ARCA"}));
    EXPECT_EQ(choices(6), (std::vector<CString>{" ", "*", "ARCA"}));
    // Swaps go to the options destinations and are covered where their default says.
    EXPECT_EQ(choices(5), (std::vector<CString>{" ", "CBOE"}));
    EXPECT_TRUE(grid.GetItemState(5, 3) & GVIS_READONLY);
    EXPECT_FALSE(grid.GetItemState(6, 3) & GVIS_READONLY);

    ASSERT_TRUE(enabled(page, CVurListingExchPg::kAdd));
    Click(&page, CVurListingExchPg::kAdd);
    // Seven rows and the heading made eight, so the new one is row 8. It takes the instrument of
    // an equity row, which cannot be changed there, and Add stays disabled until the new row is
    // filled in.
    ASSERT_EQ(grid.GetRowCount(), 9);
    EXPECT_EQ(grid.GetItemText(8, 1), "Equity");
    EXPECT_TRUE(grid.GetItemState(8, 1) & GVIS_READONLY);
    EXPECT_FALSE(enabled(page, CVurListingExchPg::kAdd));
    // An exchange another equity row has, typed where the new row waits: told once, and the edit
    // stays.
    EXPECT_EQ(grid.GetFocusCell(), CCellID(8, 0));
    m_dialogs.ExpectMessageBox(IDOK, "Only the upper row is kept");
    // Typing on the focused cell opens its editor with the typed character. The small n ends up as
    // a capital N, and that is what makes it equal to the row above.
    grid.SendMessage(WM_CHAR, 'n', 0);
    ASSERT_TRUE(grid.IsItemEditing(8, 0));
    m_loop->PumpPending();  // the editor takes the first key as typed
    CWnd* editor = grid.GetCell(8, 0)->GetEditWnd();
    ASSERT_NE(editor, nullptr);
    // The Enter key gives both a key and a character message, and both are sent here, as the
    // editor would get them from the keyboard.
    editor->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    editor->SendMessage(WM_CHAR, VK_RETURN, 0);
    EXPECT_EQ(grid.GetItemText(8, 0), "N");
    grid.SetItemText(8, 2, "ARCA");
    EXPECT_TRUE(enabled(page, CVurListingExchPg::kAdd));
    // The top four rows stay; T, row 7, goes.
    focus(grid, 4, 2);
    EXPECT_FALSE(enabled(page, CVurListingExchPg::kDelete));
    focus(grid, 7, 2);
    EXPECT_TRUE(enabled(page, CVurListingExchPg::kDelete));
    Click(&page, CVurListingExchPg::kDelete);
    // Both N rows are still in the grid, because nothing is thrown out before OK.
    EXPECT_EQ(column(grid, 0), "*,*,*,*,*,N,N,");
    Click(&sheet, IDOK);
  });
  CListExchMap& map = m_global->GetListExchMap();
  // Five defaults and one N are left. Its destination is NYSE, from the upper row, and not the
  // ARCA of the row added below. The key joins the exchange and the instrument's letter, as in
  // "N_E".
  ASSERT_EQ(map.size(), 6u);
  EXPECT_EQ(map.count("T_E"), 0u);
  EXPECT_EQ(map.at("N_E")->Dest, "NYSE");
  // The file holds what the page left.
  m_global->Settings.LoadListExchInfo();
  ASSERT_EQ(map.size(), 6u);
  EXPECT_EQ(map.at("N_E")->Dest, "NYSE");

  // Clear leaves the top four rows and whatever the trader does not confirm.
  RunSheet([&](CPropertySheet& sheet) {
    CVurListingExchPg& page = static_cast<COeSettingsSheet&>(sheet).m_listExchPage;
    ASSERT_TRUE(sheet.SetActivePage(&page));
    m_dialogs.ExpectMessageBox(IDNO, "Remove every entry");
    Click(&page, CVurListingExchPg::kClear);
    // The refused question leaves six rows and the heading. After the confirmed one only the four
    // rows that cannot be deleted remain.
    EXPECT_EQ(page.Grid()->GetRowCount(), 7);
    m_dialogs.ExpectMessageBox(IDYES, "Remove every entry");
    Click(&page, CVurListingExchPg::kClear);
    EXPECT_EQ(column(*page.Grid(), 0), "*,*,*,*,");
    Click(&sheet, IDCANCEL);
  });
  // Clear worked on the page alone. The sheet was cancelled, so the map still has all six entries.
  EXPECT_EQ(map.size(), 6u);
}

// The page has parts that sleep and still hold values: prices without default prices, and a route
// type without clicks. The test changes or empties them and checks what goes into the file and
// what stays in the settings, which are not the same for the route type.
TEST_F(SettingsSheet, OptionsPageKeepsStoredPricesAndWritesNoRouteTypeWithoutClicks) {
  m_global->StationCfg.Features |= 1u << 20;  // the options order-entry right
  CDestInfoList& dests = m_global->GetDestInfoList();
  dests.clear();
  AddDestRecord(dests, "ARCA", 'E', 'E');
  AddDestRecord(dests, "CBOE", 'E', 'O');
  AddDestRecord(dests, "ISE", 'E', 'O');
  ASSERT_TRUE(WriteProfileText(Layout(), "VUR-OoeRoutes", "CBOE", "ISE"));
  ASSERT_TRUE(WriteProfileText(Layout(), "VUR-OoeRoutes", "AMEX", "CBOE"));
  m_global->Settings.LoadAll(false);
  OoeKeys& ooe = m_global->Settings.Ooe;
  // Most of these are set for a step below: no default prices, so that their fields sleep; route
  // type 1 with clicks choosing destinations, so that the routes button works; and a focus value
  // outside its list.
  ooe.PriceDef = 0;
  ooe.BuyPrice = "(Bid)";
  ooe.BuyInc = 0.05;
  ooe.ClickUseDest = true;
  ooe.RouteType = 1;
  ooe.DefQty = 7;
  ooe.AfterFocus = 5;  // no entry of its list
  ooe.ClearAction = 1;
  ooe.OpenTas = false;
  const auto listed = [](CWnd* dialog, int id) {
    auto* list = static_cast<CListCtrl*>(dialog->GetDlgItem(id));
    CString all;
    for (int row = 0; row < list->GetItemCount(); ++row) all += list->GetItemText(row, 0) + " ";
    return all;
  };
  RunSheet([&](CPropertySheet& sheet) {
    COptionsOePg& page = static_cast<COeSettingsSheet&>(sheet).m_optionsPage;
    ASSERT_TRUE(sheet.SetActivePage(&page));
    const auto enabled = [&](int id) {
      return ::IsWindowEnabled(::GetDlgItem(page.GetSafeHwnd(), id)) != 0;
    };
    EXPECT_FALSE(enabled(COptionsOePg::kAutoLink));
    Click(&page, COptionsOePg::kOpenTas);
    // Opening the window wakes the link box and ticks it in the same step, as both keys in the
    // written list confirm.
    EXPECT_TRUE(enabled(COptionsOePg::kAutoLink));
    EXPECT_EQ(page.IsDlgButtonChecked(COptionsOePg::kAutoLink), BST_CHECKED);
    // Without default prices their fields sleep, and an emptied one is no fault.
    auto* buy = dynamic_cast<CPriceSpinCombo*>(page.GetDlgItem(COptionsOePg::kBuyPrice));
    ASSERT_NE(buy, nullptr);
    EXPECT_FALSE(buy->GetCombo().IsWindowEnabled());
    // Empties a field that is disabled. On OK this must neither be refused nor overwrite the
    // stored "(Bid)".
    buy->GetCombo().SetWindowText("");
    // The route the trader removes is gone from the file at once.
    ASSERT_TRUE(enabled(COptionsOePg::kRoutes));
    m_dialogs.OnNextDialog([&](CWnd* routes) {
      EXPECT_EQ(listed(routes, CCustomRoutingDlg::kRoutes), "AMEX CBOE ");
      auto* list = static_cast<CListCtrl*>(routes->GetDlgItem(CCustomRoutingDlg::kRoutes));
      // Row 0 is AMEX, the first of the two. With it deleted, only CBOE's route is left for the
      // checks at the end.
      list->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
      routes->SendMessage(WM_KICKIDLE, 0, 0);
      Click(routes, CCustomRoutingDlg::kDelete);
      Click(routes, IDOK);
    });
    Click(&page, COptionsOePg::kRoutes);
    // A stored action outside its list opens unchosen and is refused until chosen; Cancel keeps
    // what the page had.
    m_dialogs.OnNextDialog([&](CWnd* dialog) {
      Choose(*dialog, COoeMiscDlg::kClearAction, 0);
      Click(dialog, IDCANCEL);
    });
    Click(&page, COptionsOePg::kAfterOrder);
    // The dialog worked on its own copy: the choice made before Cancel did not get into the page.
    EXPECT_EQ(page.ooe.ClearAction, 1);
    m_dialogs.OnNextDialog([&](CWnd* dialog) {
      auto* focus = static_cast<CComboBox*>(dialog->GetDlgItem(COoeMiscDlg::kAfterFocus));
      EXPECT_EQ(focus->GetCurSel(), -1);
      m_dialogs.ExpectMessageBox(IDOK, "where the focus goes");
      Click(dialog, IDOK);
      Choose(*dialog, COoeMiscDlg::kAfterFocus, 1);
      Click(dialog, IDOK);
    });
    Click(&page, COptionsOePg::kAfterOrder);
    // This text stands for the size of the position and is no number. It is stored as a flag of
    // its own, while the quantity stays at 7 for when the flag is taken back.
    page.SetDlgItemText(COptionsOePg::kDefQty, COptionsOePg::PositionQtyText());
    Click(&page, COptionsOePg::kClickUseDest);
    EXPECT_FALSE(enabled(COptionsOePg::kRoutes));
    Click(&sheet, IDOK);
  });
  const std::pair<const char*, const char*> written[] = {
      {"RouteType", "-1"},   {"ClickUseDest", "0"}, {"UsePosAsDefQty", "1"}, {"DefQty", "7"},
      {"BuyPrice", "(Bid)"}, {"AfterFocus", "1"},   {"OpenTas", "1"},        {"AutoLink", "1"},
  };
  for (const auto& [key, value] : written) EXPECT_EQ(Stored("VUR-Ooe", key), value) << key;
  // The store keeps the route type the trader left for when clicks choose destinations again.
  EXPECT_EQ(ooe.RouteType, 1);
  EXPECT_DOUBLE_EQ(ooe.BuyInc, 0.05);
  EXPECT_EQ(GetProfileKeyNames(Layout(), "VUR-OoeRoutes"), (std::vector<CString>{"CBOE"}));
  EXPECT_EQ(m_global->Settings.OptionRoutes, (std::map<CString, CString>{{"CBOE", "ISE"}}));
}

// A stop needs a relative price such as "(Ask)"; a market price has none. The test also goes
// through two refusals in turn on one open sheet, the side buttons before the price, until the
// third OK is accepted.
TEST_F(SettingsSheet, OptionsPagePricesNeedTextAndOnlyRelativeOnesHaveStops) {
  // A lite station of type 'L' with the options right and synthetic stops.
  m_global->StationCfg.Features3 |= (1u << 5) | (1u << 2);
  m_global->StationCfg.LiteMode = 'L';
  m_global->StationCfg.Features |= 0x100;
  m_global->Settings.LoadAll(false);
  OoeKeys& ooe = m_global->Settings.Ooe;
  // Default prices are on here, so an empty price field is a fault, unlike on the page of the test
  // before.
  ooe.PriceDef = 1;
  ooe.BuyPrice = "MKT";
  ooe.BuyStp = 1;
  ooe.SellPrice = "(Ask)";
  ooe.SellStp = 1;
  ooe.ButtonHilite = 0;  // none chosen
  ooe.ClickUseDest = false;
  RunSheet([&](CPropertySheet& sheet) {
    COptionsOePg& page = static_cast<COeSettingsSheet&>(sheet).m_optionsPage;
    ASSERT_TRUE(sheet.SetActivePage(&page));
    auto* buyStop = static_cast<CComboBox*>(page.GetDlgItem(COptionsOePg::kBuyStop));
    auto* sellStop = static_cast<CComboBox*>(page.GetDlgItem(COptionsOePg::kSellStop));
    // No plain stop on this station: the empty entry and the synthetic stop.
    ASSERT_EQ(sellStop->GetCount(), 2);
    CString second;
    sellStop->GetLBText(1, second);
    EXPECT_EQ(second, LoadResText(2824));
    EXPECT_TRUE(sellStop->IsWindowEnabled());
    // The sell price is relative, so its stop is enabled with the stored choice. The buy price is
    // "MKT", so its stop is disabled and shows nothing, although a 1 was stored for it.
    EXPECT_EQ(sellStop->GetCurSel(), 1);
    EXPECT_FALSE(buyStop->IsWindowEnabled());
    EXPECT_EQ(buyStop->GetCurSel(), -1);
    m_dialogs.ExpectMessageBox(IDOK, "side buttons");
    Click(&sheet, IDOK);
    Choose(page, COptionsOePg::kButtonHilite, 2);
    auto* buy = dynamic_cast<CPriceSpinCombo*>(page.GetDlgItem(COptionsOePg::kBuyPrice));
    // A blank counts as no price, so it must be refused just as an empty field would be.
    buy->GetCombo().SetWindowText(" ");
    m_dialogs.ExpectMessageBox(IDOK, "default buy price");
    Click(&sheet, IDOK);
    // Price and offset are typed as one text and come apart again on OK: "(Last)" goes to the
    // price and 0.1 to the offset.
    buy->GetCombo().SetWindowText(PriceAndIncToStr("(Last)", 0.1));
    Click(&sheet, IDOK);
  });
  EXPECT_EQ(ooe.BuyPrice, "(Last)");
  EXPECT_DOUBLE_EQ(ooe.BuyInc, 0.1);
  // The buy stop had no choice left after the market price, so the stored 1 gives way to 0. The
  // sell stop was not touched and stays.
  EXPECT_EQ(ooe.BuyStp, 0);
  EXPECT_EQ(ooe.SellStp, 1);
  // Stored as the entry's place plus one: the third entry, at place 2, becomes 3. That leaves 0
  // free to stand for no choice.
  EXPECT_EQ(Stored("VUR-Ooe", "ButtonHilite"), "3");
  EXPECT_EQ(Stored("VUR-Ooe", "BuyPrice"), "(Last)");
}

// The basket page is built on every station but added only on one whose restricted flag is
// clear, which the program's own station never is.
class OpenStationSheet : public SettingsSheet {
 protected:
  // The only difference in setup: the fixture builds another global object, and with it a station
  // for which the sheet includes the basket page. RunSheet and the other helpers work as before.
  std::unique_ptr<CGlobal> MakeGlobal() override { return std::make_unique<COpenStationGlobal>(); }
  static CComboBox& List(CWnd& page, int id) {
    return *static_cast<CComboBox*>(page.GetDlgItem(id));
  }
  // Joins the entries of a list, each followed by a comma, so that content and order can be
  // compared in one text.
  static CString Items(CComboBox& list) {
    CString all;
    for (int i = 0; i < list.GetCount(); ++i) {
      CString item;
      list.GetLBText(i, item);
      all += item + ",";
    }
    return all;
  }
  // A price chosen from a price field's list, as the list tells its page.
  static void ChoosePrice(CWnd& page, int field, const CString& text) {
    auto* spin = dynamic_cast<CPriceSpinCombo*>(page.GetDlgItem(field));
    ASSERT_NE(spin, nullptr);
    // A price field is a control with a list inside it. The entry is chosen in the inner list, but
    // the message names the field's own id and window, because that is what the page listens to.
    CComboBox& list = spin->GetCombo();
    const int item = list.FindStringExact(-1, text);
    ASSERT_GE(item, 0) << text.Str();
    list.SetCurSel(item);
    page.SendMessage(WM_COMMAND, MAKEWPARAM(field, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(spin->GetSafeHwnd()));
  }
  // Gives the list inside a price field, for looking at its state. The field must be a price field
  // that exists on the page, since the result of the cast is used directly.
  static CComboBox& PriceList(CWnd& page, int field) {
    return dynamic_cast<CPriceSpinCombo*>(page.GetDlgItem(field))->GetCombo();
  }
};

// Pages and keys are separate matters: without the page there is no way to edit the basket's
// settings, but OK still writes them with the values in memory, 3.00 here.
TEST_F(SettingsSheet, TheRestrictedStationHasNoBasketPageYetWritesItsKeys) {
  m_global->Settings.Basket.Mult = "3.00";
  RunSheet([&](CPropertySheet& sheet) {
    EXPECT_LT(sheet.GetPageIndex(&static_cast<COeSettingsSheet&>(sheet).m_basketPage), 0);
    Click(&sheet, IDOK);
  });
  EXPECT_EQ(Stored("VUR-Basket", "Mult"), "3.00");
  EXPECT_EQ(Stored("VUR-Basket", "StopPrice"), "");
}

// Three things decide whether type and stop price can be used: the price, the type and the
// destination. The test goes through them in turn and finally leaves the page in a state where the
// stop field shows a price that must not be stored.
TEST_F(OpenStationSheet, BasketPriceTypeAndStopFollowThePriceAndTheDestination) {
  CDestInfoList& dests = m_global->GetDestInfoList();
  dests.clear();
  for (const auto& [name, type, instrument] : {std::tuple{"*", 'E', 'E'},
                                               {"ARCA", 'E', 'E'},
                                               {"ALGO", 'A', 'E'},
                                               {"arca", 'E', 'O'},
                                               {"CBOE", 'E', 'O'}}) {
    AddDestRecord(dests, name, type, instrument);
  }
  // An account has to exist in the cache for the page's account list to have more than its first
  // entry.
  auto acct = std::make_unique<CAcctItem>();
  acct->Acct = "ACC1";
  m_global->Cache.GetAccounts()["ACC1"] = std::move(acct);
  m_global->Settings.LoadAll(false);
  BasketKeys& basket = m_global->Settings.Basket;
  basket.Price = "(Bid)";
  basket.PriceType = LoadResText(2712);
  basket.StopPrice = "(Ask)";
  basket.Side = LoadResText(2710);
  basket.Mult = "";
  RunSheet([&](CPropertySheet& sheet) {
    CBasketPg& page = static_cast<COeSettingsSheet&>(sheet).m_basketPage;
    ASSERT_TRUE(sheet.SetActivePage(&page));
    const CString none = LoadResText(2695);
    // "*" and the record of type 'A' are not offered, and "arca" is the same destination as "ARCA"
    // in another spelling, so it is not listed again.
    EXPECT_EQ(Items(List(page, CBasketPg::kDest)), none + ",ARCA,CBOE,");
    EXPECT_EQ(Items(List(page, CBasketPg::kAcct)), none + ",ACC1,");
    EXPECT_EQ(Items(List(page, CBasketPg::kRound)), "1,10,100,");
    EXPECT_EQ(List(page, CBasketPg::kSide).GetCurSel(), 2);
    CComboBox& types = List(page, CBasketPg::kPriceType);
    CComboBox& stop = PriceList(page, CBasketPg::kStopPrice);
    EXPECT_TRUE(types.IsWindowEnabled());
    EXPECT_TRUE(stop.IsWindowEnabled());
    // A market price has no type and no stop price.
    ChoosePrice(page, CBasketPg::kPrice, LoadResText(2879));
    // Lets posted messages run before the state is checked, so that anything the page put off
    // while handling the choice has been done.
    m_loop->PumpPending();
    // The market price sets the type back to its first entry, disables both lists and empties the
    // stop field.
    EXPECT_EQ(types.GetCurSel(), 0);
    EXPECT_FALSE(types.IsWindowEnabled());
    EXPECT_FALSE(stop.IsWindowEnabled());
    CString stopText;
    stop.GetWindowText(stopText);
    EXPECT_EQ(stopText, "");
    ChoosePrice(page, CBasketPg::kPrice, "(Last)");
    EXPECT_TRUE(types.IsWindowEnabled());
    // The type was reset by the market price, so it has to be chosen again before the stop price
    // can be used.
    Choose(page, CBasketPg::kPriceType, types.FindStringExact(-1, LoadResText(2712)));
    EXPECT_TRUE(stop.IsWindowEnabled());
    stop.SetWindowText("(Bid)");
    // A SWIPE basket has neither; its stop price is stored as 0 whatever the field shows.
    page.SetDlgItemText(CBasketPg::kDest, "SWIPE");
    // Setting the text from code is not the same as typing it, so the message about the edit is
    // sent by hand. From it the page learns that the destination is now SWIPE.
    page.SendMessage(WM_COMMAND, MAKEWPARAM(CBasketPg::kDest, CBN_EDITCHANGE),
                     reinterpret_cast<LPARAM>(List(page, CBasketPg::kDest).GetSafeHwnd()));
    EXPECT_FALSE(types.IsWindowEnabled());
    EXPECT_FALSE(stop.IsWindowEnabled());
    Choose(page, CBasketPg::kSide, 0);
    page.SetDlgItemText(CBasketPg::kQty, "");
    Click(&sheet, IDOK);
  });
  // The empty multiplier is stored as 1.00 and the empty quantity as 1. The first side entry is
  // stored as no text at all. The type keeps its text although its list is disabled, while the
  // stop price becomes 0 and not the "(Bid)" the field had.
  const std::pair<const char*, CString> written[] = {
      {"Side", ""},       {"Dest", "SWIPE"}, {"Price", "(Last)"}, {"PriceType", LoadResText(2712)},
      {"StopPrice", "0"}, {"Mult", "1.00"},  {"Qty", "1"},        {"Round", "1"},
  };
  for (const auto& [key, value] : written) EXPECT_EQ(Stored("VUR-Basket", key), value) << key;
  EXPECT_EQ(basket.StopPrice, "0");
}

// Two details of how the basket is stored: the first price type goes into the file as the text of
// its entry, unlike the first side, which is stored empty, and the multiplier is written with the
// user's own decimal sign.
TEST_F(OpenStationSheet, BasketFirstTypeIsStoredAsItsTextAndTheMultiplierInTheUsersLocale) {
  m_global->Settings.LoadAll(false);
  m_global->Settings.Basket.Mult = "";
  m_global->Settings.Basket.Price = "(Ask)";
  const DisplaySeparators before = GetDisplaySeparators();
  SetDisplaySeparators(SeparatorsFromLocaleTexts(",", "."));
  RunSheet([&](CPropertySheet& sheet) {
    CBasketPg& page = static_cast<COeSettingsSheet&>(sheet).m_basketPage;
    ASSERT_TRUE(sheet.SetActivePage(&page));
    Choose(page, CBasketPg::kPriceType, 0);
    Click(&sheet, IDOK);
  });
  SetDisplaySeparators(before);
  EXPECT_EQ(Stored("VUR-Basket", "PriceType"), LoadResText(2695));
  // Written with the comma that was in force during the run. The quick key steps, by contrast,
  // always go out with a point, as they share one text with commas between them.
  EXPECT_EQ(Stored("VUR-Basket", "Mult"), "1,00");
  // The first type has no stop price, so 0 is stored for it.
  EXPECT_EQ(Stored("VUR-Basket", "StopPrice"), "0");
}

// On this type of station the page offers fewer entries: DAY is the only time in force, and the
// price types are the first entry plus, with the feature set, the synthetic stop.
TEST_F(OpenStationSheet, BasketListsOfAStationOfTypeL) {
  m_global->StationCfg.Features3 |= 1u << 5;
  m_global->StationCfg.LiteMode = 'L';
  for (const bool synthetic : {false, true}) {
    SCOPED_TRACE(synthetic);
    // Assigns the whole set of features and does not just change a bit, so nothing else that the
    // station had can add entries to the lists.
    m_global->StationCfg.Features = synthetic ? 0x100 : 0;
    RunSheet([&](CPropertySheet& sheet) {
      CBasketPg& page = static_cast<COeSettingsSheet&>(sheet).m_basketPage;
      ASSERT_TRUE(sheet.SetActivePage(&page));
      EXPECT_EQ(Items(List(page, CBasketPg::kTif)), "DAY,");
      const CString types = LoadResText(2695) + "," + (synthetic ? LoadResText(2824) + "," : "");
      EXPECT_EQ(Items(List(page, CBasketPg::kPriceType)), types);
      // Cancelled, so the first round writes nothing that the second could read.
      Click(&sheet, IDCANCEL);
    });
  }
}

}  // namespace
