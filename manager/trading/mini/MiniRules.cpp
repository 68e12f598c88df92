/*
 * Turns settings text, side words and position messages into the values the ticket works with, and
 * writes the settings back, with no window involved. A side is handled by its one-letter code: a
 * typed word becomes a code first, and colours and default prices are then chosen from the code.
 * The order defaults come in two layers. CopyGlobalDefaults puts the program's values into an
 * STicketSettings, and ReadOrderDefaults lays the section's values over them, so it has to run
 * second. No state is kept between calls; the caller's STicketSettings carries it.
 */
#include "manager/trading/mini/MiniRules.h"

#include <cstdio>

#include "guilib/NumberText.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/admin/SettingsGroups.h"
#include "msglib/orders/PositionMsgs.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/SysColors.h"

namespace mini {

namespace {

// One row of the side table: the resource id of the word and the order code it gives. The word
// itself is loaded at each use, so the table holds no text.
struct SMiniSideWord {
  UINT text;
  char code;
};

// The ticket's own side words; both short-sale words mean the same order.
constexpr SMiniSideWord kMiniSideWords[] = {{3752, 'B'}, {3753, 'S'}, {3754, 'T'}, {3779, 'T'},
                                            {3783, 'M'}, {3780, 'P'}, {3781, 'E'}, {3782, 'C'}};

}  // namespace

// Negative coordinates pass, as on a screen left of the main one. Only the size is corrected, and
// the left top corner stays where the text puts it.
std::optional<CRect> ParseWindowPos(const CString& text) {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  if (std::sscanf(text.Left(80).GetString(), "%d %d %d %d", &left, &top, &right, &bottom) != 4) {
    return std::nullopt;
  }
  // The width and height are raised separately. "10 20 110 60" is 100 by 40, so both go up and the
  // result is 10, 20, 210, 160. A right edge left of the left one gives a negative width and ends
  // at the smallest size too.
  const int width = right - left < kMinWidth ? kMinWidth : right - left;
  const int height = bottom - top < kMinHeight ? kMinHeight : bottom - top;
  return CRect(left, top, left + width, top + height);
}

// Blanks around the word and its case do not matter, but the whole word has to match; a part of
// one gives 0.
char SideCodeOf(const CString& text) {
  CString trimmed = text;
  trimmed.Trim();
  // Leaves before the loop, so that an empty field could not match a word whose resource loaded as
  // empty.
  if (trimmed.IsEmpty()) return 0;
  for (const SMiniSideWord& word : kMiniSideWords) {
    if (trimmed.CompareNoCase(LoadResText(word.text)) == 0) return word.code;
  }
  return 0;
}

// The first row with the code wins. 'T' has two rows, so a field showing word 3779 gives 'T' and
// 'T' gives back word 3754: going from word to code and back can change the word.
CString SideWordOf(char code) {
  for (const SMiniSideWord& word : kMiniSideWords) {
    if (word.code == code) return LoadResText(word.text);
  }
  return {};
}

// Together the two tests cover each code of the side table exactly once. Code 0, for a text that
// is no side, is in neither, so a caller must not take "not a buy" for a sell.
bool IsBuySide(char code) { return code == 'B' || code == 'C' || code == 'M'; }
bool IsSellSide(char code) { return code == 'S' || code == 'P' || code == 'T' || code == 'E'; }

SSideColours SideColoursOf(char code) {
  const COLORREF white = RGB(255, 255, 255);
  if (IsBuySide(code)) return {true, RGB(0, 0, 255), white};
  if (code == 'S' || code == 'P') return {true, RGB(255, 0, 0), white};
  if (code == 'T' || code == 'E') return {true, RGB(192, 0, 192), white};
  // Here the `coloured` flag is false and both colours are 0, which would paint black on black;
  // the flag has to be looked at before the colours are used.
  return {};
}

// Below zero is a short position. An opening 500 with 100 bought and none sold gives 600.
int PositionOf(const CPositionMsg& msg) {
  return msg.OpeningPosition + msg.SharesBot - msg.SharesSld;
}

// Names each default that CopyGlobalDefaults tests for, so copying with this set leaves none of
// the ticket's order defaults at its old value. A flag added there belongs here too.
COrderDefaults AllTicketDefaults() {
  using enum OrderDefault;
  return {QtyToOpen, FlatPrice, QtyToInc, QtyToClose,  QtyIsClose,
          BuyPrice,  SellPrice, PriceDef, BuyPricePre, SellPricePre};
}

// A default that `copied` does not name keeps the ticket's value, which lets a change of one
// program setting reach the ticket without undoing the others.
void CopyGlobalDefaults(const VurGeneralKeys& general, COrderDefaults copied,
                        STicketSettings& settings) {
  using enum OrderDefault;
  l1::SDefQuantities& q = settings.quantities;
  l1::SDefPrices& p = settings.prices;
  if (copied.Has(QtyToOpen)) q.toOpen = general.QtyToOpen;
  if (copied.Has(FlatPrice)) p.flat = general.FlatPrice;
  if (copied.Has(QtyToInc)) q.toInc = general.QtyToInc;
  if (copied.Has(QtyToClose)) q.toClose = general.QtyToClose;
  if (copied.Has(QtyIsClose)) q.isClose = general.QtyIsClose;
  // A price word and its offset go under one flag, as an offset left from another word would make
  // a wrong price.
  if (copied.Has(BuyPrice)) {
    p.buy = general.BuyPrice;
    p.buyInc = general.BuyInc;
  }
  if (copied.Has(SellPrice)) {
    p.sell = general.SellPrice;
    p.sellInc = general.SellInc;
  }
  if (copied.Has(PriceDef)) settings.priceDef = general.PriceDef;
  if (copied.Has(BuyPricePre)) {
    settings.buyPricePre = general.BuyPricePre;
    settings.buyIncPre = general.BuyIncPre;
  }
  if (copied.Has(SellPricePre)) {
    settings.sellPricePre = general.SellPricePre;
    settings.sellIncPre = general.SellIncPre;
  }
}

void ReadColours(const CSettingsSection& section, STicketSettings& settings) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  CString quotes;
  // Back colour first, then text: the quotes default to blue on the button face. The face is read
  // at each call, so the default follows the system's colours.
  quotes.Format("%d,%d,%d,0,0,255", GetRValue(face), GetGValue(face), GetBValue(face));
  section.ColourPair("SymColor", "255,255,0,0,0,0", settings.symbol.back, settings.symbol.text);
  section.ColourPair("AcctDestColor", "255,255,255,0,0,0", settings.routing.back,
                     settings.routing.text);
  section.ColourPair("QuotesColor", quotes, settings.quotes.back, settings.quotes.text);
}

