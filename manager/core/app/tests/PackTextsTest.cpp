// Every text number the station's code loads is in the English pack. The numbers are read from
// the code itself, so that a new text nobody added to the pack shows up here rather than as an
// empty caption on a trader's screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "manager/core/app/tests/TextNumberScan.h"
#include "platform/res/ResourceModule.h"
#include "testsupport/TempFolder.h"

namespace {

TEST(PackTexts, EveryTextTheCodeLoadsIsInTheEnglishPack) {
  ResLoadError error;
  const std::shared_ptr<const ResourceCatalog> pack = LoadResourceModule("MgrRes_ENG", &error);
  ASSERT_TRUE(pack) << error.text.GetString();
  const CTextNumberScan scan(ORV_SOURCE_DIR,
                             {"platform", "utility", "msglib", "socketlib", "guilib", "manager"});
  ASSERT_GT(scan.FileCount(), 500u);
  // The scan must see through the station's own message and sheet helpers, not only the
  // loader itself, or most texts would pass unseen.
  for (const char* helper : {"AppMessageBox", "FormatResText", "GuiWord"})
    EXPECT_TRUE(scan.IsLoader(helper)) << helper;
  ASSERT_GT(scan.Numbers().size(), 500u);
  std::string missing;
  for (const auto& [number, files] : scan.Numbers()) {
    if (pack->HasText(static_cast<UINT>(number))) continue;
    missing += "\n  " + std::to_string(number) + " (";
    for (const std::string& file : files) missing += file + (file == *files.rbegin() ? ")" : ", ");
  }
  EXPECT_TRUE(missing.empty()) << "texts the code loads that the pack lacks:" << missing;
}

// The scan's own rules, on a small tree: what reaches a loader is found, whatever the way, and
// numbers that only look like texts (another class's argument, arithmetic, tests) are not.
TEST(PackTexts, TheScanFollowsTheWaysCodeNamesATextAndNoOther) {
  CTempFolder tree("orv-text-scan");
  ASSERT_FALSE(tree.Path().empty());
  const std::filesystem::path root(tree.Path());
  std::filesystem::create_directories(root / "code" / "tests");
  std::ofstream(root / "code" / "Dialogs.h") << R"(
class CFirst : public CDialog {
  void Warn(UINT text, int focus);
};
class CSecond : public CDialog {
  void Warn(int focus, UINT text);
};
class CPage : public CWnd {
 public:
  explicit CPage(UINT caption) : m_caption(caption) {}
  CString Title() const { return LoadResText(m_caption); }
  UINT m_caption;
};
struct SRow {
  int code;
  UINT text;
};
)";
  std::ofstream(root / "code" / "Dialogs.cpp") << R"code(
constexpr UINT kTextA = 102;
constexpr UINT kBase = 9003;
constexpr UINT kList[] = {112, kTextA};
const SRow kRows[] = {{1, 106}, {2, 113}};
void CFirst::Warn(UINT text, int focus) { Box(LoadResText(text)); }
void CSecond::Warn(int focus, UINT text) { Box(FormatResText(text, focus)); }
namespace {
void Note(UINT text) { Show(LoadResText(text)); }
void Fill(const UINT* texts, int count) {
  for (int i = 0; i < count; ++i) Add(LoadResText(texts[i]));
}
}  // namespace
class CThird : public CPage {
  CThird() : CPage(111) {}
};
void CFirst::Run(bool flag) {
  LoadResText(101);
  LoadResText(kTextA);
  Note(103);
  Warn(104, 9001);
  for (const SRow& row : kRows) Add(LoadResText(row.text));
  LoadResText(flag ? 107 : 108);
  auto texts = [](std::initializer_list<UINT> ids) {
    for (UINT id : ids) Add(LoadResText(id));
  };
  texts({109, 110});
  LoadResText(kBase + 5);
  Fill(kList, 2);
  // LoadResText(9005)
  const char* quoted = "LoadResText(9006)";
}
void CSecond::Run() { Warn(9002, 105); }
)code";
  std::ofstream(root / "code" / "tests" / "DialogsTest.cpp") << "LoadResText(9004);\n";
  const CTextNumberScan scan(root, {"code"});
  std::set<long long> found;
  for (const auto& [number, files] : scan.Numbers()) found.insert(number);
  const std::set<long long> expected = {101, 102, 103, 104, 105, 106, 107,
                                        108, 109, 110, 111, 112, 113};
  EXPECT_EQ(found, expected);
}

}  // namespace
