/*
 * Scans C++ sources as text and reports the class members that hold record pointers or references.
 * In each .h or .cpp file it reads, comments and literals are blanked first, then one pass over
 * the characters cuts the rest into statements at braces and semicolons. A stack of open braces
 * tells whether the innermost one is a class body, and a statement ending directly in one is put
 * to the regex test. Blanking keeps length and newlines, so lines counted in the blanked code
 * match the file on disk.
 */
#include "manager/core/app/tests/RecordMemberScan.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

// The code of a file with its comments, texts and characters blanked out, lines kept.
std::string CodeOnly(const std::string& text) {
  std::string code = text;
  enum class In { Code, Line, Block, Text, Char } in = In::Code;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    const char next = i + 1 < code.size() ? code[i + 1] : '\0';
    switch (in) {
      case In::Code:
        if (c == '/' && next == '/') {
          in = In::Line;
        } else if (c == '/' && next == '*') {
          in = In::Block;
        } else if (c == '"') {
          in = In::Text;
          // The quotes themselves stay and the text between them is blanked, so a semicolon or
          // brace inside a string cannot end a statement.
          continue;
        } else if (c == '\'') {
          in = In::Char;
          continue;
        } else {
          continue;
        }
        break;
      case In::Line:
        if (c == '\n') {
          in = In::Code;
          continue;
        }
        break;
      case In::Block:
        if (c == '*' && next == '/') {
          // Both characters of the end mark go at once; the extra step keeps its slash from being
          // read as the start of another comment.
          code[i] = code[i + 1] = ' ';
          ++i;
          in = In::Code;
          continue;
        }
        break;
      case In::Text:
      case In::Char:
        if (c == '\\') {
          // The escaped character goes with its backslash, so an escaped quote does not end the
          // text: "a\"b" becomes two quotes with four blanks between them. An escaped newline
          // stays, to keep the line count.
          if (i + 1 < code.size() && code[i + 1] != '\n') code[i + 1] = ' ';
          code[i] = ' ';
          ++i;
          continue;
        }
        if (c == (in == In::Text ? '"' : '\'')) {
          in = In::Code;
          continue;
        }
        break;
    }
    if (c != '\n') code[i] = ' ';
  }
  return code;
}

bool IsSkipped(const std::string& relative, const std::vector<std::string>& skipped) {
  return std::any_of(skipped.begin(), skipped.end(), [&](const std::string& folder) {
    // The added slash limits the match to whole folder names: "core/app" skips core/app/x.h but
    // not core/apple/x.h.
    return relative.compare(0, folder.size() + 1, folder + "/") == 0;
  });
}

// A statement of a class body that declares a data member whose type is or holds a raw record
// pointer, or is a record reference: no parameter list before its initializer (unless in its type),
// no alias.
bool IsRecordMember(const std::string& statement) {
  static const std::regex kRecordPointer(
      R"(\b(CQuoteInfo|COrderUpdateItem|CAcctItem)\s*(const\s*)?\*)");
  // A function type names its result before its parameters: std::function<CQuoteInfo*(...)>.
  static const std::regex kFunctionType(
      R"(\b(CQuoteInfo|COrderUpdateItem|CAcctItem)\s*(const\s*)?\*\s*\()");
  static const std::regex kParametersInType(R"(<[^>]*\()");
  static const std::regex kAlias(R"(^\s*(using|typedef|friend)\b)");
  // A call in an initializer must not make a member look like a function: for "CQuoteInfo* m_quote
  // = Find(1)" the head ends before Find and has no parenthesis, while "CQuoteInfo* Find(int id)"
  // is turned away. Without "=" the head is the whole statement.
  const std::string head = statement.substr(0, statement.find('='));
  if (head.find('(') != std::string::npos && !std::regex_search(head, kParametersInType)) {
    return false;
  }
  // A reference member holds its record as long as a pointer does.
  static const std::regex kRecordReference(
      R"(^\s*(const\s+)?(CQuoteInfo|COrderUpdateItem|CAcctItem)\s*(const\s*)?&\s*\w+\s*;?\s*$)");
  if (std::regex_search(statement, kAlias)) return false;
  return (std::regex_search(statement, kRecordPointer) &&
          !std::regex_search(statement, kFunctionType)) ||
         std::regex_search(head, kRecordReference);
}

}  // namespace

std::vector<SRecordMember> FindRawRecordMembers(const std::filesystem::path& root,
                                                const std::vector<std::string>& folders,
                                                const std::vector<std::string>& skipped) {
  static const std::regex kClassHead(R"((^|[^\w])(class|struct|union)\s+\w+[^;{}()]*$)");
  static const std::regex kSpaces(R"(\s+)");
  // Labels have to be dropped because the alias and reference patterns are anchored at the start
  // of a statement and would not match behind "private:".
  static const std::regex kAccessLabel(R"(\s*(public|protected|private)\s*:)");
  std::vector<SRecordMember> found;
  for (const std::string& folder : folders) {
    // A folder that does not exist throws here, so a misspelt name cannot pass for a folder
    // without record members.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
      if (!entry.is_regular_file()) continue;
      const std::string extension = entry.path().extension().string();
      if (extension != ".h" && extension != ".cpp") continue;
      const std::string relative = entry.path().lexically_relative(root).generic_string();
      if (relative.find("/tests/") != std::string::npos || IsSkipped(relative, skipped)) continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      const std::string code = CodeOnly(text.str());
      // The kind of each open brace: a class body or anything else.
      std::vector<bool> classScopes;
      std::string statement;
      int line = 1;
      int statementLine = 1;
      const auto note = [&] {
        std::string shown = std::regex_replace(statement, kSpaces, " ");
        shown.erase(0, shown.find_first_not_of(' '));
        found.push_back({relative, statementLine, shown});
      };
      for (const char c : code) {
        if (c == '{' || c == '}' || c == ';') {
          // The innermost brace decides: a function body inside a class pushes false, which keeps
          // its locals out, and a class local to that function pushes true again.
          const bool inClass = !classScopes.empty() && classScopes.back();
          if (c == '{') {
            const bool classHead = std::regex_search(statement, kClassHead) &&
                                   statement.find("enum") == std::string::npos;
            // A member initialized in braces ends its declaration here.
            if (inClass && !classHead && IsRecordMember(statement)) note();
            classScopes.push_back(classHead);
          } else if (c == '}') {
            if (!classScopes.empty()) classScopes.pop_back();
          } else if (inClass && IsRecordMember(statement)) {
            note();
          }
          // A member noted at its opening brace is not noted twice, since the statement is empty
          // when the semicolon after the closing brace comes.
          statement.clear();
          continue;
        }
        if (c == '\n') ++line;
        // Taken at the first character that is not blank, so a declaration spread over several
        // lines is reported where it starts.
        if (statement.find_first_not_of(" \t\n") == std::string::npos && c != ' ' && c != '\t' &&
            c != '\n') {
          statementLine = line;
        }
        statement += c;
        // An access label starts no declaration.
        if (c == ':' && std::regex_match(statement, kAccessLabel)) statement.clear();
      }
    }
  }
  // Directory iteration has no set order; sorting keeps the result from depending on it.
  std::sort(found.begin(), found.end(), [](const SRecordMember& a, const SRecordMember& b) {
    return a.file != b.file ? a.file < b.file : a.line < b.line;
  });
  return found;
}
