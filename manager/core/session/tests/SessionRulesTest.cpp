// The session's rules that need no server: the order server's port, the choice of servers from a
// server list, the station's rights, the keywords of the settings, the super user and the
// server's clock.

#include <stdexcept>

#include "guilib/settings/SettingsSection.h"
#include "manager/core/cache/AcctFlags.h"
#include "manager/core/frame/BaseFrame.h"
#include "manager/core/session/tests/SessionTestSupport.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/admin/StationItem.h"
#include "msglib/marketdata/LoginMsg.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "platform/profile/Profile.h"
#include "platform/res/ResourceModule.h"

namespace {

// Builds the login message that carries a server list, one row per server: type, region, address,
// port and ping time. The caller owns the result and hands it on to the session.
std::unique_ptr<CLoginMsg> ServerList(
    std::initializer_list<std::tuple<const char*, const char*, const char*, int, int>> servers) {
  auto list = std::make_unique<CLoginMsg>();
  for (const auto& [type, region, ip, port, ping] : servers) {
    auto item = std::make_unique<CLoginServerItem>();
    item->ServerType = type;
    item->Region = region;
    item->Ip = ip;
    item->Port = port;
    item->PingTime = ping;
    list->LoginServers.push_back(std::move(item));
  }
  return list;
}

}  // namespace

TEST_F(SessionTest, TheOrderServersPortIsRaisedToItsSecurePortButNeverLowered) {
  struct Case {
    bool serverParams;
    bool directory;
    std::uint32_t features4;
    unsigned port;
    unsigned used;
  };
  const Case cases[] = {
      {false, true, 0, 19000, 19050},   // a directory server: secure
      {false, false, 2, 19000, 19050},  // the station's bit: secure
      {false, false, 0, 19000, 19000},  // a plain server from the list stays plain
      {false, false, 0, 19050, 19050},  // a secure one is never moved to its plain port
      {false, true, 0, 19050, 19050},
      {true, true, 2, 19000, 19000},  // the user's own choice is used as given
      {true, false, 0, 19050, 19050},
  };
  // Each round sets all three inputs, so no case inherits anything from the one before it.
  for (const Case& c : cases) {
    m_global->CmdLine.ServerParams = c.serverParams;
    m_global->StationCfg.Features4 = c.features4;
    m_global->SetDirectoryModeForTest(c.directory);
    EXPECT_EQ(m_global->AdjustOrderServerPort(c.port), c.used)
        << c.serverParams << c.directory << c.features4 << " " << c.port;
  }
}

TEST_F(SessionTest, AServerIsPickedAmongTheFastestOfItsRegionSkippingTheOneSetAside) {
  m_global->SetServerListForTest(ServerList({{"CS", "NA", "10.0.0.1", 1, 3},
                                             {"CS", "NA", "10.0.0.2", 2, 8},
                                             {"CS", "NA", "10.0.0.3", 3, 9},
                                             {"CS", "NA", "10.0.0.4", 4, -1},
                                             {"CS", "EUROPE", "10.0.0.5", 5, 0},
                                             {"QCS", "NA", "10.0.0.6", 6, 1}}));
  // Addresses of the candidates in the order the session returns them, for the "CS" servers of
  // "NA" with one host and port left out.
  auto ips = [&](const char* skipHost, int skipPort) {
    std::vector<CString> found;
    for (const CLoginServerItem* s : m_global->ServerCandidates("CS", "NA", skipHost, skipPort)) {
      found.push_back(s->Ip);
    }
    return found;
  };
  // 9 is more than 5 above 3; -1 did not answer.
  EXPECT_EQ(ips("", 0), (std::vector<CString>{"10.0.0.1", "10.0.0.2"}));
  // The skipped server no longer counts as the fastest. The best time is now 8, so the limit moves
  // from 3 + 5 = 8 to 8 + 5 = 13 and the server with 9 comes in.
  EXPECT_EQ(ips("10.0.0.1", 1), (std::vector<CString>{"10.0.0.2", "10.0.0.3"}));
  // Repeated so that a choice which varies from call to call would show. NA has a single QCS
  // server, and the faster CS servers must not be mixed in.
  for (int i = 0; i < 20; ++i) {
    CString host;
    int port = 0;
    ASSERT_TRUE(m_global->LookupServerAddress("QCS", "NA", host, port));
    EXPECT_EQ(host, "10.0.0.6");
  }
  CString host;
  int port = 0;
  // A region without servers fails; the QCS server of NA is not offered in its place.
  EXPECT_FALSE(m_global->LookupServerAddress("QCS", "ASIA", host, port));
  // The user's choice in the connection dialog comes before the list.
  m_global->SetChosenServer("QCS", "EUROPE", "10.9.9.9", 99);
  ASSERT_TRUE(m_global->LookupServerAddress("QCS", "EUROPE", host, port));
  EXPECT_EQ(host, "10.9.9.9");
  EXPECT_EQ(port, 99);
  // A quote server that refused the station is skipped until the next start of the quotes.
  m_global->SetAvoidedQuoteServer("10.0.0.6", 6);
  // The server set aside was the only candidate, and the lookup fails rather than fall back on it.
  EXPECT_FALSE(m_global->LookupServerAddress("QCS", "NA", host, port));
}

