#pragma once
// The rows of the destination page: one per destination record in the order the trader keeps
// them, with the texts its number and peg cells show and read back, the choices of its account
// and time-in-force cells, which rows are seen, and where a moved row lands. The grid page shows
// these rows; the records go back in row order so the file keeps the order the trader set.

#include <optional>
#include <vector>

#include "manager/admin/PropDestItemEx.h"
#include "platform/base/String.h"

// An instrument's default record: it only carries an account and a time in force.
bool IsInstrumentDefaultRow(const CPropDestItemEx& record);

CString MinQtyText(int minQty);
int MinQtyFromText(const CString& text);
CString MaxFloorText(int maxFloor);
int MaxFloorFromText(const CString& text);
CString PegTypeText(char pegType);
char PegTypeFromText(const CString& text);

// Pick-only, in this order; a default row cannot point at the default.
std::vector<CString> DestTifChoices(bool defaultRow, char stationType);

class CDestPageRows {
 public:
  explicit CDestPageRows(std::vector<CPropDestItemEx> records) : m_rows(std::move(records)) {}

  const std::vector<CPropDestItemEx>& Rows() const { return m_rows; }
  std::vector<CPropDestItemEx>& Rows() { return m_rows; }

  // Bond records are kept but never seen; disabled ones are hidden only when the trader says so.
  bool Shown(std::size_t row, bool hideDisabled) const;
  // Where the row would go: the nearest seen, real destination above or below, passing over
  // hidden and default rows; none for a default row itself or at the ends.
  std::optional<std::size_t> MoveTarget(std::size_t row, bool up, bool hideDisabled) const;
  // The moved row's new place, or none when it cannot move.
  std::optional<std::size_t> Move(std::size_t row, bool up, bool hideDisabled);

 private:
  std::vector<CPropDestItemEx> m_rows;
};
