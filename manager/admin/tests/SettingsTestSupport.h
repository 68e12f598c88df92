/*
 * Supplies the fixture, the fake host and the file helpers that the settings tests build on. SetUp
 * makes the folder, installs the texts and then creates the settings object on the host; TearDown
 * releases them in the opposite order. Tests set some host fields as input and read others as the
 * record of what the store asked for. The file helpers work on raw bytes and go round the profile
 * code, so they show what is really on disk. A derived fixture calls the base SetUp before its own
 * work and the base TearDown after it.
 */
#pragma once
// Each test runs in a fresh working folder of its own with a settings object, a small host that
// records what the store asks of the rest of Rudorar, and a language pack with the texts the
// store uses.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "manager/admin/AppSettings.h"
#include "manager/admin/QxCmdLineInfo.h"
#include "manager/admin/SecretFile.h"
#include "manager/admin/SettingsHost.h"
#include "platform/base/Utf.h"
#include "platform/profile/Profile.h"
#include "platform/res/ResourceModule.h"
#include "testsupport/TempFolder.h"

// Answers the store from plain public fields and turns its requests into counts, last values or
// lists. The list getters return references, so the store and the test work on the same objects.
class FakeSettingsHost : public CSettingsHost {
 public:
  CString GetLayoutFileName() const override { return layoutFile; }
  const CQxCmdLineInfo& GetCmdLine() const override { return cmdLine; }
  bool IsRestrictedStation() const override { return restricted; }
  CStringList& GetServerList() override { return servers; }
  CDestInfoList& GetDestInfoList() override { return destInfo; }
  CListExchMap& GetListExchMap() override { return listExch; }
  CInterestRateMap& GetInterestRates() override { return rates; }
  void MoveMainWindow(const CRect& position) override { moves.push_back(position); }
  void ApplyBarVisibility() override { ++barUpdates; }
  void SetCaptionColors(COLORREF active, COLORREF inactive) override {
    captionColors = {active, inactive};
  }
  void ShowError(const CString& text, const CString& caption) override {
    // Caption and text are joined so that a test can compare one string, such as "Rudorar: No
    // order server could be reached."
    errors.push_back(caption + ": " + text);
  }
  // The exit is only counted, so the test carries on and can check what came before it.
  void ExitWithoutConfirm(const CString&) override { ++exits; }
  void WriteLog(const CString& text) override { log.push_back(text); }
  void AddLoginProgress(const CString& text) override { progress.push_back(text); }
  void SetHotKeyMode(int mode) override { hotKeyMode = mode; }
  void SetHotKeyToggleModifier(int index) override { hotKeyToggle = index; }

  // Adds a destination-information record the way the proprietary-destination reply does.
  void AddDest(const char* dest, char instrument, const char* realDest) {
    auto record = std::make_unique<CPropDestItemEx>();
    record->Dest = dest;
    record->Instrument = instrument;
    record->RealDest = realDest;
    // The list owns its records, so the new one is moved in. Adding the same destination again
    // appends a second record.
    destInfo.push_back(std::move(record));
  }

  // Can be changed by a test to make the host name another layout file.
  CString layoutFile = CAppSettings::kLastLayoutFile;
  CQxCmdLineInfo cmdLine;
  bool restricted = false;
  CStringList servers;
  CDestInfoList destInfo;
  CListExchMap listExch;
  CInterestRateMap rates;
  std::vector<CRect> moves;
  int barUpdates = 0;
  // RGB leaves the top byte zero, so this value cannot come from it and shows that no colours were
  // set.
  std::pair<COLORREF, COLORREF> captionColors{0xFFFFFFFF, 0xFFFFFFFF};
  std::vector<CString> errors;
  int exits = 0;
  std::vector<CString> log;
  std::vector<CString> progress;
  // Starting values that let a test tell "not called" from a mode or index of 0.
  int hotKeyMode = -100;
  int hotKeyToggle = -100;
};

