// The central object's server connections: the main connection to the order server, the quote
// connections, the two send paths, the pings and the order server's silence watch.

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "manager/core/session/Global.h"
#include "msglib/marketdata/ConnectionMsgs.h"
#include "msglib/marketdata/LoginMsg.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/sys/Threads.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/frames/MessageBox.h"
#include "socketlib/DataSocket.h"
#include "socketlib/SocketThread.h"
#include "utility/DateTimeText.h"

namespace {

// Asked of the kernel in both directions as 2,097,152 bytes. The system may grant less, and
// SetSocketOption ignores the result, so nothing may depend on the full size.
constexpr int kMainBufferBytes = 2 * 1024 * 1024;
// These two names are the section argument of the server lookups. The quote one is also compared
// with the ServerType of the server list's entries in StartQuoteConnections, so it has to match
// the list's spelling.
constexpr char kDirectorySection[] = "CS";
constexpr char kQuoteSection[] = "QCS";
// The quote regions, in the order their servers are connected.
constexpr const char* kQuoteRegions[] = {"NA", "LA", "ASIA", "EUROPE", "OPT"};

// Resource ids of user-visible texts. The symbol limit text is formatted with two numbers, the
// symbols accepted and the symbols asked for, so a changed text must still take both in that
// order.
constexpr UINT kTextSymbolLimit = 6593;
constexpr UINT kTextSymbolLimitCaption = 6594;
constexpr UINT kTextConnectQuote = 6634;
constexpr UINT kTextConnectDirectory = 6635;
constexpr UINT kTextConnectOrderServer = 6636;
constexpr UINT kTextQuoteConnected = 6638;
constexpr UINT kTextServerSilent = 6665;
constexpr UINT kTextDirectoryConnected = 6669;
constexpr UINT kTextOrderServerConnected = 6670;

// The bit of the station's Features4 word that puts its order server on the TLS port.
constexpr std::uint32_t kSecureOrderServerBit = 0x2;
// A quote request sent by Rudorar itself.
constexpr int kStationQuoteRequest = 0x100;

// Suffixes of the markets the Sungard bridge serves, with the permission bit of each.
struct SSungardMarket {
  // Looked for anywhere in the destination, not just at its end.
  const char* suffix;
  std::uint32_t bit;
  // Tells which permission word the bit belongs to: Features3 if true, otherwise Features4. The
  // same bit value in the other word says nothing about this market.
  bool inFeatures3;
};
// Several suffixes may share one permission: .BB, .NA, .FP and .LI all test 0x10 of Features4, so
// they are granted or withheld together. Of these markets just .JP is read from Features3.
constexpr SSungardMarket kSungardMarkets[] = {
    {".AX", 0x400, false},     {".NK", 0x8000000, false}, {".NO", 0x20, false},
    {".OM", 0x800, false},     {".GR", 0x40, false},      {".PL", 0x1000, false},
    {".HK", 0x2000, false},    {".SH", 0x400000, false},  {".IE", 0x80, false},
    {".SM", 0x4000, false},    {".IM", 0x100, false},     {".SW", 0x8000, false},
    {".JP", 0x40000000, true}, {".SZ", 0x800000, false},  {".LN", 0x1, false},
    {".VI", 0x8, false},       {".MC", 0x2000000, false}, {".BB", 0x10, false},
    {".NA", 0x10, false},      {".FP", 0x10, false},      {".LI", 0x10, false},
};

// A subscription key's symbol: the text before its "@".
CString SymbolPart(const CString& key) {
  // "ABC@N" gives "ABC"; a key without "@" comes back whole.
  const int at = key.Find('@');
  return at < 0 ? key : key.Left(at);
}

// Best effort: a negative descriptor is skipped and a refused option goes unreported, so the
// connection carries on with the system's defaults.
void SetSocketOption(int fd, int level, int option, int value) {
  if (fd >= 0) ::setsockopt(fd, level, option, &value, sizeof value);
}

}  // namespace

// Settings keep the port as it was listed, and both the connect and the failure report pass it
// through here, so that the log names the port really dialled. Ports given on the command line are
// taken as they are.
unsigned CGlobal::AdjustOrderServerPort(unsigned port) const {
  if (CmdLine.ServerParams) return port;
  // Only ever up: a secure port from the list stays secure even where the older rule would
  // have moved the login (and its password) to the plain port.
  const bool secure = m_directoryMode || (StationCfg.Features4 & kSecureOrderServerBit) != 0;
  // A port already at or above the base is left alone, so the step is not added a second time.
  if (secure && port < kSecurePortBase) return port + kSecurePortStep;
  return port;
}

