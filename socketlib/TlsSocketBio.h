#pragma once
// The socket under a TLS session. OpenSSL's own socket BIO writes with write(), which raises
// SIGPIPE when the peer has gone and would end the program; this one sends with MSG_NOSIGNAL,
// so a lost peer is an error like any other. It never closes the socket.

#include <openssl/bio.h>

// A BIO over `fd` for reading and writing; null when OpenSSL cannot make one.
BIO* NewTlsSocketBio(int fd);
