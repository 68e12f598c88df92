// The chart control's files: UTF-8 text, one item a line.
//
//   ORVCHART 1
//   symbol IBM
//   interval 5
//   style <price style> <flag 0/1> <parameter 1> <parameter 2> <Darvas 0/1> <Darvas fraction>
//   panels <count>
//   series <panel> <type> <colour> <line width> <visible 0/1> <indicator code or -1> <name>
//   records <count>
//   r <chart date> <value of each series in series order, "-" for none>
//   drawing <tool> <panel> <colour> <points> <date> <value> ... <name>
//   refline <panel> <value>
//   end
//
// Names are the rest of their line, with "\\" and "\n" escaped. Indicator values are not kept:
// they are computed again from the bars. A file is untrusted input: every count and number is
// checked, and a file that is not whole leaves the chart as it was.

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "manager/market/chart/ChartControl.h"
#include "platform/base/Numbers.h"
#include "platform/base/Utf.h"
#include "platform/profile/FileReplace.h"

namespace {

constexpr const char* kChartFileMagic = "ORVCHART";
constexpr int kChartFileVersion = 1;
constexpr int kChartFileMaxPanels = 64;
constexpr int kChartFileMaxSeries = 256;
// At most 1048576 records. The reader checks the count on the records line against this before it
// reserves any room for them.
constexpr int kChartFileMaxRecords = 1 << 20;
constexpr int kChartFileMaxPoints = 4096;
constexpr int kChartFileMaxName = 256;

// Keeps a name on one line. A newline becomes a backslash and an n, and a backslash is doubled so
// that a name which really holds those two characters reads back as itself. Carriage returns are
// dropped, which matches Read, where they count for nothing.
std::string EscapeChartName(const CString& name) {
  std::string out;
  for (const char c : name.Str()) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c != '\r') {
      out += c;
    }
  }
  return out;
}

// Undoes EscapeChartName and refuses any escape that it does not write. `name` is set only on
// success.
bool UnescapeChartName(std::string_view text, CString& name) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    // Steps onto the character after the backslash; a backslash that ends the text has none, so
    // the name is refused.
    if (++i == text.size()) return false;
    if (text[i] == '\\') {
      out += '\\';
    } else if (text[i] == 'n') {
      out += '\n';
    } else {
      return false;
    }
  }
  // The limit counts bytes after unescaping, so 256 escaped newlines, 512 bytes in the file, still
  // pass. An empty name is refused, which makes a series or drawing line without a name
  // unreadable.
  if (out.empty() || out.size() > kChartFileMaxName) return false;
  name = CString(out.c_str());
  return true;
}

std::string ChartDouble(double value) {
  if (!CChartControl::HasValue(value)) return "-";
  // Seventeen significant digits are enough for any double to read back as exactly the same value;
  // 0.1 is written as 0.10000000000000001.
  return FormatC("%.17g", value);
}

// One line's words, read one after another; the rest of the line for a trailing name.
class CChartLineWords {
 public:
  explicit CChartLineWords(std::string_view line) : m_line(line) {}

  // Skips any run of spaces, then takes everything up to the next one. The word is a view into the
  // line, so it must not outlive the line's text. At the end of the line it is empty and the
  // result is false.
  bool Word(std::string_view& word) {
    while (m_at < m_line.size() && m_line[m_at] == ' ') ++m_at;
    const std::size_t start = m_at;
    while (m_at < m_line.size() && m_line[m_at] != ' ') ++m_at;
    word = m_line.substr(start, m_at - start);
    return !word.empty();
  }
  bool Int(int& value, int low, int high) {
    std::string_view word;
    if (!Word(word)) return false;
    std::size_t end = 0;
    const long long v = OrvStrtoll(word, 10, &end);
    // The whole word has to be the number: "12x" stops at 2 of 3 characters and is refused. The
    // range is checked while the value is still a long long, since 4294967297 narrowed to int
    // first could pass as 1. `value` stays untouched on failure, which the -1 markers in
    // CChartFileReader rely on.
    if (end != word.size() || v < low || v > high) return false;
    value = static_cast<int>(v);
    return true;
  }
  // A finite number, or kNoValue for "-" when `allowNone`.
  bool Number(double& value, bool allowNone = false) {
    std::string_view word;
    if (!Word(word)) return false;
    if (allowNone && word == "-") {
      value = CChartControl::kNoValue;
      return true;
    }
    std::size_t end = 0;
    value = OrvStrtod(word, &end);
    // Infinities, NaN and magnitudes of 1e15 or more are refused. Unlike Int, this may already
    // have written `value` when it returns false, so callers must drop it then.
    return end == word.size() && std::isfinite(value) && std::fabs(value) < 1e15;
  }
  bool Rest(CString& name) {
    // Only one space separates the name from the word before it; further spaces belong to the name
    // and are kept.
    if (m_at < m_line.size() && m_line[m_at] == ' ') ++m_at;
    return UnescapeChartName(m_line.substr(std::min(m_at, m_line.size())), name);
  }
  bool AtEnd() {
    while (m_at < m_line.size() && m_line[m_at] == ' ') ++m_at;
    return m_at == m_line.size();
  }

