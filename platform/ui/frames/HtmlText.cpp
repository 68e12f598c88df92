/*
 * Turns HTML into plain text and the character ranges of its web links, in one pass from front to
 * back. HtmlTextReader decides at each position whether markup, a character reference or plain
 * text starts there, and passes what is shown to Writer, which collapses white space and places
 * line breaks. While reading, links are byte offsets into Writer's output. Result converts them to
 * character positions only after Finish has trimmed the text.
 */
#include "platform/ui/frames/HtmlText.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/ui/controls/ControlSupport.h"

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// `prefix` must already be lower case, as only the text is lowered. `at` must not lie past the
// end, because the subtraction is unsigned.
bool StartsNoCase(std::string_view text, std::size_t at, std::string_view prefix) {
  return text.size() - at >= prefix.size() && Lower(text.substr(at, prefix.size())) == prefix;
}

// Where the tag starting at `at` ('<') ends (after '>'), skipping quoted attribute values.
std::size_t TagEnd(std::string_view html, std::size_t at) {
  // Holds the quote character that is open, so a '>' inside a quoted value does not end the tag. A
  // tag that never closes runs to the end of the text.
  char quote = 0;
  for (std::size_t i = at + 1; i < html.size(); ++i) {
    const char c = html[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i + 1;
    }
  }
  return html.size();
}

// Searches a lower-cased copy but cuts the value from the original tag, so an address keeps its
// case; both have the same length, so offsets agree. `name` must be lower case. A match inside a
// longer name is passed over: for "href", the tail of data-href follows a '-', not a space.
CString Attribute(std::string_view tag, std::string_view name) {
  const std::string lower = Lower(tag);
  std::size_t at = 0;
  while ((at = lower.find(name, at)) != std::string::npos) {
    const bool wordStart = at > 0 && (IsSpace(lower[at - 1]) || lower[at - 1] == '<');
    std::size_t i = at + name.size();
    while (i < tag.size() && IsSpace(tag[i])) ++i;
    if (!wordStart || i >= tag.size() || tag[i] != '=') {
      at += name.size();
      continue;
    }
    ++i;
    while (i < tag.size() && IsSpace(tag[i])) ++i;
    if (i < tag.size() && (tag[i] == '"' || tag[i] == '\'')) {
      const std::size_t end = tag.find(tag[i], i + 1);
      return CString(std::string(
          tag.substr(i + 1, (end == std::string_view::npos ? tag.size() : end) - i - 1)));
    }
    std::size_t end = i;
    while (end < tag.size() && !IsSpace(tag[end]) && tag[end] != '>') ++end;
    return CString(std::string(tag.substr(i, end - i)));
  }
  return CString();
}

