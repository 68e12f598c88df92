#pragma once
// CAddEditDestKeyDlg: one destination key of quick order entry, a letter bound to an equity
// destination. A letter or a destination another key holds is refused.

#include <functional>
#include <vector>

#include "platform/base/String.h"
#include "platform/ui/frames/Dialog.h"

class CAddEditDestKeyDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 175;
  static constexpr int kKey = 1564;
  static constexpr int kDest = 1262;

  // Whether another key than the one edited holds this text; `adding` counts every key.
  using InUse = std::function<bool(const CString& text, bool adding)>;

  CAddEditDestKeyDlg(bool adding, std::vector<CString> offered, InUse keyInUse, InUse destInUse,
                     CWnd* parent);

  CString key;
  CString dest;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  bool m_adding;
  std::vector<CString> m_offered;
  InUse m_keyInUse;
  InUse m_destInUse;
};
