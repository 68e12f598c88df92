/*
 * Checks how the settings object loads, saves and migrates its data files: fees, interest rates,
 * destinations and listing exchanges. A test writes a file or fills the maps in memory, calls a
 * Load or Save method, then compares records or exact file bytes. Fees live in settings, while
 * rates, destinations, exchanges, log lines and error messages are collected in host. Files are
 * named relative to the working directory, and Utf16File builds the expected encoded bytes from
 * plain lines.
 */
#include <clocale>

#include "manager/admin/tests/SettingsTestSupport.h"
#include "msglib/admin/PropDestMsgs.h"

namespace {

class FirmDataFiles : public SettingsTest {
 protected:
  // Only the name and two rates are set; the remaining rates keep their defaults, which the fee
  // file shows as zeros in fields 4 to 6.
  static CPsFee Fee(const char* name, double bill, double noBill = 0) {
    CPsFee fee;
    fee.Name = name;
    fee.BillRate = bill;
    fee.NoBillRate = noBill;
    return fee;
  }
};

TEST_F(FirmDataFiles, FeeFileIsWrittenByteForByte) {
  settings->FeeMap["*"] = Fee("*", 0.0045);
  settings->FeeMap["ARCA"] = Fee("ARCA", 0.1234565, 0.003);
  // An entry with an empty name must not reach the file; the expected bytes hold no record for it.
  settings->FeeMap[""] = Fee("", 9);
  settings->SecFee = true;
  settings->SecRate = 15.3;
  settings->EquityComm = 4.95;
  settings->EquityCommMode = 1;
  settings->OptionsComm = 0.75;
  ASSERT_TRUE(settings->SaveFees());
  const char* zeros = "4=0.000000~5=0.000000~6=0.000000~";
  // Schedules come first, then the single values as records with reserved names. EquityCommMode
  // travels in field 3 of EquityComm, and FutureComm is written although it was not set. Rates
  // have six decimals, so 0.1234565 becomes 0.123457.
  EXPECT_EQ(ReadBytes("$OrvFees.dat"),
            Utf16File({std::string("1=*~2=0.004500~3=0.000000~") + zeros,
                       std::string("1=ARCA~2=0.123457~3=0.003000~") + zeros,
                       std::string("1=SecFee~2=1.000000~3=0.000000~") + zeros,
                       std::string("1=SecRate~2=15.300000~3=0.000000~") + zeros,
                       std::string("1=EquityComm~2=4.950000~3=1.000000~") + zeros,
                       std::string("1=FutureComm~2=0.000000~3=0.000000~") + zeros,
                       std::string("1=OptionsComm~2=0.750000~3=0.000000~") + zeros}));
}

TEST_F(FirmDataFiles, FeeFileLoadsSchedulesAndTheSingleValues) {
  WriteText(
      "$OrvFees.dat",
      Utf16File({"1=*~2=0.001~", "", "   1=ARCA~2=0.002~4=0.0015~", "1=*~2=0.009~",
                 "1=SecFee~2=1.000000~", "1=EquityComm~2=4.95~3=1.000000~", "1=FutureComm~2=2.5~",
                 "1=OptionsComm~2=0.65~", "1=SecRate~2=22.1~", "1=Broken~2=0.5~3=~"}));
  settings->LoadFees();
  // The three are *, ARCA and Broken. Blank lines are skipped, leading spaces are ignored, and the
  // five single values go to their own fields instead of the map.
  EXPECT_EQ(settings->FeeMap.size(), 3u);
  EXPECT_DOUBLE_EQ(settings->FindFee("ARCA")->AddLiquidityRate, 0.0015);
  // An unknown name falls back to the * schedule, whose later record replaced the first: 0.009,
  // not 0.001.
  EXPECT_DOUBLE_EQ(settings->FindFee("NOSUCH")->BillRate, 0.009);
  EXPECT_DOUBLE_EQ(settings->FindFee("Broken")->BillRate, 0.5);
  EXPECT_TRUE(settings->SecFee);
  EXPECT_DOUBLE_EQ(settings->SecRate, 22.1);
  EXPECT_DOUBLE_EQ(settings->EquityComm, 4.95);
  EXPECT_EQ(settings->EquityCommMode, 1);
  EXPECT_DOUBLE_EQ(settings->FutureComm, 2.5);
  EXPECT_DOUBLE_EQ(settings->OptionsComm, 0.65);
  // Without a * entry there is nothing to fall back on, so callers of FindFee must be ready for
  // null.
  settings->FeeMap.erase("*");
  EXPECT_EQ(settings->FindFee("NOSUCH"), nullptr);
}

TEST_F(FirmDataFiles, NumbersUseADecimalPointInAnyLocale) {
  // Copied into a string because a later setlocale call may overwrite the buffer behind the
  // returned pointer.
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  settings->FeeMap["X"] = Fee("X", 1.5);
  host.rates["JAN"] = 0.0525;
  // Results are held back and asserted after the locale is restored; a failing ASSERT returns at
  // once and would leave later tests running under the German locale.
  const bool saved1 = settings->SaveFees();
  const bool saved2 = settings->SaveInterestRates();
  settings->LoadFees();
  settings->LoadInterestRates();
  std::setlocale(LC_ALL, saved.c_str());
  ASSERT_TRUE(saved1 && saved2);
  // The bytes are checked as well as the values, since a decimal comma that was both written and
  // read back could hide in a round trip.
  EXPECT_EQ(ReadBytes("$OrvIntRates.dat"), Utf16File({"JAN,0.0525"}));
  EXPECT_DOUBLE_EQ(settings->FeeMap["X"].BillRate, 1.5);
  EXPECT_DOUBLE_EQ(host.rates["JAN"], 0.0525);
}

TEST_F(FirmDataFiles, OldCommissionKeysBecomeTheFeeFileOnce) {
  WriteText("$OrvLast.ini",
            "[PositionSummary-0]\nCommRates=ARCA,0.1,0.2,0.3,0.4,0.5~*,1,2~LAST,9,9,9,9,9\n"
            "SecFee=1\nEquityComm=4.5\n");
  settings->MigrateFeesFile();
  const char* zeros3 = "4=0.000000~5=0.000000~6=0.000000~";
  // Each CommRates entry is a name with up to five rates, which become fields 2 to 6, and missing
  // rates become zero. LAST is dropped because no ~ closes it. SecRate was not in the old keys and
  // takes 15.3. Entries keep their old order, ARCA before *.
  EXPECT_EQ(ReadBytes("$OrvFees.dat"),
            Utf16File({"1=ARCA~2=0.100000~3=0.200000~4=0.300000~5=0.400000~6=0.500000~",
                       std::string("1=*~2=1.000000~3=2.000000~") + zeros3,
                       std::string("1=SecFee~2=1.000000~3=0.000000~") + zeros3,
                       std::string("1=SecRate~2=15.300000~3=0.000000~") + zeros3,
                       std::string("1=EquityComm~2=4.500000~3=0.000000~") + zeros3,
                       std::string("1=FutureComm~2=0.000000~3=0.000000~") + zeros3}));
  // New old-style keys are offered again to show that a second migration leaves the fee file as it
  // is.
  WriteText("$OrvLast.ini", "[PositionSummary-0]\nCommRates=NEW,1,1,1,1,1~\n");
  const std::string before = ReadBytes("$OrvFees.dat");
  settings->MigrateFeesFile();
  EXPECT_EQ(ReadBytes("$OrvFees.dat"), before);
}

TEST_F(FirmDataFiles, DestinationInformationIsWrittenByteForByte) {
  auto star = std::make_unique<CPropDestItemEx>();
  star->Dest = "*";
  star->Instrument = 'E';
  // A single space is a value of its own and is written as such, whereas arca leaves these fields
  // unset and gets * in fields 3 and 4.
  star->DefaultAcct = " ";
  star->DefaultTif = " ";
  host.destInfo.push_back(std::move(star));
  auto arca = std::make_unique<CPropDestItemEx>();
  arca->Dest = "ARCA";
  arca->Instrument = 'E';
  arca->PegType = 'P';
  arca->PegDiff = 0.01;
  arca->PegLimitRef = "(Bid)";
  arca->MinQty = 100;
  arca->UseDiscretion = true;
  arca->Enabled = false;
  host.destInfo.push_back(std::move(arca));
  ASSERT_TRUE(settings->SaveDestInfo());
  // Fields 9 and 11 appear only for arca, which sets a peg type and limit reference. The tags are
  // not in numeric order, and the marker line comes first.
  EXPECT_EQ(ReadBytes("$OrvDestInfo.dat"),
            Utf16File({"*SelectDests",
                       "1=*~3= ~4= ~2=E~10=0.000000~12=0.000000~13=0.000000~5=0~6=-1~8=0~14=0~"
                       "15=0~16=1~",
                       "1=ARCA~3=*~4=*~11=(Bid)~2=E~9=P~10=0.010000~12=0.000000~13=0.000000~"
                       "5=100~6=-1~8=0~14=1~15=0~16=0~"}));
}

TEST_F(FirmDataFiles, DestinationInformationKeepsOfferedRecordsInFileOrderAfterTheMarker) {
  const std::vector<std::string> records = {"1=ZED~2=E~5=7~", "1=*~2=O~", "1=ARCA~2=E~",
                                            "1=GONE~2=E~",    "1=*~2=E~", "1=ARCA~2=O~"};
  std::vector<std::string> marked = {"*SelectDests"};
  marked.insert(marked.end(), records.begin(), records.end());
  CPropDestListRplyMsg reply;
  for (auto [dest, instrument] : {std::pair{"ZED", 'E'}, {"ARCA", 'E'}, {"ARCA", 'O'}}) {
    // The reply lists what is on offer. GONE is not in it, so its record must be dropped on load.
    reply.PropDests.push_back(std::make_unique<CPropDestItem>());
    reply.PropDests.back()->Dest = dest;
    reply.PropDests.back()->Instrument = instrument;
  }

  // Clears the list, writes the lines, loads them and returns the resulting order as
  // "Dest/Instrument" strings.
  auto load = [&](const std::vector<std::string>& lines) {
    host.destInfo.clear();
    WriteText("$OrvDestInfo.dat", Utf16File(lines));
    settings->LoadDestInfo(reply);
    std::vector<std::string> order;
    for (const auto& r : host.destInfo) order.push_back(r->Dest.Str() + "/" + r->Instrument);
    return order;
  };
  // The * records lead in both cases, E before O, even though the file has O first. With the
  // marker the rest keep file order, so ZED precedes ARCA; without it they come out sorted.
  EXPECT_EQ(load(marked), (std::vector<std::string>{"*/E", "*/O", "ZED/E", "ARCA/E", "ARCA/O"}));
  EXPECT_EQ(load(records), (std::vector<std::string>{"*/E", "*/O", "ARCA/E", "ARCA/O", "ZED/E"}));
  EXPECT_EQ(FindDestInfo(host.destInfo, "ZED", 'E')->MinQty, 7);
  ASSERT_TRUE(settings->SaveDestInfo());
  // The substr skips the two-byte order mark and takes four UTF-16 units, so the search is for the
  // bytes of GONE alone.
  EXPECT_EQ(ReadBytes("$OrvDestInfo.dat").find(Utf16File({"GONE"}).substr(2, 8)),
            std::string::npos);
}

TEST_F(FirmDataFiles, DestinationRecordsReadTheirDefaultsWhereFieldsAreMissing) {
  struct {
    const char* line;
    char instrument;
    int displayQty;
    bool enabled;
  } const cases[] = {
      {"1=ARCA~2=EQ~", 'E', -1, true},  // the instrument's first letter, the usual defaults
      {"1=ARCA~2=O~6=200~16=0~", 'O', 200, false},
  };
  for (const auto& c : cases) {
    // A fresh record per line keeps values read from one case from standing in for fields missing
    // in the next.
    CPropDestItemEx record;
    EXPECT_TRUE(record.Decode(c.line)) << c.line;
    EXPECT_EQ(record.Instrument, c.instrument) << c.line;
    EXPECT_EQ(record.DisplayQty, c.displayQty) << c.line;
    EXPECT_EQ(record.Enabled, c.enabled) << c.line;
  }
}

TEST_F(FirmDataFiles, LinesLongerThanTheFilesLimitAreSkippedAndLogged) {
  // The text around the padding takes 17 characters, 16 before it and the closing ~, so this line
  // is exactly 1024 long and must load. The next has one more x, making 1025.
  const std::string longest = "1=LONG~2=0.5~11=" + std::string(1024 - 17, 'x') + "~";
  const std::string over = "1=OVER~2=0.7~11=" + std::string(1024 - 16, 'x') + "~";
  ASSERT_EQ(longest.size(), 1024u);
  WriteText("$OrvFees.dat", Utf16File({longest, over, "1=ARCA~2=0.002~"}));
  settings->LoadFees();
  EXPECT_NE(settings->FeeMap.count("LONG"), 0u);
  EXPECT_EQ(settings->FeeMap.count("OVER"), 0u) << "no record made of the line's start";
  EXPECT_NE(settings->FeeMap.count("ARCA"), 0u) << "the lines after it still count";
  ASSERT_EQ(host.log.size(), 1u);
  EXPECT_NE(host.log[0].Find("malformed line"), -1);

  CPropDestListRplyMsg reply;
  reply.PropDests.push_back(std::make_unique<CPropDestItem>());
  reply.PropDests.back()->Dest = "ZED";
  reply.PropDests.back()->Instrument = 'E';
  host.destInfo.clear();
  WriteText(
      "$OrvDestInfo.dat",
      Utf16File({"*SelectDests", "1=ZED~2=E~11=" + std::string(1100, 'y') + "~5=9~", "1=*~2=E~"}));
  settings->LoadDestInfo(reply);
  // ZED is on offer, so only the length of its line can have kept it out.
  ASSERT_EQ(host.destInfo.size(), 1u);
  EXPECT_EQ(host.destInfo.front()->Dest, "*");
}

TEST_F(FirmDataFiles, MissingDestinationFileIsCreatedButADamagedOneIsKept) {
  settings->LoadDestInfo(CDestKeySet{});
  EXPECT_EQ(ReadBytes("$OrvDestInfo.dat"), Utf16File({"*SelectDests"}));
  // The explicit length is needed because the bytes include zeros, which would otherwise end the
  // string early.
  const std::string damaged("\xFF\xFE\x00\xD8\x41\x00", 6);  // a lone surrogate
  WriteText("$OrvDestInfo.dat", damaged);
  settings->LoadDestInfo(CDestKeySet{});
  // Text that cannot be decoded must not be treated like a missing file, or the user's data would
  // be replaced by a bare marker line.
  EXPECT_EQ(ReadBytes("$OrvDestInfo.dat"), damaged);
  EXPECT_FALSE(host.log.empty());
}

TEST_F(FirmDataFiles, InterestRatesRoundTripWithFourDecimals) {
  WriteText("$OrvIntRates.dat",
            Utf16File({"201501,0.0125", "no comma", ",0.5", "201502,x", "201501,0.02"}));
  // A file that can be read replaces the whole map, so this entry must be gone after the load.
  host.rates["stale"] = 1;
  settings->LoadInterestRates();
  // Lines without a comma, with an empty key or with a value that is no number are skipped; for a
  // repeated key the last line wins, here 0.02.
  const CInterestRateMap expected = {{"201501", 0.02}};
  EXPECT_EQ(host.rates, expected);
  host.rates["201502"] = 0.123456;
  ASSERT_TRUE(settings->SaveInterestRates());
  EXPECT_EQ(ReadBytes("$OrvIntRates.dat"), Utf16File({"201501,0.0200", "201502,0.1235"}));
}

TEST_F(FirmDataFiles, MissingInterestRateFileLeavesTheRates) {
  // Unlike a present file, a missing one must not clear the map.
  host.rates["kept"] = 0.5;
  settings->LoadInterestRates();
  EXPECT_EQ(host.rates.count("kept"), 1u);
}

TEST_F(FirmDataFiles, ListingExchangesComeFromOldKeysAndGainInstrumentDefaults) {
  WriteText("$OrvLast.ini", "[VUR-General]\nListDest=NYSE2\nOtcDestCvr=EDGX\n");
  settings->LoadListExchInfo();
  // ListDest lands in field 3 of the N record and OtcDestCvr in field 4 of the T record. The file
  // holds just these two; the instrument defaults are added in memory.
  EXPECT_EQ(ReadBytes("$OrvListExchInfo.dat"),
            Utf16File({"1=N~3=NYSE2~4=NYSE~2=E~", "1=T~4=EDGX~2=E~"}));
  const auto& map = host.listExch;
  // Two records from the old keys plus one * default for each of the five instruments.
  EXPECT_EQ(map.size(), 7u);
  for (char instrument : {'E', 'F', 'O', 'X', 'S'}) {
    ASSERT_EQ(map.count(ListExchKey("*", instrument)), 1u) << instrument;
  }
  ASSERT_TRUE(settings->SaveListExchInfo());
  settings->LoadListExchInfo();
  // Still seven: saving and loading again must not duplicate the defaults.
  EXPECT_EQ(host.listExch.size(), 7u);
  EXPECT_EQ(host.listExch.at("N_E")->Dest, "NYSE2");
}

TEST_F(FirmDataFiles, FailedWriteIsReportedAndLeavesTheOldFile) {
  // A folder makes the write fail even for root, whom permission bits would not stop.
  std::filesystem::create_directory("$OrvIntRates.dat");  // a folder where the file should be
  host.rates["A"] = 1;
  EXPECT_FALSE(settings->SaveInterestRates());
  ASSERT_EQ(host.errors.size(), 1u);
  EXPECT_EQ(host.errors[0], "Rudorar: The file .\\$OrvIntRates.dat could not be written.");
}

}  // namespace
