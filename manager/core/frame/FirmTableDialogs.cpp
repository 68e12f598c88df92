/*
 * Shows and edits the tables a firm keeps: tick sizes, broker codes, station logins, account
 * allocations, commission schedules, interest rates and proprietary destinations. Most are list
 * dialogs on a common table base: Load fills the rows from the cache or a file or asks the server,
 * and TakeReply fills them from the answer. Small modal dialogs edit one entry and check it
 * against the list that opened them. Row or tree item data often points to a record the dialog
 * owns, so a record must not go before the item that points to it is gone or refilled.
 */
#include "manager/core/frame/FirmTableDialogs.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "guilib/NumberText.h"
#include "guilib/TextIds.h"
#include "guilib/WireText.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/CacheDataFile.h"
#include "manager/core/services/CodeTexts.h"
#include "manager/core/session/Global.h"
#include "msglib/admin/CommMsgs.h"
#include "msglib/admin/InterestRateMsgs.h"
#include "msglib/admin/PropDestMsgs.h"
#include "msglib/admin/StationItem.h"
#include "msglib/admin/StationListMsgs.h"
#include "msglib/marketdata/LoginStatusMsg.h"
#include "msglib/orders/AcctAllocMsgs.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/services/Clipboard.h"
#include "platform/ui/services/FileDialog.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/Edit.h"
#include "platform/ui/wrappers/ListCtrl.h"
#include "platform/ui/wrappers/SpinButtonCtrl.h"
#include "utility/DateTimeText.h"
#include "utility/EnumNames.h"

namespace {

constexpr UINT kTextBrokerCodeExtension = 8854;
constexpr UINT kTextBrokerCodeAnyFile = 8855;
constexpr UINT kTextBrokerCodeFileName = 2762;
constexpr UINT kTextBrokerCodeFilter = 4909;
// The market whose brokers the lookup offers.
constexpr const char* kBrokerLookupMarket = "BR";

// Numbers of the firm's tables as the supervisor typed them: no grouping, 0 an empty cell.
CString TableNumber(double value) { return value == 0 ? CString() : DoubleToString(value, false); }

}  // namespace

// ---- Tick sizes -------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTickSizeDlg, CFirmTableDlg)
ON_NOTIFY(NM_CUSTOMDRAW, CTickSizeDlg::kList, OnCustomDraw)
END_MESSAGE_MAP()

CTickSizeDlg::CTickSizeDlg(CGlobal& global)
    : CFirmTableDlg(global, kTemplate, kList,
                    {{6204, nullptr, LVCFMT_CENTER, 1},
                     {7473, nullptr, LVCFMT_RIGHT, 3},
                     {7469, nullptr, LVCFMT_RIGHT, 2}}) {}

void CTickSizeDlg::Load() {
  // The pointers refer to rows owned by the cache and are used only within this call.
  std::vector<const CTickSizeRow*> rows;
  for (const auto& [market, table] : m_global.Cache.GetTickSizeTables()) {
    for (const auto& row : table) rows.push_back(row.get());
  }
  // By market, then by bound, the unbounded step last in its market.
  std::stable_sort(rows.begin(), rows.end(), [](const CTickSizeRow* a, const CTickSizeRow* b) {
    if (a->Market != b->Market) return a->Market < b->Market;
    // True when b alone is the unbounded one. Steps of one market with bounds 1000, none and 500
    // come out as 500, 1000, none.
    if (a->IsUnbounded() != b->IsUnbounded()) return b->IsUnbounded();
    return a->UpperBound < b->UpperBound;
  });
  for (const CTickSizeRow* row : rows) {
    // An unbounded step has no figure worth showing, so a text stands in its place.
    const CString bound = row->IsUnbounded()
                              ? LoadResText(7472)
                              : m_global.FormatNumberGrouped(row->UpperBound, 0, 6, true);
    AddRow({row->Market, bound, m_global.FormatNumberGrouped(row->Tick, 0, 6, true)});
  }
}

COLORREF CTickSizeDlg::RowBackColor(int row) const {
  // The second market's rows stand apart in grey.
  return GetCellText(row, 0) == "JP" ? RGB(224, 224, 224) : List().GetTextBkColor();
}

void CTickSizeDlg::OnCustomDraw(NMHDR* header, LRESULT* result) {
  auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
  *result = CDRF_DODEFAULT;
  // Custom drawing comes in two stages. Unless the first is answered with the wish for item
  // notices, the list never asks about single rows and the grey would not appear.
  if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
    *result = CDRF_NOTIFYITEMDRAW;
  } else if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
    const int row = static_cast<int>(draw->nmcd.dwItemSpec);
    // The other rows are left alone and keep the list's own background.
    if (GetCellText(row, 0) == "JP") draw->clrTextBk = RowBackColor(row);
  }
}

// ---- Broker codes -----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CBrokerCodeListDlg, CFirmTableDlg)
ON_BN_CLICKED(CBrokerCodeListDlg::kAdd, OnAdd)
ON_BN_CLICKED(CBrokerCodeListDlg::kEdit, OnEdit)
ON_BN_CLICKED(CBrokerCodeListDlg::kDelete, OnDelete)
ON_BN_CLICKED(CBrokerCodeListDlg::kDeleteAll, OnDeleteAll)
ON_BN_CLICKED(CBrokerCodeListDlg::kImport, OnImport)
ON_BN_CLICKED(CBrokerCodeListDlg::kExport, OnExport)
ON_NOTIFY(NM_DBLCLK, CBrokerCodeListDlg::kList, OnDoubleClick)
ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

CBrokerCodeListDlg::CBrokerCodeListDlg(CGlobal& global)
    : CFirmTableDlg(global, kTemplate, kList,
                    {{6204, nullptr, LVCFMT_LEFT, 1},
                     {5722, nullptr, LVCFMT_RIGHT, 2},
                     {5721, nullptr, LVCFMT_LEFT, 5}}) {}

void CBrokerCodeListDlg::Load() {
  std::vector<CString> problems;
  for (const SBrokerCode& entry : ReadBrokerCodeFile(CBaseCache::kBrokerCodesFile, problems)) {
    AddRow({entry.market, entry.code, entry.name});
  }
  SortByName();
  // Called directly so the buttons match the rows before the first idle message arrives.
  OnKickIdle(0, 0);
}

// While the dialog is open the rows themselves are the table, so both the export and the save on
// OK start from this snapshot of them.
std::vector<SBrokerCode> CBrokerCodeListDlg::Entries() const {
  std::vector<SBrokerCode> entries;
  entries.reserve(static_cast<std::size_t>(GetRowCount()));
  for (int row = 0; row < GetRowCount(); ++row) {
    entries.push_back({GetCellText(row, 0), GetCellText(row, 1), GetCellText(row, 2)});
  }
  return entries;
}

void CBrokerCodeListDlg::OnImport() {
  CFileDialog dialog(TRUE, LoadResText(kTextBrokerCodeExtension), nullptr,
                     OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY,
                     LoadResText(kTextBrokerCodeAnyFile), this);
  if (dialog.DoModal() != IDOK) return;
  std::vector<CString> problems;
  const std::vector<SBrokerCode> entries =
      ReadBrokerCodeFile(dialog.GetPathName().GetString(), problems);
  // A file that exists but yields no entries empties the table, whereas a path that does not exist
  // leaves the rows alone. The import changes just the rows; the stored table follows on OK.
  if (entries.empty() && !std::filesystem::exists(dialog.GetPathName().GetString())) return;
  ClearRows();
  for (const SBrokerCode& entry : entries) AddRow({entry.market, entry.code, entry.name});
  OnKickIdle(0, 0);
}

void CBrokerCodeListDlg::OnExport() {
  CFileDialog dialog(FALSE, LoadResText(kTextBrokerCodeExtension),
                     LoadResText(kTextBrokerCodeFileName),
                     OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR | OFN_HIDEREADONLY,
                     LoadResText(kTextBrokerCodeFilter), this);
  if (dialog.DoModal() != IDOK) return;
  // A file that cannot be written is left as it was, without a word.
  WriteBrokerCodeFile(dialog.GetPathName().GetString(), Entries(), nullptr);
}

// Copies the rows out, sorts them by name and builds the list again. Row numbers and the selection
// from before the call no longer hold afterwards. The stable sort keeps entries of equal name in
// their former order.
void CBrokerCodeListDlg::SortByName() {
  std::vector<std::vector<CString>> rows;
  rows.reserve(static_cast<std::size_t>(GetRowCount()));
  for (int row = 0; row < GetRowCount(); ++row) {
    rows.push_back({GetCellText(row, 0), GetCellText(row, 1), GetCellText(row, 2)});
  }
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return a[2].Compare(b[2]) < 0; });
  ClearRows();
  for (const auto& row : rows) AddRow(row);
}

// Looks for the market and the code together, since one code may stand under several markets; -1
// when there is no such row.
int CBrokerCodeListDlg::FindRow(const CString& market, const CString& code) const {
  for (int row = 0; row < GetRowCount(); ++row) {
    if (GetCellText(row, 0) == market && GetCellText(row, 1) == code) return row;
  }
  return -1;
}

void CBrokerCodeListDlg::OnAdd() {
  CBrokerCodeDlg dialog(*this, true);
  if (dialog.DoModal() != IDOK) return;
  // The new entry replaces any of the same market and code.
  for (int row = GetRowCount() - 1; row >= 0; --row) {
    // The rows are walked from the last to the first, so a deletion does not shift the ones still
    // to be looked at.
    if (GetCellText(row, 0) == dialog.m_market && GetCellText(row, 1) == dialog.m_code) {
      List().DeleteItem(row);
    }
  }
  AddRow({dialog.m_market, dialog.m_code, dialog.m_name});
  SortByName();
}

void CBrokerCodeListDlg::OnEdit() {
  const int row = SingleSelection();
  if (row >= 0) {
    CBrokerCodeDlg dialog(*this, false);
    dialog.m_market = GetCellText(row, 0);
    dialog.m_code = GetCellText(row, 1);
    dialog.m_name = GetCellText(row, 2);
    // The row is written before the sort, while its number still fits. The sort follows because
    // the name may have changed.
    if (dialog.DoModal() == IDOK) SetRowTexts(row, {dialog.m_market, dialog.m_code, dialog.m_name});
  }
  SortByName();
}

void CBrokerCodeListDlg::OnDelete() {
  const int row = SingleSelection();
  if (row >= 0) List().DeleteItem(row);
}

void CBrokerCodeListDlg::OnDeleteAll() { ClearRowsAfterAsking(5743, 5744); }

void CBrokerCodeListDlg::OnDoubleClick(NMHDR*, LRESULT* result) {
  *result = 0;
  OnEdit();
}

// Runs whenever the dialog's message loop falls idle, so the buttons follow the selection without
// a handler for each change. The 0 says no further idle work is wanted until new messages come.
LRESULT CBrokerCodeListDlg::OnKickIdle(WPARAM, LPARAM) {
  const bool one = List().GetSelectedCount() == 1;
  EnableControl(kEdit, one);
  EnableControl(kDelete, one);
  EnableControl(kDeleteAll, GetRowCount() > 0);
  return 0;
}

void CBrokerCodeListDlg::OnOK() {
  // A failed write is reported but does not stop the rest: the names in memory are still replaced
  // and the dialog closes.
  if (!WriteBrokerCodeFile(CBaseCache::kBrokerCodesFile, Entries(), nullptr)) {
    CString text;
    text.Format(LoadResText(2935), CBaseCache::kBrokerCodesFile);
    XMessageBox(GetSafeHwnd(), text, LoadResText(5745), MB_OK | MB_ICONWARNING, nullptr);
  }
  // The map from the rows, so it holds them even when the file could not be written.
  auto& names = m_global.Cache.GetBrokerNamesForChange();
  // Cleared first, so that entries deleted from the list disappear from the map as well.
  names.clear();
  for (int row = 0; row < GetRowCount(); ++row) {
    // The key joins market and code with an underscore: market "BR" and code "12" give "BR_12". If
    // two rows share a key, the lower one wins.
    names[GetCellText(row, 0) + "_" + GetCellText(row, 1)] = GetCellText(row, 2);
  }
  // Told only after the map is complete, so listeners that look names up find the new ones.
  m_global.FrameHub.BroadcastBrokerCodesChanged();
  CFirmTableDlg::OnOK();
}

