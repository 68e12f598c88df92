#include "manager/core/services/Conversion.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "manager/admin/IniText.h"
#include "platform/profile/LocalPath.h"
#include "platform/profile/Profile.h"
#include "platform/res/ResourceModule.h"

namespace {

constexpr const char* kSpecialValues = "SpecialValues";
constexpr const char* kOrderEntrySection = "VUR-General";
constexpr int kMarketWord = 2879;  // "MKT"
constexpr int kStopWord = 2823;    // "STP"
constexpr int kLimitWord = 6630;
constexpr int kMaxPriceChars = 255;

// Old chart types and intervals and what they became.
int NewChartType(int type) {
  switch (type) {
    case 0:
      return 6;
    case 1:
      return 11;
    case 2:
      return 12;
    case 6:
    case 11:
    case 12:
      return type;
    default:
      return 6;
  }
}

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
      return exactly3012 ? 30 : 60;
    case 5:
      return 60;
    default:
      return interval;
  }
}

const char* const kOldChartKeys[] = {
    "DefaultChartType", "DefaultBarBarType", "DefaultBarInterval", "DefaultBarToday",
    "DefaultTickToday", "DefaultDayToday",   "DefaultDayInterval", "DefaultDayBarType"};

bool Contains(const CString& text, int wordId) {
  const CString word = LoadResText(wordId);
  return !word.IsEmpty() && text.Find(word) >= 0;
}

}  // namespace

CConversion::CConversion(std::function<CString()> layoutFile)
    : m_layoutFile(std::move(layoutFile)) {}

bool CConversion::Before(int major, int minor, int mini) const {
  return std::tie(m_major, m_minor, m_mini) < std::tie(major, minor, mini);
}

void CConversion::Run() {
  m_major = GetPrivateProfileInt(kSpecialValues, "MajorVersion", 0, kValuesFile);
  m_minor = GetPrivateProfileInt(kSpecialValues, "MinorVersion", 0, kValuesFile);
  m_mini = GetPrivateProfileInt(kSpecialValues, "MiniVersion", 0, kValuesFile);
  WritePrivateProfileInt(kSpecialValues, "MajorVersion", kMajor, kValuesFile);
  WritePrivateProfileInt(kSpecialValues, "MinorVersion", kMinor, kValuesFile);
  WritePrivateProfileInt(kSpecialValues, "MiniVersion", kMini, kValuesFile);
  ConvertOrderEntrySettings();
  ConvertChartSettings();
  ConvertRouteSettings();
}

void CConversion::ConvertOrderEntrySettings() {
  if (!Before(2, 1, 0)) return;
  const CString file = m_layoutFile();
  if (HasIniKey(kOrderEntrySection, "QtyToOpen", file)) return;
  const int qty = GetPrivateProfileInt(kOrderEntrySection, "Qty", 1000, file);
  WritePrivateProfileInt(kOrderEntrySection, "QtyToOpen", qty, file);
  WritePrivateProfileInt(kOrderEntrySection, "QtyToClose", -qty, file);
  WritePrivateProfileInt(kOrderEntrySection, "QtyToInc", qty, file);
  ConvertOrderEntrySide(file, "BuyPrice", "BuyInc", "BuyStp", "BuyLimit");
  ConvertOrderEntrySide(file, "SellPrice", "SellInc", "SellStp", "SellLimit");
  WriteIniString(kOrderEntrySection, "BuyLimit", nullptr, file);
  WriteIniString(kOrderEntrySection, "SellLimit", nullptr, file);
}

void CConversion::ConvertOrderEntrySide(const CString& file, const char* price, const char* inc,
                                        const char* stp, const char* limit) {
  const CString value = GetIniString(kOrderEntrySection, price, "", file, kMaxPriceChars);
  if (value.IsEmpty()) return;
  if (Contains(value, kMarketWord)) {
    WriteIniString(kOrderEntrySection, price, value, file);
    WritePrivateProfileInt(kOrderEntrySection, inc, 0, file);
  } else if (Contains(value, kLimitWord)) {
    if (Contains(value, kStopWord)) WritePrivateProfileInt(kOrderEntrySection, stp, 1, file);
    const CString limitPrice = GetIniString(kOrderEntrySection, limit, "", file, kMaxPriceChars);
    if (!limitPrice.IsEmpty())
      WriteIniString(kOrderEntrySection, price, "(" + limitPrice + ")", file);
  }
}

void CConversion::ConvertChartSettings() {
  if (Before(3, 0, 12) || (m_major == 3 && m_minor == 0 && m_mini == 12)) {
    ConvertChartSection(m_layoutFile(), "Chart-0");
    ConvertChartFiles();
  }
}

void CConversion::ConvertChartSection(const CString& file, const char* section) {
  const int barType = GetPrivateProfileInt(section, "DefaultBarBarType", 0, file);
  const int interval = GetPrivateProfileInt(section, "DefaultBarInterval", 0, file);
  const int chartType = GetPrivateProfileInt(section, "DefaultChartType", 6, file);
  const bool exactly3012 = m_major == 3 && m_minor == 0 && m_mini == 12;
  WritePrivateProfileInt(section, "ChartType", NewChartType(chartType), file);
  WritePrivateProfileInt(section, "BS_BarType", barType, file);
  WritePrivateProfileInt(section, "BS_Interval", NewChartInterval(interval, exactly3012), file);
  for (const char* key : kOldChartKeys) WriteIniString(section, key, nullptr, file);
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
  if (!HasIniKey("VUR-LevelTwo", "RouteType", file)) {
    const int routeToEcn = GetPrivateProfileInt("VUR-Misc", "RouteToEcn", 1, file);
    WritePrivateProfileInt("VUR-LevelTwo", "RouteType", routeToEcn != 0 ? 0 : -1, file);
  }
  WriteIniString("VUR-Misc", "RouteToEcn", nullptr, file);
  WriteIniString("VUR-LevelTwo", "HyperRouting", nullptr, file);
}
