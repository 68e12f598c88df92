#pragma once
// The station names its files the way its first home did: ".\$OrvValues.ini" is the file
// $OrvValues.ini in the working folder. Every file function of the profile layer takes names
// through this one mapping.

#include "platform/base/String.h"

// Backslashes become slashes and a leading ".\" or "./" (repeated or not) is dropped, so the
// name is relative to the working folder. Any other name, absolute or relative, is kept.
CString LocalFilePath(const char* stationName);

// The file part of a station path: what follows its last '\' or '/'.
CString FileNameOf(const CString& path);
