#pragma once
// The two dialogs of the order server's borrow lists: one symbol of a hard-to-borrow list looked
// up, added or changed, and deleted; and an easy-to-borrow list reloaded. Both ask for the list
// names when they open and take every borrow-list reply while open.

#include "manager/core/frame/MainFrame.h"
#include "platform/ui/frames/Dialog.h"

class CGlobal;
class CHtbMaintRqstMsg;

class CBorrowListDlg : public CDialog, public CReplyTaker {
 public:
  static constexpr int kListCombo = 1669;

 protected:
  CBorrowListDlg(CGlobal& global, UINT templateId);
  BOOL OnInitDialog() override;
  // Stamped with this station and sent on the main connection.
  void Send(CHtbMaintRqstMsg& request);
  // The list names of an 'L' reply go into the list choice; true when it was one.
  bool TakeListNames(CBaseMsg& reply);
  // The chosen list, or a warning with the caption and the focus on the choice.
  bool ChosenList(CString& list, UINT caption);

  CGlobal& m_global;
};

class CHtbListMaintDlg : public CBorrowListDlg {
 public:
  static constexpr UINT kTemplate = 192;
  static constexpr int kSymbol = 1093;
  static constexpr int kPosLimit = 2081;
  static constexpr int kLocateBroker = 1051;
  static constexpr int kServerText = 1149;
  static constexpr int kAddChange = 1090;
  static constexpr int kDelete = 1092;
  static constexpr int kLookUp = 1147;

  explicit CHtbListMaintDlg(CGlobal& global);
  void TakeReply(CBaseMsg& reply) override;

 protected:
  void OnAddChange() { SendSymbol('C'); }
  void OnDelete() { SendSymbol('D'); }
  void OnLookUp() { SendSymbol('I'); }
  void SendSymbol(char action);
  DECLARE_MESSAGE_MAP()
};

class CEtbReloadDlg : public CBorrowListDlg {
 public:
  static constexpr UINT kTemplate = 549;
  static constexpr int kReload = 2181;

  explicit CEtbReloadDlg(CGlobal& global);
  void TakeReply(CBaseMsg& reply) override;

 protected:
  void OnReload();
  DECLARE_MESSAGE_MAP()
};
