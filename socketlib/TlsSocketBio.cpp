/*
 * Lets OpenSSL read and write a socket through a custom BIO built on send and recv. One method
 * table, made on first use, serves all of them, and each BIO carries its descriptor in its data
 * pointer.
 */
#include "socketlib/TlsSocketBio.h"

#include <sys/socket.h>

#include <cerrno>
#include <cstdint>

namespace {

constexpr int kEofFlag = 0x1000;  // a private flag bit: the peer closed its side

int SocketOf(BIO* bio) {
  return static_cast<int>(reinterpret_cast<std::intptr_t>(BIO_get_data(bio)));
}

bool Transient(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == EINTR; }

int Write(BIO* bio, const char* data, int length) {
  // A retry flag left from an earlier call would make a hard failure look temporary.
  BIO_clear_retry_flags(bio);
  // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE error instead of a SIGPIPE that
  // could end the process.
  ssize_t n = ::send(SocketOf(bio), data, static_cast<std::size_t>(length), MSG_NOSIGNAL);
  if (n < 0 && Transient(errno)) BIO_set_retry_write(bio);
  return static_cast<int>(n);
}

int Read(BIO* bio, char* data, int length) {
  BIO_clear_retry_flags(bio);
  ssize_t n = ::recv(SocketOf(bio), data, static_cast<std::size_t>(length), 0);
  if (n < 0 && Transient(errno)) BIO_set_retry_read(bio);
  if (n == 0) BIO_set_flags(bio, kEofFlag);
  return static_cast<int>(n);
}

int Puts(BIO* bio, const char* text) {
  int length = 0;
  while (text[length]) ++length;
  return Write(bio, text, length);
}

long Control(BIO* bio, int command, long, void*) {
  switch (command) {
    // Nothing is buffered here, so a flush has succeeded already; 0 would read as a failure.
    case BIO_CTRL_FLUSH:
    case BIO_CTRL_DUP:
      return 1;
    case BIO_CTRL_EOF:
      return BIO_test_flags(bio, kEofFlag) ? 1 : 0;
    default:
      return 0;
  }
}

int Create(BIO* bio) {
  // OpenSSL refuses to read or write through a BIO not marked as initialised.
  BIO_set_init(bio, 1);
  return 1;
}

BIO_METHOD* Method() {
  static BIO_METHOD* method = [] {
    BIO_METHOD* m = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "station socket");
    if (m) {
      BIO_meth_set_write(m, Write);
      BIO_meth_set_read(m, Read);
      BIO_meth_set_puts(m, Puts);
      BIO_meth_set_ctrl(m, Control);
      BIO_meth_set_create(m, Create);
    }
    return m;
  }();
  return method;
}

}  // namespace

// The method table has no destroy callback, so freeing the BIO leaves the descriptor open for its
// owner to close.
BIO* NewTlsSocketBio(int fd) {
  BIO_METHOD* method = Method();
  if (!method) return nullptr;
  BIO* bio = BIO_new(method);
  if (bio) BIO_set_data(bio, reinterpret_cast<void*>(static_cast<std::intptr_t>(fd)));
  return bio;
}
