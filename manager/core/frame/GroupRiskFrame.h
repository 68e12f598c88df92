#pragma once
// CGroupRiskFrame: the group risk window, as many as the station's window limit allows. Its
// buying-power levels and alerts of account groups come with the risk monitors.

#include "manager/core/frame/BaseFrame.h"

class CGroupRiskFrame : public CBaseFrame {
  DECLARE_DYNCREATE(CGroupRiskFrame)

 public:
  static constexpr int kKind = 146;
  // Its document template: the title and the frame's resources.
  static constexpr UINT kTemplate = 566;

  CGroupRiskFrame() : CBaseFrame(kKind) {}

  // Creates the window from its template, shown.
  BOOL CreateFromTemplate();
};
