/*
 * Holds the loaded settings as plain values without behaviour of their own. SettingsKeys.cpp ties
 * each member to its key by using one word both as the key's text and as the member's name, so
 * renaming a member also renames the key in the user's files. The member's type must fit the key's
 * form, bool for a switch or double for an amount, or a compile-time check there fails. A new
 * member needs its row there too. The initial values below are not what a missing key gives:
 * Precision starts at 0, but its key's default is 2.
 */
#pragma once
// The settings of each profile section, one member per key, named after the key. Defaults are
// those of an object that has loaded nothing yet (every switch off, every number 0, every text
// empty); the defaults of the keys themselves are applied by CAppSettings::LoadAll.

#include "platform/base/String.h"
#include "platform/base/Types.h"

// [General] of the layout file; ClassicMode, Delimiter and CountryCode of ".\$OrvGlobal.ini".
struct GeneralKeys {
  int VolThreshold = 0;
  int Precision = 0;
  int AvgPricePrec = 0;
  int UnrealPrice = 0;
  // When its key is missing it becomes UnrealPrice minus 1: with both keys missing that is 2 - 1 =
  // 1.
  int UnrealOpt = 0;
  int ClickDrag = 0;
  // A negative number in the file is taken as 0.
  int OeWnd = 0;
  int RowHilite = 0;
  int GreekModel = 0;
  int BinomSteps = 0;
  int OppDailyPnl = 0;
  int ExitCfrmCond = 0;
  bool MinPrecision = false;
  bool SymOnLeft = false;
  bool BringToFront = false;
  bool ShowLastTick = false;
  bool VolThousands = false;
  bool SizeHundreds = false;
  bool Parentheses = false;
  bool SymAutoComplete = false;
  // Read as a switch, so a 5 in the file becomes 1.
  int ClassicMode = 0;  // 0 or 1
  bool MailSound = false;
  bool MailPopup = false;
  bool MailBeep = false;
  bool TradeSound = false;
  bool TradePopup = false;
  bool TradeBeep = false;
  bool RejectBeep = false;
  bool RejectSound = false;
  bool DeskBox = false;
  bool DeskBeep = false;
  bool DeskSound = false;
  bool UseClosePrice = false;
  bool PrePostTrades = false;
  bool ExitConfirm = false;
  bool UnrealNoQuote = false;
  bool SaveExitLayout = false;
  bool ServerIntRates = false;
  bool ESignalQuotes = false;
  bool AxCombineQuotes = false;
  CString DeskWavFile;
  CString RejectWavFile;
  CString MsgWavFile;
  CString TradeWavFile;
  // Read at the first load only; a later load keeps the value already in use.
  CString CountryCode;
  CString Delimiter;
  CString ESignalUsername;
  // Kept in the user's secret store, never in a profile file.
  CString ESignalPassword;
};

// [VUR-Misc]; DefSwipe and DefSwipeOpt of ".\$OrvGlobal.ini".
struct MiscKeys {
  int OrderAge = 0;
  int OrderAgeAmex = 0;
  int PosDeltaTol = 0;
  int OcoPartFill = 0;
  int BidUnit = 0;
  int AskUnit = 0;
  int LastUnit = 0;
  // The three Opt units follow BidUnit, AskUnit and LastUnit when their own keys are missing:
  // BidUnit=2 alone gives 2 here as well.
  int BidUnitOpt = 0;
  int AskUnitOpt = 0;
  int LastUnitOpt = 0;
  bool AlertBox = false;
  bool PriceChangeBox = false;
  bool AcctStatusBox = false;
  bool OpenSellsBox = false;
  bool RejectBox = false;
  bool DisableSimLinking = false;
  bool TransmitKey = false;
  bool EnterXmit = false;
  bool EnterXmitSymbol = false;
  bool RoundUp = false;
  bool OrderConfirm = false;
  bool PriceWarnConfirm = false;
  bool LastPriceConfirm = false;
  // Takes the value of PriceWarnConfirm when its key is missing, so with neither key present both
  // are on. LastPriceConfirmOpt follows LastPriceConfirm in the same way, but that pair starts
  // off.
  bool PriceWarnConfirmOpt = false;
  bool PriceWarnSpread = false;
  bool LastPriceConfirmOpt = false;
  bool NumPadQty = false;
  bool QuickOeQty = false;
  bool AlphaSym = false;
  bool CxlBox = false;
  bool CxlConfirm = false;
  bool MultiCxlConfirm = false;
  // Without its own key it takes the old CoverConfirm of [PositionSummary-0], which is on when
  // missing too.
  bool MultiCoverConfirm = false;
  bool StatusConfirm = false;
  bool AutoTstp = false;
  bool SwipeBox = false;
  bool AcctInTitle = false;
  bool SwipeSuppress = false;
  bool TradeMaintCfrm = false;
  bool HkRepeatBox = false;
  bool DayToExt = false;
  bool AhRoundLots = false;
  bool TasLinkOptionsSym = false;
  bool SubPennyAdjust = false;
  bool CxlAllByTrader = false;
  bool EnableMultOverCfrm = false;
  bool EnableDeltaOverCfrm = false;
  double BelowBid = 0;
  double AboveAsk = 0;
  double AwayFromLast = 0;
  // Like the Opt units, these three limits fall back to the plain limit of the same name.
  double BelowBidOpt = 0;
  double AboveAskOpt = 0;
  double AwayFromLastOpt = 0;
  double MultOverCfrm = 0;
  double DeltaOverCfrm = 0;
  double TrailAmt = 0;
  double TrailInc = 0;
  // Both swipe texts are read before the swipe lists are loaded; that step runs right after
  // DefSwipeOpt.
  CString DefSwipe;
  CString DefSwipeOpt;
  CString DefLocateBroker;
};

