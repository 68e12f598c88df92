// The firm data files of the settings store: fees, destination information, interest rates,
// listing-exchange destinations and the order-server list. All are UTF-16LE text with a
// byte-order mark and CR LF line ends, numbers with a decimal point whatever the locale.

#include <filesystem>
#include <random>

#include "guilib/settings/SettingsSection.h"
#include "guilib/settings/SettingsText.h"
#include "manager/admin/AppSettings.h"
#include "manager/admin/QxCmdLineInfo.h"
#include "msglib/admin/PropDestMsgs.h"
#include "platform/profile/LocalPath.h"
#include "platform/profile/Utf16TextReader.h"
#include "platform/profile/Utf16TextWriter.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"

namespace {

constexpr UINT kErrorCaption = 2923;
constexpr UINT kCannotWriteFile = 2760;
constexpr UINT kNoServerList = 2935;

// Missing and Unreadable are kept apart because callers create or migrate a missing file, but must
// not write over one that exists and could not be read.
enum class FileRead { Ok, Missing, Unreadable };

// The lines of a data file as the station has always read them: empty lines are skipped, and
// so are blanks at the start of every line but the first.
FileRead ReadDataFile(const char* file, std::vector<CString>& lines, CString* error = nullptr) {
  lines.clear();
  Utf16TextReader reader;
  if (!reader.Open(file)) {
    std::error_code ec;
    // Existence is checked only after the open has failed. The error_code overload keeps a file
    // system error from throwing; such an error counts as Missing here.
    if (!std::filesystem::exists(LocalFilePath(file).Str(), ec)) return FileRead::Missing;
    if (error) *error = reader.GetError();
    return FileRead::Unreadable;
  }
  CString line;
  for (bool first = true; reader.ReadLine(line); first = false) {
    if (!first) line.TrimLeft(" \t\v\f");
    if (!line.IsEmpty()) lines.push_back(line);
  }
  return FileRead::Ok;
}

// The files' lines were always read into a buffer of 1,024 characters: a longer one was never a
// record, and reading it in part would make one out of its start.
bool IsOverlongLine(const CString& line) {
  // The limit counts characters, not bytes, and exactly 1,024 still passes. A two-byte letter such
  // as C3 A9 adds 1: C3 is counted, while A9 masked with C0 gives 80 and is not.
  constexpr long kLongestLine = 1024;
  long characters = 0;  // UTF-8 continuation bytes don't start a character
  for (const char* c = line.GetString(); *c; ++c) {
    characters += (static_cast<unsigned char>(*c) & 0xC0) != 0x80;
  }
  return characters > kLongestLine;
}

// "name,rest": false when there is no name before the comma.
bool SplitName(const CString& line, CString& name, CString& rest) {
  const int comma = line.Find(',');
  // Find gives -1 for no comma and 0 for a leading one; both are refused. "A,1.5,2" gives the name
  // "A" and the rest "1.5,2", because only the first comma splits.
  if (comma <= 0) return false;
  name = line.Left(comma);
  rest = line.Mid(comma + 1);
  return true;
}

}  // namespace

void CAppSettings::SkipMalformedLine(const char* file, const CString& line) {
  m_host.WriteLog(CString(file) + ": a malformed line was skipped: " + line.LeftWhole(64));
}

// The common end of the save methods here. A failed commit is both logged with the writer's reason
// and shown to the user, so callers only pass the result on and need not report it again.
bool CAppSettings::CommitDataFile(const char* file, const std::vector<CString>& lines) {
  Utf16TextWriter writer(file);
  for (const CString& line : lines) writer.WriteLine(line.Str());
  if (writer.Commit()) return true;
  m_host.WriteLog(CString(file) + ": " + writer.GetError());
  ShowFileWriteError(file);
  return false;
}

void CAppSettings::ShowFileWriteError(const char* file) {
  m_host.ShowError(FormatResText(kCannotWriteFile, file), LoadResText(kErrorCaption));
}

