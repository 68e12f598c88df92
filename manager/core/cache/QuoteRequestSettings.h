#pragma once
// The parts of a quote request that the station's settings decide, set alike by every window
// that asks for quotes.

#include "msglib/marketdata/QuoteRqstMsg.h"

// "UseClosePrice" of [General]: the server answers with the close price in place of the last
// trade. Only bit 0 is this setting's; the request's other instructions stay.
inline void ApplyClosePriceSetting(CQuoteRqstMsg& request, bool useClosePrice) {
  request.SpecialInst = useClosePrice ? (request.SpecialInst | 1) : (request.SpecialInst & ~1);
}