// The character a reference stands for ("amp", "#65", "#x41"); 0 when unknown.
char32_t Reference(std::string_view name) {
  static const std::pair<const char*, char32_t> kNamed[] = {
      {"amp", U'&'},        {"lt", U'<'},          {"gt", U'>'},         {"quot", U'"'},
      {"apos", U'\''},      {"nbsp", U' '},        {"copy", U'\u00A9'},  {"reg", U'\u00AE'},
      {"euro", U'\u20AC'},  {"pound", U'\u00A3'},  {"yen", U'\u00A5'},   {"mdash", U'\u2014'},
      {"ndash", U'\u2013'}, {"hellip", U'\u2026'}, {"rsquo", U'\u2019'}, {"lsquo", U'\u2018'},
      {"rdquo", U'\u201D'}, {"ldquo", U'\u201C'}};
  if (!name.empty() && name[0] == '#') {
    const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
    const std::string digits(name.substr(hex ? 2 : 1));
    // Seven digits are enough for the largest code point in either base (10FFFF, 1114111) and
    // can't overflow strtoul.
    if (digits.empty() || digits.size() > 7) return 0;
    char* end = nullptr;
    const unsigned long value = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
    // A leftover character means the digits were malformed. Surrogates (D800 to DFFF) are no
    // characters of their own and have no UTF-8 form.
    if (*end || value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    return static_cast<char32_t>(value);
  }
  for (const auto& [n, ch] : kNamed) {
    if (name == n) return ch;
  }
  return 0;
}

bool IsBlock(const std::string& tag) {
  static const char* const kBlocks[] = {"p",  "div",     "br",      "li",         "tr",    "table",
                                        "ul", "ol",      "h1",      "h2",         "h3",    "h4",
                                        "h5", "h6",      "pre",     "blockquote", "dd",    "dt",
                                        "hr", "section", "article", "header",     "footer"};
  return std::any_of(std::begin(kBlocks), std::end(kBlocks),
                     [&](const char* b) { return tag == b; });
}

// White space is only noted in m_space and written as one space when a visible character follows.
// So the text never starts with a space, and none is left before a line break.
class Writer {
 public:
  void Text(std::string_view s) {
    for (char c : s) {
      if (IsSpace(c)) {
        m_space = true;
        continue;
      }
      if (m_space && !m_out.empty() && !EndsWithBreak()) m_out += ' ';
      m_space = false;
      m_out += c;
    }
  }
  void Break() {
    m_space = false;
    while (!m_out.empty() && m_out.back() == ' ') m_out.pop_back();
    // Adds nothing at the start or after another break, so a closing block tag followed by an
    // opening one gives a single line break.
    if (!m_out.empty() && !EndsWithBreak()) m_out += "\r\n";
  }
  // Where the next visible character will go.
  std::size_t Mark() const {
    // Counts the space still pending: after "see " the output holds 3 bytes, but the next
    // character lands at 4, where a link's text should begin.
    return m_out.size() + (m_space && !m_out.empty() && !EndsWithBreak() ? 1 : 0);
  }
  std::size_t Size() const { return m_out.size(); }
  std::string Finish() {
    Break();
    if (EndsWithBreak()) m_out.resize(m_out.size() - 2);
    return m_out;
  }

 private:
  bool EndsWithBreak() const {
    return m_out.size() >= 2 && m_out.compare(m_out.size() - 2, 2, "\r\n") == 0;
  }
  std::string m_out;
  bool m_space = false;
};

// Turns a byte offset into the rich edit's count, where "\r\n" is one character: in "a\r\nb", byte
// 3 is character 2.
LONG CharsBefore(const std::string& text, std::size_t byte) {
  LONG n = 0;
  for (std::size_t i = 0; i < byte && i < text.size();) {
    i = text.compare(i, 2, "\r\n") == 0 ? i + 2 : NextCharBoundary(text, i);
    ++n;
  }
  return n;
}

}  // namespace

namespace {

// Reads an HTML text into the text it shows and the web links in it.
class HtmlTextReader {
 public:
  // Keeps only a view of the text, which must outlive the reader. Output accumulates in the
  // members, so a reader serves one Read.
  explicit HtmlTextReader(std::string_view html) : m_html(html) {}

  HtmlText Read() {
    std::size_t i = 0;
    while (i < m_html.size()) {
      // Both helpers return where reading goes on; getting `i` back means nothing was consumed and
      // the character is plain text.
      const std::size_t next = m_html[i] == '<' ? Markup(i) : m_html[i] == '&' ? ReferenceAt(i) : i;
      if (next != i) {
        i = next;
        continue;
      }
      m_out.Text(m_html.substr(i, 1));
      ++i;
    }
    return Result();
  }

 private:
  struct OpenAnchor {
    std::size_t start;
    CString href;
  };

