/*
 * Converts the servers a trader logs in to between three forms: login entries, rows of host and
 * port split over fixed lists, and one saved text per list. The list index ties them together,
 * since it picks the region, the defaults key and the server type. SplitServers and
 * ParseServerDefaults both hand back rows already put in order by SortServerRows, which ranks them
 * by the number DottedAddress makes of a host. BuildServers and FormatServerDefaults go the other
 * way and keep the order they are given.
 */
#include "manager/maint/traders/TraderConnections.h"

#include <algorithm>
#include <cstdlib>

namespace TraderEdit {

namespace {

// The position is the list number. Index 0 has no region, so the search in SplitServers starts at
// 1 and an entry with an empty region matches nothing.
constexpr const char* kServerRegions[kServerListCount] = {"", "NA", "LA", "ASIA", "EUROPE", "OPT"};
// The host field of a server record.
constexpr int kServerHostChars = 51;

}  // namespace

const char* ServerRegion(int list) {
  return list >= 0 && list < kServerListCount ? kServerRegions[list] : "";
}

CString ServerDefaultsKey(int list) {
  CString key = list == kOrderServerList ? "CS" : "QCS";
  key += '_';
  key += ServerRegion(list);
  return key;
}

std::uint32_t DottedAddress(const CString& host) {
  std::uint32_t address = 0;
  const char* text = host.GetString();
  for (int part = 0; part < 4; ++part) {
    if (part > 0 && *text++ != '.') return 0;
    if (*text < '0' || *text > '9') return 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (value > 255 || end - text > 3) return 0;
    address = (address << 8) | static_cast<std::uint32_t>(value);
    text = end;
  }
  return *text == '\0' ? address : 0;
}

CString FormatDotted(std::uint32_t address) {
  CString text;
  text.Format("%u.%u.%u.%u", (address >> 24) & 0xFF, (address >> 16) & 0xFF, (address >> 8) & 0xFF,
              address & 0xFF);
  return text;
}

// The lookup runs inside the comparison, so a host may be asked for many times in one sort;
// addressOf has to be quick.
void SortServerRows(ServerRows& rows, const HostAddressOf& addressOf) {
  const auto address = [&](const CString& host) {
    const std::uint32_t dotted = DottedAddress(host);
    return dotted != 0 || !addressOf ? dotted : addressOf(host);
  };
  std::stable_sort(rows.begin(), rows.end(), [&](const SServerRow& a, const SServerRow& b) {
    const std::uint32_t left = address(a.host);
    const std::uint32_t right = address(b.host);
    if ((left == 0) != (right == 0)) return left != 0;
    return left != 0 ? left < right : a.host < b.host;
  });
}

ServerLists SplitServers(std::span<const std::unique_ptr<CLoginServerItem>> entries,
                         const CString& orderType) {
  ServerLists lists;
  for (const auto& entry : entries) {
    if (!entry) continue;
    int list = -1;
    if (entry->ServerType == orderType) {
      list = kOrderServerList;
    } else {
      for (int region = 1; region < kServerListCount; ++region) {
        if (entry->Region == kServerRegions[region]) list = region;
      }
    }
    if (list >= 0) lists[static_cast<std::size_t>(list)].push_back({entry->Ip, entry->Port});
  }
  for (ServerRows& rows : lists) SortServerRows(rows);
  return lists;
}

// The order servers get an empty region, so SplitServers puts them back in list 0 only when its
// orderType equals "CS".
std::vector<std::unique_ptr<CLoginServerItem>> BuildServers(const ServerLists& lists) {
  std::vector<std::unique_ptr<CLoginServerItem>> entries;
  for (int list = 0; list < kServerListCount; ++list) {
    for (const SServerRow& row : lists[static_cast<std::size_t>(list)]) {
      auto entry = std::make_unique<CLoginServerItem>();
      entry->ServerType = list == kOrderServerList ? "CS" : "QCS";
      entry->Region = kServerRegions[list];
      entry->Ip = row.host;
      entry->Port = row.port;
      entries.push_back(std::move(entry));
    }
  }
  return entries;
}

CString FormatServerDefaults(const ServerRows& rows) {
  CString text;
  for (const SServerRow& row : rows) text.AppendFormat("%s:%d,", row.host.GetString(), row.port);
  return text;
}

// The port lives outside the loop so that it carries over: "a:4000,b,:5,c" gives a, b and c all
// port 4000, because ":5" is skipped before its port is read. The comma FormatServerDefaults
// leaves at the end adds no row.
ServerRows ParseServerDefaults(const CString& text) {
  ServerRows rows;
  int port = 0;
  int start = 0;
  while (start < text.GetLength()) {
    int end = text.Find(',', start);
    if (end < 0) end = text.GetLength();
    const CString piece = text.Mid(start, end - start);
    start = end + 1;
    const int colon = piece.Find(':');
    CString host = colon < 0 ? piece : piece.Left(colon);
    if (host.IsEmpty()) continue;
    host = host.LeftWhole(kServerHostChars);
    if (colon >= 0) {
      const char* digits = piece.GetString() + colon + 1;
      char* after = nullptr;
      const long value = std::strtol(digits, &after, 10);
      if (after != digits) port = static_cast<int>(value);
    }
    rows.push_back({host, port});
  }
  SortServerRows(rows);
  return rows;
}

// Hosts are compared as text with the dotted form, so a row kept by host name does not match its
// address.
bool HasServer(const ServerRows& rows, std::uint32_t address, int port, int skip) {
  const CString host = FormatDotted(address);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (static_cast<int>(i) != skip && rows[i].host == host && rows[i].port == port) return true;
  }
  return false;
}

}  // namespace TraderEdit
