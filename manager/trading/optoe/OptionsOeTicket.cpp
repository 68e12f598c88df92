// The options ticket's order controls: their choice lists and defaults, the checks before a
// send, sending one order or one per destination of a list, cancelling one's own order from the
// book and the option's open orders by side.

#include <cmath>
#include <cstdint>
#include <functional>

#include "guilib/CodeTables.h"
#include "guilib/GridCell.h"
#include "guilib/NumberText.h"
#include "guilib/TextIds.h"
#include "manager/admin/AppSettings.h"
#include "manager/admin/PropDestItemEx.h"
#include "manager/admin/StationCfg.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/OrderStore.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/checks/OrderChecker.h"
#include "manager/core/services/CodeTexts.h"
#include "manager/core/services/DestServices.h"
#include "manager/core/services/Formatting.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/FrameHub.h"
#include "manager/core/session/OrderConfirmDlg.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "manager/trading/hotkeys/HotKeyActions.h"
#include "manager/trading/hotkeys/HotKeyOrder.h"
#include "manager/trading/optoe/OptionsOeFrame.h"
#include "manager/trading/optoe/OptionsOeView.h"
#include "manager/trading/settings/RoutingDlgs.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "platform/base/Numbers.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/Button.h"
#include "utility/OrderText.h"

namespace {

// The price words, order types and times in force the ticket may offer, in the order it offers
// them; each only while the station's lists of them hold it.
constexpr UINT kTicketPriceWords[] = {2702, 2703, 2704, 2879, 3063, 2880, 2705, 2706, 2707};
// The next two ids also stand in the list above. SetDefaultPrice puts these words in the price box
// when the two sides are configured apart and neither is armed.
constexpr UINT kTextTicketLast = 2702;
constexpr UINT kTextTicketClosePrice = 2705;
// FillTypeCombo offers these only as far as the station's list holds them, then adds the none word
// whatever the list says.
constexpr UINT kTicketTypeWords[] = {kTextStop, kTextStopLimit, kTextOnClose};
// The day order must stay first: ApplyDestDefaults falls back on entry 0 when a destination names
// no time in force.
constexpr const char* kTicketTifs[] = {"DAY", "OPG", "IOC", "GTC", "FOK"};
// The exchanges whose orders go to a destination of their own, by code letter, with its name.
constexpr std::pair<char, UINT> kTicketOwnRoutes[] = {{'B', 6300}, {'N', 6301}};
// The station may sweep an order over several destinations.
constexpr std::uint32_t kTicketSwipeRight = 0x20000;
// A station that may only trade for the day and only plain orders.
constexpr char kTicketDayOnlyStation = 'L';

// The ticket's faults: their texts and the controls that fix them.
constexpr UINT kTextNoOption = 9501;
constexpr UINT kTextNoUnderlying = 9502;
constexpr UINT kTextNoExpiry = 9503;
constexpr UINT kTextNoStrike = 9504;
constexpr UINT kTextNoRight = 9505;
constexpr UINT kTextNoSide = 9506;
constexpr UINT kTextNoOpenClose = 9507;
// Used by CheckTicket for the account, destination and time in force, and again by SendOrder for
// the currency and the broker, which CheckTicket does not see.
constexpr UINT kTextNotSendable = 9508;
// This and the next are raised by SendOrder itself, since they depend on the window and the cache
// and not on the ticket's texts.
constexpr UINT kTextOptionNotShown = 9515;
constexpr UINT kTextOptionGone = 9516;

// Bit of an account's second flags: its orders say whether they open or close.
constexpr int kAcctOpenCloseFlag = 0x200;

// The cancel commands of the Orders menu and the window keys they share.
constexpr std::pair<UINT, int> kTicketCancelActions[] = {
    {COptionsOeView::kCmdCancelAll, hotkeys::kActionCancelAll},
    {COptionsOeView::kCmdCancelBuys, hotkeys::kActionCancelBuys},
    {COptionsOeView::kCmdCancelSells, hotkeys::kActionCancelSells},
    {COptionsOeView::kCmdCancelTopBoth, hotkeys::kActionCancelMostAggressive},
    {COptionsOeView::kCmdCancelTopBuy, hotkeys::kActionCancelMostAggressiveBuys},
    {COptionsOeView::kCmdCancelTopSell, hotkeys::kActionCancelMostAggressiveSells},
};

// An options destination the ticket offers by its name.
bool IsOfferedOptionsDest(const CPropDestItemEx* info) {
  // A null entry counts as not offered, so callers can pass a list's pointers without a test of
  // their own.
  return info && info->Instrument == 'O' && info->Dest != "*" && info->Type != 'A' && info->Enabled;
}

// The options destination when the station offers exactly one; empty otherwise.
CString SoleOptionsDest(const CDestInfoList& infos) {
  CString sole;
  for (const auto& info : infos) {
    if (!IsOfferedOptionsDest(info.get())) continue;
    // A second match ends the search with an empty name, because a choice between two belongs to
    // the trader. Two entries of the same name count as two.
    if (!sole.IsEmpty()) return {};
    sole = info->Dest;
  }
  return sole;
}

// The whole text must be one number above zero. "1.25" passes; "1.25x" fails because strtod stops
// before the x, and "0" and "-1" fail the sign test.
bool IsTicketNumber(const CString& text) {
  if (text.IsEmpty()) return false;
  char* end = nullptr;
  const double value = std::strtod(text.GetString(), &end);
  return end && *end == 0 && value > 0;
}

}  // namespace

