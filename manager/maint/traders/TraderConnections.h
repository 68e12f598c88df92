#pragma once
// The servers a trader logs in to, as the connections page shows them: the order servers and
// the quote servers of five regions, each a list of host and port kept in address order, the
// saved defaults of a new trader in one text per list, and the entries the lists make again.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "msglib/marketdata/LoginServerItem.h"
#include "platform/base/String.h"

namespace TraderEdit {

constexpr int kServerListCount = 6;
// The order servers' list; the quote servers' lists follow in region order.
constexpr int kOrderServerList = 0;

struct SServerRow {
  CString host;
  int port = 0;
  bool operator==(const SServerRow&) const = default;
};
using ServerRows = std::vector<SServerRow>;
using ServerLists = std::array<ServerRows, kServerListCount>;

// The region a quote list holds ("NA", "LA", ...); empty for the order servers.
const char* ServerRegion(int list);
// The defaults key of a list ("CS_", "QCS_NA", ...).
CString ServerDefaultsKey(int list);

// A dotted IPv4 text as a number, most significant byte first; 0 for any other text. Host names
// are not looked up here: this runs on the window's thread.
std::uint32_t DottedAddress(const CString& host);

// The looked-up address of a host given by name, 0 while unknown.
using HostAddressOf = std::function<std::uint32_t(const CString& host)>;

// Address order, a name by its looked-up address; names whose address is not known yet follow
// the addresses, by their text.
void SortServerRows(ServerRows& rows, const HostAddressOf& addressOf = {});

// The entries split into the page's lists: an entry of `orderType` goes to the order servers
// whatever its region, the others by their region; an entry of no listed region is not shown.
ServerLists SplitServers(std::span<const std::unique_ptr<CLoginServerItem>> entries,
                         const CString& orderType);
// One entry per row, list by list: the order servers as "CS" without a region, the others as
// "QCS" of their list's region.
std::vector<std::unique_ptr<CLoginServerItem>> BuildServers(const ServerLists& lists);

// "host:port," for each row.
CString FormatServerDefaults(const ServerRows& rows);
// The rows of a saved text, sorted: a piece without a port takes the port before it (0 at
// first), an empty piece adds nothing, a host longer than a record's field is cut to it, and a
// piece without a host is skipped.
ServerRows ParseServerDefaults(const CString& text);

// Whether `rows`, except the row at `skip` (-1 none), hold this address and port.
bool HasServer(const ServerRows& rows, std::uint32_t address, int port, int skip);
CString FormatDotted(std::uint32_t address);

}  // namespace TraderEdit