// Starts one attempt at the main connection; the outcome arrives later in OnConnectResult. An
// existing connection makes this a no-op, so a caller that wants another server must close the
// current one first. With reload the address is looked up anew; without it the one in Settings is
// used, which is how RetryDataSocket dials the server it has just moved on to.
void CGlobal::ConnectDataSocket(bool reload) {
  if (m_mainConnection) return;
  // Started before anything can fail, so that a missing address or a failed connect is tried again
  // too. The 6000 ms are also spelled out as "6 s" in the messages of OnReconnectTimer: change
  // them together.
  RestartTimer(kReconnectTimer, 6000);
  if (reload) {
    CString host;
    int port = 0;
    const bool found = LookupServerAddress(kDirectorySection, CString(), host, port);
    // Cleared after the lookup and even when it found nothing, so a refused address is not carried
    // into later attempts.
    m_refusedHost.Empty();
    m_refusedPort = 0;
    if (!found) {
      WriteLog("Missing CS connection parameters");
      AddLoginProgress("Missing CS connection parameters");
      return;
    }
    Settings.OrderServerHost = host;
    Settings.OrderServerPort = static_cast<unsigned>(port);
  }
  const CString host = Settings.OrderServerHost;
  const unsigned port = AdjustOrderServerPort(Settings.OrderServerPort);
  CString line;
  line.Format("ConnectDataSocket(%s:%u)", host.GetString(), port);
  WriteLog(line);
  AddLoginProgress(LoadResText(m_directoryMode ? kTextConnectDirectory : kTextConnectOrderServer));

  auto connection = std::make_unique<CDataSocket>(GetMainWnd(), false, false);
  // OnReconnectTimer reads this state to tell a server that never answered the connect from one
  // that is silent about the login.
  connection->SetState(LinkStates::ConnectPending);
  if (!connection->Connect(host, port)) {
    // Timer 1 tries again.
    ReportMainConnectFailure(connection->GetLastErrorText());
    // The local pointer destroys the failed connection and m_mainConnection stays empty; otherwise
    // the next attempt would return at its first line.
    return;
  }
  SetSocketOption(connection->GetSocket(), SOL_SOCKET, SO_RCVBUF, kMainBufferBytes);
  SetSocketOption(connection->GetSocket(), SOL_SOCKET, SO_SNDBUF, kMainBufferBytes);
  // Has to be renewed with each connection: the silence watch takes the later of this and the last
  // receipt, and an old value would count time from before this connection existed.
  m_mainConnectTime = GetClock().Now();
  m_mainConnection = std::move(connection);
  // A new session: the account list waits for its login reply and its station configuration.
  FrameHub.NotifyMainConnectionOpened();
}

// Reports only; closing or trying another server is left to the caller. It must run while
// m_directoryMode and Settings still describe the failed attempt, since the server's kind, host
// and port are read from them.
void CGlobal::ReportMainConnectFailure(const CString& reason) {
  CString line;
  line.Format("%s %s:%u: %s", m_directoryMode ? "Directory server" : "Order server",
              Settings.OrderServerHost.GetString(), AdjustOrderServerPort(Settings.OrderServerPort),
              reason.GetString());
  WriteLog(line);
  AddLoginProgress(line);
}