namespace optoe {

// Returns the first broken rule in table order, so the trader is led through the ticket one fault
// at a time. A ticket without option and quantity reports the option first. Pairs of rows depend
// on this order: an empty account is also an unknown one, and only the earlier row gives it the
// text for a missing account.
std::optional<STicketFault> CheckTicket(const STicket& t) {
  using Id = COptionsOeView;
  // All conditions are worked out while the table is built, before the first is looked at. A new
  // rule must therefore be valid to evaluate even when an earlier one is broken.
  const struct {
    bool broken;
    STicketFault fault;
  } rules[] = {
      {t.option.IsEmpty(), {kTextNoOption, Id::kSymbolId}},
      {t.underlying.IsEmpty(), {kTextNoUnderlying, Id::kSymbolId}},
      {t.expiry.IsEmpty(), {kTextNoExpiry, Id::kExpiryId}},
      {t.strike.IsEmpty(), {kTextNoStrike, Id::kStrikeId}},
      {t.callPut.IsEmpty(), {kTextNoRight, Id::kCallPutId}},
      {t.side.IsEmpty(), {kTextNoSide, Id::kSideId}},
      {t.quantity <= 0, {kTextNoQuantity, Id::kQuantityId}},
      {t.display < 0, {kTextNegativeShow, Id::kDisplayId}},
      {t.dest == "SWIPE" && t.price == LoadResText(kTextSweepOnlyPrice),
       {kTextSwipeOpening, Id::kPriceId}},
      {t.dest == "SWIPE" && !IsTicketNumber(t.price), {kTextBadPrice, Id::kPriceId}},
      {t.tif.IsEmpty(), {kTextChooseTif, Id::kTifId}},
      {t.account.IsEmpty(), {kTextNoAccountEx, Id::kAccountId}},
      {!t.accountKnown, {kTextUnknownAccount, Id::kAccountId}},
      {t.dest.IsEmpty(), {kTextNoDest, Id::kDestId}},
      {t.accountChoosesOpenClose && t.openClose.IsEmpty(), {kTextNoOpenClose, Id::kOpenCloseId}},
      {!IsWireSafe(t.account) || !IsWireSafe(t.dest) || !IsWireSafe(t.tif),
       {kTextNotSendable, Id::kAccountId}},
  };
  for (const auto& rule : rules) {
    if (rule.broken) return rule.fault;
  }
  return std::nullopt;
}

// Refuses a text that holds a tilde or an embedded null character. An empty text passes, so fields
// that may stay blank, such as the currency, can be tested without a special case.
bool IsWireSafe(const CString& text) {
  return text.Str().find('~') == std::string::npos && text.Str().find('\0') == std::string::npos;
}

// One digit, bracket or decimal sign anywhere in the price is enough. "1.25" takes an order type;
// an empty price does not, nor does a word free of these characters. The decimal sign is the one
// of the display settings. SWIPE takes no type whatever its price.
bool TakesOrderType(const CString& price, const CString& dest) {
  CString priceChars = "()0123456789";
  priceChars += GetDisplaySeparators().decimal;
  return dest != "SWIPE" && price.FindOneOf(priceChars) >= 0;
}

// Only the stop-limit type opens the stop price; a plain stop leaves it closed.
// UpdateOrderControls enables the box and its spin button by this answer.
bool TakesStopPrice(const CString& type, const CString& dest) {
  return dest != "SWIPE" && type == LoadResText(kTextStopLimit);
}

// An order against the position closes, otherwise it opens. With a position of -5 a buy gives the
// closing text and a sell the opening one; when flat both open. Size plays no part: selling 10 out
// of 3 still counts as closing. For a text that is neither side the answer is the opening text
// when flat and empty otherwise, and callers take empty as no choice.
CString DefaultOpenCloseText(const CString& side, int position) {
  const CString open = LoadResText(kTextOoeOpening);
  const CString close = LoadResText(kTextOoeClosing);
  if (side == LoadResText(kTextBuy)) return position < 0 ? close : open;
  if (side == LoadResText(kTextSell)) return position > 0 ? close : open;
  return position == 0 ? open : CString();
}

}  // namespace optoe

// --- Lists and defaults --------------------------------------------------------------------------

CString COptionsOeView::GetTicketText(UINT id) const {
  // A control that does not exist reads as empty, so callers need not know which controls the
  // window has at the moment.
  const CWnd* control = GetDlgItem(id);
  if (!control) return {};
  if (const auto* combo = dynamic_cast<const CComboBox*>(control)) {
    CString text;
    const int at = combo->GetCurSel();
    // The two low style bits hold the kind of combo box. A pure drop-down list is read through its
    // chosen entry; one with an edit box is read through its window text, since the trader may
    // have typed something the list lacks.
    if (at >= 0 && (combo->GetStyle() & 0x3) == CBS_DROPDOWNLIST) {
      combo->GetLBText(at, text);
    } else {
      combo->GetWindowText(text);
    }
    return text.Trim();
  }
  CString text;
  control->GetWindowText(text);
  return text.Trim();
}

// Chooses the entry that equals the text, or types the text where the box has an edit field. An
// empty text clears the box. A pure drop-down list that lacks the text keeps the choice it had, so
// callers that want it cleared must pass an empty text.
void COptionsOeView::SelectOrType(CComboBox& combo, const CString& text) {
  if (!combo.GetSafeHwnd()) return;
  if (text.IsEmpty()) {
    combo.SetCurSel(-1);
    if ((combo.GetStyle() & 0x3) != CBS_DROPDOWNLIST) combo.SetWindowText("");
    return;
  }
  const int at = combo.FindStringExact(-1, text);
  if (at >= 0) {
    combo.SetCurSel(at);
  } else if ((combo.GetStyle() & 0x3) != CBS_DROPDOWNLIST) {
    combo.SetCurSel(-1);
    combo.SetWindowText(text);
  }
}

// Fills the lists in two steps: entries that need no station data first, then accounts and
// destination lists once the session exists. The boxes reset here lose their choice, while the
// four Fill calls for destination, price, type and time in force go through RefillKeepingText and
// carry theirs over.
void COptionsOeView::FillTicketLists() {
  m_openCloseCombo.ResetContent();
  m_openCloseCombo.AddString(LoadResText(kTextOoeOpening));
  m_openCloseCombo.AddString(LoadResText(kTextOoeClosing));
  m_displayCombo.ResetContent();
  m_displayCombo.AddString(LoadResText(kTextHotKeyAll));
  m_currencyCombo.Fill();
  m_accountCombo.ResetContent();
  m_swipeListCombo.ResetContent();
  m_swipeListCombo.AddString(LoadResText(kTextDefaultColour));
  FillDestCombo();
  FillPriceCombo();
  FillTypeCombo();
  FillTifCombo();
  if (!HasGlobal()) return;
  for (const auto& [name, account] : StationCache().GetAccounts()) {
    if (!name.IsEmpty()) m_accountCombo.AddString(name);
  }
  for (const auto& [name, list] : StationSettings().OptMultiLists) {
    // A list's key is its name, the mark and a rest: "ABC_^1" is offered as "ABC". A key without
    // the mark, or with nothing before it, is left out because cut is then -1 or 0.
    const int cut = name.Find("_^");
    if (cut > 0) m_swipeListCombo.AddString(name.Left(cut));
  }
  // The currency can be changed only with this feature bit; the box is still filled, so that the
  // defaults can show a currency in it.
  m_currencyCombo.EnableWindow((StationConfig().Features2 & 0x8000u) != 0);
}

// Rebuilds a list without losing what the box shows. A kept text that is still listed is chosen
// again; one no longer listed is typed back when keepTyped is set and cleared otherwise.
void COptionsOeView::RefillKeepingText(CComboBox& combo, bool keepTyped,
                                       const std::function<void()>& fill) {
  if (!combo.GetSafeHwnd()) return;
  // Read before ResetContent, which empties the edit field along with the list.
  const CString kept = GetTicketText(static_cast<UINT>(combo.GetDlgCtrlID()));
  combo.ResetContent();
  // Without a session the list stays empty, as the fill functions read the station's settings
  // unchecked.
  if (HasGlobal()) fill();
  if (kept.IsEmpty()) return;
  if (const int at = combo.FindStringExact(-1, kept); at >= 0) {
    combo.SetCurSel(at);
  } else if (keepTyped) {
    SelectOrType(combo, kept);
  } else {
    SelectOrType(combo, "");
  }
}