// [VUR-General]: the order defaults of the order windows.
struct VurGeneralKeys {
  int QtyInc = 0;
  int OptQtyInc = 0;
  int SoftLmt = 0;
  // A missing key gives -1, not the 0 set here.
  int AcctByPos = 0;
  int QtyToOpen = 0;
  // Negative by default: it takes minus QtyToOpen, so the default 1000 gives -1000. QtyToInc takes
  // the same value with its sign kept.
  int QtyToClose = 0;
  int QtyToInc = 0;
  int BuyStp = 0;
  int SellStp = 0;
  // The four Pre members for stops and offsets follow the regular ones (BuyStp, SellStp, BuyInc,
  // SellInc) when their keys are missing.
  int BuyStpPre = 0;
  int SellStpPre = 0;
  bool PriceAsNum = false;
  bool PriceDef = false;
  bool QtyIsClose = false;
  bool Propagate = false;
  // Its default comes from an old key, TakeBidAsk of [LevelTwo-0] in ".\$OrvDef.ini", which is on
  // when missing.
  bool TakeJoin = false;
  bool QtyPerSym = false;
  double BuyInc = 0;
  double SellInc = 0;
  double BuyIncPre = 0;
  double SellIncPre = 0;
  double PriceInc = 0;
  double PriceIncLR = 0;
  double PriceIncShift = 0;
  double PriceIncLRShift = 0;
  double OptPriceInc = 0;
  double OptPriceIncLR = 0;
  double OptPriceIncShift = 0;
  double OptPriceIncLRShift = 0;
  // The defaults of FlatPrice, BuyPrice and SellPrice are texts of the language pack, so they
  // change with the language. The two Pre texts copy BuyPrice and SellPrice as read.
  CString FlatPrice;
  CString BuyPrice;
  CString SellPrice;
  CString BuyPricePre;
  CString SellPricePre;
};

// [PositionSummary-0].
struct PositionSummaryKeys {
  // Forced off on a restricted station, whatever the file says.
  bool RealTime = false;
};

// [VUR-LevelOne].
struct LevelOneKeys {
  // The same member names come back in other groups as separate keys with defaults of their own: a
  // missing ClearAction gives 0 here but 1 in LevelTwoKeys and OoeKeys.
  int ClearAction = 0;
  int AfterAction = 0;
  int AfterFocus = 0;
  int PosChg = 0;
  int SymAcctChg = 0;
  bool OpenTasChart = false;
  bool AutoLink = false;
  bool ColorCtrls = false;
};

// [VUR-LevelTwo].
struct LevelTwoKeys {
  int ClearAction = 0;
  int AfterAction = 0;
  int AfterFocus = 0;
  int PosChg = 0;
  int SymAcctChg = 0;
  int DoubleClickAct = 0;
  int RouteType = 0;
  bool CxlSeqLifo = false;
  bool OpenTasChart = false;
  bool AutoLink = false;
  bool DisableButtons = false;
  bool DisablePrices = false;
  bool LeftAlignVol = false;
  bool PctChange = false;
  bool DisableSides = false;
  // The only one of the four Disable switches that is on when its key is missing.
  bool DisableQty = false;
  bool L1Click = false;
  bool LevelTwoBBO = false;
  bool PriceByDest = false;
  bool RmvWhenOpen = false;
  bool BboWithBooks = false;
  bool RoundBidAskPrice = false;
  bool DisplayOpenBidAsk = false;
  bool RoundMixedLots = false;
  bool ExemptBtn = false;
  bool SizeHundreds = false;
  bool TraderOrders = false;
  bool TextTips = false;
  bool FullBrazil = false;
  // The four colours are stored in the file as "red green blue", for example "0 64 128" for
  // BestBack.
  COLORREF MdxBack = 0;
  COLORREF MdxText = 0;
  COLORREF BestBack = 0;
  COLORREF BestText = 0;
  CString BookPrefix;
  CString BookSuffix;
};

