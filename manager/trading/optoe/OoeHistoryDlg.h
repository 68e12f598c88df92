#pragma once
// The options shown recently, as a drop-down list under the series bar's history button: a
// click or Enter on one loads it, Escape closes the list, and so does a click anywhere else (the
// list closes as soon as it loses the activation). The list opens afresh from the window's
// history each time and frees itself when it closes.

#include <memory>

#include "guilib/ThemedButtons.h"
#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/frames/Dialog.h"
#include "platform/ui/wrappers/ListCtrl.h"

class COptionsOeFrame;

namespace optoe {
// How tall the list opens: as tall as its entries (two pixels of border added) while that is
// less than the template's height, else the template's height with a scroll bar.
struct SHistoryFit {
  int height = 0;
  bool scrolls = false;
};
SHistoryFit FitHistoryList(int entries, int itemHeight, int templateHeight);
// Where the list opens, in screen coordinates: under the button and from its left edge, moved
// left to stay on the virtual screen, and above the button when there is no room below.
CPoint PlaceHistoryList(const CRect& button, const CRect& virtualScreen, int width, int height);
}  // namespace optoe

// The history button: the arrow of a combo box beside the option box, also where no visual
// theme draws one.
class COoeHistoryButton : public CThemedCbButton {
 protected:
  void OnDrawArrow(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()
};

class COoeHistoryDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 102;
  static constexpr UINT kListId = 1017;

  explicit COoeHistoryDlg(COptionsOeFrame* frame);
  ~COoeHistoryDlg() override;

  // Opens the list under the window's history button; null when it could not be made. The list
  // belongs to the window: it goes when the window goes.
  static COoeHistoryDlg* Open(COptionsOeFrame& frame);
  CListCtrl& List() { return m_list; }
  // The entry `index` loaded (unless it is the option shown) and the list closed; nothing for
  // -1, which a click beside the entries gives.
  void OpenEntry(int index);

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  // Enter chooses the highlighted entry rather than closing the list.
  void OnOK() override {}
  void OnCancel() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void PostNcDestroy() override;
  void OnClickList(NMHDR* header, LRESULT* result);
  void OnActivate(UINT state, CWnd* other, BOOL minimized);
  void OnClose();
  DECLARE_MESSAGE_MAP()

 private:
  COptionsOeFrame* m_frame = nullptr;
  HWND m_frameWnd = nullptr;
  CListCtrl m_list;
  std::unique_ptr<CFont> m_font;
  bool m_restoreFocus = false;
};
