/*
 * Supplies the runtime class information for the date-time picker, which adds no behaviour.
 */
#include "guilib/OrvDateTimeCtrl.h"

IMPLEMENT_DYNAMIC(COrvDateTimeCtrl, CDateTimeCtrl)
