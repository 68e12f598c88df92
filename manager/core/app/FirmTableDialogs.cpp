/*
 * Shows the firm's tables, one dialog each, on the common base CFirmTableDlg, which takes the
 * columns as a text id or, with id 0, a literal caption. Load either fills the rows from the cache
 * or sends a request whose answer comes back later through TakeReply; the commission dialog does
 * both. Tick sizes, broker codes and interest rates need no reply to fill their lists. The
 * interest rates are also sent back to the server, from OnOK. Each TakeReply that casts its
 * message does so unchecked, so it must be handed only the reply type it names.
 */
#include "manager/core/app/FirmTableDialogs.h"

#include <algorithm>

#include "guilib/NumberText.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/services/CodeTexts.h"
#include "manager/core/session/Global.h"
#include "msglib/admin/CommMsgs.h"
#include "msglib/admin/InterestRateMsgs.h"
#include "msglib/admin/PropDestMsgs.h"
#include "msglib/admin/StationItem.h"
#include "msglib/admin/StationListMsgs.h"
#include "msglib/orders/AcctAllocMsgs.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/wrappers/ListCtrl.h"
#include "utility/DateTimeText.h"

namespace {

// Numbers of the firm's tables as the supervisor typed them: no grouping, 0 an empty cell.
CString TableNumber(double value) { return value == 0 ? CString() : DoubleToString(value, false); }

}  // namespace

// ---- Tick sizes -------------------------------------------------------------------------------

CTickSizeDlg::CTickSizeDlg(CGlobal& global)
    : CFirmTableDlg(global, kTemplate, kList,
                    {{6204, nullptr, LVCFMT_CENTER, 1},
                     {7473, nullptr, LVCFMT_RIGHT, 3},
                     {7469, nullptr, LVCFMT_RIGHT, 2}}) {}

// Gathers pointers to the rows of all markets before sorting, because the order spans the separate
// tables. The cache keeps ownership; the list receives formatted text only.
void CTickSizeDlg::Load() {
  std::vector<const CTickSizeRow*> rows;
  for (const auto& [market, table] : m_global.Cache.GetTickSizeTables()) {
    for (const auto& row : table) rows.push_back(row.get());
  }
  // By market, then by bound, the unbounded step last in its market.
  std::stable_sort(rows.begin(), rows.end(), [](const CTickSizeRow* a, const CTickSizeRow* b) {
    // The market is compared first so that each market's steps stay together.
    if (a->Market != b->Market) return a->Market < b->Market;
    // Reached only within one market. If just one of the two rows is unbounded, the bounded one
    // goes first, so bounds 5, none and 1 are listed as 1, 5, none, and an unbounded row's
    // UpperBound is never weighed against a real bound.
    if (a->IsUnbounded() != b->IsUnbounded()) return b->IsUnbounded();
    return a->UpperBound < b->UpperBound;
  });
  for (const CTickSizeRow* row : rows) {
    const CString bound = row->IsUnbounded()
                              ? LoadResText(7472)
                              : m_global.FormatNumberGrouped(row->UpperBound, 0, 6, true);
    AddRow({row->Market, bound, m_global.FormatNumberGrouped(row->Tick, 0, 6, true)});
  }
}

// ---- Broker codes -----------------------------------------------------------------------------

CBrokerCodeListDlg::CBrokerCodeListDlg(CGlobal& global)
    : CFirmTableDlg(global, kTemplate, kList,
                    {{6204, nullptr, LVCFMT_LEFT, 1},
                     {5722, nullptr, LVCFMT_RIGHT, 2},
                     {5721, nullptr, LVCFMT_LEFT, 5}}) {}

void CBrokerCodeListDlg::Load() {
  // The entries are copied because the cache's own order is not by name. Both calls have to return
  // the same container, as the two iterators must form one range.
  std::vector<std::pair<CString, CString>> entries(m_global.Cache.GetBrokerNames().begin(),
                                                   m_global.Cache.GetBrokerNames().end());
  // By the broker's name, as the list is kept.
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.second < b.second; });
  for (const auto& [key, name] : entries) {
    // The cache keys a code by its market: "market_code".
    const int split = key.Find('_');
    // The key is cut at its first underscore, so a code may contain further ones: "N_AB_1" gives
    // market "N" and code "AB_1".
    AddRow({key.Left(split), key.Mid(split + 1), name});
  }
}

// ---- Traders' login status --------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CLoginStatusMaintDlg, CFirmTableDlg)
ON_COMMAND(CLoginStatusMaintDlg::kRefresh, OnRefresh)
END_MESSAGE_MAP()

CLoginStatusMaintDlg::CLoginStatusMaintDlg(CGlobal& global)
    : CFirmTableDlg(global, kTemplate, kList,
                    {{3729, nullptr, LVCFMT_LEFT, 9},
                     {4541, nullptr, LVCFMT_LEFT, 9},
                     {6923, nullptr, LVCFMT_LEFT, 7},
                     {6924, nullptr, LVCFMT_LEFT, 14},
                     {0, "Online", LVCFMT_CENTER, 5},
                     {6928, nullptr, LVCFMT_LEFT, 8},
                     {6929, nullptr, LVCFMT_RIGHT, 5}}) {}

