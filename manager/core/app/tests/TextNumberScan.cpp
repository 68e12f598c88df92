#include "manager/core/app/tests/TextNumberScan.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

namespace fs = std::filesystem;

struct SToken {
  enum Kind { Ident, Number, Punct, Literal } kind;
  std::string text;
  std::optional<long long> value;  // integer numbers only
};

std::optional<long long> IntegerLiteralValue(std::string text) {
  std::erase(text, '\'');
  while (!text.empty() &&
         (text.back() == 'u' || text.back() == 'U' || text.back() == 'l' || text.back() == 'L'))
    text.pop_back();
  const bool hex = text.size() > 2 && (text[1] == 'x' || text[1] == 'X');
  if (text.empty() || (!hex && text.find_first_of(".eE") != std::string::npos)) return std::nullopt;
  try {
    size_t used = 0;
    const long long value = std::stoll(text, &used, 0);
    if (used != text.size()) return std::nullopt;
    return value;
  } catch (...) {
    return std::nullopt;
  }
}

// C++ tokens without comments; strings and characters become one literal token each;
// "#define NAME NUMBER" becomes "NAME = NUMBER ;" and every other directive disappears.
std::vector<SToken> TokenizeSource(const std::string& s) {
  std::vector<SToken> out;
  size_t i = 0;
  const size_t n = s.size();
  bool lineStart = true;
  auto ident = [&](size_t at) {
    return std::isalnum(static_cast<unsigned char>(s[at])) || s[at] == '_';
  };
  while (i < n) {
    const char c = s[i];
    if (c == '\n') {
      lineStart = true;
      ++i;
      continue;
    }
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
      continue;
    }
    if (c == '#' && lineStart) {
      size_t end = i;
      std::string line;
      while (end < n && s[end] != '\n') {
        if (s[end] == '\\' && end + 1 < n && s[end + 1] == '\n') end += 2;
        line += s[end++];
      }
      std::istringstream words(line.substr(1));
      std::string directive, name, value;
      words >> directive >> name >> value;
      if (directive == "define" && IntegerLiteralValue(value)) {
        out.push_back({SToken::Ident, name, {}});
        out.push_back({SToken::Punct, "=", {}});
        out.push_back({SToken::Number, value, IntegerLiteralValue(value)});
        out.push_back({SToken::Punct, ";", {}});
      }
      i = end;
      continue;
    }
    lineStart = false;
    if (c == '/' && i + 1 < n && s[i + 1] == '/') {
      while (i < n && s[i] != '\n') ++i;
      continue;
    }
    if (c == '/' && i + 1 < n && s[i + 1] == '*') {
      const size_t end = s.find("*/", i + 2);
      i = end == std::string::npos ? n : end + 2;
      continue;
    }
    if (c == '"' || c == '\'') {
      size_t j = i + 1;
      while (j < n && s[j] != c) j += s[j] == '\\' ? 2 : 1;
      out.push_back({SToken::Literal, s.substr(i, std::min(j + 1, n) - i), {}});
      i = j + 1;
      continue;
    }
    if (std::isdigit(static_cast<unsigned char>(c))) {
      size_t j = i;
      while (j < n && (ident(j) || s[j] == '.' || (s[j] == '\'' && j + 1 < n && ident(j + 1)) ||
                       ((s[j] == '+' || s[j] == '-') && (s[j - 1] == 'e' || s[j - 1] == 'E'))))
        ++j;
      const std::string text = s.substr(i, j - i);
      out.push_back({SToken::Number, text, IntegerLiteralValue(text)});
      i = j;
      continue;
    }
    if (ident(i)) {
      size_t j = i;
      while (j < n && ident(j)) ++j;
      std::string word = s.substr(i, j - i);
      if (j < n && s[j] == '"' && !word.empty() && word.back() == 'R') {  // raw string
        const size_t open = s.find('(', j);
        const std::string close = ")" + s.substr(j + 1, open - j - 1) + "\"";
        const size_t end = s.find(close, open);
        i = end == std::string::npos ? n : end + close.size();
        out.push_back({SToken::Literal, "R\"\"", {}});
        continue;
      }
      if (j < n && (s[j] == '"' || s[j] == '\'') &&
          (word == "L" || word == "u" || word == "U" || word == "u8")) {
        i = j;  // the prefix of a string or character literal
        continue;
      }
      out.push_back({SToken::Ident, std::move(word), {}});
      i = j;
      continue;
    }
    if ((c == ':' || c == '-') && i + 1 < n && (s[i + 1] == ':' || (c == '-' && s[i + 1] == '>'))) {
      out.push_back({SToken::Punct, s.substr(i, 2), {}});
      i += 2;
      continue;
    }
    out.push_back({SToken::Punct, std::string(1, c), {}});
    ++i;
  }
  return out;
}

