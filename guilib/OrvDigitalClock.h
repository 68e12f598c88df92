#pragma once
// A clock showing the local time, or the server's through an offset, in 12- or 24-hour form.
// Once started it looks at the time as each second begins and draws again the characters that
// changed.

#include "platform/base/String.h"
#include "platform/base/Time.h"
#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/wrappers/Static.h"

class COrvDigitalClock : public CStatic {
  DECLARE_DYNAMIC(COrvDigitalClock)

 public:
  static constexpr UINT_PTR kTimerId = 2;

  COrvDigitalClock();

  // Shows the time now and redraws every second; false when the timer could not be made.
  bool Start();
  void RedrawTime();
  void FormatTime();
  const CString& GetTimeText() const { return m_text; }
  void SetTimeDelta(CTimeSpan delta) { m_offset = delta; }
  void SetServerTime(bool on) { m_serverTime = on; }
  bool GetServerTime() const { return m_serverTime; }
  void Set24Hours(bool on) { m_24Hours = on; }
  bool Get24Hours() const { return m_24Hours; }
  void SetShowSeconds(bool on) { m_showSeconds = on; }
  bool GetShowSeconds() const { return m_showSeconds; }
  void SetBkgndColor(COLORREF color) { m_background = color; }
  void SetTextColor(COLORREF color) { m_textColor = color; }
  void SetFontIndirect(const LOGFONT& lf);

 protected:
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnTimer(UINT_PTR id);
  DECLARE_MESSAGE_MAP()

  // Where the text shown differs from `before` (client coordinates).
  CRect ChangedArea(const CString& before);

 private:
  bool m_showSeconds = true;
  bool m_24Hours = false;
  bool m_serverTime = false;
  CFont m_font;
  CString m_text;
  COLORREF m_background;
  COLORREF m_textColor;
  CTimeSpan m_offset;
  OrvTime m_time = 0;
};
