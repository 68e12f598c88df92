/*
 * Supplies the shared empty CString for unset texts, built on first use.
 */
#include "msglib/marketdata/CompactText.h"

const CString& CCompactText::EmptyText() {
  static const CString empty;
  return empty;
}
