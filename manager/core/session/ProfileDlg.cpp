/*
 * Lets the user enter a profile and hands back a checked copy. OnInitDialog fills the two lists
 * and shows the given profile; OnOK reads the controls into a fresh profile, tests it and only
 * then replaces m_profile and closes. The state sits in one of two controls, a list or a free
 * edit, and whichever is visible decides where it is read from. Choosing another country carries
 * the state text across to the control that fits.
 */
#include "manager/core/session/ProfileDlg.h"

#include <utility>

#include "platform/res/ResourceModule.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/ComboBox.h"

namespace {

constexpr UINT kTextNoFieldEnd = 7863;

// clang-format off
const char* const kCountries[] = {
    "United States", "Afghanistan", "Åland Islands", "Albania", "Algeria", "American Samoa",
    "Andorra", "Angola", "Anguilla", "Antarctica", "Antigua and Barbuda", "Argentina", "Armenia",
    "Aruba", "Australia", "Austria", "Azerbaijan", "Bahamas", "Bahrain", "Bangladesh", "Barbados",
    "Belarus", "Belgium", "Belize", "Benin", "Bermuda", "Bhutan", "Bolivia",
    "Bosnia and Herzegovina", "Botswana", "Bouvet Island", "Brazil",
    "British Indian Ocean Territory", "Brunei Darussalam", "Bulgaria", "Burkina Faso", "Burundi",
    "Cambodia", "Cameroon", "Canada", "Cape Verde", "Cayman Islands", "Central African Republic",
    "Chad", "Chile", "China", "Christmas Island", "Cocos (Keeling) Islands", "Colombia",
    "Comoros", "Congo", "Congo, The Democratic Republic of The", "Cook Islands", "Costa Rica",
    "Cote D'ivoire", "Croatia", "Cuba", "Cyprus", "Czech Republic", "Denmark", "Djibouti",
    "Dominica", "Dominican Republic", "Ecuador", "Egypt", "El Salvador", "Equatorial Guinea",
    "Eritrea", "Estonia", "Ethiopia", "Falkland Islands (Malvinas)", "Faroe Islands", "Fiji",
    "Finland", "France", "French Guiana", "French Polynesia", "French Southern Territories",
    "Gabon", "Gambia", "Georgia", "Germany", "Ghana", "Gibraltar", "Greece", "Greenland",
    "Grenada", "Guadeloupe", "Guam", "Guatemala", "Guernsey", "Guinea", "Guinea-bissau", "Guyana",
    "Haiti", "Heard Island and Mcdonald Islands", "Holy See (Vatican City State)", "Honduras",
    "Hong Kong", "Hungary", "Iceland", "India", "Indonesia", "Iran, Islamic Republic of", "Iraq",
    "Ireland", "Isle of Man", "Israel", "Italy", "Jamaica", "Japan", "Jersey", "Jordan",
    "Kazakhstan", "Kenya", "Kiribati", "Korea, Democratic People's Republic of",
    "Korea, Republic of", "Kuwait", "Kyrgyzstan", "Lao People's Democratic Republic", "Latvia",
    "Lebanon", "Lesotho", "Liberia", "Libyan Arab Jamahiriya", "Liechtenstein", "Lithuania",
    "Luxembourg", "Macao", "Macedonia, The Former Yugoslav Republic of", "Madagascar", "Malawi",
    "Malaysia", "Maldives", "Mali", "Malta", "Marshall Islands", "Martinique", "Mauritania",
    "Mauritius", "Mayotte", "Mexico", "Micronesia, Federated States of", "Moldova, Republic of",
    "Monaco", "Mongolia", "Montenegro", "Montserrat", "Morocco", "Mozambique", "Myanmar",
    "Namibia", "Nauru", "Nepal", "Netherlands", "Netherlands Antilles", "New Caledonia",
    "New Zealand", "Nicaragua", "Niger", "Nigeria", "Niue", "Norfolk Island",
    "Northern Mariana Islands", "Norway", "Oman", "Pakistan", "Palau",
    "Palestinian Territory, Occupied", "Panama", "Papua New Guinea", "Paraguay", "Peru",
    "Philippines", "Pitcairn", "Poland", "Portugal", "Puerto Rico", "Qatar", "Reunion", "Romania",
    "Russian Federation", "Rwanda", "Saint Helena", "Saint Kitts and Nevis", "Saint Lucia",
    "Saint Pierre and Miquelon", "Saint Vincent and The Grenadines", "Samoa", "San Marino",
    "Sao Tome and Principe", "Saudi Arabia", "Senegal", "Serbia", "Seychelles", "Sierra Leone",
    "Singapore", "Slovakia", "Slovenia", "Solomon Islands", "Somalia", "South Africa",
    "South Georgia and The South Sandwich Islands", "Spain", "Sri Lanka", "Sudan", "Suriname",
    "Svalbard and Jan Mayen", "Swaziland", "Sweden", "Switzerland", "Syrian Arab Republic",
    "Taiwan", "Tajikistan", "Tanzania, United Republic of", "Thailand", "Timor-leste", "Togo",
    "Tokelau", "Tonga", "Trinidad and Tobago", "Tunisia", "Turkey", "Turkmenistan",
    "Turks and Caicos Islands", "Tuvalu", "Uganda", "Ukraine", "United Arab Emirates",
    "United Kingdom", "Uruguay", "Uzbekistan", "Vanuatu", "Venezuela", "Viet Nam",
    "Virgin Islands, British", "Virgin Islands, U.S.", "Wallis and Futuna", "Western Sahara",
    "Yemen", "Zambia", "Zimbabwe",
};
// clang-format on

const char* const kStates[] = {"AL", "AK", "AZ", "AR", "CA", "CO", "CT", "DE", "DC", "FL", "GA",
                               "HI", "ID", "IL", "IN", "IA", "KS", "KY", "LA", "ME", "MD", "MA",
                               "MI", "MN", "MS", "MO", "MT", "NE", "NV", "NH", "NJ", "NM", "NY",
                               "NC", "ND", "OH", "OK", "OR", "PA", "RI", "SC", "SD", "TN", "TX",
                               "UT", "VT", "VA", "WA", "WV", "WI", "WY"};

}  // namespace

