#pragma once
// A headless screen for control tests with a pack of test dialogs, and a parent window that
// writes down every notification its children send it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/loop/ManualClockPump.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/services/HeadlessScreen.h"

// Ids of the order ticket dialog (template 300).
constexpr UINT IDC_QTY = 1001;
constexpr UINT IDC_SIDE = 1002;    // drop list
constexpr UINT IDC_SYMBOL = 1003;  // drop-down
constexpr UINT IDC_ALL_OR_NONE = 1004;
constexpr UINT IDC_DAY = 1005;
constexpr UINT IDC_GTC = 1006;
constexpr UINT IDC_IOC = 1007;
constexpr UINT IDC_ACCOUNTS = 1008;
constexpr UINT IDC_PRICE = 1009;
constexpr UINT kTicketTemplate = 300;

// One notification as the parent received it.
struct Note {
  UINT id = 0;
  UINT code = 0;
  friend bool operator==(const Note&, const Note&) = default;
};
std::ostream& operator<<(std::ostream& out, const Note& note);

class CNotifyLog : public CWnd {
 public:
  std::vector<Note> notes;
  // The codes heard from one control, in order.
  std::vector<UINT> CodesFrom(UINT id) const;
  BOOL CreateTop(const CRect& rect = CRect(100, 100, 500, 400));

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class ControlsTest : public ::testing::Test {
 protected:
  ControlsTest();
  ~ControlsTest() override;
  void Pump() { m_screen->Pump(); }
  void Advance(std::int64_t ms) { m_screen->Advance(ms); }
  // A control of `className` in the log window, focused.
  CWnd* MakeControl(const char* className, DWORD style, const CRect& rect, UINT id,
                    const char* text = "");
  // Clicks a point of a window's client area.
  static void Click(CWnd* wnd, CPoint client);
  static CPoint CenterOf(CWnd* wnd);

  std::unique_ptr<HeadlessScreen> m_screen;
  CNotifyLog m_parent;
};
