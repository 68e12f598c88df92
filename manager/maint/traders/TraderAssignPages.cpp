/*
 * Lets the user move accounts, schedules or stations between an available and an assigned list on
 * property pages. The base class refills both lists through the page's Fill when the edited type
 * has changed since they were last filled; Fill sends the requests, and the replies then move
 * names from available to assigned. Leaving a page writes its assigned list into the values shared
 * with the editor, so moves take effect there and not as they are made. Type 'S' gets a single
 * placeholder line and no entries.
 */
#include "manager/maint/traders/TraderAssignPages.h"

#include <algorithm>

#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationWindows.h"
#include "msglib/admin/AcctMsgs.h"
#include "msglib/admin/CommMsgs.h"
#include "msglib/admin/StationListMsgs.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/wrappers/ListBox.h"

namespace {

// For type 'S' one of these three texts stands alone in the assigned list.
constexpr UINT kTextEverySchedule = 7423;
constexpr UINT kTextEveryAccount = 7870;
constexpr UINT kTextEveryStation = 7037;
constexpr UINT kTextAvailableAccounts = 6976;
constexpr UINT kTextAssignedAccounts = 6978;
constexpr UINT kTextAvailableGroups = 6977;
constexpr UINT kTextAssignedGroups = 6979;
constexpr UINT kTextAvailableSchedules = 7028;
constexpr UINT kTextAssignedSchedules = 7029;

}  // namespace

// --- The two lists ----------------------------------------------------------------------------

CTlAssignPage::CTlAssignPage(UINT templateId, SMoveIds ids, TraderEdit::SValues& values,
                             std::vector<CString>& entries, bool& noEntries)
    : CPropertyPage(templateId),
      m_values(values),
      m_ids(ids),
      m_entries(entries),
      m_noEntries(noEntries) {}

// Gives null while the page has no such control, for example before its window exists, so callers
// test the result.
CListBox* CTlAssignPage::Box(int id) { return static_cast<CListBox*>(GetDlgItem(id)); }

// A move changes the contents of both lists, so both are measured again for horizontal scrolling.
void CTlAssignPage::SetExtents() {
  if (CListBox* available = Box(kAvailable)) CStationWindows::SetListBoxExtent(available);
  if (CListBox* assigned = Box(kAssigned)) CStationWindows::SetListBoxExtent(assigned);
}

void CTlAssignPage::TakeFromAvailable(const CString& name) {
  CListBox* available = Box(kAvailable);
  if (!available) return;
  // Starting from -1 searches from the top. With ABC and abc listed, a search for abc can stop at
  // ABC; the loop then goes on from there and compares exactly. No match gives -1 and the loop
  // does not run.
  const int listed = available->FindStringExact(-1, name);
  // The list's search ignores case; only the very entry leaves.
  for (int i = listed; i >= 0 && i < available->GetCount(); ++i) {
    CString text;
    available->GetText(i, text);
    if (text == name) {
      available->DeleteString(static_cast<UINT>(i));
      return;
    }
  }
}

// Clearing the shown type makes the next OnSetActive fill the lists again, as 0 equals no real
// type. m_copied then tells Fill to treat the values as those of a copied trader.
void CTlAssignPage::SetCopied() {
  m_copied = true;
  m_typeShown = 0;
}

// When the type is unchanged the lists are left alone, so moves made before a visit to another
// page are still there. A new type discards them, because its entries are of another kind, groups
// in place of accounts for example.
BOOL CTlAssignPage::OnSetActive() {
  if (!CPropertyPage::OnSetActive()) return FALSE;
  CListBox* available = Box(kAvailable);
  CListBox* assigned = Box(kAssigned);
  if (!available || !assigned) return TRUE;
  const char type = EditedType();
  if (type == 'S') {
    // Remembered so that a later switch to another type counts as a change and replaces the
    // placeholder.
    m_typeShown = type;
    available->ResetContent();
    assigned->ResetContent();
    assigned->AddString(LoadResText(SuperText()));
  } else if (type != m_typeShown) {
    // Answers add to the assigned list: a list filled anew starts empty, so no placeholder of
    // a super manager's becomes an entry.
    available->ResetContent();
    assigned->ResetContent();
    // The type is noted only if Fill succeeded; after a failed request the next visit to the page
    // tries again.
    if (Fill(type)) m_typeShown = type;
  }
  SetExtents();
  return TRUE;
}

BOOL CTlAssignPage::OnKillActive() {
  if (!CPropertyPage::OnKillActive()) return FALSE;
  // The entries are rebuilt from the list at each leaving, so a second visit cannot double them.
  // Where the lists are disabled for the type they stay empty, and the text on show is not stored
  // as a name.
  m_entries.clear();
  CListBox* assigned = Box(kAssigned);
  if (assigned && ListsEnabled(EditedType())) {
    for (int i = 0; i < assigned->GetCount(); ++i) {
      CString name;
      assigned->GetText(i, name);
      m_entries.push_back(name);
    }
  }
  // An empty list means that there are no entries only once a reply has come. Before that it may
  // simply not be filled yet.
  if (m_replied && m_entries.empty()) m_noEntries = true;
  return TRUE;
}

