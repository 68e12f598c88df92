#pragma once
// Secrets in a file of the working folder that only its owner may read or write (mode 0600).
// The file is replaced whole on every change, so it is never seen half written.

#include <map>
#include <string>

#include "manager/admin/SecretStore.h"

class CSecretFile : public CSecretStore {
 public:
  static constexpr const char* kDefaultPath = ".\\$OrvSecrets.dat";

  explicit CSecretFile(const char* path = kDefaultPath);

  bool Load(const char* name, CString& value) override;
  bool Save(const char* name, const CString& value) override;
  bool Erase(const char* name) override;
  const char* Kind() const override { return "file"; }

 private:
  bool ReadAll(std::map<std::string, std::string>& secrets);
  bool WriteAll(const std::map<std::string, std::string>& secrets);

  std::string m_path;
};
