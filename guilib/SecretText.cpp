#include "guilib/SecretText.h"

#include <cstdlib>
#include <cstring>

extern char** environ;

bool TakeSecretFromEnvironment(const char* name, CSecretText& into) {
  const std::size_t nameLength = std::strlen(name);
  char* entry = nullptr;
  for (char** e = environ; e && *e; ++e) {
    if (std::strncmp(*e, name, nameLength) == 0 && (*e)[nameLength] == '=') {
      entry = *e;
      break;
    }
  }
  if (!entry) return false;
  const char* value = entry + nameLength + 1;
  if (*value) into.Set(CString(value));
  // The environment only lets go of the entry; its text stays where it was, so it is wiped
  // through the pointer kept.
  ::unsetenv(name);
  std::memset(entry, 0, std::strlen(entry));
  return true;
}
