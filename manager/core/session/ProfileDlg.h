#pragma once
// CProfileDlg: the user's own profile (name, e-mail, city, state and country), asked of the
// user when the station's record lacks any of them (the mandatory form, which cannot be
// cancelled) or on request. The caller fills the five texts and sends them after OK.

#include "manager/core/services/ServiceHost.h"
#include "platform/ui/frames/Dialog.h"

class CProfileDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 681;
  static constexpr int kName = 1142;
  static constexpr int kEmail = 1004;
  static constexpr int kCity = 1005;
  static constexpr int kStateEdit = 1006;
  static constexpr int kCountry = 1007;
  static constexpr int kStateList = 1008;
  static constexpr int kMaxText = 50;
  static constexpr const char* kUnitedStates = "United States";

  CProfileDlg(bool mandatory, const SUserProfile& profile);
  const SUserProfile& GetProfile() const { return m_profile; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  // The mandatory form has no way out but OK.
  void OnCancel() override;
  void OnCountryChosen();
  DECLARE_MESSAGE_MAP()

 private:
  // The state box that serves the country shown: the list of codes for the United States, the
  // free edit otherwise.
  void ShowStateControl(const CString& state);
  int VisibleStateControl() const;
  // Warns with the text and puts the focus on the control.
  void Refuse(const char* text, int control);

  bool m_mandatory;
  SUserProfile m_profile;
};
