/*
 * Turns the lines of the hot-key file into rows, and the rows into the Windows accelerator table
 * whose commands tell an order window whether to load or send an order. BuildAccelerators drives
 * this: it reloads the rows, gives each entry a primary or alternate command id and widens the
 * matching id range. Later, FindCommandRow uses those ranges to get from a command back to its
 * row. Saving goes through a temporary file: WriteTempFile records the file's stamp, and
 * CommitFile renames the file into place only while that stamp still matches. The functions at the
 * end work out an order's side and quantity from the current position.
 */
#include "manager/core/session/HotKeyTable.h"

#include <cstdio>
#include <cstdlib>

#include "guilib/FieldParse.h"
#include "manager/core/services/CodeTexts.h"
#include "manager/core/session/HotKeyActionIds.h"
#include "platform/base/Numbers.h"
#include "platform/profile/LocalPath.h"
#include "platform/profile/Utf16TextReader.h"
#include "platform/profile/Utf16TextWriter.h"
#include "platform/res/ResourceModule.h"

namespace {

constexpr UINT kMarkerCurrentText = 6101;
constexpr UINT kMarkerDefaultText = 2600;
// An empty range has its low end at 16000 and its high end at 0, so no id passes the low <= id <=
// high test. The first id of a normal row, such as 11005, then becomes both ends through Widen.
constexpr WORD kEmptyLow = 16000;

// Nudges a double that lies on a rounding boundary of the fourth decimal upwards.
double ForFourDecimals(double value) { return value == 0 ? value : value + 1e-15; }

// Counts UTF-8 characters, not bytes: continuation bytes have the top bits 10 and are passed over.
// The two bytes C3 A9 (é) therefore count as one.
int CharacterCount(const CString& text) {
  int count = 0;
  for (const char* c = text.GetString(); *c; ++c)
    count += (static_cast<unsigned char>(*c) & 0xC0) != 0x80;
  return count;
}

// The row's bits differ from the Windows flags, so they are mapped one by one: Modifiers 3 becomes
// FSHIFT and FCONTROL together. FVIRTKEY makes Windows treat the entry's key as a virtual-key
// code, not a character.
BYTE AcceleratorFlags(const CHotKeyRow& row) {
  BYTE flags = FVIRTKEY | FNOINVERT;
  if (row.Modifiers & 2) flags |= FCONTROL;
  if (row.Modifiers & 1) flags |= FSHIFT;
  if (row.Modifiers & 4) flags |= FALT;
  return flags;
}

// The tags of a line's fields.
namespace HotKeyTag {
// These numbers are the file format, so a changed value makes existing files unreadable. ToString
// also writes the numeric fields' tags as plain digits in its format strings, which must stay in
// step with this list.
enum : int {
  kCommandId = 1,
  kKeyCode = 2,
  kModifiers = 3,
  kAction = 4,
  kQuantity = 5,
  kSymbol = 6,
  kPriceBase = 7,
  kPriceOffset = 8,
  kOrderType = 9,
  kAccount = 10,
  kDestination = 11,
  kTimeInForce = 12,
  kCategory = 13,
  kExecStyle = 14,
  kUpperCode = 15,
  kSpare = 16,
  kSecondQuantity = 17,
  kSecondPriceBase = 18,
  kSecondPriceOffset = 19,
  kDecimalValue = 20,
  kLabel = 21,
  kRepeatCount = 22,
  kCurrency = 23,
  kFormatMark = 24,
};
}  // namespace HotKeyTag

// The fields of a line and the members they read into.
const SRecordField<CHotKeyRow> kHotKeyFields[] = {
    {HotKeyTag::kCommandId, &CHotKeyRow::CommandId},
    {HotKeyTag::kKeyCode, &CHotKeyRow::KeyCode},
    {HotKeyTag::kModifiers, &CHotKeyRow::Modifiers},
    {HotKeyTag::kAction, &CHotKeyRow::Action},
    {HotKeyTag::kQuantity, &CHotKeyRow::Quantity},
    {HotKeyTag::kSymbol, &CHotKeyRow::Symbol},
    {HotKeyTag::kPriceBase, &CHotKeyRow::PriceBase},
    {HotKeyTag::kPriceOffset, &CHotKeyRow::PriceOffset},
    {HotKeyTag::kOrderType, &CHotKeyRow::OrderType},
    {HotKeyTag::kAccount, &CHotKeyRow::Account},
    {HotKeyTag::kDestination, &CHotKeyRow::Destination},
    {HotKeyTag::kTimeInForce, &CHotKeyRow::TimeInForce},
    {HotKeyTag::kCategory, &CHotKeyRow::Category},
    {HotKeyTag::kExecStyle, &CHotKeyRow::ExecStyle},
    {HotKeyTag::kUpperCode, &CHotKeyRow::UpperCode},
    {HotKeyTag::kSpare, &CHotKeyRow::Spare},
    {HotKeyTag::kSecondQuantity, &CHotKeyRow::SecondQuantity},
    {HotKeyTag::kSecondPriceBase, &CHotKeyRow::SecondPriceBase},
    {HotKeyTag::kSecondPriceOffset, &CHotKeyRow::SecondPriceOffset},
    {HotKeyTag::kDecimalValue, &CHotKeyRow::DecimalValue},
    {HotKeyTag::kLabel, &CHotKeyRow::Label},
    {HotKeyTag::kRepeatCount, &CHotKeyRow::RepeatCount},
    {HotKeyTag::kCurrency, &CHotKeyRow::Currency},
    {HotKeyTag::kFormatMark, &CHotKeyRow::FormatMark},
};

// Both tests are needed and must not become an else-if: the first id put into an empty range has
// to set the low and the high end.
void Widen(WORD& low, WORD& high, WORD id) {
  if (id < low) low = id;
  if (id > high) high = id;
}

}  // namespace