void CTlAssignPage::Move(int from, int to, bool all) {
  CListBox* source = Box(from);
  CListBox* target = Box(to);
  if (!source || !target) return;
  if (!all) {
    // From the last entry down, so that the indexes still to move stay valid.
    for (int i = source->GetCount() - 1; i >= 0; --i) {
      // GetSel is 0 for an unselected line and negative on an error; neither is moved.
      if (source->GetSel(i) <= 0) continue;
      CString name;
      source->GetText(i, name);
      target->AddString(name);
      source->DeleteString(static_cast<UINT>(i));
    }
  } else {
    // Each deletion moves the next entry up to index 0, so the loop takes the first one until none
    // is left.
    while (source->GetCount() > 0) {
      CString name;
      source->GetText(0, name);
      target->AddString(name);
      source->DeleteString(0);
    }
  }
  SetExtents();
}

void CTlAssignPage::MoveAtCaret(int from, int to) {
  CListBox* source = Box(from);
  CListBox* target = Box(to);
  // A double click is a move like the buttons: it needs the same right.
  if (!source || !target || !source->IsWindowEnabled() || !MayMove()) return;
  // A double click leaves the caret on the line it hit, while a list with multiple selection may
  // have several lines selected. The caret therefore picks the one entry meant.
  const int caret = source->GetCaretIndex();
  if (caret < 0 || caret >= source->GetCount()) return;
  CString name;
  source->GetText(caret, name);
  if (name.IsEmpty()) return;
  target->AddString(name);
  source->DeleteString(static_cast<UINT>(caret));
  SetExtents();
}

// Decides whether a move button is enabled: with chosen set, something must be selected, otherwise
// one entry in the list is enough. The right to move is needed in both cases.
bool CTlAssignPage::HasEntries(int id, bool chosen) {
  CListBox* box = Box(id);
  return box && MayMove() && (chosen ? box->GetSelCount() > 0 : box->GetCount() > 0);
}

// The right is asked again here and in the three handlers below, so a move does not depend on the
// button having been disabled in time.
void CTlAssignPage::OnAddChosen() {
  if (MayMove()) Move(kAvailable, kAssigned, false);
}
void CTlAssignPage::OnAddAll() {
  if (MayMove()) Move(kAvailable, kAssigned, true);
}
void CTlAssignPage::OnRemoveChosen() {
  if (MayMove()) Move(kAssigned, kAvailable, false);
}
void CTlAssignPage::OnRemoveAll() {
  if (MayMove()) Move(kAssigned, kAvailable, true);
}
void CTlAssignPage::OnAvailableDoubleClick() { MoveAtCaret(kAvailable, kAssigned); }
void CTlAssignPage::OnAssignedDoubleClick() { MoveAtCaret(kAssigned, kAvailable); }

void CTlAssignPage::OnUpdateAddChosen(CCmdUI* cmd) { cmd->Enable(HasEntries(kAvailable, true)); }
void CTlAssignPage::OnUpdateAddAll(CCmdUI* cmd) { cmd->Enable(HasEntries(kAvailable, false)); }
void CTlAssignPage::OnUpdateRemoveChosen(CCmdUI* cmd) { cmd->Enable(HasEntries(kAssigned, true)); }
void CTlAssignPage::OnUpdateRemoveAll(CCmdUI* cmd) { cmd->Enable(HasEntries(kAssigned, false)); }
void CTlAssignPage::OnUpdateLists(CCmdUI* cmd) { cmd->Enable(ListsEnabled(EditedType())); }

// The message map of a page of two lists, with its own move buttons.
#define TL_ASSIGN_PAGE_MAP(page)                                        \
  BEGIN_MESSAGE_MAP(page, CTlAssignPage)                                \
  ON_BN_CLICKED(page::kMoves.addChosen, OnAddChosen)                    \
  ON_BN_CLICKED(page::kMoves.addAll, OnAddAll)                          \
  ON_BN_CLICKED(page::kMoves.removeChosen, OnRemoveChosen)              \
  ON_BN_CLICKED(page::kMoves.removeAll, OnRemoveAll)                    \
  ON_LBN_DBLCLK(CTlAssignPage::kAvailable, OnAvailableDoubleClick)      \
  ON_LBN_DBLCLK(CTlAssignPage::kAssigned, OnAssignedDoubleClick)        \
  ON_UPDATE_COMMAND_UI(page::kMoves.addChosen, OnUpdateAddChosen)       \
  ON_UPDATE_COMMAND_UI(page::kMoves.addAll, OnUpdateAddAll)             \
  ON_UPDATE_COMMAND_UI(page::kMoves.removeChosen, OnUpdateRemoveChosen) \
  ON_UPDATE_COMMAND_UI(page::kMoves.removeAll, OnUpdateRemoveAll)       \
  ON_UPDATE_COMMAND_UI(CTlAssignPage::kAvailable, OnUpdateLists)        \
  ON_UPDATE_COMMAND_UI(CTlAssignPage::kAssigned, OnUpdateLists)