 private:
  std::string_view m_line;
  std::size_t m_at = 0;
};

}  // namespace

// Reads a chart's text into a fresh control state; the caller takes it over only when whole.
class CChartFileReader {
 public:
  explicit CChartFileReader(CChartControl& into) : m_into(into) {}
  bool Read(std::string_view text);
  // Why the last Read failed: the line and what was wrong with it.
  const std::string& Problem() const { return m_problem; }

 private:
  bool Line(std::string_view line);
  CChartControl& m_into;
  // -1 means the panels line has not been read yet. m_records uses the same marker, because 0 is a
  // legal record count.
  int m_declaredPanels = -1;
  int m_records = -1;
  int m_readRecords = 0;
  // Lower than any finite date, so the first record passes the rising-date check.
  double m_lastDate = -HUGE_VAL;
  bool m_ended = false;
  bool m_headed = false;
  std::string m_problem;
};

// Splits the text into lines, hands each one that is not blank to Line, and checks at the end that
// the file was whole. The members are not reset here, so a reader serves for one text only.
bool CChartFileReader::Read(std::string_view text) {
  if (text.empty()) {
    m_problem = "the file is empty";
    return false;
  }
  std::size_t at = 0;
  int number = 0;
  while (at < text.size()) {
    ++number;
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    // When the last line has no newline, this lands one past the size and ends the loop.
    at = end + 1;
    // Carriage returns are never written, so one read anywhere in a line means nothing: two
    // names that differ only there are one name, and the file read is the file written.
    std::string plain;
    if (line.find('\r') != std::string_view::npos) {
      for (const char c : line) {
        if (c != '\r') plain += c;
      }
      // `line` now views `plain`, which is why `plain` is declared outside the if: it has to live
      // until Line and the message below are done with it.
      line = plain;
    }
    // Blank lines are allowed anywhere, even after the end line, but they still count towards the
    // reported line number.
    if (line.empty()) continue;
    if (m_ended) {
      m_problem = FormatC("line %d follows the end line", number);
      return false;
    }
    if (!Line(line)) {
      m_problem = !m_headed ? FormatC("line %d is not a chart file's heading", number)
                            : FormatC("line %d can't be read: ", number) +
                                  std::string(line.substr(0, Utf8PrefixLength(line, 40)));
      return false;
    }
  }
  if (!m_ended) {
    m_problem = FormatC("the file ends at line %d without its end line", number);
    return false;
  }
  // Line already refuses a row beyond the declared count, so what is caught here is a file with
  // too few.
  if (m_readRecords != m_records) {
    m_problem = FormatC("it holds %d of its %d records", m_readRecords, m_records);
    return false;
  }
  return true;
}

