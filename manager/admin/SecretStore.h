#pragma once
// Where Rudorar keeps the few secrets the user asks it to remember (the quote-feed password):
// never in a profile file, which layouts are copied from and shared. The user's keyring is used
// where a Secret Service runs; otherwise a file in the working folder that only the user may
// read.

#include <memory>

#include "platform/base/String.h"

class CSecretStore {
 public:
  virtual ~CSecretStore() = default;
  // False when nothing is stored under the name (or it can't be read).
  virtual bool Load(const char* name, CString& value) = 0;
  // False, with the reason in GetError(), when the secret could not be kept.
  virtual bool Save(const char* name, const CString& value) = 0;
  virtual bool Erase(const char* name) = 0;
  // "keyring" or "file", for the log.
  virtual const char* Kind() const = 0;
  const CString& GetError() const { return m_error; }

 protected:
  CString m_error;
};

// The keyring when a Secret Service answers on the session bus, else the user-only file.
std::unique_ptr<CSecretStore> CreateUserSecretStore();