BEGIN_MESSAGE_MAP(CBrokerCodeLookupDlg, CFirmTableDlg)
ON_NOTIFY(NM_DBLCLK, CBrokerCodeLookupDlg::kList, OnDoubleClick)
END_MESSAGE_MAP()

CBrokerCodeLookupDlg::CBrokerCodeLookupDlg(CGlobal& global, CWnd* parent)
    : CFirmTableDlg(global, kTemplate, kList,
                    {{5722, nullptr, LVCFMT_RIGHT, 1}, {5721, nullptr, LVCFMT_LEFT, 3}}) {
  // The base constructor is given no parent, so the owner is set here, before the window is
  // created.
  m_pParentWnd = parent;
}

void CBrokerCodeLookupDlg::Load() {
  std::vector<SBrokerCode> entries;
  std::vector<CString> problems;
  // Reads the file again and keeps the entries of one market. Moving an entry out is fine because
  // the vector it came from ends with the loop.
  for (SBrokerCode& entry : ReadBrokerCodeFile(CBaseCache::kBrokerCodesFile, problems)) {
    if (entry.market == kBrokerLookupMarket) entries.push_back(std::move(entry));
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const SBrokerCode& a, const SBrokerCode& b) { return a.name < b.name; });
  for (const SBrokerCode& entry : entries) AddRow({entry.code, entry.name});
}

void CBrokerCodeLookupDlg::OnOK() {
  // Without a single selected row the dialog stays open, so after OK the caller finds a code taken
  // from a row.
  const int row = SingleSelection();
  if (row < 0) {
    XMessageBox(GetSafeHwnd(), LoadResText(2625), LoadResText(2624), MB_OK | MB_ICONWARNING,
                nullptr);
    return;
  }
  m_code = GetCellText(row, 0);
  CFirmTableDlg::OnOK();
}

void CBrokerCodeLookupDlg::OnDoubleClick(NMHDR*, LRESULT* result) {
  *result = 0;
  // A double click beside the rows does nothing, instead of raising the warning OnOK would give.
  if (SingleSelection() >= 0) OnOK();
}

CBrokerCodeDlg::CBrokerCodeDlg(CBrokerCodeListDlg& list, bool adding)
    : CDialog(kTemplate, &list), m_list(list), m_adding(adding) {}

BOOL CBrokerCodeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadResText(m_adding ? 5746 : 5747));
  // Without a name the entry starts blank altogether, which is the normal case when adding.
  if (m_name.IsEmpty()) m_market = m_code = CString();
  SetDlgItemText(kMarket, m_market);
  SetDlgItemText(kCode, m_code);
  SetDlgItemText(kName, m_name);
  return TRUE;
}

void CBrokerCodeDlg::OnOK() {
  GetDlgItemText(kMarket, m_market);
  GetDlgItemText(kCode, m_code);
  GetDlgItemText(kName, m_name);
  CString title;
  GetWindowText(title);
  // The entries refer to the members just read, and their order decides which warning comes first.
  // With both name and code empty, only the missing name is reported and the focus goes there.
  const struct {
    const CString& text;
    UINT warning;
    int control;
  } required[] = {{m_name, 5748, kName}, {m_market, 5749, kMarket}, {m_code, 5750, kCode}};
  for (const auto& field : required) {
    if (!field.text.IsEmpty()) continue;
    XMessageBox(GetSafeHwnd(), LoadResText(field.warning), title, MB_OK | MB_ICONWARNING, nullptr);
    GetDlgItem(field.control)->SetFocus();
    return;
  }
  // Asked only when adding. After Yes the caller removes the rows with this market and code and
  // appends the new one; after No the dialog stays open with the input kept.
  if (m_adding && m_list.FindRow(m_market, m_code) >= 0) {
    CString question;
    question.Format(LoadResText(5751), m_market.GetString(), m_code.GetString());
    if (XMessageBox(GetSafeHwnd(), question, title, MB_YESNO | MB_ICONQUESTION, nullptr) != IDYES) {
      return;
    }
  }
  CDialog::OnOK();
}

// ---- Traders' login status --------------------------------------------------------------------

namespace {

// The brand as a station sends it, "brand_language", and its trainee kind.
CString BrandText(const CStationItem& station, bool whole) {
  // Cuts at the first underscore unless the whole brand is wanted: "abc_en" gives "abc", or
  // "abc_en" when whole. A brand without an underscore is kept as it is, and a trainee kind, if
  // there is one, follows after a blank.
  const int split = station.Brand.Find('_');
  CString text = whole || split < 0 ? station.Brand : station.Brand.Left(split);
  const CString kind =
      CCodeTexts::TraineeKindText(station.LiteMode, static_cast<unsigned>(station.Features3), true);
  if (!kind.IsEmpty()) text += " " + kind;
  return text;
}

bool NeverLoggedIn(const CStationItem& station) {
  // This fixed time counts the same as an empty one, so such a station shows a blank login time
  // and sorts among the blank ones.
  return station.LoginTime.IsEmpty() || station.LoginTime == "20000101000000";
}

// The login status list's columns, in the order the dialog declares them.
namespace LoginStatusColumn {
// Numbered from 0 in step with the column list given to the constructor. Inserting a column means
// changing both, and kCount ends the loop that builds a row.
enum : int {
  kStation,
  kStationType,
  kProcess,
  kVersion,
  kBrand,
  kBrandDetail,
  kLoginTime,
  kLoggedIn,
  kServerPid,
  kServerIp,
  kServerHost,
  kServerPort,
  kQuoteServerIp,
  kCount
};
}  // namespace LoginStatusColumn

CString LoginStatusCell(const CStationItem& station, int column) {
  switch (column) {
    case LoginStatusColumn::kStation:
      return station.Station;
    case LoginStatusColumn::kStationType:
      return CCodeTexts::StationTypeText(station.StationType);
    case LoginStatusColumn::kProcess:
      return station.ProcessType == 0
                 ? CString()
                 : CString(ToString(static_cast<ProcessTypes>(station.ProcessType)));
    case LoginStatusColumn::kVersion:
      return VersionNumberToText(station.Version);
    case LoginStatusColumn::kBrand:
      return BrandText(station, false);
    case LoginStatusColumn::kBrandDetail: {
      // The part behind the first underscore, "en" of "abc_en"; blank when there is none.
      const int split = station.Brand.Find('_');
      return split < 0 ? CString() : station.Brand.Mid(split + 1);
    }
    case LoginStatusColumn::kLoginTime:
      return NeverLoggedIn(station)
                 ? CString()
                 : ToDateDisplay(station.LoginTime) + " " + ToTimeDisplay(station.LoginTime);
    case LoginStatusColumn::kLoggedIn:
      return station.LoggedIn ? LoadResText(6603) : CString();
    case LoginStatusColumn::kServerPid:
      return station.CsPid;
    case LoginStatusColumn::kServerIp:
      return station.CsIp;
    case LoginStatusColumn::kServerHost:
      return station.CsHost;
    case LoginStatusColumn::kServerPort: {
      // A station that never connected has no port to show.
      CString port;
      if (station.CsPort != 0) port.Format("%d", station.CsPort);
      return port;
    }
    case LoginStatusColumn::kQuoteServerIp:
      return station.QcsIp;
    default:
      return {};
  }
}

// What a column sorts by, where it differs from the cell's text.
CString LoginStatusSortText(const CStationItem& station, int column) {
  // The cell shows the short brand, but the sort uses the whole one, so stations of equal brand
  // are ordered by language too.
  if (column == LoginStatusColumn::kBrand) return BrandText(station, true);
  // The stored text runs from the year down to the second, so comparing it as text puts logins in
  // order of time, which the display form need not do.
  if (column == LoginStatusColumn::kLoginTime)
    return NeverLoggedIn(station) ? CString() : station.LoginTime;
  return LoginStatusCell(station, column);
}

int CompareText(const CString& a, const CString& b) { return a.Compare(b); }

}  // namespace

BEGIN_MESSAGE_MAP(CLoginStatusMaintDlg, CFirmTableDlg)
ON_BN_CLICKED(CLoginStatusMaintDlg::kShutdown, OnShutdown)
ON_COMMAND(CLoginStatusMaintDlg::kReconnect, OnReconnect)
ON_COMMAND(CLoginStatusMaintDlg::kRefresh, OnRefresh)
ON_COMMAND(CLoginStatusMaintDlg::kCopy, OnEditCopy)
ON_COMMAND(CLoginStatusMaintDlg::kSelectAll, OnEditSelectAll)
ON_UPDATE_COMMAND_UI(CLoginStatusMaintDlg::kCopy, OnUpdateEditCopy)
ON_UPDATE_COMMAND_UI(CLoginStatusMaintDlg::kSelectAll, OnUpdateEditSelectAll)
ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
ON_NOTIFY(LVN_COLUMNCLICK, CLoginStatusMaintDlg::kList, OnHeaderClick)
ON_NOTIFY(LVN_BEGINDRAG, CLoginStatusMaintDlg::kList, OnBeginDrag)
ON_NOTIFY(NM_RCLICK, CLoginStatusMaintDlg::kList, OnRightClick)
ON_WM_CTLCOLOR()
ON_WM_GETMINMAXINFO()
ON_WM_SIZE()
END_MESSAGE_MAP()

CLoginStatusMaintDlg::CLoginStatusMaintDlg(CGlobal& global)
    : CFirmTableDlg(global, kTemplate, kList,
                    {{3729, nullptr, LVCFMT_LEFT, 90},
                     {4541, nullptr, LVCFMT_LEFT, 90},
                     {6922, nullptr, LVCFMT_LEFT, 60},
                     {6923, nullptr, LVCFMT_LEFT, 60},
                     {7339, nullptr, LVCFMT_LEFT, 90},
                     {0, "Lang", LVCFMT_LEFT, 44},
                     {6924, nullptr, LVCFMT_LEFT, 110},
                     {0, "Online", LVCFMT_CENTER, 50},
                     {6926, nullptr, LVCFMT_LEFT, 80},
                     {6927, nullptr, LVCFMT_LEFT, 100},
                     {6928, nullptr, LVCFMT_LEFT, 80},
                     {6929, nullptr, LVCFMT_RIGHT, 50},
                     {6660, nullptr, LVCFMT_LEFT, 400}},
                    true) {}

CLoginStatusMaintDlg::~CLoginStatusMaintDlg() = default;

BOOL CLoginStatusMaintDlg::OnInitDialog() {
  // The counts in bold.
  if (CWnd* label = GetDlgItem(kRowCount); label && label->GetFont()) {
    // Takes the label's own font and changes nothing but the weight. The bold font is a member
    // because a window does not own the font it is given, so it must live as long as the labels
    // use it.
    LOGFONT font{};
    label->GetFont()->GetLogFont(&font);
    font.lfWeight = 700;
    if (m_bold.CreateFontIndirect(&font)) {
      label->SetFont(&m_bold);
      if (CWnd* other = GetDlgItem(kLoggedInCount)) other->SetFont(&m_bold);
    }
  }
  return CFirmTableDlg::OnInitDialog();
}

void CLoginStatusMaintDlg::Load() {
  // The rows go first because their item data points to the stations cleared next. The request
  // with an empty name then asks for the list from its start.
  ClearRows();
  m_stations.clear();
  m_loggedIn = 0;
  RequestStationList(CString());
}

