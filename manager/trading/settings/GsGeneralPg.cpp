/*
 * Carries the general preferences between the page's public members and its controls. Two tables
 * tie check boxes and lists to members, so showing, reading and resetting them are plain loops,
 * while the irregular controls are handled one by one. OnInitDialog fills the lists before
 * ShowValues selects in them. Leaving the page runs OnKillActive and then ReadValues, which checks
 * the input before it writes the members. A picked layout waits in m_chosenLayout until then,
 * whereas OnDefaults writes most members at once and shows them again.
 */
#include "manager/trading/settings/GsGeneralPg.h"

#include <algorithm>
#include <vector>

#include "guilib/TextIds.h"
#include "manager/core/app/ZevIdavApp.h"
#include "manager/trading/settings/PageWarning.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/draw/SysColorTable.h"
#include "platform/ui/services/FileDialog.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/Edit.h"
#include "platform/ui/wrappers/HotKeyCtrl.h"

namespace {

constexpr UINT kTextBidAsk = 7850;
constexpr UINT kTextLast = 3478;
constexpr UINT kTextMark = 7851;
constexpr UINT kTextPositionClose = 7852;
constexpr UINT kTextDragCopies = 7853;
constexpr UINT kTextDragSelects = 7854;
constexpr UINT kTextOrderTicket = 7855;
constexpr UINT kTextListOrderEntry = 7856;
constexpr UINT kTextNoLayoutChosen = 7857;
constexpr UINT kTextChooseEveryList = 7858;
constexpr UINT kTextNoDelimiter = 7859;
constexpr UINT kTextBadDelimiter = 7860;
constexpr const char* kAvgPricePrecisions[] = {"2", "4", "8"};

// Each language in its own words, by its number.
struct SGeneralPgLanguage {
  int number;
  const char* name;
};
constexpr SGeneralPgLanguage kGeneralPgLanguages[] = {
    {0, "English"}, {1, "Portugu\xc3\xaas"}, {2, "\xe4\xb8\xad\xe6\x96\x87"}};

// Ties a check box to the member it mirrors and to the value Defaults gives it. The pointer to
// member lets one loop serve boxes that have nothing else in common.
struct SGeneralSwitch {
  int id;
  bool CGsGeneralPg::*member;
  bool byDefault;
};
constexpr SGeneralSwitch kGeneralSwitches[] = {
    {CGsGeneralPg::kUseClosePrice, &CGsGeneralPg::UseClosePrice, false},
    {CGsGeneralPg::kUnrealNoQuote, &CGsGeneralPg::UnrealNoQuote, false},
    {CGsGeneralPg::kRealTime, &CGsGeneralPg::RealTime, false},
    {CGsGeneralPg::kSymAutoComplete, &CGsGeneralPg::SymAutoComplete, false},
    {CGsGeneralPg::kSymOnLeft, &CGsGeneralPg::SymOnLeft, false},
    {CGsGeneralPg::kBringToFront, &CGsGeneralPg::BringToFront, false},
    {CGsGeneralPg::kExitConfirm, &CGsGeneralPg::ExitConfirm, true},
    {CGsGeneralPg::kSaveExitLayout, &CGsGeneralPg::SaveExitLayout, false},
};

// The lists whose position is the stored value, in the order an empty one is reported.
struct SGeneralChoice {
  int id;
  int CGsGeneralPg::*member;
  // A row number counted from 0, so the 1 given to UnrealOpt is its second entry, kTextMark.
  int byDefault;
};
constexpr SGeneralChoice kGeneralChoices[] = {
    {CGsGeneralPg::kClickDrag, &CGsGeneralPg::ClickDrag, 0},
    {CGsGeneralPg::kRowHilite, &CGsGeneralPg::RowHilite, 0},
    {CGsGeneralPg::kOeWnd, &CGsGeneralPg::OeWnd, 0},
    {CGsGeneralPg::kOppDailyPnl, &CGsGeneralPg::OppDailyPnl, 0},
    {CGsGeneralPg::kUnrealOpt, &CGsGeneralPg::UnrealOpt, 1},
};

CString LayoutFileNameOf(const CString& path) {
  // ReverseFind gives -1 for an absent separator, so the larger result is the last separator of
  // either kind. In C:\a/b.lay they stand at 2 and 4, and Mid(5) leaves b.lay; with no separator
  // Mid(0) keeps the whole text.
  return path.Mid(std::max(path.ReverseFind('\\'), path.ReverseFind('/')) + 1);
}

}  // namespace

