#pragma once
// The symbol list of a window that follows several symbols (the tape, the news, the market
// status): the symbols it follows, one added from the edit, the selected one removed, or all of
// them cleared. The dialog edits a copy; OK hands the edited list back for the window to take,
// Cancel leaves the window's symbols as they were.

#include <vector>

#include "platform/base/String.h"
#include "platform/ui/frames/Dialog.h"

class CCmdUI;

class CSymbolListDlg : public CDialog {
 public:
  static constexpr UINT kSymbol = 1093;
  static constexpr UINT kList = 1973;
  static constexpr UINT kAdd = 1090;
  static constexpr UINT kRemove = 1971;
  static constexpr UINT kClearAll = 1974;

  // `limit` symbols at most; `caption` titles the warnings.
  CSymbolListDlg(UINT templateId, std::size_t limit, UINT caption, CWnd* parent);

  // The window's symbols before the dialog shows; after OK, the edited list in its order.
  void SetSymbols(std::vector<CString> symbols) { m_symbols = std::move(symbols); }
  const std::vector<CString>& GetSymbols() const { return m_symbols; }

  // Enter in the symbol box adds the symbol typed; it does not end the dialog.
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnAdd();
  void OnRemove();
  void OnClearAll();
  void OnUpdateAdd(CCmdUI* cmd);
  void OnUpdateRemove(CCmdUI* cmd);
  void OnUpdateClearAll(CCmdUI* cmd);
  LRESULT OnKickIdle(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

  // The entries the list shows now, in its order; and the list showing `symbols` instead.
  std::vector<CString> ListedSymbols() const;
  void ShowSymbols(const std::vector<CString>& symbols);
  void Warn(UINT text);

 private:
  std::vector<CString> m_symbols;
  std::size_t m_limit;
  UINT m_caption;
};

// What an edited symbol list changes: the symbols no longer listed and those newly listed, each
// in its list's order.
struct SSymbolListChange {
  std::vector<CString> removed;
  std::vector<CString> added;
};
SSymbolListChange SymbolListChange(const std::vector<CString>& before,
                                   const std::vector<CString>& after);