void WriteColours(const CSettingsSection& section, const STicketSettings& settings) {
  section.SetColourPair("SymColor", settings.symbol.back, settings.symbol.text);
  section.SetColourPair("AcctDestColor", settings.routing.back, settings.routing.text);
  section.SetColourPair("QuotesColor", settings.quotes.back, settings.quotes.text);
}

void ReadOrderDefaults(const CSettingsSection& section, STicketSettings& settings) {
  l1::ParseDefQuantities(section.Text("DefQuantities"), settings.quantities);
  // The value already in `settings` is the fallback, which is why the program's defaults must have
  // been copied before.
  settings.priceDef = section.Switch("PriceDef", settings.priceDef);
  l1::ParseShortDefPrices(section.Text("DefPrices"), settings.prices, kPriceWordRoom);
}

void WriteOrderDefaults(const CSettingsSection& section, const STicketSettings& settings) {
  section.SetText("DefQuantities", l1::FormatDefQuantities(settings.quantities));
  section.SetText("DefPrices", l1::FormatShortDefPrices(settings.prices));
  section.SetSwitch("PriceDef", settings.priceDef);
}

// The kind of buy or sell makes no difference: 'C' and 'M' get the same words as 'B', and 'P', 'T'
// and 'E' the same as 'S'. Only `opened` chooses between the two pairs.
CString DefaultPriceText(char side, bool opened, const STicketSettings& settings) {
  if (IsBuySide(side)) {
    return opened ? PriceAndIncToStr(settings.prices.buy, settings.prices.buyInc)
                  : PriceAndIncToStr(settings.buyPricePre, settings.buyIncPre);
  }
  if (IsSellSide(side)) {
    return opened ? PriceAndIncToStr(settings.prices.sell, settings.prices.sellInc)
                  : PriceAndIncToStr(settings.sellPricePre, settings.sellIncPre);
  }
  return CString();
}

// The rule takes copies of the four values, so a later change of the settings does not reach a
// rule already built; it has to be built again.
l1::SQuantityRule QuantityRuleOf(const STicketSettings& settings,
                                 std::function<int(int position)> half) {
  l1::SQuantityRule rule;
  rule.qtyToOpen = settings.quantities.toOpen;
  rule.qtyToClose = settings.quantities.toClose;
  rule.qtyToInc = settings.quantities.toInc;
  rule.qtyIsClose = settings.quantities.isClose;
  rule.half = std::move(half);
  return rule;
}

}  // namespace mini
