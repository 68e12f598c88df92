#include "manager/market/news/NewsHeadlines.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "guilib/settings/SettingsSection.h"
#include "msglib/marketdata/NewsMsgs.h"

namespace {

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
      out += static_cast<char>(0xC0 | (byte >> 6));
      out += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return CString(out.c_str());
}

bool NewsLinkChar(char c) {
  return std::isgraph(static_cast<unsigned char>(c)) != 0 && c != '"' && c != '<' && c != '>';
}

}  // namespace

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
      match = match || NewsEqualNoCase(code, star, pattern);
    } else {
      match =
          match || (code.size() == pattern.size() && NewsEqualNoCase(code, code.size(), pattern));
    }
  }
  return hide ? !match : match;
}

SNewsServiceFilter ReadNewsServiceFilter(const CSettingsSection& section) {
  SNewsServiceFilter filter;
  filter.on = section.Int("ServiceFilter", 1) != 0;
  filter.hide = section.Int("HideServices", 1) != 0;
  CString list = section.Text("ServicesFilter");
  list.MakeUpper();
  int start = 0;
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

bool CNewsHeadlines::Add(SNewsRow row, bool append, const SNewsServiceFilter& filter) {
  if (!filter.Shows(row.service)) return false;
  if (!m_seqNos.insert(row.seqNo).second) return false;
  if (append) {
    m_rows.push_back(std::move(row));
  } else {
    m_rows.push_front(std::move(row));
    Trim();
  }
  return true;
}

void CNewsHeadlines::SortNewestFirst() {
  std::stable_sort(m_rows.begin(), m_rows.end(), [](const SNewsRow& a, const SNewsRow& b) {
    return a.time.Str() > b.time.Str();
  });
  Trim();
}

void CNewsHeadlines::Trim() {
  while (m_rows.size() > kMaxRows) m_rows.pop_back();
}

void CNewsHeadlines::Clear() {
  m_rows.clear();
  m_seqNos.clear();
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

int NewsPaneLength(const CString& text, int end) {
  const std::string& s = text.Str();
  const std::size_t stop = std::min(s.size(), static_cast<std::size_t>(std::max(end, 0)));
  int count = 0;
  for (std::size_t i = 0; i < stop; ++i) {
    const auto byte = static_cast<unsigned char>(s[i]);
    if ((byte & 0xC0) == 0x80) continue;  // a UTF-8 continuation byte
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