// Takes the end of a connect attempt, good or bad, for the main and the quote connections. The
// pointer is compared with the connections held now before it is used, so a late result for one
// already removed is ignored.
void CGlobal::OnConnectResult(void* connection, int error) {
  if (connection && connection == m_mainConnection.get()) {
    if (error != 0) {
      ReportMainConnectFailure(m_mainConnection->GetLastErrorText());
      // In directory mode the next server of the list is tried at once; an order server's failure
      // closes the connection with its reason instead.
      if (m_directoryMode) {
        RetryDataSocket();
      } else {
        CloseMainConnection(LogoutReason::ConnectFailed, -1, false, CString());
      }
      return;
    }
    CDataSocket& main = *m_mainConnection;
    // Turns off the delay with which TCP gathers small writes, so short messages leave at once.
    SetSocketOption(main.GetSocket(), IPPROTO_TCP, TCP_NODELAY, 1);
    main.SetState(LinkStates::Connected);
    // Decided by the port actually reached, not by the station's flags, so a port in the secure
    // range that came from the command line or the server list starts TLS as well.
    if (static_cast<unsigned>(main.GetPeerPort()) >= m_securePortBase) {
      // A secure port that cannot start TLS gets no login: the password never goes in the clear.
      SSL_CTX* tls = GetTlsContext();
      if (!tls || !main.StartSsl(tls)) {
        ReportMainConnectFailure("TLS could not start: " +
                                 (tls ? main.GetLastErrorText() : m_tlsError));
        if (m_directoryMode) {
          RetryDataSocket();
        } else {
          CloseMainConnection(LogoutReason::ConnectFailed, -1, false, CString());
        }
        return;
      }
    }
    CString line;
    line.Format("%s connected(%s:%d)", m_directoryMode ? "SCSD" : "CS",
                main.GetPeerIp().GetString(), main.GetPeerPort());
    WriteLog(line);
    AddLoginProgress(
        LoadResText(m_directoryMode ? kTextDirectoryConnected : kTextOrderServerConnected));
    SendLogin(&main, CString());
    return;
  }
  if (!IsQuoteConnection(connection)) return;
  auto* quote = static_cast<CSocketThread*>(connection);
  if (error != 0) {
    CString line;
    line.Format("Quote server %s:%d: %s", quote->GetPeerHost().GetString(), quote->GetPeerPort(),
                quote->GetLastErrorText().GetString());
    WriteLog(line);
    AddLoginProgress(line);
    // Destroys the object behind quote, so the log line above has to be complete before this.
    RemoveQuoteConnection(quote);
    ScheduleQuoteRetry();
    return;
  }
  // There may be no entry: ConnectQuoteSocket keeps a connection even when no unserved entry has
  // its address. Such a connection still identifies itself below.
  if (SOCKETINFO* entry = EntryOf(quote)) entry->Connected = true;
  // The retry delay falls back to its first value only when every entry is connected; one server
  // still away keeps the longer delay for all of them.
  if (AreQuoteConnectionsUp()) m_quoteRetryMs = kQuoteRetryFirstMs;
  CIdentifyMsg identify;
  identify.AddReason(MsgReasons::PropagateRegistration);
  identify.Encoding = '2';
  identify.Object = CmdLine.Pid;
  identify.Pid = CmdLine.Pid;
  identify.ProcessType = ProcessTypes::Rudorar;
  identify.ThreadId = static_cast<int>(GetCurrentThreadId());
  identify.LocalHostName = quote->GetComputerName();
  identify.LocalIp = quote->GetLocalIp();
  identify.LocalPort = quote->GetLocalPort();
  identify.Version = GetVersionNumber();
  identify.SuperUser = false;
  identify.CompressMsgs = true;
  CString line;
  line.Format("QCS connected(%s:%d)", quote->GetPeerHost().GetString(), quote->GetPeerPort());
  WriteLog(line);
  AddLoginProgress(LoadResText(kTextQuoteConnected));
  quote->Send(&identify);
}

// Finds out which kind of connection ended and hands it to that kind's clean-up. In the main,
// quote and local branches the log text is made first, because the address and error are read from
// the connection being given up.
void CGlobal::OnSocketClosed(void* connection, bool failed) {
  if (!connection) return;
  // The first trace of a lost connection would otherwise be the retry, seconds later.
  auto cause = [failed](const CString& error) {
    // An orderly close ignores any error text; a failure shows its text, or "it broke" when there
    // is none.
    if (!failed) return CString("the server closed it");
    return error.IsEmpty() ? CString("it broke") : error;
  };
  CString line;
  if (connection == m_mainConnection.get()) {
    line.Format("CS connection lost(%s:%d): %s", m_mainConnection->GetPeerIp().GetString(),
                m_mainConnection->GetPeerPort(),
                cause(m_mainConnection->GetLastErrorText()).GetString());
    WriteLog(line);
    CloseMainConnection(LogoutReason::Closed, -1, true, CString());
  } else if (IsQuoteConnection(connection)) {
    auto* quote = static_cast<CSocketThread*>(connection);
    line.Format("QCS connection lost(%s:%d): %s", quote->GetPeerHost().GetString(),
                quote->GetPeerPort(), cause(quote->GetLastErrorText()).GetString());
    WriteLog(line);
    RemoveQuoteConnection(quote);
    ScheduleQuoteRetry();
  } else if (connection == m_esignalConnection.get()) {
    // A bridge closed while the station ends is not started again: nothing would stop it.
    if (m_mainFrame) StartEsignalFeed();
  } else if (connection == m_sungardConnection.get()) {
    if (m_mainFrame) StartSungardFeed();
  } else if (IsLocalClient(connection)) {
    auto* local = static_cast<CDataSocket*>(connection);
    // A program that hung up needs no word; one the station gave up on (it took too long to
    // read what it was sent, say) does.
    if (failed) LogLocalClientDropped(*local);
    RemoveLocalClient(local);
  }
}

// Must be called before RemoveLocalClient, while the connection can still be read. Chunks left in
// its queue are taken as the sign of a program that reads too slowly, and the line says so.
void CGlobal::LogLocalClientDropped(const CDataSocket& connection) {
  const CString& error = connection.GetLastErrorText();
  CString line;
  line.Format("Local program dropped(%s:%d): %s%s", connection.GetPeerIp().GetString(),
              connection.GetPeerPort(), error.IsEmpty() ? "it broke" : error.GetString(),
              connection.GetQueuedChunks() > 0 ? " (it reads slower than the station sends)" : "");
  WriteLog(line);
}

