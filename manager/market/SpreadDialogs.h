#pragma once
// The user's spread definitions: the list of every line of the spreads file (an editor that
// writes the file back on OK, or, opened from a stock watch, a picker of one spread), the
// editor of one definition with its formula shown as it is typed, and the entry of a spread's
// two-part name.

#include <memory>
#include <vector>

#include "guilib/OrderEdits.h"
#include "manager/market/SpreadRow.h"
#include "platform/base/String.h"
#include "platform/ui/frames/Dialog.h"

class CCmdUI;
class CListCtrl;

class CSpreadListDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 285;
  static constexpr int kList = 1094;
  static constexpr int kAdd = 1090;
  static constexpr int kEdit = 1091;
  static constexpr int kDelete = 1092;
  static constexpr int kDeleteAll = 1105;
  static constexpr UINT kContextMenu = 1140;

  // `picker` null: the editor of the file; else the window that picks one spread.
  explicit CSpreadListDlg(CWnd* parent = nullptr, CWnd* picker = nullptr);
  ~CSpreadListDlg() override;

  bool IsPicker() const { return m_picker != nullptr; }
  // The name chosen in picker mode.
  CString pickedName;

  int GetRowCount() const;
  const CSpreadRow* GetRow(int item) const;
  // A row of the list with exactly this name.
  bool HasName(const CString& name) const;
  // Lines of the file that could not be read when the list was filled.
  int GetSkippedLines() const { return m_skipped; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnAdd();
  void OnEdit();
  void OnDelete();
  void OnDeleteAll();
  void OnDoubleClick(NMHDR* header, LRESULT* result);
  void OnRightClick(NMHDR* header, LRESULT* result);
  void OnListKey(NMHDR* header, LRESULT* result);
  void OnUpdateEditor(CCmdUI* cmd);
  void OnUpdateOneSelected(CCmdUI* cmd);
  void OnUpdateAny(CCmdUI* cmd);
  void OnUpdateOk(CCmdUI* cmd);
  LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  CListCtrl& List() const;
  bool OneSelected() const;
  void AddRow(const CSpreadRow& row);
  void DeleteRow(int item);

  CWnd* m_picker = nullptr;
  // The rows of the list's items (each item's data points to its row).
  std::vector<std::unique_ptr<CSpreadRow>> m_rows;
  int m_skipped = 0;
};

class CSpreadDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 286;
  static constexpr int kLeg1Field = 1079;
  static constexpr int kLeg1Sym = 1080;
  static constexpr int kLeg2Sym = 1084;
  static constexpr int kCombineOp = 1081;
  static constexpr int kLeg2Field = 1083;
  static constexpr int kK3 = 1077;
  static constexpr int kLeg1Op = 1087;
  static constexpr int kLeg2Op = 1088;
  static constexpr int kFinalOp = 1085;
  static constexpr int kK1 = 1078;
  static constexpr int kK2 = 1082;
  static constexpr int kName = 1098;
  static constexpr int kFormula = 1086;
  static constexpr int kNameButton = 1109;
  static constexpr int kMaxSymbolChars = 30;

  // `list` the opening list, for the duplicate-name question of a new spread.
  CSpreadDlg(bool newSpread, const CSpreadListDlg* list, CWnd* parent = nullptr);

  CSpreadRow::Definition def;
  bool newSpread;
  bool nameSet = false;

  // What the controls hold now, as a definition (the idle refresh and OK read it).
  CSpreadRow::Definition ReadControls() const;
  // The formula and, for a new spread not yet named, the name, as the controls stand.
  void RefreshPreview();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnNameButton();
  LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  bool Refuse(UINT text, int control);
  UINT Caption() const;

  const CSpreadListDlg* m_list;
  CSymbolEdit m_leg1;
  CSymbolEdit m_leg2;
  CDoubleEdit m_k1;
  CDoubleEdit m_k2;
  CDoubleEdit m_k3;
};

class CSpreadNameDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 287;
  static constexpr int kFirst = 1110;
  static constexpr int kSecond = 1111;

  explicit CSpreadNameDlg(CWnd* parent = nullptr);

  // "first:second", in and out.
  CString fullName;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CSymbolEdit m_first;
  CSymbolEdit m_second;
};
