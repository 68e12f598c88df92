#include "platform/res/ResourceFileReader.h"

#include <fstream>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "platform/res/StyleTable.h"

namespace {

enum class TokenKind { Word, Number, Text, Pipe };

struct Token {
  TokenKind kind = TokenKind::Word;
  std::string text;
  long long number = 0;
};

struct Line {
  int number = 0;
  std::vector<Token> tokens;
};

const std::unordered_map<std::string_view, DWORD>& StyleNames() {
  static const std::unordered_map<std::string_view, DWORD> names = {
#define ORV_STYLE_NAME(name, value) {#name, value},
      ORV_STYLE_TABLE(ORV_STYLE_NAME)
#undef ORV_STYLE_NAME
  };
  return names;
}

bool IsWordChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-' || c == '.';
}

bool ParseNumber(const std::string& word, long long& value) {
  std::size_t used = 0;
  bool hex = word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
  value = hex ? static_cast<long long>(OrvStrtoull(std::string_view(word).substr(2), 16, &used))
              : OrvStrtoll(word, 10, &used);
  return used == (hex ? word.size() - 2 : word.size()) && used > 0;
}

class Parser {
 public:
  Parser(ResourceCatalog& catalog, std::string source)
      : m_catalog(catalog), m_source(std::move(source)) {}

  bool Run(std::string_view contents, std::string* error) {
    if (!Tokenize(contents)) return Fail(error);
    while (m_next < m_lines.size()) {
      if (!Statement()) return Fail(error);
    }
    return true;
  }

 private:
  bool Fail(std::string* error) {
    if (error) *error = FormatC("%s:%d: %s", m_source.c_str(), m_errorLine, m_error.c_str());
    return false;
  }

  bool Error(int line, std::string message) {
    m_errorLine = line;
    m_error = std::move(message);
    return false;
  }

  bool Tokenize(std::string_view contents) {
    int lineNumber = 0;
    std::size_t pos = 0;
    while (pos <= contents.size()) {
      std::size_t end = contents.find('\n', pos);
      if (end == std::string_view::npos) end = contents.size();
      std::string_view text = contents.substr(pos, end - pos);
      ++lineNumber;
      Line line;
      line.number = lineNumber;
      if (!TokenizeLine(text, line)) return false;
      if (!line.tokens.empty()) m_lines.push_back(std::move(line));
      pos = end + 1;
    }
    return true;
  }

  bool TokenizeLine(std::string_view text, Line& line) {
    std::size_t i = 0;
    while (i < text.size()) {
      char c = text[i];
      if (c == ' ' || c == '\t' || c == '\r') {
        ++i;
      } else if (c == '#') {
        break;
      } else if (c == '|') {
        line.tokens.push_back({TokenKind::Pipe, "|", 0});
        ++i;
      } else if (c == '"') {
        Token token{TokenKind::Text, {}, 0};
        ++i;
        bool closed = false;
        while (i < text.size()) {
          char t = text[i++];
          if (t == '"') {
            closed = true;
            break;
          }
          if (t != '\\') {
            token.text += t;
            continue;
          }
          if (i >= text.size()) break;
          char e = text[i++];
          switch (e) {
            case 'n':
              token.text += '\n';
              break;
            case 't':
              token.text += '\t';
              break;
            case 'r':
              token.text += '\r';
              break;
            case '"':
              token.text += '"';
              break;
            case '\\':
              token.text += '\\';
              break;
            default:
              return Error(line.number, FormatC("unknown escape \\%c", e));
          }
        }
        if (!closed) return Error(line.number, "text without its closing quote");
        line.tokens.push_back(std::move(token));
      } else if (IsWordChar(c)) {
        std::size_t start = i;
        while (i < text.size() && IsWordChar(text[i])) ++i;
        Token token{TokenKind::Word, std::string(text.substr(start, i - start)), 0};
        if (ParseNumber(token.text, token.number)) token.kind = TokenKind::Number;
        line.tokens.push_back(std::move(token));
      } else {
        return Error(line.number, FormatC("unexpected character '%c'", c));
      }
    }
    return true;
  }