// If there is no next server, nothing changes and the present connection stays. Otherwise the
// close must come first, because ConnectDataSocket does nothing while a connection exists, and
// false keeps it from replacing the newly chosen address by a lookup.
void CGlobal::RetryDataSocket() {
  if (!Settings.NextOrderServer()) return;
  CloseMainConnection(LogoutReason::NextDirectoryServer, -1, false, CString());
  ConnectDataSocket(false);
}

// Rebuilds the list of quote servers around the connections that still work. Healthy ones are
// noted, the list is made anew and claims those it can use, the unclaimed are removed, and just
// the entries left without a connection are dialled. With NA and ASIA healthy and a new list of NA
// and EUROPE, NA is reused, ASIA is removed and EUROPE is connected.
void CGlobal::StartQuoteConnections() {
  if (m_esignalMode) {
    OpenEsignalListenSocket();
    CString line;
    line.Format("eSignal listen port: %u", m_esignalListenPort);
    AddLoginProgress(line);
    RestartTimer(kQuoteStartTimer, 10000);
    m_quoteStart = true;
    StartEsignalFeed();
    return;
  }
  // A login retry keeps the quote servers that still answer: only what failed is made anew, and
  // a healthy connection is not dropped every few seconds while the order server is away.
  const std::set<CSocketThread*> healthy = HealthyQuoteConnections();
  // Holds copies of the strings, not pointers to the entries, because the entries go when the list
  // is cleared below.
  struct SKept {
    CSocketThread* connection;
    CString address, region, redirectedAddress;
    int port, redirectedPort;
  };
  std::vector<SKept> kept;
  for (const auto& entry : Settings.SocketInfoList) {
    if (healthy.count(entry->Connection) == 0) continue;
    kept.push_back({entry->Connection, entry->Address, entry->Region, entry->RedirectedAddress,
                    entry->Port, entry->RedirectedPort});
  }
  FlushMsgQueue(healthy);
  Settings.ClearSocketInfoList();
  int reused = 0;
  // A kept connection is taken over only if region, host and port all agree. Setting its pointer
  // to null marks it as claimed: a second entry with the same address cannot share it, and the
  // clean-up loop further down leaves it alone.
  auto addEntry = [this, &kept, &reused](const CString& host, int port, const CString& region) {
    auto entry = std::make_unique<SOCKETINFO>();
    entry->Address = host;
    entry->Port = port;
    entry->Region = region;
    for (SKept& k : kept) {
      if (!k.connection || k.region != region || k.address != host || k.port != port) continue;
      entry->Connection = k.connection;
      entry->Connected = true;
      entry->RedirectedAddress = k.redirectedAddress;
      entry->RedirectedPort = k.redirectedPort;
      k.connection = nullptr;
      ++reused;
      break;
    }
    Settings.SocketInfoList.push_back(std::move(entry));
  };
  if (CmdLine.ServerParams) {
    // Hosts and ports are paired by position; a surplus on either side is dropped, so three hosts
    // with two ports make two entries.
    const std::size_t n =
        std::min(CmdLine.QuoteServerHosts.size(), CmdLine.QuoteServerPorts.size());
    for (std::size_t i = 0; i < n; ++i) {
      addEntry(CmdLine.QuoteServerHosts[i], CmdLine.QuoteServerPorts[i], CString());
    }
  } else {
    // Without a server list this stays empty, and no region gets an entry.
    std::set<CString> present;
    if (m_serverList) {
      for (const auto& item : m_serverList->LoginServers) {
        if (item->ServerType == kQuoteSection) present.insert(item->Region);
      }
    }
    for (const char* region : kQuoteRegions) {
      if (!present.count(region)) continue;
      if (CString(region) == "OPT" && !IsOptionsOeAllowed()) continue;
      // The region's server that still answers, while the lookup could pick it again.
      const auto same = std::find_if(kept.begin(), kept.end(), [&](const SKept& k) {
        return k.connection && k.region == region &&
               IsQuoteServerOffered(region, k.address, k.port);
      });
      CString host;
      int port = 0;
      if (same != kept.end()) {
        addEntry(same->address, same->port, region);
      } else if (LookupServerAddress(kQuoteSection, region, host, port)) {
        addEntry(host, port, region);
      }
    }
    // Cleared only after the last region, since IsQuoteServerOffered reads the avoided address for
    // each of them.
    m_avoidedHost.Empty();
    m_avoidedPort = 0;
  }
  for (const SKept& k : kept) {
    // A healthy connection that no entry claimed would otherwise stay open and routed with nothing
    // in the list to account for it.
    if (k.connection) RemoveQuoteConnection(k.connection);
  }
  FrameHub.ResetRegisteredQuoteServers(reused);
  RestartTimer(kQuoteStartTimer, 10000);
  // While this is set, OnReconnectTimer leaves the order server alone and no quote retry is
  // scheduled.
  m_quoteStart = true;
  if (Settings.SocketInfoList.empty()) {
    // Otherwise the ten seconds until the order server's turn pass without a word.
    const CString line = CString(CmdLine.ServerParams ? "No quote server given (/Qcs:host:port)"
                                                      : "The server list names no quote server") +
                         ": no quotes this session; the order server follows in 10 s";
    WriteLog(line);
    AddLoginProgress(line);
    return;
  }
  // The empty list has returned above; otherwise 0 of 0 would pass here as everything reused.
  if (reused == static_cast<int>(Settings.SocketInfoList.size())) {
    // No register message is coming: the quote side is ready now, and the order server follows.
    CString line;
    line.Format("Quote servers still connected (%d): the order server follows", reused);
    WriteLog(line);
    FrameHub.RefreshAllWindows();
    return;
  }
  // The list may change while connecting (a failed connect removes nothing from it, but stay
  // safe): walk the entries by index.
  std::vector<std::pair<CString, int>> targets;
  for (const auto& entry : Settings.SocketInfoList) {
    if (!entry->Connection) targets.emplace_back(entry->Address, entry->Port);
  }
  for (const auto& [host, port] : targets) ConnectQuoteSocket(host, port, nullptr);
}

