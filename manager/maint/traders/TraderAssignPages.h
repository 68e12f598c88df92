#pragma once
// Trader editor pages that assign entries to the trader: two lists, the entries available and
// the ones assigned, with commands that move the chosen or all entries between them. The
// accounts and schedules pages assign the logged-in user's entries (single ones to a trader,
// their groups to a manager, none to a super manager); the stations page gives a manager the
// trader stations it oversees. Leaving a page keeps the assigned entries for the request; a page
// whose server answer came and that was left with nothing assigned says the trader has none.

#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "manager/maint/traders/TraderEditValues.h"
#include "platform/ui/bars/PropertyPage.h"

class CAcctRplyMsg;
class CCmdUI;
class CCommListRplyMsg;
class CListBox;
class CStationListRplyMsg;

class CTlAssignPage : public CPropertyPage {
 public:
  static constexpr int kAvailableLabel = 1774;
  static constexpr int kAvailable = 1775;
  static constexpr int kAssignedLabel = 1776;
  static constexpr int kAssigned = 1777;

  // The page's move buttons.
  struct SMoveIds {
    int addChosen;
    int addAll;
    int removeChosen;
    int removeAll;
  };

  // Asks the server for one station's entries; false when nothing could be sent.
  using Request = std::function<bool(const CString& station)>;

  // A copy of another trader filled the page's entries: the server is not asked for the edited
  // trader's (a page that asks for the copied trader's says so itself).
  virtual void SetCopied();

 protected:
  // `entries` and `noEntries`: where leaving the page keeps what it assigns.
  CTlAssignPage(UINT templateId, SMoveIds ids, TraderEdit::SValues& values,
                std::vector<CString>& entries, bool& noEntries);

  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  void OnAddChosen();
  void OnAddAll();
  void OnRemoveChosen();
  void OnRemoveAll();
  void OnAvailableDoubleClick();
  void OnAssignedDoubleClick();
  void OnUpdateAddChosen(CCmdUI* cmd);
  void OnUpdateAddAll(CCmdUI* cmd);
  void OnUpdateRemoveChosen(CCmdUI* cmd);
  void OnUpdateRemoveAll(CCmdUI* cmd);
  void OnUpdateLists(CCmdUI* cmd);

  // Fills the lists for station type `type` (not 'S'); true when the type counts as shown.
  virtual bool Fill(char type) = 0;
  // The one entry the assigned list shows for a super manager's station.
  virtual UINT SuperText() const = 0;
  // Whether the lists take part for the edited station's type.
  virtual bool ListsEnabled(char type) const { return type != 'S'; }
  // Whether the logged-in station may press the move buttons.
  virtual bool MayMove() const { return true; }

  CListBox* Box(int id);
  char EditedType() const { return m_values.general.StationTypeCode(); }
  void SetExtents();
  // Removes the first available entry that is `name` exactly.
  void TakeFromAvailable(const CString& name);

  TraderEdit::SValues& m_values;
  bool m_replied = false;
  bool m_copied = false;
  // The station type the lists were last filled for (0: never).
  char m_typeShown = 0;

 private:
  // Moves the chosen entries (all when `all`) of list `from` to list `to`.
  void Move(int from, int to, bool all);
  void MoveAtCaret(int from, int to);
  bool HasEntries(int id, bool chosen);

  SMoveIds m_ids;
  std::vector<CString>& m_entries;
  bool& m_noEntries;
};

class CTlAcctPage : public CTlAssignPage {
 public:
  static constexpr UINT kTemplate = 331;
  static constexpr SMoveIds kMoves = {1778, 1780, 1779, 1781};

  // An account the user has: its code and its group.
  struct SAccount {
    CString acct;
    CString group;
  };

  CTlAcctPage(TraderEdit::SValues& values, std::vector<SAccount> accounts, Request request);

  // The answer to the page's request: the trader's accounts.
  void OnAcctRply(const CAcctRplyMsg& reply);

 protected:
  bool Fill(char type) override;
  UINT SuperText() const override;
  void OnUpdateAvailableLabel(CCmdUI* cmd);
  void OnUpdateAssignedLabel(CCmdUI* cmd);
  DECLARE_MESSAGE_MAP()

 private:
  const CString& EntryOf(const SAccount& account, char type) const;

  std::vector<SAccount> m_accounts;
  Request m_request;
};

class CTlCommPage : public CTlAssignPage {
 public:
  static constexpr UINT kTemplate = 326;
  static constexpr SMoveIds kMoves = {1090, 1091, 1092, 1105};
  static constexpr int kAddChosen = kMoves.addChosen;
  static constexpr int kAddAll = kMoves.addAll;
  static constexpr int kRemoveChosen = kMoves.removeChosen;
  static constexpr int kRemoveAll = kMoves.removeAll;

  // `self`: the logged-in station, whose schedules are the ones available.
  CTlCommPage(TraderEdit::SValues& values, CString self, Request request);

  // An answer to one of the page's requests, in the order they were sent.
  void OnCommListRply(const CCommListRplyMsg& reply);
  // A copy filled the assigned schedules: they are asked for again as the copied trader's.
  void SetCopied() override;

 protected:
  bool Fill(char type) override;
  UINT SuperText() const override;
  void OnUpdateAvailableLabel(CCmdUI* cmd);
  void OnUpdateAssignedLabel(CCmdUI* cmd);
  DECLARE_MESSAGE_MAP()

 private:
  CString m_self;
  Request m_request;
  // For each request not yet answered: whether its answer is the assigned list.
  std::deque<bool> m_awaited;
};

class CTlStationPage : public CTlAssignPage {
 public:
  static constexpr UINT kTemplate = 330;
  static constexpr SMoveIds kMoves = {1744, 1745, 1743, 1746};

  // Asks for the page of the edited manager's stations after `last`.
  using PageRequest = std::function<bool(const CString& station, const CString& last)>;

  // `traders`: the trader stations of the list. `superManager`: the logged-in station may
  // change a manager's stations.
  CTlStationPage(TraderEdit::SValues& values, std::vector<CString> traders, bool superManager,
                 PageRequest request);

  // One page of the answer: the stations the edited manager oversees now.
  void OnStationListRply(const CStationListRplyMsg& reply);
  bool AllArrived() const { return m_allArrived; }

 protected:
  bool Fill(char type) override;
  UINT SuperText() const override;
  bool ListsEnabled(char type) const override { return type == 'M'; }
  bool MayMove() const override;
  DECLARE_MESSAGE_MAP()

 private:
  std::vector<CString> m_traders;
  bool m_superManager;
  PageRequest m_request;
  bool m_allArrived = false;
};
