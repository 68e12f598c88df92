// The key list of the settings store: 278 keys in the order LoadAll reads them, in 30 runs of
// sections of the layout file (L), ".\$OrvGlobal.ini" (G) and ".\$OrvDef.ini" (D). A section
// that comes back is read again at that place.

#include <iterator>
#include <type_traits>
#include <utility>

#include "manager/admin/AppSettings.h"

namespace {

// Short names that let a row of the list fit on one line. They name the file only; turning them
// into a path is left to the code that reads the list.
constexpr auto L = SettingsFile::Layout;
constexpr auto G = SettingsFile::Global;
// Used by one row, the old TakeBidAsk key, which only supplies the default of TakeJoin.
constexpr auto D = SettingsFile::Defaults;

// Finds a member inside a given settings object. The list is built at compile time, before any
// CAppSettings exists, so it can't hold member addresses; it holds a pointer to one instance of
// this function per member instead. The type is lost in the void pointer, so a caller must cast it
// back according to the type in the same slot.
template <auto Group, auto Member>
void* MemberAt(CAppSettings& s) {
  // For KEY(General, Precision) this is the address of s.General.Precision. The outer parentheses
  // are needed because a unary & binds more tightly than the .* operator.
  return &((s.*Group).*Member);
}

// Builds the type tag and the accessor from the same two member pointers, so the two can't
// disagree. Only the form of the row can then be wrong, and EveryMemberFitsItsForm checks that.
template <auto Group, auto Member>
constexpr SettingsSlot Slot() {
  using Field = std::remove_reference_t<decltype((std::declval<CAppSettings&>().*Group).*Member)>;
  // Field is the bare type of the member, worked out without making an object. Without the removal
  // of the reference an int member would show up as int&, SlotTypeOf would find no match and give
  // None. An array keeps its length: PriceIncs is seen as double[4].
  return {SlotTypeOf<Field>(), &MemberAt<Group, Member>};
}

// The key's name and its member, which carries the same name within its section's group.
#define KEY(group, member) \
#member, Slot < &CAppSettings::group, &decltype(CAppSettings::group)::member>()

// The common start of the row builders below. Whatever it does not set keeps the initial value in
// SettingsKey: a constant default of 0 or empty text, no rule and no step after loading. A row
// therefore has to state only what differs from that.
constexpr SettingsKey Make(SettingsFile file, const char* section, const char* key, KeyForm form,
                           SettingsSlot slot) {
  SettingsKey k;
  k.file = file;
  // Only the pointers are kept, so section and key must live as long as the list. String literals
  // do.
  k.section = section;
  k.key = key;
  k.form = form;
  k.slot = slot;
  return k;
}
// KEY in a row stands for two arguments, the key's text and its slot. Switch(L, "General",
// KEY(General, ShowLastTick), true) thus passes five: the file, the section, "ShowLastTick", the
// slot of that member, and a default of on. Without the last argument a missing key means off.
constexpr SettingsKey Switch(SettingsFile f, const char* sec, const char* key, SettingsSlot slot,
                             bool on = false) {
  SettingsKey k = Make(f, sec, key, KeyForm::Switch, slot);
  // Switches, integers and amounts share the one number field for their default, so on is held as
  // 1.
  k.number = on ? 1 : 0;
  return k;
}
// For a member that is an int but may hold only 0 or 1, such as ClassicMode in [General] and
// PriceDef in [VUR-Ooe].
constexpr SettingsKey SwitchAsInt(SettingsFile f, const char* sec, const char* key,
                                  SettingsSlot slot, bool on = false) {
  SettingsKey k = Switch(f, sec, key, slot, on);
  // Replacing the form is what makes the check at the end expect an int member; with the form left
  // as Switch it would demand a bool. The default set by Switch stays as it is.
  k.form = KeyForm::SwitchAsInteger;
  return k;
}
// A row whose default comes from another key leaves value out, since From and Choice replace the
// way the default is found. Choice also overwrites number with the value for on.
constexpr SettingsKey Integer(SettingsFile f, const char* sec, const char* key, SettingsSlot slot,
                              int value = 0) {
  SettingsKey k = Make(f, sec, key, KeyForm::Integer, slot);
  // The int is widened to double without loss, so a default such as 1000000 for VolThreshold stays
  // exact.
  k.number = value;
  return k;
}
// Takes defaults with a fraction, such as 0.25 for TrailInc. Left out, the default is 0, as for
// the LR and Shift price steps.
constexpr SettingsKey Amount(SettingsFile f, const char* sec, const char* key, SettingsSlot slot,
                             double value = 0) {
  SettingsKey k = Make(f, sec, key, KeyForm::Amount, slot);
  k.number = value;
  return k;
}
// Unlike the other builders it has no default argument, so every colour row has to state its own.
constexpr SettingsKey Colour(SettingsFile f, const char* sec, const char* key, SettingsSlot slot,
                             const char* value) {
  SettingsKey k = Make(f, sec, key, KeyForm::Colour, slot);
  // Stays text in the list, in the same "red green blue" form as in the file: "255 255 0" for
  // MdxText.
  k.text = value;
  return k;
}
// The default is held by pointer like the key's name, so it has to be a literal or otherwise
// outlast the list.
constexpr SettingsKey Text(SettingsFile f, const char* sec, const char* key, SettingsSlot slot,
                           const char* value = "") {
  SettingsKey k = Make(f, sec, key, KeyForm::Text, slot);
  k.text = value;
  return k;
}
// For texts whose default depends on the language. The list is fixed at compile time and can hold
// only the number of the text, so the text itself must be fetched by the code that loads the key.
// Rows may share a number: BuyPrice has 2704 in both [VUR-General] and [VUR-Ooe].
constexpr SettingsKey ResText(SettingsFile f, const char* sec, const char* key, SettingsSlot slot,
                              UINT id) {
  SettingsKey k = Text(f, sec, key, slot);
  // Text has left the constant default empty; this switches the source over, so that the number in
  // resourceText counts instead.
  k.defaultFrom = DefaultFrom::ResourceText;
  k.resourceText = id;
  return k;
}
// The caller names the form because there are two kinds of list, four amounts or four integers.
// Giving PriceIncs the form QtyIncs would not build, since its member is double[4] and not int[4].
// No default is set, so it stays at 0 and empty text.
constexpr SettingsKey Incs(SettingsFile f, const char* sec, const char* key, SettingsSlot slot,
                           KeyForm form) {
  return Make(f, sec, key, form, slot);
}
// An old key that only gives the default of a later key.
constexpr SettingsKey OldSwitch(SettingsFile f, const char* sec, const char* key, bool on) {
  // The empty slot and NotStored go together: there is no member to write to. The row must stand
  // before the one that uses it. For example AfterPrefill precedes AfterAction in [VUR-Foe], whose
  // default is 3 when the old switch is on and 2 when it is off. A file that has AfterAction
  // itself is not affected by the old key.
  return Switch(f, sec, key, SettingsSlot{}, on).Rule(KeyRule::NotStored);
}
// A key whose value goes to the hot-key table.
constexpr SettingsKey HotKeyValue(const char* key, int value, KeyRule rule) {
  // The slot is empty because the hot-key table keeps the value, so rule must be one that stores
  // no member; with None the check at the end would fail. Mode defaults to 2 and Override to 1.
  return Integer(L, "VUR-HotKeys", key, SettingsSlot{}, value).Rule(rule);
}

// The default is the other key's value after that key's own default has been applied. With BuyStp
// missing it is 0, and a missing BuyStpPre then becomes 0 as well; with BuyStp=1 it becomes 1.
constexpr auto Like = DefaultFrom::Key;
// UnrealOpt uses this: UnrealPrice=3 gives 2, and a missing UnrealPrice, itself 2 by default,
// gives 1.
constexpr auto MinusOne = DefaultFrom::KeyMinusOne;
// QtyToClose uses this: QtyToOpen=500 gives -500.
constexpr auto Negated = DefaultFrom::KeyNegated;

// The order of the rows matters. A row that uses From or Choice must follow the row it names,
// because it takes the value just read: TakeJoin comes after TakeBidAsk. A step given with Then
// runs right after its row, so moving that row, or adding a key the step needs below it, changes
// what is loaded by then. DefSwipeOpt starts the lists, SellPricePre the level-1 tab order,
// ColorCtrls the level-2 tab order and routes, HideDests the quick order-entry map, and QtyUnits
// the price types.
constexpr SettingsKey kKeys[] = {
    // [General] of the layout file
    Switch(L, "General", KEY(General, ShowLastTick), true),
    Switch(L, "General", KEY(General, SymAutoComplete), true),
    Switch(L, "General", KEY(General, MinPrecision)),
    Switch(L, "General", KEY(General, SymOnLeft)),
    Switch(L, "General", KEY(General, BringToFront)),
    Switch(L, "General", KEY(General, SizeHundreds), true),
    Switch(L, "General", KEY(General, VolThousands), true),
    Switch(L, "General", KEY(General, Parentheses)),
    Switch(L, "General", KEY(General, MailSound)),
    Switch(L, "General", KEY(General, MailPopup)),
    Switch(L, "General", KEY(General, MailBeep)),
    Switch(L, "General", KEY(General, TradeSound)),
    Switch(L, "General", KEY(General, TradePopup)),
    Switch(L, "General", KEY(General, TradeBeep)),
    Switch(L, "General", KEY(General, RejectSound)),
    // [VUR-Misc] of the layout file
    Switch(L, "VUR-Misc", KEY(Misc, RejectBox), true),
    // [General] of the layout file
    Switch(L, "General", KEY(General, RejectBeep)),
    Switch(L, "General", KEY(General, DeskSound)),
    Switch(L, "General", KEY(General, DeskBox)),
    Switch(L, "General", KEY(General, DeskBeep)),
    Switch(L, "General", KEY(General, UseClosePrice)),
    Integer(L, "General", KEY(General, UnrealPrice), 2),
    Integer(L, "General", KEY(General, UnrealOpt)).From(MinusOne, "General", "UnrealPrice"),
    Integer(L, "General", KEY(General, VolThreshold), 1000000),
    Switch(L, "General", KEY(General, PrePostTrades)),
    Integer(L, "General", KEY(General, ClickDrag)),
    Integer(L, "General", KEY(General, OeWnd)).Rule(KeyRule::NegativeAsZero),
    Integer(L, "General", KEY(General, RowHilite)),
    Switch(L, "General", KEY(General, ExitConfirm), true),
    Integer(L, "General", KEY(General, ExitCfrmCond)),
    Integer(L, "General", KEY(General, Precision), 2),
    Integer(L, "General", KEY(General, AvgPricePrec), 4),
    Switch(L, "General", KEY(General, UnrealNoQuote)),
    Switch(L, "General", KEY(General, ServerIntRates), true),
    Integer(L, "General", KEY(General, GreekModel)),
    Integer(L, "General", KEY(General, BinomSteps), 30),
    Integer(L, "General", KEY(General, OppDailyPnl)),
    Switch(L, "General", KEY(General, ESignalQuotes)),
    Switch(L, "General", KEY(General, AxCombineQuotes)),
    Switch(L, "General", KEY(General, SaveExitLayout)),
    // [PositionSummary-0] of the layout file
    Switch(L, "PositionSummary-0", KEY(PositionSummary, RealTime)).Rule(KeyRule::OffWhenRestricted),
    // [General] of the layout file
    Text(L, "General", KEY(General, ESignalUsername)),
    Text(L, "General", KEY(General, ESignalPassword)).Rule(KeyRule::Secret),
    Text(L, "General", KEY(General, MsgWavFile)),
    Text(L, "General", KEY(General, TradeWavFile)),
    Text(L, "General", KEY(General, RejectWavFile)),
    Text(L, "General", KEY(General, DeskWavFile)),
    // [General] of ".\$OrvGlobal.ini"
    SwitchAsInt(G, "General", KEY(General, ClassicMode)),
    Text(G, "General", KEY(General, Delimiter), ","),
    Text(G, "General", KEY(General, CountryCode)).Rule(KeyRule::ReadOnce),
    // [VUR-Misc] of the layout file
    Integer(L, "VUR-Misc", KEY(Misc, OrderAge), 270),
    Integer(L, "VUR-Misc", KEY(Misc, OrderAgeAmex), 90),
    Switch(L, "VUR-Misc", KEY(Misc, AlertBox)),
    Switch(L, "VUR-Misc", KEY(Misc, PriceChangeBox), true),
    Switch(L, "VUR-Misc", KEY(Misc, AcctStatusBox), true),
    Switch(L, "VUR-Misc", KEY(Misc, DisableSimLinking)),
    Switch(L, "VUR-Misc", KEY(Misc, OpenSellsBox)),
    Switch(L, "VUR-Misc", KEY(Misc, TransmitKey), true),
    Switch(L, "VUR-Misc", KEY(Misc, EnterXmit)),
    Switch(L, "VUR-Misc", KEY(Misc, EnterXmitSymbol)),
    Switch(L, "VUR-Misc", KEY(Misc, RoundUp)),
    Switch(L, "VUR-Misc", KEY(Misc, OrderConfirm)),
    Switch(L, "VUR-Misc", KEY(Misc, PriceWarnConfirm), true),
    Switch(L, "VUR-Misc", KEY(Misc, LastPriceConfirm)),
    Switch(L, "VUR-Misc", KEY(Misc, PriceWarnConfirmOpt))
        .From(Like, "VUR-Misc", "PriceWarnConfirm"),
    Switch(L, "VUR-Misc", KEY(Misc, PriceWarnSpread)),
    Switch(L, "VUR-Misc", KEY(Misc, LastPriceConfirmOpt))
        .From(Like, "VUR-Misc", "LastPriceConfirm"),
    Switch(L, "VUR-Misc", KEY(Misc, NumPadQty)),
    // [VUR-LevelTwo] of the layout file
    Switch(L, "VUR-LevelTwo", KEY(LevelTwo, CxlSeqLifo), true),
    // [VUR-Misc] of the layout file
    Switch(L, "VUR-Misc", KEY(Misc, CxlBox), true),
    Switch(L, "VUR-Misc", KEY(Misc, QuickOeQty)),
    Switch(L, "VUR-Misc", KEY(Misc, AlphaSym)),
    Switch(L, "VUR-Misc", KEY(Misc, CxlConfirm)),
    Switch(L, "VUR-Misc", KEY(Misc, StatusConfirm)),
    Amount(L, "VUR-Misc", KEY(Misc, BelowBid)),
    Amount(L, "VUR-Misc", KEY(Misc, AboveAsk)),
    Amount(L, "VUR-Misc", KEY(Misc, AwayFromLast)),
    Amount(L, "VUR-Misc", KEY(Misc, BelowBidOpt)).From(Like, "VUR-Misc", "BelowBid"),
    Amount(L, "VUR-Misc", KEY(Misc, AboveAskOpt)).From(Like, "VUR-Misc", "AboveAsk"),
    Amount(L, "VUR-Misc", KEY(Misc, AwayFromLastOpt)).From(Like, "VUR-Misc", "AwayFromLast"),
    Switch(L, "VUR-Misc", KEY(Misc, MultiCxlConfirm), true),
    Switch(L, "VUR-Misc", KEY(Misc, SwipeBox)),
    Switch(L, "VUR-Misc", KEY(Misc, AcctInTitle)),
    Switch(L, "VUR-Misc", KEY(Misc, SwipeSuppress), true),
    Switch(L, "VUR-Misc", KEY(Misc, TradeMaintCfrm)),
    Switch(L, "VUR-Misc", KEY(Misc, HkRepeatBox), true),
    Switch(L, "VUR-Misc", KEY(Misc, DayToExt)),
    Integer(L, "VUR-Misc", KEY(Misc, BidUnit)),
    Integer(L, "VUR-Misc", KEY(Misc, AskUnit)),
    Integer(L, "VUR-Misc", KEY(Misc, LastUnit)),
    Integer(L, "VUR-Misc", KEY(Misc, BidUnitOpt)).From(Like, "VUR-Misc", "BidUnit"),
    Integer(L, "VUR-Misc", KEY(Misc, AskUnitOpt)).From(Like, "VUR-Misc", "AskUnit"),
    Integer(L, "VUR-Misc", KEY(Misc, LastUnitOpt)).From(Like, "VUR-Misc", "LastUnit"),
    Switch(L, "VUR-Misc", KEY(Misc, AhRoundLots), true),
    Integer(L, "VUR-Misc", KEY(Misc, PosDeltaTol), 100),
    Switch(L, "VUR-Misc", KEY(Misc, TasLinkOptionsSym)),
    Integer(L, "VUR-Misc", KEY(Misc, OcoPartFill)),
    Switch(L, "VUR-Misc", KEY(Misc, SubPennyAdjust)),
    Switch(L, "VUR-Misc", KEY(Misc, CxlAllByTrader)),
    Switch(L, "VUR-Misc", KEY(Misc, EnableMultOverCfrm)),
    Switch(L, "VUR-Misc", KEY(Misc, EnableDeltaOverCfrm)),
    Amount(L, "VUR-Misc", KEY(Misc, MultOverCfrm)),
    Amount(L, "VUR-Misc", KEY(Misc, DeltaOverCfrm)),
    Text(L, "VUR-Misc", KEY(Misc, DefLocateBroker)),
    // [VUR-Misc] of ".\$OrvGlobal.ini"
    Text(G, "VUR-Misc", KEY(Misc, DefSwipe)),
    Text(G, "VUR-Misc", KEY(Misc, DefSwipeOpt)).Then(ThenLoad::ListsAndFirmFiles),
    // [PositionSummary-0] of the layout file
    OldSwitch(L, "PositionSummary-0", "CoverConfirm", true),
    // [VUR-Misc] of the layout file
    Switch(L, "VUR-Misc", KEY(Misc, MultiCoverConfirm))
        .From(Like, "PositionSummary-0", "CoverConfirm"),
    // [VUR-General] of the layout file
    Integer(L, "VUR-General", KEY(VurGeneral, SoftLmt), 10000),
    Integer(L, "VUR-General", KEY(VurGeneral, QtyInc), 100),
    Integer(L, "VUR-General", KEY(VurGeneral, OptQtyInc), 1),
    Integer(L, "VUR-General", KEY(VurGeneral, AcctByPos), -1),
    Integer(L, "VUR-General", KEY(VurGeneral, QtyToOpen), 1000),
    Integer(L, "VUR-General", KEY(VurGeneral, QtyToClose))
        .From(Negated, "VUR-General", "QtyToOpen"),
    Integer(L, "VUR-General", KEY(VurGeneral, QtyToInc)).From(Like, "VUR-General", "QtyToOpen"),
    Integer(L, "VUR-General", KEY(VurGeneral, BuyStp)),
    Integer(L, "VUR-General", KEY(VurGeneral, SellStp)),
    Integer(L, "VUR-General", KEY(VurGeneral, BuyStpPre)).From(Like, "VUR-General", "BuyStp"),
    Integer(L, "VUR-General", KEY(VurGeneral, SellStpPre)).From(Like, "VUR-General", "SellStp"),
    Switch(L, "VUR-General", KEY(VurGeneral, Propagate), true),
    Switch(L, "VUR-General", KEY(VurGeneral, QtyIsClose)),
    Switch(L, "VUR-General", KEY(VurGeneral, PriceAsNum), true),
    Switch(L, "VUR-General", KEY(VurGeneral, PriceDef), true),
    Switch(L, "VUR-General", KEY(VurGeneral, QtyPerSym)),
    Amount(L, "VUR-General", KEY(VurGeneral, BuyInc)),
    Amount(L, "VUR-General", KEY(VurGeneral, SellInc)),
    // [VUR-Misc] of the layout file
    Amount(L, "VUR-Misc", KEY(Misc, TrailAmt), 1.0),
    Amount(L, "VUR-Misc", KEY(Misc, TrailInc), 0.25),
    Switch(L, "VUR-Misc", KEY(Misc, AutoTstp)),
    // [VUR-General] of the layout file
    Amount(L, "VUR-General", KEY(VurGeneral, PriceInc), 0.01),
    Amount(L, "VUR-General", KEY(VurGeneral, PriceIncLR)),
    Amount(L, "VUR-General", KEY(VurGeneral, PriceIncShift)),
    Amount(L, "VUR-General", KEY(VurGeneral, PriceIncLRShift)),
    Amount(L, "VUR-General", KEY(VurGeneral, OptPriceInc), 0.05),
    Amount(L, "VUR-General", KEY(VurGeneral, OptPriceIncLR)),
    Amount(L, "VUR-General", KEY(VurGeneral, OptPriceIncShift)),
    Amount(L, "VUR-General", KEY(VurGeneral, OptPriceIncLRShift)),
    Amount(L, "VUR-General", KEY(VurGeneral, BuyIncPre)).From(Like, "VUR-General", "BuyInc"),
    Amount(L, "VUR-General", KEY(VurGeneral, SellIncPre)).From(Like, "VUR-General", "SellInc"),
    // [LevelTwo-0] of ".\$OrvDef.ini"
    OldSwitch(D, "LevelTwo-0", "TakeBidAsk", true),
    // [VUR-General] of the layout file
    Switch(L, "VUR-General", KEY(VurGeneral, TakeJoin)).From(Like, "LevelTwo-0", "TakeBidAsk"),
    ResText(L, "VUR-General", KEY(VurGeneral, FlatPrice), 2821),
    ResText(L, "VUR-General", KEY(VurGeneral, BuyPrice), 2704),
    ResText(L, "VUR-General", KEY(VurGeneral, SellPrice), 2703),
    Text(L, "VUR-General", KEY(VurGeneral, BuyPricePre)).From(Like, "VUR-General", "BuyPrice"),
    Text(L, "VUR-General", KEY(VurGeneral, SellPricePre))
        .From(Like, "VUR-General", "SellPrice")
        .Then(ThenLoad::LevelOneTabOrder),
    // [VUR-LevelOne] of the layout file
    Integer(L, "VUR-LevelOne", KEY(LevelOne, ClearAction)),
    Integer(L, "VUR-LevelOne", KEY(LevelOne, AfterAction), 1),
    Integer(L, "VUR-LevelOne", KEY(LevelOne, AfterFocus)),
    Integer(L, "VUR-LevelOne", KEY(LevelOne, PosChg), 1),
    Integer(L, "VUR-LevelOne", KEY(LevelOne, SymAcctChg)),
    Switch(L, "VUR-LevelOne", KEY(LevelOne, OpenTasChart)),
    Switch(L, "VUR-LevelOne", KEY(LevelOne, AutoLink)),
    Switch(L, "VUR-LevelOne", KEY(LevelOne, ColorCtrls), true)
        .Then(ThenLoad::LevelTwoTabOrderAndRoutes),
    // [VUR-LevelTwo] of the layout file
    Integer(L, "VUR-LevelTwo", KEY(LevelTwo, ClearAction), 1),
    Integer(L, "VUR-LevelTwo", KEY(LevelTwo, AfterAction), 3),
    Integer(L, "VUR-LevelTwo", KEY(LevelTwo, AfterFocus)),
    Integer(L, "VUR-LevelTwo", KEY(LevelTwo, PosChg)),
    Integer(L, "VUR-LevelTwo", KEY(LevelTwo, SymAcctChg)),
    Integer(L, "VUR-LevelTwo", KEY(LevelTwo, RouteType)),
    Integer(L, "VUR-LevelTwo", KEY(LevelTwo, DoubleClickAct)),
    Switch(L, "VUR-LevelTwo", KEY(LevelTwo, OpenTasChart)),
    Switch(L, "VUR-LevelTwo", KEY(LevelTwo, AutoLink)),
    Switch(L, "VUR-LevelTwo", KEY(LevelTwo, DisableButtons)),
    Switch(L, "VUR-LevelTwo", KEY(LevelTwo, DisablePrices)),
    Switch(L, "VUR-LevelTwo", KEY(LevelTwo, LeftAlignVol)),
    Switch(L, "VUR-LevelTwo", KEY(LevelTwo, PctChange)),
    Switch(L, "VUR-LevelTwo", KEY(LevelTwo, DisableSides)),
    Switch(L, "VUR-LevelTwo", KEY(LevelTwo, DisableQty), true),
    Switch(L, "VUR-LevelTwo", KEY(LevelTwo, L1Click)),
    Switch(L, "VUR-LevelTwo", KEY(LevelTwo, LevelTwoBBO)),
    Switch(L, "VUR-LevelTwo", KEY(LevelTwo, PriceByDest)),
    Switch(L, "VUR-LevelTwo", KEY(LevelTwo, RmvWhenOpen)),
    Switch(L, "VUR-LevelTwo", KEY(LevelTwo, BboWithBooks)),
    Switch(L, "VUR-LevelTwo", KEY(LevelTwo, RoundBidAskPrice)),
    Switch(L, "VUR-LevelTwo", KEY(LevelTwo, DisplayOpenBidAsk)),
    Switch(L, "VUR-LevelTwo", KEY(LevelTwo, RoundMixedLots)),
    Switch(L, "VUR-LevelTwo", KEY(LevelTwo, ExemptBtn)),
    Switch(L, "VUR-LevelTwo", KEY(LevelTwo, SizeHundreds), true),
    Switch(L, "VUR-LevelTwo", KEY(LevelTwo, TraderOrders)),
    Switch(L, "VUR-LevelTwo", KEY(LevelTwo, TextTips), true),
    Switch(L, "VUR-LevelTwo", KEY(LevelTwo, FullBrazil)),
    Colour(L, "VUR-LevelTwo", KEY(LevelTwo, MdxBack), "0 0 0"),
    Colour(L, "VUR-LevelTwo", KEY(LevelTwo, MdxText), "255 255 0"),
    Colour(L, "VUR-LevelTwo", KEY(LevelTwo, BestBack), "0 64 128"),
    Colour(L, "VUR-LevelTwo", KEY(LevelTwo, BestText), "255 255 255"),
    Text(L, "VUR-LevelTwo", KEY(LevelTwo, BookPrefix)),
    Text(L, "VUR-LevelTwo", KEY(LevelTwo, BookSuffix)),
    // [VUR-Foe] of the layout file
    Integer(L, "VUR-Foe", KEY(Foe, LeftClick), 1),
    Integer(L, "VUR-Foe", KEY(Foe, LastSzDisplay), 1),
    Switch(L, "VUR-Foe", KEY(Foe, DomeConfirm)),
    Switch(L, "VUR-Foe", KEY(Foe, CursorClick), true),
    Switch(L, "VUR-Foe", KEY(Foe, DisplayOrders)),
    Switch(L, "VUR-Foe", KEY(Foe, MineCxl), true),
    Switch(L, "VUR-Foe", KEY(Foe, PriceRecenter), true),
    Switch(L, "VUR-Foe", KEY(Foe, RClickCursor)),
    OldSwitch(L, "VUR-Foe", "AfterPrefill", true),
    Integer(L, "VUR-Foe", KEY(Foe, DefQty), 1),
    Integer(L, "VUR-Foe", KEY(Foe, AfterAction)).Choice("VUR-Foe", "AfterPrefill", 3, 2),
    Integer(L, "VUR-Foe", KEY(Foe, AfterFocus)),
    Integer(L, "VUR-Foe", KEY(Foe, PosChg), 1),
    Integer(L, "VUR-Foe", KEY(Foe, SymAcctChg)),
    // [VUR-Ooe] of the layout file
    Integer(L, "VUR-Ooe", KEY(Ooe, ClearAction), 1),
    Integer(L, "VUR-Ooe", KEY(Ooe, AfterAction), 2),
    Integer(L, "VUR-Ooe", KEY(Ooe, AfterFocus)),
    Integer(L, "VUR-Ooe", KEY(Ooe, PosChg), 1),
    Integer(L, "VUR-Ooe", KEY(Ooe, SymAcctChg)),
    Integer(L, "VUR-Ooe", KEY(Ooe, DefQty), 1),
    Integer(L, "VUR-Ooe", KEY(Ooe, RouteType)),
    Switch(L, "VUR-Ooe", KEY(Ooe, UsePosAsDefQty)),
    Switch(L, "VUR-Ooe", KEY(Ooe, ClickUseDest)),
    Switch(L, "VUR-Ooe", KEY(Ooe, ClickUsePrice)),
    Switch(L, "VUR-Ooe", KEY(Ooe, ClickUseQty)),
    Switch(L, "VUR-Ooe", KEY(Ooe, ClickUseQtyClicked)),
    Switch(L, "VUR-Ooe", KEY(Ooe, ExchCode)),
    Switch(L, "VUR-Ooe", KEY(Ooe, SellOnLeft)),
    Switch(L, "VUR-Ooe", KEY(Ooe, ExchView)),
    Switch(L, "VUR-Ooe", KEY(Ooe, SortAlphabetical)),
    Switch(L, "VUR-Ooe", KEY(Ooe, IncludeOrders)),
    Switch(L, "VUR-Ooe", KEY(Ooe, HiliteOrders)),
    Switch(L, "VUR-Ooe", KEY(Ooe, HiliteBorder)),
    Colour(L, "VUR-Ooe", KEY(Ooe, OrderBack), "0 128 0"),
    Colour(L, "VUR-Ooe", KEY(Ooe, OrderText), "255 255 255"),
    Colour(L, "VUR-Ooe", KEY(Ooe, HiliteBorderClr), "0 0 255"),
    Integer(L, "VUR-Ooe", KEY(Ooe, ButtonHilite), 3),
    Switch(L, "VUR-Ooe", KEY(Ooe, OpenTas)),
    Switch(L, "VUR-Ooe", KEY(Ooe, AutoLink)),
    Switch(L, "VUR-Ooe", KEY(Ooe, PrefillOpenClose), true),
    Switch(L, "VUR-Ooe", KEY(Ooe, ShowZeroBid), true),
    Switch(L, "VUR-Ooe", KEY(Ooe, ShowZeroAsk), true),
    SwitchAsInt(L, "VUR-Ooe", KEY(Ooe, PriceDef)),
    Amount(L, "VUR-Ooe", KEY(Ooe, BuyInc)),
    Amount(L, "VUR-Ooe", KEY(Ooe, SellInc)),
    Integer(L, "VUR-Ooe", KEY(Ooe, BuyStp)),
    Integer(L, "VUR-Ooe", KEY(Ooe, SellStp)),
    ResText(L, "VUR-Ooe", KEY(Ooe, BuyPrice), 2704),
    ResText(L, "VUR-Ooe", KEY(Ooe, SellPrice), 2703),
    ResText(L, "VUR-Ooe", KEY(Ooe, Covered), 4603),
    ResText(L, "VUR-Ooe", KEY(Ooe, JoinTake), 4606),
    // [VUR-Basket] of the layout file
    Text(L, "VUR-Basket", KEY(Basket, Side)),
    Text(L, "VUR-Basket", KEY(Basket, Acct)),
    Text(L, "VUR-Basket", KEY(Basket, Dest)),
    Text(L, "VUR-Basket", KEY(Basket, Price)),
    Text(L, "VUR-Basket", KEY(Basket, PriceType)),
    Text(L, "VUR-Basket", KEY(Basket, StopPrice)),
    Text(L, "VUR-Basket", KEY(Basket, Tif)),
    Text(L, "VUR-Basket", KEY(Basket, Mult), "1.00"),
    Text(L, "VUR-Basket", KEY(Basket, Delta), "100"),
    Text(L, "VUR-Basket", KEY(Basket, Round), "1"),
    Text(L, "VUR-Basket", KEY(Basket, Qty), "1"),
    Switch(L, "VUR-Basket", KEY(Basket, QuoteBaskets)),
    // [VUR-Dests] of the layout file
    Switch(L, "VUR-Dests", KEY(Dests, HideDests)).Then(ThenLoad::QuickOeDestMap),
    // [VUR-QuickOE] of the layout file
    Switch(L, "VUR-QuickOE", KEY(QuickOE, AutoEnable)),
    Switch(L, "VUR-QuickOE", KEY(QuickOE, ExactQty)),
    Switch(L, "VUR-QuickOE", KEY(QuickOE, ShiftThousands)),
    Switch(L, "VUR-QuickOE", KEY(QuickOE, AltDisplayQty)),
    Integer(L, "VUR-QuickOE", KEY(QuickOE, QtyUnits)).Then(ThenLoad::PriceTypes),
    // [VUR-QuickKeys] of ".\$OrvGlobal.ini"
    Incs(G, "VUR-QuickKeys", KEY(QuickKeys, PriceIncs), KeyForm::PriceIncs),
    Incs(G, "VUR-QuickKeys", KEY(QuickKeys, QtyIncs), KeyForm::QtyIncs),
    // [VUR-HotKeys] of the layout file
    Switch(L, "VUR-HotKeys", KEY(HotKeys, Enable)),
    Switch(L, "VUR-HotKeys", KEY(HotKeys, LevelOne)),
    HotKeyValue("Mode", 2, KeyRule::HotKeyMode),
    HotKeyValue("Override", 1, KeyRule::HotKeyToggle),
    // [Reports] of the layout file
    Text(L, "Reports", KEY(Reports, TarvexExCompany), "Pellavin Exercise"),
    Text(L, "Reports", KEY(Reports, TarvexExExecFirm)),
    // [VUR-Desk] of the layout file
    Switch(L, "VUR-Desk", KEY(Desk, EnforceQty)),
    Switch(L, "VUR-Desk", KEY(Desk, EnforcePrice)),
    Switch(L, "VUR-Desk", KEY(Desk, ShowOrders), true),
    Switch(L, "VUR-Desk", KEY(Desk, L2ShowOrders), true),
    Integer(L, "VUR-Desk", KEY(Desk, DragQty)),
    // [VUR-RM] of the layout file
    Integer(L, "VUR-RM", KEY(RM, BpWarningLevel), 70),
    Integer(L, "VUR-RM", KEY(RM, BpCriticalLevel), 90),
    // [Allocation] of ".\$OrvGlobal.ini"
    Switch(G, "Allocation", KEY(Allocation, AllocOldClear)),
    Switch(G, "Allocation", KEY(Allocation, AllocNewClear), true),
    Switch(G, "Allocation", KEY(Allocation, AllocNonClear)),
    Switch(G, "Allocation", KEY(Allocation, AllocEnforceTotalQty)),
    Switch(G, "Allocation", KEY(Allocation, AllocAutoBuyToCvr), true),
    Text(G, "Allocation", KEY(Allocation, Template)),
};

#undef KEY

// Gives the member type that a form calls for, while SlotTypeOf gives the type the member really
// has; the check below compares the two. A new form needs a case here as well as a type in
// SlotType, unless it can share one.
constexpr SlotType StorageOf(KeyForm form) {
  switch (form) {
    case KeyForm::Switch:
      return SlotType::Bool;
    // Both forms are kept in an int. They differ only in how the number is read, so the tag can't
    // tell them apart and the form has to.
    case KeyForm::SwitchAsInteger:
    case KeyForm::Integer:
      return SlotType::Int;
    case KeyForm::Amount:
      return SlotType::Double;
    // COLORREF has its own tag, so an int member can't pass for a colour. This works only while
    // COLORREF is a type other than int: SlotTypeOf tests int first and would give Int for both.
    case KeyForm::Colour:
      return SlotType::Colour;
    case KeyForm::Text:
      return SlotType::Text;
    // The tags for the two lists of steps include the length, so a member of any size but four has
    // no matching tag.
    case KeyForm::PriceIncs:
      return SlotType::Doubles4;
    case KeyForm::QtyIncs:
      return SlotType::Ints4;
  }
  // Reached only by a form without a case. None matches no member of a known type, so a stored key
  // of such a form stops the build. With no default label in the switch, compilers can also warn
  // about the missing case.
  return SlotType::None;
}

// Runs at compile time over the whole list. The accessors return a void pointer, so a wrong type
// would otherwise show up only at run time, as an int written over a one-byte bool and its
// neighbours. An Integer row for MinPrecision, for example, is refused: the member's tag is Bool
// and the form calls for Int.
constexpr bool EveryMemberFitsItsForm() {
  for (const SettingsKey& k : kKeys) {
    // These three rules are the ones without a member. The others still store a value: Secret
    // changes where the password is kept, not that ESignalPassword holds it, and ReadOnce limits
    // when CountryCode is read. A new rule that hands its value elsewhere has to be added here.
    const bool stored = k.rule != KeyRule::NotStored && k.rule != KeyRule::HotKeyMode &&
                        k.rule != KeyRule::HotKeyToggle;
    // Works both ways. A stored key with an empty slot fails, as None is the storage of no form. A
    // key that is not stored fails if it has an accessor, since the row would name a member that
    // its rule says is not filled.
    if (stored ? k.slot.type != StorageOf(k.form) : k.slot.at != nullptr) return false;
  }
  return true;
}

// Catches a row lost or doubled by accident in an edit. Adding or removing a key on purpose means
// changing this number, its message and the count at the top of the file.
static_assert(std::size(kKeys) == 278, "the key list has 278 keys");
// The compiler reports only that some row is wrong, not which one; look first at the rows just
// changed, comparing the builder's name with the member's type in SettingsGroups.h.
static_assert(EveryMemberFitsItsForm(), "a key's member does not have the type of its form");

}  // namespace

// The way to the list from outside, as kKeys is local to this file. The span copies nothing and
// stays valid for the whole run, because the array is static and constant. Walking it from front
// to back gives the load order that the derived defaults need.
std::span<const SettingsKey> CAppSettings::KeyList() { return kKeys; }