TEST_F(SessionTest, WindowRightsFollowTheOldWordsOrTheLiteLayoutsBits) {
  CStationCfg& cfg = m_global->StationCfg;
  using Right = bool (CGlobal::*)() const;
  // liteBit is the position of the bit in Features3 that opens the window in the lite layout.
  struct Row {
    Right right;
    int liteBit;
  };
  const Row rows[] = {{&CGlobal::IsLevelOneAllowed, 21}, {&CGlobal::IsLevelTwoAllowed, 22},
                      {&CGlobal::IsMiniOeAllowed, 23},   {&CGlobal::IsStockWatchAllowed, 24},
                      {&CGlobal::IsTasAllowed, 25},      {&CGlobal::IsChartProgramAllowed, 26},
                      {&CGlobal::IsChartAllowed, 27},    {&CGlobal::IsImbMonAllowed, 28},
                      {&CGlobal::IsMdxAllowed, 29},      {&CGlobal::IsOptionsOeAllowed, 2},
                      {&CGlobal::IsDomeAllowed, 3}};
  // Outside the lite layout only options and the ladder depend on Features.
  cfg.Features = 0;
  for (const Row& row : rows) {
    // Bits 2 and 3 belong to options and the ladder, the two rights that are closed while Features
    // is 0; the rows with bits 21 to 29 are open without any bit.
    const bool expected = row.liteBit > 3;
    EXPECT_EQ((m_global.get()->*row.right)(), expected) << row.liteBit;
  }
  cfg.Features = (1u << 20) | (1u << 12);
  EXPECT_TRUE(m_global->IsOptionsOeAllowed());
  EXPECT_TRUE(m_global->IsDomeAllowed());
  EXPECT_EQ(m_global->GetWindowLimit(), 99999);
  EXPECT_EQ(m_global->GetStationType(), 0);

  // 0x20 in Features3 goes with the lite layout. Features keeps the bits set above, yet options
  // and the ladder close with the rest: here only the bits of Features3 count.
  cfg.Features3 = 0x20;
  cfg.LiteMode = 'L';
  cfg.MaxWndPerType = 3;
  for (const Row& row : rows) EXPECT_FALSE((m_global.get()->*row.right)()) << row.liteBit;
  EXPECT_EQ(m_global->GetStationType(), 'L');
  EXPECT_EQ(m_global->GetWindowLimit(), 3);
  for (const Row& row : rows) {
    // Assigned, not added, so each right is opened by its own bit alone and not by one left from
    // an earlier row.
    cfg.Features3 = 0x20 | (1u << row.liteBit);
    EXPECT_TRUE((m_global.get()->*row.right)()) << row.liteBit;
  }
}

TEST(StationRights, TraderRecordsAndAccountsHaveTheirOwnLimitRules) {
  struct StationCase {
    int features;
    int features3;
    int limit;
  };
  // Outside the lite layout bit 27 of Features brings SymbolLimit, 500. With 0x20 in Features3
  // that bit is ignored, and 0x10 brings SymbolLimitLite, 40. Without the bit that counts the
  // answer is -1, no limit.
  for (const StationCase& c : {StationCase{1 << 27, 0, 500}, StationCase{1 << 27, 0x20, -1},
                               StationCase{0, 0x20 | 0x10, 40}, StationCase{0, 0, -1}}) {
    CStationItem station;
    station.Features = c.features;
    station.Features3 = c.features3;
    station.SymbolLimit = 500;
    station.SymbolLimitLite = 40;
    EXPECT_EQ(CGlobal::GetStationSymbolLimit(&station), c.limit) << c.features << c.features3;
    EXPECT_EQ(CGlobal::HasStationSymbolLimit(&station), c.limit >= 0);
  }
  struct AcctCase {
    int flags3;
    bool percent;
  };
  // Bit 14 chooses which bit is read. With it, bit 13 means percent and bit 10 is ignored; without
  // it, bit 10 means percent and bit 13 is ignored.
  for (const AcctCase& c :
       {AcctCase{(1 << 14) | (1 << 10), false}, AcctCase{(1 << 14) | (1 << 13), true},
        AcctCase{1 << 10, true}, AcctCase{1 << 13, false}}) {
    CAcctItem acct;
    acct.Flags3 = c.flags3;
    EXPECT_EQ(AcctFlags::IsMaxLossInPercent(acct.Flags3), c.percent) << c.flags3;
  }
}

