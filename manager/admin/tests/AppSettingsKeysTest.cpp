/*
 * Checks the settings keys from the list itself to the saved files: which keys exist and in what
 * order, what each holds when its file says nothing, and what survives a save and a reload. The
 * table kExpected drives the first three tests; the later ones write small profile texts, call
 * LoadAll and look at single effects. Most values are compared as text through FormatKeyValue, so
 * one comparison serves switches, numbers, colours and lists. Files and host flags have to be set
 * before LoadAll, because the load is what takes them in.
 */
#include <sys/stat.h>

#include <map>
#include <set>

#include "manager/admin/tests/SettingsTestSupport.h"
#include "platform/profile/Profile.h"

namespace {

// Short names keep the table rows on one line. When the tests write files, L stands for
// $OrvLast.ini, G for $OrvGlobal.ini and D for $OrvDef.ini.
constexpr auto L = SettingsFile::Layout;
constexpr auto G = SettingsFile::Global;
constexpr auto D = SettingsFile::Defaults;

// One row of the table. File, section and key are checked against KeyList, and the value against
// FormatKeyValue after a load. The position of a row matters as well, since the list test compares
// row i with entry i.
struct ExpectedKey {
  SettingsFile file;
  const char* section;
  const char* key;
  // An empty string is a real default, an empty text, and is checked; only null skips the row in
  // the two value tests. The null rows are seen through their effects instead: CoverConfirm,
  // TakeBidAsk and AfterPrefill decide another key's default, and Mode and Override arrive at the
  // host.
  const char* value;  // the default as the key is stored; null: not kept by the store
};

// Every key in reading order with its default after a load from empty files.
const ExpectedKey kExpected[] = {
    {L, "General", "ShowLastTick", "1"},
    {L, "General", "SymAutoComplete", "1"},
    {L, "General", "MinPrecision", "0"},
    {L, "General", "SymOnLeft", "0"},
    {L, "General", "BringToFront", "0"},
    {L, "General", "SizeHundreds", "1"},
    {L, "General", "VolThousands", "1"},
    {L, "General", "Parentheses", "0"},
    {L, "General", "MailSound", "0"},
    {L, "General", "MailPopup", "0"},
    {L, "General", "MailBeep", "0"},
    {L, "General", "TradeSound", "0"},
    {L, "General", "TradePopup", "0"},
    {L, "General", "TradeBeep", "0"},
    {L, "General", "RejectSound", "0"},
    {L, "VUR-Misc", "RejectBox", "1"},
    {L, "General", "RejectBeep", "0"},
    {L, "General", "DeskSound", "0"},
    {L, "General", "DeskBox", "0"},
    {L, "General", "DeskBeep", "0"},
    {L, "General", "UseClosePrice", "0"},
    {L, "General", "UnrealPrice", "2"},
    {L, "General", "UnrealOpt", "1"},
    {L, "General", "VolThreshold", "1000000"},
    {L, "General", "PrePostTrades", "0"},
    {L, "General", "ClickDrag", "0"},
    {L, "General", "OeWnd", "0"},
    {L, "General", "RowHilite", "0"},
    {L, "General", "ExitConfirm", "1"},
    {L, "General", "ExitCfrmCond", "0"},
    {L, "General", "Precision", "2"},
    {L, "General", "AvgPricePrec", "4"},
    {L, "General", "UnrealNoQuote", "0"},
    {L, "General", "ServerIntRates", "1"},
    {L, "General", "GreekModel", "0"},
    {L, "General", "BinomSteps", "30"},
    {L, "General", "OppDailyPnl", "0"},
    {L, "General", "ESignalQuotes", "0"},
    {L, "General", "AxCombineQuotes", "0"},
    {L, "General", "SaveExitLayout", "0"},
    {L, "PositionSummary-0", "RealTime", "0"},
    {L, "General", "ESignalUsername", ""},
    {L, "General", "ESignalPassword", ""},
    {L, "General", "MsgWavFile", ""},
    {L, "General", "TradeWavFile", ""},
    {L, "General", "RejectWavFile", ""},
    {L, "General", "DeskWavFile", ""},
    {G, "General", "ClassicMode", "0"},
    {G, "General", "Delimiter", ","},
    {G, "General", "CountryCode", ""},
    {L, "VUR-Misc", "OrderAge", "270"},
    {L, "VUR-Misc", "OrderAgeAmex", "90"},
    {L, "VUR-Misc", "AlertBox", "0"},
    {L, "VUR-Misc", "PriceChangeBox", "1"},
    {L, "VUR-Misc", "AcctStatusBox", "1"},
    {L, "VUR-Misc", "DisableSimLinking", "0"},
    {L, "VUR-Misc", "OpenSellsBox", "0"},
    {L, "VUR-Misc", "TransmitKey", "1"},
    {L, "VUR-Misc", "EnterXmit", "0"},
    {L, "VUR-Misc", "EnterXmitSymbol", "0"},
    {L, "VUR-Misc", "RoundUp", "0"},
    {L, "VUR-Misc", "OrderConfirm", "0"},
    {L, "VUR-Misc", "PriceWarnConfirm", "1"},
    {L, "VUR-Misc", "LastPriceConfirm", "0"},
    {L, "VUR-Misc", "PriceWarnConfirmOpt", "1"},
    {L, "VUR-Misc", "PriceWarnSpread", "0"},
    {L, "VUR-Misc", "LastPriceConfirmOpt", "0"},
    {L, "VUR-Misc", "NumPadQty", "0"},
    {L, "VUR-LevelTwo", "CxlSeqLifo", "1"},
    {L, "VUR-Misc", "CxlBox", "1"},
    {L, "VUR-Misc", "QuickOeQty", "0"},
    {L, "VUR-Misc", "AlphaSym", "0"},
    {L, "VUR-Misc", "CxlConfirm", "0"},
    {L, "VUR-Misc", "StatusConfirm", "0"},
    {L, "VUR-Misc", "BelowBid", "0"},
    {L, "VUR-Misc", "AboveAsk", "0"},
    {L, "VUR-Misc", "AwayFromLast", "0"},
    {L, "VUR-Misc", "BelowBidOpt", "0"},
    {L, "VUR-Misc", "AboveAskOpt", "0"},
    {L, "VUR-Misc", "AwayFromLastOpt", "0"},
    {L, "VUR-Misc", "MultiCxlConfirm", "1"},
    {L, "VUR-Misc", "SwipeBox", "0"},
    {L, "VUR-Misc", "AcctInTitle", "0"},
    {L, "VUR-Misc", "SwipeSuppress", "1"},
    {L, "VUR-Misc", "TradeMaintCfrm", "0"},
    {L, "VUR-Misc", "HkRepeatBox", "1"},
    {L, "VUR-Misc", "DayToExt", "0"},
    {L, "VUR-Misc", "BidUnit", "0"},
    {L, "VUR-Misc", "AskUnit", "0"},
    {L, "VUR-Misc", "LastUnit", "0"},
    {L, "VUR-Misc", "BidUnitOpt", "0"},
    {L, "VUR-Misc", "AskUnitOpt", "0"},
    {L, "VUR-Misc", "LastUnitOpt", "0"},
    {L, "VUR-Misc", "AhRoundLots", "1"},
    {L, "VUR-Misc", "PosDeltaTol", "100"},
    {L, "VUR-Misc", "TasLinkOptionsSym", "0"},
    {L, "VUR-Misc", "OcoPartFill", "0"},
    {L, "VUR-Misc", "SubPennyAdjust", "0"},
    {L, "VUR-Misc", "CxlAllByTrader", "0"},
    {L, "VUR-Misc", "EnableMultOverCfrm", "0"},
    {L, "VUR-Misc", "EnableDeltaOverCfrm", "0"},
    {L, "VUR-Misc", "MultOverCfrm", "0"},
    {L, "VUR-Misc", "DeltaOverCfrm", "0"},
    {L, "VUR-Misc", "DefLocateBroker", ""},
    {G, "VUR-Misc", "DefSwipe", ""},
    {G, "VUR-Misc", "DefSwipeOpt", ""},
    {L, "PositionSummary-0", "CoverConfirm", nullptr},
    {L, "VUR-Misc", "MultiCoverConfirm", "1"},
    {L, "VUR-General", "SoftLmt", "10000"},
    {L, "VUR-General", "QtyInc", "100"},
    {L, "VUR-General", "OptQtyInc", "1"},
    {L, "VUR-General", "AcctByPos", "-1"},
    {L, "VUR-General", "QtyToOpen", "1000"},
    {L, "VUR-General", "QtyToClose", "-1000"},
    {L, "VUR-General", "QtyToInc", "1000"},
    {L, "VUR-General", "BuyStp", "0"},
    {L, "VUR-General", "SellStp", "0"},
    {L, "VUR-General", "BuyStpPre", "0"},
    {L, "VUR-General", "SellStpPre", "0"},
    {L, "VUR-General", "Propagate", "1"},
    {L, "VUR-General", "QtyIsClose", "0"},
    {L, "VUR-General", "PriceAsNum", "1"},
    {L, "VUR-General", "PriceDef", "1"},
    {L, "VUR-General", "QtyPerSym", "0"},
    {L, "VUR-General", "BuyInc", "0"},
    {L, "VUR-General", "SellInc", "0"},
    {L, "VUR-Misc", "TrailAmt", "1"},
    {L, "VUR-Misc", "TrailInc", "0.25"},
    {L, "VUR-Misc", "AutoTstp", "0"},
    {L, "VUR-General", "PriceInc", "0.01"},
    {L, "VUR-General", "PriceIncLR", "0"},
    {L, "VUR-General", "PriceIncShift", "0"},
    {L, "VUR-General", "PriceIncLRShift", "0"},
    {L, "VUR-General", "OptPriceInc", "0.05"},
    {L, "VUR-General", "OptPriceIncLR", "0"},
    {L, "VUR-General", "OptPriceIncShift", "0"},
    {L, "VUR-General", "OptPriceIncLRShift", "0"},
    {L, "VUR-General", "BuyIncPre", "0"},
    {L, "VUR-General", "SellIncPre", "0"},
    {D, "LevelTwo-0", "TakeBidAsk", nullptr},
    {L, "VUR-General", "TakeJoin", "1"},
    {L, "VUR-General", "FlatPrice", "(Last)"},
    {L, "VUR-General", "BuyPrice", "(Ask)"},
    {L, "VUR-General", "SellPrice", "(Bid)"},
    {L, "VUR-General", "BuyPricePre", "(Ask)"},
    {L, "VUR-General", "SellPricePre", "(Bid)"},
    {L, "VUR-LevelOne", "ClearAction", "0"},
    {L, "VUR-LevelOne", "AfterAction", "1"},
    {L, "VUR-LevelOne", "AfterFocus", "0"},
    {L, "VUR-LevelOne", "PosChg", "1"},
    {L, "VUR-LevelOne", "SymAcctChg", "0"},
    {L, "VUR-LevelOne", "OpenTasChart", "0"},
    {L, "VUR-LevelOne", "AutoLink", "0"},
    {L, "VUR-LevelOne", "ColorCtrls", "1"},
    {L, "VUR-LevelTwo", "ClearAction", "1"},
    {L, "VUR-LevelTwo", "AfterAction", "3"},
    {L, "VUR-LevelTwo", "AfterFocus", "0"},
    {L, "VUR-LevelTwo", "PosChg", "0"},
    {L, "VUR-LevelTwo", "SymAcctChg", "0"},
    {L, "VUR-LevelTwo", "RouteType", "0"},
    {L, "VUR-LevelTwo", "DoubleClickAct", "0"},
    {L, "VUR-LevelTwo", "OpenTasChart", "0"},
    {L, "VUR-LevelTwo", "AutoLink", "0"},
    {L, "VUR-LevelTwo", "DisableButtons", "0"},
    {L, "VUR-LevelTwo", "DisablePrices", "0"},
    {L, "VUR-LevelTwo", "LeftAlignVol", "0"},
    {L, "VUR-LevelTwo", "PctChange", "0"},
    {L, "VUR-LevelTwo", "DisableSides", "0"},
    {L, "VUR-LevelTwo", "DisableQty", "1"},
    {L, "VUR-LevelTwo", "L1Click", "0"},
    {L, "VUR-LevelTwo", "LevelTwoBBO", "0"},
    {L, "VUR-LevelTwo", "PriceByDest", "0"},
    {L, "VUR-LevelTwo", "RmvWhenOpen", "0"},
    {L, "VUR-LevelTwo", "BboWithBooks", "0"},
    {L, "VUR-LevelTwo", "RoundBidAskPrice", "0"},
    {L, "VUR-LevelTwo", "DisplayOpenBidAsk", "0"},
    {L, "VUR-LevelTwo", "RoundMixedLots", "0"},
    {L, "VUR-LevelTwo", "ExemptBtn", "0"},
    {L, "VUR-LevelTwo", "SizeHundreds", "1"},
    {L, "VUR-LevelTwo", "TraderOrders", "0"},
    {L, "VUR-LevelTwo", "TextTips", "1"},
    {L, "VUR-LevelTwo", "FullBrazil", "0"},
    {L, "VUR-LevelTwo", "MdxBack", "0 0 0"},
    {L, "VUR-LevelTwo", "MdxText", "255 255 0"},
    {L, "VUR-LevelTwo", "BestBack", "0 64 128"},
    {L, "VUR-LevelTwo", "BestText", "255 255 255"},
    {L, "VUR-LevelTwo", "BookPrefix", ""},
    {L, "VUR-LevelTwo", "BookSuffix", ""},
    {L, "VUR-Foe", "LeftClick", "1"},
    {L, "VUR-Foe", "LastSzDisplay", "1"},
    {L, "VUR-Foe", "DomeConfirm", "0"},
    {L, "VUR-Foe", "CursorClick", "1"},
    {L, "VUR-Foe", "DisplayOrders", "0"},
    {L, "VUR-Foe", "MineCxl", "1"},
    {L, "VUR-Foe", "PriceRecenter", "1"},
    {L, "VUR-Foe", "RClickCursor", "0"},
    {L, "VUR-Foe", "AfterPrefill", nullptr},
    {L, "VUR-Foe", "DefQty", "1"},
    {L, "VUR-Foe", "AfterAction", "3"},
    {L, "VUR-Foe", "AfterFocus", "0"},
    {L, "VUR-Foe", "PosChg", "1"},
    {L, "VUR-Foe", "SymAcctChg", "0"},
    {L, "VUR-Ooe", "ClearAction", "1"},
    {L, "VUR-Ooe", "AfterAction", "2"},
    {L, "VUR-Ooe", "AfterFocus", "0"},
    {L, "VUR-Ooe", "PosChg", "1"},
    {L, "VUR-Ooe", "SymAcctChg", "0"},
    {L, "VUR-Ooe", "DefQty", "1"},
    {L, "VUR-Ooe", "RouteType", "0"},
    {L, "VUR-Ooe", "UsePosAsDefQty", "0"},
    {L, "VUR-Ooe", "ClickUseDest", "0"},
    {L, "VUR-Ooe", "ClickUsePrice", "0"},
    {L, "VUR-Ooe", "ClickUseQty", "0"},
    {L, "VUR-Ooe", "ClickUseQtyClicked", "0"},
    {L, "VUR-Ooe", "ExchCode", "0"},
    {L, "VUR-Ooe", "SellOnLeft", "0"},
    {L, "VUR-Ooe", "ExchView", "0"},
    {L, "VUR-Ooe", "SortAlphabetical", "0"},
    {L, "VUR-Ooe", "IncludeOrders", "0"},
    {L, "VUR-Ooe", "HiliteOrders", "0"},
    {L, "VUR-Ooe", "HiliteBorder", "0"},
    {L, "VUR-Ooe", "OrderBack", "0 128 0"},
    {L, "VUR-Ooe", "OrderText", "255 255 255"},
    {L, "VUR-Ooe", "HiliteBorderClr", "0 0 255"},
    {L, "VUR-Ooe", "ButtonHilite", "3"},
    {L, "VUR-Ooe", "OpenTas", "0"},
    {L, "VUR-Ooe", "AutoLink", "0"},
    {L, "VUR-Ooe", "PrefillOpenClose", "1"},
    {L, "VUR-Ooe", "ShowZeroBid", "1"},
    {L, "VUR-Ooe", "ShowZeroAsk", "1"},
    {L, "VUR-Ooe", "PriceDef", "0"},
    {L, "VUR-Ooe", "BuyInc", "0"},
    {L, "VUR-Ooe", "SellInc", "0"},
    {L, "VUR-Ooe", "BuyStp", "0"},
    {L, "VUR-Ooe", "SellStp", "0"},
    {L, "VUR-Ooe", "BuyPrice", "(Ask)"},
    {L, "VUR-Ooe", "SellPrice", "(Bid)"},
    {L, "VUR-Ooe", "Covered", "(Bid)"},
    {L, "VUR-Ooe", "JoinTake", "(Ask)"},
    {L, "VUR-Basket", "Side", ""},
    {L, "VUR-Basket", "Acct", ""},
    {L, "VUR-Basket", "Dest", ""},
    {L, "VUR-Basket", "Price", ""},
    {L, "VUR-Basket", "PriceType", ""},
    {L, "VUR-Basket", "StopPrice", ""},
    {L, "VUR-Basket", "Tif", ""},
    {L, "VUR-Basket", "Mult", "1.00"},
    {L, "VUR-Basket", "Delta", "100"},
    {L, "VUR-Basket", "Round", "1"},
    {L, "VUR-Basket", "Qty", "1"},
    {L, "VUR-Basket", "QuoteBaskets", "0"},
    {L, "VUR-Dests", "HideDests", "0"},
    {L, "VUR-QuickOE", "AutoEnable", "0"},
    {L, "VUR-QuickOE", "ExactQty", "0"},
    {L, "VUR-QuickOE", "ShiftThousands", "0"},
    {L, "VUR-QuickOE", "AltDisplayQty", "0"},
    {L, "VUR-QuickOE", "QtyUnits", "0"},
    {G, "VUR-QuickKeys", "PriceIncs", "0.01,0,0,0"},
    {G, "VUR-QuickKeys", "QtyIncs", "100,0,0,0"},
    {L, "VUR-HotKeys", "Enable", "0"},
    {L, "VUR-HotKeys", "LevelOne", "0"},
    {L, "VUR-HotKeys", "Mode", nullptr},
    {L, "VUR-HotKeys", "Override", nullptr},
    {L, "Reports", "TarvexExCompany", "Pellavin Exercise"},
    {L, "Reports", "TarvexExExecFirm", ""},
    {L, "VUR-Desk", "EnforceQty", "0"},
    {L, "VUR-Desk", "EnforcePrice", "0"},
    {L, "VUR-Desk", "ShowOrders", "1"},
    {L, "VUR-Desk", "L2ShowOrders", "1"},
    {L, "VUR-Desk", "DragQty", "0"},
    {L, "VUR-RM", "BpWarningLevel", "70"},
    {L, "VUR-RM", "BpCriticalLevel", "90"},
    {G, "Allocation", "AllocOldClear", "0"},
    {G, "Allocation", "AllocNewClear", "1"},
    {G, "Allocation", "AllocNonClear", "0"},
    {G, "Allocation", "AllocEnforceTotalQty", "0"},
    {G, "Allocation", "AllocAutoBuyToCvr", "1"},
    {G, "Allocation", "Template", ""},
};

using SettingsKeys = SettingsTest;

// The order is by reading, not by section, so RejectBox of VUR-Misc stands among the General keys.
// In the pairs used by the derived cases below, the key that gives a value stands before the key
// that borrows it, as QtyToOpen does before QtyToClose. A new key needs its row at the same place
// as in KeyList.
TEST_F(SettingsKeys, ListHoldsEveryKeyInReadingOrder) {
  const auto keys = CAppSettings::KeyList();
  // Has to stop the test on a mismatch, because the loop indexes kExpected by the size of the
  // other list and would read past its end.
  ASSERT_EQ(keys.size(), std::size(kExpected));
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // A key missing in the middle shifts all rows after it, so the first key named in the output
    // is the one to look at.
    SCOPED_TRACE(kExpected[i].key);
    EXPECT_EQ(keys[i].file, kExpected[i].file);
    // Compares the characters; equal string literals from two source files need not share one
    // address.
    EXPECT_STREQ(keys[i].section, kExpected[i].section);
    EXPECT_STREQ(keys[i].key, kExpected[i].key);
  }
}

