#pragma once
// What the clock window keeps in its section ("Clock-0"): the digital or analog face, seconds,
// 12- or 24-hour digits, local or server time, the two colours and the digits' font; and the
// dialog the trader changes them in. The dialog reads and writes no file: the view fills it and
// takes its values after OK.

#include "guilib/SettingsDialog.h"
#include "platform/base/String.h"
#include "platform/ui/draw/GdiTable.h"

class CSettingsSection;

struct SClockSettings {
  static constexpr const char* kSection = "Clock-0";
  static constexpr const char* kDefaultFace = "Microsoft Sans Serif";
  static constexpr int kDefaultPoints = 36;

  bool digital = true;
  bool showSeconds = true;
  bool hours24 = true;
  bool serverTime = false;
  COLORREF back = RGB(0, 0, 0);
  COLORREF fore = RGB(0, 255, 0);
  // The digits' font as the section names it; an empty face or a size of 0 or less stands for
  // the station's list font. The face is kept whole, however long.
  CString faceName = kDefaultFace;
  int points = kDefaultPoints;
  bool bold = false;
  bool italic = false;
};

// Whether a time format shows the hours 0-23: it holds an upper-case H (the "HH:mm" form, or the
// "%H" of the C library's forms; "%T" and "%R" stand for it there).
bool TimeFormatShows24Hours(const CString& format);
// The time format of the user's locale.
CString UserTimeFormat();

// Reads the section; "24Hour" missing takes `userHours24`.
SClockSettings ReadClockSettings(const CSettingsSection& section, bool userHours24);
// Writes every setting and removes the older single bar keys.
void WriteClockSettings(const CSettingsSection& section, const SClockSettings& settings);

// The screen's vertical pixels per inch.
int ScreenDpi();
// A font height in pixels of a size in points and back, at `dpi` pixels per inch vertically.
int ClockFontHeight(int points, int dpi);
int ClockFontPoints(int height, int dpi);
// The font the settings name at `dpi`, or `listFont` when they name none.
LOGFONT ClockFont(const SClockSettings& settings, int dpi, const LOGFONT& listFont);
// The settings take the face, size, weight and slant of `font`.
void TakeClockFont(SClockSettings& settings, const LOGFONT& font, int dpi);

class CClockSettingsDlg : public CSettingsDialogOf<SClockSettings> {
 public:
  static constexpr UINT kTemplate = 239;
  static constexpr UINT kShowSeconds = 1004;
  static constexpr UINT kHours24 = 1009;
  static constexpr UINT kDigital = 1010;
  static constexpr UINT kServerTime = 1240;
  static constexpr UINT kBackButton = 1005;
  static constexpr UINT kForeButton = 1006;
  static constexpr UINT kFontText = 1219;
  static constexpr UINT kDefaults = 1041;
  static constexpr UINT kChooseFont = 1065;
  static constexpr COLORREF kDefaultBack = RGB(24, 24, 24);
  static constexpr COLORREF kDefaultFore = RGB(88, 184, 254);

  // `font` is the font the clock shows now; its face may be longer than a LOGFONT holds.
  CClockSettingsDlg(const SClockSettings& settings, const LOGFONT& font, CWnd* parent);
  const LOGFONT& GetFont() const { return m_font; }
  // The description of the font: its face and size, then the bold and italic words.
  static CString FontText(const CString& face, int points, bool bold, bool italic);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnDefaults();
  void OnChooseFont();
  void OnDigital();
  DECLARE_MESSAGE_MAP()

 private:
  void ShowFontText();
  void EnableHours();

  LOGFONT m_font{};
  CColourButton m_back;
  CColourButton m_fore;
};
