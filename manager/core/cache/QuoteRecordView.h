#pragma once
// What the session services read of a cache quote record, taken from the record in one place so
// that every host (the central object's, the cache's own) answers the services alike. The
// record's two free values are the round lot and the default lot size the order windows step
// by, and its two free texts the per-symbol texts they use (the second is the symbol's own
// destination).

#include "manager/core/services/ServiceHost.h"

class CQuoteInfo;

// An empty view (no record) for null.
SQuoteRecordView QuoteRecordViewOf(const CQuoteInfo* record);
