#pragma once
// CRegistrationTableDlg: the diagnostic window of everything the station is subscribed to and
// for whom, as a tree: the local programs' registrations, the windows', the open spreads with
// their windows, and the quote connections by routing key. It is a snapshot; Refresh takes a
// new one. Modeless; any number may be open, the newest remembered, and each deletes itself
// when its window goes.

#include <array>

#include "guilib/TextIds.h"
#include "platform/base/String.h"
#include "platform/ui/frames/Dialog.h"

class CGlobal;

class CRegistrationTableDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 132;
  static constexpr int kTree = 1001;
  static constexpr int kExpandButton = 1128;
  static constexpr int kCloseButton = 1044;
  static constexpr int kRefreshButton = 1079;
  // The expand button's captions: it offers expanding, or collapsing.
  static constexpr UINT kTextExpand = ::kTextExpandAll;
  static constexpr UINT kTextCollapse = ::kTextCollapseAll;

  explicit CRegistrationTableDlg(CGlobal& global);
  ~CRegistrationTableDlg() override;

  // Creates the window without a parent.
  BOOL CreateModeless();
  // The newest open one; null when none is.
  static CRegistrationTableDlg* Newest();
  // Empties the tree and fills it from the registries as they are now.
  void FillTable();

 protected:
  BOOL OnInitDialog() override;
  // Enter leaves the window open.
  void OnOK() override {}
  void OnCancel() override { DestroyWindow(); }
  void PostNcDestroy() override;
  void OnExpandAll();
  void OnRefresh();
  void OnCloseButton();
  void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  // The controls that keep their distance to the bottom edge, centred as the width changes.
  static constexpr std::array<int, 7> kMovedControls = {1128, 1044, 1079, 2076, 2318, 2320, 2319};

  CGlobal& m_global;
  CRect m_client;
  CRect m_tree;
  std::array<CRect, kMovedControls.size()> m_moved;
  bool m_laidOut = false;
};
