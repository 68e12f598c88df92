#pragma once
// Controls of the library on a headless screen, in a top-level window that writes down every
// command, notification and station message it is sent or posted, and a language pack with
// the templates and pictures the controls need.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/services/HeadlessScreen.h"

// Templates of the test pack.
constexpr UINT kBarTemplate = 401;  // a dialog bar: edit 1001, edit 1002, button 1003
constexpr UINT kGeneralPage = 410;  // property pages
constexpr UINT kEntryPage = 411;
constexpr UINT kChecksPage = 412;
constexpr UINT kTabsDialog = 420;  // a dialog with tab control 1301

// One message as the window received it; for WM_NOTIFY `code` is the notification code and
// `id` the sender's id, for WM_COMMAND the high and low words.
struct Heard {
  UINT msg = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  UINT id = 0;
  UINT code = 0;
};

class CListeningWnd : public CWnd {
 public:
  std::vector<Heard> heard;
  // When set, answers a WM_NOTIFY before anything else does (true: `answer` is the result).
  std::function<bool(const NMHDR&, LRESULT& answer)> notifyAnswer;
  BOOL CreateTop(const CRect& rect = CRect(100, 100, 700, 500));
  // The messages of one number, in order.
  std::vector<Heard> Of(UINT msg) const;
  // The codes of the commands (WM_COMMAND) and notifications (WM_NOTIFY) from one id.
  std::vector<UINT> CommandCodes(UINT id) const;
  std::vector<UINT> NotifyCodes(UINT id) const;
  std::vector<UINT> Messages() const;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
};

class ControlWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  void Pump() { m_screen->Pump(); }
  void Advance(std::int64_t ms) { m_screen->Advance(ms); }
  // What a window shows after painting what is pending, with off-screen pictures flattened.
  DisplayList Picture(const CWnd* wnd);

  std::unique_ptr<HeadlessScreen> m_screen;
  CListeningWnd m_parent;
};