  // Reading the tokens of the current line.
  const Line& Current() const { return m_lines[m_next]; }
  bool AtEnd() const { return m_pos >= Current().tokens.size(); }
  const Token* Peek() const { return AtEnd() ? nullptr : &Current().tokens[m_pos]; }
  bool PeekWord(const char* word) const {
    const Token* t = Peek();
    return t && t->kind == TokenKind::Word && t->text == word;
  }

  bool Number(long long& value, const char* what) {
    const Token* t = Peek();
    if (!t || t->kind != TokenKind::Number)
      return Error(Current().number, FormatC("%s expected", what));
    value = t->number;
    ++m_pos;
    return true;
  }
  bool Int(int& value, const char* what) {
    long long v = 0;
    if (!Number(v, what)) return false;
    if (v < -2147483647LL - 1 || v > 0xFFFFFFFFLL)
      return Error(Current().number, FormatC("%s out of range", what));
    value = static_cast<int>(v);
    return true;
  }
  bool Id(UINT& value, const char* what) {
    long long v = 0;
    if (!Number(v, what)) return false;
    if (v < 0 || v > 0xFFFFFFFFLL) return Error(Current().number, FormatC("%s out of range", what));
    value = static_cast<UINT>(v);
    return true;
  }
  bool Text(CString& value, const char* what) {
    const Token* t = Peek();
    if (!t || t->kind != TokenKind::Text)
      return Error(Current().number, FormatC("%s expected in quotes", what));
    value = CString(t->text);
    ++m_pos;
    return true;
  }
  bool Word(std::string& value, const char* what) {
    const Token* t = Peek();
    if (!t || t->kind != TokenKind::Word)
      return Error(Current().number, FormatC("%s expected", what));
    value = t->text;
    ++m_pos;
    return true;
  }
  bool Styles(DWORD& value) {
    value = 0;
    for (;;) {
      const Token* t = Peek();
      if (!t) return Error(Current().number, "style expected");
      if (t->kind == TokenKind::Number) {
        value |= static_cast<DWORD>(t->number);
      } else if (t->kind == TokenKind::Word) {
        auto it = StyleNames().find(t->text);
        if (it == StyleNames().end()) return Error(Current().number, "unknown style " + t->text);
        value |= it->second;
      } else {
        return Error(Current().number, "style expected");
      }
      ++m_pos;
      const Token* sep = Peek();
      if (!sep || sep->kind != TokenKind::Pipe) return true;
      ++m_pos;
    }
  }
  bool EndOfLine() {
    if (!AtEnd()) return Error(Current().number, "unexpected \"" + Peek()->text + "\"");
    ++m_next;
    m_pos = 0;
    return true;
  }
  // Moves to the next line of a block; false with an error at the end of the file.
  bool NextBlockLine(const char* block, int openedAt) {
    if (m_next >= m_lines.size()) return Error(openedAt, FormatC("%s without its \"end\"", block));
    return true;
  }
  bool IsEndLine() {
    if (PeekWord("end")) {
      ++m_pos;
      return true;
    }
    return false;
  }

  bool Statement() {
    m_pos = 0;
    std::string keyword;
    if (!Word(keyword, "a keyword")) return false;
    if (keyword == "text") return TextStatement();
    if (keyword == "doctemplate") return DocTemplateStatement();
    if (keyword == "dialog") return DialogStatement();
    if (keyword == "menu") return MenuStatement();
    if (keyword == "toolbar") return ToolBarStatement();
    if (keyword == "icon") return ImageStatement(ImageKind::Icon);
    if (keyword == "bitmap") return ImageStatement(ImageKind::Bitmap);
    if (keyword == "cursor") return ImageStatement(ImageKind::Cursor);
    return Error(Current().number, "unknown keyword " + keyword);
  }

  bool Added(bool ok, const std::string& why, int line) { return ok || Error(line, why); }

  bool TextStatement() {
    int line = Current().number;
    UINT id = 0;
    CString text;
    if (!Id(id, "text number") || !Text(text, "the text") || !EndOfLine()) return false;
    std::string why;
    return Added(m_catalog.AddText(id, std::move(text), &why), why, line);
  }