BEGIN_MESSAGE_MAP(CGsGeneralPg, CPropertyPage)
ON_BN_CLICKED(CGsGeneralPg::kDefaults, OnDefaults)
ON_BN_CLICKED(CGsGeneralPg::kChooseLayout, OnChooseLayout)
ON_CBN_SELCHANGE(CGsGeneralPg::kUnrealPrice, OnUnrealPrice)
END_MESSAGE_MAP()

CGsGeneralPg::CGsGeneralPg(bool restricted, bool multi, bool listOrderEntry)
    : CPropertyPage(kTemplate),
      ActiveColour(RGB(255, 255, 255)),
      InactiveColour(RGB(255, 255, 255)),
      m_restricted(restricted),
      m_multi(multi),
      m_listOrderEntry(listOrderEntry) {}

std::vector<int> CGsGeneralPg::InstalledLanguages() {
  std::vector<int> installed;
  for (const SGeneralPgLanguage& language : kGeneralPgLanguages) {
    // A language counts as installed when a resource folder is found for the library that belongs
    // to its number; an empty result leaves it out.
    if (!FindResourceFolder(CZevIdavApp::ChooseLanguage(language.number).library).empty()) {
      installed.push_back(language.number);
    }
  }
  return installed;
}

// Gives null when the page has no such control, which is why callers test the result. The cast
// checks nothing, so the id must be that of a combo box.
CComboBox* CGsGeneralPg::List(int id) { return static_cast<CComboBox*>(GetDlgItem(id)); }

BOOL CGsGeneralPg::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // The position of an entry decides the number kept in the member, so swapping two texts in a
  // call below would change what a stored value means.
  const auto fill = [this](int id, std::initializer_list<UINT> texts) {
    if (CComboBox* list = List(id)) {
      for (UINT text : texts) list->AddString(LoadResText(text));
    }
  };
  if (m_restricted) {
    // Hidden but still shown to and read from like the other boxes, so the value the page was
    // given survives unless Defaults resets it.
    if (CWnd* box = GetDlgItem(kRealTime)) box->ShowWindow(SW_HIDE);
  }
  if (CComboBox* list = List(kAvgPricePrec)) {
    for (const char* precision : kAvgPricePrecisions) list->AddString(precision);
  }
  fill(kUnrealPrice, {kTextBidAsk, kTextLast});
  fill(kUnrealOpt, {kTextBidAsk, kTextMark});
  fill(kOppDailyPnl, {kTextQuoteClose, kTextPositionClose});
  // Subclassing needs the control windows to exist, so it is done here and not in the constructor.
  m_activeButton.SubclassDlgItem(kActiveColour, this);
  m_inactiveButton.SubclassDlgItem(kInactiveColour, this);
  m_activeButton.SetDefaultColor(GetSysColor(COLOR_ACTIVECAPTION));
  m_inactiveButton.SetDefaultColor(GetSysColor(COLOR_INACTIVECAPTION));
  m_activeButton.SetDefaultText(LoadResText(kTextDefaultColour));
  m_inactiveButton.SetDefaultText(LoadResText(kTextDefaultColour));
  fill(kClickDrag, {kTextDragCopies, kTextDragSelects});
  fill(kRowHilite, {kTextColouredRow, kTextStyleInverse});
  // Without list order entry an order from a list opens only in the ticket.
  if (m_listOrderEntry) {
    fill(kOeWnd, {kTextOrderTicket, kTextListOrderEntry});
  } else {
    fill(kOeWnd, {kTextOrderTicket});
  }
  if (CComboBox* list = List(kLanguage)) {
    for (int number : InstalledLanguages()) {
      for (const SGeneralPgLanguage& language : kGeneralPgLanguages) {
        // The number travels as item data because rows and numbers part ways when a pack is
        // absent: with 0 and 2 installed, row 1 stands for language 2.
        if (language.number == number) list->SetItemData(list->AddString(language.name), number);
      }
    }
  }
  // The limit governs typing, not text set from code, and it still allows an empty box, which
  // ReadValues refuses.
  if (auto* delimiter = static_cast<CEdit*>(GetDlgItem(kDelimiter))) delimiter->LimitText(1);
  if (!m_multi) {
    // The colours stay in the hidden buttons, and ReadValues takes them back from there.
    for (int id : {1221, 1222, 1223, kActiveColour, kInactiveColour}) {
      if (CWnd* control = GetDlgItem(id)) control->ShowWindow(SW_HIDE);
    }
  }
  // Must precede ShowValues, which picks the radio button and the file name from this working copy
  // and not from StartingLayout.
  m_chosenLayout = StartingLayout;
  ShowValues();
  return TRUE;
}