void COptionsOeView::FillDestCombo() {
  RefillKeepingText(m_destCombo, true, [this] {
    for (const auto& info : StationDestInfo()) {
      if (IsOfferedOptionsDest(info.get())) m_destCombo.AddString(info->Dest);
    }
    if ((StationConfig().Features2 & 0x1u) != 0) {
      StationWindows().FillBracketedNameCombo(&m_destCombo, 'O');
    }
    // CheckTicket, TakesOrderType, TakesStopPrice and SendOrder compare with this exact text, so
    // it has to change in all of them together.
    if ((StationConfig().Features & kTicketSwipeRight) != 0) m_destCombo.AddString("SWIPE");
  });
}

void COptionsOeView::FillPriceCombo() {
  // A price the trader typed stays; a word the lists no longer offer goes with them.
  const CString kept = GetTicketText(kPriceId);
  // A text with an opening bracket does not count as typed even if the formatter calls it numeric,
  // so it is kept only while the new list holds it.
  const bool typed = CFormatting::IsNumericPriceText(kept) && kept.Find('(') < 0;
  RefillKeepingText(m_priceCombo, typed, [this] {
    const CStringList& offered = StationSettings().PriceList;
    for (const UINT word : kTicketPriceWords) {
      if (offered.Find(LoadResText(word))) m_priceCombo.AddString(LoadResText(word));
    }
    if ((StationConfig().Features & kTicketSwipeRight) != 0) {
      m_priceCombo.AddString(LoadResText(kTextSweepOnlyPrice));
    }
  });
}

void COptionsOeView::FillTypeCombo() {
  RefillKeepingText(m_typeCombo, false, [this] {
    // Leaves before the none word is added as well, so this kind of station gets an empty type
    // list and any type kept from before is cleared.
    if (StationSession().GetStationType() == kTicketDayOnlyStation) return;
    const CStringList& offered = StationSettings().TypeList;
    for (const UINT word : kTicketTypeWords) {
      if (offered.Find(LoadResText(word))) m_typeCombo.AddString(LoadResText(word));
    }
    m_typeCombo.AddString(LoadResText(kTextNoneWord));
  });
}

void COptionsOeView::FillTifCombo() {
  RefillKeepingText(m_tifCombo, false, [this] {
    const bool dayOnly = StationSession().GetStationType() == kTicketDayOnlyStation;
    const CStringList& offered = StationSettings().TifList;
    for (const char* tif : kTicketTifs) {
      // For the day-only station the settings are not consulted: DAY is offered even if its list
      // lacks it, and nothing else is.
      if (dayOnly ? CString(tif) == "DAY" : static_cast<bool>(offered.Find(CString(tif)))) {
        m_tifCombo.AddString(tif);
      }
    }
  });
}

// Both sources are taken without their sign, so a position of -7 proposes 7. With the position
// setting on, a flat position gives 0 and does not fall back on the configured quantity;
// SetDefaultQuantity then leaves the box alone.
int COptionsOeView::DefaultQuantity() const {
  if (!HasGlobal()) return 0;
  const OoeKeys& keys = StationSettings().Ooe;
  if (keys.UsePosAsDefQty && m_frame) return std::abs(m_frame->GetPosition());
  return std::abs(keys.DefQty);
}

// Empties the ticket but not the option selection. With defaults the quantity, the destination's
// values and the price are filled in afterwards, over the cleared boxes.
void COptionsOeView::ClearOrderFields(bool withDefaults) {
  if (!m_priceCombo.GetSafeHwnd()) return;
  // The side box keeps only a side still armed on the buttons.
  ShowSideInBox(SideHiliteText());
  // CheckTicket refuses a quantity of zero, so a cleared ticket cannot be sent until a quantity is
  // entered.
  SetControlText(kQuantityId, "0");
  SelectOrType(m_priceCombo, "");
  for (CComboBox* combo :
       {&m_openCloseCombo, &m_tifCombo, &m_accountCombo, &m_destCombo, &m_typeCombo,
        &m_swipeListCombo, static_cast<CComboBox*>(&m_currencyCombo)}) {
    SelectOrType(*combo, "");
  }
  // The display box goes back to the word for the whole quantity instead of to empty, because an
  // empty text would be read as a display of 0.
  SelectOrType(m_displayCombo, LoadResText(kTextHotKeyAll));
  SetControlText(kStopPriceId, "");
  for (const UINT check : {kAonId, kCoveredId}) {
    if (auto* box = dynamic_cast<CButton*>(GetDlgItem(check))) box->SetCheck(BST_UNCHECKED);
  }
  if (!withDefaults) return;
  SetDefaultQuantity();
  ApplyDestDefaults("");
  SetDefaultPrice();
}

// Sets the destination and what hangs on it. The name is the argument, else the configured
// default, else the only one offered. If all are empty the box keeps its entry, and the lookups
// below run with an empty name.
void COptionsOeView::ApplyDestDefaults(const CString& destArg) {
  if (!m_frame || !HasGlobal() || !m_destCombo.GetSafeHwnd()) return;
  // A station whose settings name no destination, time in force or account for options still
  // proposes what a trader expects: its only options destination, the day, and the account
  // last used in the window.
  CString dest = destArg.IsEmpty() ? DefaultOptionsDest() : destArg;
  if (dest.IsEmpty()) dest = SoleOptionsDest(StationDestInfo());
  if (!dest.IsEmpty()) SelectOrType(m_destCombo, dest);
  CString tif = CString(StationDests().GetDestInfoTif(dest, 'O')).Trim();
  // An empty setting and "*" both mean that the destination prescribes nothing; the account below
  // follows the same rule.
  if (tif.IsEmpty() || tif == "*") tif = kTicketTifs[0];
  SelectOrType(m_tifCombo, tif);
  CString account = CString(StationDests().GetDestInfoText(dest, 'O')).Trim();
  if (account.IsEmpty() || account == "*") account = CString(m_frame->GetAccount()).Trim();
  SelectOrType(m_accountCombo, account);
  if (auto* covered = dynamic_cast<CButton*>(GetDlgItem(kCoveredId))) {
    covered->SetCheck(StationSettings().Ooe.Covered == LoadResText(kTextCovered) ? BST_CHECKED
                                                                                 : BST_UNCHECKED);
  }
  // With prefilling on nothing is cleared here, since OnAccountChosen at the end works the choice
  // out anew.
  if (!StationSettings().Ooe.PrefillOpenClose) SelectOrType(m_openCloseCombo, "");
  SetDestQuantityText(dest);
  SelectSymbolCurrency(dest);
  // Comes after the account has been put into its box, because it reads the account from there to
  // set the open/close choice and the position.
  OnAccountChosen();
}

// Clears the old currency before the lookup, so a symbol without one leaves the box blank instead
// of showing the previous symbol's. SelectString matches by the beginning of an entry, so an entry
// may carry more text after the code.
void COptionsOeView::SelectSymbolCurrency(const CString& dest) {
  if (!m_frame || !m_frame->AppliesDefaults() || !HasGlobal()) return;
  m_currencyCombo.SetCurSel(-1);
  const CString currency = StationDests().GetSymbolCurrency(dest, 'O', UnderlyingRecord());
  if (!currency.IsEmpty()) m_currencyCombo.SelectString(-1, currency);
}

