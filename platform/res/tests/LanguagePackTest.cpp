/*
 * Checks the English pack as it is on disk, not a sample. The fixture loads it and installs it as
 * the process-wide module, because LoadResText and FormatResText read from there. The loading
 * tests at the end run without the fixture.
 */
#include <gtest/gtest.h>

#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"

namespace {

class EnglishPack : public ::testing::Test {
 protected:
  void SetUp() override {
    ResLoadError error;
    std::shared_ptr<ResourceCatalog> pack = LoadResourceModule("MgrRes_ENG.dll", &error);
    // A fatal failure in SetUp skips the test body, so no test goes on to use a null pack.
    ASSERT_NE(pack, nullptr) << error.text.GetString();
    m_pack = pack;
    SetResourceModule(m_pack);
  }
  // Null brings back the empty pack, so this one's texts don't leak into later tests.
  void TearDown() override { SetResourceModule(nullptr); }
  std::shared_ptr<const ResourceCatalog> m_pack;
};

}  // namespace

TEST_F(EnglishPack, IsSoundAndServesItsTexts) {
  EXPECT_TRUE(m_pack->Validate().empty());
  EXPECT_EQ(LoadResText(3259), "Rudorar");
  EXPECT_EQ(LoadResText(1), "") << "a missing number gives an empty text";
}

TEST_F(EnglishPack, TextsUsedAsDataKeepTheirExactWording) {
  const std::pair<UINT, const char*> pinned[] = {{5720, "GTD"}, {6667, "CS"}};
  for (const auto& [id, text] : pinned) EXPECT_EQ(LoadResText(id), text) << id;
}

TEST_F(EnglishPack, FormatTextsAskForTheValuesTheirCallersPass) {
  // One letter stands for each value in order, s for a text and d for an integer.
  const std::pair<UINT, const char*> formats[] = {{2924, "s"},   {6003, "s"},   {6004, "ss"},
                                                  {6005, "s"},   {6629, "sss"}, {61714, "ss"},
                                                  {61715, "ss"}, {61716, "d"}};
  for (const auto& [id, signature] : formats) {
    std::string why;
    EXPECT_TRUE(FormatTextMatches(LoadResText(id).Str(), signature, &why)) << id << ": " << why;
  }
  EXPECT_EQ(FormatResText(2924, LoadResText(3259)), "About Rudorar");
  EXPECT_EQ(FormatResText(2924, 5), "About %s") << "a text that does not fit is shown unformatted";
}

TEST(LanguagePackLoading, AMissingPackGivesTheNotFoundError) {
  ResLoadError error;
  EXPECT_EQ(LoadResourceModule("MgrRes_CHI.dll", &error), nullptr);
  EXPECT_EQ(error.code, 2);
  EXPECT_EQ(error.text, "The language library MgrRes_CHI.dll was not found.");
  // The slash is refused before any folder is tried, even if the path would exist.
  EXPECT_EQ(LoadResourceModule("../MgrRes_ENG", &error), nullptr) << "pack names are not paths";
}

TEST(LanguagePackLoading, WithoutAPackEveryTextIsEmpty) {
  // Set here so that the result doesn't depend on test order.
  SetResourceModule(nullptr);
  EXPECT_EQ(LoadResText(3259), "");
  EXPECT_EQ(FormatResText(2924, "x"), "");
}