bool CHotKeyRow::FromString(const char* line) {
  const bool whole = OrvGuiForEachField(line, [&](int tag, const CString& value) {
    // A tag that isn't in the table is passed over without ending the read.
    if (const auto* field = FindRecordField<CHotKeyRow>(kHotKeyFields, tag)) {
      ReadRecordField(*this, field->member, value);
    }
  });
  // A missing, zero or negative count becomes 1, so a row read from a file stands for at least one
  // order.
  if (RepeatCount < 2) RepeatCount = 1;
  Symbol.Trim(" \t");
  // A row of an older file without a symbol acts on the window's current one.
  if (Symbol.IsEmpty() && !FormatMark) Symbol = CHotKeyTable::MarkerCurrent();
  return whole;
}

CString CHotKeyRow::ToString() const {
  CString line;
  // The format mark goes out on each row, whatever FormatMark holds. It lets FromString keep an
  // empty symbol empty instead of replacing it with the current-symbol marker.
  line.Format("24=1~1=%hd~2=%hd~3=%hd~", CommandId, KeyCode, Modifiers);
  line.AppendFormat("4=%d~5=%d~13=%d~14=%d~9=%d~", Action, Quantity, Category, ExecStyle,
                    OrderType);
  line.AppendFormat("8=%.4lf~19=%.4lf~", ForFourDecimals(PriceOffset),
                    ForFourDecimals(SecondPriceOffset));
  line.AppendFormat("16=%d~17=%d~", Spare, SecondQuantity);
  line.AppendFormat("20=%.4lf~22=%d~", ForFourDecimals(DecimalValue), RepeatCount);
  // Trimmed in a copy because the method is const; a symbol of blanks alone ends up empty and is
  // left out below.
  CString symbol = Symbol;
  symbol.Trim(" \t");
  const std::pair<int, const CString*> texts[] = {{HotKeyTag::kSymbol, &symbol},
                                                  {HotKeyTag::kPriceBase, &PriceBase},
                                                  {HotKeyTag::kSecondPriceBase, &SecondPriceBase},
                                                  {HotKeyTag::kDestination, &Destination},
                                                  {HotKeyTag::kAccount, &Account},
                                                  {HotKeyTag::kTimeInForce, &TimeInForce},
                                                  {HotKeyTag::kCurrency, &Currency},
                                                  {HotKeyTag::kUpperCode, &UpperCode},
                                                  {HotKeyTag::kLabel, &Label}};
  // Leaving out an empty text loses nothing when the line is read into a fresh row, where these
  // texts start empty.
  for (const auto& [tag, text] : texts) {
    if (!text->IsEmpty()) line.AppendFormat("%d=%s~", tag, *text);
  }
  return line;
}

