#pragma once
// The station's settings sheet (the main window's Settings command), its pages in a tree grouped
// by their captions (the global preferences, the main window, order entry). Every page takes part
// in a run as data (SSheetPage): whether it is added, how its values are copied in, how they go
// back to the settings object after OK, the keys it writes in order and what follows them. Run
// copies every page in, shows the pages that are added, and on OK takes every page back, writes all
// their keys with one rewrite of each file, and then runs the side effects in page order. A
// page that is not shown, or was never opened, gives back exactly what it was given. The caller
// applies its own pages after an OK and announces the change the run returns.

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "guilib/TreePropSheet.h"
#include "manager/admin/DestInfoList.h"
#include "manager/admin/SettingsChange.h"
#include "manager/trading/hotkeys/HotkeysPage.h"
#include "manager/trading/settings/BasketPg.h"
#include "manager/trading/settings/FoePg.h"
#include "manager/trading/settings/GenVurPage.h"
#include "manager/trading/settings/GsGeneralPg.h"
#include "manager/trading/settings/GsNotifPg.h"
#include "manager/trading/settings/GsQuotesPg.h"
#include "manager/trading/settings/KeyboardPg.h"
#include "manager/trading/settings/LevelOnePg.h"
#include "manager/trading/settings/LevelTwoPg.h"
#include "manager/trading/settings/MessagesPage.h"
#include "manager/trading/settings/OptionsOePg.h"
#include "manager/trading/settings/PriceTypesPg.h"
#include "manager/trading/settings/QuickOePage.h"
#include "manager/trading/settings/VurDestPg.h"
#include "manager/trading/settings/VurListingExchPg.h"
#include "manager/trading/swipe/MiscVurPage.h"

class CAppSettings;
class CBaseCache;
class CHotKeyTable;
class CQxCmdLineInfo;
class CSettingsWrites;
class CStationCfg;
class CStationSession;
class CStationWindows;

// The parts of the station a settings run reads and writes.
struct SSheetStation {
  CAppSettings& settings;
  const CQxCmdLineInfo& cmdLine;
  const CStationCfg& config;
  CBaseCache& cache;
  CHotKeyTable& hotKeys;
  CDestInfoList& destInfo;
  CStationSession& session;
  CStationWindows& windows;

  // The live station's parts.
  static SSheetStation Live();
};

struct SSheetKey {
  const char* section;
  const char* key;
};

// One page's part in a settings run.
struct SSheetPage {
  CPropertyPage* page = nullptr;  // null for a page this station does not build
  int position = 0;               // its place in the sheet
  std::function<bool(const SSheetStation&)> added = nullptr;     // null: always
  std::function<void(const SSheetStation&)> copyIn = nullptr;    // before the sheet opens
  std::function<void(const SSheetStation&)> takeBack = nullptr;  // after OK, into the settings
  std::vector<SSheetKey> keys = {};                              // written after OK, in this order
  std::function<bool(const SSheetStation&)> written = nullptr;   // null: always
  // Values of the page that are no key of the key list, into the same rewrite.
  std::function<void(const SSheetStation&, CSettingsWrites&)> moreValues = nullptr;
  // Once every page's keys are written.
  std::function<void(const SSheetStation&, CWnd* parent)> after = nullptr;
};

class COeSettingsSheet : public CTreePropSheet {
 public:
  // The caller's pages come first, in their order.
  COeSettingsSheet(const SSheetStation& station, CWnd* parent,
                   const std::vector<CPropertyPage*>& ownerPages = {});

  // The whole run; what changed when closed with OK, nothing after Cancel. Changed order
  // defaults go to the open windows when the user wants them pushed and says so.
  static std::optional<SSettingsChange> Run(const SSheetStation& station, CWnd* parent,
                                            const std::vector<CPropertyPage*>& ownerPages = {});

  // Every page's part, in writing order.
  const std::vector<SSheetPage>& Pages() const { return m_pages; }

  CGsGeneralPg m_generalPage;
  CGenVurPage m_orderDefaultsPage;
  CFoePg m_ladderPage;
  CGsQuotesPg m_quotesPage;
  CGsNotifPg m_notifPage;
  CHotkeysPage m_hotkeysPage;
  CPriceTypesPg m_priceTypesPage;
  CMessagesPage m_messagesPage;
  CQuickOePage m_quickOePage;
  CLevelOnePg m_levelOnePage;
  CLevelTwoPg m_levelTwoPage;
  CVurKeyboardPg m_keyboardPage;
  CVurQuickKeysPg m_quickKeysPage;
  CMiscVurPage m_miscPage;
  CVurDestPg m_destPage;
  CVurListingExchPg m_listExchPage;
  COptionsOePg m_optionsPage;
  CBasketPg m_basketPage;

 private:
  void BuildPages(const std::vector<CPropertyPage*>& ownerPages);
  SSettingsChange Apply(const SSheetStation& station, CWnd* parent);
  // Asked after OK, before anything is written, when order defaults changed and the user pushes
  // them: the defaults the open windows take (none after No), or nothing after Cancel.
  std::optional<COrderDefaults> AskToPushDefaults(const SSheetStation& station);

  std::vector<SSheetPage> m_pages;
  void AddGeneralPage();

  // What the general page's keys were when the sheet opened: a changed valuation recalculates
  // the accounts, a changed language or country is announced.
  struct SGeneralBefore {
    int unrealPrice = 0;
    int unrealOpt = 0;
    int oppDailyPnl = 0;
    int posDeltaTol = 0;
    int language = 0;
    CString countryCode;
  } m_generalBefore;
  // What the quotes page opened with: a changed model reprices the options.
  int m_greekModelBefore = 0;
  int m_binomStepsBefore = 0;
};
