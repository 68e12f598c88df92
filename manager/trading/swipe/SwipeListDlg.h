#pragma once
// The editor of the named destination lists: SWIPE lists (each for equities or options, one of
// each kind the default, marked "*") or multi-destination lists (bracketed names, no defaults).
// It edits the rows of its list and writes them into the page's maps on OK.

#include "platform/base/String.h"
#include "platform/ui/frames/Dialog.h"

class CListCtrl;
class CMiscVurPage;
struct NMHDR;

class CSwipeListDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 390;
  static constexpr int kList = 1671;
  static constexpr int kNew = 1090;
  static constexpr int kEdit = 1091;
  static constexpr int kDelete = 1092;
  static constexpr int kDeleteAll = 1105;
  static constexpr int kDefaultEquity = 33137;
  static constexpr int kDefaultOption = 33216;
  enum Column { kMarkColumn, kNameColumn, kKindColumn, kDestsColumn };

  explicit CSwipeListDlg(CMiscVurPage* page);

  // True when a row has exactly this name (bracketed in multi-destination mode) and kind text.
  bool FindListName(const CString& name, const CString& kind) const;

  bool m_multi = false;
  CString m_defEquity;
  CString m_defOption;

  // What the buttons do, for the page and the tests.
  void NewList();
  void EditList();
  void DeleteList();
  void DeleteAll();
  void MakeDefault(bool options);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  LRESULT OnKickIdle(WPARAM, LPARAM);
  void OnListDoubleClick(NMHDR* header, LRESULT* result);
  void OnListKeyDown(NMHDR* header, LRESULT* result);
  void OnListRightClick(NMHDR* header, LRESULT* result);
  void OnDefaultEquity() { MakeDefault(false); }
  void OnDefaultOption() { MakeDefault(true); }
  DECLARE_MESSAGE_MAP()

 private:
  CListCtrl* List() const;
  // The one selected row, or -1.
  int Selected() const;
  void AddRow(const CString& name, const CString& kind, const CString& dests, bool mark);
  void SortRows();

  CMiscVurPage* m_page;
};
