#pragma once
// The hot keys: one key with modifiers bound to an order (side, symbol, quantity, prices,
// account, destination, time in force) or to a window action. The rows live in the UTF-16 file
// ".\$OrvHotKey.dat", one CHotKeyRow a line; CHotKeyTable (CGlobal::HotKeys) holds them, turns
// them into the key translations every frame uses and answers the order windows' questions.
//
// How an order window uses it, in its command handler (GUI thread only):
//
//   CHotKeyTable& keys = TheGlobal().HotKeys;
//   if (keys.IsHotKeyCommand(id)) {             // the key loads the order into the ticket
//     if (const CHotKeyRow* row = keys.FindRow(id)) LoadTicket(*row);
//   } else if (keys.IsAltHotKeyCommand(id)) {   // the key sends the order at once
//     if (const CHotKeyRow* row = keys.FindRow(id - CHotKeyTable::kAltOffset)) Send(*row);
//   }
//
// A row pointer is good for the one command: the settings sheet's OK reloads the rows.
// Category 4 rows are order keys (Action 1-8, 57, 64: the side), category 3 window keys.
// Text fields may hold the marker texts 6101 (the window's current value) and 2600 (its
// default) in the user's language; MarkerCurrent()/MarkerDefault() give them.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/base/String.h"
#include "platform/profile/FileReplace.h"
#include "platform/ui/core/Accelerators.h"

class CHotKeyRow {
 public:
  static constexpr int kCategoryWindow = 3;
  static constexpr int kCategoryOrder = 4;
  // Quantity's special values.
  static constexpr int kQtyText4448 = -1;
  static constexpr int kQtyDefault = -2;
  static constexpr int kQtyCurrent = -3;
  static constexpr int kQtyText6102 = -4;
  static constexpr int kQtyQuarterPos = -5;

  CHotKeyRow() = default;
  CHotKeyRow(const CHotKeyRow&) = default;
  CHotKeyRow& operator=(const CHotKeyRow&) = default;
  CHotKeyRow(CHotKeyRow&&) = default;
  CHotKeyRow& operator=(CHotKeyRow&&) = default;
  virtual ~CHotKeyRow() = default;

  void Reset() { *this = CHotKeyRow(); }
  // Reads the fields of one line ("tag=value~" in any order) over the current values; stops at
  // the first malformed field, keeping those before it. True when the whole line was read.
  // Numbers are read in the C locale, whatever the process locale.
  bool FromString(const char* line);
  // The whole row, tags in the file's fixed order (24 first, texts only when not empty), with
  // no line break and no length limit.
  CString ToString() const;
  bool IsOrderKey() const { return Category == kCategoryOrder; }

  bool FormatMark = false;       // 24: written by this program (older files lack it)
  std::int16_t CommandId = 0;    // 1: 11000-12999 once saved by the page
  std::int16_t KeyCode = 0;      // 2: virtual-key code, 0 no key
  std::int16_t Modifiers = 0;    // 3: 1 Shift, 2 Ctrl, 4 Alt
  int Quantity = 0;              // 5: above 0 a number, else the kQty* values
  int Category = 0;              // 13: 3 window key, 4 order key
  int Action = 0;                // 4: the side or window action (CCodeTexts::HotkeyActionToText)
  int ExecStyle = 0;             // 14: 0 follow the table's Mode, 1 send, 2 and 3 load
  int Spare = 0;                 // 16: carried through unchanged
  int OrderType = 0;             // 9: 0 none, 1-9 the order-type texts
  int SecondQuantity = -2;       // 17: above 0 a number; -2 default, -3 current, -1 text 4449
  int RepeatCount = 0;           // 22: orders a press sends, 1-100 (read as at least 1)
  double PriceOffset = 0;        // 8: added to PriceBase
  double SecondPriceOffset = 0;  // 19: added to SecondPriceBase
  double DecimalValue = 0;       // 20
  CString Symbol;                // 6: trimmed; marker 6101 the window's current symbol
  CString PriceBase;             // 7: a price, or a market word in parentheses
  CString SecondPriceBase;       // 18
  CString Destination;           // 11: a route, "SWIPE", or a marker
  CString Account;               // 10
  CString TimeInForce;           // 12
  CString Currency;              // 23
  CString UpperCode;             // 15
  CString Label;                 // 21: shown in lists and on hot-key buttons
};

class CHotKeyTable {
 public:
  static constexpr const char* kFileName = ".\\$OrvHotKey.dat";
  static constexpr const char* kTempFileName = ".\\$OrvHotKey.tmp";
  // Slots of the key-translation table; entries past them are left out.
  static constexpr int kMaxEntries = 2000;
  // The ids the page gives rows, and the distance from a primary id to its alternate id.
  static constexpr WORD kFirstCommandId = 11000;
  static constexpr WORD kLastCommandId = 12999;
  static constexpr WORD kAltOffset = 2000;
  // A line longer than this is skipped (and reported) by the file reader.
  static constexpr int kMaxLineLength = 1023;

  using RowList = std::vector<std::unique_ptr<CHotKeyRow>>;

  CHotKeyTable() = default;
  CHotKeyTable(const CHotKeyTable&) = delete;
  CHotKeyTable& operator=(const CHotKeyTable&) = delete;
  virtual ~CHotKeyTable();

