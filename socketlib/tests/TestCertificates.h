#pragma once
// A throwaway certificate authority and server certificate, made when a test starts and
// written to a private temporary folder that goes with the object. No key is ever kept.

#include <string>

#include "testsupport/TempFolder.h"

namespace sockettest {

class CTestCertificates {
 public:
  // A CA, and a server certificate it signed for `serverName` and 127.0.0.1.
  explicit CTestCertificates(const std::string& serverName = "localhost");
  CTestCertificates(const CTestCertificates&) = delete;
  CTestCertificates& operator=(const CTestCertificates&) = delete;

  bool Ok() const { return m_ok; }
  const std::string& CaFile() const { return m_caFile; }
  // A CA that signed nothing here: a client trusting only it refuses the server.
  const std::string& OtherCaFile() const { return m_otherCaFile; }
  const std::string& ServerCertFile() const { return m_certFile; }
  const std::string& ServerKeyFile() const { return m_keyFile; }

 private:
  bool m_ok = false;
  CTempFolder m_folder{"orv-tls"};
  std::string m_caFile;
  std::string m_otherCaFile;
  std::string m_certFile;
  std::string m_keyFile;
};

}  // namespace sockettest