void CLoginStatusMaintDlg::RequestStationList(const CString& lastStation) {
  CStationListRqstMsg request;
  request.Station = m_global.GetUserId();
  // Names the last station already received, so the server can go on behind it; empty means from
  // the beginning.
  request.LastStation = lastStation;
  request.Flags |= 0x1;
  request.MsgVersion = 502;
  SendOnMainConnection(m_global, request);
}

void CLoginStatusMaintDlg::TakeReply(CBaseMsg& message) {
  auto& reply = static_cast<CStationListRplyMsg&>(message);
  // Answers meant for another station are ignored.
  if (reply.Station != m_global.GetUserId()) return;
  // A manager sees the traders only.
  const bool tradersOnly = m_global.GetLoginStationType() == 'M';
  CString last;
  for (const auto& station : reply.Stations) {
    if (!station) continue;
    // Noted before the filter below. A page that ends with stations the manager does not see must
    // still move the next request forward, or the same stretch would be asked for again.
    last = station->Station;
    if (tradersOnly && station->StationType != 'T') continue;
    // The rows need the station for sorting after this call has returned, so the dialog keeps a
    // copy of its own.
    auto copy = std::make_unique<CStationItem>();
    // Copies the common base part in one go; the fields beyond it follow one by one. A new field
    // that a cell or a sort is to use must be added to this list, or it stays at its default.
    static_cast<CStationRecordFields&>(*copy) = *station;
    copy->Brand = station->Brand;
    copy->LoggedIn = station->LoggedIn;
    copy->Version = station->Version;
    copy->ProcessType = station->ProcessType;
    copy->CsPid = station->CsPid;
    copy->CsHost = station->CsHost;
    copy->CsIp = station->CsIp;
    copy->CsPort = station->CsPort;
    copy->QcsPid = station->QcsPid;
    copy->QcsHost = station->QcsHost;
    copy->QcsIp = station->QcsIp;
    copy->QcsPort = station->QcsPort;
    copy->LoginTime = station->LoginTime;
    std::vector<CString> texts;
    texts.reserve(LoginStatusColumn::kCount);
    for (int column = 0; column < LoginStatusColumn::kCount; ++column) {
      texts.push_back(LoginStatusCell(*copy, column));
    }
    const int row = AddRow(texts);
    if (copy->LoggedIn) ++m_loggedIn;
    // A station listed again replaces its earlier copy; the earlier row goes with it.
    if (auto earlier = m_stations.find(copy->Station); earlier != m_stations.end()) {
      // The earlier row is found by the pointer it carries, not by its text. The online count
      // gives up the earlier copy's share, since the new copy has already been counted.
      for (int other = 0; other < GetRowCount(); ++other) {
        if (other != row &&
            List().GetItemData(other) == reinterpret_cast<DWORD_PTR>(earlier->second.get())) {
          if (earlier->second->LoggedIn) --m_loggedIn;
          List().DeleteItem(other);
          break;
        }
      }
    }
    // Deleting the earlier row moves the new one up, so it is addressed as the last row. If it was
    // added as row 5 and row 2 then went, it is now row 4 of five rows.
    List().SetItemData(GetRowCount() - 1, reinterpret_cast<DWORD_PTR>(copy.get()));
    // This frees the earlier copy, which is why its row had to be deleted before.
    m_stations[copy->Station] = std::move(copy);
  }
  ShowCounts();
  // A short, empty or unsized page is the last: asking again would start over.
  if (!reply.IsLastPage()) RequestStationList(last);
}

void CLoginStatusMaintDlg::ShowCounts() {
  SetDlgItemInt(kRowCount, GetRowCount());
  SetDlgItemInt(kLoggedInCount, m_loggedIn);
}

int CLoginStatusMaintDlg::CompareRows(DWORD_PTR first, DWORD_PTR second, int column) const {
  const auto* a = reinterpret_cast<const CStationItem*>(first);
  const auto* b = reinterpret_cast<const CStationItem*>(second);
  // Column 12 is the last one, the quote server's address. Rows without a station and columns
  // beyond that compare as equal.
  if (!a || !b || column > 12) return 0;
  // Ports compare as numbers; as text, 443 would come before 80.
  if (column == LoginStatusColumn::kServerPort) return a->CsPort - b->CsPort;
  return CompareText(LoginStatusSortText(*a, column), LoginStatusSortText(*b, column));
}

void CLoginStatusMaintDlg::OnColumnClick(int column) {
  // A second click on the same column turns the direction round, while a new column starts with
  // the flag set.
  if (column == m_sortColumn) {
    m_sortFlag = !m_sortFlag;
  } else {
    m_sortColumn = column;
    m_sortFlag = true;
  }
  SortRows(column, m_sortFlag);
}

void CLoginStatusMaintDlg::OnHeaderClick(NMHDR* header, LRESULT* result) {
  OnColumnClick(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
  *result = 0;
}

// Serves both the shutdown and the reconnect: one question covers the whole selection and one
// message carries an item for each selected station. The reason picks the wording and decides
// whether the rows are changed at once.
void CLoginStatusMaintDlg::SendLoginStatusMaint(int reason) {
  CListCtrl& list = List();
  const int selected = static_cast<int>(list.GetSelectedCount());
  if (selected == 0) {
    XMessageBox(GetSafeHwnd(), LoadResText(7320), LoadResText(7321), MB_OK | MB_ICONWARNING,
                nullptr);
    return;
  }
  const bool shutdown = reason == static_cast<int>(MsgReasons::Shutdown);
  CString question;
  question.Format(LoadResText(7318), LoadResText(shutdown ? 6661 : 6662).GetString(), selected);
  CString caption;
  caption.Format(LoadResText(7319), LoadResText(shutdown ? 6663 : 6664).GetString());
  // No is the default button, so pressing Enter by habit does not disconnect anyone.
  if (XMessageBox(GetSafeHwnd(), question, caption, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2,
                  nullptr) != IDYES) {
    return;
  }
  CLoginStatusMsg request;
  request.MsgType = MsgTypes::LoginStatusMaintMsg;
  request.SetReason(static_cast<MsgReasons>(reason));
  for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0;
       row = list.GetNextItem(row, LVNI_SELECTED)) {
    auto item = std::make_unique<CLoginStatusItem>();
    item->Station = list.GetItemText(row, 0);
    if (shutdown) {
      // Shown as gone at once; the next refresh tells what the server did.
      if (auto copy = m_stations.find(item->Station);
          copy != m_stations.end() && copy->second->LoggedIn) {
        // Reached only while the copy still counts as online, so the count drops once for a
        // station even if it is shut down twice.
        copy->second->LoggedIn = false;
        list.SetItemText(row, kOnlineColumn, "");
        --m_loggedIn;
        SetDlgItemInt(kLoggedInCount, m_loggedIn);
      }
    }
    request.Items.push_back(std::move(item));
  }
  if (!m_global.HasMainConnection() || request.Items.empty()) return;
  m_global.StampFromMainConnection(request);
  m_global.SendToServer(request);
}

void CLoginStatusMaintDlg::OnShutdown() {
  SendLoginStatusMaint(static_cast<int>(MsgReasons::Shutdown));
}

void CLoginStatusMaintDlg::OnReconnect() {
  SendLoginStatusMaint(static_cast<int>(MsgReasons::Reconnect));
}

void CLoginStatusMaintDlg::OnEditCopy() {
  const CString text = BuildSelectionText();
  if (text.IsEmpty()) return;
  // The clipboard keeps the source.
  auto* source = new COleDataSource;
  if (!source->CacheGlobalData(CF_UNICODETEXT, GlobalAllocUnicodeText(text))) {
    // Until it is put on the clipboard the source belongs to this method, so it has to be deleted
    // on this path.
    delete source;
    return;
  }
  source->SetClipboard();
}

void CLoginStatusMaintDlg::OnEditSelectAll() {
  CListCtrl& list = List();
  for (int row = 0; row < list.GetItemCount(); ++row) {
    list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  }
}

void CLoginStatusMaintDlg::OnUpdateEditCopy(CCmdUI* ui) {
  ui->Enable(List().GetSelectedCount() > 0);
}

void CLoginStatusMaintDlg::OnUpdateEditSelectAll(CCmdUI* ui) { ui->Enable(GetRowCount() > 0); }

LRESULT CLoginStatusMaintDlg::OnKickIdle(WPARAM, LPARAM) {
  // A modal dialog does not run the update handlers by itself, so they are driven from here. FALSE
  // keeps controls that have no handler enabled.
  UpdateDialogControls(this, FALSE);
  return 0;
}

void CLoginStatusMaintDlg::OnBeginDrag(NMHDR*, LRESULT* result) {
  *result = 0;
  const CString text = BuildSelectionText();
  if (text.IsEmpty()) return;
  // Held in a member so the source outlives this call; the next drag replaces it.
  m_dragSource = std::make_unique<COleDataSource>();
  if (!m_dragSource->CacheGlobalData(CF_UNICODETEXT, GlobalAllocUnicodeText(text))) return;
  CRect start;
  const int focused = List().GetNextItem(-1, LVNI_FOCUSED);
  // With a focused row the drag begins only once the pointer leaves that row's rectangle, so a
  // slight movement during a click does not start one.
  if (focused >= 0) List().GetItemRect(focused, &start, LVIR_BOUNDS);
  m_dragSource->DoDragDrop(DROPEFFECT_COPY, focused >= 0 ? &start : nullptr);
}

void CLoginStatusMaintDlg::OnRightClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  CMenu menu;
  if (!menu.LoadMenu(kMenu)) return;
  // Submenus count from 0, so this is the second one in the menu resource.
  CMenu* popup = menu.GetSubMenu(1);
  if (!popup) return;
  const auto* click = reinterpret_cast<NMITEMACTIVATE*>(header);
  CPoint screen = click->ptAction;
  // The click comes in the list's own coordinates, while the popup wants those of the screen.
  List().ClientToScreen(&screen);
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, screen.x, screen.y, this);
}

HBRUSH CLoginStatusMaintDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
  // The base goes first and supplies the brush; the blue is set afterwards so that the base cannot
  // overwrite it.
  HBRUSH brush = CFirmTableDlg::OnCtlColor(dc, wnd, kind);
  const int id = wnd ? wnd->GetDlgCtrlID() : 0;
  if (id == kRowCount || id == kLoggedInCount) dc->SetTextColor(RGB(0, 0, 255));
  return brush;
}

void CLoginStatusMaintDlg::OnGetMinMaxInfo(MINMAXINFO* info) {
  // The smallest size the window may be dragged to.
  info->ptMinTrackSize.x = 540;
  info->ptMinTrackSize.y = 300;
}

void CLoginStatusMaintDlg::OnSize(UINT type, int cx, int cy) {
  CFirmTableDlg::OnSize(type, cx, cy);
  // The labels below the list keep their left edge, the buttons stay with the corner.
  FollowResize(cx, cy, {2083, 2085, kRowCount, 2084, kLoggedInCount, kShutdown, kReconnect},
               {kRefresh, IDOK, IDCANCEL});
}

// ---- Account allocation -----------------------------------------------------------------------

namespace {

// Account "ABC" with 33.3333 reads "ABC  (33.3333 %)". The ten significant digits keep four
// decimals and drop trailing zeros, so 25 stays "25". AllocationAccount depends on the blank that
// follows the account.
CString AllocationText(const CString& child, double rate) {
  CString text;
  text.Format("%s  (%.10g %%)", child.GetString(), rate);
  return text;
}

// An allocation's account: its text up to the first blank.
CString AllocationAccount(const CString& text) {
  // Undoes AllocationText as far as the account goes: "ABC  (25 %)" gives "ABC". This holds for
  // accounts that have no blank inside.
  const int blank = text.Find(' ');
  return blank < 0 ? text : text.Left(blank);
}

// A whole scheme, 100 %, in the rate edit's precision.
constexpr long long kWholeTenThousandths = 1000000;
constexpr UINT kTextAllocNotListed = 6906;

// Turns a percentage into whole ten-thousandths so sums are exact. 33.3333 becomes 333333, and
// three of those make 999999, one short of a whole scheme; a third rate of 33.3334 completes it.
long long RateTenThousandths(double rate) { return std::llround(rate * 10000.0); }

}  // namespace

