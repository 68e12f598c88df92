#pragma once
// CL1Settings: which quote columns the level-1 ticket shows. A check list of the 26 columns,
// ticked where the column is shown now; on OK the caller reads the ticks and shows a newly
// ticked column at 70 pixels, hides an unticked one and leaves the rest as they were.

#include <array>

#include "platform/ui/frames/Dialog.h"
#include "platform/ui/wrappers/CheckListBox.h"

class CLevelOneFrame;

class CL1Settings : public CDialog {
 public:
  static constexpr UINT kTemplate = 212;
  static constexpr int kList = 1970;
  static constexpr int kCheckAll = 1151;
  static constexpr int kCheckNone = 1153;
  static constexpr int kShownWidth = 70;

  explicit CL1Settings(CLevelOneFrame* frame);

  // The ticks of the 26 columns, filled on OK.
  std::array<int, 26> checks{};
  // The widths the ticks give the columns that have `widths` now.
  static std::array<int, 26> WidthsFor(const std::array<int, 26>& checks,
                                       const std::array<int, 26>& widths);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCheckAll();
  void OnCheckNone();
  DECLARE_MESSAGE_MAP()

 private:
  void CheckEvery(int check);
  CLevelOneFrame* m_frame;
  CCheckListBox m_list;
};
