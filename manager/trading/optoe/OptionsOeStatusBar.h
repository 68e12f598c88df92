#pragma once
// The options ticket's status bar: the window's position in the option (long on blue, short on
// red, flat in the bar's colours), the last order, trade or log line of the option in its
// colour, a second text the frame sets, and the mail icon. A click on the position puts it into
// the ticket's quantity; a double click on the icon opens the mail.

#include "platform/base/String.h"
#include "platform/ui/bars/DialogBar.h"
#include "platform/ui/draw/GdiObjects.h"

class COptionsOeFrame;

class COptionsOeStatusBar : public CDialogBar {
  DECLARE_DYNAMIC(COptionsOeStatusBar)

 public:
  static constexpr UINT kTemplate = 1712;
  static constexpr UINT kBarId = 506;
  static constexpr UINT kPositionId = 1181;
  static constexpr UINT kMailId = 1230;
  static constexpr UINT kStatusId = 1364;
  static constexpr UINT kStatus2Id = 1099;

  explicit COptionsOeStatusBar(COptionsOeFrame* frame) : m_frame(frame) {}
  BOOL Create(CWnd* parent, UINT templateId, UINT style, UINT barId) override;

  // No status texts, the flat position text and colours.
  void Reset();
  // The frame's position, coloured by its sign.
  void ShowPosition();
  void ShowStatus(const CString& text, COLORREF colour);
  void ShowStatus2(const CString& text);
  // The new-mail icon while mail waits, else the plain one.
  void UpdateMailIcon();
  CString ItemText(UINT id) const;
  COLORREF GetStatusColour() const { return m_statusColour; }
  COLORREF GetPositionBack() const { return m_positionBack; }
  COLORREF GetPositionText() const { return m_positionText; }

 protected:
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
  void OnSize(UINT type, int cx, int cy);
  // The position and the mail icon tell their clicks as notifications.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  DECLARE_MESSAGE_MAP()

 private:
  void SetItemText(UINT id, const CString& text);
  void SetPositionLook(const CString& text, COLORREF back, COLORREF fore);

  COptionsOeFrame* m_frame;
  COLORREF m_positionBack = 0;
  COLORREF m_positionText = 0;
  COLORREF m_statusColour = 0;
  CBrush m_positionBrush;
  // The client width the template laid the fields out in.
  int m_laidOutWidth = 0;
  UINT m_mailIcon = 0;
};