TEST(ColourChannels, ChannelsAtOrBelowZeroCountAsEmpty) {
  const struct {
    int red, green, blue, empty;
  } cases[] = {{10, 20, 30, 0}, {0, 20, 30, 1}, {-5, 0, 30, 2}, {0, 0, 0, 3}, {1, -1, 1, 1}};
  // Each channel counts by itself: (-5, 0, 30) has two empty ones, and in (1, -1, 1) the negative
  // one is not made up for by the others.
  for (const auto& c : cases) {
    EXPECT_EQ(CSharedDrawing::CountEmptyChannels(c.red, c.green, c.blue), c.empty)
        << c.red << "," << c.green << "," << c.blue;
  }
}

TEST_F(SessionTest, AQuoteRequestIsTrimmedToTheStationsSymbolLimit) {
  // The old layout's limit: bit 27 of Features and SymbolLimit.
  m_global->StationCfg.Features = 1 << 27;
  m_global->StationCfg.SymbolLimit = 3;
  CBaseFrame window(120);
  // IBM is in use by a window and takes one of the three places, which leaves two for new symbols.
  m_global->Cache.RegTable.Register("IBM@*", MsgTypes::QuoteMsg, &window);
  auto request = [](std::vector<CString> syms) {
    CQuoteRqstMsg msg;
    for (const CString& sym : syms) msg.AddSym(sym, "");
    return msg;
  };
  // A null warning means that the request passes whole and no message box may appear.
  struct Step {
    std::vector<CString> asked;
    std::vector<CString> kept;
    const char* warning;
  };
  // A window's symbol and option symbols cost nothing; two new symbols fit beside IBM, the third
  // does not; a symbol asked for lately stays without counting again.
  const Step steps[] = {
      {{"IBM@*", "MSFT@*", "AAPL@*", "GOOG@*", "IBM  250117C00100000@O"},
       {"IBM@*", "MSFT@*", "AAPL@*", "IBM  250117C00100000@O"},
       "Only 2 of 3 symbols"},
      {{"MSFT@*", "GOOG@*"}, {"MSFT@*"}, "Only 0 of 1 symbols"},
      {{"AAPL@*"}, {"AAPL@*"}, nullptr},
  };
  // The steps build on each other. The first uses up both free places with MSFT and AAPL, so in
  // the second GOOG finds none, "0 of 1", while MSFT passes as already asked for.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.asked.size());
    // Scripted ahead of the call, because the box comes up inside EnforceQuoteLimit; a box that
    // never came would leave its script unused.
    if (step.warning) m_dialogs.ExpectMessageBox(IDOK, step.warning);
    CQuoteRqstMsg msg = request(step.asked);
    // The message is trimmed in place, and the symbols that stay keep their order.
    m_global->EnforceQuoteLimit(msg, nullptr);
    EXPECT_EQ(msg.GetSyms(), step.kept);
    EXPECT_FALSE(m_dialogs.HasUnusedScript());
  }
  EXPECT_TRUE(m_dialogs.Failures().empty()) << "one warning per trimmed request, no more";

  // SymbolLimit is still 3, but without bit 27 it has no effect, and GOOG, refused twice above,
  // now passes.
  m_global->StationCfg.Features = 0;
  CQuoteRqstMsg unlimited = request({"GOOG@*", "AMZN@*"});
  m_global->EnforceQuoteLimit(unlimited, nullptr);
  EXPECT_EQ(unlimited.GetSyms().size(), 2u) << "without the right there is no limit";
}

TEST_F(SessionTest, TheAccountAndTraderListsOpenForRightsSupervisorsAndTheSuperUser) {
  EXPECT_FALSE(m_global->MayOpenAcctList());
  // This bit opens the account list alone; the trader list stays closed.
  m_global->StationCfg.Features2 = 0x200;
  EXPECT_TRUE(m_global->MayOpenAcctList());
  EXPECT_FALSE(m_global->MayOpenTraderList());
}

