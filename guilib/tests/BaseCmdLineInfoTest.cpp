/*
 * Checks how program arguments become the fields of the command line record. Each test builds an
 * argument list, runs it through the real parser and looks at the record that comes back. Between
 * them they cover the values taken by switches, the defaults, loose matching, repeated switches
 * and what happens to arguments that no switch accepts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "guilib/BaseCmdLineInfo.h"

namespace {

// Puts a program name first, as in argv, so that the caller's first argument is not taken for it.
// The arguments are passed as bare pointers and must outlive the call; string literals do.
CBaseCmdLineInfo Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "program");
  CBaseCmdLineInfo info;
  ParseCommandLine(info, static_cast<int>(args.size()), args.data());
  return info;
}

TEST(BaseCommandLine, TakesEachSharedSwitch) {
  // The two ids are given in lower case and expected in capitals, while the other values are
  // expected as typed.
  const CBaseCmdLineInfo info =
      Parse({"/Pid:ab12", "/OriginPid:sup1", "/ServerIP:127.0.0.1", "/ServerPort:7000", "/AppID:42",
             "/Mgr", "/Acct:ACC1", "/Sym:IBM", "/NoQuote", "/Group:3", "/Startup", "/Side:B"});
  EXPECT_EQ(info.Pid, "AB12");
  EXPECT_EQ(info.OriginPid, "SUP1");
  EXPECT_EQ(info.ServerIp, "127.0.0.1");
  EXPECT_EQ(info.ServerPort, 7000);
  EXPECT_EQ(info.AppId, 42);
  EXPECT_TRUE(info.StartedByManager);
  EXPECT_EQ(info.Acct, "ACC1");
  EXPECT_EQ(info.Sym, "IBM");
  EXPECT_FALSE(info.QuotesWanted);
  EXPECT_EQ(info.Group, 3);
  EXPECT_TRUE(info.Startup);
  EXPECT_EQ(info.Side, "B");
}

TEST(BaseCommandLine, StartsAsNothingWasGiven) {
  const CBaseCmdLineInfo info = Parse({});
  EXPECT_TRUE(info.Pid.IsEmpty());
  EXPECT_EQ(info.ServerPort, 0);
  EXPECT_FALSE(info.StartedByManager);
  EXPECT_TRUE(info.QuotesWanted);
  EXPECT_FALSE(info.Startup);
}

// One argument and the whole state expected after it, so a case also fails if its argument sets
// one of the other listed fields.
struct PrefixCase {
  const char* arg;
  bool mgr;
  bool quotes;
  const char* pid;
  int port;
};

class BaseSwitchMatching : public ::testing::TestWithParam<PrefixCase> {};

TEST_P(BaseSwitchMatching, MatchesFromTheStartIgnoringCase) {
  const PrefixCase& c = GetParam();
  const CBaseCmdLineInfo info = Parse({c.arg});
  EXPECT_EQ(info.StartedByManager, c.mgr);
  EXPECT_EQ(info.QuotesWanted, c.quotes);
  EXPECT_EQ(info.Pid, c.pid);
  EXPECT_EQ(info.ServerPort, c.port);
}

// Switches without a value match as prefixes: "-Mgrx" and "/NoQuotes" count, while "/NoQuot" is
// one letter short. A port is read up to the first character that is no digit, so "9100x" gives
// 9100 and "abc" gives 0.
INSTANTIATE_TEST_SUITE_P(Arguments, BaseSwitchMatching,
                         ::testing::Values(PrefixCase{"/pid:ab12", false, true, "AB12", 0},
                                           PrefixCase{"/PID:AB12", false, true, "AB12", 0},
                                           PrefixCase{"-Mgrx", true, true, "", 0},
                                           PrefixCase{"/MGR", true, true, "", 0},
                                           PrefixCase{"/NoQuotes", false, false, "", 0},
                                           PrefixCase{"/noquote", false, false, "", 0},
                                           PrefixCase{"/NoQuot", false, true, "", 0},
                                           PrefixCase{"/ServerPort:abc", false, true, "", 0},
                                           PrefixCase{"/serverport:9100x", false, true, "", 9100}));

TEST(BaseCommandLine, SwitchGivenTwiceKeepsTheLastValue) {
  const CBaseCmdLineInfo info = Parse({"/Sym:IBM", "/Sym:MSFT"});
  EXPECT_EQ(info.Sym, "MSFT");
}

TEST(BaseCommandLine, FirstPlainArgumentIsTheFileName) {
  const CBaseCmdLineInfo info = Parse({"/Unknown", "first.lyt", "second.lyt"});
  EXPECT_EQ(info.FileName, "first.lyt");
  // Nothing is dropped unseen: every argument no switch took is kept for the program to judge.
  EXPECT_EQ(info.Unknown, (std::vector<CString>{"/Unknown", "first.lyt", "second.lyt"}));
}

TEST(BaseCommandLine, NearMissesOfASwitchAreUnknownNotTaken) {
  // "/Sym" without its colon takes no value, so the GOOG after it stays a separate argument.
  // "-Pid" is listed as "/Pid": the record keeps a slash whichever switch sign was typed.
  const CBaseCmdLineInfo info = Parse({"/Symbol:GOOG", "/Sym", "GOOG", "-Pid"});
  EXPECT_TRUE(info.Sym.IsEmpty());
  EXPECT_TRUE(info.Pid.IsEmpty());
  EXPECT_EQ(info.Unknown, (std::vector<CString>{"/Symbol:GOOG", "/Sym", "GOOG", "/Pid"}));
}

}  // namespace
