#pragma once
// The page area of a tree property sheet: an optional caption bar with the page's title and
// icon above the page, and a message shown in the empty area when a folder (no page) is chosen.
// CPropPageFrame draws; CPropPageFrameDefault is its window.

#include "platform/base/String.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/draw/ImageList.h"

class CDC;

class CPropPageFrame {
 public:
  CPropPageFrame() = default;
  virtual ~CPropPageFrame() = default;
  CPropPageFrame(const CPropPageFrame&) = delete;
  CPropPageFrame& operator=(const CPropPageFrame&) = delete;

  virtual BOOL CreateFrameWnd(DWORD style, const CRect& rect, CWnd* parent, UINT id) = 0;
  virtual CWnd* GetFrameWnd() = 0;
  virtual void ShowPageCaption(BOOL show);
  virtual void SetPageCaptionHeight(int height);
  virtual void SetPageCaption(const CString& text, HICON icon = nullptr);
  virtual void SetMessageText(const CString& text);
  virtual void SetMessageFormat(DWORD format);
  virtual void DrawFrame(CDC* dc);
  virtual void GetMessageArea(CRect& rect);
  virtual void DrawMessage(CDC* dc, CRect rect, const CString& text, DWORD format);
  virtual void GetPageCaptionArea(CRect& rect);
  virtual void DrawPageCaption(CDC* dc, CRect rect, const CString& text, HICON icon);

  BOOL IsPageCaptionShown() const { return m_showCaption; }
  int GetPageCaptionHeight() const { return m_captionHeight; }
  const CString& GetPageCaption() const { return m_captionText; }
  const CString& GetMessageText() const { return m_messageText; }
  DWORD GetMessageFormat() const { return m_messageFormat; }

 protected:
  // Repaints part of the frame's window, when it has one.
  void SafeInvalidate(const CRect& area);
  CRect FrameClientRect();

 private:
  BOOL m_showCaption = FALSE;
  int m_captionHeight = 0;
  CString m_captionText;
  HICON m_captionIcon = nullptr;
  CString m_messageText;
  DWORD m_messageFormat = 0x0825;  // centred both ways, one line, no prefixes
};

class CPropPageFrameDefault : public CWnd, public CPropPageFrame {
  DECLARE_DYNAMIC(CPropPageFrameDefault)

 public:
  BOOL CreateFrameWnd(DWORD style, const CRect& rect, CWnd* parent, UINT id) override;
  CWnd* GetFrameWnd() override { return this; }
  void SetPageCaption(const CString& text, HICON icon = nullptr) override;
  void GetMessageArea(CRect& rect) override;
  void GetPageCaptionArea(CRect& rect) override;
  void DrawPageCaption(CDC* dc, CRect rect, const CString& text, HICON icon) override;

 protected:
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  // The content rectangle of the themed tab pane; false without themes.
  bool ThemedContent(CRect* content);
  CImageList m_images;
};
