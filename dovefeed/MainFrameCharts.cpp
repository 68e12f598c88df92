// Ticks and bars: today's ticks and intraday bars asked for on the tick connections (the
// international one for international symbols), history bars on the history connection; each
// answer gathered into one reply and sent when the feed marks its last piece. History ends with
// a bar for today made from the symbol's next level 1 record.

#include <algorithm>
#include <cstdlib>

#include "dovefeed/BridgeText.h"
#include "dovefeed/FeedContext.h"
#include "dovefeed/MainFrame.h"
#include "msglib/marketdata/ChartMsgs.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "platform/base/Numbers.h"
#include "platform/base/Time.h"

namespace {

using Q = QUOTERECORD;
constexpr const char* kDaysSymbol = "$TSDAYS";

// Seconds for a local clock time on the current day. The clock is read at each call, so the
// callers below get bounds that follow the day: 0:00:00 and 23:59:59 together span it whole.
std::int32_t TodayAt(int hour, int minute, int second) {
  const LocalTimeParts today = ToLocalParts(GetClock().Now());
  return static_cast<std::int32_t>(
      MakeLocalTime(today.year, today.month, today.day, hour, minute, second));
}

// The days from a YYYYMMDD date to today.
long long DaysBeforeToday(const CString& date) {
  const LocalTimeParts today = ToLocalParts(GetClock().Now());
  // Both ends are midnights in UTC, so their difference is a whole multiple of 86400. Between
  // local midnights, a 23-hour day on the way would make the integer division turn 6 days into 5.
  const long long from = MakeUtcTime(OrvAtoi(date.Left(4).Str()), OrvAtoi(date.Mid(4, 2).Str()),
                                     OrvAtoi(date.Mid(6, 2).Str()));
  const long long to = MakeUtcTime(today.year, today.month, today.day);
  return (to - from) / 86400;
}

// Whether a history bar dated `date` is the one for today, by the period of the bars.
bool IsTodaysBar(const CString& date, int granularity) {
  const CString today = TodayText();
  // Granularity 5 needs the same day, 6 a date at most six days back, and 8 the same year.
  // CompleteHistBars uses the answer to choose between updating the front bar and adding a new
  // one.
  switch (granularity) {
    case 5:
      return date.Left(8) == today;
    case 6:
      // A bar dated 6 days ago still covers today, one dated 7 days ago belongs to the period
      // before. A date after today gives a negative count and passes too.
      return DaysBeforeToday(date.Left(8)) <= 6;
    case 7:
      return date.Mid(4, 2) == today.Mid(4, 2);
    case 8:
      return date.Left(4) == today.Left(4);
    default:
      return true;
  }
}

}  // namespace

// Registering both advises the symbol and asks for today's ticks; the reverse only passes the
// withdrawal to AdviseSymbol, since a tick request is answered once and leaves nothing to cancel
// here.
void CMainFrame::RequestTicks(const CQuoteRqstMsg& request, const CString& feedSymbol,
                              bool registering, const CString& systemSymbol) {
  CFeedContext& context = Context();
  int number = 0;
  if (registering) {
    // The feed answers with its own symbol. OnTickData turns it back through SystemSymbolOf, so
    // the pair has to be known before the request goes out.
    context.Remember(feedSymbol, systemSymbol);
    number = context.NextRequestNumber();
    auto reply = std::make_unique<CQuoteRplyMsg>();
    CopyRequestFields(request, *reply);
    reply->Underlying = feedSymbol;
    reply->GetDestFromSource(&request);
    // The half-filled reply is stored under the request number before the feed is called, so that
    // the first piece of the answer already finds it in TakeChartPiece.
    context.TickReplies[number] = std::move(reply);
  }
  AdviseSymbol(&request, feedSymbol + "=*", registering, systemSymbol, 0, false);
  if (!registering) return;
  CString options;
  options.Format("SEGMENT=T FORMT=T NTICS=%d", request.RecordCnt);
  // One request brings either trades or quotes, not both: 'T' asks for trades, and whatever else
  // the field holds asks for quotes. OnTickData follows the same split row by row.
  options += request.TimeSalesType == 'T' ? " TRADESONLY=T" : " QUOTEONLY=T";
  CString line;
  line.Format("RequestTicks (%s,%s,%d)", feedSymbol, options, number);
  Log(line);
  const int index = IsInternational(systemSymbol) ? kInterTick : kTick;
  // A result other than zero means the request was refused; the number passed last is the one the
  // answer's header brings back.
  if (const int result = Api().RequestTicks(m_connections[index].handle, feedSymbol,
                                            TodayAt(23, 59, 59), options, number)) {
    line.Format("ERROR: RequestTicks (%s) failed(%d)", feedSymbol, result);
    Log(line);
  }
}

