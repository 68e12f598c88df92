/*
 * Loads the controls of the news settings dialog and its services dialog when they open, and reads
 * them back on OK. Chosen fonts and an accepted services filter go into m_settings at once;
 * colours, check boxes and column choices stay in their controls until OnOK. The services dialog
 * edits its own copy of the filter, which the settings dialog fetches through GetFilter after
 * IDOK. Whether the filter is on belongs to the settings dialog's check box, while the codes and
 * the show or hide choice belong to the services dialog.
 */
#include "manager/market/news/NewsSettingsDlg.h"

#include "guilib/GuiText.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/Edit.h"
#include "platform/ui/wrappers/ListBox.h"

namespace {

constexpr UINT kTextNewsServiceListed = 7836;
constexpr UINT kTextNewsServicesCaption = 7837;
constexpr UINT kTextNewsClearServices = 7838;
// The automatic colours: a dark list and a dark story.
constexpr COLORREF kNewsAutomaticColours[SNewsSettings::kColourCount] = {
    RGB(24, 24, 24), RGB(230, 230, 230), RGB(64, 64, 0), RGB(60, 60, 60), RGB(230, 230, 230)};

}  // namespace

// --- The settings dialog -------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CNewsSettingsDlg, CSettingsDialogOf<SNewsSettings>)
ON_BN_CLICKED(CNewsSettingsDlg::kServiceFilter, OnServiceFilter)
ON_BN_CLICKED(CNewsSettingsDlg::kServices, OnServices)
ON_BN_CLICKED(CNewsSettingsDlg::kFontButtons[SNewsSettings::kHeadlineFont], OnHeadlineFont)
ON_BN_CLICKED(CNewsSettingsDlg::kFontButtons[SNewsSettings::kStoryFont], OnStoryFont)
END_MESSAGE_MAP()

CNewsSettingsDlg::CNewsSettingsDlg(const SNewsSettings& settings, CWnd* parent)
    : CSettingsDialogOf(kTemplate, settings, parent) {}

// OnOK is the way back for what is loaded here, fonts and services apart, so a new control needs a
// line in both.
BOOL CNewsSettingsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // One index runs through four arrays, so they must share the order of SNewsSettings::Colour: i =
  // 2 is kHotBack, with button 1019, automatic colour RGB(64, 64, 0) and colours[2].
  for (std::size_t i = 0; i < m_buttons.size(); ++i) {
    AttachColourPicker(m_buttons[i], kColourButtons[i], kNewsAutomaticColours[i],
                       m_settings.colours[i]);
  }
  m_columnList.Attach(static_cast<int>(kColumnList), this);
  m_columnList.ShowChoices(m_settings.columnTitles, m_settings.columnsShown);
  // The headlines are what the list is for: their column cannot be hidden.
  m_columnList.Enable(SNewsSettings::kHeadlineColumn, FALSE);
  ShowCheck(kBothPanes, m_settings.bothPanes);
  ShowCheck(kSeveralSymbols, m_settings.several);
  ShowCheck(kServiceFilter, m_settings.services.on);
  // Setting a check from code sends no BN_CLICKED, so the handler is called by hand; it reads the
  // check box and must follow the ShowCheck above.
  OnServiceFilter();
  for (int i = 0; i < SNewsSettings::kFontCount; ++i) {
    ShowFontDescription(kFontTexts[i], m_settings.fonts[static_cast<std::size_t>(i)]);
  }
  return TRUE;
}

// `which` is a SNewsSettings::Font and picks both the description control and the font. The choice
// has to land in m_settings here, because OnOK reads no fonts.
void CNewsSettingsDlg::ChooseFont(int which) {
  ChooseShownFont(*this, kFontTexts[which], m_settings.fonts[static_cast<std::size_t>(which)]);
}

void CNewsSettingsDlg::OnServiceFilter() {
  // The services are edited while they filter.
  if (CWnd* services = GetDlgItem(kServices)) {
    services->EnableWindow(IsChecked(kServiceFilter));
  }
}

