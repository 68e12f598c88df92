#pragma once
// Secrets in the user's keyring through the Secret Service on the session bus. Each secret is
// filed under its name and the working folder, so two installations don't share one.

#include <memory>
#include <string>

#include "manager/admin/SecretStore.h"

class CSecretKeyring : public CSecretStore {
 public:
  // Null when the program was built without keyring support, no session bus is configured or no
  // Secret Service owns its name on it (nothing is started on demand).
  static std::unique_ptr<CSecretKeyring> Connect();

  bool Load(const char* name, CString& value) override;
  bool Save(const char* name, const CString& value) override;
  bool Erase(const char* name) override;
  const char* Kind() const override { return "keyring"; }

 private:
  CSecretKeyring() = default;
  std::string m_folder;
};