struct SSourceFile {
  fs::path path;
  std::vector<SToken> tokens;
  // Named constants and constant lists defined in the file: the tokens of each entry.
  std::map<std::string, std::vector<std::pair<size_t, size_t>>> constants;
  // The token ranges of the file's unnamed namespaces: what is defined there is its own.
  std::vector<std::pair<size_t, size_t>> unnamed;
  // The classes defined in the file, by the token range of their bodies.
  std::vector<std::pair<std::string, std::pair<size_t, size_t>>> classes;
  struct SDefinition {
    size_t name;        // the token of its name
    std::string owner;  // its class; empty for a free function or a lambda
    bool lambda;
    bool local;    // a lambda, or kept to the file (static, unnamed namespace)
    size_t open;   // the "(" of its parameters
    size_t first;  // its member initializers or its body
    size_t end;    // just past its body
  };
  std::vector<SDefinition> definitions;
  // The file's constant tables of structs (by the struct's name): each row's entries as token
  // ranges.
  std::vector<std::pair<std::string, std::vector<std::vector<std::pair<size_t, size_t>>>>> tables;
};

// A function that hands one of its arguments on to a text loader: its class, the place of the
// argument and whether that argument is a list of numbers (each of which is loaded), and the
// most arguments a call of it may have (its declaration may give defaults its definition does
// not show, so a call may have fewer).
struct STextLoader {
  std::string owner;
  size_t argument = 0;
  bool list = false;
  size_t most = 0;
  // Where a lambda can be called: from its definition to the end of the function holding it.
  size_t scopeFirst = 0;
  size_t scopeEnd = ~size_t{0};
  auto operator<=>(const STextLoader&) const = default;
};
using TextLoaderMap = std::map<std::string, std::set<STextLoader>>;

bool IsToken(const std::vector<SToken>& t, size_t i, const char* text) {
  return i < t.size() && t[i].kind != SToken::Literal && t[i].text == text;
}

bool IsOpeningBracket(const SToken& token) {
  return token.kind == SToken::Punct &&
         (token.text == "(" || token.text == "[" || token.text == "{");
}

// The index just past the bracket that closes the one at `open`.
size_t PastClosingBracket(const std::vector<SToken>& t, size_t open) {
  int depth = 0;
  for (size_t i = open; i < t.size(); ++i) {
    if (t[i].kind != SToken::Punct) continue;
    const char c = t[i].text[0];
    if (c == '(' || c == '[' || c == '{') ++depth;
    if ((c == ')' || c == ']' || c == '}') && --depth == 0) return i + 1;
  }
  return t.size();
}

// The arguments of the bracket at `open`, as token ranges [first, last).
std::vector<std::pair<size_t, size_t>> BracketArguments(const std::vector<SToken>& t, size_t open) {
  std::vector<std::pair<size_t, size_t>> args;
  const size_t end = PastClosingBracket(t, open) - 1;
  size_t first = open + 1;
  for (size_t i = first; i < end; ++i) {
    if (IsOpeningBracket(t[i])) {
      i = PastClosingBracket(t, i) - 1;
    } else if (IsToken(t, i, ",")) {
      args.emplace_back(first, i);
      first = i + 1;
    }
  }
  if (end > first || !args.empty()) args.emplace_back(first, end);
  return args;
}

// The element of a range-for whose "(" is at `open`, and the token of its range ("" and 0 when
// it is not a range-for).
std::pair<std::string, size_t> RangeForParts(const std::vector<SToken>& t, size_t open) {
  const size_t close = PastClosingBracket(t, open);
  for (size_t k = open + 2; k + 1 < close; ++k) {
    if (IsOpeningBracket(t[k])) k = PastClosingBracket(t, k) - 1;
    if (IsToken(t, k, ":") && t[k - 1].kind == SToken::Ident) return {t[k - 1].text, k + 1};
  }
  return {"", 0};
}

