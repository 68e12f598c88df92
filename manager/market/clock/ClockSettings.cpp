/*
 * Moves the clock's settings between a settings section, an SClockSettings in memory and the
 * controls of the settings dialog. A missing key reads as a default, so a reader gets a full
 * struct. The font lives in two forms, as face and points in the settings and as a LOGFONT with a
 * pixel height; ClockFont and TakeClockFont convert between them at a given dpi. The dialog edits
 * its own copy, which takes the check boxes and colours only in OnOK.
 */
#include "manager/market/clock/ClockSettings.h"

#include <langinfo.h>
#include <locale.h>

#include <cmath>
#include <cstring>

#include "guilib/GuiText.h"
#include "guilib/TextIds.h"
#include "guilib/settings/SettingsSection.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/draw/GdiTable.h"
#include "platform/ui/draw/PaintDC.h"

namespace {

constexpr LONG kClockBoldWeight = 700;

}  // namespace

// A 12-hour form such as "%I:%M:%S %p" holds none of the three and gives false. T and R count only
// after a percent sign, unlike H.
bool TimeFormatShows24Hours(const CString& format) {
  return format.Find('H') >= 0 || format.Find("%T") >= 0 || format.Find("%R") >= 0;
}

CString UserTimeFormat() {
  locale_t user = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
  if (user == static_cast<locale_t>(nullptr)) return "%H:%M:%S";
  // The text belongs to the locale object, so it is copied into the CString before freelocale
  // gives that object up.
  CString format(nl_langinfo_l(T_FMT, user));
  freelocale(user);
  return format;
}

SClockSettings ReadClockSettings(const CSettingsSection& section, bool userHours24) {
  SClockSettings s;
  s.digital = section.Switch("Digital", true);
  s.showSeconds = section.Switch("ShowSecs", true);
  s.hours24 = section.Switch("24Hour", userHours24);
  s.serverTime = section.Switch("ServerTime", false);
  s.back = section.Colour("BackColor", "0 0 0");
  s.fore = section.Colour("ForeColor", "0 255 0");
  s.faceName = section.Text("FontName", SClockSettings::kDefaultFace);
  s.points = section.Int("FontSize", SClockSettings::kDefaultPoints);
  s.bold = section.Switch("FontBold", false);
  s.italic = section.Switch("FontItalic", false);
  return s;
}

void WriteClockSettings(const CSettingsSection& section, const SClockSettings& s) {
  section.SetSwitch("Digital", s.digital);
  section.SetSwitch("ShowSecs", s.showSeconds);
  section.SetSwitch("24Hour", s.hours24);
  section.SetSwitch("ServerTime", s.serverTime);
  section.SetColour("BackColor", s.back);
  section.SetColour("ForeColor", s.fore);
  section.SetText("FontName", s.faceName);
  section.SetInt("FontSize", s.points);
  section.SetSwitch("FontBold", s.bold);
  section.SetSwitch("FontItalic", s.italic);
  // CClockView::SaveSettings calls SaveFrameState before this, which puts the bar states into the
  // single ControlBars key.
  for (const char* older : {"ShowTitle", "ShowMenu", "ShowTool", "ShowStatus"}) {
    section.Remove(older);
  }
}

int ScreenDpi() {
  CClientDC screen(nullptr);
  const int dpi = screen.GetDeviceCaps(LOGPIXELSY);
  return dpi > 0 ? dpi : 96;
}

// The minus sign asks for character height, not cell height. MulDiv rounds to the nearest: 36
// points at 96 dpi give -48, and 10 points give 13.33, so -13.
int ClockFontHeight(int points, int dpi) { return -MulDiv(points, dpi, 72); }

// Undoes ClockFontHeight: at 96 dpi -48 gives 36, and -13 gives 9.75, rounded to 10. A positive
// height gives negative points, which ClockFont takes as no font named.
int ClockFontPoints(int height, int dpi) { return dpi > 0 ? -MulDiv(height, 72, dpi) : 0; }

LOGFONT ClockFont(const SClockSettings& settings, int dpi, const LOGFONT& listFont) {
  // The list font comes back as it is; bold and italic from the settings are not put on it.
  if (settings.faceName.IsEmpty() || settings.points <= 0) return listFont;
  LOGFONT font{};
  font.lfHeight = ClockFontHeight(settings.points, dpi);
  font.lfWeight = settings.bold ? kClockBoldWeight : FW_NORMAL;
  font.lfItalic = settings.italic ? 1 : 0;
  SetLogFontFace(font, settings.faceName);
  return font;
}

