/*
 * Provides the screen, the recording parent window and the resources that tests of controls run
 * on. SetUp reads the text pack into a catalog, builds the screen from it and opens the parent on
 * that screen. Messages sent to the parent then pass through WindowProc, which notes the ones of
 * interest in `heard` before the base class gets them, and the query methods filter that list.
 * TearDown takes things down in reverse and restores the global look and colours.
 */
#include "guilib/tests/ControlWindows.h"

#include "platform/res/ResourceFileReader.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/draw/Theme.h"

namespace {

// The dialog numbers have to agree with the template constants in the header.
constexpr const char* kControlWindowsPack = R"(
text 3259 "Rudorar"
bitmap "COMBOTREECHECKS" size 52 13
icon 120 size 16 16
dialog 401 size 300 30
  control 1001 EDIT 4 4 60 20 style WS_CHILD|WS_VISIBLE|WS_TABSTOP|WS_BORDER
  control 1002 EDIT 70 4 60 20 style WS_CHILD|WS_VISIBLE|WS_TABSTOP|WS_BORDER
  control 1003 BUTTON 140 4 60 20 style WS_CHILD|WS_VISIBLE|WS_TABSTOP text "Go"
end
dialog 410 size 200 100 caption "General" style WS_CHILD|WS_CAPTION
  control 1201 EDIT 7 7 60 20 style WS_CHILD|WS_VISIBLE|WS_TABSTOP|WS_BORDER
end
dialog 411 size 200 100 caption "Orders::Entry" style WS_CHILD|WS_CAPTION
  control 1211 EDIT 7 7 60 20 style WS_CHILD|WS_VISIBLE|WS_TABSTOP|WS_BORDER
end
dialog 412 size 200 100 caption "Orders::Checks" style WS_CHILD|WS_CAPTION
  control 1221 EDIT 7 7 60 20 style WS_CHILD|WS_VISIBLE|WS_TABSTOP|WS_BORDER
end
dialog 420 size 300 200 caption "Tabs" style WS_POPUP|WS_CAPTION|WS_SYSMENU
  control 1301 SysTabControl32 7 7 280 150 style WS_CHILD|WS_VISIBLE|WS_TABSTOP
  control 1302 EDIT 7 170 60 20 style WS_CHILD|WS_VISIBLE|WS_TABSTOP|WS_BORDER
end
)";

std::shared_ptr<const ResourceCatalog> ControlWindowsPack() {
  auto pack = std::make_shared<ResourceCatalog>();
  std::string why;
  // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value. A
  // bad pack is reported with its reason and the test goes on.
  EXPECT_TRUE(ResourceFileReader(*pack).ReadText(kControlWindowsPack, "control windows", &why))
      << why;
  return pack;
}

}  // namespace

BOOL CListeningWnd::CreateTop(const CRect& rect) {
  return CreateEx(0, nullptr, "Listener", WS_OVERLAPPED | WS_VISIBLE, rect, nullptr, 0);
}

std::vector<Heard> CListeningWnd::Of(UINT msg) const {
  std::vector<Heard> out;
  for (const Heard& h : heard)
    if (h.msg == msg) out.push_back(h);
  return out;
}

std::vector<UINT> CListeningWnd::CommandCodes(UINT id) const {
  std::vector<UINT> out;
  for (const Heard& h : Of(WM_COMMAND))
    if (h.id == id) out.push_back(h.code);
  return out;
}

std::vector<UINT> CListeningWnd::NotifyCodes(UINT id) const {
  std::vector<UINT> out;
  for (const Heard& h : Of(WM_NOTIFY))
    if (h.id == id) out.push_back(h.code);
  return out;
}

std::vector<UINT> CListeningWnd::Messages() const {
  std::vector<UINT> out;
  for (const Heard& h : heard) out.push_back(h.msg);
  return out;
}

LRESULT CListeningWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NOTIFY && lParam) {
    // lParam points to the sender's structure, so the id and code are copied out now; the stored
    // pointer must not be followed later.
    const auto* nm = reinterpret_cast<const NMHDR*>(lParam);
    // Custom draw comes with painting and would swamp the list. It is still offered to
    // notifyAnswer below.
    if (nm->code != NM_CUSTOMDRAW)
      heard.push_back({msg, wParam, lParam, static_cast<UINT>(nm->idFrom), nm->code});
    LRESULT answer = 0;
    // On true the base class never sees the notification; on false `answer` is dropped.
    if (notifyAnswer && notifyAnswer(*nm, answer)) return answer;
  } else if (msg == WM_COMMAND) {
    heard.push_back({msg, wParam, lParam, LOWORD(wParam), HIWORD(wParam)});
  } else if (msg >= WM_USER || msg == WM_LBUTTONDBLCLK) {
    // The double click lies below WM_USER and so has to be named.
    heard.push_back({msg, wParam, lParam, 0, 0});
  }
  return CWnd::WindowProc(msg, wParam, lParam);
}

void ControlWindowsTest::SetUp() {
  m_screen = std::make_unique<HeadlessScreen>(ControlWindowsPack());
  // Key state is global and may be left over from an earlier test.
  ResetInputState();
  ASSERT_TRUE(m_parent.CreateTop());
  m_parent.SetActiveWindow();
}

void ControlWindowsTest::TearDown() {
  // A test may have destroyed the parent itself. Otherwise it goes now, while its screen still
  // exists.
  if (m_parent.GetSafeHwnd()) m_parent.DestroyWindow();
  m_screen.reset();
  SetThemeLook(ThemeLook::Classic);
  ResetSysColors();
}

DisplayList ControlWindowsTest::Picture(const CWnd* wnd) {
  return m_screen->Screen(wnd)->Flatten();
}