  bool DocTemplateStatement() {
    int line = Current().number;
    DocTemplateStrings strings;
    if (!Id(strings.id, "template number") || !Text(strings.full, "the template string") ||
        !EndOfLine()) {
      return false;
    }
    std::string why;
    return Added(m_catalog.AddDocTemplate(std::move(strings), &why), why, line);
  }

  // One attribute of a dialog's first line, its keyword `key` read.
  bool DialogAttribute(const std::string& key, int opened, DialogTemplate& dialog, bool& sized) {
    if (key == "size") {
      sized = true;
      return Int(dialog.size.cx, "width") && Int(dialog.size.cy, "height");
    }
    if (key == "units") {
      std::string units;
      if (!Word(units, "dlu or px")) return false;
      dialog.dialogUnits = units == "dlu";
      return units == "dlu" || units == "px" || Error(opened, "units are dlu or px");
    }
    if (key == "caption") return Text(dialog.caption, "the caption");
    if (key == "font") {
      return Int(dialog.fontPoints, "font size") && Text(dialog.fontFace, "the font face");
    }
    if (key == "style") return Styles(dialog.style);
    if (key == "exstyle") return Styles(dialog.exStyle);
    return Error(opened, "unknown dialog attribute " + key);
  }

  // A "control" line of a dialog: id, class, place and size, then its attributes.
  bool DialogControlLine(DialogTemplate& dialog) {
    std::string keyword;
    if (!Word(keyword, "control or end")) return false;
    if (keyword != "control") return Error(Current().number, "control or end expected");
    DialogControlTemplate control;
    std::string className;
    if (!Int(control.id, "control id") || !Word(className, "control class") ||
        !Int(control.rect.left, "x") || !Int(control.rect.top, "y") ||
        !Int(control.rect.right, "width") || !Int(control.rect.bottom, "height")) {
      return false;
    }
    control.className = CString(className);
    control.rect.right += control.rect.left;
    control.rect.bottom += control.rect.top;
    while (!AtEnd()) {
      std::string key;
      if (!Word(key, "a control attribute") || !ControlAttribute(key, control)) return false;
    }
    dialog.controls.push_back(std::move(control));
    return EndOfLine();
  }

  bool ControlAttribute(const std::string& key, DialogControlTemplate& control) {
    if (key == "style") return Styles(control.style);
    if (key == "exstyle") return Styles(control.exStyle);
    if (key == "text") return Text(control.text, "the control text");
    return Error(Current().number, "unknown control attribute " + key);
  }

  bool DialogStatement() {
    int opened = Current().number;
    DialogTemplate dialog;
    bool sized = false;
    if (!Id(dialog.id, "dialog number")) return false;
    while (!AtEnd()) {
      std::string key;
      if (!Word(key, "a dialog attribute") || !DialogAttribute(key, opened, dialog, sized)) {
        return false;
      }
    }
    if (!sized) return Error(opened, "dialog without a size");
    if (!EndOfLine()) return false;
    for (;;) {
      if (!NextBlockLine("dialog", opened)) return false;
      m_pos = 0;
      if (IsEndLine()) break;
      if (!DialogControlLine(dialog)) return false;
    }
    if (!EndOfLine()) return false;
    std::string why;
    return Added(m_catalog.AddDialog(std::move(dialog), &why), why, opened);
  }

  // Reads items up to the block's "end".
  bool MenuItems(std::vector<MenuItemTemplate>& items, const char* block, int opened) {
    for (;;) {
      if (!NextBlockLine(block, opened)) return false;
      m_pos = 0;
      if (IsEndLine()) return EndOfLine();
      std::string keyword;
      if (!Word(keyword, "item, popup, separator or end")) return false;
      MenuItemTemplate item;
      if (keyword == "separator") {
        item.separator = true;
        if (!EndOfLine()) return false;
      } else if (keyword == "item" || keyword == "popup") {
        item.popup = keyword == "popup";
        if (!item.popup && !Id(item.id, "command id")) return false;
        if (!Text(item.text, "the item text")) return false;
        while (!AtEnd()) {
          std::string flag;
          if (!Word(flag, "checked or grayed")) return false;
          if (flag == "checked") {
            item.checked = true;
          } else if (flag == "grayed") {
            item.grayed = true;
          } else {
            return Error(Current().number, "unknown menu flag " + flag);
          }
        }
        int itemLine = Current().number;
        if (!EndOfLine()) return false;
        if (item.popup && !MenuItems(item.children, "popup", itemLine)) return false;
      } else {
        return Error(Current().number, "item, popup, separator or end expected");
      }
      items.push_back(std::move(item));
    }
  }

