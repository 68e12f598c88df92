#pragma once
// CSpecificEcnsDlg: edits a plain list of names, either destinations chosen from the station's
// destination list of one instrument (the destination form) or participant names typed in (the
// free-text form). The caller sets the form, the instrument and the names, runs the dialog and
// reads the names back on OK; nothing changes before OK. The level 2 window's settings, the
// options order window and the position summary use it.

#include <vector>

#include "platform/base/String.h"
#include "platform/ui/frames/Dialog.h"

class CSpecificEcnsDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 444;
  static constexpr int kDestination = 1262;
  static constexpr int kLabel = 2037;
  static constexpr int kName = 2038;
  static constexpr int kList = 2025;
  static constexpr int kAdd = 1090;
  static constexpr int kRemove = 1092;
  static constexpr int kClear = 1105;

  explicit CSpecificEcnsDlg(CWnd* parent = nullptr);

  bool destinationForm = false;
  char instrument = 'E';
  std::vector<CString> names;

  // The entry the next add takes (the destination combo's or the name edit's text), trimmed.
  CString EntryText() const;
  void OnAdd();
  void OnRemove();
  void OnClear();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnUpdateAdd(CCmdUI* cmd);
  void OnUpdateRemove(CCmdUI* cmd);
  LRESULT OnKickIdle(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void Refuse(UINT text);
  CString m_title;
};
