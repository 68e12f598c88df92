/*
 * Holds the pointer to the current context and works out request numbers and system symbols for
 * it.
 */
#include "dovefeed/FeedContext.h"

namespace {
CFeedContext* g_context = nullptr;
}  // namespace

CFeedContext* TheFeedContext() { return g_context; }

CFeedContext::CFeedContext() : Suffixes(DefaultSuffixMap()) { g_context = this; }

CFeedContext::~CFeedContext() {
  // A context made later may have taken over the pointer, which then must stay.
  if (g_context == this) g_context = nullptr;
}

int CFeedContext::NextRequestNumber() {
  m_requestCounter = m_requestCounter >= kMaxRequestNumber ? 1 : m_requestCounter + 1;
  return m_requestCounter;
}

CString CFeedContext::SystemSymbolOf(const CString& feedSymbol) const {
  auto it = SymbolCache.find(feedSymbol);
  return it == SymbolCache.end() ? ReversePlain(feedSymbol) : it->second;
}