// Takes one line and enforces the order: heading first, then panels before any series, drawing or
// refline, and all series before records. The symbol, interval and style lines may come anywhere
// after the heading and may be missing. A false result can leave m_into partly filled, so the
// caller has to discard it.
bool CChartFileReader::Line(std::string_view line) {
  CChartLineWords words(line);
  std::string_view key;
  if (!words.Word(key)) return false;
  if (!m_headed) {
    int version = 0;
    m_headed = key == kChartFileMagic && words.Int(version, 1, 1000) &&
               version == kChartFileVersion && words.AtEnd();
    return m_headed;
  }
  CChartControl& c = m_into;
  if (key == "symbol") {
    // A symbol line with nothing after the key is accepted and leaves the symbol as it was; Rest
    // would refuse the empty name.
    if (words.AtEnd()) return true;
    return words.Rest(c.Symbol);
  }
  if (key == "interval") return words.Int(c.SavedInterval, 1, 15) && words.AtEnd();
  if (key == "style") {
    int flag = 0;
    int darvas = 0;
    // The checks run left to right in the order of the words on the line. The two flags are
    // assigned in the last operand, so they change only when the entire line is good.
    return words.Int(c.PriceStyle, 0, 8) && words.Int(flag, 0, 1) &&
           words.Number(c.m_styleParams[0]) && words.Number(c.m_styleParams[1]) &&
           words.Int(darvas, 0, 1) && words.Number(c.DarvasFraction) && words.AtEnd() &&
           ((c.PriceStyleFlag = flag != 0), (c.DarvasBoxes = darvas != 0), true);
  }
  if (key == "panels") {
    // A second panels line is refused, because panel numbers already read were checked against the
    // first count.
    if (m_declaredPanels >= 0 || !words.Int(m_declaredPanels, 1, kChartFileMaxPanels)) {
      return false;
    }
    c.m_panelCount = m_declaredPanels;
    return words.AtEnd();
  }
  if (key == "series") {
    int panel = 0;
    int type = 0;
    int colour = 0;
    int width = 0;
    int visible = 0;
    int indicator = 0;
    CString name;
    // No series may follow the records line, since each record row holds one value per series and
    // a late series would have fewer values than there are dates.
    if (m_declaredPanels < 0 || m_records >= 0 || c.SeriesCount() >= kChartFileMaxSeries ||
        !words.Int(panel, 0, m_declaredPanels - 1) || !words.Int(type, 0, 100000) ||
        !words.Int(colour, 0, 0xFFFFFF) || !words.Int(width, 1, 8) || !words.Int(visible, 0, 1) ||
        !words.Int(indicator, -1, 100000) || !words.Rest(name)) {
      return false;
    }
    if (indicator >= 0) {
      if (!c.AddIndicator(indicator, name, panel, false)) return false;
    } else if (!c.AddSeries(name, type, panel)) {
      return false;
    }
    // The add calls take only name, panel and type or indicator code, so the remaining settings
    // are filled in afterwards. Find must succeed here, which relies on the add having stored the
    // series under this very name.
    CChartControl::SSeries* series = c.Find(name);
    series->type = type;
    series->color = static_cast<COLORREF>(colour);
    series->lineWidth = width;
    series->visible = visible != 0;
    return true;
  }
  if (key == "records") {
    if (m_records >= 0 || m_declaredPanels < 0) return false;
    if (!words.Int(m_records, 0, kChartFileMaxRecords) || !words.AtEnd()) return false;
    c.m_dates.reserve(static_cast<std::size_t>(m_records));
    for (auto& series : c.m_series) series->values.reserve(static_cast<std::size_t>(m_records));
    return true;
  }
  if (key == "r") {
    double date = 0;
    // Before the records line this refuses as well, because 0 >= -1. Dates must rise strictly:
    // after 100, another 100 is refused.
    if (m_readRecords >= m_records || !words.Number(date) || date <= m_lastDate || date < 0) {
      return false;
    }
    m_lastDate = date;
    c.m_dates.push_back(date);
    for (auto& series : c.m_series) {
      double value = 0;
      if (!words.Number(value, true)) return false;
      // An indicator's column must still be there and readable, but its value is dropped. Pushing
      // kNoValue keeps every series as long as m_dates.
      series->values.push_back(series->indicator >= 0 ? CChartControl::kNoValue : value);
    }
    ++m_readRecords;
    // Too few values fail in the loop above, too many fail here.
    return words.AtEnd();
  }
  if (key == "drawing") {
    CChartControl::SDrawing drawing;
    int colour = 0;
    int points = 0;
    if (m_declaredPanels < 0 || !words.Int(drawing.tool, 0, CChartControl::kToolCount - 1) ||
        !words.Int(drawing.panel, 0, m_declaredPanels - 1) || !words.Int(colour, 0, 0xFFFFFF) ||
        !words.Int(points, 2, kChartFileMaxPoints)) {
      return false;
    }
    drawing.color = static_cast<COLORREF>(colour);
    for (int i = 0; i < points; ++i) {
      double date = 0;
      double value = 0;
      if (!words.Number(date) || !words.Number(value)) return false;
      drawing.dates.push_back(date);
      drawing.values.push_back(value);
    }
    if (!words.Rest(drawing.name)) return false;
    c.m_drawings.push_back(std::move(drawing));
    return true;
  }
  if (key == "refline") {
    CChartControl::SReferenceLine ref;
    if (m_declaredPanels < 0 || !words.Int(ref.panel, 0, m_declaredPanels - 1) ||
        !words.Number(ref.value) || !words.AtEnd()) {
      return false;
    }
    c.m_refLines.push_back(ref);
    return true;
  }
  if (key == "end") {
    // The end line counts only once both panels and records have been read; a chart with no bars
    // still needs "records 0".
    m_ended = words.AtEnd() && m_declaredPanels > 0 && m_records >= 0;
    return m_ended;
  }
  return false;
}

