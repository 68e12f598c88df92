#pragma once
// TLS contexts for the connections. A client context always verifies the server: its chain
// against the system's trust store, or against the CA file a setting names (a firm's own CA),
// and each connection checks the host name it connected to. Nothing older than TLS 1.2.

#include <openssl/ssl.h>

#include <memory>

#include "platform/base/String.h"

struct SslCtxFree {
  void operator()(SSL_CTX* ctx) const { SSL_CTX_free(ctx); }
};
using TlsContextPtr = std::unique_ptr<SSL_CTX, SslCtxFree>;

// `caFile` null or empty: the system's trust store. Null with the reason in `error` on failure.
TlsContextPtr CreateTlsClientContext(const char* caFile, CString* error = nullptr);
// For the servers the station talks to in tests: a certificate chain file and its key (PEM).
TlsContextPtr CreateTlsServerContext(const char* certFile, const char* keyFile,
                                     CString* error = nullptr);

// The oldest queued OpenSSL error as text (queue emptied), or `fallback` when there is none.
CString TakeTlsErrorText(const char* fallback);
