/*
 * Formats the number as plain decimal text and passes on the string write's own result.
 */
#include "utility/ProfileInt.h"

#include "platform/base/Numbers.h"
#include "platform/profile/Profile.h"

bool WritePrivateProfileInt(const char* section, const char* key, int value, const char* file) {
  return WritePrivateProfileString(section, key, FormatC("%d", value).c_str(), file);
}
