// News and option chains: headlines gathered into one reply per request (or sent one by one
// when nobody asked), stories read from the file the feed names, and a chain's option rows
// gathered from level 1 record sets until the feed reports the snapshot done.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "dovefeed/BridgeText.h"
#include "dovefeed/FeedContext.h"
#include "dovefeed/MainFrame.h"
#include "msglib/marketdata/NewsMsgs.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "platform/base/Numbers.h"
#include "utility/DateTimeText.h"

namespace {

namespace NR = HeadlineRecord;

// The headline fields of a record, for a reply's item and an unasked-for headline alike.
template <class T>
void FillHeadline(T& target, const SHeadline& headline) {
  // Both target types share these field names, which is why one template can fill them.
  target.QuoteEntitlement0 = 127;
  target.Service = headline.Service;
  target.Date = LocalDateText(headline.Time);
  // Date must already be filled, because Time is that text followed by the time of day.
  target.Time = target.Date + LocalTimeText(headline.Time);
  // The first number is padded to five digits because RequestStory later cuts the text after the
  // fifth character. Story numbers 123 and 456789 give "00123456789".
  target.SeqNo.Format("%05d%ld", static_cast<int>(headline.Story16),
                      static_cast<long>(headline.Story32));
  target.Hot = false;
  target.Key = {headline.Symbol};
  target.QuoteType = 0;
  target.Text = headline.Text;
  target.Text.Replace('~', ' ');
  target.Text.Replace('=', ' ');
}

// The story at `path` when it lies in the feed's folder: up to its first zero byte, at most
// `limit` bytes, every "~" a blank. False (and `why` said) when it is not to be read.
bool ReadStory(const CString& path, const CString& folder, int limit, CString& text, CString& why) {
  std::error_code failed;
  // Resolving links and ".." first makes the folder check below compare real locations. With an
  // error code passed, canonical returns an empty path on failure instead of throwing, and since
  // the second call overwrites that code, the paths themselves are tested.
  const std::filesystem::path real = std::filesystem::canonical(path.GetString(), failed);
  const std::filesystem::path root = std::filesystem::canonical(folder.GetString(), failed);
  if (real.empty() || root.empty()) {
    why = "cannot be opened";
    return false;
  }
  // The comparison goes component by component: for the folder /data/feed, the path /data/feed2/a
  // fails at "feed2", which a plain text prefix test would let through. All of the folder's
  // components must match and at least one more must follow, so the folder itself is refused too.
  const auto [rootEnd, realAt] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
  if (rootEnd != root.end() || realAt == real.end()) {
    why = "is outside the feed's folder";
    return false;
  }
  // Without O_NONBLOCK, opening a pipe could wait forever for a writer. The type is then checked
  // on the open descriptor, so the file tested is the very one that is read.
  const int fd = ::open(real.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat info;
  if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    if (fd >= 0) ::close(fd);
    why = "cannot be opened";
    return false;
  }
  std::string bytes(static_cast<std::size_t>(limit), '\0');
  std::size_t got = 0;
  // A read may return fewer bytes than asked for, so it is repeated until the buffer is full or
  // nothing more comes. A story longer than the limit is cut there.
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  bytes.resize(got);
  text = CleanFeedText(bytes);
  return true;
}

// One row of a chain bundle: "345|O:ROOT REST|497|xC|123|STRIKE|122|CCYYMMDD".
struct SChainRow {
  CString root;
  char putCall = 0;
  double strike = 0;
  CString century;
  CString expiry;  // YYMMDD
};

// Splits a row at '|' and takes the values by position, after checking the tags between them.
// "345|O:ABC 1|497|xC|123|50.5|122|20250117" gives root ABC, put/call C, strike 50.5, century 20
// and expiry 250117. When the result is false the row may be partly filled and must not be used.
bool ReadChainRow(const std::string& text, SChainRow& row) {
  std::vector<CString> parts;
  int start = 0;
  const CString all(text);
  // Tokenize sets `start` negative once no token is left, which ends the loop.
  for (CString part = all.Tokenize("|", start); start >= 0; part = all.Tokenize("|", start)) {
    parts.push_back(part);
  }
  // The count is tested first because the other tests index into the parts. The length tests
  // guarantee the second character read for put/call and at least one character of expiry after
  // the century.
  if (parts.size() < 8 || parts[0] != "345" || parts[2] != "497" || parts[4] != "123" ||
      parts[6] != "122" || parts[1].Left(2) != "O:" || parts[3].GetLength() < 2 ||
      parts[7].GetLength() < 3) {
    return false;
  }
  const CString name = parts[1].Mid(2);
  const int blank = name.Find(' ');
  row.root = blank < 0 ? name : name.Left(blank);
  row.putCall = parts[3][1];
  std::size_t used = 0;
  // `used` receives the number of characters read as a number. If it is zero the strike was no
  // number, and the row is refused.
  row.strike = OrvStrtod(parts[5].Str(), &used);
  row.century = parts[7].Left(2);
  row.expiry = parts[7].Mid(2);
  return used > 0 && !row.root.IsEmpty();
}

}  // namespace

