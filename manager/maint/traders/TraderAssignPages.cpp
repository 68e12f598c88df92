#include "manager/maint/traders/TraderAssignPages.h"

#include <algorithm>

#include "manager/core/session/Global.h"
#include "msglib/admin/CommMsgs.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/wrappers/ListBox.h"

namespace {

constexpr UINT kTextEverySchedule = 7423;
constexpr UINT kTextAvailableGroups = 6977;
constexpr UINT kTextAssignedGroups = 6979;
constexpr UINT kTextAvailableSchedules = 7028;
constexpr UINT kTextAssignedSchedules = 7029;

}  // namespace

BEGIN_MESSAGE_MAP(CTlCommPage, CPropertyPage)
ON_BN_CLICKED(CTlCommPage::kAddChosen, OnAddChosen)
ON_BN_CLICKED(CTlCommPage::kAddAll, OnAddAll)
ON_BN_CLICKED(CTlCommPage::kRemoveChosen, OnRemoveChosen)
ON_BN_CLICKED(CTlCommPage::kRemoveAll, OnRemoveAll)
ON_LBN_DBLCLK(CTlCommPage::kAvailable, OnAvailableDoubleClick)
ON_LBN_DBLCLK(CTlCommPage::kAssigned, OnAssignedDoubleClick)
ON_UPDATE_COMMAND_UI(CTlCommPage::kAddChosen, OnUpdateAddChosen)
ON_UPDATE_COMMAND_UI(CTlCommPage::kRemoveChosen, OnUpdateRemoveChosen)
ON_UPDATE_COMMAND_UI(CTlCommPage::kAvailable, OnUpdateLists)
ON_UPDATE_COMMAND_UI(CTlCommPage::kAssigned, OnUpdateLists)
ON_UPDATE_COMMAND_UI(CTlCommPage::kAvailableLabel, OnUpdateAvailableLabel)
ON_UPDATE_COMMAND_UI(CTlCommPage::kAssignedLabel, OnUpdateAssignedLabel)
END_MESSAGE_MAP()

CTlCommPage::CTlCommPage(TraderEdit::SValues& values, CString self, Request request)
    : CPropertyPage(kTemplate),
      m_values(values),
      m_self(std::move(self)),
      m_request(std::move(request)) {}

CListBox* CTlCommPage::Box(int id) { return static_cast<CListBox*>(GetDlgItem(id)); }

char CTlCommPage::ShownType() const { return m_values.general.StationTypeCode(); }

BOOL CTlCommPage::OnSetActive() {
  if (!CPropertyPage::OnSetActive()) return FALSE;
  CListBox* available = Box(kAvailable);
  CListBox* assigned = Box(kAssigned);
  if (!available || !assigned) return TRUE;
  const char type = ShownType();
  if (type == 'S') {
    m_typeShown = type;
    available->ResetContent();
    assigned->ResetContent();
    assigned->AddString(LoadResText(kTextEverySchedule));
  } else if (type != m_typeShown) {
    available->ResetContent();
    assigned->ResetContent();
    // The available schedules come first: the assigned ones leave that list as they arrive.
    if (m_request && m_request(m_self)) {
      m_awaited.push_back(false);
      m_typeShown = type;
      const CString& trader = m_copied ? m_values.general.copyFrom : m_values.general.station;
      if (m_request(trader)) m_awaited.push_back(true);
    }
  }
  CGlobal::SetListBoxExtent(available);
  CGlobal::SetListBoxExtent(assigned);
  return TRUE;
}

void CTlCommPage::OnCommListRply(const CCommListRplyMsg& reply) {
  // Both answers may name the same station (the user's own): each goes where its request said.
  if (m_awaited.empty()) return;
  const bool toAssigned = m_awaited.front();
  m_awaited.pop_front();
  m_replied = true;
  CListBox* available = Box(kAvailable);
  CListBox* target = Box(toAssigned ? kAssigned : kAvailable);
  if (reply.CommItems.empty() || !available || !target) return;
  target->ResetContent();
  const bool trader = ShownType() == 'T';
  for (const auto& item : reply.CommItems) {
    if (!item) continue;
    const CString& name = trader ? item->CommName : item->CommGroupId;
    if (toAssigned) {
      const int listed = available->FindStringExact(-1, name);
      if (listed >= 0) available->DeleteString(static_cast<UINT>(listed));
    }
    if (!trader && target->FindStringExact(-1, name) >= 0) continue;
    target->AddString(name);
  }
  CGlobal::SetListBoxExtent(available);
  CGlobal::SetListBoxExtent(Box(kAssigned));
}

