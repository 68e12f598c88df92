#pragma once
// CMailRecipientDlgBar: the messenger's top bar, which chooses whom the next message goes to
// (a kind of recipient and, for one station, its name) and holds the new-message and send
// buttons. Its buttons' commands go on to the frame. The right mouse button drags the whole
// window by the bar, and a right click there opens the window's menu.

#include "guilib/OrderCombos.h"
#include "guilib/OrvHeaderCtrl.h"
#include "platform/ui/bars/DialogBar.h"

class CMailMsgFrame;

class CMailRecipientDlgBar : public CDialogBar {
  DECLARE_DYNAMIC(CMailRecipientDlgBar)

 public:
  static constexpr UINT kTemplate = 243;
  static constexpr UINT kBarId = 501;
  static constexpr int kKindList = 1004;
  static constexpr int kStationCombo = 1011;
  static constexpr int kStationLabel = 1026;
  static constexpr int kNewMessageButton = 1206;
  static constexpr int kSendButton = 1002;

  BOOL Create(CWnd* parent, UINT templateId, UINT style, UINT barId) override;
  void SetFrame(CMailMsgFrame* frame) { m_frame = frame; }

  // The kinds the logged-in station may write to; one station chosen.
  void FillKinds();
  // Checks what the bar and the out-box hold and sends it; false when something is missing,
  // after telling the user and putting the focus where it is missing.
  bool SendMail();
  // Everyone, no station, an empty out-box.
  void NewMessage();
  // The code of the chosen kind, 0 when none.
  char GetRecipientType() const;
  CString GetStation() const;
  CTraderCombo& StationCombo() { return m_station; }
  // A station the server lists, offered in the station box once (the station's own id is not).
  void OfferStation(const CString& station);
  bool IsStationWindow(HWND h) const;

 protected:
  void OnKindChanged();
  void OnRButtonDown(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void EnableStation();
  // The window's menu at a screen point: the menu bar's popups, the window's own commands,
  // closing it and leaving the program.
  void ShowWindowMenu(CPoint screen);

  CMailMsgFrame* m_frame = nullptr;
  CTraderCombo m_station;
  CHeaderWindowDrag m_drag;
};
