#pragma once
// Where a registry's last-subscriber-gone cancellations go. The program hosting a registry
// implements it: it builds the cancelling register message or quote request and sends it
// upstream (in the server programs by posting it to the main window as WM_APP+13).

#include "platform/base/String.h"

class CRegistrationUpstream {
 public:
  virtual ~CRegistrationUpstream() = default;
  // An object registration lost its last subscriber: a register message with Registering false,
  // the type in its type list and the name in its object list.
  virtual void CancelObjectRegistration(const CString& object, int msgType) = 0;
  // Quote names (symbol "@" suffix) that lost their last subscriber, in the order they went:
  // one quote request with Registering and SnapQuote false, each whole name added as a symbol
  // with an empty suffix.
  virtual void CancelQuoteRegistrations(const CStringList& quoteNames) = 0;
};