void CTlCommPage::SetCopied() {
  m_copied = true;
  // Shown before the copy: the lists are filled again, the copied trader's schedules assigned.
  m_typeShown = 0;
  m_awaited.clear();
}

BOOL CTlCommPage::OnKillActive() {
  if (!CPropertyPage::OnKillActive()) return FALSE;
  std::vector<CString>& names = m_values.lists.commNames;
  names.clear();
  CListBox* assigned = Box(kAssigned);
  if (assigned && ShownType() != 'S') {
    for (int i = 0; i < assigned->GetCount(); ++i) {
      CString name;
      assigned->GetText(i, name);
      names.push_back(name);
    }
  }
  if (m_replied && names.empty()) m_values.lists.noComms = true;
  return TRUE;
}

void CTlCommPage::Move(int from, int to, bool all) {
  CListBox* source = Box(from);
  CListBox* target = Box(to);
  if (!source || !target) return;
  // From the last entry down, so that the indexes still to move stay valid.
  for (int i = source->GetCount() - 1; i >= 0; --i) {
    if (!all && source->GetSel(i) <= 0) continue;
    CString name;
    source->GetText(i, name);
    target->AddString(name);
    source->DeleteString(static_cast<UINT>(i));
  }
  CGlobal::SetListBoxExtent(source);
  CGlobal::SetListBoxExtent(target);
}

void CTlCommPage::MoveAtCaret(int from, int to) {
  CListBox* source = Box(from);
  CListBox* target = Box(to);
  if (!source || !target || !source->IsWindowEnabled()) return;
  const int caret = source->GetCaretIndex();
  if (caret < 0 || caret >= source->GetCount()) return;
  CString name;
  source->GetText(caret, name);
  if (name.IsEmpty()) return;
  target->AddString(name);
  source->DeleteString(static_cast<UINT>(caret));
  CGlobal::SetListBoxExtent(source);
  CGlobal::SetListBoxExtent(target);
}

void CTlCommPage::OnAddChosen() { Move(kAvailable, kAssigned, false); }
void CTlCommPage::OnAddAll() { Move(kAvailable, kAssigned, true); }
void CTlCommPage::OnRemoveChosen() { Move(kAssigned, kAvailable, false); }
void CTlCommPage::OnRemoveAll() { Move(kAssigned, kAvailable, true); }
void CTlCommPage::OnAvailableDoubleClick() { MoveAtCaret(kAvailable, kAssigned); }
void CTlCommPage::OnAssignedDoubleClick() { MoveAtCaret(kAssigned, kAvailable); }

void CTlCommPage::OnUpdateAddChosen(CCmdUI* cmd) {
  CListBox* box = Box(kAvailable);
  cmd->Enable(box && box->GetSelCount() > 0);
}

void CTlCommPage::OnUpdateRemoveChosen(CCmdUI* cmd) {
  CListBox* box = Box(kAssigned);
  cmd->Enable(box && box->GetSelCount() > 0);
}

void CTlCommPage::OnUpdateLists(CCmdUI* cmd) { cmd->Enable(ShownType() != 'S'); }

void CTlCommPage::OnUpdateAvailableLabel(CCmdUI* cmd) {
  cmd->SetText(LoadResText(ShownType() == 'T' ? kTextAvailableSchedules : kTextAvailableGroups));
}

void CTlCommPage::OnUpdateAssignedLabel(CCmdUI* cmd) {
  cmd->SetText(LoadResText(ShownType() == 'T' ? kTextAssignedSchedules : kTextAssignedGroups));
}
