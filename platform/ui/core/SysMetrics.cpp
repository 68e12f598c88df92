/*
 * Answers questions about sizes and user settings from three places: the screen layout for screen
 * sizes, the metric table for fixed sizes, and two variables for the double-click time and wheel
 * lines. SystemParametersInfo builds its record through GetSystemMetrics, so a changed metric
 * shows up in both.
 */
#include "platform/ui/core/SysMetrics.h"

#include <cstring>

#include "platform/ui/core/NonClientMetrics.h"
#include "platform/ui/core/Screens.h"

namespace {

UINT g_doubleClickTime = 500;
int g_wheelLines = 3;

}  // namespace

int GetSystemMetrics(int index) {
  const CRect primary = GetPrimaryScreen().rcMonitor;
  const CRect virt = GetVirtualScreenRect();
  switch (index) {
    case SM_CXSCREEN:
      return primary.Width();
    case SM_CYSCREEN:
      return primary.Height();
    case SM_CXFULLSCREEN:
      return GetPrimaryScreen().rcWork.Width();
    case SM_CYFULLSCREEN:
      // The work area still includes the caption of a maximized window, so its height is taken off
      // to leave the client height.
      return GetPrimaryScreen().rcWork.Height() - TableSystemMetric(SM_CYCAPTION);
    case SM_XVIRTUALSCREEN:
      return virt.left;
    case SM_YVIRTUALSCREEN:
      return virt.top;
    case SM_CXVIRTUALSCREEN:
      return virt.Width();
    case SM_CYVIRTUALSCREEN:
      return virt.Height();
    case SM_CMONITORS:
      return static_cast<int>(GetScreens().size());
    case SM_CXMAXTRACK:
      // The frame is counted once for each side, so a window can cover the whole virtual screen
      // with its borders outside it.
      return virt.Width() + 2 * TableSystemMetric(SM_CXFRAME);
    case SM_CYMAXTRACK:
      return virt.Height() + 2 * TableSystemMetric(SM_CYFRAME);
    default:
      return TableSystemMetric(index);
  }
}

void ResetSystemMetrics() {
  ResetSystemMetricTable();
  g_doubleClickTime = 500;
  g_wheelLines = 3;
}

UINT GetDoubleClickTime() { return g_doubleClickTime; }
void SetDoubleClickTime(UINT ms) { g_doubleClickTime = ms; }
int GetWheelScrollLines() { return g_wheelLines; }
void SetWheelScrollLines(int lines) { g_wheelLines = lines; }

namespace {

LOGFONT UiFont(LONG height, LONG weight) {
  LOGFONT lf;
  // Callers pass a negative height, which in a LOGFONT means the character height without internal
  // leading; a positive one would mean the cell height.
  lf.lfHeight = height;
  lf.lfWeight = weight;
  std::strcpy(lf.lfFaceName, "Segoe UI");
  return lf;
}

}  // namespace

BOOL SystemParametersInfo(UINT action, UINT, void* out, UINT) {
  if (!out) return FALSE;
  // A setting of -1 (a page) reaches the caller as the UINT 4294967295.
  if (action == SPI_GETWHEELSCROLLLINES) {
    *static_cast<UINT*>(out) = static_cast<UINT>(g_wheelLines);
    return TRUE;
  }
  if (action != SPI_GETNONCLIENTMETRICS) return FALSE;
  auto* ncm = static_cast<NONCLIENTMETRICS*>(out);
  // The caller must fill in cbSize beforehand, since it decides how many bytes are written back.
  // Any other size fails with the record untouched.
  if (ncm->cbSize != kNonClientMetricsShortSize && ncm->cbSize != sizeof(NONCLIENTMETRICS))
    return FALSE;
  const UINT size = ncm->cbSize;
  NONCLIENTMETRICS m;
  // The copy below overwrites the caller's cbSize too, so it has to carry the same value.
  m.cbSize = size;
  m.iBorderWidth = GetSystemMetrics(SM_CXFRAME);
  m.iScrollWidth = GetSystemMetrics(SM_CXVSCROLL);
  m.iScrollHeight = GetSystemMetrics(SM_CYHSCROLL);
  m.iCaptionWidth = GetSystemMetrics(SM_CXSIZE);
  m.iCaptionHeight = GetSystemMetrics(SM_CYCAPTION) - 1;
  m.lfCaptionFont = UiFont(-12, FW_NORMAL);
  m.iSmCaptionWidth = GetSystemMetrics(SM_CXSMSIZE);
  m.iSmCaptionHeight = GetSystemMetrics(SM_CYSMCAPTION) - 1;
  m.lfSmCaptionFont = UiFont(-12, FW_NORMAL);
  m.iMenuWidth = GetSystemMetrics(SM_CXSIZE);
  m.iMenuHeight = GetSystemMetrics(SM_CYMENU) - 1;
  m.lfMenuFont = UiFont(-12, FW_NORMAL);
  m.lfStatusFont = UiFont(-12, FW_NORMAL);
  m.lfMessageFont = UiFont(-12, FW_NORMAL);
  // The short form stops before the last field.
  std::memcpy(ncm, &m,
              size == sizeof(NONCLIENTMETRICS) ? sizeof(NONCLIENTMETRICS)
                                               : offsetof(NONCLIENTMETRICS, iPaddedBorderWidth));
  return TRUE;
}