// Writes no file before the load, so each value has to come from the built-in defaults, including
// those derived from other defaults: QtyToOpen is 1000, and QtyToClose therefore shows -1000.
TEST_F(SettingsKeys, EmptyFilesGiveEveryDefault) {
  settings->LoadAll(false);
  for (const ExpectedKey& e : kExpected) {
    if (!e.value) continue;
    SCOPED_TRACE(std::string(e.section) + " " + e.key);
    // The key name alone is not enough: AfterAction occurs in four sections with the defaults 1,
    // 3, 3 and 2. The file takes no part in the lookup, so a section and key pair must be unique
    // across the files.
    const SettingsKey* key = CAppSettings::FindKey(e.section, e.key);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(settings->FormatKeyValue(*key), e.value);
  }
  // Mode and Override have null rows in the table, so their defaults are checked where the load
  // delivers them.
  EXPECT_EQ(host.hotKeyMode, 2);
  EXPECT_EQ(host.hotKeyToggle, 1);
  // Reads two fields directly, so that an error in the stored number cannot hide behind a matching
  // error in the formatting. The text "0 64 128" is red, green, blue in that order.
  EXPECT_DOUBLE_EQ(settings->QuickKeys.PriceIncs[0], 0.01);
  EXPECT_EQ(settings->LevelTwo.BestBack, RGB(0, 64, 128));
}