void CMainFrame::OnChartRqst(CBaseMsg* msg) {
  CChartRqstMsg request(msg);
  if (!request.OrvDecode()) return;
  // What follows '@' is cut from the system's symbol, so "ABC@1" becomes "ABC", while the
  // translation to the feed's symbol still gets the whole text.
  const int at = request.Sym.Find('@');
  const CString system = at < 0 ? request.Sym : request.Sym.Left(at);
  const CString feed =
      TranslateChartSymbol(request.Sym, request.Instrument, request.Exch, Context().Suffixes);
  // Granularities 5 to 8 are the day and longer periods, which the history connection serves; the
  // others are intraday. The two methods take the request and the feed symbol in opposite order.
  if (request.Granularity >= 5 && request.Granularity <= 8) {
    RequestHistBars(feed, request, system);
  } else {
    RequestBars(request, feed, system);
  }
}

namespace {

// The reply repeats the request's fields, so that the receiver can match it, and takes its
// destination from the request. The bars gather in `rows` beside it and enter the message only in
// SendBars.
SBarReply MakeBarReply(const CChartRqstMsg& request) {
  SBarReply bars;
  bars.reply = std::make_unique<CChartRplyMsg>();
  CChartRplyMsg& reply = *bars.reply;
  reply.Compressed = false;
  reply.Instrument = request.Instrument;
  reply.Sym = request.Sym;
  reply.Exch = request.Exch;
  reply.RqstFields = request.RqstFields;
  reply.Duration = request.Duration;
  reply.StartTime = request.StartTime;
  reply.EndTime = request.EndTime;
  reply.Granularity = request.Granularity;
  reply.Interval = request.Interval;
  reply.MinItems = request.MinItems;
  reply.RqstType = request.RqstType;
  reply.RecordId = request.RecordId;
  reply.GetDestFromSource(&request);
  return bars;
}

}  // namespace

void CMainFrame::RequestBars(const CChartRqstMsg& request, const CString& feedSymbol,
                             const CString& systemSymbol) {
  // Both time bounds passed to the feed below are today's, so a request that starts on another day
  // is turned away before it takes a number or stores a reply.
  if (request.StartTime.Left(8) != TodayText()) {
    Log("ERROR: Bar request not for today");
    return;
  }
  CFeedContext& context = Context();
  context.Remember(feedSymbol, systemSymbol);
  const int number = context.NextRequestNumber();
  context.BarReplies[number] = MakeBarReply(request);
  int minutes = 0;
  // The feed call takes minutes, and the granularity gives the unit of Interval: seconds for 2,
  // minutes for 3, hours for 4. So 300 with 2 gives 5, and 2 with 4 gives 120.
  switch (request.Granularity) {
    case 2:
      minutes = request.Interval / 60;
      break;
    case 3:
      minutes = request.Interval;
      break;
    case 4:
      minutes = request.Interval * 60;
      break;
  }
  const char* options = "SEGMENT=T FORMT=T";
  CString line;
  line.Format("RequestBars (%s,%s,%d,%d)", feedSymbol, options, minutes, number);
  Log(line);
  const int index = IsInternational(systemSymbol) ? kInterTick : kTick;
  if (const int result =
          Api().RequestBars(m_connections[index].handle, feedSymbol, TodayAt(0, 0, 0),
                            TodayAt(23, 59, 59), minutes, options, number)) {
    line.Format("ERROR: RequestBars (%s) failed(%d)", feedSymbol, result);
    Log(line);
  }
}

