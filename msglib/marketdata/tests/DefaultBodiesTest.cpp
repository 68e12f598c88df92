// What each class sends when nothing has been set: the object name it gives itself and the
// fields that travel even at their defaults. Everything else at its default stays out.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "msglib/marketdata/BookMsgs.h"
#include "msglib/marketdata/ChartMsgs.h"
#include "msglib/marketdata/CompressionMsg.h"
#include "msglib/marketdata/ConnectionMsgs.h"
#include "msglib/marketdata/ControlMsgs.h"
#include "msglib/marketdata/EtfUtpListMsg.h"
#include "msglib/marketdata/ExchMsg.h"
#include "msglib/marketdata/LoginMsg.h"
#include "msglib/marketdata/LoginStatusMsg.h"
#include "msglib/marketdata/NewsMsgs.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "msglib/marketdata/QuoteStatusMsg.h"
#include "msglib/marketdata/RegistrationMsgs.h"
#include "msglib/marketdata/ScannerMsgs.h"
#include "msglib/marketdata/SymbolMsgs.h"
#include "msglib/marketdata/TopTenMsgs.h"
#include "msglib/marketdata/tests/MsgTestUtil.h"

namespace {

// One row of the table: how to make a message of some class, and the object name and body expected
// from it once encoded with nothing set.
struct DefaultCase {
  // Becomes the last part of the test's name, so it must be unique in the list and hold only
  // letters, digits and underscores.
  std::string name;
  // A factory and not a message, so that the row can be copied and each test run encodes a fresh
  // object. It hides the concrete class, which lets one test body serve the whole list.
  std::function<std::unique_ptr<CBaseMsg>()> make;
  const char* object;
  // A std::string, because a body may hold zero bytes: the one for CEtfUtpListMsg is the two bytes
  // 1 and 0, and a C string would end after the first.
  std::string body;
};

// Replies that compress by default are looked at plain.
template <class T>
DefaultCase Case(std::string name, const char* object, std::string body) {
  return {std::move(name),
          [] {
            // Built as T and handed out as CBaseMsg, so a class fits the list only if it has a
            // default constructor and a Compressed member that can be reached through T.
            auto m = std::make_unique<T>();
            m->Compressed = false;
            return std::unique_ptr<CBaseMsg>(std::move(m));
          },
          object, std::move(body)};
}

class DefaultBody : public testing::TestWithParam<DefaultCase> {};

TEST_P(DefaultBody, OnlyTheAlwaysFieldsTravel) {
  auto m = GetParam().make();
  CString out;
  // Encoding comes before the look at Object, because some classes fill in an empty object name
  // while they encode.
  ASSERT_TRUE(m->OrvEncode(out));
  EXPECT_EQ(m->Object, GetParam().object);
  EXPECT_EQ(msgtest::BodyOf(out), GetParam().body);
}

// An empty body means that no field of the class travels at its default, even where that default
// is not zero: CLoadInfoMsg starts with Status 3 and still sends nothing. Login's bare -S is the
// suffix that is otherwise put behind the Pid, here with an empty Pid. A class that gains a field
// sent at its default needs its body changed here.
INSTANTIATE_TEST_SUITE_P(
    AllClasses, DefaultBody,
    testing::Values(
        Case<CLoginMsg>("Login", "-S", ""), Case<CLogoutMsg>("Logout", "", ""),
        Case<CIdentifyMsg>("Identify", "", ""), Case<CGeneralMsg>("General", "", ""),
        Case<CAckMsg>("Ack", "", ""), Case<CStatusMsg>("Status", "", ""),
        Case<CCompressionMsg>("Compression", "", "543=0~"),
        Case<CConnectInfoMsg>("ConnectInfo", "", ""), Case<CLoadInfoMsg>("LoadInfo", "", ""),
        Case<CUdpAdminMsg>("UdpAdmin", "", "22=0~"), Case<CCryptKeyMsg>("CryptKey", "", ""),
        Case<CGeneralEventMsg>("GeneralEvent", "", "433=0~432=0~"),
        Case<CSymInfoRqstMsg>("SymInfoRqst", "-SYMINFO-", ""),
        Case<CSymInfoRplyMsg>("SymInfoRply", "", ""),
        Case<CSymLookupRqstMsg>("SymLookupRqst", "-QUOTES-", ""),
        Case<CSymLookupRplyMsg>("SymLookupRply", "", ""),
        Case<CFuturesSymListRqstMsg>("FuturesSymListRqst", "-CMEFQUOTE-", ""),
        Case<CFuturesSymListRplyMsg>("FuturesSymListRply", "", ""), Case<CExchMsg>("Exch", "", ""),
        Case<CRegisterMsg>("Register", "", "19=1~"),
        Case<CRegistrationTableMsg>("RegistrationTable", "", ""),
        Case<CTopTenRqstMsg>("TopTenRqst", "-QUOTES-", ""),
        Case<CTopTenRplyMsg>("TopTenRply", "", ""), Case<CTopTenMsg>("TopTen", "", ""),
        Case<CLoginStatusMsg>("LoginStatus", "", "297=0~"),
        Case<CQuoteRqstMsg>("QuoteRqst", "-QUOTES-", "199=*~140=1~"),
        Case<CQuoteRplyMsg>("QuoteRply", "", "140=1~148=N~25=0~"),
        Case<CQuoteStatusMsg>("QuoteStatus", "", "53=0~"), Case<CBookRqstMsg>("BookRqst", "", ""),
        Case<CBookRplyMsg>("BookRply", "", "261=127~25=0~"),
        Case<CChartRqstMsg>("ChartRqst", "-CHARTS-", "238=100~"),
        Case<CChartRplyMsg>("ChartRply", "", "261=127~238=100~25=0~"),
        Case<CScannerRqstMsg>("ScannerRqst", "-SCANNER-", ""),
        Case<CScannerRplyMsg>("ScannerRply", "", "25=0~"),
        Case<CScannerListRqstMsg>("ScannerListRqst", "-SCANNER-", ""),
        Case<CScannerListRplyMsg>("ScannerListRply", "", ""),
        Case<CEtfUtpListMsg>("EtfUtpList", "", msgtest::Bytes({1, 0})),
        Case<CNewsHeadlineMsg>("NewsHeadline", "-NEWS-", "261=127~"),
        Case<CNewsHeadlineRqstMsg>("NewsHeadlineRqst", "-NEWS-", ""),
        Case<CNewsHeadlineRplyMsg>("NewsHeadlineRply", "", ""),
        Case<CNewsStoryRqstMsg>("NewsStoryRqst", "-NEWS-", ""),
        Case<CNewsStoryRplyMsg>("NewsStoryRply", "", "")),
    [](const testing::TestParamInfo<DefaultCase>& info) { return info.param.name; });

}  // namespace
