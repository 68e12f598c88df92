#pragma once
// CHtmlView: the browser view, shown as text. A page is read from a local file (a path or a
// file:// address, at most 4 MiB) and shown through HtmlToText in a read-only rich edit; nothing
// in it runs. Its http and https links are live: a click asks OnBeforeNavigate2 and then opens
// the address with the desktop's browser.

#include <vector>

#include "platform/base/String.h"
#include "platform/ui/frames/CtrlView.h"
#include "platform/ui/frames/HtmlText.h"
#include "platform/ui/wrappers/RichEditCtrl.h"

class CHtmlView : public CCtrlView {
  DECLARE_DYNCREATE(CHtmlView)

 public:
  static constexpr std::size_t kMaxPageBytes = std::size_t{4} << 20;

  CHtmlView();
  ~CHtmlView() override;

  // Shows the local page; FALSE (and an empty view) when it can't be read or is no local page.
  BOOL Navigate2(const char* url, DWORD flags = 0, const char* targetFrame = nullptr);
  BOOL Navigate(const char* url, DWORD flags = 0, const char* targetFrame = nullptr) {
    return Navigate2(url, flags, targetFrame);
  }
  // Shows HTML text directly.
  void LoadFromString(const CString& html);
  CString GetLocationURL() const { return m_location; }
  void SetSilent(BOOL) {}
  const std::vector<HtmlLink>& GetLinks() const { return m_links; }
  CRichEditCtrl& GetRichEditCtrl() const;

  // A link was clicked; setting `cancel` keeps the browser from opening it.
  virtual void OnBeforeNavigate2(const CString& url, BOOL* cancel);
  virtual void OnDocumentComplete(const CString& url);

 protected:
  int OnCreate(LPCREATESTRUCT cs);
  void OnLink(NMHDR* nm, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  void Show(const HtmlText& page);

  mutable CRichEditCtrl m_rich;
  CString m_location;
  std::vector<HtmlLink> m_links;
};