void COptionsOeView::SetDestQuantityText(const CString& dest) {
  if (!m_frame || !m_frame->AppliesDefaults() || !HasGlobal()) return;
  const CPropDestItemEx* info = StationDests().FindDestInfo(dest, 'O');
  // An unknown destination passes -1, which SetDisplayQuantityText shows as the word for the whole
  // quantity.
  SetDisplayQuantityText(info ? info->DisplayQty : -1);
}

void COptionsOeView::SetDisplayQuantityText(int display) {
  if (!m_frame || !m_frame->AppliesDefaults()) return;
  CString text = LoadResText(kTextHotKeyAll);
  // Zero is a number of its own here: it is shown as "0" and CheckTicket accepts it. Only a
  // negative value means the whole quantity.
  if (display >= 0) text.Format("%d", display);
  SelectOrType(m_displayCombo, text);
}

// A quantity the window was opened with goes before the configured one. With an opening quantity
// of 0 and a default of 10 the box gets 10; if neither is above zero it keeps what it holds.
void COptionsOeView::SetDefaultQuantity() {
  if (!m_frame || !m_frame->AppliesDefaults()) return;
  const int opening = m_frame->OpeningQuantity();
  if (const int quantity = opening >= 1 ? opening : DefaultQuantity(); quantity > 0) {
    PutQuantity(quantity);
  }
}

// The exchange is matched by the beginning of a list entry, and one that is not listed leaves the
// destination as it was. The price is always replaced, so an empty one clears the box.
void COptionsOeView::ApplyOpeningPrice(const CString& exchange, const CString& price) {
  if (!exchange.IsEmpty()) m_destCombo.SelectString(-1, exchange);
  SelectOrType(m_priceCombo, price);
}

// The quantity is set before the account is tested, so a window opened without an account still
// gets its default quantity.
void COptionsOeView::ApplyOpeningAccount(const CString& account) {
  SetDefaultQuantity();
  if (account.IsEmpty()) return;
  SelectOrType(m_accountCombo, account);
  OnAccountChosen();
}

// A destination picked by hand changes only the display quantity and the currency. The time in
// force and the account, which ApplyDestDefaults would replace, keep what the trader has entered.
void COptionsOeView::OnDestChosen() {
  // The entry chosen: the box's own text still shows the one before.
  const int chosen = m_destCombo.GetCurSel();
  CString dest;
  if (chosen >= 0) m_destCombo.GetLBText(chosen, dest);
  SetDestQuantityText(dest);
  SelectSymbolCurrency(dest);
}

LRESULT COptionsOeView::OnIdleUpdate(WPARAM, LPARAM) {
  HiliteSeriesControls();
  UpdateOrderControls();
  return 0;
}

// Opens and closes controls to match what the ticket holds. It runs from the idle handler again
// and again, so each control is compared with its wanted state first and touched only when that
// differs.
void COptionsOeView::UpdateOrderControls() {
  if (!m_typeCombo.GetSafeHwnd()) return;
  const CString dest = GetTicketText(kDestId);
  const bool typed = optoe::TakesOrderType(GetTicketText(kPriceId), dest);
  // A price that takes no order type also loses the one chosen. This must precede the stop test
  // below, which reads the type box: the stop price then closes in the same pass.
  if (!typed && m_typeCombo.GetCurSel() >= 0) m_typeCombo.SetCurSel(-1);
  if ((m_typeCombo.IsWindowEnabled() != FALSE) != typed) m_typeCombo.EnableWindow(typed);
  const bool stop = optoe::TakesStopPrice(GetTicketText(kTypeId), dest);
  // In desk mode the expiry, strike and call/put are closed, so the series cannot be changed by
  // hand.
  const bool series = !IsDeskMode();
  const std::pair<UINT, bool> rules[] = {{kStopPriceId, stop},
                                         {kStopPriceSpinId, stop},
                                         {kExpiryId, series},
                                         {kStrikeId, series},
                                         {kCallPutId, series}};
  for (const auto& [id, open] : rules) {
    CWnd* control = GetDlgItem(id);
    if (control && (control->IsWindowEnabled() != FALSE) != open) control->EnableWindow(open);
  }
}

// Proposes a price by the armed side. The armed side's price, increment and stop setting are used;
// with no side armed the buy side's serve if both sides agree in price text and stop, else the
// option's own prices decide. The box starts at "0", which is what remains when no default price
// is configured.
void COptionsOeView::SetDefaultPrice() {
  if (!m_frame || !m_frame->AppliesDefaults() || !HasGlobal() || !m_priceCombo.GetSafeHwnd()) {
    return;
  }
  const OoeKeys& keys = StationSettings().Ooe;
  m_priceCombo.SetCurSel(-1);
  m_priceCombo.SetWindowText("0");
  if (keys.PriceDef != 0) {
    // May be null while the option has no record; the choice by last and close price is then
    // skipped and the text stays empty.
    const CQuoteInfo* option = OptionRecord();
    const CString buyText = PriceAndIncToStr(keys.BuyPrice, keys.BuyInc);
    const CString sellText = PriceAndIncToStr(keys.SellPrice, keys.SellInc);
    CString text;
    int stop = 0;
    // Neither side armed: a price both sides agree on is the buy side's.
    const bool sidesAgree = buyText == sellText && keys.BuyStp == keys.SellStp;
    if (m_armedBuy || (!m_armedSell && sidesAgree)) {
      text = buyText;
      stop = keys.BuyStp;
    } else if (m_armedSell) {
      text = sellText;
      stop = keys.SellStp;
    } else if (option) {
      // Configured apart for the two sides: the option's last trade, else its close.
      text = option->LastPrice > 0    ? LoadResText(kTextTicketLast)
             : option->ClosePrice > 0 ? LoadResText(kTextTicketClosePrice)
                                      : CString();
    }
    // 1 chooses the stop and 2 the synthetic stop. With another value the type box is left as it
    // stands.
    if (stop == 1 || stop == 2) {
      SelectOrType(m_typeCombo, LoadResText(stop == 1 ? kTextStop : kTextSyntheticStop));
    }
    // A quote reference becomes the number it stands for now; a market or peg word stays.
    if (CFormatting::IsNumericPriceText(text)) {
      text = DoubleToDisplayString(StationFormatting().ParsePriceText(text, option, nullptr));
    }
    m_priceCombo.SetWindowText(text);
  }
  // The combo's child window is its edit field. If the trader is already in it, the new price is
  // selected whole, so that typing replaces it.
  CWnd* edit = m_priceCombo.GetWindow(GW_CHILD);
  if (edit && GetFocus() == edit) edit->SendMessage(EM_SETSEL, 0, -1);
}

void COptionsOeView::OnAccountChosen() {
  if (!m_frame || !HasGlobal()) return;
  const CString account = GetTicketText(kAccountId);
  UpdateOpenCloseCombo();
  // An empty account is passed on as a single blank, never as an empty string.
  m_frame->UpdatePosition(account.IsEmpty() ? CString(" ") : account, false, true);
}

