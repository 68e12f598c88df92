#pragma once
// The rules of the list order entry that don't need its window: the quantity a row starts
// with, the steps of the arrow keys, the orders the window sent (for "Cancel all"), and the
// texts its rows and entry panel are kept as in a layout.

#include <functional>
#include <vector>

#include "manager/trading/ticket/L1Rules.h"
#include "platform/base/String.h"

class CStagedOrder;

// A row's starting quantity as its cell text: the ticket's rule, except that adding to a
// position by the next multiple of QtyToOpen needs QtyToOpen above 0; without it the cell stays
// empty rather than showing a quantity nobody chose.
CString LoeDefaultQuantityText(bool buy, int position, const l1::SQuantityRule& rule,
                               const l1::SQuantitySources& sources);

// What an arrow key does to the rows: Left/Right step the quantity, Up/Down the price. The step
// is the first of the four QuickKeys steps with no modifier, the second with Shift (tested
// before Ctrl), the third with Ctrl, the fourth with Alt.
struct SLoeArrowStep {
  bool handled = false;
  int quantity = 0;
  double price = 0;
};
struct SLoeModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};
SLoeArrowStep LoeArrowStep(UINT key, SLoeModifiers held, const int (&qtyIncs)[4],
                           const double (&priceIncs)[4]);
// A quantity moved by a step, never below 0.
int LoeSteppedQuantity(int quantity, int step);

// The orders one "Send all" produced, newest record id first, as the replies name them.
class CLoeSentOrders {
 public:
  struct SEntry {
    int recordId = 0;
    CString account;
    CString symbol;
  };

  // Forgets the previous batch: a later "Cancel all" cancels only what the next send made.
  void Reset() { m_entries.clear(); }
  // An acknowledgement or a ten-second-rule echo. An id already listed is not listed again, so
  // one order is never cancelled twice.
  void Add(int recordId, const CString& account, const CString& symbol);
  // An order that closed leaves the list.
  void Remove(int recordId);
  bool Contains(int recordId) const;
  // Descending record ids.
  const std::vector<SEntry>& Entries() const { return m_entries; }
  // "Cancel all": hands each order to `cancel`, the oldest (lowest id) first, asking `stop`
  // before each one (the progress box's Cancel). The orders stay listed until they close.
  // Returns the number handed over.
  int CancelEach(const std::function<bool()>& stop,
                 const std::function<void(const SEntry&)>& cancel) const;

 private:
  std::vector<SEntry> m_entries;
};

// The entry panel as a layout keeps it ("Fields"). The price is kept with "." as its decimal
// sign and without thousands signs, so a comma in the trader's own number form can't shift the
// fields after it; it comes back in the trader's form.
struct SLoePanelFields {
  CString side;
  int quantity = 0;
  CString price;
  CString tif;
  CString orderType;
  double auxPrice = 0;
  CString dest;
  CString spare;  // kept in the text for older readers, read and dropped
  int livePrices = 0;
};
CString WriteLoeFields(const SLoePanelFields& fields);
// Reads over `fields` what the text holds, in order; a missing price is empty and a missing
// live-prices flag 0. False, with `fields` untouched, when nothing could be read or a text is
// longer than the panel keeps (29 characters, 59 for the spare text).
bool ReadLoeFields(const CString& text, SLoePanelFields& fields);

// A row as its layout key "Order%d": the staged-order text with "=" as "|". Empty when the row
// can't be written whole.
CString LoeRowKeyText(const CStagedOrder& order);
// Resets `order` and reads a row key into it; false when it stopped at a malformed field (the
// fields before it are kept and the row is shown all the same).
bool LoeRowFromKeyText(const CString& text, CStagedOrder& order);
