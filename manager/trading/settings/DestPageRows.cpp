/*
 * Translates destination settings between stored codes and displayed texts, and decides which
 * destination rows show and where a row may move. The text functions come in pairs that compare
 * against the same resource texts. Move asks MoveTarget for the place, and MoveTarget relies on
 * Shown, so all three must be given the same hideDisabled.
 */
#include "manager/trading/settings/DestPageRows.h"

#include <cstdlib>

#include "guilib/TextIds.h"
#include "platform/res/ResourceModule.h"

namespace {

constexpr UINT kTextNoMinimum = 3572;
constexpr UINT kTextWholeQuantity = 4449;
constexpr char kBondInstrument = 'B';

struct SPegTypeText {
  char code;
  UINT text;
};
constexpr SPegTypeText kDestPegTypeTexts[] = {{'R', 6538}, {'P', 6539}, {'M', 6540}, {'T', 6541}};

// A typed number keeps its leading integer; anything else is 0.
int LeadingInteger(const CString& text) {
  return static_cast<int>(std::strtol(text.GetString(), nullptr, 10));
}

}  // namespace

bool IsInstrumentDefaultRow(const CPropDestItemEx& record) { return record.Dest == "*"; }

CString MinQtyText(int minQty) {
  if (minQty == 0) return LoadResText(kTextNoMinimum);
  if (minQty == -1) return LoadResText(kTextAllOrNoneTip);
  CString text;
  text.Format("%d", minQty);
  return text;
}

// The inverse of MinQtyText. Other text goes through LeadingInteger: "250 x" gives 250 and "abc"
// gives 0, which is shown as no minimum.
int MinQtyFromText(const CString& text) {
  if (text == LoadResText(kTextNoMinimum)) return 0;
  if (text == LoadResText(kTextAllOrNoneTip)) return -1;
  return LeadingInteger(text);
}

// Only -1 has a text of its own here; 0 shows as "0".
CString MaxFloorText(int maxFloor) {
  if (maxFloor == -1) return LoadResText(kTextWholeQuantity);
  CString text;
  text.Format("%d", maxFloor);
  return text;
}

int MaxFloorFromText(const CString& text) {
  if (text == LoadResText(kTextWholeQuantity)) return -1;
  return LeadingInteger(text);
}

CString PegTypeText(char pegType) {
  if (pegType == 0) return {};
  for (const SPegTypeText& peg : kDestPegTypeTexts) {
    if (peg.code == pegType) return LoadResText(peg.text);
  }
  return "???";
}

char PegTypeFromText(const CString& text) {
  if (text.IsEmpty() || text == LoadResText(kTextUnknownCode)) return 0;
  for (const SPegTypeText& peg : kDestPegTypeTexts) {
    if (text == LoadResText(peg.text)) return peg.code;
  }
  return 0;
}

// The blank entry is a single space. An ordinary row gets ten choices, while the default row of an
// 'L' station gets two, the blank and DAY.
std::vector<CString> DestTifChoices(bool defaultRow, char stationType) {
  std::vector<CString> tifs = {" "};
  if (!defaultRow) tifs.emplace_back("*");
  tifs.emplace_back("DAY");
  if (stationType != 'L') {
    for (const char* tif : {"OPG", "IOC", "GTC", "GTX", "EXT", "NOW", "FOK"}) {
      tifs.emplace_back(tif);
    }
  }
  return tifs;
}

bool CDestPageRows::Shown(std::size_t row, bool hideDisabled) const {
  const CPropDestItemEx& record = m_rows.at(row);
  // Tested first, so even the default row of this instrument stays hidden. A row index out of
  // range throws from at().
  if (record.Instrument == kBondInstrument) return false;
  if (IsInstrumentDefaultRow(record)) return true;
  return record.Enabled || !hideDisabled;
}

std::optional<std::size_t> CDestPageRows::MoveTarget(std::size_t row, bool up,
                                                     bool hideDisabled) const {
  // Default rows never move, and a row index past the end has no target.
  if (row >= m_rows.size() || IsInstrumentDefaultRow(m_rows[row])) return std::nullopt;
  const auto movable = [&](std::size_t r) {
    return Shown(r, hideDisabled) && !IsInstrumentDefaultRow(m_rows[r]);
  };
  if (up) {
    // The decrement inside the condition visits row - 1 down to 0 without wrapping the unsigned
    // index.
    for (std::size_t r = row; r-- > 0;) {
      if (movable(r)) return r;
    }
  } else {
    for (std::size_t r = row + 1; r < m_rows.size(); ++r) {
      if (movable(r)) return r;
    }
  }
  return std::nullopt;
}

// Returns the row's new index, or nothing when it stays put. With A, B, C, D and B hidden, moving
// A down finds target 2; removal leaves B, C, D and insertion at 2 gives B, C, A, D.
std::optional<std::size_t> CDestPageRows::Move(std::size_t row, bool up, bool hideDisabled) {
  const std::optional<std::size_t> target = MoveTarget(row, up, hideDisabled);
  if (!target) return std::nullopt;
  CPropDestItemEx moved = m_rows[row];
  m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(row));
  // Up lands at the target; down lands just after it, which is the target's old index once the
  // row has left.
  m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(*target), std::move(moved));
  return target;
}