// Decides whether the trader may choose open or close and, with prefilling on, what is proposed.
// It depends on the account, the side and the position, so the handlers for account and side both
// call it.
void COptionsOeView::UpdateOpenCloseCombo() {
  if (!HasGlobal() || !m_openCloseCombo.GetSafeHwnd()) return;
  // An account that leaves open/close to the firm takes no choice; an unknown one changes nothing.
  if (const CAcctItem* known = StationCache().FindAccount(GetTicketText(kAccountId))) {
    if ((known->Flags2 & kAcctOpenCloseFlag) == 0) {
      m_openCloseCombo.SetCurSel(-1);
      m_openCloseCombo.EnableWindow(FALSE);
      return;
    }
    m_openCloseCombo.EnableWindow(TRUE);
  }
  // Without prefilling the trader's own choice stays as it is; only the enabling above has been
  // brought up to date.
  if (!StationSettings().Ooe.PrefillOpenClose) return;
  const CString side = ChosenSideText();
  const CString entry =
      side.IsEmpty() ? CString() : optoe::DefaultOpenCloseText(side, m_frame->GetPosition());
  if (entry.IsEmpty()) {
    m_openCloseCombo.SetCurSel(-1);
  } else {
    m_openCloseCombo.SelectString(-1, entry);
  }
}

// --- Sending -------------------------------------------------------------------------------------

bool COptionsOeView::ShowValidationError(UINT text, UINT focus) {
  XMessageBox(GetSafeHwnd(), LoadResText(text), LoadResText(kTextOoeKeysCaption), MB_ICONWARNING,
              nullptr);
  // The focus moves after the message box has closed, because the box takes the focus while it is
  // open. A focus of 0 leaves it where it is.
  if (CWnd* control = focus ? GetDlgItem(focus) : nullptr) control->SetFocus();
  // The result is fixed, so that a caller can show the fault and give up in one return statement.
  return false;
}

// Copies the controls into a plain ticket, lets CheckTicket judge it and shows the first fault.
// The side comes from the caller, since the buy and sell buttons send their own side whatever the
// side box shows.
bool COptionsOeView::CheckOrderFields(const CString& sideText) {
  if (!m_frame || !HasGlobal()) return false;
  optoe::STicket t;
  t.option = GetControlText(kOptionSymbolId).Trim();
  t.underlying = GetControlText(kSymbolId).Trim();
  t.expiry = GetControlText(kExpiryId).Trim();
  t.strike = GetControlText(kStrikeId).Trim();
  t.callPut = GetControlText(kCallPutId).Trim();
  t.side = CString(sideText).Trim();
  // A text that is no number reads as 0 and is caught by the quantity rule.
  t.quantity = atoi(GetTicketText(kQuantityId).GetString());
  const CString display = GetTicketText(kDisplayId);
  // The word for the whole quantity becomes the quantity itself, so for an order of 20 it checks
  // as 20.
  t.display = display == LoadResText(kTextHotKeyAll) ? t.quantity : atoi(display.GetString());
  t.price = GetTicketText(kPriceId);
  t.dest = GetTicketText(kDestId);
  t.tif = GetTicketText(kTifId);
  t.account = GetTicketText(kAccountId);
  t.openClose = GetTicketText(kOpenCloseId);
  const CAcctItem* account = StationCache().FindAccount(t.account);
  t.accountKnown = account != nullptr;
  t.accountChoosesOpenClose = account && (account->Flags2 & kAcctOpenCloseFlag) != 0;
  if (const auto fault = optoe::CheckTicket(t)) {
    return ShowValidationError(fault->text, fault->focus);
  }
  if (!t.accountChoosesOpenClose) {
    // An account that takes no choice still sends a value. It is written into the box because
    // SendOrder reads open or close from there afterwards.
    SelectOrType(m_openCloseCombo, optoe::DefaultOpenCloseText(t.side, m_frame->GetPosition()));
  }
  return true;
}

void COptionsOeView::OnBuy() { SendToDestinations(LoadResText(kTextBuy)); }

void COptionsOeView::OnSell() { SendToDestinations(LoadResText(kTextSell)); }

// With no side armed or chosen the text is empty, and CheckTicket answers with the fault for a
// missing side.
void COptionsOeView::OnSendChosenSide() { SendToDestinations(ChosenSideText()); }

// Sends one order, or one per destination when the box names a destination list. The single order
// goes to the box's entry as it stands; a list is walked in order through the same SendOrder, so
// each of its orders is checked and confirmed separately.
void COptionsOeView::SendToDestinations(const CString& sideText) {
  if (!m_frame || !HasGlobal()) return;
  const CString dest = GetTicketText(kDestId);
  const auto& lists = StationSettings().OptMultiLists;
  CString bare = dest;
  bare.Remove('[');
  bare.Remove(']');
  // The text as shown is tried first, then without square brackets: "[ABC]" finds a list stored as
  // "ABC".
  const auto found = lists.find(lists.count(dest) ? dest : bare);
  const auto walk =
      hotkeys::ListDestinations(StationConfig(), found == lists.end() ? nullptr : &found->second,
                                hotkeys::EmptyListEntries::Skip);
  if (!walk) {
    SendOrder(sideText);
    return;
  }
  // A send can wait in a message loop in which this window is destroyed. The guard tells so before
  // the members are used again.
  CWndGuard guard(this);
  for (std::size_t i = 0; i < walk->size(); ++i) {
    // Only the list's last order runs the after-send step.
    m_sendingList = i + 1 < walk->size();
    // SendOrder reads the destination from the box, so each one has to be shown there before its
    // order goes.
    SelectOrType(m_destCombo, (*walk)[i]);
    const bool sent = SendOrder(sideText);
    if (!guard.IsAlive()) return;
    // One refused or declined order ends the walk. Orders already sent to earlier destinations
    // stand.
    if (!sent) break;
  }
  // A walk broken off before its last entry leaves the flag set, and the next single order would
  // then skip AfterSend.
  m_sendingList = false;
  // The walk leaves its last destination in the box. After-action 2 keeps the ticket for another
  // send, so the list's name is put back; AfterSend has no step of its own for this value.
  if (StationSettings().Ooe.AfterAction == 2) SelectOrType(m_destCombo, dest);
}

// Finds the first box that differs from the option the window shows, in the order of the table, so
// that the fault can point at it. Returns 0 if all agree. The underlying is trimmed and put in
// capitals before the comparison; the other boxes are compared as they stand.
UINT COptionsOeView::FirstUnshownSelector() const {
  if (!m_frame) return kOptionSymbolId;
  CString underlying = GetControlText(kSymbolId);
  underlying.Trim();
  underlying.MakeUpper();
  const std::pair<UINT, bool> boxes[] = {
      {kOptionSymbolId, GetControlText(kOptionSymbolId) == m_frame->GetContract()},
      {kSymbolId, underlying == m_frame->GetUnderlying()},
      {kExpiryId, GetControlText(kExpiryId) == m_frame->GetContractExpiry()},
      {kStrikeId, GetControlText(kStrikeId) == m_frame->GetContractStrike()},
      {kCallPutId, GetControlText(kCallPutId) == m_frame->GetContractCallPut()}};
  for (const auto& [id, shown] : boxes) {
    if (!shown) return id;
  }
  return 0;
}

