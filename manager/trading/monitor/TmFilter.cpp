#include "manager/trading/monitor/TmFilter.h"

#include "manager/core/services/SymbolTests.h"
#include "manager/trading/monitor/TmRows.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "msglib/orders/TradeUpdateItem.h"
#include "msglib/orders/TradeUpdateMsg.h"
#include "platform/profile/Utf16TextReader.h"
#include "platform/profile/Utf16TextWriter.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/services/FileDialog.h"

namespace {

constexpr UINT kTextFileError = 2935;
constexpr UINT kTextCaption = 3016;
constexpr UINT kTextFileFilter = 3764;
constexpr UINT kTextDefaultName = 3765;
constexpr UINT kTextSaveNew = 3766;
constexpr UINT kTextSaveChanges = 3767;
constexpr UINT kTextExtension = 3966;
// The longest line, value line and condition texts the format holds.
constexpr int kMaxLine = 511;
constexpr int kMaxValue = 51;

CString FileNameOf(const CString& path) {
  const int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
  return slash >= 0 ? path.Mid(slash + 1) : path;
}

bool IsSymbolColumn(int id) { return id == 8 || id == 51 || id == 207 || id == 97; }

}  // namespace

CFilterItem* CTmFilter::SetCondition(int id, std::unique_ptr<CFilterItem> condition) {
  if (!condition) return nullptr;
  const int twin = TmColumns::TwinColumn(id);
  CFilterItem* copy = nullptr;
  if (twin >= 0) {
    auto twinCopy = std::make_unique<CFilterItem>(*condition);
    copy = twinCopy.get();
    m_conditions[twin] = std::move(twinCopy);
  }
  m_conditions[id] = std::move(condition);
  return copy;
}

void CTmFilter::ReplaceCondition(int id, const CFilterItem& source) {
  for (int column : {id, TmColumns::TwinColumn(id)}) {
    auto it = m_conditions.find(column);
    if (it == m_conditions.end()) continue;
    it->second->Reset();
    *it->second = source;
  }
}

void CTmFilter::RemoveCondition(int id) {
  m_conditions.erase(id);
  const int twin = TmColumns::TwinColumn(id);
  if (twin >= 0) m_conditions.erase(twin);
}

CFilterItem* CTmFilter::GetCondition(int id) {
  auto it = m_conditions.find(id);
  return it == m_conditions.end() ? nullptr : it->second.get();
}

bool CTmFilter::Holds(int id, const CFilterItem& condition,
                      const TmColumns::SFilterCell& cell) const {
  const bool matches = condition.Matches(cell.Text(), cell.number, cell.caseSensitive);
  return matches && TmColumns::FilterGateOpen(id, m_ctx.features, m_ctx.features4);
}

bool CTmFilter::FilterOrderRow(CTmOrderRow& row) const {
  bool result = row.order != nullptr;
  if (result && !CSymbolTests::IsComplexOrderLeg(row.order) && !m_conditions.empty()) {
    TmColumns::SFilterCell cell;
    for (const auto& [id, condition] : m_conditions) {
      if (!result) break;
      if (!TmColumns::IsOrderColumn(id)) continue;
      if (!TmColumns::OrderFilterValue(row, id, m_ctx, cell)) continue;
      result = Holds(id, *condition, cell);
    }
  }
  row.shown = result;
  return result;
}

bool CTmFilter::FilterTradeRow(CTmTradeRow& row) const {
  bool result = row.trade != nullptr;
  if (result && !m_conditions.empty()) {
    TmColumns::SFilterCell cell;
    for (const auto& [id, condition] : m_conditions) {
      if (!result) break;
      if (!TmColumns::IsTradeColumn(id)) continue;
      if (!TmColumns::TradeFilterValue(row, id, m_ctx, cell)) continue;
      result = Holds(id, *condition, cell);
    }
  }
  row.shown = result;
  return result;
}

