#pragma once
// Building windows from dialog templates: sizes in dialog units converted with the template
// font's base units, and the controls created in template order (which is their tab order),
// each with the template's class, id, style, text and the dialog's font. The controls are plain
// windows at first; C++ wrappers bind to them later (SubclassDlgItem, data exchange).

#include "platform/res/ResourceTemplates.h"
#include "platform/ui/draw/GdiHandles.h"

class CWnd;

// Pixels per 4 horizontal and 8 vertical dialog units for a font.
CSize DialogBaseUnits(const char* face, int points);
// A template rectangle in pixels.
CRect MapDialogRect(const DialogTemplate& dialog, const CRect& rect);
// The template's client size in pixels.
CSize DialogClientSize(const DialogTemplate& dialog);
// The LOGFONT height of the template's font (points at 96 pixels per inch, as a character
// height).
LONG DialogFontHeight(int points);
// Creates the controls as children of `parent`. False (with the controls made so far kept) when
// one of them could not be created.
bool CreateDialogControls(CWnd* parent, const DialogTemplate& dialog, HFONT font);
