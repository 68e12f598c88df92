#pragma once
// CGsGeneralPg: the settings sheet's page of the station-wide general preferences: how profit and
// loss is valued, symbol entry and window behaviour, the delimiter of exported text, language and
// country, the layout to start with, this instance's caption colours and the main window's
// show/hide hot key. It edits copies: the sheet fills them before the sheet opens and takes them
// back after OK. A page never opened gives back exactly what it was given.

#include <vector>

#include "guilib/ColourButton.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/ui/bars/PropertyPage.h"

class CComboBox;

class CGsGeneralPg : public CPropertyPage {
 public:
  static constexpr UINT kTemplate = 334;
  static constexpr int kUnrealPrice = 1060;
  static constexpr int kUseClosePrice = 1205;
  static constexpr int kUnrealOpt = 1062;
  static constexpr int kOppDailyPnl = 2111;
  static constexpr int kUnrealNoQuote = 1947;
  static constexpr int kRealTime = 1790;
  static constexpr int kAvgPricePrec = 1246;
  static constexpr int kSymAutoComplete = 1120;
  static constexpr int kSymOnLeft = 1224;
  static constexpr int kBringToFront = 2326;
  static constexpr int kClickDrag = 1265;
  static constexpr int kOeWnd = 1264;
  static constexpr int kRowHilite = 1263;
  static constexpr int kExitConfirm = 2028;
  static constexpr int kSaveExitLayout = 2266;
  static constexpr int kLanguage = 2299;
  static constexpr int kCountryCode = 2310;
  static constexpr int kDelimiter = 1339;
  static constexpr int kNoLayout = 2235;
  static constexpr int kWithLayout = 2258;
  static constexpr int kLayoutName = 2259;
  static constexpr int kChooseLayout = 2091;
  static constexpr int kActiveColour = 1217;
  static constexpr int kInactiveColour = 1218;
  static constexpr int kToggleHotKey = 1231;
  static constexpr int kDefaults = 1041;

  // `restricted` hides the real-time positions; without `multi` there are no instance caption
  // colours; without `listOrderEntry` orders from lists open only in the ticket.
  CGsGeneralPg(bool restricted, bool multi, bool listOrderEntry);

  // The stored unrealised-price method (1 bid/ask, 2 last); once the page is left, 1 for the
  // first entry and 2 for the second.
  int UnrealPrice = 0;
  int UnrealOpt = -1;
  int OppDailyPnl = -1;
  int ClickDrag = -1;
  int OeWnd = -1;
  int RowHilite = -1;
  bool UseClosePrice = false;
  bool UnrealNoQuote = false;
  bool RealTime = false;
  bool SymAutoComplete = false;
  bool SymOnLeft = false;
  bool BringToFront = false;
  bool ExitConfirm = false;
  bool SaveExitLayout = false;
  CString AvgPricePrec;
  // The language number; one whose pack is not installed is kept, never offered.
  int Language = 0;
  CString CountryCode;
  CString Delimiter;
  // The layout file to start with, its whole path; empty to start without one.
  CString StartingLayout;
  COLORREF ActiveColour;
  COLORREF InactiveColour;
  // The show/hide key: virtual-key code and modifiers (shift 1, control 2, alt 4, extended 8).
  WORD ToggleKey = 0;
  WORD ToggleModifiers = 0;

  // The language numbers whose packs are installed, in list order.
  static std::vector<int> InstalledLanguages();

 protected:
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void OnDefaults();
  void OnUnrealPrice();
  void OnChooseLayout();
  DECLARE_MESSAGE_MAP()

 private:
  void ShowValues();
  bool ReadValues();
  bool Refuse(UINT text, int focus);
  CComboBox* List(int id);

  bool m_restricted;
  bool m_multi;
  bool m_listOrderEntry;
  CColourButton m_activeButton;
  CColourButton m_inactiveButton;
  // The layout chosen while the page is shown; taken when the page is left.
  CString m_chosenLayout;
};