BEGIN_MESSAGE_MAP(CProfileDlg, CDialog)
ON_CBN_SELCHANGE(CProfileDlg::kCountry, OnCountryChosen)
END_MESSAGE_MAP()

CProfileDlg::CProfileDlg(bool mandatory, const SUserProfile& profile)
    : CDialog(kTemplate, nullptr), m_mandatory(mandatory), m_profile(profile) {}

// The lists are filled before anything is selected in them, and the country is selected before
// ShowStateControl, which reads it from the screen.
BOOL CProfileDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_mandatory) {
    if (CWnd* cancel = GetDlgItem(IDCANCEL)) cancel->EnableWindow(FALSE);
  }
  auto* countries = static_cast<CComboBox*>(GetDlgItem(kCountry));
  for (const char* country : kCountries) countries->AddString(country);
  auto* states = static_cast<CComboBox*>(GetDlgItem(kStateList));
  for (const char* state : kStates) states->AddString(state);
  SetDlgItemText(kName, m_profile.Name);
  SetDlgItemText(kEmail, m_profile.Email);
  SetDlgItemText(kCity, m_profile.City);
  // A country that is not in the list gives -1, which clears the selection. The free state edit is
  // then shown, and OnOK asks for a country.
  countries->SetCurSel(countries->FindStringExact(-1, m_profile.Country));
  ShowStateControl(m_profile.State);
  return TRUE;
}

// Goes by the country on the screen, not the one in m_profile. Afterwards one state control is
// shown and the other hidden, which VisibleStateControl relies on.
void CProfileDlg::ShowStateControl(const CString& state) {
  CString country;
  GetDlgItemText(kCountry, country);
  // The comparison is exact, so the entry in kCountries has to be spelled like kUnitedStates, or
  // choosing it would not bring up the state list.
  const bool us = country == kUnitedStates;
  auto* states = static_cast<CComboBox*>(GetDlgItem(kStateList));
  states->ShowWindow(us ? SW_SHOW : SW_HIDE);
  GetDlgItem(kStateEdit)->ShowWindow(us ? SW_HIDE : SW_SHOW);
  if (us) {
    // A text that is no listed code selects nothing: "NY" carries over from the edit, while
    // "Ontario" leaves the list blank and OnOK asks for a state.
    states->SetCurSel(states->FindStringExact(-1, state));
  } else {
    SetDlgItemText(kStateEdit, state);
  }
}

