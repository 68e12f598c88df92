#pragma once
// Trader editor pages that assign the logged-in user's entries to the trader: two lists, the
// entries available and the ones assigned, with commands that move the chosen or all entries
// between them. A trader is assigned single entries, a manager their groups, and a super
// manager's station needs none. Leaving the page keeps the assigned entries for the request.

#include <deque>
#include <functional>
#include <vector>

#include "manager/maint/traders/TraderEditValues.h"
#include "platform/ui/bars/PropertyPage.h"

class CCmdUI;
class CCommListRplyMsg;
class CListBox;

class CTlCommPage : public CPropertyPage {
 public:
  static constexpr UINT kTemplate = 326;
  static constexpr int kAvailableLabel = 1774;
  static constexpr int kAvailable = 1775;
  static constexpr int kAssignedLabel = 1776;
  static constexpr int kAssigned = 1777;
  static constexpr int kAddChosen = 1090;
  static constexpr int kAddAll = 1091;
  static constexpr int kRemoveChosen = 1092;
  static constexpr int kRemoveAll = 1105;

  // Asks the server for one station's schedules; false when nothing could be sent.
  using Request = std::function<bool(const CString& station)>;

  // `self`: the logged-in station, whose schedules are the ones available.
  CTlCommPage(TraderEdit::SValues& values, CString self, Request request);

  // An answer to one of the page's requests, in the order they were sent.
  void OnCommListRply(const CCommListRplyMsg& reply);
  // A copy filled the assigned schedules: they are asked for again as the copied trader's.
  void SetCopied();

 protected:
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  void OnAddChosen();
  void OnAddAll();
  void OnRemoveChosen();
  void OnRemoveAll();
  void OnAvailableDoubleClick();
  void OnAssignedDoubleClick();
  void OnUpdateAddChosen(CCmdUI* cmd);
  void OnUpdateRemoveChosen(CCmdUI* cmd);
  void OnUpdateLists(CCmdUI* cmd);
  void OnUpdateAvailableLabel(CCmdUI* cmd);
  void OnUpdateAssignedLabel(CCmdUI* cmd);
  DECLARE_MESSAGE_MAP()

 private:
  CListBox* Box(int id);
  // Moves the chosen entries (all when `all`) of list `from` to list `to`.
  void Move(int from, int to, bool all);
  void MoveAtCaret(int from, int to);
  char ShownType() const;

  TraderEdit::SValues& m_values;
  CString m_self;
  Request m_request;
  // The station type the lists were last filled for (0: never).
  char m_typeShown = 0;
  bool m_replied = false;
  bool m_copied = false;
  // For each request not yet answered: whether its answer is the assigned list.
  std::deque<bool> m_awaited;
};
