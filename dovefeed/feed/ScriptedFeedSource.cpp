/*
 * Notes the calls made on the feed source as lines of text and answers them with results a test
 * set beforehand. A request reaches OnRequest as one SFeedRequest whatever its operation; Describe
 * turns it into a name and arguments, which make the call line, and the name alone is the key to
 * the result. Where a test set nothing, opening and connecting succeed and a request gets the base
 * class's answer.
 */
#include "dovefeed/feed/ScriptedFeedSource.h"

#include "platform/base/Numbers.h"

namespace {

using Op = SFeedRequest::Op;

// A request as one line: the operation, the connection and the arguments that matter.
std::string Describe(const SFeedRequest& r, std::string& operation) {
  const char* conn = r.conn ? FeedConnName(r.conn) : "closed";
  const char* symbol = r.symbol.c_str();
  // The fixed type matches %lld, whatever integer type the request uses for its id.
  const long long id = r.requestId;
  switch (r.op) {
    case Op::AddSymbol:
      operation = "AddSymbol";
      return FormatC("%s %s %d", conn, symbol, r.mode);
    case Op::DeleteSymbol:
      operation = "DeleteSymbol";
      return FormatC("%s %s", conn, symbol);
    case Op::SubscribeDepth:
      operation = "SubscribeDepth";
      return FormatC("%s %s %lld %d %d", conn, symbol, id, r.exchange, r.kind);
    case Op::UnsubscribeDepth:
      operation = "UnsubscribeDepth";
      return FormatC("%s %s %lld", conn, symbol, id);
    case Op::Ticks:
      operation = "RequestTicks";
      return FormatC("%s %s [%s] %d", conn, symbol, r.options.c_str(), r.number);
    case Op::Bars:
      operation = "RequestBars";
      return FormatC("%s %s %d [%s] %d", conn, symbol, r.minutes, r.options.c_str(), r.number);
    case Op::History:
      operation = "RequestHistoryBars";
      return FormatC("%s %s %d %d %d %d", conn, symbol, r.count, r.endDate, r.period, r.number);
    case Op::Headlines:
      operation = "RequestHeadlines";
      return FormatC("%s %d [%s] %d %d", conn, r.mode, symbol, r.count, r.number);
    case Op::Story:
      operation = "RequestStory";
      return FormatC("%s %u %u %d", conn, r.story1, r.story2, r.number);
  }
  // An op without a case leaves `operation` empty too, so its call line is a single space.
  return std::string();
}

}  // namespace

void CScriptedFeedSource::Shutdown() {
  m_calls.emplace_back("Shutdown");
  CFeedSourceBase::Shutdown();
}

int CScriptedFeedSource::OpenResult(int type) {
  auto it = m_openResults.find(type);
  return it == m_openResults.end() ? kFeedOk : it->second;
}

int CScriptedFeedSource::ConnectStatus(int type) {
  auto it = m_connectStatus.find(type);
  return it == m_connectStatus.end() ? 0 : it->second;
}

int CScriptedFeedSource::OpenConnection(const char* hostPattern, const char* user,
                                        const char* password, int type, FeedHandle& handle,
                                        HWND window, UINT message, DWORD options) {
  const int result = CFeedSourceBase::OpenConnection(hostPattern, user, password, type, handle,
                                                     window, message, options);
  // The line is added after the base has answered and whatever the result, so a failed opening is
  // noted too.
  m_calls.push_back(FormatC("OpenConnection %s %u 0x%X", FeedConnName(type), message, options));
  // A std::string cannot be assigned a null pointer, so no password is kept as an empty one.
  m_password = password ? password : "";
  return result;
}

void CScriptedFeedSource::CloseConnection(FeedHandle handle) {
  // The type is looked up before the base closes the handle; 0 is written as "closed".
  const int type = TypeOf(handle);
  m_calls.push_back(std::string("CloseConnection ") + (type ? FeedConnName(type) : "closed"));
  CFeedSourceBase::CloseConnection(handle);
}

int CScriptedFeedSource::OnRequest(const SFeedRequest& request) {
  std::string operation;
  const std::string arguments = Describe(request, operation);
  m_calls.push_back(operation + " " + arguments);
  auto it = m_results.find(operation);
  // A result set by the test replaces the base's handling altogether: the base never sees that
  // request.
  return it != m_results.end() ? it->second : CFeedSourceBase::OnRequest(request);
}