// [VUR-Foe]: the price ladder.
struct FoeKeys {
  int LeftClick = 0;
  int LastSzDisplay = 0;
  int DefQty = 0;
  // Without its own key the old AfterPrefill switch decides: 3 when that is on or missing, 2 when
  // it is off.
  int AfterAction = 0;
  int AfterFocus = 0;
  int PosChg = 0;
  int SymAcctChg = 0;
  bool DomeConfirm = false;
  bool CursorClick = false;
  bool DisplayOrders = false;
  bool MineCxl = false;
  bool PriceRecenter = false;
  bool RClickCursor = false;
};

// [VUR-Ooe]: options order entry.
struct OoeKeys {
  int ClearAction = 0;
  int AfterAction = 0;
  int AfterFocus = 0;
  int PosChg = 0;
  int SymAcctChg = 0;
  int DefQty = 0;
  int RouteType = 0;
  int ButtonHilite = 0;
  // An int here, while the PriceDef of VurGeneralKeys is a bool; the key forms differ to match, so
  // the two types can't be swapped alone.
  int PriceDef = 0;  // 0 or 1
  int BuyStp = 0;
  int SellStp = 0;
  bool UsePosAsDefQty = false;
  bool ClickUseDest = false;
  bool ClickUsePrice = false;
  bool ClickUseQty = false;
  bool ClickUseQtyClicked = false;
  bool SortAlphabetical = false;
  bool IncludeOrders = false;
  bool HiliteOrders = false;
  bool HiliteBorder = false;
  bool ExchCode = false;
  bool SellOnLeft = false;
  bool ExchView = false;
  bool OpenTas = false;
  bool AutoLink = false;
  bool PrefillOpenClose = false;
  bool ShowZeroBid = false;
  bool ShowZeroAsk = false;
  COLORREF OrderBack = 0;
  COLORREF OrderText = 0;
  COLORREF HiliteBorderClr = 0;
  double BuyInc = 0;
  double SellInc = 0;
  CString BuyPrice;
  CString SellPrice;
  CString Covered;
  CString JoinTake;
};

// [VUR-Basket].
struct BasketKeys {
  CString Side;
  CString Acct;
  CString Dest;
  CString Price;
  CString Tif;
  // Mult, Delta, Round and Qty are numbers kept as text; missing keys give "1.00", "100", "1" and
  // "1".
  CString Mult;
  CString Delta;
  CString StopPrice;
  CString Round;
  CString Qty;
  CString PriceType;
  bool QuoteBaskets = false;
};

// [VUR-Dests].
struct DestsKeys {
  bool HideDests = false;
};

// [VUR-QuickOE].
struct QuickOEKeys {
  bool AutoEnable = false;
  bool ExactQty = false;
  bool ShiftThousands = false;
  bool AltDisplayQty = false;
  int QtyUnits = 0;
};

// [VUR-QuickKeys] of ".\$OrvGlobal.ini": four price and four quantity steps.
struct QuickKeysKeys {
  // The length 4 is part of the checked type: an array of five would no longer match its key's
  // form and the build would stop.
  double PriceIncs[4] = {0, 0, 0, 0};
  int QtyIncs[4] = {0, 0, 0, 0};
};

// [VUR-HotKeys]; Mode and Override go to the hot-key table.
struct HotKeysKeys {
  bool Enable = false;
  bool LevelOne = false;
};

// [Reports].
struct ReportsKeys {
  CString TarvexExCompany;
  CString TarvexExExecFirm;
};

// [VUR-Desk].
struct DeskKeys {
  bool EnforceQty = false;
  bool EnforcePrice = false;
  bool ShowOrders = false;
  bool L2ShowOrders = false;
  int DragQty = 0;
};

// [VUR-RM].
struct RMKeys {
  // Missing keys give 70 here and 90 for the critical level.
  int BpWarningLevel = 0;
  int BpCriticalLevel = 0;
};

// [Allocation] of ".\$OrvGlobal.ini".
struct AllocationKeys {
  bool AllocOldClear = false;
  bool AllocNewClear = false;
  bool AllocNonClear = false;
  bool AllocEnforceTotalQty = false;
  bool AllocAutoBuyToCvr = false;
  CString Template;
};