void CGsGeneralPg::ShowValues() {
  for (const SGeneralSwitch& s : kGeneralSwitches) CheckDlgButton(s.id, this->*s.member ? 1 : 0);
  for (const SGeneralChoice& c : kGeneralChoices) {
    // A member still at -1 leaves its list without a selection, and ReadValues then refuses the
    // page until an entry is picked.
    if (CComboBox* list = List(c.id)) list->SetCurSel(this->*c.member);
  }
  // Stored numbers start at 1 and rows at 0: 2 selects row 1, the last trade, and an unset 0
  // becomes -1, no selection.
  if (CComboBox* list = List(kUnrealPrice)) list->SetCurSel(UnrealPrice - 1);
  if (CComboBox* list = List(kAvgPricePrec)) {
    // The precision is matched by its text. A stored "6" is not among the entries, so the search
    // gives -1 and the list stays unselected.
    list->SetCurSel(list->FindStringExact(-1, AvgPricePrec));
  }
  if (CComboBox* list = List(kLanguage)) {
    // Cleared first, so that a language whose pack is absent matches no row and leaves the list
    // unselected.
    list->SetCurSel(-1);
    for (int row = 0; row < list->GetCount(); ++row) {
      if (static_cast<int>(list->GetItemData(row)) == Language) list->SetCurSel(row);
    }
  }
  SetDlgItemText(kCountryCode, CountryCode);
  SetDlgItemText(kDelimiter, Delimiter);
  m_activeButton.SetColor(ActiveColour);
  m_inactiveButton.SetColor(InactiveColour);
  if (auto* hotKey = static_cast<CHotKeyCtrl*>(GetDlgItem(kToggleHotKey))) {
    hotKey->SetHotKey(ToggleKey, ToggleModifiers);
  }
  CheckRadioButton(kNoLayout, kWithLayout, m_chosenLayout.IsEmpty() ? kNoLayout : kWithLayout);
  SetDlgItemText(kLayoutName, LayoutFileNameOf(m_chosenLayout));
  // Selecting from code sends no change notification, so the closing-price box has to be brought
  // into step by hand.
  OnUnrealPrice();
}

void CGsGeneralPg::OnUnrealPrice() {
  // The closing price only stands in for the last trade.
  const CComboBox* list = List(kUnrealPrice);
  if (CWnd* box = GetDlgItem(kUseClosePrice)) {
    // Row 1 is the last trade. Greying leaves the tick alone, so switching to bid/ask and back
    // brings it back as it was; ReadValues drops it if bid/ask is what remains.
    box->EnableWindow(list && list->GetCurSel() == 1 ? TRUE : FALSE);
  }
}

void CGsGeneralPg::OnChooseLayout() {
  CFileDialog dialog(TRUE, LoadResText(kTextLayoutExtension), LoadResText(kTextLayoutFileName),
                     OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST,
                     LoadResText(kTextLayoutFilter), this);
  if (dialog.DoModal() != IDOK) return;
  // StartingLayout is not touched yet; ReadValues takes the path over when the page is left.
  m_chosenLayout = dialog.GetPathName();
  SetDlgItemText(kLayoutName, LayoutFileNameOf(m_chosenLayout));
  CheckRadioButton(kNoLayout, kWithLayout, kWithLayout);
}