// A value of the key's form that differs from its default.
std::string OtherValue(const SettingsKey& key, const std::string& defaultText) {
  // Each text is spelled the way FormatKeyValue prints it, because the caller compares it
  // unchanged after the load; "2.50" for an amount would not do where "2.5" is printed. The fixed
  // texts must also differ from the defaults in the table, or a key that ignores its file would
  // pass.
  switch (key.form) {
    case KeyForm::Switch:
    case KeyForm::SwitchAsInteger:
      // Flips the default: "1" gives "0", and "0" gives "1".
      return defaultText == "1" ? "0" : "1";
    case KeyForm::Integer:
      return "42";
    case KeyForm::Amount:
      return "2.5";
    case KeyForm::Colour:
      return "1 2 3";
    case KeyForm::Text:
      // Builds the text from the key's name, so Side would get "Side-set" and a value that lands
      // in a differently named key shows up.
      return std::string(key.key) + "-set";
    case KeyForm::PriceIncs:
      // Gives four different steps, so entries that are swapped or dropped change the formatted
      // list.
      return "0.5,0.25,1,2";
    case KeyForm::QtyIncs:
      return "5,6,7,8";
  }
  return "";
}

// Sets all keys that have a stored value at once, which leaves the derived defaults nothing to
// fill in: QtyToClose must show its own 42, not the negative of QtyToOpen. It also shows that no
// two keys share a field by mistake where their texts differ.
TEST_F(SettingsKeys, ProfileValuesOverrideEveryDefault) {
  // Lines are gathered by section first because the table returns to sections it has left. Each
  // section then gets one heading in its file instead of a new one at each change.
  std::map<std::string, std::map<std::string, std::string>> files;  // file -> section -> text
  std::map<const SettingsKey*, std::string> written;
  for (const ExpectedKey& e : kExpected) {
    if (!e.value) continue;
    const SettingsKey* key = CAppSettings::FindKey(e.section, e.key);
    ASSERT_NE(key, nullptr);
    const std::string value = OtherValue(*key, e.value);
    const char* file = e.file == L   ? "$OrvLast.ini"
                       : e.file == G ? "$OrvGlobal.ini"
                                     : "$OrvDef.ini";
    files[file][e.section] += std::string(e.key) + "=" + value + "\n";
    // The entry's address serves as the map key and is used again after the load, so the entries
    // FindKey returns must stay in place.
    written[key] = value;
  }
  for (const auto& [file, sections] : files) {
    std::string text;
    // Each section's text already ends in a line break, so the next heading starts on a line of
    // its own.
    for (const auto& [section, lines] : sections) text += "[" + section + "]\n" + lines;
    WriteText(file, text);
  }
  settings->LoadAll(false);
  for (const auto& [key, value] : written) {
    SCOPED_TRACE(std::string(key->section) + " " + key->key);
    // The feed password is among these keys. The load moves it out of the layout file, yet the
    // value in memory must still be the one written there.
    EXPECT_EQ(settings->FormatKeyValue(*key), value);
  }
}