CHotKeyTable::~CHotKeyTable() { SetAccelerators(nullptr); }

CString CHotKeyTable::MarkerCurrent() { return LoadResText(kMarkerCurrentText); }
CString CHotKeyTable::MarkerDefault() { return LoadResText(kMarkerDefaultText); }

namespace {

// Hands each row of the file to `take`; the reading rules of CHotKeyTable::ReadFile.
template <typename Take>
bool ForEachFileRow(const char* path, bool skipMarketPrices, int* skippedLines, Take take) {
  if (skippedLines) *skippedLines = 0;
  FileStamp stamp;
  // A missing file is an ordinary case and returns here quietly; past this point a failed open is
  // reported to the user.
  if (!GetFileStamp(LocalFilePath(path).Str(), stamp) || !stamp.exists) return false;
  Utf16TextReader reader;
  if (!reader.Open(path)) {
    ReportFileProblem(FormatC("%s: %s", path, reader.GetError().GetString()));
    return false;
  }
  int skipped = 0;
  CString line;
  while (reader.ReadLine(line)) {
    // Trimming comes first so that an indented '*' still marks a comment and a line of blanks
    // counts as empty.
    line.TrimLeft();
    if (line.IsEmpty() || line[0] == '*') continue;
    // The limit is in characters: a line of 1023 is read, one of 1024 is skipped.
    if (CharacterCount(line) > CHotKeyTable::kMaxLineLength) {
      ++skipped;
      continue;
    }
    CHotKeyRow row;
    // The result is not used: a line with a malformed field still gives a row, holding the fields
    // before it and defaults for the rest.
    row.FromString(line.GetString());
    // Only the first price decides; a market word in SecondPriceBase does not drop the row.
    if (skipMarketPrices && row.PriceBase.Find('(') >= 0) continue;
    take(std::move(row));
  }
  if (skipped > 0) {
    ReportFileProblem(FormatC("%s: %d line(s) longer than %d characters skipped", path, skipped,
                              CHotKeyTable::kMaxLineLength));
  }
  if (skippedLines) *skippedLines = skipped;
  return true;
}

}  // namespace

bool CHotKeyTable::ReadFile(const char* path, bool skipMarketPrices, std::vector<CHotKeyRow>& rows,
                            int* skippedLines) {
  rows.clear();
  return ForEachFileRow(path, skipMarketPrices, skippedLines,
                        [&](CHotKeyRow&& row) { rows.push_back(std::move(row)); });
}

bool CHotKeyTable::WriteFile(const char* path, const std::vector<CString>& header,
                             std::span<const CHotKeyRow> rows, CString* error) {
  std::vector<CString> lines = header;
  lines.reserve(header.size() + rows.size());
  for (const CHotKeyRow& row : rows) lines.push_back(row.ToString());
  return WriteUtf16TextFile(path, lines, error);
}

// Destroys the rows, so pointers from FindRow or FindCommandRow are dead afterwards. The index
// must go with them, since it holds positions in m_rows.
void CHotKeyTable::ClearRows() {
  m_rows.clear();
  m_rowById.clear();
}

void CHotKeyTable::LoadFile(bool skipMarketPrices) {
  ClearRows();
  ForEachFileRow(kFileName, skipMarketPrices, nullptr, [&](CHotKeyRow&& row) {
    m_rows.push_back(std::make_unique<CHotKeyRow>(std::move(row)));
    IndexRow(m_rows.size() - 1);
  });
}

void CHotKeyTable::AddRow(const CHotKeyRow& row) {
  m_rows.push_back(std::make_unique<CHotKeyRow>(row));
  IndexRow(m_rows.size() - 1);
}

