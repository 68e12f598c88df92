/*
 * Fills a settings page's lists, shows the stored basket order defaults in them and turns the
 * page's texts back into those defaults when the page is left. OnInitDialog needs accounts, dests
 * and basket set beforehand: it fills the lists, shows the values and then lets EnableControls
 * work out which fields are usable. Later edits come back to EnableControls, which judges by the
 * displayed texts alone. OnKillActive writes basket, and the stop price it stores depends on the
 * enabled state EnableControls left behind.
 */
#include "manager/trading/settings/BasketPg.h"

#include "guilib/TextIds.h"
#include "platform/base/Numbers.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/wrappers/ComboBox.h"

namespace {

constexpr UINT kTextBasketNoChoice = 2695;
constexpr UINT kTextBasketLimitType = 4466;
constexpr UINT kBasketSides[] = {2709, 2710, 2711, 2906, 2907, 2908, 3232};
constexpr const char* kBasketTifs[] = {"DAY", "OPG", "IOC", "GTC", "GTX", "EXT", "NOW", "FOK"};
// The market choices and reference prices, with the previous close in percent before the
// opening ask and the other percent references last.
constexpr UINT kBasketPrices[] = {2702, 2703, 2704, 2879, 3063, 2880, 2705,
                                  2706, 2697, 2707, 2698, 2699, 2700};
// The texts of kBasketPrices without 2879, 3063 and 2880, and with 2697 moved to the end.
constexpr UINT kBasketStopPrices[] = {2702, 2703, 2704, 2705, 2706, 2707, 2698, 2699, 2700, 2697};
constexpr const char* kBasketRounding[] = {"1", "10", "100"};
constexpr const char kBasketSwipe[] = "SWIPE";

void AddBasketTexts(CComboBox* list, std::initializer_list<UINT> texts) {
  if (!list) return;
  for (UINT text : texts) list->AddString(LoadResText(text));
}

// The entry of that whole text (letter case ignored) is chosen, none otherwise; the text shows
// either way.
void ShowBasketValue(CComboBox* list, const CString& value) {
  if (!list) return;
  int found = -1;
  for (int i = 0; i < list->GetCount() && found < 0; ++i) {
    CString item;
    list->GetLBText(i, item);
    if (item.CompareNoCase(value) == 0) found = i;
  }
  // Choosing an entry replaces the edit text, and -1 clears it, so the value's own text has to be
  // set afterwards. That keeps a stored value the list does not offer visible.
  list->SetCurSel(found);
  list->SetWindowText(value);
}

}  // namespace

IMPLEMENT_DYNAMIC(CBasketPg, CPropertyPage)

BEGIN_MESSAGE_MAP(CBasketPg, CPropertyPage)
ON_CBN_SELCHANGE(CBasketPg::kPrice, OnPriceChosen)
ON_EN_CHANGE(CBasketPg::kPrice, OnChange)
ON_CBN_SELCHANGE(CBasketPg::kDest, OnChange)
ON_CBN_EDITCHANGE(CBasketPg::kDest, OnChange)
ON_CBN_SELCHANGE(CBasketPg::kPriceType, OnChange)
ON_CBN_EDITCHANGE(CBasketPg::kPriceType, OnChange)
END_MESSAGE_MAP()

CBasketPg::CBasketPg(char stationType, bool extraPrices, bool syntheticStops)
    : CPropertyPage(kTemplate),
      m_stationType(stationType),
      m_extraPrices(extraPrices),
      m_syntheticStops(syntheticStops) {}

// One matching character is enough: "12.5" passes on its first digit, while an empty text or a
// plain word fails. The separator is the display's, so a lone "," counts only where the comma is
// the decimal sign.
bool CBasketPg::HasPriceCharacter(const CString& text) {
  const char decimal = GetDisplaySeparators().decimal;
  for (const char c : std::string_view(text.GetString())) {
    if (c == '(' || c == ')' || c == decimal || (c >= '0' && c <= '9')) return true;
  }
  return false;
}

// Names keep the order of the list, and the first spelling met wins: "ABC" followed by "abc" gives
// just "ABC". Null records are skipped before their fields are read.
std::vector<CString> CBasketPg::BasketDests(const CDestInfoList& list) {
  std::vector<CString> names;
  for (const auto& record : list) {
    if (!record || record->Dest == "*" || record->Type == 'A') continue;
    bool held = false;
    for (const CString& name : names) held = held || name.CompareNoCase(record->Dest) == 0;
    if (!held) names.push_back(record->Dest);
  }
  return names;
}

