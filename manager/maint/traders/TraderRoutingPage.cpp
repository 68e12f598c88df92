/*
 * Shows the firm's destinations as rows with check boxes and turns the ticks into the trader's
 * routing entries. The page asks for the destinations through m_request; the answer builds the
 * rows and ticks them from the saved defaults or the present routing, and OnKillActive writes the
 * ticks back. m_rows owns the row records while each list item carries a plain pointer to one, so
 * items must go before their records do. Sorting moves the items but not m_rows, so a row's record
 * is found through its item data and not by index.
 */
#include "manager/maint/traders/TraderRoutingPage.h"

#include <algorithm>

#include "guilib/TextIds.h"
#include "manager/core/services/CodeTexts.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/draw/SysMetricTable.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

// In column order, which CompareRoutingRows relies on: description, destination, instrument.
constexpr UINT kRoutingHeadings[] = {3918, 3560, 4593};
constexpr UINT kTextRoutingDefaultsSaved = 7875;
constexpr UINT kTextRoutingCaption = 7095;
constexpr int kRoutingWidthParts = 8;

CString RoutingInstrumentText(const CPropDestItem& item) {
  return CCodeTexts::InstrumentCodeToString(item.Instrument);
}

// `how` packs the sort: the low 16 bits hold the column and bit 16 is set for ascending. For
// example, 0x10002 sorts the instrument column upwards, and 0x2 sorts it downwards. Sort() builds
// this value, so both must change together.
int CompareRoutingRows(LPARAM first, LPARAM second, LPARAM how) {
  const auto* a = reinterpret_cast<const CPropDestItem*>(first);
  const auto* b = reinterpret_cast<const CPropDestItem*>(second);
  const int column = static_cast<int>(how & 0xFFFF);
  const bool ascending = ((how >> 16) & 1) != 0;
  int order = 0;
  switch (column) {
    case 0:
      order = a->Description.Compare(b->Description.GetString());
      break;
    case 1:
      order = a->Dest.Compare(b->Dest.GetString());
      break;
    case 2:
      order = RoutingInstrumentText(*a).Compare(RoutingInstrumentText(*b).GetString());
      break;
    default:
      break;
  }
  return ascending ? order : -order;
}

}  // namespace

BEGIN_MESSAGE_MAP(CTlRoutingPage, CPropertyPage)
ON_BN_CLICKED(CTlRoutingPage::kTickAll, OnTickAll)
ON_BN_CLICKED(CTlRoutingPage::kClearAll, OnClearAll)
ON_BN_CLICKED(CTlRoutingPage::kLoadDefaults, OnLoadDefaults)
ON_BN_CLICKED(CTlRoutingPage::kSaveDefaults, OnSaveDefaults)
ON_NOTIFY(LVN_COLUMNCLICK, CTlRoutingPage::kList, OnColumnClick)
ON_NOTIFY(LVN_ITEMCHANGING, CTlRoutingPage::kList, OnRowChanging)
END_MESSAGE_MAP()

CTlRoutingPage::CTlRoutingPage(TraderEdit::SValues& values, bool newTrader, Request request,
                               CSettingsSection defaults)
    : CPropertyPage(kTemplate),
      m_values(values),
      m_newTrader(newTrader),
      m_request(std::move(request)),
      m_defaults(std::move(defaults)) {}

// Builds the settings key "destination,instrument text", with the shared destination's shown text
// replaced by another resource text. Loading and saving both go through here, so that they agree
// on the key.
CString CTlRoutingPage::DefaultKey(const CString& dest, const CString& instrumentText) {
  const CString shown =
      dest == LoadResText(kTextSharedDest) ? LoadResText(kTextRouteDestKey) : dest;
  return shown + "," + instrumentText;
}

CListCtrl* CTlRoutingPage::List() { return static_cast<CListCtrl*>(GetDlgItem(kList)); }

// The pointer stays valid until the next destination list arrives and the rows are rebuilt.
const CPropDestItem* CTlRoutingPage::RowAt(int row) {
  CListCtrl* list = List();
  return list ? reinterpret_cast<const CPropDestItem*>(list->GetItemData(row)) : nullptr;
}

// Takes the instrument code to its text and back; a result of 0 means the text names no instrument
// code. A null item is not routable either.
bool CTlRoutingPage::IsRoutable(const CPropDestItem* item) {
  return item && CCodeTexts::InstrumentStringToCode(RoutingInstrumentText(*item)) != 0;
}