BEGIN_MESSAGE_MAP(CAcctAllocDlg, CDialog)
ON_BN_CLICKED(CAcctAllocDlg::kAddScheme, OnAddScheme)
ON_BN_CLICKED(CAcctAllocDlg::kAddAllocation, OnAddAllocation)
ON_BN_CLICKED(CAcctAllocDlg::kEdit, OnEdit)
ON_BN_CLICKED(CAcctAllocDlg::kDelete, OnDelete)
ON_BN_CLICKED(CAcctAllocDlg::kDeleteAll, OnDeleteAll)
ON_NOTIFY(NM_DBLCLK, CAcctAllocDlg::kTree, OnDoubleClick)
ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

CAcctAllocDlg::CAcctAllocDlg(CGlobal& global) : CDialog(kTemplate, nullptr), m_global(global) {}

CAcctAllocDlg::~CAcctAllocDlg() = default;

// Looks the control up on each call and dereferences it, so it may be used only while the dialog's
// window exists.
CTreeCtrl& CAcctAllocDlg::Tree() const { return *static_cast<CTreeCtrl*>(GetDlgItem(kTree)); }

BOOL CAcctAllocDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_images.Create(15, 15, ILC_COLOR16 | ILC_MASK, 2, 2);
  // Pairs a bitmap resource with the member that receives its index in the image list. Black
  // pixels become transparent. The image list is a member because the tree does not own it.
  for (const auto& [id, index] : {std::pair<UINT, int*>{230, &m_schemeImage},
                                  std::pair<UINT, int*>{231, &m_allocationImage}}) {
    CBitmap bitmap;
    if (bitmap.LoadBitmap(id)) *index = m_images.Add(&bitmap, RGB(0, 0, 0));
  }
  Tree().SetImageList(&m_images, TVSIL_NORMAL);
  CAcctAllocListRqstMsg request;
  request.Station = m_global.GetUserId();
  // The tree stays empty until the answer reaches TakeReply; saving is refused up to then.
  SendOnMainConnection(m_global, request);
  OnKickIdle(0, 0);
  return TRUE;
}

void CAcctAllocDlg::TakeReply(CBaseMsg& message) {
  auto& reply = static_cast<CAcctAllocListRplyMsg&>(message);
  // Set for an empty answer too, so a station that has no schemes yet can save its first one.
  m_listed = true;
  for (const auto& item : reply.Items) {
    if (!item) continue;
    // The answer is a flat list of parent and child pairs. A scheme node is created when its
    // parent first turns up, and later items with the same parent join it, so two items under "X"
    // give one scheme with two allocations.
    HTREEITEM scheme = FindScheme(item->Parent);
    if (!scheme) scheme = AddScheme(item->Parent);
    HTREEITEM allocation = AddAllocation(scheme, item->Child, item->Rate);
    // AddAllocation does not fill in the parent, so it is set through the record the new item
    // points to.
    reinterpret_cast<CAcctAllocItem*>(Tree().GetItemData(allocation))->Parent = item->Parent;
  }
  ExpandAll();
}

// Schemes are the top-level items and are compared by their full text; null when none matches.
HTREEITEM CAcctAllocDlg::FindScheme(const CString& parent) const {
  CTreeCtrl& tree = Tree();
  for (HTREEITEM scheme = tree.GetRootItem(); scheme; scheme = tree.GetNextSiblingItem(scheme)) {
    if (tree.GetItemText(scheme) == parent) return scheme;
  }
  return nullptr;
}

HTREEITEM CAcctAllocDlg::AddScheme(const CString& parent) {
  HTREEITEM scheme = Tree().InsertItem(parent, m_schemeImage, m_schemeImage);
  // Sorting moves the items but keeps their handles, so the one returned is still good.
  Tree().SortChildren(TVI_ROOT);
  return scheme;
}

HTREEITEM CAcctAllocDlg::AddAllocation(HTREEITEM scheme, const CString& child, double rate) {
  auto record = std::make_unique<CAcctAllocItem>();
  record->Child = child;
  record->Rate = rate;
  HTREEITEM item =
      Tree().InsertItem(AllocationText(child, rate), m_allocationImage, m_allocationImage, scheme);
  Tree().SetItemData(item, reinterpret_cast<DWORD_PTR>(record.get()));
  // The list owns the record and the tree item only points to it. Moving the unique pointer leaves
  // the record where it is. Deleting a tree item leaves its record in this list, so no item ends
  // up pointing to a freed one.
  m_items.push_back(std::move(record));
  Tree().SortChildren(scheme);
  return item;
}

void CAcctAllocDlg::ExpandAll() {
  CTreeCtrl& tree = Tree();
  for (HTREEITEM scheme = tree.GetRootItem(); scheme; scheme = tree.GetNextSiblingItem(scheme)) {
    tree.Expand(scheme, TVE_EXPAND);
  }
}

long long CAcctAllocDlg::SchemeTenThousandths(HTREEITEM scheme) const {
  CTreeCtrl& tree = Tree();
  // Rounds each rate before adding, so the sum does not depend on the order of the allocations. A
  // scheme without allocations gives 0.
  long long sum = 0;
  for (HTREEITEM child = tree.GetChildItem(scheme); child; child = tree.GetNextSiblingItem(child)) {
    sum +=
        RateTenThousandths(reinterpret_cast<const CAcctAllocItem*>(tree.GetItemData(child))->Rate);
  }
  return sum;
}

double CAcctAllocDlg::GetRemainingRate(HTREEITEM scheme) const {
  // With 60 and 25.5 in the scheme, 1000000 less 855000 leaves 145000, that is 14.5. A scheme
  // already above 100 leaves 0 rather than a negative rate.
  const long long left = kWholeTenThousandths - SchemeTenThousandths(scheme);
  return left < 0 ? 0 : static_cast<double>(left) / 10000.0;
}

bool CAcctAllocDlg::IsSchemeNameFree(const CString& parent, HTREEITEM edited) const {
  CTreeCtrl& tree = Tree();
  for (HTREEITEM scheme = tree.GetRootItem(); scheme; scheme = tree.GetNextSiblingItem(scheme)) {
    // The edited scheme may keep its own name. A new name must also differ from every account
    // allocated in any scheme, the edited one included, so no name is both a scheme and an
    // allocation.
    if (scheme != edited && tree.GetItemText(scheme) == parent) return false;
    for (HTREEITEM child = tree.GetChildItem(scheme); child;
         child = tree.GetNextSiblingItem(child)) {
      if (AllocationAccount(tree.GetItemText(child)) == parent) return false;
    }
  }
  return true;
}

bool CAcctAllocDlg::IsAllocationFree(const CString& child, HTREEITEM scheme,
                                     HTREEITEM edited) const {
  // The counterpart of the test for scheme names: an account that is itself a scheme cannot be
  // allocated. Within one scheme an account appears once, but it may appear in several schemes.
  if (FindScheme(child)) return false;
  CTreeCtrl& tree = Tree();
  for (HTREEITEM item = tree.GetChildItem(scheme); item; item = tree.GetNextSiblingItem(item)) {
    if (item != edited && AllocationAccount(tree.GetItemText(item)) == child) return false;
  }
  return true;
}

// Gives the tree as text lines, each scheme followed by its allocations indented by two blanks.
std::vector<CString> CAcctAllocDlg::DescribeTree() const {
  std::vector<CString> lines;
  CTreeCtrl& tree = Tree();
  for (HTREEITEM scheme = tree.GetRootItem(); scheme; scheme = tree.GetNextSiblingItem(scheme)) {
    lines.push_back(tree.GetItemText(scheme));
    for (HTREEITEM child = tree.GetChildItem(scheme); child;
         child = tree.GetNextSiblingItem(child)) {
      lines.push_back("  " + tree.GetItemText(child));
    }
  }
  return lines;
}

bool CAcctAllocDlg::ValidateSchemes() {
  CTreeCtrl& tree = Tree();
  for (HTREEITEM scheme = tree.GetRootItem(); scheme; scheme = tree.GetNextSiblingItem(scheme)) {
    // Rates are typed to four decimals and added as such, so the order of the allocations
    // cannot tip the sum off 100 by the binary form's rounding.
    const bool any = tree.GetChildItem(scheme) != nullptr;
    // An empty scheme fails, and so does one at 60 and 39.9999, whose sum is 999999. The first
    // scheme that fails is named and the rest are not looked at.
    if (!any || SchemeTenThousandths(scheme) != kWholeTenThousandths) {
      CString text;
      text.Format(LoadResText(6855), tree.GetItemText(scheme).GetString());
      XMessageBox(GetSafeHwnd(), text, LoadResText(6856), MB_OK | MB_ICONWARNING, nullptr);
      return false;
    }
  }
  return true;
}

void CAcctAllocDlg::OnOK() {
  const auto refuse = [this](UINT text) {
    XMessageBox(GetSafeHwnd(), LoadResText(text), LoadResText(6856), MB_OK | MB_ICONWARNING,
                nullptr);
  };
  if (!m_global.HasMainConnection()) return refuse(kTextNotConnected);
  // OK replaces every scheme of the station at the server: before the schemes have arrived that
  // would wipe the ones the tree does not show yet.
  if (!m_listed) return refuse(kTextAllocNotListed);
  // Checked for the whole tree before the first message goes out, so an incomplete scheme cannot
  // stop the save after the old schemes were removed.
  if (!ValidateSchemes()) return;
  // The station's schemes go first, then each scheme is added whole.
  CAcctAllocMaintRqstMsg clear;
  clear.Object = m_global.GetUserId() + "-S";
  clear.Action = 'D';
  clear.Station = m_global.GetUserId();
  // This must go ahead of the additions; sent after them it would remove the new schemes.
  SendOnMainConnection(m_global, clear);
  CTreeCtrl& tree = Tree();
  for (HTREEITEM scheme = tree.GetRootItem(); scheme; scheme = tree.GetNextSiblingItem(scheme)) {
    CAcctAllocMaintRqstMsg add;
    add.Action = 'A';
    // The scheme's name is taken from the tree, where a rename is made, and not from the Parent of
    // its records.
    add.Parent = tree.GetItemText(scheme);
    for (HTREEITEM child = tree.GetChildItem(scheme); child;
         child = tree.GetNextSiblingItem(child)) {
      // Account and rate come from the record, not from the item's text, so nothing has to be read
      // back out of a display form.
      const auto* record = reinterpret_cast<const CAcctAllocItem*>(tree.GetItemData(child));
      CAcctAllocItem* item = add.Items.AddNew();
      item->Child = record->Child;
      item->Rate = record->Rate;
    }
    SendOnMainConnection(m_global, add);
  }
  CDialog::OnOK();
}

void CAcctAllocDlg::OnAddScheme() {
  CAddEditAcctAllocDlg dialog(m_global, *this);
  dialog.m_schemeMode = true;
  if (dialog.DoModal() == IDOK) Tree().SelectItem(AddScheme(dialog.m_parent));
}