  bool MenuStatement() {
    int opened = Current().number;
    MenuTemplate menu;
    if (!Id(menu.id, "menu number") || !EndOfLine()) return false;
    if (!MenuItems(menu.items, "menu", opened)) return false;
    std::string why;
    return Added(m_catalog.AddMenu(std::move(menu), &why), why, opened);
  }

  bool ToolBarStatement() {
    int opened = Current().number;
    ToolBarTemplate bar;
    if (!Id(bar.id, "toolbar number")) return false;
    while (!AtEnd()) {
      std::string key;
      if (!Word(key, "a toolbar attribute")) return false;
      bool ok = true;
      if (key == "button") {
        ok = Int(bar.buttonSize.cx, "button width") && Int(bar.buttonSize.cy, "button height");
      } else if (key == "bitmap") {
        ok = Id(bar.bitmapId, "bitmap number");
      } else {
        ok = Error(opened, "unknown toolbar attribute " + key);
      }
      if (!ok) return false;
    }
    if (!EndOfLine()) return false;
    for (;;) {
      if (!NextBlockLine("toolbar", opened)) return false;
      m_pos = 0;
      if (IsEndLine()) {
        if (!EndOfLine()) return false;
        break;
      }
      std::string keyword;
      if (!Word(keyword, "button, separator or end")) return false;
      UINT id = 0;
      if (keyword == "button") {
        if (!Id(id, "command id")) return false;
        if (id == 0) return Error(Current().number, "button command 0 is kept for separators");
      } else if (keyword != "separator") {
        return Error(Current().number, "button, separator or end expected");
      }
      bar.buttons.push_back(id);
      if (!EndOfLine()) return false;
    }
    if (bar.bitmapId == 0) bar.bitmapId = bar.id;
    std::string why;
    return Added(m_catalog.AddToolBar(std::move(bar), &why), why, opened);
  }

  bool ImageStatement(ImageKind kind) {
    int line = Current().number;
    ImageResource image;
    image.kind = kind;
    const Token* t = Peek();
    if (t && t->kind == TokenKind::Text) {
      if (!Text(image.name, "image name")) return false;
    } else if (!Id(image.id, "image number")) {
      return false;
    }
    bool sized = false;
    while (!AtEnd()) {
      std::string key;
      if (!Word(key, "an image attribute")) return false;
      bool ok = true;
      if (key == "size") {
        ok = Int(image.size.cx, "width") && Int(image.size.cy, "height");
        sized = true;
      } else if (key == "file") {
        ok = Text(image.file, "the file name");
      } else if (key == "hotspot") {
        ok = Int(image.hotSpot.x, "x") && Int(image.hotSpot.y, "y");
      } else {
        ok = Error(line, "unknown image attribute " + key);
      }
      if (!ok) return false;
    }
    if (!sized) return Error(line, "image without a size");
    if (!EndOfLine()) return false;
    std::string why;
    return Added(m_catalog.AddImage(std::move(image), &why), why, line);
  }

  ResourceCatalog& m_catalog;
  std::string m_source;
  std::vector<Line> m_lines;
  std::size_t m_next = 0;
  std::size_t m_pos = 0;
  int m_errorLine = 0;
  std::string m_error;
};

}  // namespace

bool ResourceFileReader::ReadText(std::string_view contents, const std::string& sourceName,
                                  std::string* error) {
  Parser parser(m_catalog, sourceName);
  return parser.Run(contents, error);
}

bool ResourceFileReader::ReadFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = path + ": cannot be opened";
    return false;
  }
  std::ostringstream contents;
  contents << in.rdbuf();
  return ReadText(contents.str(), path, error);
}
