#pragma once
// The news window's headlines and story without their screen: which headlines a window takes
// (its services filter), one row per sequence number, newest first and at most 500, the
// requests for a symbol's headlines and for one story, and the text a story is shown as.

#include <cstddef>
#include <deque>
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/base/String.h"

class CNewsHeadlineItem;
class CNewsHeadlineMsg;
class CNewsHeadlineRqstMsg;
class CNewsStoryRqstMsg;
class CNewsStoryRplyMsg;

// The services filter: "*" matches every service, "DJ*" every service starting with "DJ", any
// other entry one service; case is ignored. With `hide` the matches are the ones left out.
struct SNewsServiceFilter {
  bool on = true;
  bool hide = true;
  std::vector<CString> services;

  bool Shows(const CString& service) const;
};

class CSettingsSection;

// The filter in a window's section; the services list is read whole, however long it grew.
SNewsServiceFilter ReadNewsServiceFilter(const CSettingsSection& section);
void WriteNewsServiceFilter(const CSettingsSection& section, const SNewsServiceFilter& filter);

struct SNewsRow {
  CString time;  // YYYYMMDDHHMMSS
  CString date;
  CString headline;
  CString symbols;  // the keys as the list shows them (NewsSymbolsText)
  std::vector<CString> keys;
  CString service;
  CString seqNo;
  bool hot = false;
};

// The row of a pushed headline or of a reply's item, its symbols text built.
SNewsRow NewsRowOf(const CNewsHeadlineMsg& headline);
SNewsRow NewsRowOf(const CNewsHeadlineItem& item);
// The non-empty keys joined by ", ", at most 250 characters.
CString NewsSymbolsText(const std::vector<CString>& keys);

// Whether a headline about `keys` belongs to a window: with a symbol set (several-symbol mode)
// one of its keys must be in the set; else the window's symbol must be one of them, or the
// window shows every symbol (empty symbol).
bool NewsHeadlineWanted(const std::vector<CString>& keys, const CString& symbol,
                        const std::vector<CString>* symbolSet);

// The symbol set as the settings keep it: every symbol followed by ",". Reading stops at the
// first empty piece or where no "," follows.
std::vector<CString> ParseNewsSymbolList(const CString& text);
CString NewsSymbolListText(const std::vector<CString>& symbols);

// The rows of the list, newest first.
class CNewsHeadlines {
 public:
  static constexpr std::size_t kMaxRows = 500;

  // Takes a row unless its service is filtered out or its sequence number was taken before; a
  // pushed row goes on top (and the oldest past 500 goes), a reply's at the end. False when
  // dropped.
  bool Add(SNewsRow row, bool append, const SNewsServiceFilter& filter);
  // After a reply's rows were appended: newest first by time, at most 500.
  void SortNewestFirst();
  // Empties the list; the sequence numbers seen are forgotten with it.
  void Clear();
  // Removes the rows about `symbol` that no symbol still in `symbolSet` keeps; their numbers
  // may come again. How many went.
  std::size_t RemoveSymbolRows(const CString& symbol, const std::vector<CString>& symbolSet);
  std::size_t Size() const { return m_rows.size(); }
  const SNewsRow& At(std::size_t index) const { return m_rows[index]; }

 private:
  void Trim();

  std::deque<SNewsRow> m_rows;
  // Numbers of rows trimmed away stay, so the same headline is not taken again.
  std::unordered_set<CString> m_seqNos;
};

// Today's headlines of a symbol (`date` YYYYMMDD), the newest 100.
std::unique_ptr<CNewsHeadlineRqstMsg> MakeNewsHeadlineRequest(const CString& symbol,
                                                              const CString& date);
std::unique_ptr<CNewsStoryRqstMsg> MakeNewsStoryRequest(const SNewsRow& row);

// A story as the story pane shows it: the header, the headline, a "---" line and the body; the
// bold part (header and headline) runs to `boldEnd` in characters as the pane counts them (a
// line break "\r\n" is one, a UTF-8 sequence one).
struct SNewsStoryText {
  CString text;  // UTF-8
  int boldEnd = 0;
  // The http and https addresses in the text, as the pane offers them to be opened.
  std::vector<CString> links;
};
SNewsStoryText BuildNewsStoryText(const CNewsStoryRplyMsg& story, const CString& header);
// The web address a link of the story pane opens: an http or https address as it stands, a
// "www." one as http; empty for any other (a story comes from a server, so mail, file and
// program links are never launched).
CString NewsLinkTarget(const CString& link);
// Characters of `text` up to byte `end` as the pane counts them.
int NewsPaneLength(const CString& text, int end);