void CAcctAllocDlg::OnAddAllocation() {
  HTREEITEM scheme = Tree().GetSelectedItem();
  // Allocations can only be added below a scheme, which is an item without a parent.
  if (!scheme || Tree().GetParentItem(scheme)) return;
  CAddEditAcctAllocDlg dialog(m_global, *this);
  dialog.m_parent = Tree().GetItemText(scheme);
  dialog.m_scheme = scheme;
  // Proposes what is missing to a full scheme: with 60 already allocated the dialog opens at 40.
  dialog.m_rate = GetRemainingRate(scheme);
  if (dialog.DoModal() != IDOK) return;
  AddAllocation(scheme, dialog.m_child, dialog.m_rate);
  Tree().Expand(scheme, TVE_EXPAND);
}

void CAcctAllocDlg::OnEdit() {
  CTreeCtrl& tree = Tree();
  HTREEITEM item = tree.GetSelectedItem();
  if (!item) return;
  CAddEditAcctAllocDlg dialog(m_global, *this);
  // Lets the checks leave out the item itself, so that it can be saved under an unchanged name.
  dialog.m_edited = item;
  HTREEITEM scheme = tree.GetParentItem(item);
  // A top-level item is a scheme, where only the name is edited; anything below one is an
  // allocation.
  if (!scheme) {
    dialog.m_schemeMode = true;
    dialog.m_parent = tree.GetItemText(item);
    if (dialog.DoModal() != IDOK) return;
    // The allocations keep the parent they were read with; OK sends the scheme's new name.
    tree.SetItemText(item, dialog.m_parent);
    tree.SortChildren(TVI_ROOT);
    return;
  }
  auto* record = reinterpret_cast<CAcctAllocItem*>(tree.GetItemData(item));
  dialog.m_parent = tree.GetItemText(scheme);
  dialog.m_scheme = scheme;
  dialog.m_child = record->Child;
  dialog.m_rate = record->Rate;
  if (dialog.DoModal() != IDOK) return;
  // The record is changed in place, so the pointer in the tree item stays good. The text is
  // rebuilt from it and the scheme sorted again, since the account may have changed.
  record->Child = dialog.m_child;
  record->Rate = dialog.m_rate;
  tree.SetItemText(item, AllocationText(record->Child, record->Rate));
  tree.SortChildren(scheme);
  tree.Expand(scheme, TVE_EXPAND);
}

void CAcctAllocDlg::OnDelete() {
  // Deleting a scheme takes its allocations out of the tree along with it. Nothing is sent until
  // OK.
  if (HTREEITEM item = Tree().GetSelectedItem()) Tree().DeleteItem(item);
}

void CAcctAllocDlg::OnDeleteAll() {
  if (AskYesNo(this, 6853, 6854)) Tree().DeleteAllItems();
}

void CAcctAllocDlg::OnDoubleClick(NMHDR*, LRESULT* result) {
  *result = 0;
  HTREEITEM item = Tree().GetSelectedItem();
  // A double click on a scheme keeps its usual meaning of opening and closing the branch; only
  // allocations open the edit dialog.
  if (item && Tree().GetParentItem(item)) OnEdit();
}

LRESULT CAcctAllocDlg::OnKickIdle(WPARAM, LPARAM) {
  HTREEITEM selected = Tree().GetSelectedItem();
  const auto enable = [this](int id, bool on) {
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(on ? TRUE : FALSE);
  };
  // Offered on schemes only, the same condition OnAddAllocation tests for itself.
  enable(kAddAllocation, selected && !Tree().GetParentItem(selected));
  enable(kEdit, selected != nullptr);
  enable(kDelete, selected != nullptr);
  enable(kDeleteAll, Tree().GetCount() > 0);
  return 0;
}

BEGIN_MESSAGE_MAP(CAddEditAcctAllocDlg, CDialog)
ON_NOTIFY(UDN_DELTAPOS, CAddEditAcctAllocDlg::kSpin, OnSpin)
END_MESSAGE_MAP()

CAddEditAcctAllocDlg::CAddEditAcctAllocDlg(CGlobal& global, CAcctAllocDlg& owner)
    : CDialog(kTemplate, &owner), m_global(global), m_owner(owner) {}

BOOL CAddEditAcctAllocDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_rateEdit.SubclassDlgItem(kRate, this);
  m_rateEdit.SetPrecision(4);
  if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(kSpin))) {
    spin->SetRange32(0, 32767);
    // The position itself is not used, only the direction of a click. Starting in the middle of
    // the range leaves room to move both ways.
    spin->SetPos32(16383);
  }
  auto& parents = *static_cast<CComboBox*>(GetDlgItem(kParent));
  auto& children = *static_cast<CComboBox*>(GetDlgItem(kChild));
  // In scheme mode only the scheme's name can be changed; otherwise the name is fixed, and the
  // account and rate are open.
  parents.EnableWindow(m_schemeMode ? TRUE : FALSE);
  children.EnableWindow(m_schemeMode ? FALSE : TRUE);
  m_rateEdit.EnableWindow(m_schemeMode ? FALSE : TRUE);
  for (const auto& [acct, item] : m_global.Cache.GetAccounts()) {
    if (acct.IsEmpty()) continue;
    parents.AddString(acct);
    children.AddString(acct);
  }
  parents.SetWindowText(m_parent);
  children.SetWindowText(m_child);
  CString rate;
  rate.Format("%.10g", m_rate);
  m_rateEdit.SetWindowText(rate);
  SetWindowText(LoadResText(m_schemeMode ? 6857 : 6858));
  return TRUE;
}

void CAddEditAcctAllocDlg::OnSpin(NMHDR* header, LRESULT* result) {
  *result = 0;
  CString text;
  m_rateEdit.GetWindowText(text);
  double rate = atof(text.Trim());
  // Each click moves the rate by one whole percent, and the clamp keeps it within 0 to 100: 99.5
  // goes up to 100, and 0.5 goes down to 0.
  rate += reinterpret_cast<NMUPDOWN*>(header)->iDelta > 0 ? 1 : -1;
  rate = std::clamp(rate, 0.0, 100.0);
  text.Format("%.10g", rate);
  m_rateEdit.SetWindowText(text);
  m_rateEdit.SetSel(0, -1);
}

void CAddEditAcctAllocDlg::OnOK() {
  // The members are overwritten even if a check below refuses the input, so the caller may use
  // them only after OK.
  GetDlgItemText(kParent, m_parent);
  GetDlgItemText(kChild, m_child);
  m_rate = m_rateEdit.GetValue();
  const auto refuse = [this](UINT text, UINT caption, CWnd* focus) {
    XMessageBox(GetSafeHwnd(), LoadResText(text), LoadResText(caption), MB_OK | MB_ICONWARNING,
                nullptr);
    focus->SetFocus();
  };
  // Only the field open in this mode is checked, the other being locked.
  if (!RefuseWireBreakers(*this, {m_schemeMode ? kParent : kChild}, 6857)) return;
  if (m_schemeMode) {
    if (m_parent.IsEmpty()) return refuse(6859, 6857, GetDlgItem(kParent));
    if (!m_owner.IsSchemeNameFree(m_parent, m_edited)) {
      return refuse(6860, 6857, GetDlgItem(kParent));
    }
  } else {
    if (m_child.IsEmpty()) return refuse(6861, 6858, GetDlgItem(kChild));
    // A rate of 0 is refused, while 100 is allowed, for a scheme with a single account.
    if (m_rate <= 0 || m_rate > 100) return refuse(6862, 6858, &m_rateEdit);
    if (!m_owner.IsAllocationFree(m_child, m_scheme, m_edited)) {
      return refuse(6863, 6857, GetDlgItem(kChild));
    }
  }
  CDialog::OnOK();
}

// ---- Commission schedules ---------------------------------------------------------------------

namespace {

struct SCommUnit {
  char unit;
  UINT comboText;   // 0: "% of notional"
  UINT suffixText;  // 0: " %not"
};
// The order is also the order of the unit combo: CommUnitIndex turns a unit into its position
// here, and OnOK in the edit dialog turns the position back into a unit. An entry with 0 for its
// texts uses the fixed wording instead.
constexpr SCommUnit kCommUnits[] = {
    {'C', 6393, 6399}, {'D', 6394, 6903}, {'E', 6866, 6904}, {'Y', 6867, 6905}, {'N', 0, 0}};

CString CommUnitSuffix(char unit) {
  for (const SCommUnit& entry : kCommUnits) {
    if (entry.unit == unit) return entry.suffixText ? LoadResText(entry.suffixText) : " %not";
  }
  // A unit the table does not know gets no suffix, so the rate stands alone.
  return {};
}

int CommUnitIndex(char unit) {
  for (int i = 0; i < 5; ++i) {
    if (kCommUnits[i].unit == unit) return i;
  }
  // A unit the table does not know selects the first entry, 'C'.
  return 0;
}

CString YesIf(bool on) { return on ? CString("Y") : CString(); }

std::vector<CString> CommRowTexts(const CCommItem& item) {
  // The suffix is added only to a rate that is shown. A rate of 0.5 in unit 'N' reads "0.5 %not",
  // and a rate of 0 leaves the cell empty. The cells follow the column order of the dialog, and
  // OnEdit reads them back by the same positions.
  CString rate = TableNumber(item.Rate);
  if (!rate.IsEmpty()) rate += CommUnitSuffix(item.Unit);
  return {item.CommName,
          item.Description,
          item.CommGroupId,
          rate,
          TableNumber(item.Min),
          TableNumber(item.Max),
          TableNumber(item.Addition),
          YesIf(item.PassThru),
          YesIf(item.Flags & 0x1),
          YesIf(item.Flags & 0x2)};
}

void Warn(CWnd* owner, const CString& text, UINT caption) {
  XMessageBox(owner->GetSafeHwnd(), text, LoadResText(caption), MB_OK | MB_ICONWARNING, nullptr);
}

}  // namespace

BEGIN_MESSAGE_MAP(CCommissionDlg, CFirmTableDlg)
ON_BN_CLICKED(CCommissionDlg::kAdd, OnAdd)
ON_BN_CLICKED(CCommissionDlg::kEdit, OnEdit)
ON_BN_CLICKED(CCommissionDlg::kDelete, OnDelete)
ON_NOTIFY(NM_DBLCLK, CCommissionDlg::kList, OnDoubleClick)
ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

CCommissionDlg::CCommissionDlg(CGlobal& global)
    : CFirmTableDlg(global, kTemplate, kList,
                    {{2792, nullptr, LVCFMT_LEFT, 4},
                     {6895, nullptr, LVCFMT_LEFT, 5},
                     {2731, nullptr, LVCFMT_LEFT, 3},
                     {6896, nullptr, LVCFMT_RIGHT, 3},
                     {6897, nullptr, LVCFMT_RIGHT, 2},
                     {6898, nullptr, LVCFMT_RIGHT, 2},
                     {2648, nullptr, LVCFMT_RIGHT, 2},
                     {6899, nullptr, LVCFMT_CENTER, 3},
                     {6900, nullptr, LVCFMT_CENTER, 2},
                     {6901, nullptr, LVCFMT_CENTER, 2}}) {}

void CCommissionDlg::Load() {
  // Shows what the cache holds at once and asks for a fresh list; its arrival fills the rows
  // again.
  FillFromCache();
  m_global.RequestCommissionList();
  OnKickIdle(0, 0);
}

void CCommissionDlg::TakeReply(CBaseMsg& message) {
  if (message.MsgType == MsgTypes::CommListRplyMsg) {
    // The rows are taken from the cache here, not from the message.
    FillFromCache();
    return;
  }
  if (message.MsgType != MsgTypes::CommMaintRplyMsg) return;
  auto& reply = static_cast<CCommMaintRplyMsg&>(message);
  // A negative result is a refusal: the server's text is shown and the rows stay as they are.
  if (reply.Result < 0) {
    Warn(this, reply.Text, 6902);
    return;
  }
  CCommItem item;
  CopyCommFields(reply, item);
  // The name identifies the schedule. A change whose name is not in the list has row -1 and is
  // therefore appended, and a deletion of an unlisted name does nothing.
  const int row = FindRow(reply.CommName);
  switch (reply.Action) {
    case 'A':
      ShowSchedule(-1, item);
      break;
    case 'C':
      ShowSchedule(row, item);
      break;
    case 'D':
      if (row >= 0) List().DeleteItem(row);
      break;
    default:
      break;
  }
}