// The rows and the logged-in total are reset together, since TakeReply adds to both for each page
// of stations. The empty name starts the list from its beginning.
void CLoginStatusMaintDlg::Load() {
  ClearRows();
  m_loggedIn = 0;
  RequestStationList(CString());
}

// `lastStation` is the place to go on from: the last station of the page before, or empty for the
// first page.
void CLoginStatusMaintDlg::RequestStationList(const CString& lastStation) {
  CStationListRqstMsg request;
  request.Station = m_global.GetUserId();
  request.LastStation = lastStation;
  request.Flags |= 0x1;
  request.MsgVersion = 502;
  SendOnMainConnection(m_global, request);
}

// Takes one page of stations, adds its rows to those already shown and asks for the next page if
// there may be one. Replies for another user's request are ignored.
void CLoginStatusMaintDlg::TakeReply(CBaseMsg& message) {
  auto& reply = static_cast<CStationListRplyMsg&>(message);
  if (reply.Station != m_global.GetUserId()) return;
  // A manager sees the traders only.
  const bool tradersOnly = m_global.GetLoginStationType() == 'M';
  CString last;
  for (const auto& station : reply.Stations) {
    if (!station) continue;
    // Noted before the filter below, so that the next page starts after the last station received.
    // Taken after it, a page ending in hidden stations would be continued from an earlier trader
    // and list some stations again.
    last = station->Station;
    if (tradersOnly && station->StationType != 'T') continue;
    // An empty login time and this fixed one both count as never logged in and leave the cell
    // blank.
    const bool never = station->LoginTime.IsEmpty() || station->LoginTime == "20000101000000";
    const CString since =
        never ? CString()
              : ToDateDisplay(station->LoginTime) + " " + ToTimeDisplay(station->LoginTime);
    // A station that never connected has no port to show.
    CString port;
    if (station->CsPort != 0) port.Format("%d", station->CsPort);
    AddRow({station->Station, CCodeTexts::StationTypeText(station->StationType),
            VersionNumberToText(station->Version), since,
            station->LoggedIn ? LoadResText(6603) : CString(), station->CsHost, port});
    // Counts only stations that got a row, so the two totals under the list cover the same set.
    if (station->LoggedIn) ++m_loggedIn;
  }
  // Both totals are refreshed after each page, so they grow while the list is still loading.
  SetDlgItemInt(kRowCount, GetRowCount());
  SetDlgItemInt(kLoggedInCount, m_loggedIn);
  // An item count that reaches RecordCnt is taken as a sign that more may follow. A lower count or
  // an empty reply ends the chain of requests.
  if (!reply.Stations.empty() && reply.GetStationItemCount() >= reply.RecordCnt) {
    RequestStationList(last);
  }
}

// ---- Account allocation -----------------------------------------------------------------------

CAcctAllocDlg::CAcctAllocDlg(CGlobal& global)
    : CFirmTableDlg(global, kTemplate, kList,
                    {{0, "Scheme", LVCFMT_LEFT, 2},
                     {0, "Account", LVCFMT_LEFT, 2},
                     {0, "Share", LVCFMT_RIGHT, 1}}) {}

void CAcctAllocDlg::Load() {
  CAcctAllocListRqstMsg request;
  request.Station = m_global.GetUserId();
  SendOnMainConnection(m_global, request);
}

// Rows are appended without clearing, so an answer spread over several messages builds up one
// list.
void CAcctAllocDlg::TakeReply(CBaseMsg& message) {
  auto& reply = static_cast<CAcctAllocListRplyMsg&>(message);
  for (const auto& item : reply.Items) {
    if (!item) continue;
    CString rate;
    // The rate is already in percent and is printed unscaled: 25 becomes "25%".
    rate.Format("%s%%", DoubleToString(item->Rate, false).GetString());
    AddRow({item->Parent, item->Child, rate});
  }
}

// ---- Commission schedules ---------------------------------------------------------------------

CCommissionDlg::CCommissionDlg(CGlobal& global)
    : CFirmTableDlg(global, kTemplate, kList,
                    {{2792, nullptr, LVCFMT_LEFT, 4},
                     {6895, nullptr, LVCFMT_LEFT, 4},
                     {2731, nullptr, LVCFMT_LEFT, 3},
                     {6896, nullptr, LVCFMT_RIGHT, 3},
                     {6897, nullptr, LVCFMT_RIGHT, 2},
                     {6898, nullptr, LVCFMT_RIGHT, 2},
                     {2648, nullptr, LVCFMT_RIGHT, 2},
                     {6899, nullptr, LVCFMT_CENTER, 3}}) {}

// The cached schedules are shown at once, so the list is not empty while the request is under way;
// the reply then replaces them.
void CCommissionDlg::Load() {
  FillFromCache();
  m_global.RequestCommissionList();
}