// One small pair of profile texts and the value a single key must show after loading them. The
// name becomes part of the test's name, so it may hold only letters, digits and underscores and
// must not repeat.
struct DerivedCase {
  const char* name;
  const char* layout;
  const char* defaults;  // ".\$OrvDef.ini"
  const char* section;
  const char* key;
  const char* value;
};

// A parameterized test needs a fixture that is both a test and a parameter source; SettingsTest
// brings the first half along with its settings, host and files.
class DerivedDefaults : public SettingsTest, public ::testing::WithParamInterface<DerivedCase> {};

// Both files are written even when a text is empty, so a case fully decides what the load finds in
// them. The section and key of a case must exist in the list, because the result of FindKey is
// dereferenced at once.
TEST_P(DerivedDefaults, MissingKeyTakesTheValueOfTheKeyItNames) {
  const DerivedCase& c = GetParam();
  WriteText("$OrvLast.ini", c.layout);
  WriteText("$OrvDef.ini", c.defaults);
  settings->LoadAll(false);
  EXPECT_EQ(settings->FormatKeyValue(*CAppSettings::FindKey(c.section, c.key)), c.value);
}

// Most cases leave the checked key out and set the one it borrows from: UnrealPrice=5 gives
// UnrealOpt 4, one less, and QtyToOpen=300 gives QtyToClose -300. AfterPrefill=0 turns the
// ladder's AfterAction from 3 into 2. Three cases set the checked key itself to an awkward text
// instead: OeWnd=-3 is raised to 0, "1,5" reads as 1 because the comma ends the number, and
// "55abc" reads as 55.
INSTANTIATE_TEST_SUITE_P(
    Keys, DerivedDefaults,
    ::testing::Values(
        DerivedCase{"UnrealOptBelowUnrealPrice", "[General]\nUnrealPrice=5\n", "", "General",
                    "UnrealOpt", "4"},
        DerivedCase{"QtyToCloseNegatesQtyToOpen", "[VUR-General]\nQtyToOpen=300\n", "",
                    "VUR-General", "QtyToClose", "-300"},
        DerivedCase{"QtyToIncFollowsQtyToOpen", "[VUR-General]\nQtyToOpen=300\n", "", "VUR-General",
                    "QtyToInc", "300"},
        DerivedCase{"NegativeOeWndIsZero", "[General]\nOeWnd=-3\n", "", "General", "OeWnd", "0"},
        DerivedCase{"LadderAfterActionWithoutPrefill", "[VUR-Foe]\nAfterPrefill=0\n", "", "VUR-Foe",
                    "AfterAction", "2"},
        DerivedCase{"OptionWarningFollowsEquityWarning", "[VUR-Misc]\nPriceWarnConfirm=0\n", "",
                    "VUR-Misc", "PriceWarnConfirmOpt", "0"},
        DerivedCase{"OptionBelowBidFollowsBelowBid", "[VUR-Misc]\nBelowBid=0.15\n", "", "VUR-Misc",
                    "BelowBidOpt", "0.15"},
        DerivedCase{"CoverConfirmMovesToMultiCoverConfirm", "[PositionSummary-0]\nCoverConfirm=0\n",
                    "", "VUR-Misc", "MultiCoverConfirm", "0"},
        DerivedCase{"TakeJoinFromTheDefaultsFile", "", "[LevelTwo-0]\nTakeBidAsk=0\n",
                    "VUR-General", "TakeJoin", "0"},
        DerivedCase{"PreMarketPriceFollowsBuyPrice", "[VUR-General]\nBuyPrice=(Last)\n", "",
                    "VUR-General", "BuyPricePre", "(Last)"},
        DerivedCase{"PreMarketStepFollowsBuyInc", "[VUR-General]\nBuyInc=0.5\n", "", "VUR-General",
                    "BuyIncPre", "0.5"},
        DerivedCase{"CommaAmountReadsItsIntegerPart", "[VUR-Misc]\nTrailAmt=1,5\n", "", "VUR-Misc",
                    "TrailAmt", "1"},
        DerivedCase{"NonNumberReadsAsLeadingDigits", "[VUR-RM]\nBpWarningLevel=55abc\n", "",
                    "VUR-RM", "BpWarningLevel", "55"}),
    [](const auto& info) { return std::string(info.param.name); });

