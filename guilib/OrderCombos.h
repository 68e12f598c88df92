#pragma once
// The combo boxes of the order tickets and settings pages: side, price, price type, time in
// force, destination, account, trader, symbol, quantity and currency. Each knows the words of
// its list, the keys that pick an entry without opening the list, and what it tells its parent
// (always posted). Several take over their edit part with an edit of OrderEdits.h, so typing
// in the combo follows that edit's rules; the take-over happens the first time the edit asks
// the combo for its colours, that is when it first paints.

#include <span>

#include "guilib/OrderEdits.h"
#include "platform/base/String.h"
#include "platform/ui/wrappers/ComboBox.h"

class CAcctRplyMsg;
class CWnd;
class CDestListRplyMsg;

// `box`'s drop-down list widened (never narrowed) to the widest of `names` as `measuring` draws
// them in its font, plus a vertical scroll bar, so that no entry is cut.
void WidenDropDown(CComboBox& box, CWnd& measuring, std::span<const CString> names);

// The code in the high word of the command a completing combo posts for each character typed
// into it (the character is in the low word).
constexpr UINT kComboCharTyped = 0x102;

class CBaseCombo : public CComboBox {
  DECLARE_DYNAMIC(CBaseCombo)

 public:
  // Margins of the edit part, set when it is taken over (both must be above 0).
  void SetMargins(int left, int right) {
    m_leftMargin = left;
    m_rightMargin = right;
  }
  void GoToNextCtrl() { GoToNextControl(this); }
  // The edit part taken over now rather than when it first paints, for an owner that works
  // the edit before the combo has been shown.
  void TakeOverEdit();

 protected:
  // The edit that takes over the edit part; none for the combos without one.
  virtual CEdit* AttachedEdit() { return nullptr; }
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
  // Selects the first entry that begins with `word` (ignoring case) and posts CBN_SELCHANGE
  // then CBN_SELENDOK; nothing when none does.
  bool PickEntry(const CString& word);
  void PostCommand(UINT code);
  // Replaces the list with `words`, nothing selected.
  void FillWith(const std::vector<CString>& words);

  int m_leftMargin = 0;
  int m_rightMargin = 0;
  DECLARE_MESSAGE_MAP()
};

// A combo whose edit part is an edit of type `Edit`.
template <typename Edit>
class CEditCombo : public CBaseCombo {
 public:
  Edit& GetEdit() { return m_edit; }

 protected:
  CEdit* AttachedEdit() override { return &m_edit; }
  Edit m_edit;
};

class COrvCombo : public CEditCombo<COrvEdit> {
  DECLARE_DYNAMIC(COrvCombo)
};

// Completes what is typed with the first entry that begins with it, the completed part
// selected so that typing on replaces it; Backspace (and Enter where `m_skipEnter`) does not
// complete. The parent hears every character as a command (kComboCharTyped).
template <typename Edit>
class CCompletingCombo : public CEditCombo<Edit> {
 public:
  void SetAutoComplete(bool on) { m_autoComplete = on; }
  bool GetAutoComplete() const { return m_autoComplete; }

 protected:
  // Called for each character the edit passed on.
  void CompleteAfter(UINT ch);
  bool m_autoComplete = true;
  bool m_skipEnter = false;
};

class CAcctCombo : public CCompletingCombo<CAcctEdit> {
  DECLARE_DYNAMIC(CAcctCombo)

 public:
  // The reply's accounts, the drop-down widened (never narrowed) to show the longest name.
  void Fill(CAcctRplyMsg& reply);

 protected:
  void OnChar(UINT ch, UINT, UINT) { CompleteAfter(ch); }
  DECLARE_MESSAGE_MAP()
};

class CUpperCombo : public CCompletingCombo<CUpperEdit> {
  DECLARE_DYNAMIC(CUpperCombo)

 protected:
  void OnChar(UINT ch, UINT, UINT) { CompleteAfter(ch); }
  DECLARE_MESSAGE_MAP()
};

// Symbols and traders complete only while auto-completion is on, and keep a history of what
// was entered, newest first.
template <typename Edit>
class CHistoryCombo : public CCompletingCombo<Edit> {
 public:
  CHistoryCombo() {
    this->m_autoComplete = false;
    this->m_skipEnter = true;
  }
  void AddStringToHistory();

 protected:
  // Whether a text may enter the history.
  virtual bool HistoryAccepts(const CString& text) const = 0;
};

class CSymbolCombo : public CHistoryCombo<CSymbolEdit> {
  DECLARE_DYNAMIC(CSymbolCombo)

 protected:
  bool HistoryAccepts(const CString& text) const override;
  void OnChar(UINT ch, UINT, UINT) { CompleteAfter(ch); }
  DECLARE_MESSAGE_MAP()
};