void CCommissionDlg::FillFromCache() {
  ClearRows();
  for (const auto& [name, item] : m_global.Cache.GetCommissions()) {
    if (item) ShowSchedule(-1, *item);
  }
}

void CCommissionDlg::ShowSchedule(int row, const CCommItem& item) {
  if (row < 0) {
    row = AddRow(CommRowTexts(item));
  } else {
    SetRowTexts(row, CommRowTexts(item));
  }
  // The unit letter is kept beside the row because the cell shows only a wording for it; OnEdit
  // takes it from here. Going through unsigned char keeps a high character from spreading its sign
  // into the wider value.
  List().SetItemData(row, static_cast<DWORD_PTR>(static_cast<unsigned char>(item.Unit)));
}

int CCommissionDlg::FindRow(const CString& name) const {
  for (int row = 0; row < GetRowCount(); ++row) {
    if (GetCellText(row, 0) == name) return row;
  }
  return -1;
}

// Collects the group names in row order, each once and without blank ones, as choices for the edit
// dialog.
std::vector<CString> CCommissionDlg::GetGroups() const {
  std::vector<CString> groups;
  for (int row = 0; row < GetRowCount(); ++row) {
    const CString group = GetCellText(row, 2);
    if (!group.IsEmpty() && std::find(groups.begin(), groups.end(), group) == groups.end()) {
      groups.push_back(group);
    }
  }
  return groups;
}

void CCommissionDlg::OnAdd() {
  CAddEditCommDlg dialog(m_global, *this, true);
  // The result is not needed: the dialog sends the request itself, and the row appears when the
  // server's reply comes.
  dialog.DoModal();
}

void CCommissionDlg::OnEdit() {
  const int row = SingleSelection();
  if (row < 0) return;
  CAddEditCommDlg dialog(m_global, *this, false);
  CCommItem& item = dialog.m_item;
  item.CommName = GetCellText(row, 0);
  item.Description = GetCellText(row, 1);
  item.CommGroupId = GetCellText(row, 2);
  // The leading number of a cell; its unit suffix and an empty cell read as they should.
  item.Rate = atof(GetCellText(row, 3));
  // These cells are written without grouping, which is what lets atof read them back: "1250.5"
  // gives 1250.5, whereas "1,250.5" would stop at 1.
  item.Min = atof(GetCellText(row, 4));
  item.Max = atof(GetCellText(row, 5));
  item.Addition = atof(GetCellText(row, 6));
  item.PassThru = GetCellText(row, 7) == "Y";
  // Puts the two flag columns back into bits 0x1 and 0x2, the reverse of how CommRowTexts shows
  // them.
  item.Flags = (GetCellText(row, 8) == "Y" ? 0x1 : 0) | (GetCellText(row, 9) == "Y" ? 0x2 : 0);
  item.Unit = static_cast<char>(List().GetItemData(row));
  dialog.DoModal();
}

void CCommissionDlg::OnDelete() {
  const int row = SingleSelection();
  if (row < 0) return;
  // Gone from the list when the server says so.
  CCommMaintRqstMsg request;
  request.Action = 'D';
  request.CommName = GetCellText(row, 0);
  request.OriginPid = m_global.GetUserId();
  SendOnMainConnection(m_global, request);
}

void CCommissionDlg::OnDoubleClick(NMHDR*, LRESULT* result) {
  *result = 0;
  OnEdit();
}

LRESULT CCommissionDlg::OnKickIdle(WPARAM, LPARAM) {
  const bool one = SingleSelection() >= 0;
  EnableControl(kEdit, one);
  EnableControl(kDelete, one);
  return 0;
}

CAddEditCommDlg::CAddEditCommDlg(CGlobal& global, CCommissionDlg& list, bool adding)
    : CDialog(kTemplate, &list), m_global(global), m_list(list), m_adding(adding) {}

BOOL CAddEditCommDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadResText(m_adding ? 6864 : 6865));
  static_cast<CEdit*>(GetDlgItem(kName))->SetLimitText(50);
  static_cast<CEdit*>(GetDlgItem(kDescription))->SetLimitText(50);
  // An existing schedule is found by its name, so the name can be typed only when adding.
  GetDlgItem(kName)->SendMessage(EM_SETREADONLY, m_adding ? FALSE : TRUE, 0);
  auto& groups = *static_cast<CComboBox*>(GetDlgItem(kGroup));
  for (const CString& group : m_list.GetGroups()) groups.AddString(group);
  auto& units = *static_cast<CComboBox*>(GetDlgItem(kUnit));
  // Filled in the order of the unit table, so a position in the combo is a position in the table.
  for (const SCommUnit& unit : kCommUnits) {
    units.AddString(unit.comboText ? LoadResText(unit.comboText) : CString("% of notional"));
  }
  units.SetDroppedWidth(units.GetDroppedWidth() * 3 / 2);
  units.SetCurSel(CommUnitIndex(m_item.Unit));
  // The two arrays and m_numbers share one order: rate, minimum, maximum, addition. OnOK reads the
  // edits back by the same positions.
  const int numberIds[] = {kRate, kMin, kMax, kAddition};
  const double values[] = {m_item.Rate, m_item.Min, m_item.Max, m_item.Addition};
  for (int i = 0; i < 4; ++i) {
    m_numbers[i].SubclassDlgItem(numberIds[i], this);
    m_numbers[i].SetPrecision(6);
    // A zero leaves the field empty, in line with the empty cell in the list.
    if (values[i] != 0) m_numbers[i].SetValue(values[i]);
  }
  SetDlgItemText(kName, m_item.CommName);
  SetDlgItemText(kDescription, m_item.Description);
  groups.SetWindowText(m_item.CommGroupId);
  CheckDlgButton(kPassThru, m_item.PassThru ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kFlag0, (m_item.Flags & 0x1) ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kFlag1, (m_item.Flags & 0x2) ? BST_CHECKED : BST_UNCHECKED);
  if (!m_adding) {
    GetDlgItem(kDescription)->SetFocus();
    // FALSE tells the system that the focus has been set here; with TRUE it would be moved to the
    // first control.
    return FALSE;
  }
  return TRUE;
}

void CAddEditCommDlg::OnOK() {
  CString name;
  CString group;
  GetDlgItemText(kName, name);
  GetDlgItemText(kGroup, group);
  name.Trim();
  group.Trim();
  if (name.IsEmpty()) {
    Warn(this, LoadResText(6868), 6869);
    GetDlgItem(kName)->SetFocus();
    return;
  }
  if (group.IsEmpty()) {
    Warn(this, LoadResText(6870), 6869);
    GetDlgItem(kGroup)->SetFocus();
    return;
  }
  // Only a new schedule is tested, because an edited one always finds its own row.
  if (m_adding && m_list.FindRow(name) >= 0) {
    CString text;
    text.Format(LoadResText(6871), name.GetString());
    Warn(this, text, 6869);
    GetDlgItem(kName)->SetFocus();
    return;
  }
  if (!RefuseWireBreakers(*this, {kName, kDescription, kGroup}, 6869)) return;
  m_item.CommName = name;
  m_item.CommGroupId = group;
  GetDlgItemText(kDescription, m_item.Description);
  const int unit = static_cast<CComboBox*>(GetDlgItem(kUnit))->GetCurSel();
  // With nothing selected the position is -1, and the first unit is taken instead of reading
  // outside the table.
  m_item.Unit = kCommUnits[unit >= 0 && unit < 5 ? unit : 0].unit;
  m_item.Rate = m_numbers[0].GetValue();
  m_item.Min = m_numbers[1].GetValue();
  m_item.Max = m_numbers[2].GetValue();
  m_item.Addition = m_numbers[3].GetValue();
  m_item.PassThru = IsDlgButtonChecked(kPassThru) == BST_CHECKED;
  m_item.Flags = (IsDlgButtonChecked(kFlag0) == BST_CHECKED ? 0x1 : 0) |
                 (IsDlgButtonChecked(kFlag1) == BST_CHECKED ? 0x2 : 0);
  CCommMaintRqstMsg request;
  // The list is not touched from here; it changes when TakeReply gets the server's answer to this
  // action.
  request.Action = m_adding ? 'A' : 'C';
  CopyCommFields(m_item, request);
  request.OriginPid = m_global.GetUserId();
  SendOnMainConnection(m_global, request);
  CDialog::OnOK();
}

// ---- Interest rates ---------------------------------------------------------------------------

namespace {

// "JAN-26" of the month key 202601.
CString MonthText(int key) {
  CString year;
  // For 202601 the division gives 2026, whose last two digits are 26; the remainder 1 names the
  // month.
  year.Format("%02d", (key / 100) % 100);
  return CCodeTexts::MonthName(key % 100) + "-" + year;
}

}  // namespace

BEGIN_MESSAGE_MAP(CInterestRateDlg, CFirmTableDlg)
ON_BN_CLICKED(CInterestRateDlg::kAdd, OnAdd)
ON_BN_CLICKED(CInterestRateDlg::kEdit, OnEdit)
ON_BN_CLICKED(CInterestRateDlg::kDelete, OnDelete)
ON_BN_CLICKED(CInterestRateDlg::kClear, OnClear)
ON_BN_CLICKED(CInterestRateDlg::kReload, OnReload)
ON_NOTIFY(NM_DBLCLK, CInterestRateDlg::kList, OnDoubleClick)
ON_NOTIFY(LVN_KEYDOWN, CInterestRateDlg::kList, OnListKey)
ON_NOTIFY(NM_RCLICK, CInterestRateDlg::kList, OnRightClick)
ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

CInterestRateDlg::CInterestRateDlg(CGlobal& global)
    : CFirmTableDlg(global, kTemplate, kList,
                    {{3646, nullptr, LVCFMT_LEFT, 1}, {3647, nullptr, LVCFMT_LEFT, 1}}) {}

BOOL CInterestRateDlg::OnInitDialog() {
  const BOOL result = CFirmTableDlg::OnInitDialog();
  // Reloading from the server's rates makes sense only where the dialog edits a local set;
  // otherwise it already shows the server's.
  if (CWnd* reload = GetDlgItem(kReload)) reload->ShowWindow(m_localRates ? SW_SHOW : SW_HIDE);
  return result;
}

void CInterestRateDlg::Load() {
  FillRows(m_localRates ? *m_localRates : m_global.Cache.GetServerRates());
}

void CInterestRateDlg::FillRows(const std::map<CString, double>& rates) {
  ClearRows();
  // Rates are stored as fractions under keys of year and month, and shown as percent: 0.0525 under
  // "202601" becomes 5.25 in the row for JAN-26. OnOK divides by 100 again.
  for (const auto& [key, rate] : rates) AddRate(atoi(key), rate * 100.0);
  OnKickIdle(0, 0);
}

// Replaces the rows only; the local rates keep their values until OK.
void CInterestRateDlg::OnReload() { FillRows(m_global.Cache.GetServerRates()); }

void CInterestRateDlg::AddRate(int key, double percent) {
  const int row = AddRow({MonthText(key), m_global.FormatNumber(percent, 2)});
  // The numeric key goes with the row for sorting and saving. It must be set before the sort,
  // which may move the row and also compares by this very value.
  List().SetItemData(row, static_cast<DWORD_PTR>(key));
  SortRows(0, false);
}

int CInterestRateDlg::CompareRows(DWORD_PTR first, DWORD_PTR second, int) const {
  // Keys are year times 100 plus month, so their difference orders by time, as with 202512 before
  // 202601. The column is ignored, so the rows sort by month in any case.
  return static_cast<int>(first) - static_cast<int>(second);
}