void TakeClockFont(SClockSettings& settings, const LOGFONT& font, int dpi) {
  // A face the record had to cut keeps its whole name.
  const CString face(font.lfFaceName);
  // If the record holds the first 31 letters of a 40-letter name, Left(31) matches and the long
  // name stays. An empty face needs its own test, since Left(0) would match it for every name.
  if (face.IsEmpty() || settings.faceName.Left(face.GetLength()) != face) settings.faceName = face;
  settings.points = ClockFontPoints(font.lfHeight, dpi);
  settings.bold = font.lfWeight == kClockBoldWeight;
  settings.italic = font.lfItalic != 0;
}

// --- The settings dialog -------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CClockSettingsDlg, CSettingsDialogOf<SClockSettings>)
ON_BN_CLICKED(CClockSettingsDlg::kDefaults, OnDefaults)
ON_BN_CLICKED(CClockSettingsDlg::kChooseFont, OnChooseFont)
ON_BN_CLICKED(CClockSettingsDlg::kDigital, OnDigital)
END_MESSAGE_MAP()

CClockSettingsDlg::CClockSettingsDlg(const SClockSettings& settings, const LOGFONT& font,
                                     CWnd* parent)
    : CSettingsDialogOf(kTemplate, settings, parent), m_font(font) {}

CString CClockSettingsDlg::FontText(const CString& face, int points, bool bold, bool italic) {
  CString text = FormatResText(kTextFontFormat, face.GetString(), points);
  if (bold) text += LoadResText(kTextBold);
  if (italic) text += LoadResText(kTextItalic);
  return text;
}

BOOL CClockSettingsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ShowCheck(kDigital, m_settings.digital);
  ShowCheck(kShowSeconds, m_settings.showSeconds);
  ShowCheck(kHours24, m_settings.hours24);
  ShowCheck(kServerTime, m_settings.serverTime);
  AttachColourPicker(m_back, kBackButton, kDefaultBack, m_settings.back);
  AttachColourPicker(m_fore, kForeButton, kDefaultFore, m_settings.fore);
  ShowFontText();
  EnableHours();
  return TRUE;
}

void CClockSettingsDlg::ShowFontText() {
  SetDlgItemText(kFontText, FontText(m_settings.faceName, m_settings.points, m_settings.bold,
                                     m_settings.italic));
}

void CClockSettingsDlg::EnableHours() {
  if (CWnd* hours = GetDlgItem(kHours24)) {
    // Only the digital clock is given the 24-hour setting. The disabled box keeps its check, and
    // OnOK still stores it.
    hours->EnableWindow(IsChecked(kDigital));
  }
}

void CClockSettingsDlg::OnDigital() { EnableHours(); }

void CClockSettingsDlg::OnDefaults() {
  ShowCheck(kDigital, true);
  ShowCheck(kShowSeconds, true);
  ShowCheck(kHours24, false);
  ShowCheck(kServerTime, false);
  m_back.SetColor(kDefaultBack);
  m_fore.SetColor(kDefaultFore);
  // The font has no control that OnOK reads back, so it goes straight into m_settings. The
  // defaults name a face and 36 points, so ClockFont builds a new font and does not hand back the
  // m_font passed as its list font.
  const SClockSettings plain;
  m_settings.faceName = plain.faceName;
  m_settings.points = plain.points;
  m_settings.bold = false;
  m_settings.italic = false;
  m_font = ClockFont(m_settings, ScreenDpi(), m_font);
  ShowFontText();
  EnableHours();
}

void CClockSettingsDlg::OnChooseFont() {
  // Any screen font, with its script.
  const std::optional<SChosenFont> chosen = ChooseSettingsFont(this, &m_font, CF_SCREENFONTS);
  if (!chosen) return;
  m_font = chosen->font;
  m_settings.faceName = m_font.lfFaceName;
  m_settings.points = chosen->points;
  m_settings.bold = m_font.lfWeight == kClockBoldWeight;
  m_settings.italic = m_font.lfItalic != 0;
  ShowFontText();
}

void CClockSettingsDlg::OnOK() {
  // The controls are read before CDialog::OnOK ends the dialog; the caller then finds the values
  // in m_settings.
  m_settings.digital = IsChecked(kDigital);
  m_settings.showSeconds = IsChecked(kShowSeconds);
  m_settings.hours24 = IsChecked(kHours24);
  m_settings.serverTime = IsChecked(kServerTime);
  m_settings.back = m_back.GetColor();
  m_settings.fore = m_fore.GetColor();
  CDialog::OnOK();
}
