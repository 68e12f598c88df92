/*
 * Feeds hand-built argument arrays to ParseCommandLine and checks the CQxCmdLineInfo it fills,
 * from plain flags and host:port pairs to the places a password may come from. Parse gives each
 * test a fresh object, so results carry over only through process environment variables. The
 * password test sets those, and relies on TakePasswordFromEnvironment to clear them again before
 * its next round. The table-driven suites take one argument per row.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "manager/admin/QxCmdLineInfo.h"
#include "testsupport/TempFolder.h"

namespace {

// The password can only be had by asking for it; it does not turn into text on its own.
static_assert(!std::is_convertible_v<CSecretText, const char*>);
static_assert(!std::is_convertible_v<CSecretText, CString>);

// Slot 0 gets a program name, as in a real argv, so callers list only the arguments that matter.
// The vector is a copy, but the pointers in it must stay valid until ParseCommandLine returns.
CQxCmdLineInfo Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "Rudorar");
  CQxCmdLineInfo info;
  ParseCommandLine(info, static_cast<int>(args.size()), args.data());
  return info;
}

// The flag is a pointer to member, which lets one test body check whichever bool field the row
// names.
struct SwitchCase {
  const char* arg;
  bool CQxCmdLineInfo::*flag;
  bool value;
};

class RudorarSwitches : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(RudorarSwitches, EachSwitchSetsItsFlag) {
  const SwitchCase& c = GetParam();
  const CQxCmdLineInfo before;
  const CQxCmdLineInfo info = Parse({c.arg});
  EXPECT_EQ(info.*c.flag, c.value);
  // The default has to be the opposite value, or a switch that was ignored would still pass:
  // /NoAxDelay expects false, so AxDelay must start as true.
  EXPECT_NE(before.*c.flag, c.value);
}

using Q = CQxCmdLineInfo;
// Beyond one row per flag, these pin the matching: case is ignored (/multi, /MULTI), a dash works
// like a slash, and longer words such as /MultiDesk, /OrvMulti and /QuasmireDebug still set the
// flag.
INSTANTIATE_TEST_SUITE_P(
    Arguments, RudorarSwitches,
    ::testing::Values(
        SwitchCase{"/Admin", &Q::Admin, true}, SwitchCase{"/NoAxDelay", &Q::AxDelay, false},
        SwitchCase{"/OTFiles", &Q::OTFiles, true}, SwitchCase{"/ListOE", &Q::ListOE, true},
        SwitchCase{"/Multi", &Q::Multi, true}, SwitchCase{"/multi", &Q::Multi, true},
        SwitchCase{"/MULTI", &Q::Multi, true}, SwitchCase{"/MultiDesk", &Q::Multi, true},
        SwitchCase{"/OrvMulti", &Q::Multi, true}, SwitchCase{"/ExcelQS", &Q::ExcelQS, true},
        SwitchCase{"/SymCode", &Q::SymCode, true}, SwitchCase{"/Encrypt", &Q::Encrypt, true},
        SwitchCase{"/ServerParams", &Q::ServerParams, true},
        SwitchCase{"/Vivedora", &Q::Vivedora, true}, SwitchCase{"/NoFixCross", &Q::FixCross, false},
        SwitchCase{"/Billing", &Q::Billing, true}, SwitchCase{"/QcsStress", &Q::QcsStress, true},
        SwitchCase{"-MoreQuotes", &Q::MoreQuotes, true},
        SwitchCase{"/Quasmire", &Q::Quasmire, true}, SwitchCase{"/QUASMIRE", &Q::Quasmire, true},
        SwitchCase{"/QuasmireDebug", &Q::Quasmire, true}));

TEST(RudorarCommandLine, ValuesAndListsAreKeptInArgumentOrder) {
  const CQxCmdLineInfo info =
      Parse({"/Password:first", "/Label:Desk A", "/QuoteServerIP:q1", "/QuoteServerPort:9100",
             "/Qcs:10.0.0.5:9200", "/QuoteServerPort:x", "/Password:second"});
  // A repeated single value replaces the earlier one, while the quote server arguments append.
  EXPECT_EQ(info.Password.Reveal(), "second");
  EXPECT_EQ(info.Label, "Desk A");
  EXPECT_EQ(info.QuoteServerHosts, (std::vector<CString>{"q1", "10.0.0.5"}));
  // Hosts and ports are separate lists that can differ in length. /Qcs adds to both, and the
  // unreadable port x is still added, as 0, giving three ports for two hosts.
  EXPECT_EQ(info.QuoteServerPorts, (std::vector<int>{9100, 9200, 0}));
}

TEST(RudorarCommandLine, OrderServerGivenAsHostAndPortSetsTheSharedServerFields) {
  const CQxCmdLineInfo byCs = Parse({"/Cs:orders:7000"});
  const CQxCmdLineInfo byPair = Parse({"/ServerIP:orders", "/ServerPort:7000"});
  EXPECT_EQ(byCs.ServerIp, "orders");
  EXPECT_EQ(byCs.ServerPort, 7000);
  EXPECT_EQ(byCs.ServerIp, byPair.ServerIp);
  EXPECT_EQ(byCs.ServerPort, byPair.ServerPort);
}

// quoteServers is the length expected of both the host and the port list; serverIp is empty when
// the argument must leave it unset.
struct HostPortCase {
  const char* arg;
  std::size_t quoteServers;
  const char* serverIp;
};

class HostPortArguments : public ::testing::TestWithParam<HostPortCase> {};

TEST_P(HostPortArguments, TakeBothPartsOrNothing) {
  const HostPortCase& c = GetParam();
  const CQxCmdLineInfo info = Parse({c.arg});
  EXPECT_EQ(info.QuoteServerHosts.size(), c.quoteServers);
  EXPECT_EQ(info.QuoteServerPorts.size(), c.quoteServers);
  EXPECT_EQ(info.ServerIp, c.serverIp);
}

// A missing host, a missing port or a port that is no number discards the whole argument, unlike
// /QuoteServerPort:x, which adds a 0. A space before the port is accepted.
INSTANTIATE_TEST_SUITE_P(Arguments, HostPortArguments,
                         ::testing::Values(HostPortCase{"/Qcs:10.0.0.5:9100", 1, ""},
                                           HostPortCase{"/Qcs:10.0.0.5", 0, ""},
                                           HostPortCase{"/Qcs::9100", 0, ""},
                                           HostPortCase{"/qcs:h:p", 0, ""},
                                           HostPortCase{"/Cs:orders", 0, ""},
                                           HostPortCase{"/cs:orders: 7001", 0, "orders"},
                                           HostPortCase{"/QcsStress", 0, ""}));

TEST(RudorarCommandLine, DdeIsSwallowedAndTheRestGoesToTheSharedSwitches) {
  const CQxCmdLineInfo info =
      Parse({"/DDE", "/DDEServer", "/Pid:trader1", "/NoQuotes", "file.lyt"});
  // Had either DDE argument been taken for a file name, this would not be the layout file.
  EXPECT_TRUE(info.FileName == "file.lyt");
  EXPECT_EQ(info.Pid, "TRADER1");
  EXPECT_FALSE(info.QuotesWanted);
  // /NoQuotes must not spill over to the other flags that a "No" switch turns off.
  EXPECT_TRUE(info.AxDelay);
  EXPECT_TRUE(info.FixCross);
}

// Where the password comes from when the process list must not show it.
TEST(RudorarCommandLine, ThePasswordComesFromTheSwitchTheVariableOrAFileOnlyItsOwnerReads) {
  const CTempFolder temp("orv-password");
  const std::string& folder = temp.Path();
  ASSERT_FALSE(folder.empty());
  const std::string mine = folder + "/mine";
  const std::string shared = folder + "/shared";
  const std::string empty = folder + "/empty";
  for (const auto& [path, text, mode] :
       {std::tuple{mine, "from file\nsecond line", 0600}, std::tuple{shared, "from file", 0644},
        std::tuple{empty, "\n", 0600}}) {
    std::ofstream(path) << text;
    // The mode is set explicitly because the one a new file gets depends on the umask. The unnamed
    // stream is already closed here, so the text is on disk.
    ASSERT_EQ(::chmod(path.c_str(), static_cast<mode_t>(mode)), 0);
  }
  struct Case {
    const char* arg;       // a "Password:" switch, or null
    const char* variable;  // ORV_PASSWORD, or null
    std::string file;      // ORV_PASSWORD_FILE, or empty
    const char* password;
    const char* error;  // a part of the reason, or null when it works
  };
  // The rows run in order of precedence: switch, variable, file. Only the file's first line
  // counts, so "\n" holds no password. With no source at all the call succeeds and leaves the
  // password empty.
  const Case cases[] = {
      {"/Password:on the line", "from env", mine, "on the line", nullptr},
      {nullptr, "from env", mine, "from env", nullptr},
      {nullptr, nullptr, mine, "from file", nullptr},
      {nullptr, nullptr, shared, "", "may be read by others"},
      {nullptr, nullptr, empty, "", "holds no password"},
      {nullptr, nullptr, folder + "/none", "", "cannot be read"},
      {nullptr, nullptr, "", "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arg ? c.arg : c.variable ? c.variable : c.file.c_str());
    // Nothing is unset here for a null entry; the row depends on the previous round having removed
    // both variables, which the checks at the loop's end confirm.
    if (c.variable) ::setenv(CQxCmdLineInfo::kPasswordVariable, c.variable, 1);
    if (!c.file.empty()) ::setenv(CQxCmdLineInfo::kPasswordFileVariable, c.file.c_str(), 1);
    CQxCmdLineInfo info = c.arg ? Parse({"/Pid:t1", c.arg}) : Parse({"/Pid:t1"});
    EXPECT_EQ(info.TakePasswordFromEnvironment(), c.error == nullptr);
    EXPECT_EQ(info.Password.Reveal(), c.password);
    if (c.error) {
      EXPECT_NE(info.PasswordError.Find(c.error), -1) << info.PasswordError.GetString();
    }
    // The programs the station starts inherit neither.
    EXPECT_EQ(std::getenv(CQxCmdLineInfo::kPasswordVariable), nullptr);
    // This holds for the first row too, where the switch wins and neither variable is used.
    EXPECT_EQ(std::getenv(CQxCmdLineInfo::kPasswordFileVariable), nullptr);
  }
}

}  // namespace
