#pragma once
// A painter that takes over a frame's title bar: it paints the caption (background colour,
// small icon, caption buttons, a lower border and the window text) into a bitmap kept per
// active state and size, and copies it onto the window, so that the title bar can carry the
// program's colours. CSingleLineCaption is the variant the station's frames install.

#include <array>
#include <memory>

#include "platform/ui/core/NonClientMetrics.h"
#include "platform/ui/core/SubclassWnd.h"
#include "platform/ui/draw/GdiObjects.h"

class CDC;
class CFrameWnd;
class CWnd;

// The system's non-client metrics, read at construction with the short size field.
class CNonClientMetrics : public NONCLIENTMETRICS {
 public:
  CNonClientMetrics();
};

// Selects an object (or a stock object) into a DC for the life of this object.
class AutoSelector {
 public:
  AutoSelector(CDC* dc, CGdiObject* object);
  AutoSelector(CDC* dc, int stockObject);
  ~AutoSelector();
  AutoSelector(const AutoSelector&) = delete;
  AutoSelector& operator=(const AutoSelector&) = delete;

 private:
  CDC* m_dc;
  HGDIOBJ m_old;
};

// Clears style bits of a window for the life of this object, when any of them was set.
class SuppressStyle {
 public:
  SuppressStyle(HWND hwnd, DWORD bits);
  ~SuppressStyle();
  SuppressStyle(const SuppressStyle&) = delete;
  SuppressStyle& operator=(const SuppressStyle&) = delete;

 private:
  HWND m_hwnd;
  DWORD m_saved = 0;
  bool m_changed = false;
};

// The system caption font, made on first use and kept.
class CSystemCaptionFont : public CFont {
 public:
  CFont* operator()();

 private:
  void CreateFont();
};

// The caption's background colours; -1 (all bits) stands for the system's caption colour.
class CCaptionBackground {
 public:
  static constexpr COLORREF kSystem = 0xFFFFFFFF;

  CCaptionBackground() = default;
  CCaptionBackground(const CCaptionBackground&) = default;
  CCaptionBackground& operator=(const CCaptionBackground&) = default;
  virtual ~CCaptionBackground() = default;

  virtual void Paint(CDC* dc, CSize size, int active);
  virtual COLORREF GetActiveColor() const;
  virtual COLORREF GetInactiveColor() const;

  void SetActiveColor(COLORREF color) { m_active = color; }
  void SetInactiveColor(COLORREF color) { m_inactive = color; }
  void UseSystemActiveColor() { m_active = kSystem; }
  void UseSystemInactiveColor() { m_inactive = kSystem; }
  void UseSystemColors() { m_active = m_inactive = kSystem; }
  void SetCustomColors(COLORREF active, COLORREF inactive);
  void SetCustomColors(const CCaptionBackground& other) { *this = other; }
  bool IsUsingSystemColors() const { return m_active == kSystem; }

  // A solid fill by pattern copy; the DC's brush is put back.
  static void PaintRect(CDC* dc, int x, int y, int cx, int cy, COLORREF color);

 private:
  COLORREF m_active = kSystem;
  COLORREF m_inactive = kSystem;
};

// The caption's text colours and fonts; -1 colours and empty fonts stand for the system's.
class CCaptionTextAttributes {
 public:
  static constexpr COLORREF kSystem = 0xFFFFFFFF;
  static CSystemCaptionFont m_SystemFont;

  CCaptionTextAttributes() = default;
  CCaptionTextAttributes(const CCaptionTextAttributes& other);
  CCaptionTextAttributes& operator=(const CCaptionTextAttributes&) = delete;

  void SetActiveColor(COLORREF color) { m_activeColor = color; }
  void SetInactiveColor(COLORREF color) { m_inactiveColor = color; }
  void SetCustomColors(COLORREF active, COLORREF inactive);
  void UseSystemActiveColor() { m_activeColor = kSystem; }
  void UseSystemInactiveColor() { m_inactiveColor = kSystem; }
  void UseSystemColors() { m_activeColor = m_inactiveColor = kSystem; }
  COLORREF GetActiveColor() const;
  COLORREF GetInactiveColor() const;

  void SetActiveFont(const LOGFONT& lf);
  void SetActiveFont(const CFont& font);
  void SetInactiveFont(const LOGFONT& lf);
  void SetInactiveFont(const CFont& font);
  void UseSystemActiveFont() { m_activeFont.DeleteObject(); }
  void UseSystemInactiveFont() { m_inactiveFont.DeleteObject(); }
  void UseSystemFonts();
  CFont* GetActiveFont();
  CFont* GetInactiveFont();
  static CFont* GetSystemFont() { return m_SystemFont(); }

 private:
  CFont m_activeFont;
  CFont m_inactiveFont;
  COLORREF m_activeColor = kSystem;
  COLORREF m_inactiveColor = kSystem;
};

class CCaption : public CSubclassWnd {
  DECLARE_DYNAMIC(CCaption)

 public:
  CCaption();
  ~CCaption() override;

  int Install(CFrameWnd* frame);
  int Uninstall();
  // Takes ownership (null: a default one on next use) and repaints.
  void SetBackground(CCaptionBackground* background);
  void SetTextAttributes(CCaptionTextAttributes* attributes);
  CCaptionBackground* GetBackground();
  CCaptionTextAttributes* GetTextAttributes();
  // The cached bitmaps are rebuilt on the next paint.
  void Invalidate() { m_size = CSize(0, 0); }
  int GetIconWidth() { return PaintIcon(nullptr); }
  int GetButtonsWidth() { return PaintButtons(nullptr); }
  CSize GetFrameSize() const;
  int GetActiveState() const { return m_active; }
  // Black over a light, pure yellow or pure green background, else the configured colour.
  COLORREF GetTextColor(int active);
  // Lightness on the scale 0 to 240.
  static int GetLuminosity(COLORREF color);

  virtual void Refresh();
  virtual void PaintCaption();
  virtual void PaintBitmap(CDC* dc);
  virtual void PaintBackground(CDC* dc);
  // These paint when given a DC and in any case return the width they take.
  virtual int PaintIcon(CDC* dc);
  virtual int PaintButtons(CDC* dc);
  virtual void PaintText(CDC* dc);
  virtual void PaintLowerBorder(CDC* dc);
  virtual CRect GetCaptionRect();
  virtual CFont* GetFont(int active);
  virtual CRect GetTextRect();

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  virtual void OnNcPaint(HRGN region);
  virtual BOOL OnNcActivate(int active);
  virtual void OnSetText(const char* text);
  virtual void OnColorChange();
  // The small icon the caption shows.
  virtual HICON CaptionIcon();

 private:
  int PaintXPButtons(CDC* dc);
  int PaintClassicButtons(CDC* dc);

  std::array<std::unique_ptr<CBitmap>, 2> m_bitmaps;
  CSize m_size;
  int m_active = 0;
  std::unique_ptr<CCaptionBackground> m_background;
  std::unique_ptr<CCaptionTextAttributes> m_attributes;
};

class CSingleLineCaption : public CCaption {
  DECLARE_DYNAMIC(CSingleLineCaption)

 public:
  int Install(CWnd* wnd);
  // Not owned; null shows the window's small icon.
  void SetIcon(HICON icon) { m_icon = icon; }
  // The caption-button width when the window has a system menu.
  int GetIconWidth();

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  BOOL OnNcActivate(int active) override;
  HICON CaptionIcon() override;

 private:
  HICON m_icon = nullptr;
};