class CTraderCombo : public CHistoryCombo<CTraderEdit> {
  DECLARE_DYNAMIC(CTraderCombo)

 protected:
  bool HistoryAccepts(const CString& text) const override;
  void OnChar(UINT ch, UINT, UINT) { CompleteAfter(ch); }
  DECLARE_MESSAGE_MAP()
};

// Steps its quantity with the mouse wheel.
class CQtyCombo : public CEditCombo<CQtyEdit> {
  DECLARE_DYNAMIC(CQtyCombo)

 protected:
  BOOL OnMouseWheel(UINT flags, short delta, CPoint pt);
  DECLARE_MESSAGE_MAP()
};

class CDoubleCombo : public CEditCombo<CDoubleEdit> {
  DECLARE_DYNAMIC(CDoubleCombo)

 protected:
  void OnDestroy();
  DECLARE_MESSAGE_MAP()
};

// Combos whose entries are picked by one key each while the list is closed.
class CKeyPickCombo : public CBaseCombo {
  DECLARE_DYNAMIC(CKeyPickCombo)

 protected:
  // The word a key names; false when the key names none. A key outside the table looks for
  // the empty word (the first entry) where `m_otherKeysPickFirst`.
  virtual bool KeyWord(UINT upperKey, CString& word) const = 0;
  void OnChar(UINT ch, UINT repeat, UINT flags);
  bool m_otherKeysPickFirst = false;
  DECLARE_MESSAGE_MAP()
};

class CBuySellCombo : public CKeyPickCombo {
  DECLARE_DYNAMIC(CBuySellCombo)

 public:
  CBuySellCombo() { m_otherKeysPickFirst = true; }
  // BUY, SELL, SSHRT, and with `extended` BUY-, SELL+, SSHRT EX, BUY CVR.
  void Fill(bool extended);
  void MeasureItem(LPMEASUREITEMSTRUCT item) override;
  void DrawItem(LPDRAWITEMSTRUCT item) override;

 protected:
  bool KeyWord(UINT upperKey, CString& word) const override;
};

class CBotSoldCombo : public CKeyPickCombo {
  DECLARE_DYNAMIC(CBotSoldCombo)

 public:
  CBotSoldCombo() { m_otherKeysPickFirst = true; }
  void Fill(bool extended);

 protected:
  bool KeyWord(UINT upperKey, CString& word) const override;
};

class CTifCombo : public CKeyPickCombo {
  DECLARE_DYNAMIC(CTifCombo)

 public:
  void Fill();

 protected:
  bool KeyWord(UINT upperKey, CString& word) const override;
};

class CTypeCombo : public CKeyPickCombo {
  DECLARE_DYNAMIC(CTypeCombo)

 public:
  CTypeCombo() { m_otherKeysPickFirst = true; }
  void Fill(bool withSStop, bool sStopOnly, bool withTStop, bool tStopOnly);

 protected:
  bool KeyWord(UINT upperKey, CString& word) const override;
};

// Prices: the market words and reference prices in the list, typing through a price edit
// (child 1001) whose letters pick them, and the wheel stepping the price. The parent hears the
// edit's changes as EN_CHANGE from the combo.
class CPriceCombo : public CKeyPickCombo {
  DECLARE_DYNAMIC(CPriceCombo)

 public:
  // [(Last) (Bid) (Ask)] MKT, MKT CLO, PEG [(YClo) (OpB) (OpA)]; the first argument is unused.
  void Fill(bool unused, bool references);
  CPriceEdit& GetEdit() { return m_edit; }

 protected:
  CEdit* AttachedEdit() override { return &m_edit; }
  bool KeyWord(UINT upperKey, CString& word) const override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnMouseWheel(UINT flags, short delta, CPoint pt);
  void OnDestroy();
  CPriceEdit m_edit;
  DECLARE_MESSAGE_MAP()
};

class CCurrencyCombo : public CBaseCombo {
  DECLARE_DYNAMIC(CCurrencyCombo)

 public:
  // An empty entry, then USD, CAD, GBP ...
  void Fill();
};

// Destinations, picked by typing the start of their name: keys typed within a second of each
// other add up.
class CDestCombo : public CBaseCombo {
  DECLARE_DYNAMIC(CDestCombo)

 public:
  // The reply's destinations, then its bullet destinations, then "[MULTI]" with `multi`.
  void Fill(CDestListRplyMsg& reply, bool multi);

 protected:
  void OnChar(UINT ch, UINT repeat, UINT flags);
  CString m_typed;
  DWORD m_lastKeyTime = 0;
  DECLARE_MESSAGE_MAP()
};