// Gives borrowed pointers, good until RemoveQuoteConnection destroys the connection. Membership in
// m_quoteRoutes is the proof that a server has announced what it serves, so an entry that is
// merely connected does not count.
std::set<CSocketThread*> CGlobal::HealthyQuoteConnections() const {
  std::set<CSocketThread*> healthy;
  if (m_esignalMode) return healthy;
  std::set<CSocketThread*> routed;
  for (const auto& [name, connections] : m_quoteRoutes) {
    routed.insert(connections.begin(), connections.end());
  }
  for (const auto& entry : Settings.SocketInfoList) {
    CSocketThread* connection = entry->Connection;
    // Up, with what it serves announced: a connection still starting is simply made again.
    if (entry->Connected && connection && routed.count(connection) != 0 &&
        connection->GetState() != LinkStates::Bad && IsQuoteConnection(connection)) {
      healthy.insert(connection);
    }
  }
  return healthy;
}

// Says whether a kept server is still a possible choice. A server chosen for the region is the
// only one accepted; without one, any of the region's candidates will do, given the avoided
// address.
bool CGlobal::IsQuoteServerOffered(const CString& region, const CString& host, int port) const {
  auto chosen = m_chosenServers.find(region);
  if (chosen != m_chosenServers.end() && !chosen->second.first.IsEmpty()) {
    return chosen->second.first == host && chosen->second.second == port;
  }
  for (const CLoginServerItem* item :
       ServerCandidates(kQuoteSection, region, m_avoidedHost, m_avoidedPort)) {
    if (item->Ip == host && item->Port == port) return true;
  }
  return false;
}

// The pointer belongs to the list and is void once the list is cleared.
SOCKETINFO* CGlobal::EntryOf(CSocketThread* connection) {
  if (!connection) return nullptr;
  for (auto& entry : Settings.SocketInfoList) {
    if (entry->Connection == connection) return entry.get();
  }
  return nullptr;
}

// Creates the connection, gives it to the first matching entry without one, and keeps it in
// m_quoteConnections, which owns it; the entry just borrows the pointer. Two entries with the same
// address are therefore served by two calls, one each.
void CGlobal::ConnectQuoteSocket(const CString& host, int port, CSocketThread* old) {
  if (m_esignalMode) return;
  CString line;
  line.Format("ConnectQuoteSocket(%s:%d)", host.GetString(), port);
  WriteLog(line);
  AddLoginProgress(LoadResText(kTextConnectQuote));
  auto connection = std::make_unique<CSocketThread>(GetMainWnd(), this);
  // The new object already exists here, so it cannot have the old one's address, and a late notice
  // about the old pointer does not match the new connection.
  if (old && IsQuoteConnection(old)) RemoveQuoteConnection(old);
  // The entry stays without a connection, which is what a later ReconnectQuoteSockets looks for.
  if (!connection->Connect(host, static_cast<unsigned>(port))) return;
  // The entry this connection serves: the first not yet served with this address.
  for (auto& entry : Settings.SocketInfoList) {
    const bool same = (entry->Address == host && entry->Port == port) ||
                      (entry->RedirectedAddress == host && entry->RedirectedPort == port);
    if (same && !entry->Connection) {
      entry->Connection = connection.get();
      break;
    }
  }
  m_quoteConnections.push_back(std::move(connection));
}

