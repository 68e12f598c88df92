/*
 * Stores secrets through libsecret when ORV_HAVE_LIBSECRET is defined; otherwise Connect gives
 * null and the other methods are bare stubs. Connect is the way to get an object, since the
 * constructor is private, and it records the working folder once. Load, Save and Erase pass that
 * folder and the name as the attributes of an item, so a later change of folder does not lose the
 * secrets. All keyring calls are synchronous and hold up the calling thread until the service
 * answers.
 */
#include "manager/admin/SecretKeyring.h"

#include <cstdlib>
#include <filesystem>

#ifdef ORV_HAVE_LIBSECRET
#include <libsecret/secret.h>
#endif

#ifdef ORV_HAVE_LIBSECRET
namespace {

// Static, so the pointer stays valid for every call. Items are matched by schema name and
// attributes; changing either here would leave secrets stored earlier out of reach. The entry with
// a null name ends the attribute list.
const SecretSchema* Schema() {
  static const SecretSchema schema = {"org.rudorar.Settings",
                                      SECRET_SCHEMA_NONE,
                                      {{"folder", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                       {"name", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                       {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                      0,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr};
  return &schema;
}

// Takes over the error and frees it; the caller must not use it again. The text is taken first
// because the message goes away with the error.
CString TakeError(GError* error) {
  CString text = error && error->message ? error->message : "the keyring refused";
  if (error) g_error_free(error);
  return text;
}

}  // namespace

std::unique_ptr<CSecretKeyring> CSecretKeyring::Connect() {
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (!bus || !*bus) return nullptr;  // never let the bus library start a bus of its own
  GError* error = nullptr;
  SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
  if (!service) {
    if (error) g_error_free(error);
    return nullptr;
  }
  // A proxy can exist while nothing owns the service's name, so the owner is what shows a running
  // service. The returned string belongs to the caller, and g_free accepts null.
  gchar* owner = g_dbus_proxy_get_name_owner(G_DBUS_PROXY(service));
  const bool running = owner != nullptr;
  g_free(owner);
  g_object_unref(service);
  if (!running) return nullptr;
  std::unique_ptr<CSecretKeyring> keyring(new CSecretKeyring());
  std::error_code ec;
  keyring->m_folder = std::filesystem::current_path(ec).string();
  return keyring;
}

bool CSecretKeyring::Load(const char* name, CString& value) {
  GError* error = nullptr;
  // The attributes are a variable argument list of name and value pairs, which the closing nullptr
  // must end.
  gchar* secret = secret_password_lookup_sync(Schema(), nullptr, &error, "folder", m_folder.c_str(),
                                              "name", name, nullptr);
  if (!secret) {
    // A null secret without an error means that nothing is stored, so m_error is left alone.
    if (error) m_error = TakeError(error);
    return false;
  }
  value = secret;
  secret_password_free(secret);
  return true;
}

bool CSecretKeyring::Save(const char* name, const CString& value) {
  GError* error = nullptr;
  const std::string label = std::string("Rudorar ") + name;
  // Storing under the same folder and name replaces the earlier item.
  if (secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value, nullptr,
                                 &error, "folder", m_folder.c_str(), "name", name, nullptr)) {
    return true;
  }
  m_error = TakeError(error);
  return false;
}

bool CSecretKeyring::Erase(const char* name) {
  GError* error = nullptr;
  // The result of the call is ignored because it is also false when no item matched; only an error
  // counts as failure, so erasing an absent name succeeds, as in the file store.
  secret_password_clear_sync(Schema(), nullptr, &error, "folder", m_folder.c_str(), "name", name,
                             nullptr);
  if (!error) return true;
  m_error = TakeError(error);
  return false;
}

#else

// The class must still override the pure virtual methods of CSecretStore to link and compile,
// though no object is ever handed out here.
std::unique_ptr<CSecretKeyring> CSecretKeyring::Connect() { return nullptr; }
bool CSecretKeyring::Load(const char*, CString&) { return false; }
bool CSecretKeyring::Save(const char*, const CString&) { return false; }
bool CSecretKeyring::Erase(const char*) { return false; }

#endif
