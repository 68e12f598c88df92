#pragma once
// A font as the windows keep it in their profile sections, field by field as the window system
// the station was written for describes a logical font. The window model builds its fonts from
// this record.

#include "platform/base/String.h"

struct LogFontRecord {
  static constexpr int kMaxFaceNameChars = 31;

  int lfHeight = 0;  // negative: the character height in pixels; positive: the cell height
  int lfWidth = 0;
  int lfEscapement = 0;
  int lfOrientation = 0;
  int lfWeight = 0;  // 400 normal, 700 bold
  unsigned char lfItalic = 0;
  unsigned char lfUnderline = 0;
  unsigned char lfStrikeOut = 0;
  unsigned char lfCharSet = 0;
  unsigned char lfOutPrecision = 0;
  unsigned char lfClipPrecision = 0;
  unsigned char lfQuality = 0;
  unsigned char lfPitchAndFamily = 0;
  CString lfFaceName;  // at most kMaxFaceNameChars characters

  friend bool operator==(const LogFontRecord&, const LogFontRecord&) = default;
};