// Builds the fees file once from the old layout settings. It must run before LoadFees, which does
// nothing while the file is missing. If the write fails, CommitDataFile has reported it.
void CAppSettings::MigrateFeesFile() {
  std::error_code ec;
  if (std::filesystem::exists(LocalFilePath(kFeesFile).Str(), ec)) return;
  const CSettingsSection section(m_host.GetLayoutFileName(), "PositionSummary-0");
  std::vector<CString> lines;
  // Old rate entries: "name,a,b,c,d,e~" each; text after the last "~" is not an entry.
  CString rates = section.Words("CommRates");
  // Each pass cuts one entry off the front, so the loop ends when no "~" is left. "A,1~B,2~C"
  // yields entries for A and B, and C is dropped.
  for (int tilde = rates.Find('~'); tilde >= 0; tilde = rates.Find('~')) {
    const CString entry = rates.Left(tilde);
    rates = rates.Mid(tilde + 1);
    CPsFee fee;
    CString amounts;
    if (!SplitName(entry, fee.Name, amounts)) continue;
    // Amounts the entry does not give stay 0. For "A,1,2,3,4,5~" the values go in order to
    // BillRate, NoBillRate, AddLiquidityRate, RemoveLiquidityRate and LiquidityXRate.
    double values[5] = {0, 0, 0, 0, 0};
    ScanAmounts(amounts.Str(), ',', values, 5);
    fee.BillRate = values[0];
    fee.NoBillRate = values[1];
    fee.AddLiquidityRate = values[2];
    fee.RemoveLiquidityRate = values[3];
    fee.LiquidityXRate = values[4];
    lines.push_back(fee.Encode());
  }
  // The single values share the file with the rate rows as records under fixed names. They are
  // written even when the old section lacks them, with the defaults given here.
  lines.push_back(FeeValueRecord("SecFee", section.Switch("SecFee", false) ? 1 : 0).Encode());
  lines.push_back(FeeValueRecord("SecRate", section.Amount("SecRate", 15.3)).Encode());
  lines.push_back(FeeValueRecord("EquityComm", section.Amount("EquityComm", 0)).Encode());
  lines.push_back(FeeValueRecord("FutureComm", section.Amount("FutureComm", 0)).Encode());
  CommitDataFile(kFeesFile, lines);
}

// Reads into the caller's rows and rates without touching the members, so a failed read changes
// nothing. False means that the file was missing or unreadable; only the second is logged.
bool CAppSettings::ReadFeeFile(const char* path, std::vector<CPsFee>& rows, SFeeRates& rates) {
  std::vector<CString> lines;
  CString error;
  const FileRead result = ReadDataFile(path, lines, &error);
  if (result == FileRead::Unreadable) m_host.WriteLog(CString(path) + ": " + error);
  if (result != FileRead::Ok) return false;
  for (const CString& line : lines) {
    if (IsOverlongLine(line)) {
      SkipMalformedLine(path, line);
      continue;
    }
    CPsFee fee;
    fee.Decode(line);
    // A record that TakeFeeRecord does not return true for is not a row of its own, so it never
    // reaches the fee map.
    if (TakeFeeRecord(fee, rates)) rows.push_back(fee);
  }
  return true;
}

void CAppSettings::LoadFees() {
  std::vector<CPsFee> rows;
  // Starts from the current rates, and clears the map only after a successful read, so a missing
  // or unreadable file leaves the fees in use as they were.
  SFeeRates rates = FeeRates();
  if (!ReadFeeFile(kFeesFile, rows, rates)) return;
  ClearFees();
  // The last row of a name wins.
  for (const CPsFee& row : rows) FeeMap[row.Name] = row;
  SetFeeRates(rates);
}

bool CAppSettings::SaveFees() {
  std::vector<CPsFee> rows;
  for (const auto& [name, fee] : FeeMap) {
    // A fee under an empty name stays in memory but is not written, so it is gone after the next
    // load.
    if (!name.IsEmpty()) rows.push_back(fee);
  }
  return CommitDataFile(kFeesFile, FeeFileLines(rows, FeeRates()));
}

SFeeRates CAppSettings::FeeRates() const {
  // The values are given by position, so their order must match the fields of SFeeRates.
  return {SecFee, SecRate, EquityComm, EquityCommMode, FutureComm, OptionsComm};
}