void ReadSourceConstants(SSourceFile& file) {
  const auto& t = file.tokens;
  std::vector<std::pair<size_t, size_t>> enums;
  size_t statement = 0;  // the first token of the current statement
  for (size_t i = 0; i + 2 < t.size(); ++i) {
    if (IsToken(t, i, ";") || IsToken(t, i, "{") || IsToken(t, i, "}")) statement = i + 1;
    if (IsToken(t, i, "namespace") && IsToken(t, i + 1, "{"))
      file.unnamed.emplace_back(i, PastClosingBracket(t, i + 1));
    if (IsToken(t, i, "enum")) {
      size_t j = i + 1;
      while (j < t.size() && !IsToken(t, j, "{") && !IsToken(t, j, ";")) ++j;
      if (IsToken(t, j, "{")) enums.emplace_back(j, PastClosingBracket(t, j));
    }
    if (t[i].kind != SToken::Ident) continue;
    if (i > 0 && (IsToken(t, i - 1, ".") || IsToken(t, i - 1, "->"))) continue;
    // const UINT NAME = 123;  constexpr UINT NAME{kOther};  enumerators
    if ((IsToken(t, i + 1, "=") || IsToken(t, i + 1, "{")) &&
        (t[i + 2].value || t[i + 2].kind == SToken::Ident) &&
        (IsToken(t, i + 3, ";") || IsToken(t, i + 3, ",") || IsToken(t, i + 3, "}"))) {
      bool constant = false;
      for (size_t k = statement; k < i && !constant; ++k)
        constant = IsToken(t, k, "const") || IsToken(t, k, "constexpr");
      for (const auto& [from, to] : enums) constant |= i > from && i < to;
      if (constant)
        file.constants.emplace(t[i].text, std::vector<std::pair<size_t, size_t>>{{i + 2, i + 3}});
      continue;
    }
    // NAME[] = {1, 2, kThree};  NAME[3]{1, 2, 3};
    if (IsToken(t, i + 1, "[")) {
      size_t j = PastClosingBracket(t, i + 1);
      if (IsToken(t, j, "=")) ++j;
      if (!IsToken(t, j, "{")) continue;
      auto entries = BracketArguments(t, j);
      const bool plain = std::all_of(entries.begin(), entries.end(), [&](const auto& e) {
        return e.second == e.first + 1 && (t[e.first].value || t[e.first].kind == SToken::Ident);
      });
      if (plain && !entries.empty()) file.constants.emplace(t[i].text, std::move(entries));
    }
  }
}

// The names of the data members declared in a class body [first, last), in order: what a
// declaration ends with before its ";", "," or initializer. Functions, static members, types
// and aliases are left out.
std::vector<std::string> StructFieldNames(const std::vector<SToken>& t, size_t first, size_t last) {
  std::vector<std::string> names;
  bool skip = false;
  for (size_t k = first; k < last; ++k) {
    if (IsToken(t, k, "(") || IsToken(t, k, "static") || IsToken(t, k, "using") ||
        IsToken(t, k, "enum") || IsToken(t, k, "class") || IsToken(t, k, "struct"))
      skip = true;
    const bool named = !skip && k > first && t[k - 1].kind == SToken::Ident;
    if (IsOpeningBracket(t[k])) {
      if (IsToken(t, k, "{") && named) names.push_back(t[k - 1].text);  // int value{3};
      k = PastClosingBracket(t, k) - 1;
      // A function's body ends its declaration without a ";".
      if (skip && IsToken(t, k, "}") && !IsToken(t, k + 1, ";")) skip = false;
      continue;
    }
    if (IsToken(t, k, "=") && named) {
      names.push_back(t[k - 1].text);
      while (k + 1 < last && !IsToken(t, k + 1, ";") && !IsToken(t, k + 1, ",")) ++k;
      continue;
    }
    if ((IsToken(t, k, ";") || IsToken(t, k, ",")) && named) names.push_back(t[k - 1].text);
    if (IsToken(t, k, ";")) skip = false;
  }
  return names;
}

// TYPE NAME[] = {{...}, {...}}: a constant table of structs, its rows' entries.
void ReadStructTable(SSourceFile& file, const std::string& type, size_t name) {
  const auto& t = file.tokens;
  if (!IsToken(t, name + 1, "[")) return;
  size_t j = PastClosingBracket(t, name + 1);
  if (IsToken(t, j, "=")) ++j;
  if (!IsToken(t, j, "{")) return;
  std::vector<std::vector<std::pair<size_t, size_t>>> rows;
  for (const auto& [a, b] : BracketArguments(t, j)) {
    if (b > a && IsToken(t, a, "{") && PastClosingBracket(t, a) == b)
      rows.push_back(BracketArguments(t, a));
  }
  if (!rows.empty()) file.tables.emplace_back(type, std::move(rows));
}

