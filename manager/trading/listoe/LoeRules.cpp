/*
 * Holds the list's rules as functions of their arguments, so they work without a window. The
 * quantity and arrow-key functions turn settings and keys into values for rows, and CLoeSentOrders
 * keeps the record ids of a batch sorted so that CancelEach can walk them from the oldest. The
 * rest writes and reads the layout texts: the panel as a comma-separated line, a row as a
 * staged-order text with its equals signs replaced. The reader and the writer of the panel line
 * depend on the same field order and must change together.
 */
#include "manager/trading/listoe/LoeRules.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "manager/trading/listoe/StagedOrder.h"
#include "platform/base/Numbers.h"
#include "platform/ui/core/WinDefs.h"

CString LoeDefaultQuantityText(bool buy, int position, const l1::SQuantityRule& rule,
                               const l1::SQuantitySources& sources) {
  const bool fromSources =
      sources.opener > 0 || sources.lotSize > 0 || sources.roundLot > 0 || sources.perSymbol > 0;
  // Buying while short or selling while long closes; any other order with an open position adds to
  // it. Long 200 and buying with qtyToInc -1, qtyToOpen 0 and no source gives an empty text.
  const bool closing = (position < 0 && buy) || (position > 0 && !buy);
  if (!fromSources && position != 0 && !closing && rule.qtyToInc < 0 && rule.qtyToOpen <= 0) {
    return CString();
  }
  CString text;
  text.Format("%d", l1::DefaultQuantity(buy, position, rule, sources));
  return text;
}

SLoeArrowStep LoeArrowStep(UINT key, SLoeModifiers held, const int (&qtyIncs)[4],
                           const double (&priceIncs)[4]) {
  // With Shift and Ctrl both held, index 1 wins: for quantity steps {100, 200, 500, 1000}, Left
  // then gives -200.
  const int which = held.alt ? 3 : held.shift ? 1 : held.ctrl ? 2 : 0;
  SLoeArrowStep step;
  step.handled = true;
  switch (key) {
    case VK_LEFT:
      step.quantity = -qtyIncs[which];
      break;
    case VK_RIGHT:
      step.quantity = qtyIncs[which];
      break;
    case VK_UP:
      step.price = priceIncs[which];
      break;
    case VK_DOWN:
      step.price = -priceIncs[which];
      break;
    default:
      step.handled = false;
      break;
  }
  return step;
}

int LoeSteppedQuantity(int quantity, int step) {
  // Added in 64 bits so that a large quantity cannot overflow before the clamp: 100 with a step of
  // -300 gives 0, and INT32_MAX plus 100 stays INT32_MAX.
  const long long moved = static_cast<long long>(quantity) + step;
  return static_cast<int>(std::clamp<long long>(moved, 0, INT32_MAX));
}

void CLoeSentOrders::Add(int recordId, const CString& account, const CString& symbol) {
  if (Contains(recordId)) return;
  // Inserting before the first smaller id keeps the list descending even when replies come out of
  // order: 104 added to 105, 103 lands between them. CancelEach relies on this order.
  const auto at = std::find_if(m_entries.begin(), m_entries.end(),
                               [&](const SEntry& entry) { return entry.recordId < recordId; });
  m_entries.insert(at, SEntry{recordId, account, symbol});
}

void CLoeSentOrders::Remove(int recordId) {
  const auto at = std::find_if(m_entries.begin(), m_entries.end(),
                               [&](const SEntry& entry) { return entry.recordId == recordId; });
  if (at != m_entries.end()) m_entries.erase(at);
}

int CLoeSentOrders::CancelEach(const std::function<bool()>& stop,
                               const std::function<void(const SEntry&)>& cancel) const {
  // A copy: sending a cancel may pump messages that change the list.
  const std::vector<SEntry> entries = m_entries;
  int handed = 0;
  // The list is newest first, so walking it backwards gives the oldest first. Entries without a
  // positive record id are passed over and not counted.
  for (auto at = entries.rbegin(); at != entries.rend(); ++at) {
    if (stop && stop()) break;
    if (at->recordId <= 0) continue;
    cancel(*at);
    ++handed;
  }
  return handed;
}

bool CLoeSentOrders::Contains(int recordId) const {
  return std::any_of(m_entries.begin(), m_entries.end(),
                     [&](const SEntry& entry) { return entry.recordId == recordId; });
}

namespace {

constexpr std::size_t kLoeFieldRoom = 29;
constexpr std::size_t kLoeSpareRoom = 59;

// The price text in the form every reader takes: "." for the decimal sign, no grouping.
std::string LoePriceToStored(const CString& price) {
  // With "." for thousands and "," for decimals, "1.234,50" is stored as "1234.50". The thousands
  // signs are dropped for good: reading it back gives "1234,50".
  const DisplaySeparators& signs = GetDisplaySeparators();
  std::string stored;
  for (char c : price.Str()) {
    if (c == signs.thousands) continue;
    stored += c == signs.decimal ? '.' : c;
  }
  return stored;
}

CString LoePriceFromStored(std::string_view stored) {
  std::string shown(stored);
  std::replace(shown.begin(), shown.end(), '.', GetDisplaySeparators().decimal);
  return CString(std::move(shown));
}

// Reads the fields of "Fields" one by one as the text was always read: texts up to the next
// comma, numbers with leading blanks, a comma after each field but the last.
class CLoeFieldsReader {
 public:
  explicit CLoeFieldsReader(std::string_view text) : m_rest(text) {}

