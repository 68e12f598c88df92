/*
 * Keeps a bounded list of news headlines and prepares the texts, requests and links that go with
 * them. A headline message or list item becomes a row, and the row enters the list only if the
 * service filter shows it and its sequence number is new. The rows and the set of seen numbers are
 * shared state that the list's methods keep in step. Rows appended in bulk are cut to the limit
 * only by the sort that should follow them. Stories are joined as UTF-8, while positions in them
 * are counted in the characters the pane shows.
 */
#include "manager/market/news/NewsHeadlines.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "guilib/settings/SettingsSection.h"
#include "msglib/marketdata/NewsMsgs.h"

namespace {

// Compares only the first count bytes, and fails if either text is shorter than that. The casts
// are needed because toupper is undefined for negative char values.
bool NewsEqualNoCase(const std::string& a, std::size_t count, const std::string& b) {
  if (a.size() < count || b.size() < count) return false;
  for (std::size_t i = 0; i < count; ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// A story sent without the UTF-8 flag is in the 8-bit code page of its feed (Latin-1): each
// byte above 127 is one character, written here as its UTF-8 sequence.
CString NewsLatin1ToUtf8(const CString& text) {
  std::string out;
  out.reserve(text.Str().size());
  for (const char c : text.Str()) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      out += c;
    } else {
      // The top two bits go into the lead byte and the low six into the second. For example, 0xE9
      // becomes 0xC3 0xA9.
      out += static_cast<char>(0xC0 | (byte >> 6));
      out += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return CString(out.c_str());
}

// Quotes and angle brackets end an address because running text often encloses one in them.
bool NewsLinkChar(char c) {
  return std::isgraph(static_cast<unsigned char>(c)) != 0 && c != '"' && c != '<' && c != '>';
}

}  // namespace

// With the filter off every service shows. Otherwise one matching entry is enough, and hide turns
// the result round: an empty list then shows everything, while with hide off it shows nothing.
bool SNewsServiceFilter::Shows(const CString& service) const {
  if (!on) return true;
  bool match = false;
  const std::string& code = service.Str();
  for (const CString& entry : services) {
    const std::string& pattern = entry.Str();
    const std::size_t star = pattern.find('*');
    if (star == 0) {
      match = true;
    } else if (star != std::string::npos) {
      // Only the part before the first star is compared, so DJ* matches DJN, and anything after
      // the star is ignored.
      match = match || NewsEqualNoCase(code, star, pattern);
    } else {
      match =
          match || (code.size() == pattern.size() && NewsEqualNoCase(code, code.size(), pattern));
    }
  }
  return hide ? !match : match;
}

// Without any keys the filter is on and hiding, but its list is empty, so every service shows.
SNewsServiceFilter ReadNewsServiceFilter(const CSettingsSection& section) {
  SNewsServiceFilter filter;
  filter.on = section.Int("ServiceFilter", 1) != 0;
  filter.hide = section.Int("HideServices", 1) != 0;
  CString list = section.Text("ServicesFilter");
  // Upper case comes before the duplicate check, so "dj*, DJ*" gives one entry.
  list.MakeUpper();
  int start = 0;
  // The last piece has no comma after it, so the end of the text serves as one. The step past it
  // then ends the loop, even for an empty list.
  while (start <= list.GetLength()) {
    int comma = list.Find(',', start);
    if (comma < 0) comma = list.GetLength();
    CString piece = list.Mid(start, comma - start);
    piece.Trim();
    if (!piece.IsEmpty() &&
        std::find(filter.services.begin(), filter.services.end(), piece) == filter.services.end()) {
      filter.services.push_back(piece);
    }
    start = comma + 1;
  }
  return filter;
}

void WriteNewsServiceFilter(const CSettingsSection& section, const SNewsServiceFilter& filter) {
  section.SetInt("ServiceFilter", filter.on ? 1 : 0);
  section.SetInt("HideServices", filter.hide ? 1 : 0);
  CString list;
  for (const CString& service : filter.services) {
    if (!list.IsEmpty()) list += ",";
    list += service;
  }
  section.SetText("ServicesFilter", list.GetString());
}

// Returns false for a hidden or repeated story. The filter is asked first, so a hidden story's
// number is not recorded and the story can still be added once the filter changes.
bool CNewsHeadlines::Add(SNewsRow row, bool append, const SNewsServiceFilter& filter) {
  if (!filter.Shows(row.service)) return false;
  if (!m_seqNos.insert(row.seqNo).second) return false;
  if (append) {
    m_rows.push_back(std::move(row));
  } else {
    m_rows.push_front(std::move(row));
    // A new row goes to the front, so trimming drops from the other end. Appended rows wait for
    // SortNewestFirst, since before the sort the last row need not be the oldest.
    Trim();
  }
  return true;
}

// Compares the time texts, which follows the clock only if they share one fixed-width form. Rows
// of equal time keep their order, and the trim comes last so that it drops the oldest.
void CNewsHeadlines::SortNewestFirst() {
  std::stable_sort(m_rows.begin(), m_rows.end(), [](const SNewsRow& a, const SNewsRow& b) {
    return a.time.Str() > b.time.Str();
  });
  Trim();
}

void CNewsHeadlines::Trim() {
  while (m_rows.size() > kMaxRows) m_rows.pop_back();
}

// Removes the rows about a symbol unless one of their keys is in symbolSet, and returns how many
// went. If the set still holds the symbol itself, nothing is removed, so take it out first.
std::size_t CNewsHeadlines::RemoveSymbolRows(const CString& symbol,
                                             const std::vector<CString>& symbolSet) {
  const auto keptBySet = [&](const SNewsRow& row) {
    return std::any_of(row.keys.begin(), row.keys.end(), [&](const CString& key) {
      return !key.IsEmpty() &&
             std::find(symbolSet.begin(), symbolSet.end(), key) != symbolSet.end();
    });
  };
  const std::size_t before = m_rows.size();
  for (auto row = m_rows.begin(); row != m_rows.end();) {
    const bool about = std::find(row->keys.begin(), row->keys.end(), symbol) != row->keys.end();
    if (about && !keptBySet(*row)) {
      // The number is forgotten along with the row, so the story can be added again. This must
      // come before the erase, which destroys the row being read.
      m_seqNos.erase(row->seqNo);
      row = m_rows.erase(row);
    } else {
      ++row;
    }
  }
  return before - m_rows.size();
}

// Both must be emptied together: a number left behind would make Add refuse the same story on a
// reload.
void CNewsHeadlines::Clear() {
  m_rows.clear();
  m_seqNos.clear();
}

namespace {

// One body serves both the single message and the list item, which use the same field names.
template <class Headline>
SNewsRow NewsRowFrom(const Headline& headline) {
  SNewsRow row;
  row.time = headline.Time;
  row.date = headline.Date;
  row.headline = headline.Text;
  row.keys = headline.Key;
  row.symbols = NewsSymbolsText(row.keys);
  row.service = headline.Service;
  row.seqNo = headline.SeqNo;
  row.hot = headline.Hot;
  return row;
}

}  // namespace

SNewsRow NewsRowOf(const CNewsHeadlineMsg& headline) { return NewsRowFrom(headline); }
SNewsRow NewsRowOf(const CNewsHeadlineItem& item) { return NewsRowFrom(item); }

CString NewsSymbolsText(const std::vector<CString>& keys) {
  // The limit is in characters, not bytes, so a text of two-byte letters may take up to twice as
  // many bytes.
  constexpr int kLongestSymbolsText = 250;
  CString text;
  for (const CString& key : keys) {
    if (key.IsEmpty()) continue;
    if (!text.IsEmpty()) text += ", ";
    text += key;
  }
  // Cut between characters: a UTF-8 sequence is never split.
  const std::string& bytes = text.Str();
  if (NewsPaneLength(text, static_cast<int>(bytes.size())) <= kLongestSymbolsText) return text;
  std::size_t cut = 0;
  for (int characters = 0; cut < bytes.size() && characters < kLongestSymbolsText; ++characters) {
    ++cut;
    while (cut < bytes.size() && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80) ++cut;
  }
  return CString(bytes.substr(0, cut).c_str());
}

// A given symbol set takes precedence over the single symbol, and an empty set wants nothing.
// Without a set, an empty symbol wants every headline.
bool NewsHeadlineWanted(const std::vector<CString>& keys, const CString& symbol,
                        const std::vector<CString>* symbolSet) {
  if (symbolSet) {
    return std::any_of(keys.begin(), keys.end(), [&](const CString& key) {
      return !key.IsEmpty() &&
             std::find(symbolSet->begin(), symbolSet->end(), key) != symbolSet->end();
    });
  }
  return symbol.IsEmpty() || std::find(keys.begin(), keys.end(), symbol) != keys.end();
}

std::vector<CString> ParseNewsSymbolList(const CString& text) {
  std::vector<CString> symbols;
  int start = 0;
  // Stops at the first empty piece or when no comma is left, so "IBM,,MSFT," gives only IBM, and a
  // last symbol without a comma is dropped.
  for (int comma = text.Find(',', start); comma > start; comma = text.Find(',', start)) {
    CString symbol = text.Mid(start, comma - start);
    if (std::find(symbols.begin(), symbols.end(), symbol) == symbols.end()) {
      symbols.push_back(symbol);
    }
    start = comma + 1;
  }
  return symbols;
}

// Ends every symbol with a comma, the last one included, because ParseNewsSymbolList reads only
// symbols that have one.
CString NewsSymbolListText(const std::vector<CString>& symbols) {
  CString text;
  for (const CString& symbol : symbols) text += symbol + ",";
  return text;
}

std::unique_ptr<CNewsHeadlineRqstMsg> MakeNewsHeadlineRequest(const CString& symbol,
                                                              const CString& date) {
  auto request = std::make_unique<CNewsHeadlineRqstMsg>();
  request->Key = symbol;
  request->Date = date;
  request->RqstRecordCnt = 100;
  return request;
}

std::unique_ptr<CNewsStoryRqstMsg> MakeNewsStoryRequest(const SNewsRow& row) {
  auto request = std::make_unique<CNewsStoryRqstMsg>();
  request->Service = row.service;
  request->Date = row.date;
  request->SeqNo = row.seqNo;
  return request;
}

CString NewsLinkTarget(const CString& link) {
  CString address = link;
  address.Trim();
  const std::string& text = address.Str();
  // One argument for the shell: an address with a blank or a control character is not one.
  if (std::any_of(text.begin(), text.end(),
                  [](char c) { return std::isgraph(static_cast<unsigned char>(c)) == 0; })) {
    return {};
  }
  for (const char* scheme : {"http://", "https://"}) {
    const std::string prefix(scheme);
    if (text.size() > prefix.size() && NewsEqualNoCase(text, prefix.size(), prefix)) {
      return address;
    }
  }
  const std::string www = "www.";
  if (text.size() > www.size() && NewsEqualNoCase(text, www.size(), www)) {
    return "http://" + address;
  }
  return {};
}

// Turns a byte offset into the pane's character count. A negative end counts as 0 and one past the
// text as its length.
int NewsPaneLength(const CString& text, int end) {
  const std::string& s = text.Str();
  const std::size_t stop = std::min(s.size(), static_cast<std::size_t>(std::max(end, 0)));
  int count = 0;
  for (std::size_t i = 0; i < stop; ++i) {
    const auto byte = static_cast<unsigned char>(s[i]);
    if ((byte & 0xC0) == 0x80) continue;  // a UTF-8 continuation byte
    // A CR LF pair counts once, at its LF, so "a\r\nb" has length 3.
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') continue;
    ++count;
  }
  return count;
}

SNewsStoryText BuildNewsStoryText(const CNewsStoryRplyMsg& story, const CString& header) {
  constexpr int kUtf8Flag = 2;
  const bool utf8 = (story.Flags & kUtf8Flag) != 0;
  const CString body = utf8 ? story.Text : NewsLatin1ToUtf8(story.Text);
  // The headline's length counts the story's own characters: bytes of the code page, or UTF-8
  // sequences, which a cut must not split.
  const std::string& bytes = body.Str();
  std::size_t cut = 0;
  // A negative headline length counts as 0. One longer than the story puts the whole body above
  // the dashes.
  int characters = std::max(story.HeadlineLen, 0);
  while (cut < bytes.size() && characters > 0) {
    ++cut;
    while (cut < bytes.size() && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80) ++cut;
    --characters;
  }
  std::string shown = (utf8 ? header : NewsLatin1ToUtf8(header)).Str();
  shown += bytes.substr(0, cut);
  shown += "\r\n---\r\n";
  shown += bytes.substr(cut);
  SNewsStoryText result;
  result.text = CString(shown.c_str());
  const std::size_t dashes = shown.find("---");
  if (dashes != std::string::npos && dashes > 0) {
    // Up to the "---" as the pane counts: the header and the headline, whatever line breaks
    // the header holds.
    result.boldEnd = NewsPaneLength(result.text, static_cast<int>(dashes));
  }
  for (const char* scheme : {"http://", "https://"}) {
    for (std::size_t at = shown.find(scheme); at != std::string::npos;
         at = shown.find(scheme, at + 1)) {
      std::size_t stop = at;
      while (stop < shown.size() && NewsLinkChar(shown[stop])) ++stop;
      // A sentence's full stop or a closing bracket after an address is not part of it.
      while (stop > at && std::strchr(".,;:!?)'", shown[stop - 1]) != nullptr) --stop;
      result.links.emplace_back(shown.substr(at, stop - at).c_str());
    }
  }
  return result;
}