// With onlyLost, just the entries that have no connection at all are dialled; without it, attempts
// still under way are replaced too. An entry with a region may get a different server from the
// lookup, while one from the command line has no region and keeps its address.
void CGlobal::ReconnectQuoteSockets(bool onlyLost) {
  if (m_esignalMode) return;
  std::vector<SOCKETINFO*> entries;
  for (auto& entry : Settings.SocketInfoList) entries.push_back(entry.get());
  for (SOCKETINFO* entry : entries) {
    if (entry->Connected || (onlyLost && entry->Connection)) continue;
    if (!entry->Region.IsEmpty()) {
      CString host;
      int port = 0;
      // Leaves the entry as it was, including an attempt still under way.
      if (!LookupServerAddress(kQuoteSection, entry->Region, host, port)) continue;
      entry->Address = host;
      entry->Port = port;
      entry->RedirectedAddress.Empty();
      entry->RedirectedPort = 0;
    }
    CSocketThread* old = entry->Connection;
    // Must be cleared before the call, which gives the new connection only to an entry that has
    // none.
    entry->Connection = nullptr;
    ConnectQuoteSocket(entry->Address, entry->Port, old);
  }
  // The avoided address outlasts a quick retry and is forgotten after a full round.
  if (onlyLost) return;
  m_avoidedHost.Empty();
  m_avoidedPort = 0;
}

// An empty list counts as up, so a session without quote servers triggers no reconnecting.
bool CGlobal::AreQuoteConnectionsUp() const {
  return std::all_of(Settings.SocketInfoList.begin(), Settings.SocketInfoList.end(),
                     [](const auto& entry) { return entry->Connected; });
}

// Compares addresses without touching the object, so it may be asked about a pointer whose
// connection is already gone.
bool CGlobal::IsQuoteConnection(const void* connection) const {
  if (!connection) return false;
  return std::any_of(m_quoteConnections.begin(), m_quoteConnections.end(),
                     [connection](const auto& c) { return c.get() == connection; });
}

// Ends a quote connection and clears the references to it in the routes, the server entry and the
// received messages. The connection is destroyed on return, so the caller may not use the pointer
// again; an unknown pointer does nothing.
void CGlobal::RemoveQuoteConnection(CSocketThread* connection, int) {
  if (!connection) return;
  auto it = std::find_if(m_quoteConnections.begin(), m_quoteConnections.end(),
                         [connection](const auto& c) { return c.get() == connection; });
  if (it == m_quoteConnections.end()) return;
  std::unique_ptr<CSocketThread> owned = std::move(*it);
  m_quoteConnections.erase(it);
  for (auto route = m_quoteRoutes.begin(); route != m_quoteRoutes.end();) {
    std::erase(route->second, connection);
    // An emptied route is erased, not kept: SendToQuoteServer returns false for a missing route,
    // but would report true for an empty one after sending nothing.
    route = route->second.empty() ? m_quoteRoutes.erase(route) : std::next(route);
  }
  if (SOCKETINFO* entry = EntryOf(connection)) {
    entry->Connected = false;
    entry->Connection = nullptr;
  }
  // Its worker stops before the connection goes; messages it queued stay, without it.
  for (SReceivedPair& pair : m_takenAhead) {
    if (pair.connection == connection) pair.connection = nullptr;
  }
  m_receivedQueue.ForgetConnection(connection);
  owned.reset();
  // Repeated because the worker could still queue messages between the first pass and its stop in
  // the line above.
  m_receivedQueue.ForgetConnection(connection);
}

// A connection is listed once per destination however often it is announced; a duplicate would
// send each request to it twice.
void CGlobal::AddQuoteRoute(const CString& destination, CSocketThread* connection) {
  if (!connection || destination.IsEmpty()) return;
  std::vector<CSocketThread*>& list = m_quoteRoutes[destination];
  if (std::find(list.begin(), list.end(), connection) == list.end()) list.push_back(connection);
}

// Looks up without adding, so asking about an unknown destination creates no empty route. The
// pointer is good only until the routes change.
const std::vector<CSocketThread*>* CGlobal::FindQuoteRoute(const CString& destination) const {
  auto it = m_quoteRoutes.find(destination);
  return it == m_quoteRoutes.end() ? nullptr : &it->second;
}

// Before the login is through, only login and logout messages pass; a ping, for example, is turned
// away with false. Symbols are converted in the caller's own message.
bool CGlobal::SendToServer(CBaseMsg* msg) {
  if (!msg || !m_mainConnection) return false;
  const bool sessionMsg = msg->MsgType == MsgTypes::LoginMsg || msg->MsgType == MsgTypes::LogoutMsg;
  if (!m_loggedIn && !sessionMsg) return false;
  ConvertMsgSymbols(msg);
  return m_mainConnection->Send(msg, false);
}