// The lists start from the order steps: without a list in the global file, PriceInc and QtyInc
// supply the first entry and the other three are 0.
TEST_F(SettingsKeys, QuickKeyStepsFollowTheOrderStepsAndKeepWhatIsNotGiven) {
  WriteText("$OrvLast.ini", "[VUR-General]\nPriceInc=0.02\nQtyInc=300\n");
  settings->LoadAll(false);
  EXPECT_EQ(settings->FormatKeyValue(*CAppSettings::FindKey("VUR-QuickKeys", "PriceIncs")),
            "0.02,0,0,0");
  EXPECT_EQ(settings->FormatKeyValue(*CAppSettings::FindKey("VUR-QuickKeys", "QtyIncs")),
            "300,0,0,0");
  // The second load has lists to read, but short ones. "7,8" replaces the first two entries, so
  // the 300 is gone, and leaves the last two at 0. "x" holds no number at all, so the price list
  // stays exactly as PriceInc made it.
  WriteText("$OrvGlobal.ini", "[VUR-QuickKeys]\nQtyIncs=7,8\nPriceIncs=x\n");
  settings->LoadAll(false);
  EXPECT_EQ(settings->FormatKeyValue(*CAppSettings::FindKey("VUR-QuickKeys", "QtyIncs")),
            "7,8,0,0");
  EXPECT_EQ(settings->FormatKeyValue(*CAppSettings::FindKey("VUR-QuickKeys", "PriceIncs")),
            "0.02,0,0,0");
}

