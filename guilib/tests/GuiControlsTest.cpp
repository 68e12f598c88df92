/*
 * Runs controls on a headless screen and logs the commands and characters that reach their parent.
 * WindowProc files them in one list, in order of arrival, and CodesFrom and Characters pick from
 * it.
 */
#include "guilib/tests/GuiControlsTest.h"

#include "platform/ui/core/Input.h"

std::vector<UINT> CGuiNoteLog::CodesFrom(UINT id) const {
  std::vector<UINT> codes;
  for (const GuiNote& note : notes) {
    if (note.message == WM_COMMAND && note.id == id) codes.push_back(note.code);
  }
  return codes;
}

CString CGuiNoteLog::Characters() const {
  CString text;
  for (const GuiNote& note : notes) {
    if (note.message == WM_CHAR) text += static_cast<char>(note.id);
  }
  return text;
}

LRESULT CGuiNoteLog::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COMMAND || msg == WM_CHAR)
    notes.push_back({msg, LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
  if (msg == WM_LBUTTONDOWN) presses.emplace_back(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
  return CWnd::WindowProc(msg, wParam, lParam);
}

void GuiControlsTest::SetUp() {
  // The comma locale is in place before any window exists, and TearDown restores the old one only
  // after the screen is gone.
  CommaLocaleTest::SetUp();
  m_screen = std::make_unique<HeadlessScreen>(std::make_shared<ResourceCatalog>());
  ResetInputState();
  ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "Ticket", WS_OVERLAPPED | WS_VISIBLE,
                                CRect(100, 100, 600, 400), nullptr, 0));
  m_parent.SetActiveWindow();
}

void GuiControlsTest::TearDown() {
  m_screen.reset();
  ResetInputState();
  CommaLocaleTest::TearDown();
}

void GuiControlsTest::Type(const CString& text) {
  for (char c : text.Str()) {
    // Without the cast, a character above 127 would turn negative where char is signed.
    InjectChar(static_cast<unsigned char>(c));
    Pump();
  }
}

CString GuiControlsTest::TextOf(const CWnd& wnd) {
  CString text;
  wnd.GetWindowText(text);
  return text;
}
