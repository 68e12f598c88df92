#pragma once
// Controls of the library on a headless screen, driven through the model's input, under a
// user locale with a decimal comma and a thousands point. The parent window writes down every
// command and character its children send or post it. No language pack: English words.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "guilib/tests/NumberText.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/services/HeadlessScreen.h"

struct GuiNote {
  UINT message = 0;  // WM_COMMAND or WM_CHAR
  UINT id = 0;       // low word of wParam: the control id, or the character
  UINT code = 0;     // high word of wParam
  HWND from = nullptr;
  friend bool operator==(const GuiNote&, const GuiNote&) = default;
};

class CGuiNoteLog : public CWnd {
 public:
  std::vector<GuiNote> notes;
  // Where the parent heard left-button presses, in its client area.
  std::vector<CPoint> presses;
  // The notification codes of the commands from control `id`.
  std::vector<UINT> CodesFrom(UINT id) const;
  // The characters posted to the parent, in order.
  CString Characters() const;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
};

class GuiControlsTest : public CommaLocaleTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Serves what is posted, and what that posts in turn.
  void Pump() { m_screen->Advance(0); }
  void Advance(std::int64_t ms) { m_screen->Advance(ms); }
  // Types one character at a time, serving what each posts before the next, as the loop does
  // between a user's keys.
  void Type(const CString& text);
  // Paints what is pending, as the screen would before the user starts typing.
  void Paint() { m_screen->Paint(); }
  static CString TextOf(const CWnd& wnd);

  std::unique_ptr<HeadlessScreen> m_screen;
  CGuiNoteLog m_parent;
};