// IsWindowVisible is also false while the dialog itself is hidden, so the answer holds only once
// the dialog is on the screen. OnInitDialog does not call this and passes the stored state to
// ShowStateControl directly.
int CProfileDlg::VisibleStateControl() const {
  return GetDlgItem(kStateList)->IsWindowVisible() ? kStateList : kStateEdit;
}

// The state is read before the switch, because afterwards the visible control may be the other
// one, with an old text in it.
void CProfileDlg::OnCountryChosen() {
  CString state;
  GetDlgItemText(VisibleStateControl(), state);
  ShowStateControl(state);
}

// Leaves the dialog open. OnOK returns straight after it, so only the first problem found is
// shown.
void CProfileDlg::Refuse(const char* text, int control) {
  XMessageBox(GetSafeHwnd(), text, "Profile", MB_OK | MB_ICONWARNING, nullptr);
  GotoDlgCtrl(GetDlgItem(control));
}

void CProfileDlg::OnOK() {
  SUserProfile typed;
  GetDlgItemText(kName, typed.Name);
  GetDlgItemText(kEmail, typed.Email);
  GetDlgItemText(kCity, typed.City);
  GetDlgItemText(kCountry, typed.Country);
  // Kept for the whole check, so that a refusal puts the focus on the same control the text was
  // read from.
  const int stateControl = VisibleStateControl();
  GetDlgItemText(stateControl, typed.State);
  // Trimmed before the tests, so a field of blanks counts as empty.
  for (CString* text : {&typed.Name, &typed.Email, &typed.City, &typed.Country, &typed.State}) {
    text->Trim();
  }
  // The state is cut to the limit instead of being refused, so the length check below can leave it
  // out.
  typed.State = typed.State.LeftWhole(kMaxText);
  if (typed.Name.IsEmpty()) return Refuse("Please enter your name.", kName);
  if (typed.Email.IsEmpty()) return Refuse("Please enter your e-mail address.", kEmail);
  if (typed.Country.IsEmpty()) return Refuse("Please select your country.", kCountry);
  if (typed.City.IsEmpty()) return Refuse("Please enter your city.", kCity);
  if (typed.State.IsEmpty()) return Refuse("Please enter your state.", stateControl);
  // The request's fields end at a '~' and cannot carry one: refused here rather than lost when
  // the request is refused unsent.
  const std::pair<const CString*, int> fields[] = {{&typed.Name, kName},
                                                   {&typed.Email, kEmail},
                                                   {&typed.City, kCity},
                                                   {&typed.State, stateControl}};
  for (const auto& [text, control] : fields) {
    // Find gives 0 for a '~' in first place and -1 for none, hence the test for 0 or more.
    if (text->Find('~') >= 0) return Refuse(LoadResText(kTextNoFieldEnd), control);
  }
  for (const CString* text : {&typed.Name, &typed.Email, &typed.City}) {
    // Longer than the server keeps: the edit says so and the dialog stays.
    if (text->GetLength() > kMaxText) {
      // The loop's pointers lead to the members of typed, not to copies, so comparing addresses
      // tells which field is too long. A city of length 51 is refused with the focus on kCity,
      // while one of 50 passes.
      const int control = text == &typed.Name ? kName : text == &typed.Email ? kEmail : kCity;
      CString message;
      message.Format("Enter no more than %d characters.", kMaxText);
      return Refuse(message, control);
    }
  }
  // Reached only when the checks above have passed. After a refusal or a cancel GetProfile still
  // gives the former profile.
  m_profile = typed;
  CDialog::OnOK();
}

// Backs up the disabled button: an IDCANCEL that arrives all the same is dropped in the mandatory
// form, and the dialog stays.
void CProfileDlg::OnCancel() {
  if (!m_mandatory) CDialog::OnCancel();
}
