#pragma once
// Names of the protocol's enumerations, for logs and displays. Each returns a constant text in
// static storage that the caller must not free; a value outside the table (any negative value
// included) gives "Unknown". The names are the constants' own names, with the few that are not
// C++ identifiers spelt as the protocol has them ("52WeekHigh").

#include "utility/MsgEnums.h"

const char* ToString(MsgTypes value);
const char* ToString(MsgTags value);
const char* ToString(MsgReasons value);
const char* ToString(MsgRejectReasons value);
const char* ToString(OrderStatus value);
const char* ToString(ProcessTypes value);
const char* ToString(MsgListTypes value);
const char* ToString(QuoteSources value);
const char* ToString(StatusRejectKinds value);
const char* ToString(LinkStates value);
const char* ToString(ConnectionStates value);
const char* ToString(ProcessCommands value);
// The name of a price type; the order's price text is the longer ToString in OrderText.h.
const char* ToString(PriceTypes value);