  bool Text(CString& into, std::size_t room) {
    if (m_failed || m_rest.empty()) return Fail();
    const std::size_t comma = m_rest.find(',');
    const std::string_view value = m_rest.substr(0, comma);
    // Nothing at all between two commas is a failure, but a lone blank is a valid empty text,
    // because the trimming comes after this test. WriteLoeFields puts a blank before its texts for
    // that reason.
    if (value.empty()) return Fail();
    CString text{value};
    text.Trim();
    // An overlong text is noted and the walk goes on; ReadLoeFields then rejects the whole line.
    if (static_cast<std::size_t>(text.GetLength()) > room) m_tooLong = true;
    into = text;
    m_rest.remove_prefix(value.size());
    return Separator();
  }
  bool Number(int& into) {
    if (m_failed) return false;
    std::size_t used = 0;
    const long long value = OrvStrtoll(m_rest, 10, &used);
    if (used == 0) return Fail();
    into = static_cast<int>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
    m_rest.remove_prefix(used);
    return Separator();
  }
  bool Decimal(double& into) {
    if (m_failed) return false;
    std::size_t used = 0;
    const double value = OrvStrtod(m_rest, &used);
    if (used == 0) return Fail();
    into = value;
    m_rest.remove_prefix(used);
    return Separator();
  }
  bool TooLong() const { return m_tooLong; }
  // After a field without a comma behind it nothing more is read.
  void StopIfEnded() {
    if (m_ended) m_failed = true;
  }

 private:
  bool Separator() {
    // The last field needs no comma; any other field ends the walk without one.
    if (!m_rest.empty() && m_rest.front() == ',') {
      m_rest.remove_prefix(1);
    } else {
      // A field not followed by a comma is itself good. The flag takes effect when StopIfEnded
      // turns it into a failure for the reads after it.
      m_ended = true;
    }
    return true;
  }
  bool Fail() {
    m_failed = true;
    return false;
  }

  std::string_view m_rest;
  bool m_failed = false;
  bool m_ended = false;
  bool m_tooLong = false;
};

}  // namespace

CString WriteLoeFields(const SLoePanelFields& fields) {
  // A panel with no order type and no spare text gives for example " Buy,100, 12.5, DAY,
  // ,0.000000, SWIPE, ,1". ReadLoeFields takes the fields back in this order.
  return CString(FormatC(" %s,%d, %s, %s, %s,%f, %s, %s,%d", fields.side.Str().c_str(),
                         fields.quantity, LoePriceToStored(fields.price).c_str(),
                         fields.tif.Str().c_str(), fields.orderType.Str().c_str(), fields.auxPrice,
                         fields.dest.Str().c_str(), fields.spare.Str().c_str(), fields.livePrices));
}

bool ReadLoeFields(const CString& text, SLoePanelFields& fields) {
  // All reading goes into a copy, so a failure leaves the caller's fields as they were.
  SLoePanelFields read = fields;
  read.price.Empty();
  read.livePrices = 0;
  CLoeFieldsReader reader(text.Str());
  int taken = 0;
  // Each step reads one field; the walk stops at the first that isn't there.
  const auto step = [&](bool ok) {
    if (!ok) return false;
    ++taken;
    reader.StopIfEnded();
    return true;
  };
  CString storedPrice;
  // The && chain ends at the first field that can't be read. "Buy,300" yields two fields: the side
  // and quantity are replaced, the price is empty, live prices are 0, and the other fields keep
  // the caller's values.
  step(reader.Text(read.side, kLoeFieldRoom)) && step(reader.Number(read.quantity)) &&
      step(reader.Text(storedPrice, kLoeFieldRoom)) && step(reader.Text(read.tif, kLoeFieldRoom)) &&
      step(reader.Text(read.orderType, kLoeFieldRoom)) && step(reader.Decimal(read.auxPrice)) &&
      step(reader.Text(read.dest, kLoeFieldRoom)) && step(reader.Text(read.spare, kLoeSpareRoom)) &&
      step(reader.Number(read.livePrices));
  if (taken == 0 || reader.TooLong()) return false;
  read.price = LoePriceFromStored(storedPrice.Str());
  fields = read;
  return true;
}

CString LoeRowKeyText(const CStagedOrder& order) {
  CString text;
  if (!order.Encode(text)) return CString();
  std::replace(text.Str().begin(), text.Str().end(), '=', '|');
  return text;
}

bool LoeRowFromKeyText(const CString& text, CStagedOrder& order) {
  std::string fields = text.Str();
  std::replace(fields.begin(), fields.end(), '|', '=');
  // Cleared first so that fields the text lacks do not keep values from an earlier use of the
  // object.
  order.Reset();
  return order.Decode(fields.c_str());
}
