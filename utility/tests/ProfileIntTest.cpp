/*
 * Writes integers to a settings file in a temporary folder and reads them back, including both
 * ends of the int range and writes that must fail.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/profile/Profile.h"
#include "testsupport/TempFolder.h"
#include "utility/ProfileInt.h"

namespace {

class ProfileInt : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(m_folder.Path().empty());
    m_file = m_folder.Path() + "/Settings.ini";
  }

  CTempFolder m_folder{"orv-utility"};
  std::string m_file;
};

TEST_F(ProfileInt, WrittenIntegersReadBack) {
  for (int value : {0, 42, -17, 2147483647, -2147483647 - 1}) {
    ASSERT_TRUE(WritePrivateProfileInt("Window", "Height", value, m_file.c_str())) << value;
    // The default of 5 is none of the written values, so a key that was not found cannot pass.
    EXPECT_EQ(GetPrivateProfileInt("Window", "Height", 5, m_file.c_str()), value);
  }
  EXPECT_EQ(std::string(GetProfileText(m_file.c_str(), "Window", "Height")), "-2147483648");
}

TEST_F(ProfileInt, RefusedWriteReportsFailure) {
  const std::string missingFolder = m_folder.Path() + "/missing/Settings.ini";
  EXPECT_FALSE(WritePrivateProfileInt("Window", "Height", 1, missingFolder.c_str()));
  // An equals sign ends the key in such a file.
  EXPECT_FALSE(WritePrivateProfileInt("Window", "Bad=Key", 1, m_file.c_str()));
}

}  // namespace