void CMainFrame::OnNewsHeadlineRqst(CBaseMsg* msg) {
  CNewsHeadlineRqstMsg request(msg);
  if (!request.OrvDecode()) return;
  RequestHeadlines(TranslateHeadlineSymbol(request.Key, Context().Suffixes), request, request.Key);
}

void CMainFrame::OnNewsStoryRqst(CBaseMsg* msg) {
  CNewsStoryRqstMsg request(msg);
  if (!request.OrvDecode()) return;
  RequestStory(request);
}

// Files an empty reply under a new request number and then asks the feed twice. OnHeadlines fills
// the reply by that number and SendHeadlineReply sends it. The reply is stored before the feed is
// asked, so it can already be found when the first headlines arrive.
void CMainFrame::RequestHeadlines(const CString& feedSymbol, const CNewsHeadlineRqstMsg& request,
                                  const CString& systemSymbol) {
  CFeedContext& context = Context();
  context.Remember(feedSymbol, systemSymbol);
  SHeadlineReply headlines;
  headlines.reply = std::make_unique<CNewsHeadlineRplyMsg>();
  CNewsHeadlineRplyMsg& reply = *headlines.reply;
  reply.Compressed = false;
  reply.Instrument = request.Instrument;
  static_cast<CNewsHeadlineQuery&>(reply) = request;
  reply.GetDestFromSource(&request);
  const int number = context.NextRequestNumber();
  context.HeadlineReplies[number] = std::move(headlines);
  CString line;
  line.Format("RequestHeadlines (%s)", feedSymbol);
  Log(line);
  CFeedRecordWriter filter(NR::kFilterSize);
  filter.Text(0, NR::kFilterSize, request.Key.Str());
  CFeedRecordWriter block(NR::kBlockSize);
  const FeedHandle news = m_connections[kNews].handle;
  // The lambda holds filter and block by reference, so it sends whatever they contain at the time
  // of each call.
  auto ask = [&](int mode, int requestNumber) {
    if (const int result = Api().RequestHeadlines(
            news, mode, reinterpret_cast<const BYTE*>(filter.Bytes().data()),
            reinterpret_cast<const BYTE*>(block.Bytes().data()), requestNumber)) {
      CString failed;
      failed.Format("ERROR: RequestHeadlines (%s) failed(%d)", feedSymbol, result);
      Log(failed);
    }
  };
  // The first call goes out with request number 0 and before the count is written into the block.
  // OnHeadlines matches only positive numbers to a stored reply, so headlines bearing 0 are sent
  // on singly.
  ask(7, 0);
  block.Int32(NR::kBlockCountAt, request.RqstRecordCnt);
  // Only this call carries the number of the stored reply. An empty key, which names no symbol,
  // selects mode 6 instead of 0.
  ask(request.Key.IsEmpty() ? 6 : 0, number);
}

// Stores a reply under a new number and asks the feed for the story. OnStory finds the reply again
// by that number and adds the text.
void CMainFrame::RequestStory(const CNewsStoryRqstMsg& request) {
  CFeedContext& context = Context();
  auto reply = std::make_unique<CNewsStoryRplyMsg>();
  reply->Compressed = false;
  reply->Instrument = request.Instrument;
  reply->Service = request.Service;
  reply->Date = request.Date;
  reply->SeqNo = request.SeqNo;
  reply->GetDestFromSource(&request);
  const int number = context.NextRequestNumber();
  context.StoryReplies[number] = std::move(reply);
  CString line;
  line.Format("RequestStory (%s)", request.SeqNo);
  Log(line);
  // Reverses the format made in FillHeadline: "00123456789" splits into 123 and 456789. The second
  // part is parsed as a 64-bit number, so values up to 4294967295 survive until the cast.
  const auto story16 = static_cast<std::uint32_t>(OrvAtoi(request.SeqNo.Left(5).Str()));
  const auto story32 = static_cast<std::uint32_t>(OrvAtoll(request.SeqNo.Mid(5).Str()));
  if (const int result =
          Api().RequestStory(m_connections[kNews].handle, story16, story32, number)) {
    line.Format("ERROR: RequestStory (%s) failed(%d)", request.SeqNo, result);
    Log(line);
  }
}

