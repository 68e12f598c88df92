/*
 * Hands out theme handles that stand for a class name and turns themed drawing into recorded
 * parts. OpenThemeData picks the class and puts it in an object table; the drawing and measuring
 * calls look the handle up there and return FALSE when it is not found. The look is consulted only
 * on opening, so handles already open keep working after a switch to Classic.
 */
#include "platform/ui/draw/Theme.h"

#include <memory>

#include "platform/base/ObjectTable.h"
#include "platform/ui/draw/DC.h"

namespace {

ThemeLook g_look = ThemeLook::Classic;

struct ThemeData {
  CString className;
};

ObjectTable<ThemeData>& Themes() {
  // Allocated once and not deleted, so handles can still be closed while static objects are being
  // destroyed.
  static auto* table = new ObjectTable<ThemeData>;
  return *table;
}

constexpr const char* kThemedClasses[] = {"BUTTON",   "COMBOBOX", "SCROLLBAR", "Tab",    "HEADER",
                                          "TREEVIEW", "LISTVIEW", "EDIT",      "STATUS", "WINDOW"};

}  // namespace

void SetThemeLook(ThemeLook look) { g_look = look; }
ThemeLook GetThemeLook() { return g_look; }
BOOL IsThemeActive() { return g_look != ThemeLook::Classic ? TRUE : FALSE; }
bool IsXPTheme() { return g_look == ThemeLook::XP; }
bool IsVistaTheme() { return g_look == ThemeLook::Vista; }

HTHEME OpenThemeData(HWND, const char* classList) {
  if (!IsThemeActive() || !classList) return nullptr;
  // A list is "CLASS1;CLASS2": the first known class wins.
  CString list(classList);
  int pos = 0;
  while (pos >= 0) {
    CString name = list.Tokenize(";", pos);
    // A negative position means no further token was found, so the name just returned is not
    // compared.
    if (pos < 0) break;
    name.Trim();
    for (const char* known : kThemedClasses) {
      if (name.CompareNoCase(known) == 0) {
        auto data = std::make_unique<ThemeData>();
        // The table's spelling is stored, not the caller's: "tab" becomes "Tab", which the
        // case-sensitive test in GetThemeBackgroundContentRect relies on.
        data->className = known;
        return ToHandle<HTHEME>(Themes().Add(std::move(data)));
      }
    }
  }
  return nullptr;
}

BOOL CloseThemeData(HTHEME theme) { return Themes().Remove(HandleValue(theme)) ? TRUE : FALSE; }

CString ThemeClassOf(HTHEME theme) {
  ThemeData* data = Themes().Find(HandleValue(theme));
  return data ? data->className : CString();
}

BOOL DrawThemeBackground(HTHEME theme, HDC hdc, int part, int state, const CRect* rect,
                         const CRect* clip) {
  ThemeData* data = Themes().Find(HandleValue(theme));
  CDC* dc = CDC::FromHandle(hdc);
  if (!data || !dc || !rect) return FALSE;
  // The clip is narrowed for this one part, so the DC's state is saved first and restored after
  // recording.
  if (clip) {
    dc->SaveDC();
    dc->IntersectClipRect(*clip);
  }
  dc->RecordThemePart(data->className, part, state, *rect);
  if (clip) dc->RestoreDC(-1);
  return TRUE;
}

BOOL GetThemeBackgroundContentRect(HTHEME theme, HDC, int, int, const CRect* bounds,
                                   CRect* content) {
  ThemeData* data = Themes().Find(HandleValue(theme));
  if (!data || !bounds || !content) return FALSE;
  *content = *bounds;
  const int inset = data->className == "Tab" ? 1 : 2;
  content->DeflateRect(inset, inset);
  return TRUE;
}
