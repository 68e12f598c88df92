#pragma once
// CAcctListFrame: the account list window, which a supervisor station, a station with the
// account list right or the super user may open, one at a time. Its list and the account
// maintenance come with the trader and account maintenance windows.

#include "manager/core/frame/BaseFrame.h"

class CAcctListFrame : public CBaseFrame {
  DECLARE_DYNCREATE(CAcctListFrame)

 public:
  static constexpr int kKind = 117;
  // Its document template: the title and the frame's resources.
  static constexpr UINT kTemplate = 194;

  CAcctListFrame() : CBaseFrame(kKind) {}

  // Creates the window from its template, shown.
  BOOL CreateFromTemplate();
};
