#pragma once
// The system's non-client metrics record (SystemParametersInfo(SPI_GETNONCLIENTMETRICS)).

#include "platform/ui/draw/GdiTable.h"

struct NONCLIENTMETRICS {
  UINT cbSize = 344;
  int iBorderWidth = 0;
  int iScrollWidth = 0;
  int iScrollHeight = 0;
  int iCaptionWidth = 0;
  int iCaptionHeight = 0;
  LOGFONT lfCaptionFont;
  int iSmCaptionWidth = 0;
  int iSmCaptionHeight = 0;
  LOGFONT lfSmCaptionFont;
  int iMenuWidth = 0;
  int iMenuHeight = 0;
  LOGFONT lfMenuFont;
  LOGFONT lfStatusFont;
  LOGFONT lfMessageFont;
  int iPaddedBorderWidth = 0;
};
// The size callers pass for the record without its last field.
constexpr UINT kNonClientMetricsShortSize = 340;
static_assert(sizeof(NONCLIENTMETRICS) == 344, "the record's size is part of its contract");
