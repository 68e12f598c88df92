#pragma once
// The margin tiers of one account: the editor of its buy and sell tiers, opened from the margin
// page, and the dialog of one tier. The editor works on copies; only its OK hands them back.

#include <functional>
#include <memory>
#include <vector>

#include "manager/maint/accounts/AcctEditValues.h"
#include "platform/ui/frames/Dialog.h"

class CDoubleEdit;
class CListCtrl;
struct NMHDR;

class CMarginTierDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 591;
  static constexpr int kInstrument = 2072;
  static constexpr int kFloor = 1258;
  static constexpr int kValue1 = 2236;
  static constexpr int kType1 = 2237;
  static constexpr int kSecond = 1947;
  static constexpr int kValue2 = 2238;
  static constexpr int kType2 = 1160;

  // `taken`: whether the side has a tier of the instrument at the floor already.
  CMarginTierDlg(AcctEdit::STierInput& input, bool isNew, std::function<bool(char, double)> taken,
                 CWnd* parent);
  ~CMarginTierDlg() override;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnSecond();
  DECLARE_MESSAGE_MAP()

 private:
  AcctEdit::STierInput& m_input;
  bool m_isNew;
  std::function<bool(char, double)> m_taken;
  std::vector<std::unique_ptr<CDoubleEdit>> m_edits;
};

class CMarginTierSetupDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 2361;
  static constexpr int kBuyList = 2232;
  static constexpr int kSellList = 2234;
  static constexpr int kAddBuy = 1090;
  static constexpr int kAddSell = 1762;
  static constexpr int kEditBuy = 1091;
  static constexpr int kEditSell = 1772;
  static constexpr int kDeleteBuy = 1092;
  static constexpr int kDeleteSell = 1769;

  CMarginTierSetupDlg(AcctEdit::SMarginValues& values, CWnd* parent);
  ~CMarginTierSetupDlg() override;

  using Tiers = std::vector<std::unique_ptr<CMarginTierItem>>;
  const Tiers& Buys() const { return m_buys; }
  const Tiers& Sells() const { return m_sells; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnAddBuy() { AddTier(true); }
  void OnAddSell() { AddTier(false); }
  void OnEditBuy() { EditTier(true); }
  void OnEditSell() { EditTier(false); }
  void OnDeleteBuy() { DeleteTier(true); }
  void OnDeleteSell() { DeleteTier(false); }
  void OnListDoubleClick(NMHDR* nm, LRESULT* result);
  void OnListKeyDown(NMHDR* nm, LRESULT* result);
  LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  CListCtrl* List(bool buys) const;
  Tiers& TiersOf(bool buys) { return buys ? m_buys : m_sells; }
  // The one selected row of a list; -1 unless exactly one is.
  int Selected(bool buys) const;
  void ShowTiers(bool buys);
  void AddTier(bool buys);
  void EditTier(bool buys);
  void DeleteTier(bool buys);

  AcctEdit::SMarginValues& m_values;
  Tiers m_buys;
  Tiers m_sells;
};
