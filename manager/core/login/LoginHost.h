#pragma once
// What the login and password dialogs ask of the session: whether the station holds its users
// to the strict password rule, the password the user logged in with, and that a progress window
// went. The central object installs itself while it lives; without it the dialogs ask nothing.

#include "guilib/SecretText.h"

class CLoginProgressDlg;

class CLoginHost {
 public:
  virtual ~CLoginHost() = default;

  virtual bool IsStrictPasswordRule() const = 0;
  virtual CSecretText SessionPassword() const = 0;
  virtual void OnLoginProgressGone(CLoginProgressDlg* dialog, bool cancelled) = 0;
};

// The installed host; null while no session lives.
CLoginHost* GetLoginHost();
void SetLoginHost(CLoginHost* host);
