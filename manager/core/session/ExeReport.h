#pragma once
// The execution-report popup the message handlers raise for fills, rejections, alerts, price
// changes and mail: its lines, caption, picture and colour, and where it goes. The dialog that
// shows it belongs to the order checks; until one is installed a popup is written to the log.

#include "platform/base/String.h"

class CDataSocket;
class CWnd;

struct SExeReportPopup {
  static constexpr int kNoColour = -1;
  CString FirstLine;
  CString SecondLine;
  CString Caption;
  int Image = 0;             // 196 information, 199 warning
  char Side = 0;             // a trade's side letter, 0 when none
  int Colour = kNoColour;    // red in the low byte, blue in the high byte
  bool ReuseShared = false;  // updates the one shared popup instead of opening another
  bool ReturnFocus = true;
  bool Modal = false;
};

class CExeReportPresenter {
 public:
  virtual ~CExeReportPresenter() = default;
  // Over the requester's window (a local program's connection, or a window), else the main one.
  virtual void Show(const SExeReportPopup& popup, CDataSocket* connection, CWnd* window) = 0;
};