using StructFieldMap = std::map<std::string, std::vector<std::string>>;

// TYPE NAME[] = {...} for every struct TYPE with known fields.
void ReadStructTables(SSourceFile& file, const StructFieldMap& fields) {
  const auto& t = file.tokens;
  for (size_t i = 0; i + 2 < t.size(); ++i) {
    if (t[i].kind == SToken::Ident && t[i + 1].kind == SToken::Ident && IsToken(t, i + 2, "[") &&
        fields.count(t[i].text))
      ReadStructTable(file, t[i].text, i + 1);
  }
}

// class NAME [final] [: bases] { ... }: the classes, the bases they name and their fields.
void ReadSourceClasses(SSourceFile& file, std::map<std::string, std::set<std::string>>& bases,
                       StructFieldMap& fields) {
  const auto& t = file.tokens;
  for (size_t i = 0; i + 2 < t.size(); ++i) {
    if (IsToken(t, i, "struct") && IsToken(t, i + 1, "{")) {  // an unnamed struct and its one table
      const size_t end = PastClosingBracket(t, i + 1);
      const std::string type = file.path.string() + "@" + std::to_string(i);
      fields[type] = StructFieldNames(t, i + 2, end - 1);
      if (end < t.size() && t[end].kind == SToken::Ident) ReadStructTable(file, type, end);
      continue;
    }
    if (!(IsToken(t, i, "class") || IsToken(t, i, "struct")) || t[i + 1].kind != SToken::Ident)
      continue;
    if (i > 0 && (IsToken(t, i - 1, "enum") || IsToken(t, i - 1, "friend"))) continue;
    size_t j = i + 2;
    if (IsToken(t, j, "final")) ++j;
    std::set<std::string> named;
    if (IsToken(t, j, ":")) {
      for (++j; j < t.size() && !IsToken(t, j, "{") && !IsToken(t, j, ";"); ++j) {
        if (t[j].kind == SToken::Ident &&
            (IsToken(t, j + 1, ",") || IsToken(t, j + 1, "{") || IsToken(t, j + 1, "<")))
          named.insert(t[j].text);
        if (IsToken(t, j, "<")) {
          for (int depth = 0; j < t.size(); ++j) {
            depth += IsToken(t, j, "<") ? 1 : IsToken(t, j, ">") ? -1 : 0;
            if (depth == 0) break;
          }
        }
      }
    }
    if (!IsToken(t, j, "{")) continue;
    file.classes.push_back({t[i + 1].text, {j, PastClosingBracket(t, j)}});
    fields.emplace(t[i + 1].text, StructFieldNames(t, j + 1, PastClosingBracket(t, j) - 1));
    bases[t[i + 1].text].insert(named.begin(), named.end());
  }
}

