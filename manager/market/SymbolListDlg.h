#pragma once
// The symbol list of a window that follows several symbols (the tape, the news): the symbols it
// follows, one added from the edit, the selected one removed, or all of them cleared. Each
// change acts on the window at once; there is nothing to confirm, so Enter does not close it.

#include <functional>
#include <vector>

#include "platform/base/String.h"
#include "platform/ui/frames/Dialog.h"

class CSymbolListDlg : public CDialog {
 public:
  static constexpr UINT kSymbol = 1093;
  static constexpr UINT kList = 1973;
  static constexpr UINT kAdd = 1090;
  static constexpr UINT kRemove = 1971;
  static constexpr UINT kClearAll = 1974;

  // What the window does for each change; `add` is false when the window refused the symbol.
  struct SActions {
    std::function<std::vector<CString>()> symbols;
    std::function<bool(const CString&)> add;
    std::function<void(const CString&)> remove;
    std::function<void()> clear;
  };
  // `limit` symbols at most; `caption` titles the warnings.
  CSymbolListDlg(UINT templateId, SActions actions, std::size_t limit, UINT caption, CWnd* parent);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnAdd();
  void OnRemove();
  void OnClearAll();
  DECLARE_MESSAGE_MAP()

 private:
  void Warn(UINT text);

  SActions m_actions;
  std::size_t m_limit;
  UINT m_caption;
};