bool CTmFilter::FilterTradeUpdate(const CTradeUpdateMsg& fill, CTradeUpdateItem* trade,
                                  const CAcctItem* acct) const {
  if (m_conditions.empty()) return true;
  // The fill's own values: its record as the cache keeps it, the value of this fill, and the
  // account's group texts (empty for an account the cache lacks).
  CTradeUpdateItem own;
  CTmTradeRow row;
  if (trade) {
    row.trade = trade;
  } else {
    static_cast<CTradeUpdateFields&>(own) = static_cast<const CTradeUpdateFields&>(fill);
    row.trade = &own;
  }
  row.tradeValue = fill.ExecPrice * fill.Qty;
  if (acct) row.TakeAccountTexts(*acct);
  TmColumns::SFilterCell cell;
  for (const auto& [id, condition] : m_conditions) {
    if (!TmColumns::IsTradeColumn(id) || id == 108) continue;
    if (!TmColumns::TradeFilterValue(row, id, m_ctx, cell)) continue;
    if (!Holds(id, *condition, cell)) return false;
  }
  return true;
}

// --- Header captions -------------------------------------------------------------------------

CString CTmFilter::BaseCaption(const CString& caption) {
  const int paren = caption.Find('(');
  CString base = paren >= 0 ? caption.Left(paren) : caption;
  base.TrimRight();
  return base;
}

void CTmFilter::ResetHeaders() {
  if (!m_host) return;
  for (int position = 0; position < m_host->GetHeaderCount(); ++position) {
    m_host->SetHeaderText(position, BaseCaption(m_host->GetHeaderText(position)), false);
  }
}

void CTmFilter::ShowOnHeaders() {
  if (!m_host) return;
  for (const auto& [id, condition] : m_conditions) {
    const int position = m_host->PositionOfColumnId(id);
    if (position < 0) continue;
    m_host->SetHeaderText(
        position, BaseCaption(m_host->GetHeaderText(position)) + " " + condition->GetDescription(),
        true);
  }
}

// --- Commands ----------------------------------------------------------------------------------

void CTmFilter::EditColumn() {
  if (!m_host) return;
  const int position = m_host->GetClickedPosition();
  const int id = m_host->ColumnIdAtPosition(position);
  if (id < 0) return;
  const int kind = TmColumns::FilterKind(id);
  CFilterItem edited;
  edited.m_kind = kind;
  CFilterItem* existing = GetCondition(id);
  if (existing) edited = *existing;
  const int list = kind == CFilterItem::kValueSet ? TmColumns::ValueListOf(id) : 0;
  if (!m_host->EditCondition(id, m_host->GetHeaderText(position), kind, list, IsSymbolColumn(id),
                             edited)) {
    return;
  }
  if (existing) {
    ReplaceCondition(id, edited);
  } else {
    SetCondition(id, std::make_unique<CFilterItem>(edited));
  }
  m_host->SetHeaderText(
      position, BaseCaption(m_host->GetHeaderText(position)) + " " + edited.GetDescription(), true);
  m_host->RebuildList();
  m_modified = true;
}

void CTmFilter::ClearColumn() {
  if (!m_host) return;
  const int position = m_host->GetClickedPosition();
  const int id = m_host->ColumnIdAtPosition(position);
  if (id < 0 || !GetCondition(id)) return;
  RemoveCondition(id);
  m_host->SetHeaderText(position, BaseCaption(m_host->GetHeaderText(position)), false);
  m_host->RebuildList();
  m_modified = true;
  if (m_conditions.empty()) SetPath(CString());
}

void CTmFilter::New() {
  if (!SaveModified(true, true)) return;
  SetPath(CString());
  RemoveAll();
  if (m_host) m_host->RebuildList();
}

void CTmFilter::Open() {
  if (!SaveModified(true, true)) return;
  CFileDialog open(TRUE, LoadResText(kTextExtension), LoadResText(kTextDefaultName),
                   OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                   LoadResText(kTextFileFilter));
  if (open.DoModal() != IDOK) return;
  LoadFile(open.GetPathName());
}