// Searches by the month as displayed, so callers pass the text that MonthText makes.
int CInterestRateDlg::FindMonth(const CString& month) const {
  for (int row = 0; row < GetRowCount(); ++row) {
    if (GetCellText(row, 0) == month) return row;
  }
  return -1;
}

void CInterestRateDlg::OnAdd() {
  CAddEditIntRateDlg dialog(*this, true, CTime::GetCurrentTime());
  if (dialog.DoModal() == IDOK) AddRate(atoi(dialog.m_key), dialog.m_rate);
}

void CInterestRateDlg::OnEdit() {
  const int row = SingleSelection();
  if (row < 0) return;
  const CString month = GetCellText(row, 0);
  // Rebuilds a date from the cell: "JAN-26" gives the year 2000 + 26 and the month JAN, on the
  // first day. Two-digit years are thus read as belonging to this century.
  const CTime first(2000 + atoi(month.Right(2)), CCodeTexts::MonthFromName(month.Left(3)), 1, 0, 0,
                    0);
  CAddEditIntRateDlg dialog(*this, false, first);
  dialog.m_rate = atof(GetCellText(row, 1));
  if (dialog.DoModal() == IDOK) {
    // The month is locked while editing, so the rate is the one cell to write, and the key and
    // order of the rows stay valid.
    List().SetItemText(row, 1, m_global.FormatNumber(dialog.m_rate, 2));
  }
}

void CInterestRateDlg::OnDelete() {
  const int row = SingleSelection();
  if (row >= 0) List().DeleteItem(row);
}

void CInterestRateDlg::OnClear() { ClearRowsAfterAsking(3648, 3649); }

void CInterestRateDlg::OnDoubleClick(NMHDR*, LRESULT* result) {
  *result = 0;
  OnEdit();
}

void CInterestRateDlg::OnListKey(NMHDR* header, LRESULT* result) {
  *result = 0;
  if (reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey == VK_DELETE) OnDelete();
}

void CInterestRateDlg::OnRightClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  CMenu menu;
  if (!menu.LoadMenu(kMenu)) return;
  // The fourth submenu of the resource, counting from 0.
  CMenu* popup = menu.GetSubMenu(3);
  if (!popup) return;
  const bool one = SingleSelection() >= 0;
  // The entries are set to the same conditions as the buttons each time the menu opens.
  popup->EnableMenuItem(kEdit, MF_BYCOMMAND | (one ? MF_ENABLED : MF_GRAYED));
  popup->EnableMenuItem(kDelete, MF_BYCOMMAND | (one ? MF_ENABLED : MF_GRAYED));
  popup->EnableMenuItem(kClear, MF_BYCOMMAND | (GetRowCount() > 0 ? MF_ENABLED : MF_GRAYED));
  CPoint screen = reinterpret_cast<NMITEMACTIVATE*>(header)->ptAction;
  List().ClientToScreen(&screen);
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
}

LRESULT CInterestRateDlg::OnKickIdle(WPARAM, LPARAM) {
  const bool one = SingleSelection() >= 0;
  EnableControl(kEdit, one);
  EnableControl(kDelete, one);
  EnableControl(kClear, GetRowCount() > 0);
  return 0;
}

void CInterestRateDlg::OnOK() {
  CInterestRateMaintRqstMsg request;
  request.MsgVersion = 502;
  // Emptied first, so that months deleted from the list do not remain in the local set.
  if (m_localRates) m_localRates->clear();
  for (int row = 0; row < GetRowCount(); ++row) {
    CString key;
    key.Format("%d", static_cast<int>(List().GetItemData(row)));
    // The cell is what gets saved: "5.25" becomes 0.0525.
    const double rate = atof(GetCellText(row, 1)) / 100.0;
    // The rows go either into the local set or into the request, never into both; the request is
    // sent only when there is no local set.
    if (m_localRates) {
      (*m_localRates)[key] = rate;
      continue;
    }
    auto item = std::make_unique<CInterestRateItem>();
    item->Date = key;
    item->Rate = rate;
    request.Rates.push_back(std::move(item));
  }
  if (!m_localRates) SendOnMainConnection(m_global, request);
  CFirmTableDlg::OnOK();
}

CAddEditIntRateDlg::CAddEditIntRateDlg(CInterestRateDlg& list, bool adding, const CTime& month)
    : CDialog(kTemplate, &list), m_list(list), m_adding(adding), m_month(month) {}

BOOL CAddEditIntRateDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadResText(m_adding ? 3458 : 3459));
  m_date.SubclassDlgItem(kDate, this);
  m_date.SetFormat(LoadResText(3460));
  // A month already past takes no new rate.
  const CTime now = CTime::GetCurrentTime();
  if (m_adding) m_date.SetRange(&now, nullptr);
  m_date.SetTime(&m_month);
  // When editing, the month identifies the row and cannot be changed.
  m_date.EnableWindow(m_adding ? TRUE : FALSE);
  m_rateEdit.SubclassDlgItem(kRate, this);
  m_rateEdit.SetPrecision(2);
  m_rateEdit.SetNegative(false);
  if (m_rate != 0) m_rateEdit.SetValue(m_rate);
  return TRUE;
}

void CAddEditIntRateDlg::OnOK() {
  const auto warn = [this](UINT text, CWnd& focus) {
    XMessageBox(GetSafeHwnd(), LoadResText(text), LoadResText(3579), MB_OK | MB_ICONWARNING,
                nullptr);
    focus.SetFocus();
  };
  CTime date;
  // The first six digits of year, month and day make the key: a day in January 2026 gives
  // "202601". Without a valid date the key stays empty and is refused below.
  m_key = m_date.GetTime(date) == GDT_VALID ? date.Format("%Y%m%d").Left(6) : CString();
  m_rate = m_rateEdit.GetValue();
  if (m_key.IsEmpty()) return warn(3578, m_date);
  if (m_rate <= 0) return warn(3580, m_rateEdit);
  // Compares the month as the list shows it, so two different days of one month count as the same
  // entry.
  if (m_adding && m_list.FindMonth(MonthText(atoi(m_key))) >= 0) return warn(3581, m_date);
  CDialog::OnOK();
}

// ---- Proprietary destinations -----------------------------------------------------------------

namespace {

// The instrument choices, equities first; the filter puts its "all" entry before them.
constexpr UINT kInstrumentChoices[] = {3080, 3081, 3082, 3083, 6091};
// Regions are the numbers 0 to 8, and the combo lists them in that order, so its selection is the
// region itself.
constexpr int kRegionCount = 9;

// The destination list's columns, in the order the dialog declares them.
namespace PropDestColumn {
// Counted from 0 in step with the column list of the constructor; kCount ends the loop that fills
// a row.
enum : int {
  kDescription,
  kDest,
  kRealDest,
  kInstrument,
  kDestType,
  kAway,
  kCurrency,
  kRegion,
  kOrderTime,
  kFlagW,
  kFlagNy,
  kCount
};
}  // namespace PropDestColumn

CString PropDestCell(const CPropDestItem& entry, int column) {
  switch (column) {
    case PropDestColumn::kDescription:
      return entry.Description;
    case PropDestColumn::kDest:
      return entry.Dest;
    case PropDestColumn::kRealDest:
      return entry.RealDest;
    case PropDestColumn::kInstrument:
      return CCodeTexts::InstrumentCodeToString(entry.Instrument);
    case PropDestColumn::kDestType:
      return entry.DestType;
    case PropDestColumn::kAway:
      return entry.Type == 'A' ? LoadResText(4689) : CString();
    case PropDestColumn::kCurrency:
      return entry.Currency;
    case PropDestColumn::kRegion:
      return CCodeTexts::RegionText(entry.Region);
    case PropDestColumn::kOrderTime:
      // A destination without a time shows midnight; otherwise the first five characters of the
      // display form are kept, which leaves out the seconds.
      return entry.OrderTime.IsEmpty() ? CString("00:00") : ToTimeDisplay(entry.OrderTime).Left(5);
    case PropDestColumn::kFlagW:
      return (entry.Flags & 0x1) ? LoadResText(4689) : CString();
    case PropDestColumn::kFlagNy:
      return (entry.Flags & 0x2) ? LoadResText(4689) : CString();
    default:
      return {};
  }
}

}  // namespace

BEGIN_MESSAGE_MAP(CPropDestDlg, CFirmTableDlg)
ON_CBN_SELCHANGE(CPropDestDlg::kFilter, OnFilterChange)
ON_BN_CLICKED(CPropDestDlg::kAdd, OnAdd)
ON_BN_CLICKED(CPropDestDlg::kEdit, OnEdit)
ON_NOTIFY(NM_DBLCLK, CPropDestDlg::kList, OnDoubleClick)
ON_NOTIFY(LVN_COLUMNCLICK, CPropDestDlg::kList, OnHeaderClick)
ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
ON_WM_GETMINMAXINFO()
ON_WM_SIZE()
END_MESSAGE_MAP()

CPropDestDlg::CPropDestDlg(CGlobal& global)
    : CFirmTableDlg(global, kTemplate, kList,
                    {{3918, nullptr, LVCFMT_LEFT, 5},
                     {3560, nullptr, LVCFMT_LEFT, 3},
                     {6946, nullptr, LVCFMT_LEFT, 3},
                     {0, "Instrument", LVCFMT_LEFT, 3},
                     {4541, nullptr, LVCFMT_LEFT, 2},
                     {6947, nullptr, LVCFMT_CENTER, 2},
                     {6074, nullptr, LVCFMT_LEFT, 2},
                     {6948, nullptr, LVCFMT_LEFT, 3},
                     {2679, nullptr, LVCFMT_LEFT, 2},
                     {0, "W", LVCFMT_CENTER, 1},
                     {0, "NY", LVCFMT_CENTER, 1}}) {}

CPropDestDlg::~CPropDestDlg() = default;

BOOL CPropDestDlg::OnInitDialog() {
  // The choice is filled and set to its first entry before the base starts, so a refill of the
  // rows finds a filter to read.
  auto& filter = *static_cast<CComboBox*>(GetDlgItem(kFilter));
  filter.AddString(LoadResText(6849));
  for (const UINT text : kInstrumentChoices) filter.AddString(LoadResText(text));
  filter.SetCurSel(0);
  return CFirmTableDlg::OnInitDialog();
}

void CPropDestDlg::Load() {
  // An empty station asks for the firm's whole list rather than this station's.
  CPropDestListRqstMsg request;
  SendOnMainConnection(m_global, request);
  OnKickIdle(0, 0);
}

void CPropDestDlg::TakeReply(CBaseMsg& message) {
  auto& reply = static_cast<CPropDestListRplyMsg&>(message);
  // The rows still point to the old entries at this moment, so RefillView, which clears them, has
  // to follow before anything sorts or reads a row.
  m_entries.clear();
  for (const auto& item : reply.PropDests) {
    if (item) m_entries.push_back(std::make_unique<CPropDestItem>(*item));
  }
  RefillView();
}

// Builds the rows anew from the entries that pass the filter. The entries are the real table; the
// rows are only a view, so a filtered-out entry is still kept and saved.
void CPropDestDlg::RefillView() {
  ClearRows();
  CString filter;
  GetDlgItemText(kFilter, filter);
  // The entry for all instruments is recognised by its opening bracket, so its text must begin
  // with one, and no instrument's text may.
  const bool all = filter.Left(1) == "(";
  const char instrument = CCodeTexts::InstrumentStringToCode(filter);
  for (const auto& entry : m_entries) {
    if (!all && entry->Instrument != instrument) continue;
    std::vector<CString> texts;
    texts.reserve(PropDestColumn::kCount);
    for (int column = 0; column < PropDestColumn::kCount; ++column) {
      texts.push_back(PropDestCell(*entry, column));
    }
    const int row = AddRow(texts);
    // The row points to the entry itself. The entries are held by unique pointers, so the vector
    // can grow without moving them.
    List().SetItemData(row, reinterpret_cast<DWORD_PTR>(entry.get()));
  }
  SortRows(m_sortColumn, m_descending);
}

