// Private files: unguessable names, created exclusively, the owner's alone, and none left
// behind when they cannot be made.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/sys/PrivateFile.h"

namespace {

TEST(PrivateFile, EachFileHasItsOwnNameItsBytesAndOnlyItsOwnersRights) {
  // The process id keeps test programs running at the same time out of each other's folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("private-file-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::string first, second;
  ASSERT_TRUE(WritePrivateFile(folder.string(), "Position", ".pos", "ABC\x01\xff", first));
  // Same prefix and extension as before, so the names can differ only in their middle part; empty
  // content must still succeed.
  ASSERT_TRUE(WritePrivateFile(folder.string(), "Position", ".pos", "", second));
  EXPECT_NE(first, second);
  const std::string name = std::filesystem::path(first).filename().string();
  EXPECT_EQ(name.rfind("Position", 0), 0u);
  // Eight characters of prefix, six that vary and four of extension make 18.
  EXPECT_EQ(name.size(), std::string("Position").size() + 6 + 4);
  std::ifstream in(first, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  EXPECT_EQ(bytes.str(), std::string("ABC\x01\xff"));
  struct stat info {};
  ASSERT_EQ(::stat(first.c_str(), &info), 0);
  // The mask drops the file type bits and leaves the permissions: read and write for the owner,
  // nothing for others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  std::filesystem::remove_all(folder);
}

TEST(PrivateFile, AFolderThatCannotTakeTheFileGivesNoPathAndTheReason) {
  // Filled beforehand to show that a failure clears the path instead of leaving the old value.
  std::string path = "stale";
  std::string error;
  EXPECT_FALSE(WritePrivateFile("/no/such/folder", "Position", ".pos", "x", path, &error));
  EXPECT_TRUE(path.empty());
  EXPECT_NE(error.find("/no/such/folder"), std::string::npos);
}

}  // namespace
