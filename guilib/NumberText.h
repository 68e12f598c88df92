#pragma once
// Numbers, prices, sizes, dates and times as the trading windows show them, and the prices a
// user types read back. Each call reads the user's display separators (decimal sign and
// thousands separator) afresh; the C library's locale is never consulted, so a worker thread or
// a German process locale changes nothing. Prices may be typed as decimals ("10.25"), fractions
// ("10 1/4", "3/8"), market words ("MKT") or a reference to a market value ("(Bid) + .05").

#include "platform/base/String.h"

// "%.10lg" of the value moved 1e-15 away from zero, so that 0.0049999999 typed as 0.005 comes
// back as 0.005 (zero stays 0); with `group` the user's thousands separator and decimal sign are
// used, without it the text has a decimal point, as settings files keep it.
CString DoubleToString(double value, bool group);

// "%.*lf" of the value; a negative value between parentheses when `parentheses`. With
// `trimZeros` six decimals are printed and trailing zeros cut down to `decimals`.
CString QuoteToString(double value, bool unused1, int decimals, int unused2, bool parentheses,
                      bool trimZeros);
// A quote size in shares shown in round lots of 100: "3" for 300, "250*" for an odd 250.
CString ConvertSize(int size, bool inHundreds, bool forceHundreds);
// "5s" for 500 (round lots with an s), "550" for an odd size.
CString ConvertSizeWithS(int size);
// "(5)" for -5.
CString FormatInteger(int value);
CString FormatQty(int qty, bool separators, bool parentheses);
// Always grouped; at `threshold` and above (when abbreviating) in whole thousands with "k".
CString FormatVolume(unsigned int volume, bool abbreviate, unsigned int threshold);
// "($1,234.50)" for -1234.5 with the dollar sign and cents.
CString FormatCurrency(double amount, bool dollarSign, bool cents);

// A typed price: 0 for an empty text or a word, -1 for a malformed fraction ("/8", "1 2",
// "1/0"), otherwise the decimal or fraction value.
double StringToDouble(const CString& text);
// A market word, a reference price, or a number above zero (zero too when `zeroAllowed`).
bool IsValidPrice(const CString& text, bool zeroAllowed);
// "(Bid) - .05" -> "(Bid)" and -0.05; a text without "(" is all base with increment 0.
void ParsePriceStr(const CString& text, CString& base, double& increment);
// "(Bid) + .05" of "(Bid)" and 0.05; the base alone for an increment of 0.
CString PriceAndIncToStr(const CString& base, double increment);
// A price text stepped by `change`: a reference price ("(Bid) + .05") by its offset, a number
// by its value, no lower than `minimum` unless negatives are allowed. False (the text kept) for
// a number when editing is not allowed.
bool StepPriceText(CString& text, double change, bool allowEdit, bool negative, double minimum);

// The value as DoubleToString prints it without separators, with the user's decimal sign: the
// form a price edit shows and StringToDouble reads back.
CString DoubleToDisplayString(double value);

// The decimal number at the start of a text written with the user's decimal sign (0 when there
// is none), as an edit of decimal numbers reads its text.
double DisplayTextToDouble(const CString& text);

// "12/31/15" of a server date "20151231" or moment "20151231093000"; empty for another length
// and for a year before 1900, a month outside 1-12 or a day outside 1-31. A day past the end of
// its month rolls into the next ("20150431" is "05/01/15").
CString ToDateDisplayGui(const CString& text);
// "20151231000000" of "12/31/15"; empty unless the text has exactly 8 characters.
CString FromDateDisplayGui(const CString& text);
// "09:30:05" of "093005" or of the time part of "20151231093005"; empty for other lengths.
CString ToTimeDisplayGui(const CString& text);
