#pragma once
// The hot-key page of the order-entry settings sheet: every hot key of the hot-key file in one
// list, the editors for them, a default set, and the table-wide switches (hot keys on, the
// level-1 fallback, the execution mode and the override modifier). Leaving the page writes the
// list to the temporary hot-key file; the sheet's OK commits it.

#include <cstdint>
#include <memory>
#include <vector>

#include "manager/core/session/HotKeyTable.h"
#include "platform/base/String.h"
#include "platform/ui/bars/PropertyPage.h"

class CDC;
class CFont;
class CListCtrl;
struct NMHDR;

class CHotkeysPage : public CPropertyPage {
 public:
  static constexpr UINT kTemplate = 177;
  static constexpr int kEnable = 1603;
  static constexpr int kLevelOne = 2314;
  static constexpr int kMode = 1418;
  static constexpr int kOverride = 1420;
  static constexpr int kList = 1668;
  static constexpr int kAdd = 1090;
  static constexpr int kEdit = 1091;
  static constexpr int kDelete = 1092;
  static constexpr int kDeleteAll = 1105;
  static constexpr int kDefaults = 1041;
  static constexpr int kPrint = 1467;
  // The list's columns; the key, label and action are every row's, the others an order key's.
  enum Column : std::uint8_t {
    kColKey,
    kColLabel,
    kColAction,
    kColQuantity,
    kColSymbol,
    kColPrice,
    kColOrderType,
    kColSecondPrice,
    kColAccount,
    kColDestination,
    kColTif,
    kColCurrency,
    kColUpperCode,
    kColSecondQuantity,
    kColDecimal,
    kColExecStyle,
    kColRepeat,
    kColFiller,
  };
  // Columns up to this one go on paper.
  static constexpr int kLastPrintedColumn = kColDecimal;
  static constexpr int kColumns = kColFiller + 1;
  // Rows of categories 3 and 4 that can get a command id.
  static constexpr int kMaxKeys = CHotKeyTable::kLastCommandId - CHotKeyTable::kFirstCommandId + 1;

  CHotkeysPage();
  ~CHotkeysPage() override;

  // Filled by the sheet before it opens and read back after OK.
  bool Enable = false;
  bool LevelOne = false;
  int ModeValue = 2;      // 1 send, 2 load, 3 load without override
  int OverrideIndex = 1;  // 1 Ctrl, 2 Shift, 3 Alt
  bool CxlSeqLifo = true;
  bool Initialised = false;

  // The editors' questions and their new rows.
  bool IsKeyInUse(int keyCode, int modifiers) const;
  bool IsActionInUse(int action) const;
  bool IsLabelInUse(const CString& label) const;
  // Appends a copy and shows it; false (nothing added) when no command id would be left for it.
  bool AddRowToList(const CHotKeyRow& row);
  void SortList();

  // The list's rows in list order, and the column texts of one.
  const std::vector<std::unique_ptr<CHotKeyRow>>& Rows() const { return m_rows; }
  static CString ColumnText(const CHotKeyRow& row, int column);
  // The first id from 11000 to 12999 that no row of categories 3 and 4 has; 0 when none is left.
  WORD NextFreeCommandId() const;

  // What the buttons do, for the list's owner and the tests.
  void EditRow(int index);
  bool DeleteRow(int index);
  void DeleteAllOrderKeys();
  void LoadDefaults();
  void OnDefaults();
  // Writes the temporary file (numbering rows without an id); false when it could not be written.
  bool SaveFile();
  // The print dialog, then the list page by page, each page under a header.
  void Print();

 protected:
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnEnableChanged();
  void OnListDoubleClick(NMHDR* header, LRESULT* result);
  void OnListKeyDown(NMHDR* header, LRESULT* result);
  void OnCustomDraw(NMHDR* header, LRESULT* result);
  void OnListRightClick(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  CListCtrl* List() const;
  void LoadList();
  void AppendMissingWindowKeys(int highestId);
  void RefillList();
  void FitListToRows();
  void ShowValues();
  int SelectedIndex() const;
  int KeyCount() const;
  // One page of rows; `edges` are the columns' left edges and the last one's right edge.
  void PrintPage(CDC& dc, int page, int pages, int rowsPerPage, const std::vector<int>& edges);

  std::vector<std::unique_ptr<CHotKeyRow>> m_rows;
  // Made on the first print, gone when the page is left.
  std::unique_ptr<CFont> m_printFont;
};