namespace {

// The option's own terms, from the record the order is sent with.
void TakeOptionTerms(COrderMsg& order, const CQuoteInfo& record) {
  order.Underlying = record.Underlying;
  order.Maturity = record.ExpirationDate;
  order.StrikePrice = record.StrikePrice();
  order.PutCall = record.PutCall;
}

}  // namespace

// Builds the order from the controls and carries it through the confirmation and the desk link to
// the hub. It returns true only after the order has been handed over and the window still exists;
// on false SendToDestinations stops its walk.
bool COptionsOeView::SendOrder(const CString& sideText) {
  if (!CheckOrderFields(sideText)) return false;
  // The order is for the option shown, whose record gives its terms: another option typed or
  // chosen in the boxes has no record yet.
  if (!IsChosenSeriesShown()) {
    const UINT box = FirstUnshownSelector();
    return ShowValidationError(kTextOptionNotShown, box ? box : kOptionSymbolId);
  }
  // A copy of the name, kept for the whole send. The record is looked up by it again after the
  // questions, so the order stays with this option even if the window has moved to another.
  const CString option = m_frame->GetContract();
  CQuoteInfo* record = StationCache().FindQuoteInfo(option, 'O');
  if (!record) return false;
  COrderMsg order;
  order.AddReason(MsgReasons::Create);
  order.Instrument = 'O';
  order.Side = OrvGuiOrderSideStringToCode(sideText);
  order.Qty = atoi(GetTicketText(kQuantityId).GetString());
  order.Sym = option;
  order.Tif = TifStringToCode(GetTicketText(kTifId).GetString());
  order.Acct = GetTicketText(kAccountId);
  order.Dest = GetTicketText(kDestId);
  TakeOptionTerms(order, *record);
  CString openClose = GetTicketText(kOpenCloseId);
  openClose.MakeUpper();
  // Any text that contains CLOSE in capitals sends C. Everything else sends O, an empty box
  // included.
  order.OpenClose = openClose.Find("CLOSE") >= 0 ? 'C' : 'O';
  const CString display = GetTicketText(kDisplayId);
  order.Display = display == LoadResText(kTextHotKeyAll) ? order.Qty : atoi(display.GetString());
  const auto* aon = dynamic_cast<CButton*>(GetDlgItem(kAonId));
  const auto* covered = dynamic_cast<CButton*>(GetDlgItem(kCoveredId));
  // The all-or-none, covered, currency and list controls are read only while the price bar is on.
  // With it off the covered flag comes from the settings and the other fields keep the order's
  // initial values.
  if (m_settings.bars[optoe::kPriceBar]) {
    order.ExecInst =
        CCodeTexts::ExecInstFlagsToText(aon && aon->GetCheck() == BST_CHECKED ? 1 : 0, 0, 0);
    order.CoverUncover = covered && covered->GetCheck() == BST_CHECKED ? 'C' : 'U';
    order.Currency = GetTicketText(kCurrencyId);
    const CString broker = GetTicketText(kSwipeListId);
    // The list's name goes out in the broker field, for SWIPE only. The first entry of the list
    // box stands for no particular list and leaves the field unset.
    if (order.Dest == "SWIPE" && broker != LoadResText(kTextDefaultColour)) {
      order.ExecBroker = broker;
    }
  } else {
    order.CoverUncover = StationSettings().Ooe.Covered == LoadResText(kTextCovered) ? 'C' : 'U';
  }
  // CheckTicket has already tested the account, destination and time in force. These two fields
  // are filled only here, so they are tested here.
  if (!optoe::IsWireSafe(order.Currency) || !optoe::IsWireSafe(order.ExecBroker)) {
    return ShowValidationError(kTextNotSendable, kCurrencyId);
  }
  // The price and type texts are turned into the order's fields together. An empty stop price
  // reads as 0.
  StationOrderChecker().ApplyOrderTypeText(&order, GetTicketText(kPriceId), GetTicketText(kTypeId),
                                           atof(GetTicketText(kStopPriceId).GetString()), record);
  // A nested wait (the confirmation, the send-rate wait) may close the window.
  CWndGuard guard(this);
  // The confirmation names the option by its terms, as a hot key's does.
  const CString description = record->Description();
  // The guard is asked after the dialog returns; the members used below are valid only if the
  // window outlived it.
  if (!COrderConfirmDlg::ConfirmIfAsked(&order, m_frame, description) || !guard.IsAlive()) {
    return false;
  }
  if (!LinkDeskOrder(order) || !guard.IsAlive()) return false;
  // The questions wait in a loop, where the option's record may go (the window switched to
  // another option meanwhile): the order goes with the record held now, or not at all.
  record = StationCache().FindQuoteInfo(option, 'O');
  if (!record) return ShowValidationError(kTextOptionGone, 0);
  TakeOptionTerms(order, *record);
  StationHub().SendOrder(&order, m_frame, record, true);
  if (!guard.IsAlive()) return false;
  // In desk mode the ticket keeps the desk order's terms for its next child.
  if (!m_sendingList && !IsDeskMode()) AfterSend();
  return true;
}

// Prepares the ticket for the next order. Action 0 drops the option, 1 clears quantity and price,
// 3 clears the fields and fills in the defaults; other values keep the ticket. The focus then goes
// to the price or the symbol by its own setting.
void COptionsOeView::AfterSend() {
  if (!HasGlobal()) return;
  const OoeKeys& keys = StationSettings().Ooe;
  switch (keys.AfterAction) {
    case 0:
      SetControlText(kOptionSymbolId, "");
      m_symbolCombo.SetWindowText("");
      LoadUnderlying(" ", true);
      break;
    case 1:
      // At zero the next send is refused until a new quantity is entered, so a second press does
      // not repeat the order.
      SetControlText(kQuantityId, "0");
      SelectOrType(m_priceCombo, "");
      break;
    case 3:
      ClearOrderFields(true);
      break;
    default:
      break;
  }
  if (keys.AfterFocus == 1) {
    m_priceCombo.SetFocus();
  } else {
    m_symbolCombo.SetFocus();
  }
}

void COptionsOeView::OnClear() {
  // Setting 0 drops the option itself. Otherwise, and also without a session, the option stays and
  // only the order fields are cleared.
  if (HasGlobal() && StationSettings().Ooe.ClearAction == 0) {
    SetControlText(kOptionSymbolId, "");
    m_symbolCombo.SetWindowText("");
    LoadUnderlying(" ", true);
  } else {
    ClearOrderFields(true);
  }
  m_symbolCombo.SetFocus();
}

// --- Cancels -------------------------------------------------------------------------------------