void CCommissionDlg::TakeReply(CBaseMsg& reply) {
  // The message's own contents are not used here. The list is refilled from the cache, which must
  // therefore have taken in the reply before this runs.
  if (reply.MsgType == MsgTypes::CommListRplyMsg) FillFromCache();
}

void CCommissionDlg::FillFromCache() {
  // The rate's unit follows a non-zero rate.
  static const struct {
    char unit;
    const char* suffix;
  } kUnits[] = {{'C', " /share"}, {'D', " /order"}, {'E', " /exec"}, {'Y', " /yr"}, {'N', " %not"}};
  // Needed because this runs both on loading and on each commission reply.
  ClearRows();
  for (const auto& [name, item] : m_global.Cache.GetCommissions()) {
    if (!item) continue;
    // A zero rate yields an empty string, which the loop below uses to leave out the unit. With
    // unit 'C', 0.005 reads "0.005 /share"; a unit not in the table leaves the bare number.
    CString rate = TableNumber(item->Rate);
    for (const auto& unit : kUnits) {
      if (!rate.IsEmpty() && unit.unit == item->Unit) rate += unit.suffix;
    }
    AddRow({item->CommName, item->Description, item->CommGroupId, rate, TableNumber(item->Min),
            TableNumber(item->Max), TableNumber(item->Addition),
            item->PassThru ? CString("Y") : CString()});
  }
}

// ---- Interest rates ---------------------------------------------------------------------------

CInterestRateDlg::CInterestRateDlg(CGlobal& global)
    : CFirmTableDlg(global, kTemplate, kList,
                    {{3646, nullptr, LVCFMT_LEFT, 1}, {3647, nullptr, LVCFMT_LEFT, 1}}) {}

void CInterestRateDlg::Load() {
  // The month keys (YYYYMM) sort as the months do.
  for (const auto& [key, rate] : m_global.Cache.GetServerRates()) {
    // The fifth and sixth characters of the key give the month's name, the third and fourth the
    // two-digit year.
    const CString month = CCodeTexts::MonthName(atoi(key.Mid(4, 2))) + "-" + key.Mid(2, 2);
    // Rates are held as fractions and shown in percent: 0.0525 appears as 5.25. OnOK divides by
    // 100 to undo this.
    AddRow({month, m_global.FormatNumber(rate * 100.0, 2)});
    // Keeps the full YYYYMM key with the row, since the month cell shows only two digits of the
    // year. The index assumes that AddRow has just put the row at the end.
    List().SetItemData(GetRowCount() - 1, static_cast<DWORD_PTR>(atoi(key)));
  }
}

// Sends back every row of the list, whether or not it was edited, with its month taken from the
// item data and its rate from the cell's text.
void CInterestRateDlg::OnOK() {
  CInterestRateMaintRqstMsg request;
  request.MsgVersion = 502;
  for (int row = 0; row < GetRowCount(); ++row) {
    auto item = std::make_unique<CInterestRateItem>();
    item->Date.Format("%d", static_cast<int>(List().GetItemData(row)));
    // A cell reading 5.25 is sent as 0.0525. Text that does not start with a number counts as 0,
    // as atof has no other way to report it.
    item->Rate = atof(GetCellText(row, 1)) / 100.0;
    request.Rates.push_back(std::move(item));
  }
  SendOnMainConnection(m_global, request);
  // The base class comes last, after the rows have been read from the list.
  CFirmTableDlg::OnOK();
}

// ---- Proprietary destinations -----------------------------------------------------------------

CPropDestDlg::CPropDestDlg(CGlobal& global)
    : CFirmTableDlg(global, kTemplate, kList,
                    {{2728, nullptr, LVCFMT_LEFT, 2},
                     {6895, nullptr, LVCFMT_LEFT, 4},
                     {0, "Real Dest", LVCFMT_LEFT, 2},
                     {0, "Instrument", LVCFMT_LEFT, 2},
                     {0, "Type", LVCFMT_LEFT, 2},
                     {0, "Currency", LVCFMT_LEFT, 2},
                     {0, "Region", LVCFMT_LEFT, 3}}) {}

void CPropDestDlg::Load() {
  // An empty station asks for the firm's whole list rather than this station's.
  CPropDestListRqstMsg request;
  SendOnMainConnection(m_global, request);
}

// The rows are cleared first, so each reply replaces the whole list, unlike the station and
// allocation lists, which add to theirs.
void CPropDestDlg::TakeReply(CBaseMsg& message) {
  auto& reply = static_cast<CPropDestListRplyMsg&>(message);
  ClearRows();
  for (const auto& item : reply.PropDests) {
    if (!item) continue;
    AddRow({item->Dest, item->Description, item->RealDest,
            CCodeTexts::InstrumentCodeToString(item->Instrument), item->DestType, item->Currency,
            CCodeTexts::RegionText(item->Region)});
  }
}