// Writes the lines in the order that Line demands: panels, then series, then records. Clamping the
// interval and price style and masking colours to 24 bits keeps those numbers within the ranges
// the reader accepts.
CString CChartControl::ChartText() const {
  std::string out = FormatC("%s %d\n", kChartFileMagic, kChartFileVersion);
  if (!Symbol.IsEmpty()) out += "symbol " + EscapeChartName(Symbol) + "\n";
  out += FormatC("interval %d\n", std::clamp(SavedInterval, 1, 15));
  out += "style " + std::to_string(std::clamp(PriceStyle, 0, 8)) + " " +
         (PriceStyleFlag ? "1 " : "0 ") + ChartDouble(m_styleParams[0]) + " " +
         ChartDouble(m_styleParams[1]) + (DarvasBoxes ? " 1 " : " 0 ") +
         ChartDouble(DarvasFraction) + "\n";
  out += FormatC("panels %d\n", std::max(1, m_panelCount));
  for (const auto& s : m_series) {
    out += FormatC("series %d %d %u %d %d %d ", s->panel, s->type,
                   static_cast<unsigned>(s->color & 0xFFFFFF), s->lineWidth, s->visible ? 1 : 0,
                   s->indicator);
    out += EscapeChartName(s->name) + "\n";
  }
  out += FormatC("records %d\n", RecordCount());
  for (std::size_t i = 0; i < m_dates.size(); ++i) {
    out += "r " + ChartDouble(m_dates[i]);
    for (const auto& s : m_series) {
      out += ' ';
      // Each series gets a word in every row, even an indicator, because the reader matches values
      // to series by position alone.
      out += s->indicator >= 0 ? std::string("-") : ChartDouble(s->values[i]);
    }
    out += '\n';
  }
  for (const SDrawing& d : m_drawings) {
    out += FormatC("drawing %d %d %u %zu", d.tool, d.panel,
                   static_cast<unsigned>(d.color & 0xFFFFFF), d.dates.size());
    for (std::size_t i = 0; i < d.dates.size(); ++i) {
      out += " " + ChartDouble(d.dates[i]) + " " + ChartDouble(d.values[i]);
    }
    // The name goes last because it may contain spaces; the point count written earlier tells the
    // reader where the pairs stop and the name begins.
    out += " " + EscapeChartName(d.name) + "\n";
  }
  for (const SReferenceLine& line : m_refLines) {
    out += FormatC("refline %d ", line.panel) + ChartDouble(line.value) + "\n";
  }
  out += "end\n";
  return CString(out.c_str());
}

bool CChartControl::LoadChartText(const CString& text, CString* problem) {
  // Read into a control of its own: a file that is not whole changes nothing here.
  CChartControl loaded;
  loaded.AxisColor = AxisColor;
  // A file without an interval line therefore loads with interval 1.
  loaded.SavedInterval = 1;
  CChartFileReader reader(loaded);
  if (!reader.Read(text.Str())) {
    // The reason can quote the start of a line from the file, so it goes through PrintableText
    // before the caller gets it.
    if (problem) *problem = PrintableText(reader.Problem()).c_str();
    return false;
  }
  // Nothing can be refused from here on; the old chart is replaced as a whole.
  m_series = std::move(loaded.m_series);
  m_dates = std::move(loaded.m_dates);
  m_panelCount = loaded.m_panelCount;
  m_drawings = std::move(loaded.m_drawings);
  m_refLines = std::move(loaded.m_refLines);
  Symbol = loaded.Symbol;
  SavedInterval = loaded.SavedInterval;
  PriceStyle = loaded.PriceStyle;
  PriceStyleFlag = loaded.PriceStyleFlag;
  m_styleParams[0] = loaded.m_styleParams[0];
  m_styleParams[1] = loaded.m_styleParams[1];
  DarvasBoxes = loaded.DarvasBoxes;
  DarvasFraction = loaded.DarvasFraction;
  // This state belonged to the chart just replaced, so it is cleared before Update works on the
  // new series and dates.
  m_selected.Empty();
  m_confirming.Empty();
  m_lastTick = {};
  m_first = m_last = 0;
  Update();
  return true;
}

// Returns 1 when the file was replaced and 0 when the path is empty or the replacement failed.
int CChartControl::SaveChartFile(const CString& path) const {
  if (path.IsEmpty()) return 0;
  return ReplaceFileContents(path.Str(), ChartText().Str()) ? 1 : 0;
}

// Returns 1 when loaded, 0 when the path is empty or no file is found there, and -1 when the file
// can't be read or is refused. `problem` may be null, and is left alone for 0 and 1.
int CChartControl::LoadChartFile(const CString& path, CString* problem) {
  std::string bytes;
  FileStamp stamp;
  if (path.IsEmpty() || !GetFileStamp(path.Str(), stamp) || !stamp.exists) return 0;
  std::string reason;
  if (!ReadFileBytes(path.Str(), CChartControl::kFileMaxBytes, bytes, stamp, &reason)) {
    if (problem) *problem = reason.c_str();
    return -1;
  }
  if (const std::size_t nul = bytes.find('\0'); nul != std::string::npos) {
    // UTF-16 text or a file filled with NULs: no chart file holds one.
    if (problem) {
      problem->Format("line %d holds a NUL character",
                      1 + static_cast<int>(std::count(bytes.begin(), bytes.begin() + nul, '\n')));
    }
    return -1;
  }
  return LoadChartText(CString(bytes.c_str()), problem) ? 1 : -1;
}
