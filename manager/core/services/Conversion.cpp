/*
 * Upgrades stored settings in place. Run loads the previously recorded version into m_major,
 * m_minor and m_mini before it writes the new one, and the steps compare against those members, so
 * they depend on Run having filled them. A step reads old keys through CSettingsSection, writes
 * their replacements and then drops keys that are no longer needed. The layout path is asked of
 * m_layoutFile when a step needs it, while chart files are found by walking the charts folder.
 */
#include "manager/core/services/Conversion.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "guilib/settings/SettingsSection.h"
#include "platform/profile/LocalPath.h"
#include "platform/res/ResourceModule.h"

namespace {

constexpr const char* kSpecialValues = "SpecialValues";
constexpr const char* kOrderEntrySection = "VUR-General";
constexpr int kMarketWord = 2879;  // "MKT"
constexpr int kStopWord = 2823;    // "STP"
constexpr int kLimitWord = 6630;
constexpr int kMaxPriceChars = 255;

// Old chart types and what they became; a type already new stays, any other becomes the first.
constexpr std::pair<int, int> kNewChartTypes[] = {{0, 6}, {1, 11}, {2, 12},
                                                  {6, 6}, {11, 11}, {12, 12}};

// For example 1 becomes 11 and 12 stays 12, while 3 is not listed and ends as 6.
int NewChartType(int type) {
  for (const auto& [old, now] : kNewChartTypes) {
    if (old == type) return now;
  }
  return kNewChartTypes[0].second;
}

// Old bar intervals and what they became.
int NewChartInterval(int interval, bool exactly3012) {
  switch (interval) {
    case 0:
      return 1;
    case 1:
      return 5;
    case 2:
      return 10;
    case 3:
      return 15;
    case 4:
      // Code 4 means 30 only in settings left by exactly 3.0.12; with an older version it becomes
      // 60, the same as code 5.
      return exactly3012 ? 30 : 60;
    case 5:
      return 60;
    default:
      return interval;
  }
}

// ConvertChartSection carries over the chart type, bar type and bar interval from these; the other
// five are deleted with their values.
const char* const kOldChartKeys[] = {
    "DefaultChartType", "DefaultBarBarType", "DefaultBarInterval", "DefaultBarToday",
    "DefaultTickToday", "DefaultDayToday",   "DefaultDayInterval", "DefaultDayBarType"};

bool Contains(const CString& text, int wordId) {
  const CString word = LoadResText(wordId);
  // A word whose resource text is empty counts as absent, so it cannot select a branch by
  // accident.
  return !word.IsEmpty() && text.Find(word) >= 0;
}

}  // namespace

CConversion::CConversion(std::function<CString()> layoutFile)
    : m_layoutFile(std::move(layoutFile)) {}

bool CConversion::Before(int major, int minor, int mini) const {
  // Tuples compare from left to right: 2.0.9 is before 2.1.0, and 2.1.0 itself is not.
  return std::tie(m_major, m_minor, m_mini) < std::tie(major, minor, mini);
}

void CConversion::Run() {
  const CSettingsSection values(kValuesFile, kSpecialValues);
  // Absent numbers read as 0.0.0, which is before each step's threshold, so all the steps then
  // apply.
  m_major = values.Int("MajorVersion", 0);
  m_minor = values.Int("MinorVersion", 0);
  m_mini = values.Int("MiniVersion", 0);
  values.SetInt("MajorVersion", kMajor);
  values.SetInt("MinorVersion", kMinor);
  values.SetInt("MiniVersion", kMini);
  ConvertOrderEntrySettings();
  ConvertChartSettings();
  ConvertRouteSettings();
}

