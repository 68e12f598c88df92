/*
 * Builds OpenSSL client and server contexts and turns queued library errors into text. Each
 * builder empties the thread's error queue, applies its settings in turn and stops at the first
 * failure, where the smart pointer frees the half-built context.
 */
#include "socketlib/TlsContext.h"

#include <openssl/err.h>

namespace {

TlsContextPtr Fail(CString* error, const char* what) {
  if (error) *error = CString(what) + ": " + TakeTlsErrorText("no detail");
  return nullptr;
}

}  // namespace

CString TakeTlsErrorText(const char* fallback) {
  unsigned long code = ERR_get_error();
  if (code == 0) return CString(fallback);
  char text[256];
  ERR_error_string_n(code, text, sizeof text);
  // Entries left behind could be taken for the cause of a later, unrelated failure.
  ERR_clear_error();
  return CString(text);
}

TlsContextPtr CreateTlsClientContext(const char* caFile, CString* error) {
  ERR_clear_error();
  TlsContextPtr ctx(SSL_CTX_new(TLS_client_method()));
  if (!ctx) return Fail(error, "cannot create a TLS client context");
  if (SSL_CTX_set_min_proto_version(ctx.get(), TLS1_2_VERSION) != 1) {
    return Fail(error, "cannot require TLS 1.2");
  }
  if (caFile && *caFile) {
    if (SSL_CTX_load_verify_locations(ctx.get(), caFile, nullptr) != 1) {
      return Fail(error, (CString("cannot load the CA file ") + caFile).GetString());
    }
  } else if (SSL_CTX_set_default_verify_paths(ctx.get()) != 1) {
    return Fail(error, "cannot load the system's trusted certificates");
  }
  // Without this a client handshake succeeds even when the server's chain does not verify. The
  // host name is not checked here but left to each connection.
  SSL_CTX_set_verify(ctx.get(), SSL_VERIFY_PEER, nullptr);
  return ctx;
}

TlsContextPtr CreateTlsServerContext(const char* certFile, const char* keyFile, CString* error) {
  ERR_clear_error();
  TlsContextPtr ctx(SSL_CTX_new(TLS_server_method()));
  if (!ctx) return Fail(error, "cannot create a TLS server context");
  if (SSL_CTX_set_min_proto_version(ctx.get(), TLS1_2_VERSION) != 1) {
    return Fail(error, "cannot require TLS 1.2");
  }
  if (!certFile || SSL_CTX_use_certificate_chain_file(ctx.get(), certFile) != 1) {
    return Fail(error, "cannot load the certificate");
  }
  // Loaded after the certificate, because the last check compares the key with it.
  if (!keyFile || SSL_CTX_use_PrivateKey_file(ctx.get(), keyFile, SSL_FILETYPE_PEM) != 1 ||
      SSL_CTX_check_private_key(ctx.get()) != 1) {
    return Fail(error, "cannot load the private key");
  }
  return ctx;
}
