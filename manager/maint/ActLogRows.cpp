/*
 * Turns pushed messages into log rows and supplies the rules by which rows are ordered, coloured
 * and copied. RowFromMessage sorts a message by type, applies the mode's filter and copies the
 * fields into a common row, whose message text is then cut to length. The ordering exists twice,
 * as a text comparison and as a numeric key, and the two must agree because the view sorts with
 * either. The functions keep no state between calls; what they need comes in as arguments.
 */
#include "manager/maint/ActLogRows.h"

#include <cstring>

#include "guilib/NumberText.h"
#include "manager/core/services/CodeTexts.h"
#include "msglib/admin/LogMsgs.h"
#include "msglib/admin/MailMsgs.h"
#include "msglib/marketdata/ConnectionMsgs.h"
#include "msglib/orders/BasketMsgs.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderUpdateMsg.h"
#include "msglib/orders/TradeUpdateMsg.h"
#include "platform/res/CheckedFormat.h"
#include "utility/MsgEnums.h"

namespace ActLog {

namespace {

constexpr char kPriceChangedNotice[] = "ORDER PRICE CHANGED";
// The general message action of a server notice.
constexpr int kServerNoticeAction = 90001;
constexpr UINT kBasketOrderText = 3732;

// Bit 0 of the flags marks a notification, and so does a text that begins with the notice. Taking
// 1 off sizeof leaves the terminator out of the comparison, so only the 19 characters of the
// notice have to match and more text may follow.
bool IsLogNotification(int flags, const CString& text) {
  return (flags & 1) != 0 ||
         std::strncmp(text.GetString(), kPriceChangedNotice, sizeof kPriceChangedNotice - 1) == 0;
}

// What an order or trade update shares with a row.
template <class Update>
void CopyUpdateFields(const Update& update, CLogItem& row) {
  // The update's LogRecordId becomes the row's own number, the one CompareRows breaks ties on. The
  // order's number is left to the caller, because order and trade updates keep it in different
  // fields.
  row.Time = update.UpdateTime;
  row.RecordId = update.LogRecordId;
  row.LogMsg = update.LogMsg;
  row.OriginPid = update.OriginPid;
  row.OriginHostName = update.OriginHostName;
  row.OriginIp = update.OriginIp;
  row.Acct = update.Acct;
  row.Instrument = update.Instrument;
  row.Type = update.Type;
  row.SubType = update.SubType;
  row.Side = update.Side;
  row.Dest = update.Dest;
  row.Flags = update.Flags;
  row.BasketRecordId = update.BasketRecordId;
}

}  // namespace

// Every case makes its tests before it writes, so `row` is untouched when the result is false.
// Fields a case does not set keep what the caller's row held, so pass a fresh one.
bool RowFromMessage(const CBaseMsg& msg, bool notification, OrvTime serverTime, CLogItem& row) {
  switch (msg.MsgType) {
    case MsgTypes::OrderMsg: {
      // An order the server returned: its text, else the text of its first reason. Only the
      // notification log is told of them.
      if (!notification) return false;
      const auto& order = static_cast<const COrderMsg&>(msg);
      const CString reject = order.Text.IsEmpty() ? CCodeTexts::MsgReasonText(&order) : order.Text;
      if (reject.IsEmpty()) return false;
      row.LogMsg.Format("Reject - %s: %s", reject.GetString(), order.FormatLog(false).GetString());
      row.Time = DateTimeToText(serverTime);
      // The view opens the order history only for a row with a positive order or basket number, so
      // this is what ties a reject to its order.
      row.OrderRecordId = order.RecordId;
      row.OriginPid = order.OriginPid;
      row.OriginHostName = order.OriginHostName;
      row.OriginIp = order.OriginIp;
      row.Acct = order.Acct;
      row.Instrument = order.Instrument;
      row.Side = order.Side;
      row.Dest = order.Dest;
      break;
    }
    case MsgTypes::GeneralMsg: {
      // Server notices and pop-up mail are the notification log's alone.
      if (!notification) return false;
      const auto& general = static_cast<const CGeneralMsg&>(msg);
      if (general.Action != kServerNoticeAction || general.Value.IsEmpty()) return false;
      row.Time = TimeToText(serverTime);
      row.LogMsg = general.Value;
      row.Instrument = general.Instrument;
      break;
    }
    case MsgTypes::LogMsg: {
      const auto& log = static_cast<const CLogMsg&>(msg);
      if (log.LogMsg.IsEmpty()) return false;
      // The activity log keeps any entry with text. In notification mode flags of 3 pass, since 3
      // & 1 is 1, while flags of 2 pass only with the price notice as text.
      if (notification && !IsLogNotification(log.Flags, log.LogMsg)) return false;
      row.Time = log.Time;
      row.LogMsg = log.LogMsg;
      row.OriginPid = log.OriginPid;
      row.OriginHostName = log.OriginHostName;
      row.OriginIp = log.OriginIp;
      row.OrderRecordId = log.OrderRecordId;
      row.RecordId = log.RecordId;
      row.Acct = log.Acct;
      row.Instrument = log.Instrument;
      row.Type = log.Type;
      row.SubType = log.SubType;
      row.Side = log.Side;
      row.Dest = log.Dest;
      row.Flags = log.Flags;
      row.BasketRecordId = log.BasketRecordId;
      break;
    }
    case MsgTypes::OrderUpdateMsg:
    case MsgTypes::BulletOrderUpdateMsg:
    case MsgTypes::FuturesOrderUpdateMsg:
    case MsgTypes::OptionsOrderUpdateMsg:
    case MsgTypes::ForexOrderUpdateMsg: {
      // The cast is unchecked: a type may join these labels only if its message class is
      // COrderUpdateMsg or derives from it.
      const auto& update = static_cast<const COrderUpdateMsg&>(msg);
      if (update.LogMsg.IsEmpty()) return false;
      // A rejected order is a notification whatever its flags say.
      const bool rejected = update.Type == 'O' && update.SubType == 'J';
      if (notification && !rejected && !IsLogNotification(update.Flags, update.LogMsg)) {
        return false;
      }
      CopyUpdateFields(update, row);
      // In an order update RecordId is the order itself; a trade update names its order in
      // OrderRecordId instead.
      row.OrderRecordId = update.RecordId;
      break;
    }
    case MsgTypes::TradeUpdateMsg:
    case MsgTypes::FuturesTradeUpdateMsg:
    case MsgTypes::OptionsTradeUpdateMsg:
    case MsgTypes::ForexTradeUpdateMsg: {
      const auto& trade = static_cast<const CTradeUpdateMsg&>(msg);
      if (trade.LogMsg.IsEmpty()) return false;
      if (notification && !IsLogNotification(trade.Flags, trade.LogMsg)) return false;
      CopyUpdateFields(trade, row);
      row.OrderRecordId = trade.OrderRecordId;
      break;
    }
    case MsgTypes::BasketUpdateMsg: {
      const auto& basket = static_cast<const CBasketUpdateMsg&>(msg);
      if (basket.LogMsg.IsEmpty()) return false;
      const bool rejected = basket.Type == 'B' && basket.SubType == 'J';
      // Baskets are judged by LogFlags and the reject codes alone; the price notice text is not
      // looked for here.
      if (notification && !rejected && (basket.LogFlags & 1) == 0) return false;
      row.Time = basket.Time;
      row.LogMsg = basket.LogMsg;
      row.OriginPid = basket.OriginPid;
      row.OriginHostName = basket.OriginHostName;
      row.OriginIp = basket.OriginIp;
      row.Instrument = basket.Instrument;
      row.Type = basket.Type;
      row.SubType = basket.SubType;
      // Two numbers that are easily swapped: LogRecordId identifies the log entry and is used for
      // sorting, while the message's RecordId is the basket.
      row.RecordId = basket.LogRecordId;
      row.Flags = basket.LogFlags;
      row.BasketRecordId = basket.RecordId;
      break;
    }
    case MsgTypes::BasketOrderMsg: {
      // A basket order the server sent on: the notification log's alone.
      const auto& basket = static_cast<const CBasketOrderMsg&>(msg);
      if (!notification || basket.Text.IsEmpty()) return false;
      row.LogMsg = FormatResText(kBasketOrderText, basket.Text.GetString());
      row.Time = DateTimeToText(serverTime);
      row.OriginPid = basket.OriginPid;
      row.OriginHostName = basket.OriginHostName;
      row.OriginIp = basket.OriginIp;
      row.Instrument = basket.Instrument;
      row.BasketRecordId = basket.RecordId;
      break;
    }
    case MsgTypes::MailMsg: {
      // Only pop-up mail belongs in a log; the rest is the messenger's.
      const auto& mail = static_cast<const CMailMsg&>(msg);
      if (!notification || mail.Text.IsEmpty() || (mail.Flags & 1) == 0) return false;
      row.Time = mail.Time;
      row.OriginPid = mail.OriginPid;
      row.Instrument = mail.Instrument;
      // The test above let through only mail with bit 0 set, so RowColour draws these rows in the
      // notification colour.
      row.Flags = mail.Flags;
      row.LogMsg = mail.Text;
      break;
    }
    default:
      return false;
  }
  CutMsg(row);
  return true;
}

void CutMsg(CLogItem& row) { row.LogMsg = row.LogMsg.LeftWhole(kMaxMsgLen); }

// Times compare as characters, not as numbers: "93000" sorts after "100000" because '9' is greater
// than '1'. The result is reduced to -1, 0 or 1, and the record numbers are compared rather than
// subtracted, which cannot overflow.
int CompareRows(const CLogItem& a, const CLogItem& b) {
  const int byTime = std::strcmp(a.Time.GetString(), b.Time.GetString());
  if (byTime != 0) return byTime < 0 ? -1 : 1;
  if (a.RecordId != b.RecordId) return a.RecordId < b.RecordId ? -1 : 1;
  return 0;
}

// Must give the same order as the strcmp in CompareRows. `key` is written only on success, and an
// empty text is valid with key 0.
bool TimeSortKey(const CString& time, double& key) {
  // Each place holds a digit as 1 to 10 and a missing one as 0, so a shorter text sorts before
  // a longer one it begins; 11^15 stays within a double's exact integers.
  constexpr int kPlaces = 15;
  const int length = time.GetLength();
  if (length > kPlaces) return false;
  const char* text = time.GetString();
  double value = 0;
  for (int i = 0; i < kPlaces; ++i) {
    int digit = 0;
    if (i < length) {
      if (text[i] < '0' || text[i] > '9') return false;
      digit = text[i] - '0' + 1;
    }
    // Reads the text as a number in base 11, padded on the right with zeros. Shown with two
    // places, "10" gives 2 * 11 + 1 = 23 and "9" gives 10 * 11 + 0 = 110, so "10" comes first, as
    // it does when compared as characters.
    value = value * 11 + digit;
  }
  key = value;
  return true;
}

// The entries stand in the order of the Colour enum, so a new colour needs its place in both
// tables. In the light theme the third entry, kBuy, is blue and the fourth, kSell, is red.
CColourTable ThemeColours(int theme) {
  if (theme == 1) {
    return {RGB(255, 255, 255), RGB(0, 0, 0),     RGB(0, 0, 255),  RGB(255, 0, 0),
            RGB(192, 0, 192),   RGB(128, 128, 0), RGB(228, 114, 0)};
  }
  return {RGB(0, 0, 0),       RGB(255, 255, 255), RGB(0, 255, 255), RGB(255, 96, 96),
          RGB(255, 128, 255), RGB(255, 255, 0),   RGB(255, 169, 83)};
}

// The first match wins: a flagged buy trade gets the notification colour, not kBuy. Sides count
// only for type 'T' with subtype 'N'; other trades fall through to plain text.
Colour RowColour(const CLogItem& row) {
  if ((row.Flags & 1) != 0) return kNotification;
  if (row.Type == 'B') return kBasket;
  if (row.Type == 'T' && row.SubType == 'N') {
    switch (row.Side) {
      case 'B':
      case 'M':
        return kBuy;
      case 'P':
      case 'S':
        return kSell;
      case 'E':
      case 'T':
        return kShortSale;
      default:
        break;
    }
  }
  return kText;
}

CString TimeText(const CLogItem& row, bool dated) {
  if (dated) return ToDateDisplayGui(row.Time) + " " + ToTimeDisplayGui(row.Time);
  return ToTimeDisplayGui(row.Time);
}

// Rows come out in the order given, and the pointers must not be null. Without origin columns a
// row is time, tab, message, tab; with them three more cells stand before the closing tab.
CString CopyText(std::span<const CLogItem* const> rows, bool originColumns, bool datedTime) {
  CString text;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const CLogItem& row = *rows[i];
    if (i > 0) text += "\r\n";
    text += TimeText(row, datedTime);
    text += "\t";
    text += row.LogMsg;
    if (originColumns) {
      text += "\t" + row.OriginPid + "\t" + row.OriginHostName + "\t" + row.OriginIp;
    }
    // The filler column's cell, empty.
    text += "\t";
  }
  return text;
}

}  // namespace ActLog