void CMainFrame::RequestHistBars(const CString& feedSymbol, const CChartRqstMsg& request,
                                 const CString& systemSymbol) {
  CFeedContext& context = Context();
  context.Remember(feedSymbol, systemSymbol);
  const int number = context.NextRequestNumber();
  // History replies share the map with intraday ones. Both draw their numbers from
  // NextRequestNumber, and the reply is in place before the feed is called.
  context.BarReplies[number] = MakeBarReply(request);
  const int periods[] = {0, 1, 2, 4};
  // Granularities 5, 6, 7 and 8 become the feed's periods 0, 1, 2 and 4, with 3 left out. The
  // clamp keeps the index within the four entries whatever the caller passes.
  const int period = periods[std::clamp(request.Granularity, 5, 8) - 5];
  CString line;
  line.Format("RequestHistoryBars (%s,%d,%d)", feedSymbol, period, number);
  Log(line);
  // The history request is bounded by a number of bars and an end date, not by a start: EndTime's
  // first eight characters are read as one integer, YYYYMMDD.
  if (const int result =
          Api().RequestHistoryBars(m_connections[kHistory].handle, feedSymbol, request.MinItems,
                                   OrvAtoi(request.EndTime.Left(8).Str()), period, number)) {
    line.Format("ERROR: RequestHistoryBars (%s) failed(%d)", feedSymbol, result);
    Log(line);
  }
}

// Serves both tick connections, with `index` telling which one spoke. True means the message needs
// nothing more, which includes the types accepted without action; false leaves it to the caller as
// unknown.
bool CMainFrame::OnTickMessage(int index, int type, const CFeedRecord& record) {
  if (LogPlainType(index, type)) return true;
  switch (type) {
    case 6:
    case 7:
    case 76:
      return true;
    case FeedMsg::TickData:
      OnTickData(record);
      return true;
    case FeedMsg::BarData:
      OnBarData(record);
      return true;
    default:
      return false;
  }
}

namespace {

// What the log calls one kind of chart data.
struct SChartDataNames {
  const char* lower;  // "tick"
  const char* upper;  // "Tick"
};

// The way every piece of ticks or bars goes: the reply of its number found, its rows added by
// `addRows` (false: the rows do not fit what arrived, and the piece is dropped), and with the
// last piece the reply sent by `send` and forgotten.
template <class Replies, class AddRows, class Send, class LogLine>
void TakeChartPiece(const CFeedRecord& record, const SChartDataHeader& header,
                    const SChartDataNames& names, Replies& replies, AddRows addRows, Send send,
                    LogLine log) {
  const int number = static_cast<int>(header.Request);
  CString line;
  auto found = replies.find(number);
  // An unknown number is only logged here. If the piece is also the last one, the second lookup
  // below fails as well and logs again.
  if (found == replies.end()) {
    line.Format("ERROR: Unable to find %s rply [%d]", names.lower, number);
    log(line);
  } else if (header.Count <= 0) {
    // An empty piece adds no rows but still reaches the check for the last piece, so an answer
    // that closes with an empty bundle is sent with what was gathered before.
    line.Format("ERROR: %s bundle empty [%d]", names.upper, number);
    log(line);
  } else if (!record.Has(ChartDataRecord::kRowsAt, header.Bytes) || !addRows(found->second)) {
    line.Format("ERROR: Failed getting %s data", names.lower);
    log(line);
    return;
  }
  if (!header.IsFinal()) return;
  // The lookup is repeated because the branches above that do not return include the one where
  // nothing was found; `found` must not be used unchecked.
  found = replies.find(number);
  if (found == replies.end()) {
    line.Format("ERROR: Unable to find %s rply [%d]", names.upper, number);
    log(line);
    return;
  }
  // The reply is moved out before the erase, which destroys the map's entry, and so `send` works
  // on a local object that no later piece can reach.
  auto reply = std::move(found->second);
  replies.erase(found);
  send(reply);
}

}  // namespace