int CPropDestDlg::CompareRows(DWORD_PTR first, DWORD_PTR second, int column) const {
  const auto* a = reinterpret_cast<const CPropDestItem*>(first);
  const auto* b = reinterpret_cast<const CPropDestItem*>(second);
  if (!a || !b) return 0;
  // The stored time, not its display.
  if (column == PropDestColumn::kOrderTime) return a->OrderTime.Compare(b->OrderTime);
  // The other columns compare by the text they show, so the flags and the region sort as
  // displayed.
  return PropDestCell(*a, column).Compare(PropDestCell(*b, column));
}

void CPropDestDlg::OnColumnClick(int column) {
  // Evaluated before the column is stored: a repeated click turns the direction round, and a new
  // column starts ascending.
  m_descending = column == m_sortColumn && !m_descending;
  m_sortColumn = column;
  SortRows(m_sortColumn, m_descending);
}

void CPropDestDlg::OnHeaderClick(NMHDR* header, LRESULT* result) {
  OnColumnClick(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
  *result = 0;
}

const CPropDestItem* CPropDestDlg::FindEntry(const CString& name, char instrument) const {
  for (const auto& entry : m_entries) {
    // Name and instrument together identify a destination, so the same name may exist once for
    // each instrument.
    if (entry->Dest == name && entry->Instrument == instrument) return entry.get();
  }
  return nullptr;
}

std::vector<CString> CPropDestDlg::GetDestTypes() const {
  // The fixed types come first, followed by others found among the entries, each once.
  std::vector<CString> types{"ECN", "EXCH", "BROKER", "OTHER", "ECNEXCH"};
  for (const auto& entry : m_entries) {
    if (!entry->DestType.IsEmpty() &&
        std::find(types.begin(), types.end(), entry->DestType) == types.end()) {
      types.push_back(entry->DestType);
    }
  }
  return types;
}

void CPropDestDlg::SelectEntry(const CPropDestItem* entry) {
  CListCtrl& list = List();
  for (int row = 0; row < list.GetItemCount(); ++row) {
    // An entry that the filter hides has no row, and then the selection is left alone.
    if (list.GetItemData(row) != reinterpret_cast<DWORD_PTR>(entry)) continue;
    list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.SetSelectionMark(row);
    list.EnsureVisible(row, FALSE);
  }
}

void CPropDestDlg::OnFilterChange() { RefillView(); }

void CPropDestDlg::OnAdd() {
  CAddEditPropDestDlg dialog(*this, nullptr);
  if (dialog.DoModal() != IDOK) return;
  // Added to the table first and then shown through the filter; the refill sorts, so the new row
  // is looked up by its pointer and not assumed to be last.
  m_entries.push_back(std::make_unique<CPropDestItem>(dialog.m_item));
  RefillView();
  SelectEntry(m_entries.back().get());
}

void CPropDestDlg::OnEdit() {
  const int row = SingleSelection();
  if (row < 0) return;
  auto* entry = reinterpret_cast<CPropDestItem*>(List().GetItemData(row));
  CAddEditPropDestDlg dialog(*this, entry);
  if (dialog.DoModal() != IDOK) return;
  *entry = dialog.m_item;
  RefillView();
  // The entry was overwritten in place, so its address still identifies the row after the refill.
  SelectEntry(entry);
}

void CPropDestDlg::OnDoubleClick(NMHDR*, LRESULT* result) {
  *result = 0;
  OnEdit();
}

LRESULT CPropDestDlg::OnKickIdle(WPARAM, LPARAM) {
  EnableControl(kEdit, SingleSelection() >= 0);
  // The list offers no way to remove an entry.
  EnableControl(kDelete, false);
  return 0;
}

void CPropDestDlg::OnGetMinMaxInfo(MINMAXINFO* info) {
  // The smallest size the window may be dragged to.
  info->ptMinTrackSize.x = 300;
  info->ptMinTrackSize.y = 270;
}

void CPropDestDlg::OnSize(UINT type, int cx, int cy) {
  CFirmTableDlg::OnSize(type, cx, cy);
  FollowResize(cx, cy, {kAdd, kEdit, kDelete}, {IDOK, IDCANCEL});
}

void CPropDestDlg::OnOK() {
  CPropDestListMaintRqstMsg request;
  request.MsgVersion = 600;
  // The whole table goes out, whatever the filter shows. Each entry is copied because the request
  // owns its items while the dialog keeps its own.
  for (const auto& entry : m_entries) {
    request.PropDests.push_back(std::make_unique<CPropDestItem>(*entry));
  }
  if (m_global.HasMainConnection()) {
    m_global.StampFromMainConnection(request);
    m_global.SendToServer(request);
  }
  CFirmTableDlg::OnOK();
}

BEGIN_MESSAGE_MAP(CAddEditPropDestDlg, CDialog)
ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

CAddEditPropDestDlg::CAddEditPropDestDlg(CPropDestDlg& list, const CPropDestItem* entry)
    : CDialog(kTemplate, &list), m_list(list), m_adding(entry == nullptr) {
  // The dialog works on a copy, so the caller's entry changes only when it takes the result after
  // OK. A new entry starts with default instrument, type and currency.
  if (entry) {
    m_item = *entry;
  } else {
    m_item.Instrument = CCodeTexts::InstrumentStringToCode(LoadResText(3080));
    m_item.DestType = LoadResText(6950);
    m_item.Currency = LoadResText(2981);
  }
}

BOOL CAddEditPropDestDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadResText(m_adding ? 6872 : 6873));
  static_cast<CEdit*>(GetDlgItem(kName))->SetLimitText(12);
  static_cast<CEdit*>(GetDlgItem(kDescription))->SetLimitText(49);
  SetDlgItemText(kDescription, m_item.Description);
  SetDlgItemText(kName, m_item.Dest);
  SetDlgItemText(kRealDest, m_item.RealDest);
  auto& instruments = *static_cast<CComboBox*>(GetDlgItem(kInstrument));
  for (const UINT text : kInstrumentChoices) instruments.AddString(LoadResText(text));
  // If the instrument's text is not among the choices, the search gives -1 and nothing is
  // selected.
  instruments.SetCurSel(
      instruments.FindStringExact(-1, CCodeTexts::InstrumentCodeToString(m_item.Instrument)));
  auto& types = *static_cast<CComboBox*>(GetDlgItem(kDestType));
  for (const CString& type : m_list.GetDestTypes()) types.AddString(type);
  types.SetWindowText(m_item.DestType);
  m_currency.SubclassDlgItem(kCurrency, this);
  m_currency.Fill();
  m_currency.SetCurSel(m_currency.FindStringExact(-1, m_item.Currency));
  auto& regions = *static_cast<CComboBox*>(GetDlgItem(kRegion));
  for (int region = 0; region < kRegionCount; ++region) {
    regions.AddString(CCodeTexts::RegionText(region));
  }
  // A region outside 0 to 8 selects nothing, and OnOK then insists on a choice.
  regions.SetCurSel(m_item.Region >= 0 && m_item.Region < kRegionCount ? m_item.Region : -1);
  m_time.SubclassDlgItem(kOrderTime, this);
  m_time.SetFormat("HH:mm");
  const CString& hhmmss = m_item.OrderTime;
  // Only the time of day matters, so the date is an arbitrary valid one. "093000" gives 9, 30 and
  // 0, and a text shorter than six characters gives midnight.
  const CTime at(2000, 1, 1, hhmmss.GetLength() >= 6 ? atoi(hhmmss.Left(2)) : 0,
                 hhmmss.GetLength() >= 6 ? atoi(hhmmss.Mid(2, 2)) : 0,
                 hhmmss.GetLength() >= 6 ? atoi(hhmmss.Mid(4, 2)) : 0);
  m_time.SetTime(&at);
  CheckDlgButton(kTypeA, m_item.Type == 'A' ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kFlagW, (m_item.Flags & 0x1) ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kFlagNY, (m_item.Flags & 0x2) ? BST_CHECKED : BST_UNCHECKED);
  OnKickIdle(0, 0);
  return TRUE;
}

LRESULT CAddEditPropDestDlg::OnKickIdle(WPARAM, LPARAM) {
  CString instrument;
  // Read at each idle moment, so the time field follows a change of instrument without a handler
  // of its own.
  GetDlgItemText(kInstrument, instrument);
  // Only equities orders have a time of their own.
  m_time.EnableWindow(instrument == LoadResText(3080) ? TRUE : FALSE);
  return 0;
}

void CAddEditPropDestDlg::OnOK() {
  const auto refuse = [this](UINT text, int control) {
    XMessageBox(GetSafeHwnd(), LoadResText(text), LoadResText(6880), MB_OK | MB_ICONWARNING,
                nullptr);
    GetDlgItem(control)->SetFocus();
  };
  const auto trimmed = [this](int control) {
    CString text;
    GetDlgItemText(control, text);
    return text.Trim();
  };
  // A name with "=" is refused, bar the one destination whose name has it.
  const auto badName = [](const CString& name) {
    return name.Find('=') >= 0 && name != LoadResText(2950);
  };
  // Everything is read into locals first; the item is written only after the last check, so
  // refused input leaves it as it was.
  const CString description = trimmed(kDescription);
  const CString name = trimmed(kName);
  const CString realDest = trimmed(kRealDest);
  const CString destType = trimmed(kDestType);
  const int region = static_cast<CComboBox*>(GetDlgItem(kRegion))->GetCurSel();
  CString instrumentText;
  GetDlgItemText(kInstrument, instrumentText);
  const char instrument = CCodeTexts::InstrumentStringToCode(instrumentText);
  if (description.IsEmpty()) return refuse(6879, kDescription);
  if (name.IsEmpty()) return refuse(6881, kName);
  if (badName(name)) return refuse(6882, kName);
  if (realDest.IsEmpty()) return refuse(6883, kRealDest);
  if (badName(realDest)) return refuse(6884, kRealDest);
  if (destType.IsEmpty()) return refuse(6885, kDestType);
  if (region < 0) return refuse(6886, kRegion);
  if (instrument == 0) return refuse(6887, kInstrument);
  // Tested only for a new entry, since an edited one would find itself.
  if (m_adding && m_list.FindEntry(name, instrument)) return refuse(6888, kName);
  if (!RefuseWireBreakers(*this, {kDescription, kName, kRealDest}, 6880)) return;
  m_item.Description = description;
  m_item.Dest = name;
  m_item.RealDest = realDest;
  m_item.DestType = destType;
  m_item.Region = region;
  m_item.Instrument = instrument;
  // Without the tick the type repeats the instrument's code; 'A' is the value the list marks in
  // its column.
  m_item.Type = IsDlgButtonChecked(kTypeA) == BST_CHECKED ? 'A' : instrument;
  GetDlgItemText(kCurrency, m_item.Currency);
  CTime at;
  // Stored as six digits for equities alone. For other instruments, or without a valid time, it
  // stays empty, which the list shows as 00:00.
  m_item.OrderTime = instrumentText == LoadResText(3080) && m_time.GetTime(at) == GDT_VALID
                         ? at.Format("%H%M%S")
                         : CString();
  // Replaces the two lowest bits and keeps the rest: flags 0x7 with only the first box ticked
  // become 0x4 plus 0x1, that is 0x5.
  m_item.Flags = (m_item.Flags & ~0x3) | (IsDlgButtonChecked(kFlagW) == BST_CHECKED ? 0x1 : 0) |
                 (IsDlgButtonChecked(kFlagNY) == BST_CHECKED ? 0x2 : 0);
  CDialog::OnOK();
}
