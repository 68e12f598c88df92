#pragma once
// The carded window's list dialogs.
//
// CCteListDlg: the editor of the carded window's symbol or contra list. Entries are added in
// order (a duplicate, in any case, is refused), deleted or cleared; a ticked entry is a favourite.
// OK writes the list file; a list can also be read from and written to another file.

#include <vector>

#include "guilib/OrderEdits.h"
#include "manager/trading/carded/CardedRules.h"
#include "platform/ui/frames/Dialog.h"
#include "platform/ui/wrappers/CheckListBox.h"

class CCteListDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 417;
  static constexpr int kEntryId = 1093;
  static constexpr int kListId = 1973;
  static constexpr int kAddId = 1090;
  static constexpr int kDeleteId = 1971;
  static constexpr int kClearId = 1974;
  static constexpr int kKeypadId = 1992;
  static constexpr int kImportId = 1965;
  static constexpr int kExportId = 1967;
  static constexpr int kOkId = 1993;
  // 1 the symbols, 2 the contras.
  static constexpr int kSymbols = 1;
  static constexpr int kContras = 2;

  CCteListDlg(int kind, CWnd* owner);

  static const char* FileOf(int kind);
  // The entries as the list shows them.
  std::vector<carded::SListEntry> Entries() const;
  // The enabled states as the idle time sets them.
  void UpdateStates();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnAdd();
  void OnDelete();
  void OnClear();
  void OnKeypad();
  void OnImport();
  void OnExport();
  void OnWrite();
  LRESULT OnKickIdle(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void ShowEntries(const std::vector<carded::SListEntry>& entries);
  bool WriteTo(const CString& path);
  CString EntryText() const;

  int m_kind;
  CSymbolEdit m_entry;
  CCheckListBox m_list;
};

// CCteSettings: the values every new carded trade starts with. The symbol and contra are offered
// from every entry of their lists, the acronyms from those the window keeps, the accounts from
// the station's.
class CCteSettings : public CDialog {
 public:
  static constexpr UINT kTemplate = 418;
  static constexpr int kQuantityId = 1714;
  static constexpr int kSymbolId = 1008;
  static constexpr int kContraId = 1541;
  static constexpr int kAcronymId = 1009;
  static constexpr int kAccountId = 1717;

  // `savedAcronyms`: the window's "Acronym".
  CCteSettings(const CString& savedAcronyms, CWnd* owner);

  CString quantity;
  CString symbol;
  CString contra;
  CString acronym;
  CString account;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

 private:
  CString m_savedAcronyms;
  CQtyEdit m_quantityEdit;
};
