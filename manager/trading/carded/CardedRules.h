#pragma once
// What the carded trade-entry window decides without a window: the checks of a keyed-in trade,
// the contra as the order server takes it, and the trade-maintenance request that books it.

#include <vector>

#include "platform/base/String.h"
#include "platform/base/Types.h"

class CTradeMaintRqstMsg;

namespace carded {

// The form's texts as the clerk typed them.
struct STradeEntry {
  CString side;
  CString quantity;
  CString symbol;
  CString price;
  CString account;
  CString contra;
  CString acronym;
};

// The fields the checks name, so the window can give the faulty one the focus.
enum class Field { None, Side, Quantity, Symbol, Price, Account };

struct SFault {
  UINT text = 0;
  Field field = Field::None;
};

// The quantity's leading number ("12abc" is 12); 0 when it starts with no digit.
int QuantityOf(const CString& text);
// The first failing check in the form's order: side, quantity, symbol, price, account.
SFault FirstFault(const STradeEntry& entry);
// "L/R" becomes "L,L,R,R", an empty part a single blank; a contra without "/" stays as it is.
CString FormatContra(const CString& text);
// The request that books the entry: an added, cleared limit trade for the day, its execution
// price the limit price, both times `now` ("YYYYMMDDhhmmss"). `sideCode` comes from the side
// word, `dest` is the booking destination.
void BuildTradeRequest(const STradeEntry& entry, char sideCode, const CString& now,
                       const CString& dest, CTradeMaintRqstMsg& request);

// One entry of a symbol or contra list file; a favourite shows in the window's quick picks.
struct SListEntry {
  CString text;
  bool favourite = false;
  friend bool operator==(const SListEntry&, const SListEntry&) = default;
};

// The two list files, in the working folder.
constexpr char kSymbolListFile[] = ".\\$OrvCteSym.dat";
constexpr char kContraListFile[] = ".\\$OrvCteContra.dat";
// The longest line a list file holds; a longer one is skipped.
constexpr int kLongestListLine = 511;

// The entries of a list file's lines: "text,flag" (any flag but 0 a favourite). An empty line,
// one without a comma or a number after it, and one longer than kLongestListLine are skipped and
// counted in `skipped`.
std::vector<SListEntry> ParseListLines(const std::vector<CString>& lines, int* skipped);
// "%s,%d" per entry.
std::vector<CString> FormatListLines(const std::vector<SListEntry>& entries);
// The list file read (none when it can't be read) and written (UTF-16 with a byte-order mark,
// CR LF; the old file stays whole when the write fails).
bool ReadListFile(const char* path, std::vector<SListEntry>& entries, int* skipped);
bool WriteListFile(const char* path, const std::vector<SListEntry>& entries);

// The saved "Acronym": every acronym followed by a comma ("A,B,"); and its tokens back.
CString JoinAcronyms(const std::vector<CString>& acronyms);
std::vector<CString> SplitAcronyms(const CString& text);

}  // namespace carded
