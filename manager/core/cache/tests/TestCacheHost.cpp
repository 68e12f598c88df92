/*
 * Turns each message the cache sends into a flat SentMsg and supplies the file helpers for tests
 * that read or write files on disk.
 */
#include "manager/core/cache/tests/TestCacheHost.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "msglib/marketdata/ConnectionMsgs.h"

void TestCacheHost::Record(const CString& path, CBaseMsg& msg) {
  SentMsg m;
  m.path = path;
  m.msgType = static_cast<int>(msg.MsgType);
  m.object = msg.Object;
  // The first cast that fits fills the fields of its kind. A message of another type keeps only
  // path, type and object.
  if (auto* quote = dynamic_cast<CQuoteRqstMsg*>(&msg)) {
    m.syms = quote->GetSyms();
    m.registering = quote->Registering;
    m.level = quote->Level;
    m.specialInst = quote->SpecialInst;
  } else if (auto* reg = dynamic_cast<CRegisterMsg*>(&msg)) {
    for (MsgTypes type : reg->GetMsgTypes()) m.types.push_back(static_cast<int>(type));
    m.objects = reg->GetObjects();
    m.registering = reg->Registering;
  } else if (auto* book = dynamic_cast<CBookRqstMsg*>(&msg)) {
    m.bookSym = book->Sym;
    m.bookOrigin = book->Origin;
    m.registering = book->Registering != 0;
    m.displayType = book->DisplayType;
  } else if (auto* general = dynamic_cast<CGeneralMsg*>(&msg)) {
    m.generalAction = general->Action;
    m.generalValue = general->Value;
  } else if (auto* order = dynamic_cast<COrderMsg*>(&msg)) {
    // The copy keeps the order as it was when sent, even if the caller changes or destroys its
    // message later.
    m.order = std::make_shared<COrderMsg>(*order);
  }
  sent.push_back(std::move(m));
}

ScopedWorkDir::ScopedWorkDir() : CWorkFolder("cachetest") {
  if (Path().empty()) throw std::runtime_error("no temporary folder");
}

std::string ReadBytes(const std::string& path) {
  // Binary mode stops Windows from changing CR LF, so tests can compare exact bytes.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Utf16File(const std::vector<std::string>& lines) {
  std::string out = "\xFF\xFE";
  for (const std::string& line : lines) {
    // A zero byte after each character is correct for ASCII only: "A" becomes 41 00 0D 00 0A 00.
    for (char c : line + "\r\n") {
      out += c;
      out += '\0';
    }
  }
  return out;
}