// Every function, constructor and named lambda defined in the file, with its body.
void ReadSourceDefinitions(SSourceFile& file) {
  const auto& t = file.tokens;
  static const std::set<std::string> kKeywords = {"if",     "for",   "while",  "switch",
                                                  "return", "catch", "sizeof", "decltype"};
  for (size_t i = 0; i + 1 < t.size(); ++i) {
    if (t[i].kind != SToken::Ident || kKeywords.count(t[i].text)) continue;
    // A member initializer followed by the body is a call, not a definition.
    if (i > 0 &&
        (IsToken(t, i - 1, ",") || (IsToken(t, i - 1, ":") && i > 1 && IsToken(t, i - 2, ")"))))
      continue;
    size_t open = i + 1;
    bool lambda = false;
    if (IsToken(t, i + 1, "=") && IsToken(t, i + 2, "[")) {  // auto name = [captures](params) {
      open = PastClosingBracket(t, i + 2);
      lambda = true;
    }
    if (!IsToken(t, open, "(")) continue;
    size_t first = PastClosingBracket(t, open);
    while (first < t.size() && (IsToken(t, first, "const") || IsToken(t, first, "override") ||
                                IsToken(t, first, "noexcept") || IsToken(t, first, "final") ||
                                IsToken(t, first, "mutable")))
      ++first;
    size_t body = first;
    if (IsToken(t, body, ":") && !lambda) {
      // A constructor's member initializers, "name(...)" or "name{...}", up to its body.
      for (++body; body < t.size();) {
        while (body < t.size() && (t[body].kind == SToken::Ident || IsToken(t, body, "::") ||
                                   IsToken(t, body, "<") || IsToken(t, body, ">")))
          ++body;
        if (body >= t.size() || !IsOpeningBracket(t[body])) break;
        body = PastClosingBracket(t, body);
        if (!IsToken(t, body, ",")) break;
        ++body;
      }
    }
    if (!IsToken(t, body, "{")) continue;
    SSourceFile::SDefinition definition{
        i, "", lambda, lambda, open, first, PastClosingBracket(t, body)};
    if (!lambda) {
      if (i > 1 && IsToken(t, i - 1, "::") && t[i - 2].kind == SToken::Ident) {
        definition.owner = t[i - 2].text;
      } else {
        for (const auto& [name, range] : file.classes)
          if (i > range.first && i < range.second) definition.owner = name;
      }
      for (const auto& [from, to] : file.unnamed)
        definition.local |= i > from && i < to && definition.owner.empty();
      for (size_t k = i; k > 0 && k + 6 > i; --k)
        definition.local |= IsToken(t, k - 1, "static") && definition.owner.empty();
    }
    file.definitions.push_back(std::move(definition));
  }
}

}  // namespace