  // A comment or a tag at `i` ('<'): where what it covers ends.
  std::size_t Markup(std::size_t i) {
    if (m_html.compare(i, 4, "<!--") == 0) {
      const std::size_t end = m_html.find("-->", i + 4);
      return end == std::string_view::npos ? m_html.size() : end + 3;
    }
    const std::size_t end = TagEnd(m_html, i);
    const std::string_view tag = m_html.substr(i, end - i);
    std::size_t n = 1;
    const bool closing = n < tag.size() && tag[n] == '/';
    if (closing) ++n;
    std::size_t nameEnd = n;
    while (nameEnd < tag.size() && std::isalnum(static_cast<unsigned char>(tag[nameEnd])))
      ++nameEnd;
    const std::string name = Lower(tag.substr(n, nameEnd - n));
    if (name.empty()) {
      m_out.Text("<");  // a '<' that opens no tag is text
      // Steps over the '<' alone, not to `end`, so what TagEnd spanned is read again as text.
      return i + 1;
    }
    // The content is jumped over without being parsed, so a '<' or '&' in a script is never taken
    // for markup. If the end tag is missing, the rest of the page is hidden.
    if (!closing && (name == "script" || name == "style" || name == "head" || name == "title")) {
      return HiddenContentEnd(name, end);
    }
    if (IsBlock(name)) m_out.Break();
    if (name == "a") Anchor(tag, closing);
    return end;
  }

  // Where the element whose content is not shown, opened before `from`, ends.
  std::size_t HiddenContentEnd(const std::string& name, std::size_t from) const {
    std::size_t close = from;
    while ((close = m_html.find('<', close)) != std::string_view::npos &&
           !StartsNoCase(m_html, close, "</" + name)) {
      ++close;
    }
    return close == std::string_view::npos ? m_html.size() : TagEnd(m_html, close);
  }

  // Pairs each closing tag with the latest open anchor. An anchor that is never closed, or that
  // added nothing to the output, gives no link.
  void Anchor(std::string_view tag, bool closing) {
    if (!closing) {
      m_anchors.push_back({m_out.Mark(), Attribute(tag, "href")});
      return;
    }
    if (m_anchors.empty()) return;
    const OpenAnchor a = m_anchors.back();
    m_anchors.pop_back();
    if (m_out.Size() > a.start) m_found.push_back({{a.start, m_out.Size()}, a.href});
  }

  // A character reference at `i` ('&'): where it ends, or `i` when it is none.
  std::size_t ReferenceAt(std::size_t i) {
    const std::size_t semi = m_html.find(';', i);
    // Leaves room for nine characters between '&' and ';', enough for "#x10FFFF". Beyond that the
    // '&' is ordinary text.
    if (semi == std::string_view::npos || semi - i > 10) return i;
    const char32_t ch = Reference(Lower(m_html.substr(i + 1, semi - i - 1)));
    if (!ch) return i;
    // Decoded characters go straight to the output and are not scanned again, so an escaped '<' is
    // shown and can't open a tag.
    m_out.Text(EncodeUtf8(ch));
    return semi + 1;
  }

  HtmlText Result() {
    HtmlText result;
    const std::string text = m_out.Finish();
    result.text = CString(text);
    for (const auto& [range, href] : m_found) {
      const CString lower(Lower(href.Str()));
      // Other addresses lose their link but keep their text. The test uses the lowered copy; the
      // link stores the address as written.
      if (lower.Left(7) != "http://" && lower.Left(8) != "https://") continue;
      // Finish removes the last line break, so a range closed after it can reach past the text.
      // With "x <a> <br></a>" the range is 2 to 3 but the text is 1 byte long: `to` becomes 1 and
      // the link is dropped.
      const std::size_t to = std::min(range.second, text.size());
      if (range.first >= to) continue;
      result.links.push_back({CharsBefore(text, range.first), CharsBefore(text, to), href});
    }
    return result;
  }

  std::string_view m_html;
  Writer m_out;
  std::vector<OpenAnchor> m_anchors;
  std::vector<std::pair<std::pair<std::size_t, std::size_t>, CString>> m_found;
};

}  // namespace

HtmlText HtmlToText(std::string_view html) { return HtmlTextReader(html).Read(); }
