#pragma once
// CNewAllocationDlg: the trade allocation dialog. The trader splits executions among accounts,
// line by line or by a template, and sends the lines to the order server as allocations: one
// request for equity lines, one for option lines. Opened by the order monitor and the position
// summary through RunTradeAllocation.

#include <memory>
#include <vector>

#include "manager/trading/monitor/AllocationBook.h"
#include "platform/ui/frames/Dialog.h"
#include "platform/ui/wrappers/ListCtrl.h"

class CBaseFrame;
class CBaseMsg;
class CCmdUI;
class CTradeUpdateItem;

class CNewAllocationDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 557;
  static constexpr int kRowsId = 2171;
  static constexpr int kLinesId = 2172;
  static constexpr int kAddId = 1762;
  static constexpr int kEditId = 1772;
  static constexpr int kDeleteId = 1769;
  static constexpr int kClearId = 1765;
  static constexpr int kLoadTemplateId = 1775;
  static constexpr int kTemplatesId = 1776;
  static constexpr int kOptionsId = 2288;
  static constexpr int kAllocatedId = 2290;
  static constexpr int kExecutedId = 2291;

  // The executions are the cache's trades of these record numbers; `opener` answers for the
  // requests and lends its icon.
  CNewAllocationDlg(CBaseFrame* opener, const std::vector<int>& tradeIds);
  ~CNewAllocationDlg() override;

  CAllocationBook& Book() { return m_book; }
  const CString& TemplatePath() const { return m_templatePath; }
  int PriceDecimals() const { return m_priceDecimals; }

  // The lines' and rows' lists shown anew, and the totals.
  void ShowRows();
  void ShowLines();
  // The line an add-line dialog accepted.
  void AddLineFromEntry(const SAllocEntry& entry);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnAdd();
  void OnEdit();
  void OnDelete();
  void OnClear();
  void OnLoadTemplate();
  void OnTemplates();
  void OnOptions();
  void OnLinesDoubleClick(NMHDR* header, LRESULT* result);
  void OnCustomDraw(NMHDR* header, LRESULT* result);
  void OnSize(UINT type, int cx, int cy);
  LRESULT OnKickIdle(WPARAM, LPARAM);
  void OnUpdateNeedsLines(CCmdUI* cmd);
  void OnUpdateNeedsOneLine(CCmdUI* cmd);
  DECLARE_MESSAGE_MAP()

 private:
  void InitLists();
  // The current template applied to every row; false when its file could not be read.
  bool ApplyTemplate(const CString& dest);
  bool CheckTotals();
  int SelectedLine() const;
  void StoreOptions();

  // The opener is known by its wire id only: it may close while the dialog is up.
  int m_openerId;
  HICON m_openerIcon;
  CAllocationBook m_book;
  CString m_templatePath;
  int m_priceDecimals = 2;
  CListCtrl m_rows;
  CListCtrl m_lines;
};

// Opens the allocation dialog over `trades` (the caller's choice of the cache's executions) for
// `opener`, modally, with the other windows disabled. The allocation options go to the settings
// file afterwards.
void RunTradeAllocation(CBaseFrame* opener, const std::vector<const CTradeUpdateItem*>& trades);

// The reason of an allocation request the server sent back. It arrives as the plain frame it was
// received in (the receiving side has no class of its own for it), so the text is decoded from
// the frame; empty when the frame does not read.
CString ReturnedAllocationText(CBaseMsg* msg);
