#pragma once
// The integer counterpart of the platform's profile string write.

// Writes `value` as a decimal text under section and key of the INI file; true when written.
bool WritePrivateProfileInt(const char* section, const char* key, int value, const char* file);