  // The marker texts of the user's language (texts 6101 and 2600).
  static CString MarkerCurrent();
  static CString MarkerDefault();

  // Reads a hot-key file (UTF-16 as the station writes it; UTF-8 accepted) into `rows`:
  // comments ('*') and blank lines skipped, leading blanks passed over, lines longer than
  // kMaxLineLength skipped and counted in `skippedLines`, and with `skipMarketPrices` rows
  // priced from a market word ("(...)") left out. False when the file can't be read (`rows`
  // then empty; a missing file is not reported, others are).
  static bool ReadFile(const char* path, bool skipMarketPrices, std::vector<CHotKeyRow>& rows,
                       int* skippedLines = nullptr);
  // Replaces `path` crash-safely with `header` lines then one line per row. False, with the
  // reason, when it could not be written; the old file is then untouched.
  static bool WriteFile(const char* path, const std::vector<CString>& header,
                        std::span<const CHotKeyRow> rows, CString* error = nullptr);

  void ClearRows();
  // ClearRows, then the rows of kFileName. A missing file leaves the table empty.
  void LoadFile(bool skipMarketPrices);
  // Appends a copy; the command lookup follows.
  void AddRow(const CHotKeyRow& row);
  const RowList& GetRows() const { return m_rows; }

  // With `build` false: clears the rows, empties both ranges and makes a handle of `fixed`
  // alone. With `build` true: loads the file and builds `fixed` followed by one entry per row
  // (and an override entry per order row, see below), at most kMaxEntries in all; the ranges
  // follow the commands given. The old handle is destroyed. Entry of a row: ExecStyle 1, or 0
  // with Mode 1, gives CommandId + kAltOffset (alternate range); otherwise CommandId (primary).
  // Override entry of an order row with ExecStyle 0 whose modifiers lack ToggleModifier: the
  // same key with ToggleModifier, in the other range (Mode 1 primary, Mode 2 alternate, Mode 3
  // none).
  void BuildAccelerators(bool build, bool skipMarketPrices, std::span<const ACCEL> fixed = {});
  HACCEL GetAccelerators() const { return m_accelerators; }
  // Takes over `table` (destroying the handle held before).
  void SetAccelerators(HACCEL table);
  // The entries of the last build, kMaxEntries long, unused ones zero.
  const std::vector<ACCEL>& GetEntries() const { return m_entries; }

  // The first row with this command id, or null; constant time.
  const CHotKeyRow* FindRow(WORD commandId) const;
  bool IsHotKeyCommand(WORD id) const { return m_primaryLow <= id && id <= m_primaryHigh; }
  bool IsAltHotKeyCommand(WORD id) const { return m_altLow <= id && id <= m_altHigh; }
  // The row a command of either range stands for; null for any other command.
  const CHotKeyRow* FindCommandRow(WORD id) const;

  // 1 Ctrl, 2 Shift, 3 Alt; -1 when no override modifier is set.
  int GetToggleModifierIndex() const;
  // 2 Shift, 3 Alt, anything else Ctrl.
  void SetToggleModifierIndex(int index);

  // The page's temporary file: WriteTempFile writes it (and remembers that this run wrote it);
  // CommitFile moves it over kFileName only when it was written since the last ForgetTempFile
  // and is still as written, so a stale file of an earlier run never replaces the user's.
  // Both false, with the reason, on failure.
  bool WriteTempFile(const std::vector<CString>& header, std::span<const CHotKeyRow> rows,
                     CString* error = nullptr);
  bool CommitFile(CString* error = nullptr);
  void ForgetTempFile();

  // Table-wide execution style for rows of ExecStyle 0: 1 send, 2 load, 3 load without override.
  int Mode = 0;
  // FSHIFT, FCONTROL or FALT: the modifier that flips a key between load and send.
  BYTE ToggleModifier = 0;

 private:
  void IndexRow(std::size_t index);

  RowList m_rows;
  // Row index by command id (-1 none), sized on the first row.
  std::vector<std::int32_t> m_rowById;
  WORD m_primaryLow = 16000;
  WORD m_primaryHigh = 0;
  WORD m_altLow = 16000;
  WORD m_altHigh = 0;
  HACCEL m_accelerators = nullptr;
  std::vector<ACCEL> m_entries = std::vector<ACCEL>(kMaxEntries, ACCEL{0, 0, 0});
  bool m_tempWritten = false;
  FileStamp m_tempStamp;
};

// What an order row asks of a window that sends it: the side its action gives (1-6 and 57 their
// own side; 7, 8 and 64 the side that reduces the position, a short sale when flat; else none)
// and its quantity (7 the whole position, 8 and quantity -4 half of it, 64 and -5 a quarter; a
// quantity of 0 or more itself, -1 the whole position, -2 the window's default, -3 the window's
// current quantity; none where the row leaves the quantity as it is).
namespace hotkeys {

char HotKeySide(int action, int position);

struct SHotKeyQuantitySources {
  int position = 0;
  std::function<int(int)> half;
  std::function<int(int)> quarter;
  std::function<int()> defaultQuantity;
  int formQuantity = 0;
};
std::optional<int> HotKeyQuantity(int action, int quantity, const SHotKeyQuantitySources& from);

}  // namespace hotkeys