TEST_F(SessionTest, SettingsKeepEnglishKeywordsAndShowTheUsersLanguage) {
  auto pack = std::make_shared<ResourceCatalog>();
  // The pack's words for two keywords: text 2703 is shown for the stored "(Bid)" and text 2879 for
  // "MKT".
  pack->AddText(2703, "(Oferta)");
  pack->AddText(2879, "MERC");
  SetResourceModule(pack);
  m_global->SetLanguageCode("POR");
  // The maps are built for the language and texts in force at this moment, so they are loaded
  // after both are set and again after the language changes below.
  m_global->LoadKeywordMaps();
  // Written past CSettingsSection so that the file surely holds the English keyword; Words then
  // translates it on reading.
  ASSERT_TRUE(WritePrivateProfileString("VUR-QuickOE", "Price", "(Bid)", ".\\$OrvValues.ini"));
  EXPECT_EQ(CSettingsSection(".\\$OrvValues.ini", "VUR-QuickOE").Words("Price", ""), "(Oferta)");
  // The other direction: the user's word goes in and the file must get the English one, so that it
  // can be read under another language.
  ASSERT_TRUE(CSettingsSection(".\\$OrvValues.ini", "VUR-QuickOE").SetWords("Type", "MERC"));
  EXPECT_EQ(GetProfileText(".\\$OrvValues.ini", "VUR-QuickOE", "Type"), "MKT");
  ASSERT_TRUE(WritePrivateProfileString("VUR-QuickOE", "Other", "(bid)", ".\\$OrvValues.ini"));
  EXPECT_EQ(CSettingsSection(".\\$OrvValues.ini", "VUR-QuickOE").Words("Other", ""), "(bid)")
      << "a keyword matches exactly";

  m_global->SetLanguageCode("ENG");
  m_global->LoadKeywordMaps();
  // The stored text has not changed and the pack is still set; with English maps the keyword comes
  // back as it is.
  EXPECT_EQ(CSettingsSection(".\\$OrvValues.ini", "VUR-QuickOE").Words("Price", ""), "(Bid)");
}

TEST_F(SessionTest, TheSuperUserIsASettingWithTheBuiltInNameAndCodeWord) {
  struct Case {
    const char* codeWordSetting;  // null: not set
    const char* user;
    const char* password;
    bool super;
  };
  // The name must match exactly, while the code word is compared without regard to case: the
  // second row passes and the third fails on its name alone.
  const Case cases[] = {{nullptr, "VEZSU", "marbelon", true},
                        {nullptr, "VEZSU", "MarBelon", true},
                        {nullptr, "vezsu", "MARBELON", false},
                        {nullptr, "VEZSU", "other", false},
                        // A firm that sets its own code word (or none) changes it.
                        {"other", "VEZSU", "OTHER", true},
                        {"", "VEZSU", "marbelon", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.user) + " " + c.password);
    // The old object goes before the new one is made. A plain assignment would construct the
    // second while the first still lives, and the constructor throws then.
    m_global.reset();
    m_global = std::make_unique<CGlobal>();
    // A null value removes the key, so the built-in code word applies. An empty string is a
    // setting of its own and leaves no super user.
    WritePrivateProfileString("General", "SuperUserCode", c.codeWordSetting, ".\\$OrvGlobal.ini");
    m_global->CmdLine.Pid = c.user;
    m_global->CmdLine.Password.Set(c.password);
    m_global->CmdLine.ServerParams = true;
    m_global->PromptLoginAndConnect(false);
    EXPECT_EQ(m_global->IsSuperUser(), c.super);
    EXPECT_EQ(m_global->MayOpenAcctList(), c.super) << "the super user may open the lists";
  }
}

TEST_F(SessionTest, TheServersTimeAddsItsOffsetAndTheUsersTimeZone) {
  m_global->SetServerTimeOffset(90);
  m_global->FrameHub.SetTimeZoneOffset(-2);
  // The offset is in seconds and the user's zone in hours: -2 hours are -7200 seconds, so the
  // result is 7110 seconds behind the clock.
  EXPECT_EQ(m_global->GetServerTime(), m_clock.Now() + 90 - 7200);
}

TEST_F(SessionTest, ThereIsOnlyEverOneCentralObject) {
  EXPECT_THROW(CGlobal second, std::logic_error);
  // The failed construction must leave the first object registered, which is why this is checked
  // after the throw.
  EXPECT_EQ(&TheGlobal(), m_global.get());
}

// A plain TEST, since the session fixture already holds a central object and a second one cannot
// be made beside it.
TEST(CentralObject, OneThatNeverConnectedGoesQuietlyWithItsQueuedMessages) {
  auto global = std::make_unique<CGlobal>();
  for (int i = 0; i < 10; ++i) {
    global->QueueReceivedMsg(std::make_unique<CBaseMsg>(MsgTypes::PingMsg), nullptr);
  }
  // No message loop runs here, so all ten messages are still waiting when the object is destroyed
  // and go with it.
  EXPECT_EQ(global->GetQueuedCount(), 10);
  global.reset();
  // The place of the central object must be free again, or the next test could not make its own.
  EXPECT_FALSE(HasGlobal());
}