// --- Accounts ---------------------------------------------------------------------------------

TL_ASSIGN_PAGE_MAP(CTlAcctPage)
ON_UPDATE_COMMAND_UI(CTlAssignPage::kAvailableLabel, OnUpdateAvailableLabel)
ON_UPDATE_COMMAND_UI(CTlAssignPage::kAssignedLabel, OnUpdateAssignedLabel)
END_MESSAGE_MAP()

CTlAcctPage::CTlAcctPage(TraderEdit::SValues& values, std::vector<SAccount> accounts,
                         Request request)
    : CTlAssignPage(kTemplate, kMoves, values, values.lists.accts, values.lists.noAccts),
      m_accounts(std::move(accounts)),
      m_request(std::move(request)) {}

UINT CTlAcctPage::SuperText() const { return kTextEveryAccount; }

// A trader is given single accounts, the other types whole groups. The reference points into the
// account passed in and lasts only as long as that does.
const CString& CTlAcctPage::EntryOf(const SAccount& account, char type) const {
  return type == 'T' ? account.acct : account.group;
}

// Lists all that can be assigned; what is assigned already comes with the reply, which takes those
// names out again.
bool CTlAcctPage::Fill(char type) {
  CListBox* available = Box(kAvailable);
  for (const SAccount& account : m_accounts) {
    if (account.acct.IsEmpty()) continue;
    const CString& name = EntryOf(account, type);
    // An account in no group gives a manager nothing to assign.
    if (name.IsEmpty()) continue;
    // Several accounts share a group, so three accounts of group G1 add G1 once. Accounts are not
    // compared with each other.
    if (type != 'T' && available->FindStringExact(-1, name) >= 0) continue;
    available->AddString(name);
  }
  // After a copy nothing is asked: the assigned list starts empty and all the accounts remain
  // available.
  if (!m_copied && m_request) m_request(m_values.general.station);
  return true;
}

void CTlAcctPage::OnAcctRply(const CAcctRplyMsg& reply) {
  // Set even for an empty reply, since that too is an answer: OnKillActive may then take an empty
  // list to mean none.
  m_replied = true;
  CListBox* assigned = Box(kAssigned);
  if (reply.Accts.empty() || !assigned || !Box(kAvailable)) return;
  assigned->ResetContent();
  // The type the lists were filled for, not the one edited now, so that the names match those in
  // the available list.
  const char type = m_typeShown;
  for (const auto& item : reply.Accts) {
    if (!item) continue;
    const CString& name = type == 'T' ? item->Acct : item->GroupId;
    // Comes before the test for duplicates; for a group seen already it finds nothing more to
    // remove.
    TakeFromAvailable(name);
    if (type != 'T' && assigned->FindStringExact(-1, name) >= 0) continue;
    assigned->AddString(name);
  }
  SetExtents();
}

// Both labels follow the type being edited: accounts for 'T', groups for the rest.
void CTlAcctPage::OnUpdateAvailableLabel(CCmdUI* cmd) {
  cmd->SetText(LoadResText(EditedType() == 'T' ? kTextAvailableAccounts : kTextAvailableGroups));
}

void CTlAcctPage::OnUpdateAssignedLabel(CCmdUI* cmd) {
  cmd->SetText(LoadResText(EditedType() == 'T' ? kTextAssignedAccounts : kTextAssignedGroups));
}

// --- Schedules --------------------------------------------------------------------------------

TL_ASSIGN_PAGE_MAP(CTlCommPage)
ON_UPDATE_COMMAND_UI(CTlAssignPage::kAvailableLabel, OnUpdateAvailableLabel)
ON_UPDATE_COMMAND_UI(CTlAssignPage::kAssignedLabel, OnUpdateAssignedLabel)
END_MESSAGE_MAP()

CTlCommPage::CTlCommPage(TraderEdit::SValues& values, CString self, Request request)
    : CTlAssignPage(kTemplate, kMoves, values, values.lists.commNames, values.lists.noComms),
      m_self(std::move(self)),
      m_request(std::move(request)) {}

UINT CTlCommPage::SuperText() const { return kTextEverySchedule; }