void CTmFilter::Save() {
  if (m_path.IsEmpty()) {
    SaveAs();
  } else {
    SaveFile(m_path);
  }
}

void CTmFilter::SaveAs() {
  const CString name = m_path.IsEmpty() ? LoadResText(kTextDefaultName) : m_path;
  CFileDialog save(FALSE, LoadResText(kTextExtension), name,
                   OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                   LoadResText(kTextFileFilter));
  if (save.DoModal() != IDOK) return;
  SaveFile(save.GetPathName());
}

void CTmFilter::Toggle() {
  if (!m_path.IsEmpty()) {
    New();
  } else {
    LoadFile(m_lastPath);
  }
}

bool CTmFilter::SaveModified(bool allowCancel, bool ask) {
  if (!m_modified) return true;
  const UINT style = (allowCancel ? MB_YESNOCANCEL : MB_YESNO) | MB_ICONQUESTION | MB_SYSTEMMODAL;
  const HWND owner = m_host ? m_host->GetDialogOwner() : nullptr;
  const CString caption = LoadResText(kTextCaption);
  if (!m_path.IsEmpty()) {
    if (!ask) {
      SaveFile(m_path);
      return true;
    }
    const int answer =
        XMessageBox(owner, FormatResText(kTextSaveChanges, FileNameOf(m_path).GetString()), caption,
                    style, nullptr);
    if (answer == IDCANCEL) return false;
    if (answer == IDYES) SaveFile(m_path);
    return true;
  }
  if (m_conditions.empty()) return true;
  const int answer = XMessageBox(owner, LoadResText(kTextSaveNew), caption, style, nullptr);
  if (answer == IDCANCEL) return false;
  if (answer == IDYES) SaveAs();
  return true;
}

// --- The file --------------------------------------------------------------------------------

void CTmFilter::SetPath(const CString& path) {
  m_path = path;
  if (m_host) m_host->ShowFilterFile(path.IsEmpty() ? CString() : FileNameOf(path));
}

void CTmFilter::ReportFileError(const CString& path) const {
  XMessageBox(m_host ? m_host->GetDialogOwner() : nullptr,
              FormatResText(kTextFileError, path.GetString()), LoadResText(kTextCaption),
              MB_OK | MB_ICONWARNING, nullptr);
}

bool CTmFilter::LoadFile(const CString& path) {
  if (path.IsEmpty()) return false;
  Utf16TextReader reader(path);
  if (!reader.IsOpen()) {
    ReportFileError(path);
    return false;
  }
  m_lastPath = path;
  SetPath(path);
  RemoveAll();
  CFilterItem* current = nullptr;
  CFilterItem* currentTwin = nullptr;
  CString line;
  while (reader.ReadLine(line)) {
    line.TrimLeft();
    if (line.IsEmpty() || line.GetLength() > kMaxLine) continue;
    if (line[0] == '~') {
      current = currentTwin = nullptr;
      auto condition = std::make_unique<CFilterItem>();
      int id = 0;
      // A malformed line, or a second condition for a column (its twin's copy included), is
      // dropped with its value lines.
      if (!condition->ReadLine(line, id) || GetCondition(id)) continue;
      current = condition.get();
      currentTwin = SetCondition(id, std::move(condition));
    } else if (current && line.GetLength() <= kMaxValue) {
      current->AddValue(line);
      if (currentTwin) currentTwin->AddValue(line);
    }
  }
  m_modified = false;
  if (m_host) m_host->RebuildList();
  return true;
}

bool CTmFilter::SaveFile(const CString& path) {
  Utf16TextWriter writer(path);
  for (auto& [id, condition] : m_conditions) condition->WriteLine(writer, id);
  if (!writer.Commit()) {
    ReportFileError(path);
    return false;
  }
  SetPath(path);
  m_modified = false;
  return true;
}
