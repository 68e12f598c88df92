#pragma once
// The answer to a local program that asks for the station's positions: every cached position of
// every account written to a file of the program's user alone, whose path the answer carries.

#include "platform/base/String.h"

class CDataSocket;
class CGlobal;
class CPositionRqstMsg;

// Answers `request` on `connection` with a position reply of reason "File" naming the file; the
// name is empty when there are no positions or the file could not be written (the user is
// told). The file's path; empty when none was written.
CString ReplyPositionFile(CGlobal& global, CPositionRqstMsg& request, CDataSocket* connection);