void CAppSettings::SetFeeRates(const SFeeRates& rates) {
  SecFee = rates.secFee;
  SecRate = rates.secRate;
  EquityComm = rates.equityComm;
  // EquityCommMode and equityCommUnit are the same value under two names; FeeRates copies it the
  // other way.
  EquityCommMode = rates.equityCommUnit;
  FutureComm = rates.futureComm;
  OptionsComm = rates.optionsComm;
}

// An exact name comes first, then the fee named "*" as the default. Null when neither exists. The
// pointer refers into FeeMap, so don't keep it across LoadFees, which clears the map.
const CPsFee* CAppSettings::FindFee(const CString& name) const {
  auto it = FeeMap.find(name);
  if (it == FeeMap.end()) it = FeeMap.find("*");
  return it == FeeMap.end() ? nullptr : &it->second;
}

void CAppSettings::LoadDestInfo(const CPropDestListRplyMsg& reply) {
  CDestKeySet offered;
  // Name and instrument together identify an offer: a destination offered for 'E' only does not
  // let its 'O' record in.
  for (const auto& item : reply.PropDests) offered.insert({item->Dest, item->Instrument});
  LoadDestInfo(offered);
}

void CAppSettings::LoadDestInfo(const CDestKeySet& offered) {
  std::vector<CString> lines;
  CString error;
  switch (ReadDataFile(kDestInfoFile, lines, &error)) {
    case FileRead::Missing:
      // Creates the file from the list as it stands, so that there is one to read next time.
      SaveDestInfo();
      return;
    case FileRead::Unreadable:
      // Left as it is: the records the server offers still arrive with their defaults.
      m_host.WriteLog(CString(kDestInfoFile) + ": " + error);
      return;
    case FileRead::Ok:
      break;
  }
  CDestInfoList& list = m_host.GetDestInfoList();
  bool sorted = true;  // files from before the marker line were not kept in order
  for (const CString& line : lines) {
    // Any line that starts with "*" acts as the marker. Records after it keep their file order,
    // except "*" records, which InsertDestInfoSorted puts at their sorted place regardless.
    if (line[0] == '*') {
      sorted = false;
      continue;
    }
    if (IsOverlongLine(line)) {
      SkipMalformedLine(kDestInfoFile, line);
      continue;
    }
    auto record = std::make_unique<CPropDestItemEx>();
    record->Decode(line);
    // Records for destinations that the server does not offer are dropped; "*" records are
    // defaults and need no offer.
    if (record->Dest == "*" || offered.count({record->Dest, record->Instrument})) {
      InsertDestInfoSorted(list, std::move(record), sorted);
    }
  }
}

bool CAppSettings::SaveDestInfo() {
  // The marker must be the first line: LoadDestInfo sorts whatever comes before it, and the order
  // saved here would be lost.
  std::vector<CString> lines = {"*SelectDests"};
  for (const auto& record : m_host.GetDestInfoList()) lines.push_back(record->Encode());
  return CommitDataFile(kDestInfoFile, lines);
}

void CAppSettings::LoadInterestRates() {
  std::vector<CString> lines;
  CString error;
  const FileRead result = ReadDataFile(kIntRatesFile, lines, &error);
  if (result == FileRead::Unreadable) m_host.WriteLog(CString(kIntRatesFile) + ": " + error);
  // Returning before the clear keeps the current rates when there is no file to read.
  if (result != FileRead::Ok) return;
  CInterestRateMap& rates = m_host.GetInterestRates();
  rates.clear();
  for (const CString& line : lines) {
    CString name;
    CString amount;
    double rate = 0;
    // A line without a name or a readable amount is passed over silently. When a name is repeated,
    // its last line wins.
    if (SplitName(line, name, amount) && ScanAmounts(amount.Str(), ',', &rate, 1) == 1) {
      rates[name] = rate;
    }
  }
}

bool CAppSettings::SaveInterestRates() {
  std::vector<CString> lines;
  for (const auto& [name, rate] : m_host.GetInterestRates()) {
    CString line;
    // Rates are rounded to four decimals on the way out, so 5.25 is written as 5.2500 and finer
    // digits don't survive a save and load.
    line.Format("%s,%.4lf", name, rate);
    lines.push_back(line);
  }
  return CommitDataFile(kIntRatesFile, lines);
}

