#pragma once
// The date-time picker of the dialogs: the platform's, under the library's name.

#include "platform/ui/wrappers/DateTimeCtrl.h"

class COrvDateTimeCtrl : public CDateTimeCtrl {
  DECLARE_DYNAMIC(COrvDateTimeCtrl)
};
