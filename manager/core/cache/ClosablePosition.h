#pragma once
// SClosablePosition: what closing a position reads of it: its symbol, class, account and net
// quantity (positive long, negative short).

#include "platform/base/String.h"

struct SClosablePosition {
  CString Sym;
  char Instrument = 'E';
  CString Acct;
  int Position = 0;
};