bool CTlRoutingPage::IsRoutable(int row) { return IsRoutable(RowAt(row)); }

// In a list with check boxes, state image 2 is a ticked box, so a tick is a change to 2 from
// something else. A result of TRUE refuses the change. Unticking and plain selection changes pass
// for any row.
void CTlRoutingPage::OnRowChanging(NMHDR* nm, LRESULT* result) {
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(nm);
  // A row no instrument class names takes no tick: the entry it would make has no form.
  const bool ticking = (change->uChanged & LVIF_STATE) != 0 &&
                       (change->uNewState & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2) &&
                       (change->uOldState & LVIS_STATEIMAGEMASK) != INDEXTOSTATEIMAGEMASK(2);
  *result =
      ticking && !IsRoutable(reinterpret_cast<const CPropDestItem*>(change->lParam)) ? TRUE : FALSE;
}

BOOL CTlRoutingPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  CListCtrl* list = List();
  if (!list) return TRUE;
  list->SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
  CRect client;
  list->GetClientRect(&client);
  // Room for the vertical scroll bar is left out, so that its appearance does not push the columns
  // past the edge.
  const int width = client.Width() - GetSystemMetrics(SM_CXVSCROLL);
  const int part = width / kRoutingWidthParts;
  const int rest = width % kRoutingWidthParts;
  // The first column takes the remainder, so the widths add up exactly: 403 pixels give a part of
  // 50 and a rest of 3, hence 203, 100 and 100.
  const int widths[] = {4 * part + rest, 2 * part, 2 * part};
  for (int column = 0; column < 3; ++column) {
    list->InsertColumn(column, LoadResText(kRoutingHeadings[column]).GetString(), LVCFMT_LEFT,
                       widths[column]);
  }
  // Asked last, when the columns stand ready for the answer.
  if (m_request) m_request();
  return TRUE;
}

// A page in view asks at once; a hidden or not yet created one only remembers it. Several calls
// while hidden thus lead to one request from OnSetActive.
void CTlRoutingPage::SetReload() {
  if (GetSafeHwnd() && IsWindowVisible()) {
    if (m_request) m_request();
    return;
  }
  m_reload = true;
}

BOOL CTlRoutingPage::OnSetActive() {
  if (m_reload) {
    m_reload = false;
    if (m_request) m_request();
  }
  return CPropertyPage::OnSetActive();
}

void CTlRoutingPage::OnPropDestListRply(const CPropDestListRplyMsg& reply) {
  CListCtrl* list = List();
  if (!list) return;
  // Tells OnKillActive that the rows are real. Without it, leaving before the answer would read an
  // empty list as no routing at all.
  m_replied = true;
  // The items hold pointers into m_rows, so they are removed before the records are freed.
  list->DeleteAllItems();
  m_rows.clear();
  for (const auto& dest : reply.PropDests) {
    if (!dest) continue;
    // The row is a copy of its own, so it does not depend on how long the reply lives.
    auto row = std::make_unique<CPropDestItem>();
    row->Dest = dest->Dest;
    row->Description = dest->Description;
    row->Instrument = dest->Instrument;
    const int at =
        list->InsertItem(LVIF_TEXT | LVIF_PARAM, list->GetItemCount(), row->Description.GetString(),
                         0, 0, 0, reinterpret_cast<LPARAM>(row.get()));
    list->SetItemText(at, 1, row->Dest);
    list->SetItemText(at, 2, RoutingInstrumentText(*row));
    // Moving the unique_ptr leaves the record at its address, so the pointer already stored in the
    // item remains good even when the vector grows.
    m_rows.push_back(std::move(row));
  }
  // Only a new trader that copies no one starts from the defaults; otherwise the ticks show the
  // routing already in the values.
  if (m_newTrader && m_values.general.copyFrom.IsEmpty()) {
    OnLoadDefaults();
  } else {
    // The entries the trader has now, the record's or a copied trader's.
    for (int row = 0; row < list->GetItemCount(); ++row) {
      const CPropDestItem* item = RowAt(row);
      // Instruments are compared by their text, so an entry matches the row that reads the same on
      // screen.
      const bool routed = std::ranges::any_of(m_values.lists.routing, [&](const auto& entry) {
        return entry && entry->Dest == item->Dest &&
               CCodeTexts::InstrumentCodeToString(entry->Instrument) ==
                   RoutingInstrumentText(*item);
      });
      list->SetCheck(row, routed && IsRoutable(row) ? TRUE : FALSE);
    }
  }
  // Done last, because rows are appended in the reply's order. The ticks move along with their
  // items.
  Sort();
}