// Picks the target in a fixed order: the bridge that replaces the quote servers in its mode, then
// the market bridge for permitted 'E' requests, then the destination's route. True means that a
// way was chosen, not that the message arrived; in the first mode it is returned even with no
// connection present.
bool CGlobal::SendToQuoteServer(CBaseMsg* msg, const CString& destination, int threadId,
                                bool convert) {
  if (!msg) return false;
  if (convert) ConvertMsgSymbols(msg);
  if (msg->MsgType == MsgTypes::QuoteRqstMsg) {
    static_cast<CQuoteRqstMsg*>(msg)->SpecialInst |= kStationQuoteRequest;
  }
  auto sendOn = [msg, threadId](CSocketThread* connection) {
    connection->StampRouting(msg);
    // Set after StampRouting, so the caller's number is the one that stands when the message is
    // sent.
    msg->SourceThreadId = threadId;
    connection->Send(msg);
  };
  if (m_esignalMode) {
    if (m_esignalConnection) sendOn(m_esignalConnection.get());
    return true;
  }
  if (m_sungardConnection && msg->Instrument == 'E') {
    for (const SSungardMarket& market : kSungardMarkets) {
      // A destination with ".HK" needs 0x2000 in Features4. Without that bit the search runs to
      // its end and the request goes on to the ordinary route below.
      if (destination.Find(market.suffix) < 0) continue;
      const std::uint32_t word = market.inFeatures3 ? StationCfg.Features3 : StationCfg.Features4;
      if ((word & market.bit) != 0) {
        sendOn(m_sungardConnection.get());
        return true;
      }
    }
  }
  const std::vector<CSocketThread*>* route = FindQuoteRoute(destination);
  if (!route) return false;
  // A send that fails marks its connection Bad; the connection's close removes it later.
  const std::vector<CSocketThread*> targets = *route;
  for (CSocketThread* connection : targets) sendOn(connection);
  return true;
}

// Rewrites the request in place: its symbols are taken out and those allowed are added back. With
// a limit of 100, 90 registered and 8 recent symbols, five new ones run as follows: 98 and 99 are
// below the limit, so two are added; at 100 the other three are refused, and the message shows 2
// of 5.
void CGlobal::EnforceQuoteLimit(CQuoteRqstMsg& request, CWnd* parent) {
  if (!HasQuoteLimit()) return;
  // What windows and local programs already receive costs nothing more.
  std::unordered_set<CString> registered;
  registered.reserve(10007);
  auto note = [&registered](const CString& key) {
    // Keys with "@O" are not counted, and the loop over the request lets them through without a
    // charge.
    if (key.Find("@O") >= 0) return;
    registered.insert(SymbolPart(key));
  };
  for (const auto& [key, entries] : Cache.RegTable.GetEntries()) {
    for (const auto& entry : entries) {
      if (entry->MsgType == MsgTypes::QuoteMsg && entry->LiveCount > 0) note(key);
    }
  }
  for (const auto& [key, types] : Cache.OldRegistration.GetEntries()) {
    for (const auto& type : types) {
      if (type->MsgType == MsgTypes::QuoteMsg) note(key);
    }
  }
  std::unordered_map<CString, OrvTime>& recent = Cache.GetQuoteRequestTimes();
  const OrvTime now = GetClock().Now();
  // A negative limit becomes 0; converted to the unsigned type directly, it would be a huge number
  // and limit nothing.
  const std::size_t limit = static_cast<std::size_t>(std::max(0, GetQuoteSymbolLimit()));
  int added = 0;
  int refused = 0;
  for (const CString& sym : request.TakeSyms()) {
    const CString key = SymbolPart(sym);
    bool keep = registered.count(key) != 0 || sym.Find("@O") >= 0;
    if (!keep) {
      if (auto it = recent.find(key); it != recent.end()) {
        // A recent symbol renews its time and is not charged again. This also covers a symbol that
        // appears twice in one request: the first use records it, the second finds it here.
        it->second = now;
        keep = true;
      } else if (registered.size() + recent.size() < limit) {
        recent[key] = now;
        ++added;
        keep = true;
      } else {
        ++refused;
      }
    }
    // Adds the full key, not the shortened one used for counting, so the part after "@" is kept.
    if (keep) request.AddSym(sym, "");
  }
  if (refused == 0) return;
  HWND owner = parent ? parent->GetSafeHwnd() : GetMainWnd();
  XMessageBox(owner, FormatResText(kTextSymbolLimit, added, added + refused),
              LoadResText(kTextSymbolLimitCaption), MB_OK | MB_ICONWARNING, nullptr);
}

// Goes by the connections, not the routes, so a server that has not announced anything gets the
// message too.
void CGlobal::SendToAllQuoteConnections(CBaseMsg* msg) {
  if (!msg) return;
  for (auto& connection : m_quoteConnections) connection->Send(msg);
}

