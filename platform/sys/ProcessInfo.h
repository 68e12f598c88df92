#pragma once
// Facts about this process and the machine it runs on. Each gives an empty text when the system
// cannot tell.

#include "platform/base/String.h"
#include "platform/base/Types.h"

DWORD GetCurrentProcessId();
CString GetHostName();
// The current working folder, absolute, without a trailing '/'.
CString GetCurrentFolder();
// The absolute path of the running program's executable.
CString GetProgramPath();
// The folder of the running program's executable, without a trailing '/'.
CString GetProgramFolder();
// The login name of the user the process runs as; the numeric user id when it has no name.
CString GetUserName();
