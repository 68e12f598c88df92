/*
 * Sets up what control and dialog tests run on: a headless screen fed from a resource pack kept as
 * text, and a parent window that logs what its children report. The fixture parses the pack,
 * builds the screen on it, then creates and activates the parent. MakeControl puts a control into
 * that parent, and whatever the control sends arrives in the two handlers, which note it before
 * the base class sees it. The clipboard is shared between tests, so it is emptied at both ends.
 */
#include "platform/ui/tests/ControlsTest.h"

#include <algorithm>

#include "platform/res/ResourceFileReader.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/services/Clipboard.h"

namespace {

// Template 300 lists its controls in the order Tab visits them. WS_GROUP on 1005 opens the radio
// group and WS_GROUP on 1008 closes it, so the arrow keys stay among the three radio buttons.
// Controls 1 and 2 are IDOK and IDCANCEL. Moving a line or dropping a flag changes what the dialog
// tests see.
constexpr const char* kControlsPack = R"(
text 3259 "Rudorar"
text 57344 "Rudorar"
bitmap 678 size 744 24
bitmap "COMBOTREECHECKS" size 65 13
icon 110 size 32 32
text 32775 "Open the mail window\nMail"
text 32776 "Send the order\nSend"
text 32777 "Cancel every open order\nCancel all"
text 59137 "CAP"
text 59138 "NUM"
toolbar 110 button 24 24 bitmap 678
  button 32775
  button 32776
  separator
  button 32777
end
dialog 139 size 300 28
  control 1101 BUTTON 4 4 60 20 style WS_CHILD|WS_VISIBLE|WS_TABSTOP text "Refresh"
  control 1102 EDIT 70 4 80 20 style WS_CHILD|WS_VISIBLE|WS_TABSTOP|WS_BORDER
end
dialog 7 size 320 120
  control 1201 EDIT 7 7 100 20 style WS_CHILD|WS_VISIBLE|WS_TABSTOP
end
dialog 310 size 200 100 caption "General" style WS_CHILD|WS_CAPTION
  control 1201 EDIT 7 7 60 20 style WS_CHILD|WS_VISIBLE|WS_TABSTOP|WS_BORDER
  control 1202 BUTTON 7 35 100 18 style WS_CHILD|WS_VISIBLE|WS_TABSTOP|BS_AUTOCHECKBOX text "Beep on fills"
end
dialog 311 size 220 120 caption "Colours" style WS_CHILD|WS_CAPTION
  control 1211 EDIT 7 7 100 20 style WS_CHILD|WS_VISIBLE|WS_TABSTOP|WS_BORDER
end
dialog 312 size 200 100 caption "Misc" style WS_CHILD|WS_CAPTION
  control 1221 EDIT 7 7 100 20 style WS_CHILD|WS_VISIBLE|WS_TABSTOP|WS_BORDER
end
dialog 300 size 320 240 caption "Order ticket" style WS_POPUP|WS_CAPTION|WS_SYSMENU|DS_MODALFRAME
  control 1001 EDIT 10 10 80 20 style WS_CHILD|WS_VISIBLE|WS_TABSTOP|WS_BORDER|ES_AUTOHSCROLL
  control 1002 COMBOBOX 100 10 90 200 style WS_CHILD|WS_VISIBLE|WS_TABSTOP|CBS_DROPDOWNLIST
  control 1003 COMBOBOX 200 10 90 200 style WS_CHILD|WS_VISIBLE|WS_TABSTOP|CBS_DROPDOWN|CBS_AUTOHSCROLL
  control 1004 BUTTON 10 40 120 18 style WS_CHILD|WS_VISIBLE|WS_TABSTOP|BS_AUTOCHECKBOX text "All or none"
  control 1005 BUTTON 10 64 60 18 style WS_CHILD|WS_VISIBLE|WS_TABSTOP|WS_GROUP|BS_AUTORADIOBUTTON text "DAY"
  control 1006 BUTTON 70 64 60 18 style WS_CHILD|WS_VISIBLE|BS_AUTORADIOBUTTON text "GTC"
  control 1007 BUTTON 130 64 60 18 style WS_CHILD|WS_VISIBLE|BS_AUTORADIOBUTTON text "IOC"
  control 1008 LISTBOX 10 90 180 80 style WS_CHILD|WS_VISIBLE|WS_TABSTOP|WS_GROUP|LBS_NOTIFY|WS_BORDER
  control 1009 EDIT 200 40 80 20 style WS_CHILD|WS_VISIBLE|WS_TABSTOP|WS_BORDER
  control 1 BUTTON 150 200 70 24 style WS_CHILD|WS_VISIBLE|WS_TABSTOP|WS_GROUP|BS_DEFPUSHBUTTON text "Send"
  control 2 BUTTON 230 200 70 24 style WS_CHILD|WS_VISIBLE|WS_TABSTOP text "Cancel"
end
)";

