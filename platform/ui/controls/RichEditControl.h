#pragma once
// The rich edit control, shown as text: an edit (the edit control's model does the typing and
// the lines) whose characters carry a format (bold, italic, underline, colour, link), with a
// background colour, links found in the text on request (EN_LINK to the parent on a click when
// asked for), and printing of a range onto a printer DC.
//
// Positions are characters with a line break ("\r\n") counting as one, as rich edit callers
// count them; text set with lone "\n" or "\r" breaks gets "\r\n" breaks.

#include <string>
#include <vector>

#include "platform/base/Types.h"
#include "platform/ui/controls/EditControl.h"

struct RichCharFormat {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool link = false;  // set by a format
  bool autoColor = true;
  COLORREF color = 0;
  friend bool operator==(const RichCharFormat&, const RichCharFormat&) = default;
};

class RichEditControl : public EditControl {
 public:
  // One format per byte of the window text.
  std::vector<RichCharFormat> formats;
  std::vector<bool> detectedLink;  // per byte, from link detection
  RichCharFormat defaultFormat;
  std::string lastText;  // the text the formats were last fitted to
  bool detectUrls = false;
  DWORD eventMask = 0;
  bool systemBackground = true;
  COLORREF background = 0;
};

LRESULT RichEditControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