void COptionsOeView::CancelOwnOrder(int recordId) {
  if (!m_frame || !HasGlobal()) return;
  const COrderUpdateItem* order = FindBookOrder(recordId);
  // An order with nothing left, or with a cancel already pending, is passed over without a
  // message, so repeated clicks on its row do no harm.
  if (!order || order->LvsQty <= 0 || order->Status == OrderStatusNs::PendingCancel) return;
  if (StationSettings().Misc.CxlConfirm) {
    CString terms;
    terms.Format(" (%s %s %s %s) ", order->Underlying.GetString(),
                 CFormatting::FormatExpiryMonth(order->Maturity).GetString(),
                 StationFormatting().FormatPrice(order->StrikePrice).GetString(),
                 LoadResText(order->PutCall == 'C' ? kTextCall : kTextPut).GetString());
    CString question;
    question.Format(LoadResText(kTextCancelOrderQuestion).GetString(),
                    OrvGuiOrderSideCodeToString(order->Side).GetString(), order->Qty,
                    order->Sym.GetString(), terms.GetString(),
                    StationFormatting().FormatPrice(order->LmtPrice).GetString(),
                    order->Dest.GetString(), order->ExecBroker.GetString());
    CWndGuard guard(this);
    const int answer = XMessageBox(GetSafeHwnd(), question, LoadResText(kTextCancelOrderCaption),
                                   MB_YESNO | MB_ICONQUESTION, nullptr);
    if (answer != IDYES || !guard.IsAlive()) return;
    // The question served messages: the order may have ended, or its record been freed by a
    // reload, meanwhile.
    order = FindBookOrder(recordId);
    if (!order || order->LvsQty <= 0 || order->Status == OrderStatusNs::PendingCancel) return;
  }
  // The cancel names the order by its record id and account; price, quantity and symbol are not
  // filled in, and no quote record goes with it.
  COrderMsg cancel;
  cancel.AddReason(MsgReasons::Cancel);
  cancel.Instrument = 'O';
  cancel.RecordId = order->RecordId;
  cancel.Acct = order->Acct;
  StationHub().SendOrder(&cancel, m_frame, nullptr, true);
}

void COptionsOeView::CancelOrdersBySide(int action) {
  if (!m_frame || !HasGlobal()) return;
  // An action without an entry there does nothing.
  const hotkeys::SSymbolCancel* cancel = hotkeys::FindSymbolCancel(action);
  if (!cancel) return;
  // Taken before the question is shown, so the orders cancelled are those of the option the
  // question named, even if the window switches meanwhile.
  const CString symbol = m_frame->GetContract();
  CWndGuard guard(this);
  if (!hotkeys::ConfirmSymbolCancel(StationSettings(), *cancel, symbol, this) || !guard.IsAlive()) {
    return;
  }
  // Without an option there is nothing of it to cancel.
  if (!symbol.IsEmpty()) hotkeys::RunSymbolCancel(StationCache(), *cancel, symbol, 'O');
}

void COptionsOeView::OnCancelCommand(UINT id) {
  // The loop does not stop at a match, so the command ids in the table have to differ.
  for (const auto& [command, action] : kTicketCancelActions) {
    if (command == id) CancelOrdersBySide(action);
  }
}

// --- Click-to-trade ------------------------------------------------------------------------------

void COptionsOeView::SetSide(const CString& sideText) {
  // Buttons are armed only under highlight mode 3. In other modes the call changes nothing, not
  // even the side box.
  if (!HasGlobal() || StationSettings().Ooe.ButtonHilite != 3) return;
  // The two flags are never both set, and a text that is neither side, such as an empty one,
  // clears both.
  m_armedBuy = sideText == LoadResText(kTextBuy);
  m_armedSell = sideText == LoadResText(kTextSell);
  const struct {
    COrvButton& button;
    bool armed;
    COLORREF face;
  } buttons[] = {{m_buyButton, m_armedBuy, RGB(0, 0, 255)},
                 {m_sellButton, m_armedSell, RGB(255, 0, 0)}};
  for (const auto& b : buttons) {
    // The colours are stored even if the button's window does not exist yet; only the repaint
    // needs the window.
    b.button.m_faceColor = b.armed ? b.face : GetSysColor(COLOR_BTNFACE);
    b.button.m_textColor = b.armed ? RGB(255, 255, 255) : GetSysColor(COLOR_MENUTEXT);
    if (b.button.GetSafeHwnd()) b.button.Invalidate();
  }
  // The side box shows the side armed, so that the window never shows two sides.
  ShowSideInBox(SideHiliteText());
  UpdateOpenCloseCombo();
}

// Brings the side box to the given side, or to no choice for an empty or unlisted text, and
// repaints it when the side shown has changed. Setting the choice from code sends no selection
// notification, so OnSideChosen can lead here without being called again.
void COptionsOeView::ShowSideInBox(const CString& sideText) {
  if (!m_sideCombo.GetSafeHwnd()) return;
  const int at = sideText.IsEmpty() ? -1 : m_sideCombo.FindStringExact(-1, sideText);
  if (m_sideCombo.GetCurSel() != at) m_sideCombo.SetCurSel(at);
  const char shown = at < 0                               ? 0
                     : sideText == LoadResText(kTextBuy)  ? 'B'
                     : sideText == LoadResText(kTextSell) ? 'S'
                                                          : 0;
  // When the trader picks an entry the box's choice already matches, so the choice alone cannot
  // tell that the side is new. The remembered letter can, and it also spares the repaint when
  // nothing changed.
  if (shown == m_sideShown) return;
  m_sideShown = shown;
  m_sideCombo.Invalidate(FALSE);
  // Paints at once instead of waiting for the queue to run empty.
  m_sideCombo.UpdateWindow();
}

void COptionsOeView::OnSideChosen() {
  CString side;
  if (const int at = m_sideCombo.GetCurSel(); at >= 0) m_sideCombo.GetLBText(at, side);
  ShowSideInBox(side);
  // With armed buttons the box arms its side; SetSide also brings the open/close choice.
  if (HasGlobal() && StationSettings().Ooe.ButtonHilite == 3) {
    SetSide(side);
  } else {
    UpdateOpenCloseCombo();
  }
}

// Gives the armed side, and empty outside highlight mode 3. ClearOrderFields passes the result to
// ShowSideInBox, so in the other modes clearing the ticket also clears the side box.
CString COptionsOeView::SideHiliteText() const {
  if (!HasGlobal() || StationSettings().Ooe.ButtonHilite != 3) return {};
  if (m_armedBuy) return LoadResText(kTextBuy);
  if (m_armedSell) return LoadResText(kTextSell);
  return {};
}

// An armed button goes before the side box. The box counts only when no side is armed, and the
// result is empty when it has no choice either.
CString COptionsOeView::ChosenSideText() const {
  CString side = SideHiliteText();
  if (side.IsEmpty() && m_sideCombo.GetSafeHwnd() && m_sideCombo.GetCurSel() >= 0) {
    m_sideCombo.GetLBText(m_sideCombo.GetCurSel(), side);
  }
  return side;
}