void CConversion::ConvertOrderEntrySettings() {
  if (!Before(2, 1, 0)) return;
  const CSettingsSection orderEntry(m_layoutFile(), kOrderEntrySection);
  // An existing QtyToOpen marks a section that already has the new keys, and its values are kept.
  if (orderEntry.Has("QtyToOpen")) return;
  const int qty = orderEntry.Int("Qty", 1000);
  orderEntry.SetInt("QtyToOpen", qty);
  orderEntry.SetInt("QtyToClose", -qty);
  orderEntry.SetInt("QtyToInc", qty);
  ConvertOrderEntrySide(orderEntry, "BuyPrice", "BuyInc", "BuyStp", "BuyLimit");
  ConvertOrderEntrySide(orderEntry, "SellPrice", "SellInc", "SellStp", "SellLimit");
  // The limit keys go last because ConvertOrderEntrySide still reads them.
  orderEntry.Remove("BuyLimit");
  orderEntry.Remove("SellLimit");
}

void CConversion::ConvertOrderEntrySide(const CSettingsSection& orderEntry, const char* price,
                                        const char* inc, const char* stp, const char* limit) {
  const CString value = orderEntry.Words(price, "", kMaxPriceChars);
  if (value.IsEmpty()) return;
  if (Contains(value, kMarketWord)) {
    orderEntry.SetWords(price, value);
    orderEntry.SetInt(inc, 0);
  } else if (Contains(value, kLimitWord)) {
    if (Contains(value, kStopWord)) orderEntry.SetInt(stp, 1);
    const CString limitPrice = orderEntry.Words(limit, "", kMaxPriceChars);
    // A limit order takes its price from the old limit key, in parentheses: Bid becomes (Bid), the
    // form CFormatting::ParsePriceText treats as a keyword.
    if (!limitPrice.IsEmpty()) orderEntry.SetWords(price, "(" + limitPrice + ")");
  }
}

void CConversion::ConvertChartSettings() {
  // The bound is inclusive: 3.0.12 itself still gets the chart conversion, 3.0.13 does not.
  if (Before(3, 0, 12) || (m_major == 3 && m_minor == 0 && m_mini == 12)) {
    ConvertChartSection(m_layoutFile(), "Chart-0");
    ConvertChartFiles();
  }
}

void CConversion::ConvertChartSection(const CString& file, const char* name) {
  const CSettingsSection chart(file, name);
  const int barType = chart.Int("DefaultBarBarType", 0);
  const int interval = chart.Int("DefaultBarInterval", 0);
  const int chartType = chart.Int("DefaultChartType", 6);
  const bool exactly3012 = m_major == 3 && m_minor == 0 && m_mini == 12;
  chart.SetInt("ChartType", NewChartType(chartType));
  chart.SetInt("BS_BarType", barType);
  chart.SetInt("BS_Interval", NewChartInterval(interval, exactly3012));
  for (const char* key : kOldChartKeys) chart.Remove(key);
}

void CConversion::ConvertChartFiles() {
  std::error_code error;
  std::filesystem::directory_iterator it(LocalFilePath(kChartsFolder).GetString(), error);
  if (error) return;
  for (const auto& entry : it) {
    const std::filesystem::path& path = entry.path();
    if (path.extension() != ".chr" || !entry.is_regular_file(error)) continue;
    ConvertChartSection(CString(std::string(kChartsFolder) + "/" + path.filename().string()),
                        "Chart-X");
  }
}

void CConversion::ConvertRouteSettings() {
  if (!(Before(3, 1, 0) || (m_major == 3 && m_minor == 1 && m_mini == 0))) return;
  const CString file = m_layoutFile();
  const CSettingsSection levelTwo(file, "VUR-LevelTwo");
  const CSettingsSection misc(file, "VUR-Misc");
  if (!levelTwo.Has("RouteType")) {
    // A missing RouteToEcn counts as 1 and gives 0; a stored 0 gives -1.
    levelTwo.SetInt("RouteType", misc.Int("RouteToEcn", 1) != 0 ? 0 : -1);
  }
  misc.Remove("RouteToEcn");
  levelTwo.Remove("HyperRouting");
}