void CMainFrame::OnTickData(const CFeedRecord& record) {
  SChartDataHeader header;
  if (!ReadChartDataHeader(record, header)) {
    Log("ERROR: Failed getting tick data");
    return;
  }
  // Data under this symbol belongs to no chart reply and is dropped before any lookup, so it logs
  // no error.
  if (header.Symbol == kDaysSymbol) return;
  CFeedContext& context = Context();
  // Set before TakeChartPiece runs, because addRows reads the member for the symbol and both
  // instrument letters of each row.
  m_systemSymbol = context.SystemSymbolOf(header.Symbol);
  auto addRows = [&](std::unique_ptr<CQuoteRplyMsg>& reply) {
    const int rowSize = TickRowSize(header);
    // A row size of 0 means the header describes no readable layout. Returning false makes
    // TakeChartPiece drop the piece before a row is read.
    if (rowSize == 0) return false;
    const char first = InstrumentLetter(m_systemSymbol, false);
    const char second = InstrumentLetter(m_systemSymbol, true);
    for (int i = 0; i < header.Count; ++i) {
      STickRow row;
      ReadTickRow(record, rowSize, i, row);
      auto item = std::make_unique<CQuoteItem>();
      item->Sym = m_systemSymbol;
      item->CharC1 = '*';
      item->Instrument = first;
      item->QuoteKind = second;
      const CString time = LocalTimeText(row.Time);
      // A row is either a trade or a quote. The Presence bits tell the receiver which prices were
      // filled in, so they must be set along with the fields.
      if (row.Trade) {
        item->LastPrice = row.Price;
        item->LastSize = row.Size;
        item->LastMarket = row.Market;
        item->Presence[0] |= CQuoteItem::kHasLast;
        item->LastTime = time;
      } else {
        item->BidPrice = row.Bid;
        // Quote sizes arrive in hundreds, so 5 becomes 500; the trade size above is passed on as
        // it comes.
        item->BidSize = row.BidSize * 100;
        item->BidMarket = row.BidMarket;
        item->BidTime = time;
        item->AskPrice = row.Ask;
        item->AskSize = row.AskSize * 100;
        item->AskMarket = row.AskMarket;
        item->AskTime = time;
        item->Presence[0] |= CQuoteItem::kHasBid | CQuoteItem::kHasAsk;
      }
      reply->AddQuoteItem(std::move(item));
    }
    return true;
  };
  TakeChartPiece(
      record, header, SChartDataNames{"tick", "Tick"}, context.TickReplies, addRows,
      [this](std::unique_ptr<CQuoteRplyMsg>& reply) { SendToManager(*reply); },
      [this](const CString& line) { Log(line); });
}

void CMainFrame::OnBarData(const CFeedRecord& record) {
  SChartDataHeader header;
  if (!ReadChartDataHeader(record, header)) {
    Log("ERROR: Failed getting bar data");
    return;
  }
  if (header.Symbol == kDaysSymbol) return;
  CFeedContext& context = Context();
  m_systemSymbol = context.SystemSymbolOf(header.Symbol);
  auto addRows = [&](SBarReply& bars) {
    // TakeChartPiece has checked that the record holds header.Bytes; this check ties the row count
    // to those bytes, so the loop cannot read past them. The product is made in 64 bits so that a
    // large count cannot wrap into a match.
    if (static_cast<long long>(header.Count) * ChartDataRecord::kBarRowSize != header.Bytes) {
      return false;
    }
    const CString today = TodayText();
    for (int i = 0; i < header.Count; ++i) {
      SBarRow row;
      ReadBarRow(record, i, row);
      auto item = std::make_unique<CChartItem>();
      item->High = row.High;
      item->Low = row.Low;
      item->Open = row.Open;
      item->Close = row.Close;
      item->Volume = row.Volume;
      item->BarTime = LocalHourMinuteText(row.Time);
      // Only the ends of a piece carry the date: of three bars, the first and third get today's
      // date before the time and the second has hour and minute alone. A single bar gets the date
      // once.
      if (i == 0 || i == header.Count - 1) item->BarTime = today + item->BarTime;
      bars.rows.push_back(std::move(item));
    }
    return true;
  };
  TakeChartPiece(
      record, header, SChartDataNames{"bar", "Bar"}, context.BarReplies, addRows,
      [this](SBarReply& bars) { SendBars(bars); }, [this](const CString& line) { Log(line); });
}

// Bars enter the message from front to back: intraday bars in order of arrival, history bars with
// the last received first. Each row's pointer is moved away, so the emptied list is cleared.
void CMainFrame::SendBars(SBarReply& bars) {
  for (auto& row : bars.rows) bars.reply->AddChartItem(std::move(row));
  bars.rows.clear();
  SendToManager(*bars.reply);
}

bool CMainFrame::OnHistoryMessage(int type, const CFeedRecord& record) {
  if (LogPlainType(kHistory, type)) return true;
  switch (type) {
    case 38:
    case 69:
      return true;
    case FeedMsg::HistoryBars:
      OnHistoryData(record);
      return true;
    default:
      return false;
  }
}