void CHotKeyTable::IndexRow(std::size_t index) {
  // One slot for each possible WORD, so a lookup needs no bounds check. The cast below keeps a
  // negative CommandId inside the table too: -1 uses slot 65535.
  if (m_rowById.empty()) m_rowById.assign(0x10000, -1);
  std::int32_t& slot = m_rowById[static_cast<WORD>(m_rows[index]->CommandId)];
  // With duplicate ids the first row keeps the slot; later ones stay in the list but can't be
  // found by id.
  if (slot < 0) slot = static_cast<std::int32_t>(index);
}

const CHotKeyRow* CHotKeyTable::FindRow(WORD commandId) const {
  if (m_rowById.empty()) return nullptr;
  const std::int32_t index = m_rowById[commandId];
  return index < 0 ? nullptr : m_rows[static_cast<std::size_t>(index)].get();
}

// A range only spans the lowest to the highest id in use, so an id in a gap passes the range test
// and still gives null from FindRow. An alternate id is first brought back to its row: 13005 looks
// up 11005.
const CHotKeyRow* CHotKeyTable::FindCommandRow(WORD id) const {
  if (IsAltHotKeyCommand(id)) return FindRow(static_cast<WORD>(id - kAltOffset));
  return IsHotKeyCommand(id) ? FindRow(id) : nullptr;
}

void CHotKeyTable::SetAccelerators(HACCEL table) {
  // The table owns its handle. Passing the handle already held must not destroy it, hence the
  // second test; passing null just releases it, as the destructor does.
  if (m_accelerators && m_accelerators != table) DestroyAcceleratorTable(m_accelerators);
  m_accelerators = table;
}

void CHotKeyTable::BuildAccelerators(bool build, bool skipMarketPrices,
                                     std::span<const ACCEL> fixed) {
  m_entries.assign(kMaxEntries, ACCEL{0, 0, 0});
  // Both ranges start empty on each build, so ids of earlier rows stop being recognised.
  m_primaryLow = m_altLow = kEmptyLow;
  m_primaryHigh = m_altHigh = 0;
  if (build) {
    LoadFile(skipMarketPrices);
  } else {
    ClearRows();
  }
  int used = 0;
  const auto add = [&](BYTE flags, WORD key, WORD command) {
    if (used == kMaxEntries) return false;
    m_entries[static_cast<std::size_t>(used++)] = ACCEL{flags, key, command};
    return true;
  };
  // The fixed entries take their slots before the rows do, and their commands don't widen either
  // range.
  for (const ACCEL& entry : fixed) add(entry.fVirt, entry.key, entry.cmd);
  for (const auto& row : m_rows) {
    const WORD primary = static_cast<WORD>(row->CommandId);
    const WORD alternate = static_cast<WORD>(primary + kAltOffset);
    // ExecStyle 1 sends, 2 and 3 load whatever the Mode, and other values send only in Mode 1.
    const bool sends =
        row->ExecStyle == 1 || (row->ExecStyle != 2 && row->ExecStyle != 3 && Mode == 1);
    const BYTE flags = AcceleratorFlags(*row);
    const WORD key = static_cast<WORD>(row->KeyCode);
    // Once the table is full the remaining rows get no key, and their ids don't widen the ranges.
    if (!add(flags, key, sends ? alternate : primary)) break;
    if (sends) {
      Widen(m_altLow, m_altHigh, alternate);
    } else {
      Widen(m_primaryLow, m_primaryHigh, primary);
    }
    // A key that already includes the toggle modifier gets no override, as adding the modifier
    // would give the same key again.
    if (row->Category != CHotKeyRow::kCategoryOrder || row->ExecStyle > 0 || ToggleModifier == 0 ||
        (flags & ToggleModifier) != 0 || (Mode != 1 && Mode != 2)) {
      continue;
    }
    // The override key: the same key with the toggle modifier does the other thing.
    if (!add(static_cast<BYTE>(flags | ToggleModifier), key, Mode == 1 ? primary : alternate))
      break;
    // Example with Mode 1, Shift as toggle and an order row 11005 on Ctrl+F5: Ctrl+F5 gives 13005
    // and sends, Ctrl+Shift+F5 gives 11005 and loads. In Mode 2 the two ids change places.
    if (Mode == 1) {
      Widen(m_primaryLow, m_primaryHigh, primary);
    } else {
      Widen(m_altLow, m_altHigh, alternate);
    }
  }
  // CreateAcceleratorTable needs at least one entry, so an empty build holds a null handle
  // instead.
  SetAccelerators(used > 0 ? CreateAcceleratorTable(m_entries.data(), used) : nullptr);
}