// The pack texts the settings store uses, worded as the English pack words them.
inline std::shared_ptr<ResourceCatalog> SettingsTestTexts() {
  auto pack = std::make_shared<ResourceCatalog>();
  // Some wordings appear under two ids, such as STP under 3065 and 2823, and both entries are
  // needed because lookups go by id. In 3408, 2760 and 2935 the %s is filled in by the store.
  // Tests compare against these words literally, so a change here has to be made there too.
  const std::pair<UINT, const char*> texts[] = {{2702, "(Last)"},
                                                {2703, "(Bid)"},
                                                {2704, "(Ask)"},
                                                {2705, "(YClo)"},
                                                {2706, "(OpB)"},
                                                {2707, "(OpA)"},
                                                {2879, "MKT"},
                                                {3063, "MKT CLO"},
                                                {2880, "PEG"},
                                                {3065, "STP"},
                                                {3064, "CLO"},
                                                {2823, "STP"},
                                                {2712, "STP LMT"},
                                                {2824, "S-STP"},
                                                {2713, "S-STP LMT"},
                                                {2714, "T-STP"},
                                                {5720, "GTD"},
                                                {2821, "(Last)"},
                                                {4603, "(Bid)"},
                                                {4606, "(Ask)"},
                                                {3397, "SWIPE"},
                                                {3408, ".\\$OrvLast_%s.ini"},
                                                {6682, "Every order server has been tried."},
                                                {6684, "No order server could be reached."},
                                                {2923, "Rudorar"},
                                                {2935, "The server list %s is missing."},
                                                {2760, "The file %s could not be written."},
                                                {3080, "Equities"},
                                                {3081, "Futures"},
                                                {3082, "Options"},
                                                {3083, "Forex"},
                                                {3084, "All"},
                                                {6091, "Bonds"},
                                                {3719, "Swaps"},
                                                {2886, "Unknown"},
                                                {2947, "ISLD"},
                                                {2949, "ARCA"},
                                                {2950, "ARCAEQ"},
                                                {3237, "PACF"},
                                                {3234, "INET"},
                                                {3236, "NSDQ"},
                                                {2609, "NASD"},
                                                {3392, "NITE"},
                                                {3240, "ISE"},
                                                {2958, "BRUT"},
                                                {3393, "NYAM"},
                                                {2956, "NYSE"},
                                                {3233, "AMEX"}};
  for (const auto& [id, text] : texts) pack->AddText(id, text);
  return pack;
}

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_work = std::make_unique<CWorkFolder>("orv-settings");
    // A fatal failure in SetUp keeps the test body from running, so it cannot work in the wrong
    // folder.
    ASSERT_FALSE(m_work->Path().empty());
    // Installed before the settings object is created, so that texts looked up from its
    // construction onwards come from this pack.
    SetResourceModule(SettingsTestTexts());
    settings = std::make_unique<CAppSettings>(host);
    // Named directly instead of through CreateUserSecretStore, whose choice can depend on the
    // session bus of the machine running the tests.
    settings->SetSecretStore(std::make_unique<CSecretFile>());
  }
  void TearDown() override {
    // The settings object goes first, while its folder and texts still exist. The resource module
    // outlives the test, so an empty catalog takes the place of this one.
    settings.reset();
    SetResourceModule(std::make_shared<ResourceCatalog>());
    m_work.reset();
  }

  static void WriteText(const std::string& name, const std::string& text) {
    // Binary mode keeps line ends as given, and an existing file is replaced whole. The relative
    // name puts the file in the current working folder.
    std::ofstream(name, std::ios::binary | std::ios::trunc) << text;
  }
  static std::string ReadBytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    // A missing file reads as an empty string; Exists tells the two apart.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static bool Exists(const std::string& name) { return std::filesystem::exists(name); }
  // A data file's bytes: UTF-16LE with a byte-order mark, each line closed by CR LF.
  static std::string Utf16File(const std::vector<std::string>& lines) {
    std::string bytes = "\xFF\xFE";
    for (const std::string& line : lines) {
      std::u16string wide;
      // A failed conversion is reported, but the loop goes on with the next line.
      EXPECT_TRUE(Utf8ToUtf16(line + "\r\n", wide));
      for (char16_t c : wide) {
        // Low byte first: 'a' is 0x0061 and becomes the bytes 61 00. A character beyond 16 bits is
        // already two units here and is written as four bytes.
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
      }
    }
    return bytes;
  }

  // Declared before settings, which is built on it, so the host is destroyed after the settings
  // object.
  FakeSettingsHost host;
  std::unique_ptr<CAppSettings> settings;

 private:
  std::unique_ptr<CWorkFolder> m_work;
};