// Null when the page has no such control, which is why each use tests the result first.
CComboBox* CBasketPg::List(int id) { return static_cast<CComboBox*>(GetDlgItem(id)); }

// The two price fields are read through the combo inside their spin control, m_prices[0] for the
// price and [1] for the stop price. Until those windows exist the text is empty.
CString CBasketPg::TextOf(int id) {
  CString text;
  if (id == kPrice || id == kStopPrice) {
    CPriceSpinCombo& box = m_prices[id == kPrice ? 0 : 1];
    if (box.GetSafeHwnd()) box.GetCombo().GetWindowText(text);
  } else {
    GetDlgItemText(id, text);
  }
  return text;
}

BOOL CBasketPg::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  const CString none = LoadResText(kTextBasketNoChoice);
  m_acct.SubclassDlgItem(kAcct, this);
  CPriceSpinCombo& price = m_prices[0];
  price.CreateInPlaceOf(this, 1258, kPrice);
  price.GetCombo().ResetContent();
  // The no-choice entry goes in ahead of the real choices; OnKillActive recognises it by comparing
  // with this same resource text.
  price.GetCombo().AddString(none);
  for (UINT text : kBasketPrices) price.GetCombo().AddString(LoadResText(text));
  if (m_extraPrices) AddBasketTexts(&price.GetCombo(), {kTextMarketToLimitWord, kTextOnClose});
  if (CComboBox* sides = List(kSide)) {
    sides->AddString(none);
    for (UINT text : kBasketSides) sides->AddString(LoadResText(text));
  }
  if (CComboBox* tifs = List(kTif)) {
    // A station of type 'L' trades for the day only.
    if (m_stationType == 'L') {
      tifs->AddString("DAY");
    } else {
      tifs->AddString(none);
      for (const char* tif : kBasketTifs) tifs->AddString(tif);
    }
  }
  m_acct.AddString(none);
  for (const CString& name : accounts) {
    if (!name.IsEmpty()) m_acct.AddString(name);
  }
  if (CComboBox* list = List(kDest)) {
    list->AddString(none);
    for (const CString& name : dests) list->AddString(name);
  }
  if (CComboBox* types = List(kPriceType)) {
    // OnPriceChosen resets this list to entry 0 and counts on the no-choice text being there. Type
    // 'L' gets at most one more entry, the synthetic stop; other stations with synthetic stops get
    // all five.
    types->AddString(none);
    if (m_stationType != 'L') AddBasketTexts(types, {kTextStop, kTextStopLimit});
    if (m_syntheticStops) AddBasketTexts(types, {kTextSyntheticStop});
    if (m_syntheticStops && m_stationType != 'L') AddBasketTexts(types, {kTextSStopLimit});
    if (m_stationType != 'L') AddBasketTexts(types, {kTextOnClose});
  }
  CPriceSpinCombo& stop = m_prices[1];
  stop.CreateInPlaceOf(this, 1682, kStopPrice);
  stop.GetCombo().ResetContent();
  for (UINT text : kBasketStopPrices) stop.GetCombo().AddString(LoadResText(text));
  if (CComboBox* round = List(kRound)) {
    for (const char* step : kBasketRounding) round->AddString(step);
  }
  // The values are shown only now because ShowBasketValue looks for them among the entries already
  // added.
  ShowBasketValue(List(kSide), basket.Side);
  ShowBasketValue(List(kDest), basket.Dest);
  ShowBasketValue(List(kTif), basket.Tif);
  ShowBasketValue(&price.GetCombo(), basket.Price);
  ShowBasketValue(List(kPriceType), basket.PriceType);
  ShowBasketValue(&stop.GetCombo(), basket.StopPrice);
  ShowBasketValue(&m_acct, basket.Acct);
  ShowBasketValue(List(kRound), basket.Round);
  SetDlgItemText(kMult, basket.Mult);
  SetDlgItemText(kDelta, basket.Delta);
  SetDlgItemText(kQty, basket.Qty);
  CheckDlgButton(kQuoteBaskets, basket.QuoteBaskets ? 1 : 0);
  // Has to come last, since it reads the destination, price and price type just shown.
  EnableControls();
  return TRUE;
}