std::shared_ptr<const ResourceCatalog> ControlsPack() {
  auto pack = std::make_shared<ResourceCatalog>();
  std::string why;
  // A pack that cannot be read fails the test with the reader's reason but does not stop it: the
  // catalog is still returned.
  EXPECT_TRUE(ResourceFileReader(*pack).ReadText(kControlsPack, "controls pack", &why)) << why;
  return pack;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const Note& note) {
  // WM_NOTIFY codes are negative numbers held in an unsigned field; the cast prints NM_CLICK as -2
  // and not as 4294967294.
  return out << "{" << note.id << ", " << static_cast<int>(note.code) << "}";
}

std::vector<UINT> CNotifyLog::CodesFrom(UINT id) const {
  std::vector<UINT> codes;
  for (const Note& n : notes) {
    if (n.id == id) codes.push_back(n.code);
  }
  return codes;
}

BOOL CNotifyLog::CreateTop(const CRect& rect) {
  return CreateEx(0, nullptr, "Notes", WS_OVERLAPPED | WS_VISIBLE, rect, nullptr, 0);
}

BOOL CNotifyLog::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Control notifications carry the control's window in lParam; menu and accelerator commands have
  // zero there and stay out of the log.
  if (lParam) notes.push_back({LOWORD(wParam), HIWORD(wParam)});
  return CWnd::OnCommand(wParam, lParam);
}

BOOL CNotifyLog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // Custom draw requests come with painting, so logging them would make the recorded order depend
  // on repaints.
  if (const auto* nm = reinterpret_cast<const NMHDR*>(lParam); nm && nm->code != NM_CUSTOMDRAW)
    notes.push_back({static_cast<UINT>(nm->idFrom), nm->code});
  return CWnd::OnNotify(wParam, lParam, result);
}

// The screen must exist before CreateTop makes a window on it. A constructor cannot use ASSERT
// macros, hence the EXPECT.
ControlsTest::ControlsTest() : m_screen(std::make_unique<HeadlessScreen>(ControlsPack())) {
  Clipboard::Reset();
  EXPECT_TRUE(m_parent.CreateTop());
  m_parent.SetActiveWindow();
}

ControlsTest::~ControlsTest() {
  // Takes the screen down while m_parent is still alive. Left to member destruction, which runs in
  // reverse order, the parent object would go first.
  m_screen.reset();
  Clipboard::Reset();
}

CWnd* ControlsTest::MakeControl(const char* className, DWORD style, const CRect& rect, UINT id,
                                const char* text) {
  CREATESTRUCT cs;
  cs.lpszClass = className;
  cs.lpszName = text;
  // Callers pass only the styles special to the control; these two are always added.
  cs.style = style | WS_CHILD | WS_VISIBLE;
  cs.x = rect.left;
  cs.y = rect.top;
  // Sizes, not the right and bottom edges: CRect(0, 30, 90, 200) makes a control 90 wide and 170
  // high.
  cs.cx = rect.Width();
  cs.cy = rect.Height();
  cs.hwndParent = m_parent.m_hWnd;
  // For a child window the menu slot carries the control id, which notifications and GetDlgItem go
  // by.
  cs.hMenuOrId = id;
  HWND h = WindowManager::Get().Create(cs, nullptr);
  EXPECT_NE(h, nullptr) << className;
  CWnd* control = CWnd::FromHandle(h);
  if (control) control->SetFocus();
  return control;
}

void ControlsTest::Click(CWnd* wnd, CPoint client) { ClickAt(wnd, client); }

CPoint ControlsTest::CenterOf(CWnd* wnd) {
  CRect r;
  // A client rectangle starts at 0, 0, so the result can go straight to Click: a 60 by 20 button
  // gives 30, 10.
  wnd->GetClientRect(&r);
  return r.CenterPoint();
}