bool CTlCommPage::Fill(char) {
  // The available schedules come first: the assigned ones leave that list as they arrive.
  if (!m_request || !m_request(m_self)) return false;
  // Each request sent adds one mark, in the order of sending: false for the available list, true
  // for the assigned one. Replies are told apart by this order alone, so a new request must add
  // its mark too.
  m_awaited.push_back(false);
  // After a copy the assigned schedules are those of the trader copied from, as the new station
  // has none of its own to ask for.
  const CString& trader = m_copied ? m_values.general.copyFrom : m_values.general.station;
  if (m_request(trader)) m_awaited.push_back(true);
  return true;
}

void CTlCommPage::OnCommListRply(const CCommListRplyMsg& reply) {
  // Both answers may name the same station (the user's own): each goes where its request said.
  if (m_awaited.empty()) return;
  const bool toAssigned = m_awaited.front();
  // The mark is removed before the reply is looked at. An empty reply thus uses up its turn, and
  // the next one is not put into the wrong list.
  m_awaited.pop_front();
  m_replied = true;
  CListBox* target = Box(toAssigned ? kAssigned : kAvailable);
  if (reply.CommItems.empty() || !Box(kAvailable) || !target) return;
  target->ResetContent();
  const bool trader = EditedType() == 'T';
  for (const auto& item : reply.CommItems) {
    if (!item) continue;
    // A trader has single schedules, the other types schedule groups; since many schedules can
    // carry the same group, it is listed once.
    const CString& name = trader ? item->CommName : item->CommGroupId;
    // Works because the available list was asked for first and is filled by now; in the other
    // order the assigned names would remain in both lists.
    if (toAssigned) TakeFromAvailable(name);
    if (!trader && target->FindStringExact(-1, name) >= 0) continue;
    target->AddString(name);
  }
  SetExtents();
}

void CTlCommPage::SetCopied() {
  // Shown before the copy: the lists are filled again, the copied trader's schedules assigned.
  CTlAssignPage::SetCopied();
  // Without its marks a reply is ignored, so answers to the earlier requests are dropped until the
  // lists are filled again.
  m_awaited.clear();
}

void CTlCommPage::OnUpdateAvailableLabel(CCmdUI* cmd) {
  cmd->SetText(LoadResText(EditedType() == 'T' ? kTextAvailableSchedules : kTextAvailableGroups));
}

void CTlCommPage::OnUpdateAssignedLabel(CCmdUI* cmd) {
  cmd->SetText(LoadResText(EditedType() == 'T' ? kTextAssignedSchedules : kTextAssignedGroups));
}

// --- Entitled stations ------------------------------------------------------------------------

TL_ASSIGN_PAGE_MAP(CTlStationPage)
END_MESSAGE_MAP()

CTlStationPage::CTlStationPage(TraderEdit::SValues& values, std::vector<CString> traders,
                               bool superManager, PageRequest request)
    : CTlAssignPage(kTemplate, kMoves, values, values.lists.entitledStations,
                    values.lists.noStations),
      m_traders(std::move(traders)),
      m_superManager(superManager),
      m_request(std::move(request)) {}

UINT CTlStationPage::SuperText() const { return kTextEveryStation; }

// Two conditions must hold: the user is a super manager, and the one being edited is of type 'M'.
// Otherwise the lists can be looked at but not changed.
bool CTlStationPage::MayMove() const { return m_superManager && EditedType() == 'M'; }

bool CTlStationPage::Fill(char type) {
  // A trader is entitled to no stations. True still counts as filled, so the empty lists are not
  // filled again at each visit.
  if (type == 'T') return true;
  CListBox* available = Box(kAvailable);
  for (const CString& trader : m_traders) {
    // A station is not offered to itself.
    if (trader != m_values.general.station) available->AddString(trader);
  }
  // The empty name asks for the first page; later pages are asked for by the last station
  // received.
  if (!m_copied && m_request) m_request(m_values.general.station, CString());
  return true;
}

// The answer comes in pages, so names are added to the list and it is not reset here; OnSetActive
// emptied it before the first page was requested.
void CTlStationPage::OnStationListRply(const CStationListRplyMsg& reply) {
  CListBox* entitled = Box(kAssigned);
  if (!entitled) return;
  CString last;
  for (const auto& record : reply.Stations) {
    if (!record) continue;
    // Noted before the type is tested, so the next page starts after the last record received even
    // if that one is not listed. A page ending with trader A1 and manager B1 lists A1 and goes on
    // from B1.
    last = record->Station;
    if (record->StationType != 'T') continue;
    TakeFromAvailable(record->Station);
    entitled->AddString(record->Station);
  }
  SetExtents();
  // An empty page ends the answer as a short one does: asking again would bring it back.
  if (reply.IsLastPage() || last.IsEmpty()) {
    // Set on the last page only. If the page is left halfway with nothing found yet, the empty
    // list is not taken to mean no stations.
    m_allArrived = true;
    m_replied = true;
  } else if (m_request) {
    m_request(m_values.general.station, last);
  }
}