// Pings the servers, then judges the main connection by how long it has been silent: beyond the
// longer limit it is closed, beyond the shorter one the session state becomes 2, and fresh data
// brings it back to 1.
void CGlobal::OnPingTimer() {
  const OrvTime now = GetClock().Now();
  CPingMsg ping;
  for (auto& connection : m_quoteConnections) connection->Send(&ping);
  SendToServer(&ping);
  if (m_mainConnection) {
    // A connection that has received nothing yet counts from its connect.
    const OrvTime last = std::max(m_mainConnection->GetLastReceiveTime(), m_mainConnectTime);
    const OrvTime silent = now - last;
    if (silent > kLostAfterSeconds) {
      CString line;
      line.Format("CS connection lost(%s:%d): nothing received for %lld s",
                  m_mainConnection->GetPeerIp().GetString(), m_mainConnection->GetPeerPort(),
                  static_cast<long long>(silent));
      WriteLog(line);
      CloseMainConnection(LogoutReason::Silent, -1, true, LoadResText(kTextServerSilent));
    } else if (silent > kLateAfterSeconds) {
      m_sessionState = 2;
    } else if (silent >= 0 && m_sessionState == 2 && m_loggedIn) {
      m_sessionState = 1;
    }
  }
  RunIdleOnce();
}

// Runs when the six seconds of an attempt are over. Only the Ok state counts as success; a link
// that is merely connected is given up, and the login starts again from the beginning.
void CGlobal::OnReconnectTimer() {
  const bool inService = m_mainConnection && m_mainConnection->GetState() == LinkStates::Ok;
  if (inService) return;
  // A server that said nothing is a reason too: the next attempt is no surprise in the log.
  const auto reportSilence = [this] {
    if (!m_mainConnection) return;
    if (m_mainConnection->GetState() == LinkStates::ConnectPending) {
      ReportMainConnectFailure("no answer within 6 s");
    } else if (m_mainConnection->IsSsl() && !m_mainConnection->IsHandshakeDone()) {
      ReportMainConnectFailure("the TLS handshake got no answer within 6 s");
    } else if (m_mainConnection->GetState() == LinkStates::Connected) {
      ReportMainConnectFailure("the login got no answer within 6 s");
    }
  };
  if (m_directoryMode) {
    reportSilence();
    RetryDataSocket();
    return;
  }
  // The quote side is still starting; its timer opens the order server's connection.
  if (m_quoteStart) return;
  // Has to precede the close, since it reads the state of the connection being given up.
  reportSilence();
  CloseMainConnection(LogoutReason::ReconnectTimer, -1, true, CString());
  // The quote servers that answer stay for the next login (StartQuoteConnections).
  FlushMsgQueue(HealthyQuoteConnections());
  FrameHub.ResetCacheAndNotify();
  m_quoteReconnect = false;
  StartLoginProcess();
}

// Serves two phases. During the quote start it ends the wait for the servers and refreshes the
// windows; later, while the session is in service, it reconnects if an entry is down.
void CGlobal::OnQuoteStartTimer() {
  if (m_quoteStart) {
    FrameHub.RefreshAllWindows();
    m_quoteReconnect = true;
    return;
  }
  if (IsQuoteSideInService() && !AreQuoteConnectionsUp()) {
    m_quoteReconnect = true;
    ReconnectQuoteSockets();
  }
}

// Requires the order server's session as well, so quote connections lost during a login are not
// retried singly; StartQuoteConnections makes them anew.
bool CGlobal::IsQuoteSideInService() const {
  const bool inService = m_mainConnection && m_mainConnection->GetState() == LinkStates::Ok;
  return !m_directoryMode && !m_esignalMode && !m_quoteStart && inService;
}

// Uses the present delay and then doubles it, so a first delay d is followed by 2d and 4d up to
// the longest. There is one timer for all quote servers: a second loss restarts the wait and
// doubles the delay again.
void CGlobal::ScheduleQuoteRetry() {
  if (!IsQuoteSideInService()) return;
  RestartTimer(kQuoteRetryTimer, m_quoteRetryMs);
  // A server still away is asked less often, but never as seldom as the ten-second check.
  m_quoteRetryMs = std::min(m_quoteRetryMs * 2, kQuoteRetryLongestMs);
}

void CGlobal::OnQuoteRetryTimer() {
  // Stopped first so that it fires once per schedule; a further failed attempt schedules it anew.
  StopTimer(kQuoteRetryTimer);
  if (!IsQuoteSideInService() || AreQuoteConnectionsUp()) return;
  m_quoteReconnect = true;
  // True limits the round to entries without a connection, so attempts still under way are not cut
  // off.
  ReconnectQuoteSockets(true);
}
