#pragma once
// The short texts that order logs, monitors and tickets show for the codes of an order, and a
// few of them back into codes. The texts are fixed English literals, the same on every station.
// Functions returning const char* give constant texts in static storage; the others new texts.

#include "platform/base/String.h"
#include "utility/MsgEnums.h"

// A number with `digits` significant digits ("%.*lg"). Non-zero values gain 1e-15 first, so
// that 2.675 reads 2.68 and 0.1 + 0.2 reads 0.3; zero, minus zero included, reads 0.
// `unusedFlag` is kept for callers that pass it and changes nothing.
CString ToString(double value, bool unusedFlag, int digits);

// The price text of an order: "MKT", "12.5 STP 12.6", "PEG MKT+0.01 LMT 20" ... with
// " D:<discretion>" appended when there is a discretion amount. Numbers have 10 digits.
// `orderFlags` bit 0x20000 marks a trailing stop, bit 0x4 a synthetic stop; `triggerPrice` is
// the trailing stop's current trigger.
CString ToString(PriceTypes priceType, double lmtPrice, double stpPrice, bool unusedFlag,
                 double discretion, double pegDiff, const char* execInst, int orderFlags,
                 double trailAmt, double trailInc, double triggerPrice);

// "DAY", "GTC", "IOC" ... for a time-in-force letter; "NOW" when bit 0x1 of `flags` or bit 0x4
// of `flags2` is set, else "CHXP" when bit 0x80 of either is; "???" for an unknown letter.
const char* TifCodeToString(char tif, int flags, int flags2);
// The letter of an exact time-in-force text ("DAY" -> 'D'); '?' for anything else.
char TifStringToCode(const char* text);

// "AON DNI DNR NOT HELD", the words of the letters G, E, F and 1 that `execInst` holds, always
// in that order; other letters are ignored, and null or empty gives empty text.
CString ExecInstCodeToString(const char* execInst);

// "BUY", "SELL", "SSHRT", "BUY CVR", "SSHRT EX", "BUY-", "SELL+"; "???" for another letter.
const char* OrderSideCodeToString(char side);
// "BOT", "SLD", "SLD SHRT", "BOT CVR", "SLD SHRT EX", "BOT-", "SLD+"; "???" for another letter.
const char* TradeSideCodeToString(char side);

// "IBM JAN-24 150 CALL" from the root, the expiry date (YYYYMMDD), the strike and the put or
// call letter ('P' puts, anything else calls). `fallback` (null reads as empty) when there is no
// root or no letter; "???" when the date is not 8 digits with a month from 01 to 12.
CString OptionsSymDesc(const char* root, const char* expiryDate, const char* fallback,
                       double strike, char putCall);

// The regulatory fee of a sale: quantity x price x rate / 1000000, rounded up to the cent;
// `rate` is the fee per million of trade value. 0 for the buying sides 'B' and 'M' and for a
// rate of 0.
double ComputeSecFee(char side, int qty, double price, double rate);
