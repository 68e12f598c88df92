#pragma once
// CTraderListFrame: the trader list window, which a supervisor station, a station with the
// trader list right or the super user may open, one at a time. Its list and the trader editor
// come with the trader and account maintenance windows.

#include "manager/core/frame/BaseFrame.h"

class CTraderListFrame : public CBaseFrame {
  DECLARE_DYNCREATE(CTraderListFrame)

 public:
  static constexpr int kKind = 110;
  // Its document template: the title and the frame's resources.
  static constexpr UINT kTemplate = 140;

  CTraderListFrame() : CBaseFrame(kKind) {}

  // Creates the window from its template, shown.
  BOOL CreateFromTemplate();
};
