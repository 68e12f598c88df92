#pragma once
// CProgressWnd: the progress window shown over a window while a long job runs (opening or
// saving a layout, exports, loads): a small top-level window with a title, a line or more of
// text, a progress bar and a Cancel button. It is centred over its parent and shown without
// taking the activation; the job asks Cancelled() between steps and calls PeekAndPump so the
// window and the rest of the station stay live.

#include <memory>

#include "platform/base/String.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/wrappers/Button.h"
#include "platform/ui/wrappers/ProgressCtrl.h"
#include "platform/ui/wrappers/Static.h"

class CProgressWnd : public CWnd {
 public:
  CProgressWnd() = default;
  CProgressWnd(CWnd* parent, const char* title, BOOL smooth = FALSE);
  ~CProgressWnd() override;

  BOOL Create(CWnd* parent, const char* title, BOOL smooth = FALSE);

  void SetRange(int lower, int upper, int step = 1);
  int SetPos(int pos);
  int OffsetPos(int delta);
  int SetStep(int step);
  int StepIt();
  int GetPos() const;
  void SetText(const char* text);
  CString GetText() const;
  // Room for `textLines` lines of text, `width` pixels wide; re-centred over the parent.
  void SetWindowSize(int textLines, int width = 390);
  // A job that cannot stop halfway shows no Cancel button (and no room for one).
  void SetCancellable(bool cancellable);
  void Show();
  void Hide();
  void Clear();
  BOOL Cancelled() const { return m_cancelled ? TRUE : FALSE; }
  // Serves what is waiting (input, timers, network) without blocking.
  void PeekAndPump();

  static constexpr UINT kTextId = 1001;
  static constexpr UINT kBarId = 1002;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override {}

 private:
  // The generic window creation stays out of callers' reach, as when this class's own Create
  // hid it; naming it here only tells the compiler the hiding is meant.
  using CWnd::Create;
  void Layout();

  CStatic m_text;
  CProgressCtrl m_bar;
  CButton m_cancel;
  CWnd* m_parent = nullptr;
  int m_lines = 1;
  int m_width = 390;
  bool m_cancelled = false;
  bool m_cancellable = true;
};
