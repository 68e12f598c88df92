/*
 * Formats an order's summary from its own log text, outside the header, which only
 * forward-declares COrderMsg.
 */
#include "manager/core/services/ServiceHost.h"

#include "msglib/orders/OrderMsg.h"

CString CServiceHost::FormatOrderSummary(const COrderMsg& order) const {
  return order.FormatLog(false);
}
