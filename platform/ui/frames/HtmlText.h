#pragma once
// HTML shown as text: pages from feeds and servers are never run or rendered as HTML. Scripts,
// styles and comments go, block elements become line breaks, other tags go, character
// references are decoded and white space is collapsed; links keep their text and remember
// their address when it is an http or https one.

#include <string_view>
#include <vector>

#include "platform/base/String.h"
#include "platform/base/Types.h"

struct HtmlLink {
  // Characters of the text, as a rich edit counts them (a line break is one).
  LONG first = 0;
  LONG last = 0;
  CString href;
};

struct HtmlText {
  CString text;  // lines end in "\r\n"
  std::vector<HtmlLink> links;
};

HtmlText HtmlToText(std::string_view html);
