/*
 * Shows the station's registrations in a modeless dialog: programs, windows, spreads and quote
 * routes, drawn as a tree. Opening it records where the controls stand and then fills the tree;
 * later resizes are worked out from those recorded positions. A refresh builds the tree again from
 * the cache and the current routes. The object deletes itself once its window is gone, so it must
 * be created on the heap and not be deleted by its creator as well.
 */
#include "manager/core/frame/RegistrationTableDlg.h"

#include <functional>

#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/RegistrationTree.h"
#include "manager/core/frame/BaseFrame.h"
#include "manager/core/session/Global.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/wrappers/TreeCtrl.h"
#include "socketlib/DataSocket.h"
#include "socketlib/SocketThread.h"

namespace {
// Does not own the dialog. It is null when the newest dialog has closed, even if an older one is
// still open.
CRegistrationTableDlg* g_newest = nullptr;
}  // namespace

BEGIN_MESSAGE_MAP(CRegistrationTableDlg, CDialog)
ON_BN_CLICKED(CRegistrationTableDlg::kExpandButton, OnExpandAll)
ON_BN_CLICKED(CRegistrationTableDlg::kRefreshButton, OnRefresh)
ON_BN_CLICKED(CRegistrationTableDlg::kCloseButton, OnCloseButton)
ON_WM_SIZE()
END_MESSAGE_MAP()

CRegistrationTableDlg::CRegistrationTableDlg(CGlobal& global)
    : CDialog(kTemplate, nullptr), m_global(global) {}

CRegistrationTableDlg::~CRegistrationTableDlg() {
  if (g_newest == this) g_newest = nullptr;
}

CRegistrationTableDlg* CRegistrationTableDlg::Newest() { return g_newest; }

BOOL CRegistrationTableDlg::CreateModeless() {
  if (!Create(kTemplate, nullptr)) return FALSE;
  // Set only after Create succeeds, so a failure leaves the earlier dialog in place, and Newest()
  // does not yet return this one during OnInitDialog.
  g_newest = this;
  return TRUE;
}

BOOL CRegistrationTableDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  GetClientRect(&m_client);
  if (CWnd* tree = GetDlgItem(kTree)) {
    tree->GetWindowRect(&m_tree);
    // Window rectangles come in screen coordinates, while MoveWindow in OnSize needs them relative
    // to the dialog.
    ScreenToClient(&m_tree);
  }
  for (std::size_t i = 0; i < kMovedControls.size(); ++i) {
    if (CWnd* control = GetDlgItem(kMovedControls[i])) {
      control->GetWindowRect(&m_moved[i]);
      ScreenToClient(&m_moved[i]);
    }
  }
  // Opens the way for OnSize, which must not move anything before the rectangles above are known.
  m_laidOut = true;
  FillTable();
  return TRUE;
}

void CRegistrationTableDlg::FillTable() {
  auto* tree = static_cast<CTreeCtrl*>(GetDlgItem(kTree));
  if (!tree) return;
  tree->DeleteAllItems();
  CBaseCache& cache = m_global.Cache;
  CRegTreeSources sources;
  sources.Programs = &cache.OldRegistration;
  sources.Windows = &cache.RegTable;
  sources.Spreads = &cache.GetSpreads();
  for (const auto& [key, connections] : m_global.GetQuoteRoutes()) {
    // The index creates the entry even when a key has no connections, so such a route still
    // reaches the tree with an empty host list.
    std::vector<CString>& hosts = sources.QuoteRoutes[key];
    for (CSocketThread* connection : connections) {
      CString host;
      host.Format("%s:%d", connection->GetPeerHost().GetString(), connection->GetPeerPort());
      hosts.push_back(host);
    }
  }
  sources.FrameKindName = [](const CBaseFrame* frame) {
    return CStationWindows::FrameKindName(frame->GetKind());
  };
  sources.ProgramKindName = [](const CMsgSubscriber* subscriber) {
    // A subscriber that is not a data socket has no process type and is named as kind 0.
    const auto* program = dynamic_cast<const CDataSocket*>(subscriber);
    return CStationWindows::FrameKindName(program ? program->PeerProcessType : 0);
  };
  // A std::function rather than a plain lambda, because it has to call itself by name for the
  // children. TVI_LAST keeps the order in which the tree was built.
  std::function<void(const CRegTreeNode&, HTREEITEM)> add = [&](const CRegTreeNode& node,
                                                                HTREEITEM parent) {
    HTREEITEM item = tree->InsertItem(node.Text, parent, TVI_LAST);
    for (const CRegTreeNode& child : node.Children) add(child, item);
  };
  for (const CRegTreeNode& root : BuildRegistrationTree(sources)) add(root, TVI_ROOT);
}

void CRegistrationTableDlg::OnExpandAll() {
  auto* tree = static_cast<CTreeCtrl*>(GetDlgItem(kTree));
  CWnd* button = GetDlgItem(kExpandButton);
  if (!tree || !button) return;
  CString caption;
  button->GetWindowText(caption);
  // The button's caption is the only record of the state: if it reads as the expand text the tree
  // is opened, otherwise it is closed, and the caption is then swapped.
  const bool expand = caption == LoadResText(kTextExpand);
  const UINT code = expand ? TVE_EXPAND : TVE_COLLAPSE;
  for (HTREEITEM root = tree->GetRootItem(); root; root = tree->GetNextSiblingItem(root)) {
    tree->Expand(root, code);
    // Only the roots and their direct children are switched; deeper levels stay as they are.
    for (HTREEITEM child = tree->GetChildItem(root); child;
         child = tree->GetNextSiblingItem(child)) {
      tree->Expand(child, code);
    }
  }
  button->SetWindowText(LoadResText(expand ? kTextCollapse : kTextExpand));
}

void CRegistrationTableDlg::OnRefresh() { FillTable(); }

// A modeless dialog has to be destroyed; EndDialog would merely hide it.
void CRegistrationTableDlg::OnCloseButton() { DestroyWindow(); }

void CRegistrationTableDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // Sizes can arrive while the window is still being created, and a minimized one would squeeze
  // the layout to nothing.
  if (!m_laidOut || type == SIZE_MINIMIZED) return;
  // Measured from the opening size, not the last one, so rounding never adds up. Growing from 400
  // by 300 to 500 by 360 gives 100 and 60: the tree gains that much width and height, and the
  // buttons move 50 right and 60 down.
  const int dx = cx - m_client.Width();
  const int dy = cy - m_client.Height();
  if (CWnd* tree = GetDlgItem(kTree)) {
    tree->MoveWindow(CRect(m_tree.left, m_tree.top, m_tree.right + dx, m_tree.bottom + dy));
  }
  for (std::size_t i = 0; i < kMovedControls.size(); ++i) {
    CWnd* control = GetDlgItem(kMovedControls[i]);
    if (!control) continue;
    CRect at = m_moved[i];
    at.OffsetRect(dx / 2, dy);
    control->MoveWindow(at);
  }
}

void CRegistrationTableDlg::PostNcDestroy() {
  // Cleared here as well as in the destructor, so Newest() stops returning the dialog as soon as
  // its window is gone.
  if (g_newest == this) g_newest = nullptr;
  DeleteWhenUnwound();
}
