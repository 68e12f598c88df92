/*
 * Checks that the format texts of the shipped English pack accept the one string the store passes,
 * and that keywords are translated between the stored English and the display language.
 */
#include "guilib/settings/SettingsSection.h"
#include "manager/admin/tests/SettingsTestSupport.h"
#include "platform/res/CheckedFormat.h"

namespace {

TEST(ShippedSettingsTexts, FormatsTakeWhatTheStorePasses) {
  ResLoadError error;
  std::shared_ptr<const ResourceCatalog> pack = LoadResourceModule("MgrRes_ENG.dll", &error);
  ASSERT_NE(pack, nullptr) << error.text;
  for (UINT id : {3408u, 2760u, 2935u}) {
    std::string why;
    EXPECT_TRUE(FormatTextMatches(pack->LoadText(id).Str(), "s", &why)) << id << ": " << why;
  }
  CString layout;
  ASSERT_TRUE(FormatChecked(layout, pack->LoadText(3408).Str(), "Desk"));
  EXPECT_EQ(layout.Left(2), ".\\");
  EXPECT_EQ(layout.Find('/'), -1);
  EXPECT_EQ(pack->LoadText(2704), "(Ask)");
}

class IniKeywords : public SettingsTest {
 protected:
  void TearDown() override {
    // The keyword table is shared by the whole process, so it is emptied before the next test.
    SetSettingsKeywords({});
    SettingsTest::TearDown();
  }
};

TEST_F(IniKeywords, StoredEnglishWordsShowInTheDisplayLanguageAndGoBackInEnglish) {
  // Pairs run from stored to shown: DIA is written as DAY and read back as DIA. ACC1 has no pair
  // and passes unchanged. BuyPrice is not stored here, so its default (Ask) is what appears as
  // (Venda).
  SetSettingsKeywords({{"DAY", "DIA"}, {"(Ask)", "(Venda)"}});
  const CSettingsSection basket(".\\$OrvLast.ini", "VUR-Basket");
  ASSERT_TRUE(basket.SetWords("Tif", "DIA"));
  ASSERT_TRUE(basket.SetWords("Acct", "ACC1"));
  EXPECT_EQ(ReadBytes("$OrvLast.ini"), "[VUR-Basket]\nTif=DAY\nAcct=ACC1\n");
  EXPECT_EQ(basket.Words("Tif"), "DIA");
  settings->LoadAll(false);
  EXPECT_EQ(settings->Basket.Tif, "DIA");
  EXPECT_EQ(settings->VurGeneral.BuyPrice, "(Venda)");
}

}  // namespace