void CGsGeneralPg::OnDefaults() {
  for (const SGeneralSwitch& s : kGeneralSwitches) this->*s.member = s.byDefault;
  for (const SGeneralChoice& c : kGeneralChoices) this->*c.member = c.byDefault;
  UnrealPrice = 2;
  AvgPricePrec = "4";
  Delimiter = ",";
  ToggleKey = ToggleModifiers = 0;
  ActiveColour = GetSysColor(COLOR_ACTIVECAPTION);
  InactiveColour = GetSysColor(COLOR_INACTIVECAPTION);
  // Empties the working copy alone; StartingLayout follows when the page is left.
  m_chosenLayout.Empty();
  // The language and the country stay as they are.
  GetDlgItemText(kCountryCode, CountryCode);
  if (const CComboBox* list = List(kLanguage); list && list->GetCurSel() >= 0) {
    Language = static_cast<int>(list->GetItemData(list->GetCurSel()));
  }
  ShowValues();
}

// Warns, then moves the focus to the control that needs correcting. The constant false lets
// ReadValues refuse in a single return statement.
bool CGsGeneralPg::Refuse(UINT text, int focus) {
  WarnOnSettingsPage(*this, text);
  if (CWnd* control = GetDlgItem(focus)) control->SetFocus();
  return false;
}

// The checks stand before the first write to a member, so a refused page leaves the members as
// they were.
bool CGsGeneralPg::ReadValues() {
  const bool withLayout = IsDlgButtonChecked(kWithLayout) == BST_CHECKED;
  if (withLayout && m_chosenLayout.IsEmpty()) return Refuse(kTextNoLayoutChosen, kChooseLayout);
  // A missing control and a list without a selection both give -1, so the loop below refuses both
  // alike.
  const auto chosen = [this](int id) {
    const CComboBox* list = List(id);
    return list ? list->GetCurSel() : -1;
  };
  CString precision;
  if (CComboBox* list = List(kAvgPricePrec); list && list->GetCurSel() >= 0) {
    // GetLBText needs a valid row, hence the test above; the text waits in a local until the
    // checks have passed.
    list->GetLBText(list->GetCurSel(), precision);
  }
  for (int id :
       {kClickDrag, kRowHilite, kOeWnd, kAvgPricePrec, kOppDailyPnl, kUnrealOpt, kUnrealPrice}) {
    if (chosen(id) < 0) return Refuse(kTextChooseEveryList, id);
  }
  CString delimiter;
  GetDlgItemText(kDelimiter, delimiter);
  if (delimiter.IsEmpty()) return Refuse(kTextNoDelimiter, kDelimiter);
  if (delimiter == "~" || delimiter == "=") return Refuse(kTextBadDelimiter, kDelimiter);

  for (const SGeneralSwitch& s : kGeneralSwitches) {
    this->*s.member = IsDlgButtonChecked(s.id) == BST_CHECKED;
  }
  for (const SGeneralChoice& c : kGeneralChoices) this->*c.member = chosen(c.id);
  // Reverses the step in ShowValues: row 0 is stored as 1 and row 1 as 2. An unselected list was
  // refused above, so it cannot pass for 2 here.
  UnrealPrice = chosen(kUnrealPrice) == 0 ? 1 : 2;
  // Bid/ask valuation has no use for the closing price.
  if (UnrealPrice == 1) UseClosePrice = false;
  AvgPricePrec = precision;
  // An unselected language is no error: the number of a pack that is not installed simply stays.
  if (const CComboBox* list = List(kLanguage); list && list->GetCurSel() >= 0) {
    Language = static_cast<int>(list->GetItemData(list->GetCurSel()));
  }
  GetDlgItemText(kCountryCode, CountryCode);
  Delimiter = delimiter;
  // With the no-layout button set, the picked path remains in m_chosenLayout, so the user can turn
  // it on again without browsing.
  StartingLayout = withLayout ? m_chosenLayout : CString();
  ActiveColour = m_activeButton.GetColor();
  InactiveColour = m_inactiveButton.GetColor();
  if (const auto* hotKey = static_cast<CHotKeyCtrl*>(GetDlgItem(kToggleHotKey))) {
    hotKey->GetHotKey(ToggleKey, ToggleModifiers);
  }
  return true;
}

BOOL CGsGeneralPg::OnKillActive() {
  // FALSE keeps this page active, so the user stays with the control that was refused.
  if (!ReadValues()) return FALSE;
  return CPropertyPage::OnKillActive();
}
