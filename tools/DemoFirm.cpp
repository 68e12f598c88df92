// The firm behind the demo station: what a supervisor trying the station out maintains on the
// server program (its traders, a day-trading account that may borrow and the desk that finds
// the shares, account maintenance), kept and answered as a firm's server keeps and answers them.

#include <map>
#include <vector>

#include "tools/OrderServer.h"

namespace {

// An account of a day-trading buying power, whose short sales may ask for a locate.
constexpr int kDayTradingAccountFlag = 1 << 30;
// The demo's day-trading account, and the buying power it trades on.
constexpr const char* kDayTradingAccount = "DEMO2";
constexpr double kDayBuyingPower = 4000000;
constexpr double kNightBuyingPower = 2000000;

}  // namespace

std::vector<CStationRecordFields> COrderServer::DemoStationRecords(const CString& supervisor) {
  const SStationRights rights = DemoStationRights();
  const auto record = [&](const CString& name, const char* description, char type) {
    CStationRecordFields r;
    r.Station = name;
    r.Description = description;
    r.StationType = type;
    r.TraderType = 'B';
    r.AllowAcctMaint = type == 'S';
    r.Firm = "DEMOFIRM";
    r.Firm2 = "DEMOCLEAR";
    r.Features = rights.features;
    r.Features2 = rights.features2;
    r.Features3 = rights.features3;
    r.Features4 = rights.features4;
    r.ShareLimit = 25000;
    r.DollarLimit = 5000000;
    return r;
  };
  std::vector<CStationRecordFields> records{record(supervisor, "Demo supervisor", 'S')};
  for (const char* trader : {"TRADER1", "TRADER2"}) {
    if (supervisor != trader) records.push_back(record(trader, "Demo trader", 'T'));
  }
  return records;
}

void COrderServer::ServeDemoFirm() {
  for (CStationRecordFields& kept : DemoStationRecords(m_user)) {
    // The supervisor's own record holds the password the server program was given, as a
    // firm's record holds its station's; the traders' are the demo's.
    kept.Password = kept.Station == m_user ? m_password : CString("demo1234");
    AddStationRecord(kept);
  }
  // Each trader's accounts, as the account list's stations name them.
  std::map<CString, std::vector<CString>> accounts;
  for (const auto& [acct, stations] : m_book.stations) {
    for (const CString& station : stations) accounts[station].push_back(acct);
  }
  for (auto& [station, names] : accounts) SetStationAccts(station, std::move(names));
  for (CAcctItem& account : m_book.accounts) {
    // The back office's names and the regulatory codes a firm's record holds, which the
    // account's settings ask for before they are saved.
    const bool futures = account.Instrument == 'F';
    account.GroupId = "DEMO";
    account.BoGroupId = "DEMOBO";
    account.BoAcct = "BO-" + account.Acct;
    account.AcctType = 'A';
    account.OatsAcctType = 'A';
    account.AcctClass = futures ? 'O' : 'C';
    account.Origin = futures ? 'A' : 'C';
    if (account.Acct != kDayTradingAccount) continue;
    account.Flags |= kDayTradingAccountFlag;
    account.DayBuyPower = kDayBuyingPower;
    account.NightBuyPower = kNightBuyingPower;
  }
  CPropDestItem desk;
  desk.Dest = "LOCATE";
  desk.Instrument = 'B';
  desk.RealDest = "LOCATE";
  desk.Description = "Locate desk (demo)";
  desk.DestType = "BROKER";
  m_book.destinations.push_back(desk);
  m_allowAcctMaint = true;
}