void CBasketPg::EnableControls() {
  // This destination switches off the price type and the stop price whatever the other fields
  // hold. The comparison minds letter case, unlike the lookup in ShowBasketValue.
  const bool swipe = TextOf(kDest) == kBasketSwipe;
  if (CWnd* types = GetDlgItem(kPriceType)) {
    // A type can be picked only beside a price that passes HasPriceCharacter, so an empty price
    // disables the list too.
    types->EnableWindow(!swipe && HasPriceCharacter(TextOf(kPrice)) ? TRUE : FALSE);
  }
  // A stop price belongs to the stop types only.
  const CString type = TextOf(kPriceType);
  // Types are recognised by their displayed resource text, so the comparison must use the same
  // text ids that filled the list.
  bool stopType = false;
  for (UINT text : {kTextStopLimit, kTextSStopLimit, kTextTrailing}) {
    stopType = stopType || type == LoadResText(text);
  }
  CPriceSpinCombo& stop = m_prices[1];
  if (!stop.GetSafeHwnd()) return;
  // The combo and its spin buttons are switched together; OnKillActive later asks the combo alone
  // whether a stop price applies.
  stop.GetCombo().EnableWindow(!swipe && stopType ? TRUE : FALSE);
  stop.GetSpin().EnableWindow(!swipe && stopType ? TRUE : FALSE);
}

void CBasketPg::OnChange() { EnableControls(); }

void CBasketPg::OnPriceChosen() {
  // A market or peg price has no type and no stop price.
  if (!HasPriceCharacter(TextOf(kPrice))) {
    if (CComboBox* types = List(kPriceType)) types->SetCurSel(0);
    if (m_prices[1].GetSafeHwnd()) m_prices[1].GetCombo().SetWindowText("");
  }
  EnableControls();
}

BOOL CBasketPg::OnKillActive() {
  // Without the price window the page was never built, and reading its controls would overwrite
  // basket with empty texts.
  if (!m_prices[0].GetSafeHwnd()) return CPropertyPage::OnKillActive();
  const CString none = LoadResText(kTextBasketNoChoice);
  struct SBasketText {
    int id;
    CString BasketKeys::*member;
    // Set for the fields whose no-choice text is stored as an empty value; the others keep the
    // text as it was read.
    bool noneIsEmpty;
  };
  const SBasketText texts[] = {
      {kSide, &BasketKeys::Side, true},   {kAcct, &BasketKeys::Acct, true},
      {kDest, &BasketKeys::Dest, true},   {kTif, &BasketKeys::Tif, true},
      {kMult, &BasketKeys::Mult, false},  {kDelta, &BasketKeys::Delta, false},
      {kPrice, &BasketKeys::Price, true}, {kRound, &BasketKeys::Round, false},
      {kQty, &BasketKeys::Qty, false},    {kPriceType, &BasketKeys::PriceType, false},
  };
  // Each text lands in basket first and is emptied or given its default afterwards, so the steps
  // below work on the stored members and not on the controls.
  for (const SBasketText& t : texts) {
    basket.*t.member = TextOf(t.id);
    if (t.noneIsEmpty && basket.*t.member == none) (basket.*t.member).Empty();
  }
  // A disabled stop price may still show an old number, so "0" is stored in its place.
  basket.StopPrice = m_prices[1].GetCombo().IsWindowEnabled() ? TextOf(kStopPrice) : CString("0");
  if (basket.Mult.IsEmpty()) {
    // The default is one with two decimals in the display's separators, for example "1,00" where
    // the comma is the decimal sign.
    basket.Mult = ApplyDisplaySeparators(FormatFixed(1.0, 2), false).c_str();
  }
  const std::pair<CString BasketKeys::*, CString> byDefault[] = {
      {&BasketKeys::Delta, "100"},
      {&BasketKeys::PriceType, LoadResText(kTextBasketLimitType)},
      {&BasketKeys::StopPrice, "0"},
      {&BasketKeys::Round, "1"},
      {&BasketKeys::Qty, "1"}};
  // Only members still empty are filled, so a typed "0" stays. The stop price is listed for the
  // case where its field is enabled but blank.
  for (const auto& [member, value] : byDefault) {
    if ((basket.*member).IsEmpty()) basket.*member = value;
  }
  basket.QuoteBaskets = IsDlgButtonChecked(kQuoteBaskets) == BST_CHECKED;
  return CPropertyPage::OnKillActive();
}