// The file has to ask for real time here, since the default is already off and an empty file would
// prove nothing. The host's flag is set before the load because the load consults it.
TEST_F(SettingsKeys, RestrictedStationNeverLoadsRealTimePositions) {
  WriteText("$OrvLast.ini", "[PositionSummary-0]\nRealTime=1\n");
  host.restricted = true;
  settings->LoadAll(false);
  EXPECT_FALSE(settings->PositionSummary.RealTime);
}

// The file changes between the two loads, and the second one passes true, the reload form. The
// country must stay as the first load found it, even though the global file now names another.
TEST_F(SettingsKeys, CountryCodeIsReadAtTheFirstLoadOnly) {
  WriteText("$OrvGlobal.ini", "[General]\nCountryCode=BR\n");
  settings->LoadAll(false);
  WriteText("$OrvGlobal.ini", "[General]\nCountryCode=US\n");
  settings->LoadAll(true);
  EXPECT_EQ(settings->General.CountryCode, "BR");
}

// Uses 0 and 3 because empty files give 2 and 1, so the defaults cannot pass for the values in the
// file. These two keys are left out of the table's value tests, which makes this the check that
// their file values are read.
TEST_F(SettingsKeys, HotKeyModeAndToggleGoToTheHotKeyTable) {
  WriteText("$OrvLast.ini", "[VUR-HotKeys]\nMode=0\nOverride=3\n");
  settings->LoadAll(false);
  EXPECT_EQ(host.hotKeyMode, 0);
  EXPECT_EQ(host.hotKeyToggle, 3);
}