void CNewsSettingsDlg::OnServices() {
  CNewsServicesDlg dialog(m_settings.services, this);
  if (dialog.DoModal() != IDOK) return;
  // The assignment below replaces the whole struct, so `on` is carried across it; the check box
  // decides it in OnOK.
  const bool on = m_settings.services.on;
  m_settings.services = dialog.GetFilter();
  m_settings.services.on = on;
}

void CNewsSettingsDlg::OnOK() {
  for (std::size_t i = 0; i < m_buttons.size(); ++i)
    m_settings.colours[i] = m_buttons[i].GetColor();
  m_settings.bothPanes = IsChecked(kBothPanes);
  m_settings.several = IsChecked(kSeveralSymbols);
  m_settings.services.on = IsChecked(kServiceFilter);
  m_columnList.ReadChoices(m_settings.columnsShown);
  // Set after ReadChoices so that the headline column counts as shown whatever the list reported
  // for its disabled entry.
  m_settings.columnsShown[SNewsSettings::kHeadlineColumn] = 1;
  CDialog::OnOK();
}

// --- The services dialog -------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CNewsServicesDlg, CDialog)
ON_BN_CLICKED(CNewsServicesDlg::kAdd, OnAdd)
ON_BN_CLICKED(CNewsServicesDlg::kDelete, OnDelete)
ON_BN_CLICKED(CNewsServicesDlg::kClearAll, OnClearAll)
END_MESSAGE_MAP()

CNewsServicesDlg::CNewsServicesDlg(const SNewsServiceFilter& filter, CWnd* parent)
    : CDialog(kTemplate, parent), m_filter(filter) {}

BOOL CNewsServicesDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (auto* list = static_cast<CListBox*>(GetDlgItem(kList))) {
    for (const CString& service : m_filter.services) list->AddString(service);
  }
  CheckRadioButton(kShowListed, kHideListed, m_filter.hide ? kHideListed : kShowListed);
  return TRUE;
}

// Codes are trimmed and put in upper case, so " dj* " is stored as "DJ*". Only an equal entry is
// refused: "DJN" can still be added beside "DJ*", although the pattern covers it.
void CNewsServicesDlg::OnAdd() {
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  CString code;
  GetDlgItemText(kCode, code);
  code.Trim();
  if (!list || code.IsEmpty()) return;
  code.MakeUpper();
  // One entry a code, whatever its case.
  if (list->FindStringExact(-1, code) >= 0) {
    XMessageBox(GetSafeHwnd(), LoadResText(kTextNewsServiceListed),
                LoadResText(kTextNewsServicesCaption), MB_OK | MB_ICONWARNING, nullptr);
    return;
  }
  list->AddString(code);
  // The code stays in the box but selected, so typing the next one replaces it.
  if (auto* edit = static_cast<CEdit*>(GetDlgItem(kCode))) edit->SetSel(0, -1);
}

// With nothing selected GetCurSel gives -1 and the click does nothing.
void CNewsServicesDlg::OnDelete() {
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  if (list && list->GetCurSel() >= 0) list->DeleteString(static_cast<UINT>(list->GetCurSel()));
}

void CNewsServicesDlg::OnClearAll() {
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  if (!list || list->GetCount() == 0) return;
  if (XMessageBox(GetSafeHwnd(), LoadResText(kTextNewsClearServices),
                  LoadResText(kTextNewsServicesCaption), MB_YESNO | MB_ICONQUESTION,
                  nullptr) == IDYES) {
    list->ResetContent();
  }
}

void CNewsServicesDlg::OnOK() {
  // m_filter still holds the codes the dialog opened with; without the clear they would be kept
  // beside the list's entries, and deleted ones would come back.
  m_filter.services.clear();
  if (const auto* list = static_cast<const CListBox*>(GetDlgItem(kList))) {
    for (int i = 0; i < list->GetCount(); ++i) {
      CString service;
      list->GetText(i, service);
      m_filter.services.push_back(service);
    }
  }
  m_filter.hide = IsDlgButtonChecked(kHideListed) == BST_CHECKED;
  CDialog::OnOK();
}