struct CTextNumberScan::SImpl {
  SImpl(const fs::path& root, const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
      for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
        const fs::path& p = entry.path();
        if (!entry.is_regular_file()) continue;
        if (p.extension() != ".cpp" && p.extension() != ".h") continue;
        if (p.string().find("/tests/") != std::string::npos) continue;
        std::ifstream in(p);
        std::stringstream text;
        text << in.rdbuf();
        auto file = std::make_unique<SSourceFile>();
        file->path = p;
        file->tokens = TokenizeSource(text.str());
        ReadSourceConstants(*file);
        ReadSourceClasses(*file, m_bases, m_fields);
        ReadSourceDefinitions(*file);
        m_files.push_back(std::move(file));
      }
    }
    for (auto& file : m_files) ReadStructTables(*file, m_fields);
    constexpr size_t kAny = ~size_t{0};
    m_global["LoadResText"].insert({"", 0, false, 1});
    m_global["FormatResText"].insert({"", 0, false, kAny});
    m_global["GuiWord"].insert({"", 0, false, 2});
    m_local.resize(m_files.size());
    m_loadedMembers.resize(m_files.size());
    while (FindForwarders()) m_loadedMembers.assign(m_files.size(), {});
    for (size_t f = 0; f < m_files.size(); ++f) CollectNumbers(f);
  }

  bool Derives(const std::string& cls, const std::string& base, int depth = 0) const {
    if (cls == base) return true;
    const auto it = m_bases.find(cls);
    if (it == m_bases.end() || depth > 20) return false;
    for (const std::string& next : it->second)
      if (Derives(next, base, depth + 1)) return true;
    return false;
  }

  // The class whose member function (or class body) holds the token.
  std::string ContextClass(size_t f, size_t at) const {
    const SSourceFile& file = *m_files[f];
    std::string found;
    size_t from = 0;
    for (const auto& d : file.definitions) {
      if (!d.owner.empty() && at >= d.first && at < d.end && d.first >= from) {
        found = d.owner;
        from = d.first;
      }
    }
    if (!found.empty()) return found;
    for (const auto& [name, range] : file.classes)
      if (at > range.first && at < range.second) found = name;
    return found;
  }

  // The loaders a call at `at` (its name) may reach, with the argument they load.
  std::vector<const STextLoader*> Called(size_t f, size_t at) const {
    const auto& t = m_files[f]->tokens;
    std::vector<const STextLoader*> out;
    if (t[at].kind != SToken::Ident || !IsToken(t, at + 1, "(")) return out;
    const std::string& name = t[at].text;
    const auto local = m_local[f].find(name);
    const auto global = m_global.find(name);
    if (local == m_local[f].end() && global == m_global.end()) return out;
    const size_t count = BracketArguments(t, at + 1).size();
    const bool member = at > 0 && (IsToken(t, at - 1, ".") || IsToken(t, at - 1, "->"));
    const std::string qualifier =
        at > 1 && IsToken(t, at - 1, "::") ? t[at - 2].text : std::string();
    std::string context;
    bool contextKnown = false;
    for (const auto* map : {&m_local[f], &m_global}) {
      const auto it = map->find(name);
      if (it == map->end()) continue;
      for (const STextLoader& loader : it->second) {
        if (count > loader.most || count <= loader.argument) continue;
        if (at < loader.scopeFirst || at >= loader.scopeEnd) continue;
        bool reaches = loader.owner.empty() || loader.owner == name || member;
        if (!reaches && !qualifier.empty()) reaches = Derives(qualifier, loader.owner);
        if (!reaches && qualifier.empty()) {
          if (!contextKnown) context = ContextClass(f, at);
          contextKnown = true;
          reaches = Derives(context, loader.owner);
        }
        if (reaches) out.push_back(&loader);
      }
    }
    return out;
  }

  // Whether the tokens [first, last) pass `param` on to a loader, directly or by storing it in a
  // member that the file loads.
  bool PassesOn(size_t f, size_t first, size_t last, const std::string& param,
                bool indexed = false) const {
    const auto& t = m_files[f]->tokens;
    for (size_t i = first; i < last; ++i) {
      if (t[i].kind != SToken::Ident) continue;
      for (const STextLoader* loader : Called(f, i)) {
        if (loader->list) continue;
        const auto args = BracketArguments(t, i + 1);
        const auto [a, b] = args[loader->argument];
        if (t[a].text != param) continue;
        if (indexed ? IsToken(t, a + 1, "[") && PastClosingBracket(t, a + 1) == b : b == a + 1)
          return true;
      }
      if (indexed) continue;
      // m_member = param;  m_member(param)
      if (t[i].text.rfind("m_", 0) == 0 &&
          ((IsToken(t, i + 1, "=") && IsToken(t, i + 2, param.c_str()) && IsToken(t, i + 3, ";")) ||
           (IsToken(t, i + 1, "(") && IsToken(t, i + 2, param.c_str()) &&
            IsToken(t, i + 3, ")"))) &&
          LoadsMember(f, t[i].text))
        return true;
    }
    return false;
  }

  bool LoadsMember(size_t f, const std::string& member) const {
    auto [known, added] = m_loadedMembers[f].emplace(member, false);
    if (!added) return known->second;
    const auto& t = m_files[f]->tokens;
    for (size_t i = 0; i + 2 < t.size() && !known->second; ++i) {
      if (!IsToken(t, i + 1, "(") || !IsToken(t, i + 2, member.c_str()) || !IsToken(t, i + 3, ")"))
        continue;
      for (const STextLoader* loader : Called(f, i)) known->second |= !loader->list;
    }
    return known->second;
  }

  // Whether a range-for in [first, last) over `range` loads each of its elements.
  bool LoadsEachOf(size_t f, size_t first, size_t last, const std::string& range) const {
    const auto& t = m_files[f]->tokens;
    for (size_t i = first; i + 1 < last; ++i) {
      if (!IsToken(t, i, "for") || !IsToken(t, i + 1, "(")) continue;
      const auto [element, at] = RangeForParts(t, i + 1);
      if (element.empty() || t[at].text != range || !IsToken(t, at + 1, ")")) continue;
      const size_t close = at + 2;
      const size_t end =
          IsToken(t, close, "{") ? PastClosingBracket(t, close) : std::min(last, close + 40);
      if (PassesOn(f, close, end, element)) return true;
    }
    return false;
  }

  // One pass over every definition; true when it found a forwarder not known before.
  bool FindForwarders() {
    bool found = false;
    for (size_t f = 0; f < m_files.size(); ++f) {
      const auto& t = m_files[f]->tokens;
      for (const auto& d : m_files[f]->definitions) {
        const auto params = BracketArguments(t, d.open);
        size_t most = params.size();
        for (const auto& [a, b] : params) {
          for (size_t k = a; k + 2 < b; ++k)
            if (IsToken(t, k, ".") && IsToken(t, k + 1, ".") && IsToken(t, k + 2, "."))
              most = ~size_t{0};
        }
        for (size_t p = 0; p < params.size(); ++p) {
          auto [a, b] = params[p];
          for (size_t k = a; k < b; ++k)
            if (IsToken(t, k, "=")) b = k;
          // The parameter's name is its last word outside brackets: "UINT text",
          // "const UINT* texts", "const UINT (&texts)[3]", "std::initializer_list<UINT> ids".
          size_t name = b;
          std::string type;
          for (size_t k = a; k < b; ++k) {
            if (IsToken(t, k, "[")) k = PastClosingBracket(t, k) - 1;
            if (t[k].kind == SToken::Ident) name = k;
          }
          if (name == b) continue;
          for (size_t k = a; k < b; ++k)
            if (k != name) type += t[k].text + " ";
          const std::string& param = t[name].text;
          STextLoader loader{d.owner, p, false, most};
          if (type.find("initializer_list") != std::string::npos) {
            loader.list = true;
            if (!LoadsEachOf(f, d.first, d.end, param)) continue;
          } else if (type.find('*') != std::string::npos || type.find('[') != std::string::npos) {
            loader.list = true;
            if ((type.find("UINT") == std::string::npos && type.find("int") == std::string::npos) ||
                type.find("char") != std::string::npos || !PassesOn(f, d.first, d.end, param, true))
              continue;
          } else {
            static const std::set<std::string> kIdTypes = {
                "UINT ",      "int ",   "unsigned ",       "unsigned int ",   "const UINT ",
                "const int ", "DWORD ", "const unsigned ", "std :: uint32_t "};
            if (!kIdTypes.count(type) || !PassesOn(f, d.first, d.end, param)) continue;
          }
          if (d.lambda) {
            loader.scopeFirst = d.name;
            for (const auto& outer : m_files[f]->definitions)
              if (!outer.lambda && outer.first < d.name && d.name < outer.end)
                loader.scopeEnd = outer.end;
          }
          auto& target = d.local ? m_local[f] : m_global;
          found |= target[t[d.name].text].insert(loader).second;
        }
      }
    }
    return found;
  }

  // The constant of this name seen from the file: its own, its folder's, then any header's; the
  // file that defines it and its entries.
  using Entries = std::vector<std::pair<size_t, size_t>>;
  std::pair<size_t, const Entries*> Constant(size_t f, const std::string& name) const {
    if (auto it = m_files[f]->constants.find(name); it != m_files[f]->constants.end())
      return {f, &it->second};
    const fs::path folder = m_files[f]->path.parent_path();
    for (int pass = 0; pass < 2; ++pass) {
      for (size_t g = 0; g < m_files.size(); ++g) {
        const SSourceFile& file = *m_files[g];
        const bool near = file.path.parent_path() == folder;
        if (pass == 0 ? !near : file.path.extension() != ".h") continue;
        if (auto it = file.constants.find(name); it != file.constants.end())
          return {g, &it->second};
      }
    }
    return {0, nullptr};
  }

  // Every number a constant list (or a single constant) holds.
  void ConstantNumbers(size_t f, const std::string& name, std::set<long long>& out,
                       int depth) const {
    const auto [g, entries] = Constant(f, name);
    if (!entries || depth > 8) return;
    for (const auto& [a, b] : *entries) NumbersOf(g, a, b, out, depth + 1);
  }

  // The numbers an argument names: literals and named constants, through "?:" and casts. An
  // argument that computes (arithmetic, members, calls of other functions) names none; an index
  // into a named list names every entry of the list.
  void NumbersOf(size_t f, size_t a, size_t b, std::set<long long>& out, int depth = 0) const {
    const auto& t = m_files[f]->tokens;
    static const std::set<std::string> kPassing = {"?", ":", "::", "(", ")", "<",
                                                   ">", "{", "}",  ",", "[", "]"};
    // cond ? one : other: the numbers of either branch, whatever the condition computes.
    for (size_t k = a, nested = 0; k < b; ++k) {
      if (IsOpeningBracket(t[k])) k = PastClosingBracket(t, k) - 1;
      if (!IsToken(t, k, "?")) continue;
      for (size_t c = k + 1; c < b; ++c) {
        if (IsOpeningBracket(t[c])) c = PastClosingBracket(t, c) - 1;
        nested += IsToken(t, c, "?") ? 1 : 0;
        if (IsToken(t, c, ":") && nested-- == 0) {
          NumbersOf(f, k + 1, c, out, depth);
          NumbersOf(f, c + 1, b, out, depth);
          return;
        }
      }
      return;
    }
    if (b == a + 3 && (IsToken(t, a + 1, ".") || IsToken(t, a + 1, "->")) &&
        t[a + 2].kind == SToken::Ident) {
      FieldNumbers(f, t[a + 2].text, out);
      return;
    }
    for (size_t k = a; k < b; ++k) {
      if (IsToken(t, k, "[")) {
        k = PastClosingBracket(t, k) - 1;
        continue;
      }
      if (t[k].kind == SToken::Literal) return;
      if (t[k].kind == SToken::Punct && !kPassing.count(t[k].text)) return;
      if (IsToken(t, k, "(") && k > a && t[k - 1].kind == SToken::Ident &&
          t[k - 1].text != "static_cast" && t[k - 1].text.find("INT") == std::string::npos)
        return;
    }
    for (size_t k = a; k < b; ++k) {
      if (IsToken(t, k, "[")) {
        k = PastClosingBracket(t, k) - 1;
      } else if (t[k].value) {
        out.insert(*t[k].value);
      } else if (t[k].kind == SToken::Ident) {
        const auto [g, entries] = Constant(f, t[k].text);
        if (entries && (entries->size() == 1 || IsToken(t, k + 1, "[")))
          ConstantNumbers(f, t[k].text, out, depth);
      }
    }
  }

  // entry.field: the entries of that field in the file's constant tables.
  void FieldNumbers(size_t f, const std::string& field, std::set<long long>& out) const {
    const SSourceFile& file = *m_files[f];
    for (const auto& [type, rows] : file.tables) {
      const auto& names = m_fields.at(type);
      const auto it = std::find(names.begin(), names.end(), field);
      if (it == names.end()) continue;
      const size_t place = static_cast<size_t>(it - names.begin());
      for (const auto& row : rows) {
        if (place < row.size()) NumbersOf(f, row[place].first, row[place].second, out);
      }
    }
  }

  void CollectNumbers(size_t f) {
    const SSourceFile& file = *m_files[f];
    const auto& t = file.tokens;
    std::set<size_t> definitionNames;
    for (const auto& d : file.definitions) definitionNames.insert(d.name);
    std::set<long long> numbers;
    for (size_t i = 0; i + 1 < t.size(); ++i) {
      if (IsToken(t, i, "for") &&
          IsToken(t, i + 1, "(")) {  // for (UINT id : kTexts) LoadResText(id);
        const auto [element, at] = RangeForParts(t, i + 1);
        if (element.empty()) continue;
        const size_t close = PastClosingBracket(t, i + 1);
        const size_t end =
            IsToken(t, close, "{") ? PastClosingBracket(t, close) : std::min(t.size(), close + 40);
        if (!PassesOn(f, close, end, element)) continue;
        if (IsToken(t, at, "{"))
          NumbersOf(f, at + 1, PastClosingBracket(t, at) - 1, numbers);
        else if (at + 2 == close && t[at].kind == SToken::Ident)
          ConstantNumbers(f, t[at].text, numbers, 0);
        continue;
      }
      if (definitionNames.count(i)) continue;
      const auto loaders = Called(f, i);
      if (loaders.empty()) continue;
      const auto args = BracketArguments(t, i + 1);
      for (const STextLoader* loader : loaders) {
        const auto [a, b] = args[loader->argument];
        if (!loader->list) {
          NumbersOf(f, a, b, numbers);
        } else if (IsToken(t, a, "{"))
          NumbersOf(f, a + 1, b - 1, numbers);
        else if (b == a + 1 && t[a].kind == SToken::Ident)
          ConstantNumbers(f, t[a].text, numbers, 0);
      }
    }
    // Number 0 stands for "no text" wherever a text number is optional.
    numbers.erase(0);
    for (long long number : numbers) m_numbers[number].insert(file.path.filename().string());
  }

  std::vector<std::unique_ptr<SSourceFile>> m_files;
  std::map<std::string, std::set<std::string>> m_bases;
  StructFieldMap m_fields;
  TextLoaderMap m_global;
  std::vector<TextLoaderMap> m_local;
  mutable std::vector<std::map<std::string, bool>> m_loadedMembers;
  std::map<long long, std::set<std::string>> m_numbers;
};

CTextNumberScan::CTextNumberScan(const fs::path& root, const std::vector<std::string>& folders)
    : m_impl(std::make_unique<SImpl>(root, folders)) {
  m_numbers = m_impl->m_numbers;
}

CTextNumberScan::~CTextNumberScan() = default;

size_t CTextNumberScan::FileCount() const { return m_impl->m_files.size(); }

bool CTextNumberScan::IsLoader(const std::string& name) const {
  return m_impl->m_global.count(name) != 0;
}