int CHotKeyTable::GetToggleModifierIndex() const {
  switch (ToggleModifier) {
    case FSHIFT:
      return 2;
    case FCONTROL:
      return 1;
    case FALT:
      return 3;
    default:
      return -1;
  }
}

// Not a full inverse of GetToggleModifierIndex: the -1 it gives for no modifier would set Ctrl
// here.
void CHotKeyTable::SetToggleModifierIndex(int index) {
  ToggleModifier = index == 2 ? FSHIFT : index == 3 ? FALT : FCONTROL;
}

bool CHotKeyTable::WriteTempFile(const std::vector<CString>& header,
                                 std::span<const CHotKeyRow> rows, CString* error) {
  // Cleared first, so a failed write also withdraws an earlier list that was waiting to be
  // committed.
  m_tempWritten = false;
  if (!WriteFile(kTempFileName, header, rows, error)) return false;
  std::string why;
  if (!GetFileStamp(LocalFilePath(kTempFileName).Str(), m_tempStamp, &why) || !m_tempStamp.exists) {
    if (error) *error = CString(why.empty() ? "the file is gone" : why.c_str());
    return false;
  }
  m_tempWritten = true;
  return true;
}

bool CHotKeyTable::CommitFile(CString* error) {
  const auto fail = [&](const std::string& why) {
    if (error) *error = FormatC("%s: %s", kTempFileName, why.c_str()).c_str();
    return false;
  };
  if (!m_tempWritten) return fail("no hot-key list was saved in this run");
  // One write allows one commit attempt; even if the steps below fail, WriteTempFile must run
  // again first.
  m_tempWritten = false;
  const std::string temp = LocalFilePath(kTempFileName).Str();
  FileStamp now;
  std::string why;
  if (!GetFileStamp(temp, now, &why)) return fail(why);
  if (now != m_tempStamp) return fail("the file changed after it was saved");
  // The temporary file was flushed when written: a rename is all the commit needs.
  if (std::rename(temp.c_str(), LocalFilePath(kFileName).Str().c_str()) != 0)
    return fail("it could not replace the hot-key file");
  return true;
}

void CHotKeyTable::ForgetTempFile() { m_tempWritten = false; }

namespace hotkeys {

char HotKeySide(int action, int position) {
  // Closing actions take the side that flattens the position.
  if (action == kActionClosePosition || action == kActionCloseHalf ||
      action == kActionCloseQuarter) {
    // A long position of 300 gives 'S', a short one of -300 gives 'B', and a flat one 'T'.
    return position > 0 ? 'S' : position < 0 ? 'B' : 'T';
  }
  return OrderSideToCode(action);
}

std::optional<int> HotKeyQuantity(int action, int quantity, const SHotKeyQuantitySources& from) {
  const int size = std::abs(from.position);
  // The window's own rounding is used when it supplies a function, which receives the signed
  // position. Otherwise the size is divided and rounded down: -250 gives a half of 125 and a
  // quarter of 62.
  const auto half = [&] { return from.half ? from.half(from.position) : size / 2; };
  const auto quarter = [&] { return from.quarter ? from.quarter(from.position) : size / 4; };
  // The closing actions come before the row's quantity is looked at, so they override it.
  if (action == kActionClosePosition) return size;
  if (action == kActionCloseHalf) return half();
  if (action == kActionCloseQuarter) return quarter();
  // Zero counts as a plain number here and is returned as it is.
  if (quantity >= 0) return quantity;
  switch (quantity) {
    case -1:
      return size;
    case -4:
      return half();
    case -5:
      return quarter();
    case -2:
      return from.defaultQuantity ? from.defaultQuantity() : 0;
    case -3:
      return from.formQuantity;
    default:
      // An unknown negative value, such as -6, gives no quantity, which differs from a quantity of
      // 0.
      return std::nullopt;
  }
}

}  // namespace hotkeys
