#pragma once
// The pages of an account's risk rows: the symbol controls of an equities account and the
// futures contracts of a futures account. Each lists its rows, adds and edits one in a small
// dialog, deletes one or all, and keeps its rows in a file of its own (the symbol controls'
// defaults, the contract file). A line of such a file that does not decode is left out and
// reported. Leaving the page makes the rows the request's items.

#include <functional>
#include <span>
#include <vector>

#include "manager/maint/accounts/AcctSheetPages.h"

class CAlRiskRowsPage : public CAlPage {
 public:
  static constexpr int kList = 1915;
  static constexpr int kAdd = 1090;
  static constexpr int kEdit = 1091;
  static constexpr int kDelete = 1092;
  static constexpr int kDeleteAll = 1105;
  // The rows' own menu on a right click in the list.
  static constexpr UINT kListMenu = 8060;

  struct SColumn {
    UINT title;
    std::function<CString(const CRiskItem&)> text;
    bool right;
  };

  const std::vector<CRiskItem>& Rows() const { return m_rows; }
  // Rows copied from another account replace the page's.
  void SetRows(std::vector<CRiskItem> rows);
  // The rows as the request's items.
  void StoreRows();

 protected:
  // `file`: where the rows are imported from and exported to; `savedText` says they were.
  CAlRiskRowsPage(UINT templateId, AcctEdit::SRiskListValues& values, bool contracts,
                  std::vector<CRiskItem> start, CString file, UINT savedText);
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void OnAdd();
  void OnEdit();
  void OnDelete();
  void OnDeleteAll();
  void OnListDoubleClick(NMHDR* nm, LRESULT* result);
  void OnListRightClick(NMHDR* nm, LRESULT* result);
  // The column titles and cells, and the widths of the list's client width.
  virtual std::vector<SColumn> Columns() const = 0;
  virtual std::vector<int> Widths(int clientWidth) const = 0;
  // The row dialog on `row`; true on OK.
  virtual bool EditRow(CRiskItem& row, bool isNew) = 0;
  // The file's rows replace the list's; its rows are written to the file.
  void ImportRows();
  void ExportRows();
  void ShowRows();
  int Selected() const;
  bool HasProduct(const CString& product) const;
  DECLARE_MESSAGE_MAP()

  AcctEdit::SRiskListValues& m_values;
  std::vector<CRiskItem> m_rows;

 private:
  bool m_contracts;
  CString m_file;
  UINT m_savedText;
};

class CAlSymbolPg : public CAlRiskRowsPage {
 public:
  static constexpr UINT kTemplate = 1960;
  // `start`: the account's cached rows of type 'E' (a new account's come from the defaults file).
  CAlSymbolPg(AcctEdit::SRiskListValues& values, std::vector<CRiskItem> start, bool isNew);

 protected:
  std::vector<SColumn> Columns() const override;
  std::vector<int> Widths(int clientWidth) const override;
  bool EditRow(CRiskItem& row, bool isNew) override;
};

class CAlContractPg : public CAlRiskRowsPage {
 public:
  static constexpr UINT kTemplate = 1961;
  static constexpr int kPositionLimits = 1936;
  static constexpr int kQuantityLimits = 1937;
  // `marginOf`: the margin text of a product.
  CAlContractPg(AcctEdit::SRiskListValues& values, std::vector<CRiskItem> start, bool isNew,
                std::function<CString(const CString&)> marginOf);

 protected:
  std::vector<SColumn> Columns() const override;
  std::vector<int> Widths(int clientWidth) const override;
  bool EditRow(CRiskItem& row, bool isNew) override;
  // A limit's cells turn grey while the page's option for it is off.
  void OnListCustomDraw(NMHDR* nm, LRESULT* result);
  void OnLimitOption(UINT id);
  DECLARE_MESSAGE_MAP()

 private:
  std::function<CString(const CString&)> m_marginOf;
  std::function<bool(int)> m_allowed;
};

// One risk row: its product (read-only once listed) and its limits, each switched on by a check.
class CRiskRowDlg : public CDialog {
 public:
  static constexpr int kProduct = 1931;
  static constexpr int kSymbol = 1093;

  static constexpr int kMarginText = 1933;
  static constexpr int kMarginPercent = 1932;

  // `marginOf` (contracts): the margin text of a product; an unknown one ("?") keeps the margin
  // percent at 100. `allowed`: whether a limit's check may be ticked (its check box id).
  CRiskRowDlg(UINT templateId, UINT caption, int productId, CRiskItem& row, bool isNew,
              std::span<const AcctEdit::SLimitField> limits,
              std::function<bool(const CString&)> listed, CWnd* parent,
              std::function<CString(const CString&)> marginOf = {},
              std::function<bool(int)> allowed = {});

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void EnableLimits();
  void ShowMargin();

  UINT m_caption;
  int m_productId;
  CRiskItem& m_row;
  bool m_isNew;
  std::span<const AcctEdit::SLimitField> m_limits;
  std::function<bool(const CString&)> m_listed;
  std::function<CString(const CString&)> m_marginOf;
  std::function<bool(int)> m_allowed;
};