void CMainFrame::OnHistoryData(const CFeedRecord& record) {
  SHistoryHeader header;
  const bool read = ReadHistoryHeader(record, header);
  // The size is computed in 64 bits and compared with INT32_MAX before the cast below, so a huge
  // count is refused instead of wrapping to a small size that would pass.
  const long long bytes = static_cast<long long>(header.Count) * HistoryRecord::kBarSize;
  if (!read || header.Count <= 0 || bytes > INT32_MAX ||
      !record.Has(HistoryRecord::kHeaderSize, static_cast<int>(bytes))) {
    Log("ERROR: Failed getting history bar data");
    return;
  }
  CFeedContext& context = Context();
  auto found = context.BarReplies.find(header.Request);
  if (found == context.BarReplies.end()) {
    CString line;
    line.Format("ERROR: Unable to find history bar rply [%d]", header.Request);
    Log(line);
    return;
  }
  for (int i = 0; i < header.Count; ++i) {
    SHistoryBar bar;
    ReadHistoryBar(record, i, bar);
    auto item = std::make_unique<CChartItem>();
    item->High = bar.High;
    item->Low = bar.Low;
    item->Open = bar.Open;
    item->Close = bar.Close;
    item->Volume = SaturatedInt(bar.Volume);
    item->BarTime.Format("%d", bar.Date);
    // Each bar goes in front of the earlier ones, across pieces too: bars received as 1, 2, 3 are
    // stored as 3, 2, 1. CompleteHistBars relies on the newest being at the front.
    found->second.rows.push_front(std::move(item));
  }
  if (header.Final == 0) return;
  // The last piece does not send the reply. It asks for the symbol's level 1 data with the request
  // number attached, and the reply waits in BarReplies until CompleteHistBars is called with that
  // number.
  AdviseSymbol(nullptr, header.Symbol, true, CString(), header.Request, false);
}

void CMainFrame::CompleteHistBars(const QUOTERECORD& record, int replyNumber) {
  CFeedContext& context = Context();
  auto found = context.BarReplies.find(replyNumber);
  if (found == context.BarReplies.end()) {
    Log("ERROR: Unable to find history bar rply");
    return;
  }
  SBarReply& bars = found->second;
  if (bars.rows.empty()) return;
  IFeedApi& api = Api();
  const BYTE code = record.Byte(Q::kPriceCodeAt);
  // Prices in the record are raw integers that mean nothing without the record's own price code,
  // so each one goes through the feed's conversion.
  auto price = [&](int offset) { return api.ConvertPrice(record.Int32(offset), code); };
  CChartItem& first = *bars.rows.front();
  // Only what the record holds counts: a record without a low must not make the day's low 0.
  if (IsTodaysBar(first.BarTime, bars.reply->Granularity)) {
    // The front bar already covers today, so the record can only widen its range, and its open
    // stays. A high of 50 with a record high of 51 becomes 51, while a record high of 49 changes
    // nothing.
    if (record.Has(Q::kHasHigh)) first.High = std::max(first.High, price(Q::kHighAt));
    if (record.Has(Q::kHasLow)) first.Low = std::min(first.Low, price(Q::kLowAt));
    if (record.Has(Q::kHasLast)) first.Close = price(Q::kLastAt);
    if (record.Has(Q::kHasVolume)) {
      // The sum is made in double, because two large volumes added as 32-bit integers could
      // overflow before SaturatedInt sees them: 2,000,000,000 and 500,000,000 are too much
      // together.
      first.Volume = SaturatedInt(static_cast<double>(first.Volume) + record.Int32(Q::kVolumeAt));
    }
  } else {
    // The newest history bar ends before today, so today gets a bar of its own at the front. A
    // field the record lacks keeps the value a new item starts with.
    auto today = std::make_unique<CChartItem>();
    if (record.Has(Q::kHasHigh)) today->High = price(Q::kHighAt);
    if (record.Has(Q::kHasLow)) today->Low = price(Q::kLowAt);
    if (record.Has(Q::kHasOpen)) today->Open = price(Q::kOpenAt);
    if (record.Has(Q::kHasLast)) today->Close = price(Q::kLastAt);
    if (record.Has(Q::kHasVolume)) today->Volume = record.Int32(Q::kVolumeAt);
    today->BarTime = TodayText();
    bars.rows.push_front(std::move(today));
  }
  // `bars` refers into the map, so its content is moved to a local before the erase ends that
  // entry; after it, neither `bars` nor `first` may be used.
  SBarReply done = std::move(bars);
  context.BarReplies.erase(found);
  SendBars(done);
}
