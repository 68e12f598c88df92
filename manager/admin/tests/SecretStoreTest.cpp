/*
 * Checks the file-backed secret store: saving, loading and erasing by name, the file's
 * permissions, refused names, and the choice of store when no session bus is configured.
 */
#include <sys/stat.h>

#include "manager/admin/SecretFile.h"
#include "manager/admin/tests/SettingsTestSupport.h"

namespace {

class SecretFileStore : public SettingsTest {
 protected:
  static unsigned Mode(const char* path) {
    struct stat st {};
    // The mask drops the file type bits. A missing file gives 0, which cannot pass for 0600.
    return ::stat(path, &st) == 0 ? st.st_mode & 0777 : 0;
  }
};

TEST_F(SecretFileStore, KeepsSecretsInAFileOnlyTheUserCanRead) {
  CSecretFile store;
  CString value;
  EXPECT_FALSE(store.Load("feed", value));
  // The equals sign and line break must survive the round trip, yet the plain text must not show
  // up in the file.
  ASSERT_TRUE(store.Save("feed", "pa=ss\nword"));
  ASSERT_TRUE(store.Save("other", "x"));
  EXPECT_EQ(Mode("$OrvSecrets.dat"), 0600u);
  ASSERT_TRUE(store.Load("feed", value));
  EXPECT_EQ(value, "pa=ss\nword");
  EXPECT_EQ(ReadBytes("$OrvSecrets.dat").find("pa=ss"), std::string::npos);
  ASSERT_TRUE(store.Erase("feed"));
  EXPECT_FALSE(store.Load("feed", value));
  ASSERT_TRUE(store.Load("other", value));
  EXPECT_EQ(value, "x");
}

TEST_F(SecretFileStore, WidenedFileIsTakenBackToTheUser) {
  CSecretFile store;
  ASSERT_TRUE(store.Save("feed", "secret"));
  ASSERT_EQ(::chmod("$OrvSecrets.dat", 0644), 0);
  CString value;
  // Loading alone must bring 0644 back to 0600, with no save in between.
  ASSERT_TRUE(store.Load("feed", value));
  EXPECT_EQ(Mode("$OrvSecrets.dat"), 0600u);
}

TEST_F(SecretFileStore, RefusesNamesThatWouldBreakTheFile) {
  CSecretFile store;
  EXPECT_FALSE(store.Save("a=b", "x"));
  EXPECT_FALSE(store.Save("", "x"));
  EXPECT_FALSE(store.GetError().IsEmpty());
}

TEST_F(SecretFileStore, WithoutASessionBusTheFileIsUsed) {
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (bus && *bus) GTEST_SKIP() << "a session bus is configured here";
  EXPECT_STREQ(CreateUserSecretStore()->Kind(), "file");
}

}  // namespace