// As with level 1, true means the type was recognised, even when its record was too short to use.
bool CMainFrame::OnNewsMessage(int type, const CFeedRecord& record) {
  if (LogPlainType(kNews, type)) return true;
  switch (type) {
    case FeedMsg::Entitlements:
      Log("News-ENTITLEMENTS");
      return true;
    case 32:
    case 33:
      return true;
    case FeedMsg::Headlines:
      OnHeadlines(record);
      return true;
    case FeedMsg::HeadlineEnd:
      // The request number is all that is needed from this record, so only its four bytes are
      // checked.
      if (!record.Has(NR::kRequestAt, 4)) {
        Log("ERROR: Failed getting headline data");
        return true;
      }
      SendHeadlineReply(record.Int32(NR::kRequestAt));
      return true;
    case FeedMsg::Story:
      OnStory(record);
      return true;
    default:
      return false;
  }
}

void CMainFrame::OnHeadlines(const CFeedRecord& record) {
  // Integer division counts whole headlines only; leftover bytes at the end are ignored. Zero
  // means there is not even one to read.
  const int count = record.Size() / NR::kSize;
  if (count == 0) {
    Log("ERROR: Failed getting headline data");
    return;
  }
  SHeadline first;
  ReadHeadline(record, 0, first);
  CFeedContext& context = Context();
  // The first headline's request number decides for the whole record: a positive one adds all
  // headlines to that reply, anything else sends each as its own message.
  if (first.Request > 0) {
    auto found = context.HeadlineReplies.find(first.Request);
    if (found == context.HeadlineReplies.end()) {
      CString line;
      line.Format("ERROR: Unable to find headline rply [%d]", first.Request);
      Log(line);
      return;
    }
    SHeadlineReply& headlines = found->second;
    for (int i = 0; i < count; ++i) {
      // The limit counts items across all records for this request, so further headlines are
      // dropped once the requested count is reached.
      if (static_cast<int>(headlines.items.size()) >= headlines.reply->RqstRecordCnt) break;
      SHeadline headline;
      ReadHeadline(record, i, headline);
      auto item = std::make_unique<CNewsHeadlineItem>();
      FillHeadline(*item, headline);
      // Adding at the front reverses the order of arrival: a, b and then c end up as c, b, a.
      // Nothing is sent until the end message comes.
      headlines.items.push_front(std::move(item));
    }
    return;
  }
  for (int i = 0; i < count; ++i) {
    SHeadline headline;
    ReadHeadline(record, i, headline);
    CNewsHeadlineMsg message;
    message.Compressed = false;
    FillHeadline(message, headline);
    SendToManager(message);
  }
}

// Sends the reply even if no headline was gathered, so the requester gets an answer. The entry is
// erased first, and a second end message for the same number therefore finds nothing and is only
// logged.
void CMainFrame::SendHeadlineReply(int number) {
  CFeedContext& context = Context();
  auto found = context.HeadlineReplies.find(number);
  if (found == context.HeadlineReplies.end()) {
    CString line;
    line.Format("ERROR: Unable to find Headline rply [%d]", number);
    Log(line);
    return;
  }
  SHeadlineReply headlines = std::move(found->second);
  context.HeadlineReplies.erase(found);
  for (auto& item : headlines.items) headlines.reply->AddItem(std::move(item));
  SendToManager(*headlines.reply);
}

// The record brings the path of a file, not the text. Once the stored reply is found it is always
// sent: if the file can't be read the reason is logged and the requester gets an empty text.
void CMainFrame::OnStory(const CFeedRecord& record) {
  if (!record.Has(0, StoryRecord::kSize)) {
    Log("ERROR: Failed getting story data");
    return;
  }
  CFeedContext& context = Context();
  const int number = record.Int32(StoryRecord::kRequestAt);
  auto found = context.StoryReplies.find(number);
  if (found == context.StoryReplies.end()) {
    CString line;
    line.Format("ERROR: Unable to find Story rply [%d]", number);
    Log(line);
    return;
  }
  std::unique_ptr<CNewsStoryRplyMsg> reply = std::move(found->second);
  context.StoryReplies.erase(found);
  reply->Time = GetCurrentDateTimeText();
  reply->Hot = false;
  reply->NewsSource.Empty();
  reply->OrigSource.Empty();
  reply->TempPerm = 0;
  reply->Flags = 0;
  const CString path = record.Text(StoryRecord::kPathAt, StoryRecord::kPathWidth);
  CString why;
  if (!ReadStory(path, context.Settings.Replay.folder, CNewsStoryRplyMsg::kMaxStoryLen, reply->Text,
                 why)) {
    CString line;
    line.Format("ERROR: Unable to open Story [%s]: it %s", path, why);
    Log(line);
    reply->Text.Empty();
  }
  SendToManager(*reply);
}