// The host records window moves and bar updates and never resets the counts, so each step checks
// the running totals. The first load, with false, must cause neither, although a valid place is in
// the file.
TEST_F(SettingsKeys, LayoutReloadPutsTheMainWindowBackWhenItsPlaceIsReadable) {
  WriteText("$OrvLast.ini", "[ZevIdav]\nWindowPos=10 20 810 620\n");
  settings->LoadAll(false);
  EXPECT_TRUE(host.moves.empty());
  EXPECT_EQ(host.barUpdates, 0);
  settings->LoadAll(true);
  ASSERT_EQ(host.moves.size(), 1u);
  // The four numbers are left, top, right and bottom, not a size: this window is 800 wide and 600
  // high.
  EXPECT_EQ(host.moves[0], CRect(10, 20, 810, 620));
  EXPECT_EQ(host.barUpdates, 1);
  // Three numbers are not a place, so no second move may follow and the count stays at 1. The bar
  // update does not depend on the place and rises to 2.
  WriteText("$OrvLast.ini", "[ZevIdav]\nWindowPos=10 20 810\n");
  settings->LoadAll(true);
  EXPECT_EQ(host.moves.size(), 1u);
  EXPECT_EQ(host.barUpdates, 2);
}

// Follows the password through its whole life: found in the layout file, moved to the private
// store by the load alone, read from there by a second object, changed, saved and read again by
// the first.
TEST_F(SettingsKeys, FeedPasswordLeavesTheLayoutFileForThePrivateStore) {
  WriteText("$OrvLast.ini", "[General]\nESignalUsername=feeduser\nESignalPassword=s3cret\n");
  settings->LoadAll(false);
  EXPECT_EQ(settings->General.ESignalPassword, "s3cret");
  // Nothing has been saved explicitly at this point, so the load itself must have rewritten the
  // file. The user name has to remain, which shows that only the password line was taken out.
  const std::string layout = ReadBytes("$OrvLast.ini");
  EXPECT_EQ(layout.find("s3cret"), std::string::npos);
  EXPECT_NE(layout.find("feeduser"), std::string::npos);
  // The word struct is needed because stat is also the name of the function called below.
  struct stat st {};
  ASSERT_EQ(::stat("$OrvSecrets.dat", &st), 0);
  // The mask drops the file type bits and leaves the permissions; 0600 lets the owner read and
  // write and gives nobody else access.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // A new object has no password in memory and the layout file no longer holds one, so a match
  // must come from the private store. The store has to be set before the load that reads it.
  CAppSettings reloaded(host);
  reloaded.SetSecretStore(std::make_unique<CSecretFile>());
  reloaded.LoadAll(false);
  EXPECT_EQ(reloaded.General.ESignalPassword, "s3cret");

  reloaded.General.ESignalPassword = "changed";
  // Saving the key must take the same route as the move did: into the store, with the layout file
  // left without the value. The first object then loads again to show that the change was really
  // written.
  ASSERT_TRUE(reloaded.SaveKey(*CAppSettings::FindKey("General", "ESignalPassword")));
  EXPECT_EQ(ReadBytes("$OrvLast.ini").find("changed"), std::string::npos);
  settings->LoadAll(false);
  EXPECT_EQ(settings->General.ESignalPassword, "changed");
}

