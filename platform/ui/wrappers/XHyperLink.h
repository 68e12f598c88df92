#pragma once
// CXHyperLink: a static that is a web link (the about box's address): drawn underlined in the
// link colour (the visited colour once used), with the hand cursor over it. A click opens its
// address through the shell, which takes http and https links only.

#include "platform/base/String.h"
#include "platform/ui/wrappers/Static.h"

class CXHyperLink : public CStatic {
  DECLARE_DYNAMIC(CXHyperLink)

 public:
  static constexpr COLORREF kLinkColour = RGB(0, 0, 238);
  static constexpr COLORREF kVisitedColour = RGB(85, 26, 139);

  BOOL Create(const char* text, DWORD style, const CRect& rect, CWnd* parent, UINT id = IDC_STATIC);
  // The address opened (the text when none is set).
  void SetURL(const CString& url) { m_url = url; }
  CString GetURL() const;
  void SetColours(COLORREF link, COLORREF visited);
  void SetVisited(BOOL visited = TRUE);
  BOOL GetVisited() const { return m_visited ? TRUE : FALSE; }
  void SetUnderline(BOOL underline = TRUE);
  // A link that is not enabled only shows; the click does nothing.
  void EnableURL(BOOL enable = TRUE) { m_enabled = enable != FALSE; }

 protected:
  void PreSubclassWindow() override;
  void OnPaint();
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  void OnClicked();
  DECLARE_MESSAGE_MAP()

 private:
  CString m_url;
  COLORREF m_link = kLinkColour;
  COLORREF m_visitedColour = kVisitedColour;
  bool m_visited = false;
  bool m_underline = true;
  bool m_enabled = true;
};
