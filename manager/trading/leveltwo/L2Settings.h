#pragma once
// SL2Settings: what a level 2 window keeps in its section "LevelTwo-%d": the books it shows, the
// row order and filters, the local price scale and the order-entry defaults, with the symbol it
// showed last. A section with "-0" in its name holds the defaults of new windows and lives in
// ".\$OrvDef.ini"; every other one lives in the layout file.
//
// Values are read and written through one table of keys; numbers are parsed in the C locale,
// whatever the process's locale, and a text that is no number keeps the default.

#include "platform/base/String.h"

struct SL2Settings {
  bool showLevel2 = true;
  bool showSeconds = false;
  bool secondSort = false;
  bool filterOddLot = false;
  bool entireBook = true;
  bool totalView = true;
  bool bookFilters = false;
  // The books of the "Books" and "BooksTwo" values the window uses.
  bool bookArca = true;
  bool bookNyse = true;
  bool bookAttn = true;
  bool bookAmex = true;
  bool bookNoci = true;
  bool bookBats = true;
  CString localPrec;
  int qtyToOpen = 100;
  CString defAcct;
  CString defDest;
  CString symbol;

  // The precision LocalPrec stands for: 2 to 6 (a text that is no number: 2).
  int LocalPrecision() const;
  void Read(const CString& file, const CString& section);
  void Write(const CString& file, const CString& section) const;
  // The file a section lives in.
  static CString FileOf(const CString& section, const CString& layoutFile);
};