TEST_F(SettingsKeys, SavedKeysReadBackInTheirForms) {
  settings->LoadAll(false);
  // Lies 1e-15 below 0.005, far more than the few last-place steps EXPECT_DOUBLE_EQ allows. The
  // check after the reload therefore passes only if saving rounds the amount to 0.005.
  settings->Misc.TrailAmt = 0.004999999999999;
  settings->LevelTwo.MdxText = RGB(1, 2, 3);
  settings->VurGeneral.QtyToOpen = -5;
  settings->Ooe.PriceDef = 1;
  // Kept as text, so the trailing zero must survive; a trip through a number would give 2.5.
  settings->Basket.Mult = "2.50";
  // Changes the third of four entries, which would be lost if the list were saved only up to its
  // first zero.
  settings->QuickKeys.QtyIncs[2] = 9;
  // Only the first pair names its type; the braced ones after it take theirs from it.
  for (auto [section, key] : {std::pair{"VUR-Misc", "TrailAmt"},
                              {"VUR-LevelTwo", "MdxText"},
                              {"VUR-General", "QtyToOpen"},
                              {"VUR-Ooe", "PriceDef"},
                              {"VUR-Basket", "Mult"},
                              {"VUR-QuickKeys", "QtyIncs"}}) {
    ASSERT_TRUE(settings->SaveKey(*CAppSettings::FindKey(section, key))) << key;
  }
  // Reads through a new object, so the values can only have come from the files and not from the
  // fields set above.
  CAppSettings reloaded(host);
  reloaded.SetSecretStore(std::make_unique<CSecretFile>());
  reloaded.LoadAll(false);
  EXPECT_DOUBLE_EQ(reloaded.Misc.TrailAmt, 0.005);
  EXPECT_EQ(reloaded.LevelTwo.MdxText, RGB(1, 2, 3));
  EXPECT_EQ(reloaded.VurGeneral.QtyToOpen, -5);
  EXPECT_EQ(reloaded.Ooe.PriceDef, 1);
  EXPECT_EQ(reloaded.Basket.Mult, "2.50");
  EXPECT_EQ(reloaded.QuickKeys.QtyIncs[2], 9);
}

TEST_F(SettingsKeys, ManyKeysAreOneRewriteOfEachFileAndReadBackTheSame) {
  settings->LoadAll(false);
  // The changes touch both the layout and the global file, and the password goes to the private
  // store, so one SaveKeys call has several destinations to serve.
  settings->Misc.TrailAmt = 0.25;
  settings->General.Delimiter = ";";
  settings->QuickKeys.QtyIncs[1] = 7;
  settings->General.ESignalPassword = "pw";
  std::vector<const SettingsKey*> keys;
  std::set<SettingsFile> files;
  for (const SettingsKey& k : CAppSettings::KeyList()) {
    // Takes the keys with no special rule plus the secret ones; keys under other rules stay out of
    // both the save and the comparison.
    if (k.rule != KeyRule::None && k.rule != KeyRule::Secret) continue;
    keys.push_back(&k);
    // Secret keys add no file to the expected count, since their values do not go to the profile
    // file named in their entry.
    if (k.rule == KeyRule::None) files.insert(k.file);
  }
  // The counter runs on across saves, so only the difference belongs to this call. It must equal
  // the number of distinct files, however many keys each one receives.
  const auto writesBefore = GetProfileFileWriteCount();
  ASSERT_TRUE(settings->SaveKeys(keys));
  EXPECT_EQ(GetProfileFileWriteCount() - writesBefore, files.size());
  // Looks for the equals sign as well, so that only a stored value matches and not the same two
  // letters inside some other word.
  EXPECT_EQ(ReadBytes("$OrvLast.ini").find("=pw"), std::string::npos);

  CAppSettings reloaded(host);
  reloaded.SetSecretStore(std::make_unique<CSecretFile>());
  reloaded.LoadAll(false);
  // Compares the untouched keys too, because rewriting a file for a few changes must not disturb
  // its other values.
  for (const SettingsKey* k : keys) {
    EXPECT_EQ(reloaded.FormatKeyValue(*k), settings->FormatKeyValue(*k))
        << k->section << " " << k->key;
  }
}

}  // namespace