void CAppSettings::LoadListExchInfo() {
  CListExchMap& map = m_host.GetListExchMap();
  // Cleared before the read, unlike the interest rates: an unreadable file leaves only the "*"
  // defaults added at the end.
  map.clear();
  std::vector<CString> lines;
  CString error;
  switch (ReadDataFile(kListExchFile, lines, &error)) {
    case FileRead::Ok:
      for (const CString& line : lines) {
        auto info = std::make_unique<CListExchInfo>();
        info->Decode(line);
        const CString key = info->Key();
        map[key] = std::move(info);
      }
      break;
    case FileRead::Missing:
      MigrateListExchInfo();
      // Saved before the "*" records are added, so the new file holds only what came from the old
      // settings.
      SaveListExchInfo();
      break;
    case FileRead::Unreadable:
      m_host.WriteLog(CString(kListExchFile) + ": " + error);
      break;
  }
  // Guarantees a "*" record for each of these five instruments after every load, whatever the file
  // held. A record from the file is kept; an added one has empty destinations.
  for (char instrument : {'E', 'F', 'O', 'X', 'S'}) {
    const CString key = ListExchKey("*", instrument);
    if (map.count(key)) continue;
    auto info = std::make_unique<CListExchInfo>();
    info->ListExch = "*";
    info->Instrument = instrument;
    map[key] = std::move(info);
  }
}

void CAppSettings::MigrateListExchInfo() {
  const CSettingsSection general(m_host.GetLayoutFileName(), "VUR-General");
  struct OldKeys {
    const char* exch;
    const char* destKey;
    const char* destDefault;
    const char* coverKey;
    const char* coverDefault;
  };
  // Exchange letter, then key and default for the destination and for the cover destination. With
  // no old settings, "N" gets NYSE for both, and "T" gets an empty destination with ARCA as cover.
  // Both are stored for instrument 'E', under "N_E" and "T_E".
  const OldKeys old[] = {{"N", "ListDest", "NYSE", "ListDestCvr", "NYSE"},
                         {"T", "OtcDest", "", "OtcDestCvr", "ARCA"}};
  for (const OldKeys& o : old) {
    auto info = std::make_unique<CListExchInfo>();
    info->ListExch = o.exch;
    info->Instrument = 'E';
    info->Dest = general.Words(o.destKey, o.destDefault);
    info->CoverDest = general.Words(o.coverKey, o.coverDefault);
    const CString key = info->Key();
    m_host.GetListExchMap()[key] = std::move(info);
  }
}

bool CAppSettings::SaveListExchInfo() {
  std::vector<CString> lines;
  for (const auto& [key, info] : m_host.GetListExchMap()) lines.push_back(info->Encode());
  return CommitDataFile(kListExchFile, lines);
}

bool CAppSettings::LoadServerList() {
  // Server parameters on the command line replace the list, so the file is not even looked for and
  // the stored list stays untouched.
  if (m_host.GetCmdLine().ServerParams) return true;
  std::vector<CString> lines;
  // Without a readable file there is nothing to connect to: the user is told, the exit is started
  // with the same text, and false tells the caller to stop.
  if (ReadDataFile(kServerListFile, lines) != FileRead::Ok) {
    const CString why = FormatResText(kNoServerList, kServerListFile);
    m_host.ShowError(why, LoadResText(kErrorCaption));
    m_host.ExitWithoutConfirm(why);
    return false;
  }
  CStringList& servers = m_host.GetServerList();
  servers.RemoveAll();
  for (const CString& line : lines) servers.AddTail(line);
  const int count = servers.GetCount();
  // An empty file still counts as success; it leaves the list empty and ServerIndex unchanged, and
  // avoids a division by zero below.
  if (count > 0) {
    // A picker set beforehand is kept. The default one seeds its generator once and draws from 0
    // to n - 1, both included.
    if (!m_pickStart) {
      m_pickStart = [](int n) {
        static std::mt19937 random{std::random_device{}()};
        return std::uniform_int_distribution<int>(0, n - 1)(random);
      };
    }
    // Brings any number a picker returns into 0 to count - 1. With 3 servers, 7 gives 1, and -1
    // gives (-1 + 3) % 3 = 2; a single % would leave the negative index.
    ServerIndex = ((m_pickStart(count) % count) + count) % count;
  }
  return true;
}