// Builds the new entries in a local vector, since the old ones are still searched for their
// giveup. Entries whose destination has no ticked row are dropped when the vector replaces the old
// list.
BOOL CTlRoutingPage::OnKillActive() {
  CListCtrl* list = List();
  if (list && m_replied) {
    std::vector<std::unique_ptr<CRoutingItem>> routing;
    for (int row = 0; row < list->GetItemCount(); ++row) {
      if (!list->GetCheck(row)) continue;
      // A row no instrument class names cannot be an entry: the field has no form for it.
      if (!IsRoutable(row)) {
        list->SetCheck(row, FALSE);
        continue;
      }
      const CPropDestItem* item = RowAt(row);
      const char instrument = CCodeTexts::InstrumentStringToCode(RoutingInstrumentText(*item));
      // A newly ticked destination starts with an empty giveup.
      auto entry = std::make_unique<CRoutingItem>(item->Dest, CString(), instrument);
      // An entry the trader keeps keeps its giveup.
      for (const auto& kept : m_values.lists.routing) {
        if (kept && kept->Dest == item->Dest && kept->Instrument == instrument) {
          entry->Giveup = kept->Giveup;
          break;
        }
      }
      routing.push_back(std::move(entry));
    }
    m_values.lists.routing = std::move(routing);
    if (m_values.lists.routing.empty()) m_values.lists.noDests = true;
  }
  return CPropertyPage::OnKillActive();
}

// Clearing reaches each row, while ticking skips those that are not routable.
void CTlRoutingPage::TickAll(bool on) {
  CListCtrl* list = List();
  if (!list) return;
  for (int row = 0; row < list->GetItemCount(); ++row) {
    list->SetCheck(row, on && IsRoutable(row) ? TRUE : FALSE);
  }
}

void CTlRoutingPage::OnTickAll() { TickAll(true); }
void CTlRoutingPage::OnClearAll() { TickAll(false); }

// A pair with no saved value reads as 1, so a destination never seen before comes up ticked if it
// is routable. Also called when the list arrives for a new trader.
void CTlRoutingPage::OnLoadDefaults() {
  CListCtrl* list = List();
  if (!list) return;
  for (int row = 0; row < list->GetItemCount(); ++row) {
    const CString key = DefaultKey(list->GetItemText(row, 1), list->GetItemText(row, 2));
    list->SetCheck(row, m_defaults.Int(key.GetString(), 1) != 0 && IsRoutable(row) ? TRUE : FALSE);
  }
}

// Unticked rows are written as 0 and not left out, because a missing key would load as ticked.
// Pairs not in the list now keep what was saved for them.
void CTlRoutingPage::OnSaveDefaults() {
  CListCtrl* list = List();
  if (!list) return;
  for (int row = 0; row < list->GetItemCount(); ++row) {
    const CString key = DefaultKey(list->GetItemText(row, 1), list->GetItemText(row, 2));
    m_defaults.SetInt(key.GetString(), list->GetCheck(row) ? 1 : 0);
  }
  XMessageBox(GetSafeHwnd(), LoadResText(kTextRoutingDefaultsSaved),
              LoadResText(kTextRoutingCaption), MB_OK | MB_ICONINFORMATION, nullptr);
}

// A second click on the same heading reverses the order; another heading starts ascending. Clicks
// on 2, 2 and 0 after another column give column 2 up, column 2 down, then column 0 up.
void CTlRoutingPage::OnColumnClick(NMHDR* nm, LRESULT* result) {
  *result = 0;
  const int column = reinterpret_cast<NMLISTVIEW*>(nm)->iSubItem;
  if (column == m_sortColumn) {
    m_ascending = !m_ascending;
  } else {
    m_sortColumn = column;
    m_ascending = true;
  }
  Sort();
}

// The item data are the row records, which is what lets the comparison read fields rather than
// cell texts.
void CTlRoutingPage::Sort() {
  if (CListCtrl* list = List()) {
    list->SortItems(CompareRoutingRows,
                    static_cast<DWORD_PTR>(m_sortColumn) | (m_ascending ? (1U << 16) : 0U));
  }
}
