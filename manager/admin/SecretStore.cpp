/*
 * Picks the secret store anew on each call, taking a null from Connect not as an error but as the
 * sign to fall back to the file at its default path.
 */
#include "manager/admin/SecretStore.h"

#include "manager/admin/SecretFile.h"
#include "manager/admin/SecretKeyring.h"

std::unique_ptr<CSecretStore> CreateUserSecretStore() {
  if (auto keyring = CSecretKeyring::Connect()) return keyring;
  return std::make_unique<CSecretFile>();
}