const optoe::SBookRow* COptionsOeView::BoundRow(int grid, int gridRow) const {
  // Grid rows count from 1 and index the bound rows directly, so a click on row 0 or below the
  // last row finds nothing. A row inside the range may still be unbound and give null.
  if (grid < 0 || grid >= 3 || gridRow < 1 || gridRow > kGridRows) return nullptr;
  return m_boundRows[static_cast<std::size_t>(grid)][static_cast<std::size_t>(gridRow)];
}

// Follows the box without arming a button, unlike OnSideChosen. OnGridClick uses it after SetSide
// has already dealt with the arming.
void COptionsOeView::OnSideChanged() {
  CString side;
  if (const int at = m_sideCombo.GetCurSel(); at >= 0) m_sideCombo.GetLBText(at, side);
  ShowSideInBox(side);
  UpdateOpenCloseCombo();
}

CString COptionsOeView::RouteForName(const CString& name) const {
  if (!HasGlobal()) return {};
  // Without an underlying the window knows no kind of symbol to fall back on.
  std::optional<bool> stock;
  if (const CQuoteInfo* underlying = UnderlyingRecord()) {
    stock = StationSymbols().IsStockSymbol(m_frame->GetUnderlying(), underlying);
  }
  // The default destination is passed as a function, so it is worked out only if RouteOfName asks
  // for it. No route at all comes back as an empty text.
  return RouteOfName(StationSettings().OptionRoutes, name, stock,
                     [this] { return DefaultOptionsDest(); })
      .value_or(CString());
}

// Turns a click on a book row into ticket entries: side, destination, price and quantity, each
// under its own setting. A click on an own order's maker column cancels that order instead.
// Nothing is sent as a new order from here; the focus ends on the price for the trader to go on.
void COptionsOeView::OnGridClick(int grid, int gridRow, int column) {
  const optoe::SBookRow* row = BoundRow(grid, gridRow);
  if (!row || !HasGlobal()) return;
  const OoeKeys& keys = StationSettings().Ooe;
  const bool exch = grid == kExchRows;
  const int kind = ColumnKind(grid, column);
  if (!exch && row->isOrder && kind == optoe::kColMaker) {
    CancelOwnOrder(row->orderNo);
    // The cancel's question may have closed the window or changed the book, so neither the row nor
    // a member is used after it.
    return;
  }
  m_book.Select(row);
  // In a ladder the grid itself tells the side. The exchange grid shows both sides in one row, so
  // there the column decides, and a click on another of its columns leaves side, price and
  // quantity alone.
  const bool bidSide =
      exch ? (kind == optoe::kExchBidPrice || kind == optoe::kExchBidQty) : grid == kBidRows;
  const bool askSide =
      exch ? (kind == optoe::kExchAskPrice || kind == optoe::kExchAskQty) : grid == kAskRows;
  // An unset choice counts as taking. A value that is neither of the two words sets no side.
  const CString joinTake = keys.JoinTake.IsEmpty() ? LoadResText(4606) : keys.JoinTake;
  const bool takes = joinTake == LoadResText(4606);
  const bool joins = joinTake == LoadResText(6295);
  // Taking a bid sells to it, joining it buys beside it.
  if ((bidSide && takes) || (askSide && joins)) {
    SetSide(LoadResText(kTextSell));
  } else if ((askSide && takes) || (bidSide && joins)) {
    SetSide(LoadResText(kTextBuy));
  }
  OnSideChanged();
  if (keys.ClickUseDest) {
    CString dest;
    if (keys.RouteType == 0) {
      // Two exchanges take their orders through a destination of their own name.
      for (const auto& [code, route] : kTicketOwnRoutes) {
        if (m_frame && !m_frame->IsBrazil() && row->name == m_frame->GetExchangeName(code)) {
          dest = StationDests().ValidateDestName(LoadResText(route), 'O');
        }
      }
      // The exchange's own destination is used only if the list holds an entry beginning with it;
      // otherwise the row's name is tried.
      if (dest.IsEmpty() || m_destCombo.FindString(-1, dest) < 0) {
        dest = StationDests().ValidateDestName(row->name, 'O');
      }
    } else if (keys.RouteType == 1) {
      dest = RouteForName(row->name);
    }
    // An entry that begins with the name is preferred. If there is none, the name is typed into
    // the box.
    if (!dest.IsEmpty() && m_destCombo.SelectString(-1, dest) < 0) SelectOrType(m_destCombo, dest);
  }
  if (keys.ClickUsePrice && (bidSide || askSide)) {
    // An exchange row holds its bid in price and size and its ask in separate fields. A ladder row
    // has one side, always in price and size.
    SelectOrType(m_priceCombo, PriceText(exch && askSide ? row->askPrice : row->price));
  }
  const bool sizeColumn =
      exch ? (kind == optoe::kExchBidQty || kind == optoe::kExchAskQty) : kind == optoe::kColQty;
  // With the narrower setting the quantity is taken only from a click on a size column; without it
  // a click on the price brings the size too.
  if (keys.ClickUseQty && (bidSide || askSide) && (!keys.ClickUseQtyClicked || sizeColumn)) {
    PutQuantity(exch && askSide ? row->askSize : row->size);
  }
  // Only the grid family that was clicked is drawn again to show the row selected above.
  if (exch) {
    RefreshExchGrid();
  } else {
    RefreshLadders();
  }
  m_priceCombo.SetFocus();
}

// The three click handlers differ only in the grid they name. OnGridClick does the work and turns
// away rows that BoundRow does not know.
void COptionsOeView::OnBidGridClick(NMHDR* header, LRESULT* result) {
  const auto* at = reinterpret_cast<NM_GRIDVIEW*>(header);
  OnGridClick(kBidRows, at->iRow, at->iColumn);
  *result = 0;
}

void COptionsOeView::OnAskGridClick(NMHDR* header, LRESULT* result) {
  const auto* at = reinterpret_cast<NM_GRIDVIEW*>(header);
  OnGridClick(kAskRows, at->iRow, at->iColumn);
  *result = 0;
}

void COptionsOeView::OnExchGridClick(NMHDR* header, LRESULT* result) {
  const auto* at = reinterpret_cast<NM_GRIDVIEW*>(header);
  OnGridClick(kExchRows, at->iRow, at->iColumn);
  *result = 0;
}

// A double click on a ladder's row only hands the keyboard to the price: its first click did the
// rest.
void COptionsOeView::OnBidGridDoubleClick(NMHDR* header, LRESULT* result) {
  // Row 0 holds no book row, so a double click there leaves the focus where it is.
  if (reinterpret_cast<NM_GRIDVIEW*>(header)->iRow >= 1) m_priceCombo.SetFocus();
  *result = 0;
}

void COptionsOeView::OnAskGridDoubleClick(NMHDR* header, LRESULT* result) {
  // Can be passed on unchanged, as the bid handler reads nothing but the row number from the
  // notification.
  OnBidGridDoubleClick(header, result);
}