// Asks for a snapshot of the option chain and files an empty reply for it. AddChainRecords then
// adds the rows and SendChainReply sends the result.
void CMainFrame::RequestChain(const CString& feedSymbol, const CQuoteRqstMsg& request,
                              const CString& systemSymbol) {
  CFeedContext& context = Context();
  context.Remember(feedSymbol, systemSymbol);
  const int number = context.NextRequestNumber();
  CString text;
  // This text is both the symbol sent to the feed and the key of the stored reply. For ABC and
  // number 12 it is "LIST_ABC *O [B100|R000012]". The two functions below rebuild it, so any
  // change to the blanks or the six digits must be made in all three places.
  text.Format("LIST_%s *O [B100|R%06d]", feedSymbol, number);
  Log("Chain Request: " + text);
  auto reply = std::make_unique<CQuoteRplyMsg>();
  CopyRequestFields(request, *reply);
  reply->Underlying = feedSymbol;
  reply->GetDestFromSource(&request);
  context.ChainReplies[text] = std::move(reply);
  if (const int result = Api().AddSymbol(m_connections[kL1].handle, text, FeedMode::Snapshot)) {
    CString line;
    line.Format("ERROR: AddSymbol (eREQUESTSNAPSHOT) failed(%d)", result);
    Log(line);
  }
}

void CMainFrame::AddChainRecords(const CString& feedSymbol, const SChainInfo& chain) {
  CFeedContext& context = Context();
  CString key;
  // The symbol arrives here without the bracketed part and its leading blank, so "LIST_ABC *O" and
  // 12 give the stored key again.
  key.Format("%s [B100|R%06d]", feedSymbol, chain.RequestNumber);
  auto found = context.ChainReplies.find(key);
  CString line;
  if (found == context.ChainReplies.end()) {
    line.Format("ERROR: Unable to find chain rply [%d]", chain.RequestNumber);
    Log(line);
    return;
  }
  if (!chain.HasBundle) {
    line.Format("ERROR: Chain bundle empty [%d]", chain.RequestNumber);
    Log(line);
    return;
  }
  for (const std::string& text : chain.Bundle) {
    SChainRow row;
    if (!ReadChainRow(text, row)) {
      line.Format("ERROR: Chain row not understood [%s]", CleanFeedText(text));
      Log(line);
      // A row that can't be read costs only itself; the rest of the bundle is still added.
      continue;
    }
    auto item = std::make_unique<CQuoteItem>();
    item->Instrument = item->QuoteKind = item->MarketLetter = 'O';
    // Root ABC, expiry 250117, C and strike 50.5 give "ABC 250117C50500". The strike is rounded
    // rather than cut, since a decimal strike times 1000 can come out just below the whole number.
    item->Sym.Format("%s %s%c%lld%s", CleanFeedText(row.root.Str()),
                     CleanFeedText(row.expiry.Str()), row.putCall, std::llround(row.strike * 1000),
                     "");
    item->SetText(CQuoteItem::TextField::ExpirationDate,
                  CleanFeedText((row.century + row.expiry).Str()));
    item->PutCall = row.putCall;
    item->SetStrikePrice(row.strike);
    item->Presence[1] |= CQuoteItem::kStrikeValid;
    // The reply stays in the map, so rows from several record sets collect in it until the closing
    // status.
    found->second->AddQuoteItem(std::move(item));
  }
}

void CMainFrame::SendChainReply(const CFeedRecord& status) {
  CFeedContext& context = Context();
  CString key = status.Text(StatusRecord::kSymbolAt, StatusRecord::kSymbolWidth);
  // No blank is added before the bracket, unlike in AddChainRecords, so the key matches only when
  // the symbol text in the status record ends with that blank itself.
  key.AppendFormat("[B100|R%06d]", context.CurrentChainNumber);
  auto found = context.ChainReplies.find(key);
  if (found == context.ChainReplies.end()) {
    CString line;
    line.Format("ERROR: Unable to find chain rply [%s]", key);
    Log(line);
    return;
  }
  std::unique_ptr<CQuoteRplyMsg> reply = std::move(found->second);
  context.ChainReplies.erase(found);
  SendToManager(*reply);
}
