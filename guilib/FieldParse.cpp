/*
 * Reads one tag=value field and reports its length, so callers can step through a text.
 */
#include "guilib/FieldParse.h"

#include <cstring>

int OrvGuiFieldParse(const char* text, int& tag, CString& value, int maxValue) {
  if (!text || !*text) return 0;
  int digits = 0;
  int number = 0;
  while (text[digits] >= '0' && text[digits] <= '9') {
    // The six-digit cap also keeps `number` well inside an int.
    if (++digits > 6) return -1;
    number = number * 10 + (text[digits - 1] - '0');
  }
  if (digits == 0 || text[digits] != '=') return -1;
  const char* start = text + digits + 1;
  const char* end = std::strchr(start, '~');
  if (!end) return -1;
  const long length = end - start;
  long characters = 0;  // UTF-8 continuation bytes don't start a character
  // The limit counts characters, but the copy and the result count bytes: "1=é~" holds one
  // character and returns 5.
  for (const char* c = start; c < end; ++c)
    characters += (static_cast<unsigned char>(*c) & 0xC0) != 0x80;
  if (characters < 1 || characters > maxValue) return -1;
  tag = number;
  value = CString(start, static_cast<int>(length));
  return static_cast<int>(end + 1 - text);
}
