#pragma once
// CConversion: the one-time migration of settings that older versions of the station wrote.
// It reads the version that last ran from ".\$OrvValues.ini", records the current one, and
// converts the order-entry, chart and route settings of the layout file (and the chart files)
// when the previous version is old enough for each. Run at start-up and whenever another
// layout file is put in place.

#include <functional>
#include <tuple>

#include "platform/base/String.h"

class CSettingsSection;

class CConversion {
 public:
  static constexpr const char* kValuesFile = ".\\$OrvValues.ini";
  static constexpr const char* kChartsFolder = "Charts";
  // The version this program writes.
  static constexpr int kMajor = 10, kMinor = 2, kMini = 0;

  // `layoutFile` names the file the settings live in when the migration runs.
  explicit CConversion(std::function<CString()> layoutFile);
  virtual ~CConversion() = default;

  void Run();

  // The steps, each deciding by the previous version whether it applies.
  void ConvertOrderEntrySettings();
  void ConvertChartSettings();
  void ConvertChartFiles();
  void ConvertRouteSettings();

  // The previous version as read by the last Run: (major, minor, mini), 0 where absent.
  std::tuple<int, int, int> PreviousVersion() const { return {m_major, m_minor, m_mini}; }

 private:
  bool Before(int major, int minor, int mini) const;
  void ConvertOrderEntrySide(const CSettingsSection& orderEntry, const char* price, const char* inc,
                             const char* stp, const char* limit);
  void ConvertChartSection(const CString& file, const char* name);

  std::function<CString()> m_layoutFile;
  int m_major = 0;
  int m_minor = 0;
  int m_mini = 0;
};
