/*
 * Builds, with OpenSSL and in memory, two self-signed CA certificates and a server certificate
 * signed by the first, then writes them as PEM files to the object's temporary folder. The
 * constructor drives it: three fresh P-256 keys, a MakeCert call for each, then WritePem for the
 * three certificates and the server's key; neither CA key is written. The first CA must exist
 * before the server certificate, which needs its name and key. A missing folder, key or
 * certificate, or a failed write, leaves Ok() false, so check that before using the paths.
 */
#include "socketlib/tests/TestCertificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>

namespace sockettest {

namespace {

struct SKeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct SCertFree {
  void operator()(X509* c) const { X509_free(c); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, SKeyFree>;
using CertPtr = std::unique_ptr<X509, SCertFree>;

// The context carries both certificates because some values are computed from them: "hash" from
// the subject's public key, "keyid" from the issuer's key identifier.
bool AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (!ext) return false;
  // X509_add_ext stores a copy, so this one is freed whether or not the add worked.
  bool ok = X509_add_ext(cert, ext, -1) == 1;
  X509_EXTENSION_free(ext);
  return ok;
}

// A null issuer makes the certificate self-signed: it names itself as issuer and `key` signs it.
CertPtr MakeCert(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey,
                 long serial, bool ca, const std::string& altNames) {
  CertPtr cert(X509_new());
  if (!cert) return nullptr;
  // The field counts from zero, so 2 means X.509 v3, the version that has extensions.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
  X509* signer = issuer ? issuer : cert.get();
  X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
  bool ok = AddExtension(cert.get(), signer, NID_basic_constraints,
                         ca ? "critical,CA:TRUE" : "CA:FALSE") &&
            AddExtension(cert.get(), signer, NID_key_usage,
                         ca ? "critical,keyCertSign,cRLSign" : "critical,digitalSignature") &&
            AddExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
  // Needs the subject key identifier that the CA got from the step above when it was made.
  if (ok && issuer) ok = AddExtension(cert.get(), signer, NID_authority_key_identifier, "keyid");
  if (ok && !altNames.empty()) {
    ok = AddExtension(cert.get(), signer, NID_subject_alt_name, altNames.c_str()) &&
         AddExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
  }
  // Signing comes last because the signature covers every field and extension set before it.
  if (!ok || X509_sign(cert.get(), issuerKey ? issuerKey : key, EVP_sha256()) == 0) return nullptr;
  return cert;
}

bool WritePem(const std::string& path, X509* cert, EVP_PKEY* key) {
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  bool ok = cert ? PEM_write_X509(f, cert) == 1
                 : PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
  // Buffered data may fail to reach the disk only at the close, so its result counts too; calling
  // fclose first closes the file even after a failed write.
  return std::fclose(f) == 0 && ok;
}

}  // namespace

CTestCertificates::CTestCertificates(const std::string& serverName) {
  const std::string& dir = m_folder.Path();
  if (dir.empty()) return;
  m_caFile = dir + "/ca.pem";
  m_otherCaFile = dir + "/other-ca.pem";
  m_certFile = dir + "/server.pem";
  m_keyFile = dir + "/server-key.pem";

  KeyPtr caKey(EVP_EC_gen("P-256"));
  KeyPtr otherKey(EVP_EC_gen("P-256"));
  KeyPtr serverKey(EVP_EC_gen("P-256"));
  if (!caKey || !otherKey || !serverKey) return;
  CertPtr ca = MakeCert(caKey.get(), "Station Test CA", nullptr, nullptr, 1, true, "");
  CertPtr other = MakeCert(otherKey.get(), "Unrelated Test CA", nullptr, nullptr, 2, true, "");
  if (!ca || !other) return;
  CertPtr server = MakeCert(serverKey.get(), serverName.c_str(), ca.get(), caKey.get(), 3, false,
                            "DNS:" + serverName + ",IP:127.0.0.1");
  if (!server) return;
  m_ok = WritePem(m_caFile, ca.get(), nullptr) && WritePem(m_otherCaFile, other.get(), nullptr) &&
         WritePem(m_certFile, server.get(), nullptr) &&
         WritePem(m_keyFile, nullptr, serverKey.get());
}

}  // namespace sockettest
