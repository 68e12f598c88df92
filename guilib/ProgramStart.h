#pragma once
// Starting another program of the family from its command line, and the temporary files of
// account or destination names handed to it.

#include <map>
#include <memory>
#include <vector>

#include "platform/base/String.h"
#include "platform/base/Types.h"

class CAcctItem;

// Command lines longer than this are refused rather than cut: a cut line would start the
// program with a wrong last argument.
constexpr int kMaxStartCommandLine = 255;

// Starts the program that the first word of `commandLine` names, with the other words as its
// arguments; blanks inside double quotes belong to the word. The words go to the program as
// they are, never through a shell. Returns the new process's id; 0 when the line is empty, too
// long, or the program cannot be started.
DWORD StartApp(const CString& commandLine, bool minimised);
// The words of a command line, as StartApp passes them.
std::vector<CString> SplitCommandLine(const CString& commandLine);

// Writes the account names (the map's keys, in order), one a line, into a new file of the
// user's temporary folder and returns its path; the caller owns the file. The file is made
// anew under an unpredictable name ("Acc" and six characters) that only the user can read, so
// no other user can read the names or slip a file of their own in its place. Empty when no
// file could be made.
CString CreateAcctFile(const std::map<CString, std::unique_ptr<CAcctItem>>& accounts);
// The same for a list of account ("Acc") or destination ("Des") names; empty names are left out.
CString CreateAcctDestFile(const CStringList& lines, bool accounts);
