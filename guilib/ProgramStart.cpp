/*
 * Splits a command line into words for a child process, and writes lists of names to temporary
 * files. StartApp checks the length, splits with SplitCommandLine and hands the words to
 * StartChildProcess. The two Create functions differ in where their names come from and in the
 * prefix; both return what WriteNameFile gives them, and nothing here deletes the file afterwards.
 */
#include "guilib/ProgramStart.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/sys/ChildProcess.h"

namespace {

std::string TemporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  if (folder && *folder && std::filesystem::is_directory(folder)) return folder;
  return "/tmp";
}

// A new file that nobody else can have made or read, holding the names one a line.
CString WriteNameFile(const char* prefix, const CStringList& names) {
  // mkstemp replaces the six X in place, so afterwards `path` holds the real name that is
  // returned.
  std::string path = TemporaryFolder() + "/" + prefix + "XXXXXX";
  // mkstemp creates the file exclusively with mode 0600.
  const int fd = ::mkstemp(path.data());
  if (fd < 0) return {};
  std::FILE* file = ::fdopen(fd, "w");
  if (!file) {
    ::close(fd);
    return CString(path);
  }
  for (const CString& name : names) {
    if (!name.IsEmpty()) std::fprintf(file, "%s\n", name.GetString());
  }
  std::fclose(file);
  return CString(path);
}

}  // namespace

std::vector<CString> SplitCommandLine(const CString& commandLine) {
  std::vector<CString> words;
  std::string word;
  // Kept apart from `word` being non-empty, because a pair of quotes alone is a word too: `a "" b`
  // gives three words, the middle one empty.
  bool inWord = false;
  bool quoted = false;
  for (char c : commandLine.Str()) {
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (inWord) words.emplace_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.emplace_back(word);
  return words;
}

DWORD StartApp(const CString& commandLine, bool minimised) {
  if (commandLine.GetLength() > kMaxStartCommandLine) return 0;
  const std::vector<CString> argv = SplitCommandLine(commandLine);
  if (argv.empty()) return 0;
  ChildProcessOptions options;
  options.minimised = minimised;
  return StartChildProcess(argv, options);
}

CString CreateAcctFile(const std::map<CString, std::unique_ptr<CAcctItem>>& accounts) {
  CStringList names;
  for (const auto& entry : accounts) names.AddTail(entry.first);
  return WriteNameFile("Acc", names);
}

CString CreateAcctDestFile(const CStringList& lines, bool accounts) {
  return WriteNameFile(accounts ? "Acc" : "Des", lines);
}
