/*
 * Exercises the profile functions, which read and write INI settings files, against real files on
 * disk. A typical test puts exact bytes into its folder with WriteBytes, calls the functions by
 * the station's form of the path, and compares the results or the bytes left behind. The parsed
 * copy of a file lives on between calls, so table-driven tests drop it with ForgetCachedProfile
 * before they lay down the next file. The load and write counters run on through the whole
 * process, so tests compare differences, not totals. Two tests fork a child, because they need a
 * process that may die or whose memory can be measured alone.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Sanitizer.h"
#include "platform/profile/FileReplace.h"
#include "platform/profile/LocalPath.h"
#include "platform/profile/Profile.h"
#include "platform/profile/tests/TempFolder.h"

namespace {

// Both names mean the same file: the functions get the station's form, while the tests' own file
// access uses the local one. So nearly every test here also passes through the mapping that
// LocalFilePath is tested for below.
constexpr const char* kIni = ".\\$OrvValues.ini";
constexpr const char* kLocalIni = "$OrvValues.ini";

// Nearly every line here serves a case: a key before any section, blanks around a key and its
// value, a commented-out key, quotes around blanks, a two-byte character, and a second section
// whose name differs only in case. A change here shifts the expected lists and lengths in the
// tests that use it.
const char* kSample =
    "; written by hand\r\n"
    "Orphan=before any section\r\n"
    "[General]\r\n"
    "Language = 1\r\n"
    "  Delimiter=,  \r\n"
    "; Language=9\r\n"
    "Title=Mixed Case Title\r\n"
    "Quoted=\"  padded  \"\r\n"
    "Price=Pre\xC3\xA7o\r\n"
    "\r\n"
    "[Colors]\r\n"
    "Back=255 255 0\r\n"
    "[general]\r\n"
    "Language=7\r\n";

// The size is what the call is told the buffer holds, closing NUL included. It must not exceed the
// 64 bytes of the buffer the test really has.
struct ReadCase {
  const char* name;
  const char* section;
  const char* key;
  const char* defaultValue;
  DWORD size;
  const char* expected;
};

class ProfileRead : public TempFolderTest {};

// The last row shows why a cut may give less than size - 1: with size 5 there is room for 4 bytes,
// but the fourth byte of "Pre\xC3\xA7o" is only the first half of a two-byte character, so 3 bytes
// come back.
TEST_F(ProfileRead, StringReadsFollowTheProfileRules) {
  WriteBytes(kLocalIni, kSample);
  const ReadCase cases[] = {
      {"names match without case", "GENERAL", "language", "x", 64, "1"},
      {"blanks around a value are trimmed", "General", "Delimiter", "x", 64, ","},
      {"a value keeps its spelling", "General", "Title", "", 64, "Mixed Case Title"},
      {"matching quotes are dropped", "General", "Quoted", "", 64, "  padded  "},
      {"a missing key gives the default", "General", "Nothing", "dflt", 64, "dflt"},
      {"a missing section gives the default", "Nowhere", "Language", "dflt", 64, "dflt"},
      {"trailing blanks of the default go", "General", "Nothing", "dflt   ", 64, "dflt"},
      {"a null default is empty", "General", "Nothing", nullptr, 64, ""},
      {"a comment is no key", "Colors", "Language", "none", 64, "none"},
      {"lines before any section are no keys", "General", "Orphan", "none", 64, "none"},
      {"the first of two like-named sections counts", "general", "Language", "", 64, "1"},
      {"the result is cut to the buffer less one", "General", "Title", "", 6, "Mixed"},
      {"the default is cut too", "General", "Nothing", "abcdef", 3, "ab"},
      {"a cut never splits a character", "General", "Price", "", 5, "Pre"},
  };
  for (const ReadCase& c : cases) {
    char buffer[64];
    // Filling the buffer first makes a call that writes nothing, or forgets the closing NUL, show
    // up as a mismatch.
    std::fill(std::begin(buffer), std::end(buffer), '#');
    DWORD length = GetPrivateProfileString(c.section, c.key, c.defaultValue, buffer, c.size, kIni);
    EXPECT_STREQ(buffer, c.expected) << c.name;
    EXPECT_EQ(length, std::strlen(c.expected)) << c.name;
    // GetProfileText takes no size and so cuts nothing. Only the rows with the full buffer can
    // expect the same text from both functions.
    if (c.size == sizeof buffer) {
      EXPECT_EQ(GetProfileText(kIni, c.section, c.key, c.defaultValue), c.expected) << c.name;
    }
  }
}

// An empty value counts as missing and gives the default 99, while a value without leading digits
// gives 0. The number wraps at 32 bits: 4294967297 is 2^32 + 1 and reads as 1.
TEST_F(ProfileRead, IntegerReadsTakeSignAndLeadingDigits) {
  WriteBytes(kLocalIni,
             "[N]\nplain=42\nneg=-17abc\nplus=+5\nwords=abc\nempty=\nquoted=\"12\"\n"
             "spaced=  8 9\nwrapped=4294967297\n");
  struct {
    const char* key;
    int expected;
  } const cases[] = {{"plain", 42},  {"neg", -17},  {"plus", 5},    {"words", 0},   {"empty", 99},
                     {"quoted", 12}, {"spaced", 8}, {"wrapped", 1}, {"missing", 99}};
  for (const auto& c : cases) {
    EXPECT_EQ(GetPrivateProfileInt("n", c.key, 99, kIni), c.expected) << c.key;
  }
  EXPECT_EQ(GetPrivateProfileInt("N", "plain", 99, "no-such-file.ini"), 99);
}

// The returned length counts the NUL after each item but not the one that closes the list, hence
// length + 1 in the comparisons. "Back=255 255 0" is 14 characters, so the length is 15 and 16
// bytes are compared.
TEST_F(ProfileRead, WholeSectionsAndNamesComeAsDoubleNulListsAndVectors) {
  WriteBytes(kLocalIni, kSample);
  char buffer[256];
  DWORD length = GetPrivateProfileSection("colors", buffer, sizeof buffer, kIni);
  EXPECT_EQ(std::string(buffer, length + 1), std::string("Back=255 255 0\0\0", 16));

  // The second [general] is not listed again: two names with their NULs and the closing one make 8
  // + 7 + 1 = 16 bytes.
  length = GetPrivateProfileSectionNames(buffer, sizeof buffer, kIni);
  EXPECT_EQ(std::string(buffer, length + 1), std::string("General\0Colors\0\0", 16));

  // A null key asks for the key names of the section. The orphan line, the commented-out key and
  // the keys of the second [general] stay out of the list.
  length = GetPrivateProfileString("General", nullptr, "", buffer, sizeof buffer, kIni);
  EXPECT_EQ(std::string(buffer, length + 1),
            std::string("Language\0Delimiter\0Title\0Quoted\0Price\0\0", 39));

  // A list that does not fit is cut and closed with two NULs; the result is size - 2.
  length = GetPrivateProfileSectionNames(buffer, 10, kIni);
  EXPECT_EQ(length, 8u);
  // The whole list needs 16 bytes. With 10, the first 8 bytes are kept, "General" and its NUL, and
  // the last two are the closing NULs, so here the cut falls exactly between two names.
  EXPECT_EQ(std::string(buffer, 10), std::string("General\0\0\0", 10));

  const std::vector<ProfileEntry> entries = GetProfileSectionEntries(kIni, "GENERAL");
  // This has to be an ASSERT, since the lines below index into the vector.
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[1].key, "Delimiter");
  EXPECT_EQ(entries[1].value, ",");
  EXPECT_EQ(entries[3].value, "\"  padded  \"");  // whole-section reads keep the quotes
  EXPECT_EQ(GetProfileSectionNames(kIni), (std::vector<CString>{"General", "Colors"}));
  EXPECT_EQ(GetProfileKeyNames(kIni, "colors"), (std::vector<CString>{"Back"}));
  EXPECT_TRUE(GetProfileSectionEntries(kIni, "Nowhere").empty());
}

// A null value asks for the key to be deleted, and a null key for the whole section.
struct WriteCase {
  const char* name;
  const char* before;  // null: no file
  const char* section;
  const char* key;
  const char* value;
  const char* after;  // null: still no file
};

class ProfileWrite : public TempFolderTest {};

// Only the touched line is rewritten, and then in the plain form KEY=value: its indent, the blanks
// around the equals sign and a note after the value go, while the key's own spelling and the
// file's line ends stay. An equal value does not even tidy the line. A new key goes in ahead of
// the blank and comment lines that lead to the next section.
TEST_F(ProfileWrite, WritesChangeOnlyTheLinesTheyConcern) {
  const WriteCase cases[] = {
      {"a new file is UTF-8 with LF line ends", nullptr, "General", "Language", "1",
       "[General]\nLanguage=1\n"},
      {"a changed value keeps the key's spelling, comments and line ends",
       "; top\r\n[General]\r\n  LANGUAGE = 1 ; note\r\nB=2\r\n", "general", "Language", "2",
       "; top\r\n[General]\r\nLANGUAGE=2\r\nB=2\r\n"},
      {"an unchanged value leaves the line alone", "[S]\nKey = same \n", "S", "key", "same",
       "[S]\nKey = same \n"},
      {"a new key follows the last key of its section", "[A]\nx=1\n; about B\n\n[B]\ny=2\n", "a",
       "z", "3", "[A]\nx=1\nz=3\n; about B\n\n[B]\ny=2\n"},
      {"a new section comes last after a blank line", "[A]\nx=1", "B", "y", "2",
       "[A]\nx=1\n\n[B]\ny=2\n"},
      {"a null value deletes the key", "[A]\nx=1\n; keep\ny=2\n", "A", "X", nullptr,
       "[A]\n; keep\ny=2\n"},
      {"a null key deletes the section with its comments", "; top\n[A]\n; mine\nx=1\n\n[B]\ny=2\n",
       "a", nullptr, nullptr, "; top\n[B]\ny=2\n"},
      {"deleting from a missing file creates none", nullptr, "A", "x", nullptr, nullptr},
      {"deleting a missing section changes nothing", "[A]\r\nx=1\r\n", "B", nullptr, nullptr,
       "[A]\r\nx=1\r\n"},
  };
  for (const WriteCase& c : cases) {
    // Rows without a starting file need the previous row's file gone, both on disk and as a parsed
    // copy.
    std::filesystem::remove(kLocalIni);
    ForgetCachedProfile(nullptr);
    if (c.before) WriteBytes(kLocalIni, c.before);
    // Success is expected of every row, also of those that delete something that is not there.
    EXPECT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, kIni)) << c.name;
    if (c.after) {
      EXPECT_EQ(ReadBytes(kLocalIni), c.after) << c.name;
    } else {
      EXPECT_FALSE(std::filesystem::exists(kLocalIni)) << c.name;
    }
  }
}

TEST_F(ProfileWrite, ValuesReadBackAsWrittenThroughTheCache) {
  EXPECT_TRUE(WritePrivateProfileString("ZevIdav", "Back", "255 255 0", kIni));
  EXPECT_TRUE(WriteProfileText(kIni, "ZevIdav", "Name", "Pre\xC3\xA7o \xE4\xBB\xB7"));
  EXPECT_EQ(GetProfileText(kIni, "zevidav", "back", ""), "255 255 0");
  EXPECT_EQ(GetProfileText(kIni, "ZevIdav", "Name", ""), "Pre\xC3\xA7o \xE4\xBB\xB7");
  EXPECT_TRUE(DeleteProfileKey(kIni, "ZevIdav", "Back"));
  EXPECT_EQ(GetProfileText(kIni, "ZevIdav", "Back", "gone"), "gone");
  EXPECT_TRUE(DeleteProfileSection(kIni, "ZevIdav"));
  EXPECT_TRUE(GetProfileSectionNames(kIni).empty());
}

// Writes held together are read back at once and reach the disk in one replacement of each
// file, when the last holder ends; a write that would break the file is refused at once as ever.
TEST_F(ProfileWrite, WritesHeldTogetherReachTheDiskOnceAFileAtTheEnd) {
  // This content must still be on disk, byte for byte, just before the outer holder ends.
  WriteBytes(kLocalIni, "[A]\nx=1\n");
  const unsigned long long writesBefore = GetProfileFileWriteCount();
  {
    CProfileWritesHeld outer;
    {
      // Holders nest. The end of this inner one must write nothing, which the check of the file's
      // bytes further down proves while the outer one is still alive.
      CProfileWritesHeld inner;
      for (int i = 0; i < 50; ++i) {
        const std::string key = "k" + std::to_string(i);
        EXPECT_TRUE(WritePrivateProfileString("A", key.c_str(), "v", kIni));
      }
      EXPECT_TRUE(WritePrivateProfileString("B", "y", "2", "Other.ini"));
      // The refusal comes from the call itself, not from the later write to disk, so a caller
      // learns of it even while writes are held.
      EXPECT_FALSE(WritePrivateProfileString("A", "bad\nkey", "v", kIni));
    }
    EXPECT_TRUE(DeleteProfileKey(kIni, "A", "x"));
    // Dropping the parsed copies keeps what is not on disk yet.
    ForgetCachedProfile(nullptr);
    EXPECT_EQ(GetProfileText(kIni, "A", "k49"), "v");
    EXPECT_EQ(GetProfileText(kIni, "A", "x", "gone"), "gone");
    EXPECT_EQ(ReadBytes(kLocalIni), "[A]\nx=1\n");
    EXPECT_FALSE(std::filesystem::exists("Other.ini"));
  }
  // Fifty new keys and one deletion make one replacement of the first file, and the single key
  // makes one of Other.ini.
  EXPECT_EQ(GetProfileFileWriteCount() - writesBefore, 2u);
  const std::string written = ReadBytes(kLocalIni);
  EXPECT_EQ(written.find("x=1"), std::string::npos);
  EXPECT_NE(written.find("k0=v\n"), std::string::npos);
  EXPECT_NE(written.find("k49=v\n"), std::string::npos);
  EXPECT_EQ(ReadBytes("Other.ini"), "[B]\ny=2\n");
  // Nothing is held any more: a write goes to the disk at once.
  EXPECT_TRUE(WritePrivateProfileString("A", "now", "1", kIni));
  EXPECT_NE(ReadBytes(kLocalIni).find("now=1"), std::string::npos);
}

TEST_F(ProfileWrite, WholeSectionWriteReplacesTheKeysOfTheSection) {
  WriteBytes(kLocalIni, "[Inst]\nold=1\n; gone too\n\n[Other]\nk=v\n");
  // The literal's own closing NUL follows the \0 written at its end, and together they make the
  // double NUL that ends the list. The header keeps its spelling [Inst], and the blank line before
  // the next section survives, but the old comment goes with the old keys.
  EXPECT_TRUE(WritePrivateProfileSection("inst", "TitleLabel=Desk 2\0ActiveColor=1 2 3\0", kIni));
  EXPECT_EQ(ReadBytes(kLocalIni), "[Inst]\nTitleLabel=Desk 2\nActiveColor=1 2 3\n\n[Other]\nk=v\n");

  // Copying a section whole, as the instance set-up does with another installation's section.
  char section[1024];
  GetPrivateProfileSection("Inst", section, sizeof section, kIni);
  // The list just read has the very form this call takes, so it can be handed on unchanged.
  EXPECT_TRUE(WritePrivateProfileSection("Copy", section, kIni));
  EXPECT_EQ(GetProfileText(kIni, "copy", "TitleLabel"), "Desk 2");
  EXPECT_TRUE(WriteProfileSectionEntries(kIni, "Copy", {{"only", "one"}}));
  EXPECT_EQ(GetProfileKeyNames(kIni, "Copy"), (std::vector<CString>{"only"}));
  // A null list removes the section, header included, instead of leaving it empty.
  EXPECT_TRUE(WritePrivateProfileSection("Copy", nullptr, kIni));
  EXPECT_EQ(GetProfileSectionNames(kIni), (std::vector<CString>{"Inst", "Other"}));
}

// Each refused text would read back as something else: a line break would start a new line, an
// equals sign in a key would move the split, a leading bracket or semicolon would make a header or
// a comment. Blank names, a null section and broken UTF-8 are refused too.
TEST_F(ProfileWrite, WritesThatWouldBreakTheFileAreRefused) {
  WriteBytes(kLocalIni, "[A]\nx=1\n");
  struct {
    const char* section;
    const char* key;
    const char* value;
  } const refused[] = {
      {"A", "x", "one\n[B]"}, {"A", "x", "two\rlines"}, {"A\n", "x", "1"}, {"A", "k=v", "1"},
      {"A", "[B]", "1"},      {"A", ";c", "1"},         {"A", " ", "1"},   {" ", "x", "1"},
      {"A", "x", "bad \xC3"}, {nullptr, "x", "1"},
  };
  for (const auto& c : refused) {
    CString error;
    EXPECT_FALSE(WriteProfileText(kIni, c.section, c.key, c.value, &error));
    EXPECT_FALSE(error.IsEmpty());
  }
  // This call has no error argument, so the reason is fetched through GetProfileLastError.
  EXPECT_FALSE(WritePrivateProfileString("A", "x", std::string(70000, 'v').c_str(), kIni));
  EXPECT_NE(GetProfileLastError().Find("longer"), -1);
  EXPECT_EQ(ReadBytes(kLocalIni), "[A]\nx=1\n");
}

// The texts are std::string rather than char pointers because UTF-16 bytes contain NULs, at which
// a plain C string would end.
struct EncodingCase {
  const char* name;
  std::string before;
  std::string after;
};

// Callers pass and receive UTF-8 whatever the file holds. The added value has one character
// outside the 16-bit range, so the UTF-16 file must get a surrogate pair for it, and four bytes
// stand for it in the UTF-8 files.
TEST_F(ProfileWrite, RewritingKeepsTheFileEncoding) {
  const EncodingCase cases[] = {
      {"UTF-16LE with byte-order mark", "\xFF\xFE" + Utf16LeBytes(u"[S]\r\nName=Caf\u00E9\r\n"),
       "\xFF\xFE" + Utf16LeBytes(u"[S]\r\nName=Caf\u00E9\r\nMore=\u20AC\U0001F4C8\r\n")},
      {"UTF-8 with byte-order mark", "\xEF\xBB\xBF[S]\nName=Caf\xC3\xA9\n",
       "\xEF\xBB\xBF[S]\nName=Caf\xC3\xA9\nMore=\xE2\x82\xAC\xF0\x9F\x93\x88\n"},
      {"UTF-8 without byte-order mark", "[S]\nName=Caf\xC3\xA9\n",
       "[S]\nName=Caf\xC3\xA9\nMore=\xE2\x82\xAC\xF0\x9F\x93\x88\n"},
  };
  for (const EncodingCase& c : cases) {
    ForgetCachedProfile(nullptr);
    WriteBytes(kLocalIni, c.before);
    EXPECT_EQ(GetProfileText(kIni, "S", "Name"), "Caf\xC3\xA9") << c.name;
    EXPECT_TRUE(WriteProfileText(kIni, "S", "More", "\xE2\x82\xAC\xF0\x9F\x93\x88")) << c.name;
    EXPECT_EQ(ReadBytes(kLocalIni), c.after) << c.name;
  }
}

TEST_F(ProfileWrite, EightBitFilesStayEightBitUntilACharacterNeedsMore) {
  // The byte E9 followed by a line end is not valid UTF-8, which marks this file as an 8-bit one.
  // Reading it still gives the two-byte UTF-8 form.
  WriteBytes(kLocalIni, "[S]\r\nName=Caf\xE9\r\n");
  EXPECT_EQ(GetProfileText(kIni, "S", "Name"), "Caf\xC3\xA9");
  EXPECT_TRUE(WriteProfileText(kIni, "S", "City", "S\xC3\xA3o Paulo"));
  EXPECT_EQ(ReadBytes(kLocalIni), "[S]\r\nName=Caf\xE9\r\nCity=S\xE3o Paulo\r\n");
  // The euro sign has no 8-bit form here: the file turns UTF-8 rather than lose it.
  EXPECT_TRUE(WriteProfileText(kIni, "S", "Sign", "\xE2\x82\xAC"));
  EXPECT_EQ(ReadBytes(kLocalIni),
            "[S]\r\nName=Caf\xC3\xA9\r\nCity=S\xC3\xA3o Paulo\r\nSign=\xE2\x82\xAC\r\n");
}

class ProfileCrashSafety : public TempFolderTest {
 protected:
  const std::string m_before = "[Orders]\nQtyToOpen=1000\n";
  // The size has to lie between two limits: well above the 4096 bytes the tests allow a file, so
  // that the write breaks off, yet under the 64 KiB line limit, so that the value is not refused
  // before anything is written.
  const std::string m_bigValue = std::string(20000, '7');
};

TEST_F(ProfileCrashSafety, AFailedWriteLeavesTheOldFileWholeAndNoTemporaryFile) {
  WriteBytes(kLocalIni, m_before);
  // Files may not grow past 4 KiB: the temporary file's write fails half way, as on a full disk.
  rlimit old;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit limited = old;
  // Only the soft limit is lowered. The hard one stays, so the process may raise the limit again
  // afterwards.
  limited.rlim_cur = 4096;
  // By default this signal would end the test program. When it is ignored, the write past the
  // limit returns an error instead.
  auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  CString error;
  // The result is kept and checked only after the limit and the handler are back, so that the
  // test's own output does not run under them.
  bool written = WriteProfileText(kIni, "Orders", "QtyToOpen", m_bigValue.c_str(), &error);
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(written);
  EXPECT_NE(error.Find("can't write"), -1) << error.GetString();
  EXPECT_EQ(ReadBytes(kLocalIni), m_before);
  EXPECT_EQ(CountFilesExcept(kLocalIni), 0u);
  // The parsed copy must not keep the value that never reached the disk.
  EXPECT_EQ(GetPrivateProfileInt("Orders", "QtyToOpen", 0, kIni), 1000);
}

TEST_F(ProfileCrashSafety, AProgramKilledMidWriteLeavesTheOldFileWhole) {
  WriteBytes(kLocalIni, m_before);
  // The child must never return into the test framework: either the signal kills it or it leaves
  // through _exit. All checks are made in the parent.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The size limit kills this process in the middle of writing, like a crash would.
    rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    rlimit limited{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limited);
    ::signal(SIGXFSZ, SIG_DFL);
    WritePrivateProfileString("Orders", "QtyToOpen", m_bigValue.c_str(), kIni);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Had the write come back in the child, it would have ended normally with 0. This check
  // therefore proves that it really died inside the call.
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
  EXPECT_EQ(ReadBytes(kLocalIni), m_before);
  EXPECT_EQ(GetPrivateProfileInt("Orders", "QtyToOpen", 0, kIni), 1000);
  // The orphaned temporary file is no obstacle to the next write.
  EXPECT_TRUE(WritePrivateProfileString("Orders", "QtyToOpen", "500", kIni));
  EXPECT_EQ(GetPrivateProfileInt("Orders", "QtyToOpen", 0, kIni), 500);
}

class ProfileCache : public TempFolderTest {};

TEST_F(ProfileCache, ManyReadsParseTheFileOnceAndNoticeOutsideChanges) {
  std::string text = "[Big]\n";
  for (int i = 0; i < 300; ++i) text += "Key" + std::to_string(i) + "=" + std::to_string(i) + "\n";
  WriteBytes(kLocalIni, text);
  const auto loadsBefore = GetProfileFileLoadCount();
  for (int i = 0; i < 300; ++i) {
    // The keys are asked for in lower case although the file spells them "Key", so the single load
    // also serves lookups without regard to case.
    ASSERT_EQ(GetPrivateProfileInt("Big", ("key" + std::to_string(i)).c_str(), -1, kIni), i);
  }
  EXPECT_EQ(GetProfileFileLoadCount() - loadsBefore, 1u);

  // Our own write updates the parsed copy without reading the file again.
  EXPECT_TRUE(WritePrivateProfileString("Big", "Key1", "one", kIni));
  EXPECT_EQ(GetProfileText(kIni, "Big", "Key1"), "one");
  EXPECT_EQ(GetProfileFileLoadCount() - loadsBefore, 1u);

  // Another program replaces the file.
  WriteBytes(kLocalIni, "[Big]\nKey1=changed outside\n");
  // Nothing is forgotten by hand here: the read itself has to notice that the file is no longer
  // the one that was parsed.
  EXPECT_EQ(GetProfileText(kIni, "Big", "Key1"), "changed outside");
  EXPECT_EQ(GetProfileFileLoadCount() - loadsBefore, 2u);
}

TEST_F(ProfileCache, ManyValuesOfSeveralSectionsAreOneRewrite) {
  WriteBytes(kLocalIni, "; kept\n[General]\nLanguage=1\n[Misc]\nA=1\n");
  const auto writesBefore = GetProfileFileWriteCount();
  // One call covers three situations: a changed value, a new key in an existing section, and a new
  // section at the end.
  EXPECT_TRUE(WriteProfileValues(
      kIni, {{"General", "Language", "0"}, {"Misc", "B", "2"}, {"New", "C", "3"}}));
  EXPECT_EQ(GetProfileFileWriteCount() - writesBefore, 1u);
  EXPECT_EQ(ReadBytes(kLocalIni),
            "; kept\n[General]\nLanguage=0\n[Misc]\nA=1\nB=2\n\n[New]\nC=3\n");
  // The same values again change nothing, and one refused value keeps every other out.
  EXPECT_TRUE(WriteProfileValues(kIni, {{"General", "Language", "0"}}));
  EXPECT_EQ(GetProfileFileWriteCount() - writesBefore, 1u);
  CString error;
  EXPECT_FALSE(
      WriteProfileValues(kIni, {{"Misc", "A", "9"}, {"Misc", "Bad", "two\nlines"}}, &error));
  EXPECT_FALSE(error.IsEmpty());
  EXPECT_EQ(GetProfileText(kIni, "Misc", "A"), "1");
}

// Four threads with 8 keys each make 32. A write based on a copy that lacks another thread's key
// would drop that key and leave fewer.
TEST_F(ProfileCache, WritesFromSeveralThreadsAreAllKept) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < 8; ++i) {
        std::string key = "T" + std::to_string(t) + "K" + std::to_string(i);
        WritePrivateProfileString("Shared", key.c_str(), key.c_str(), kIni);
        GetProfileText(kIni, "Shared", key.c_str());
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  // With the parsed copy gone, the count below comes from what is on disk.
  ForgetCachedProfile(nullptr);
  EXPECT_EQ(GetProfileKeyNames(kIni, "Shared").size(), 32u);
  EXPECT_EQ(GetProfileText(kIni, "Shared", "T3K7"), "T3K7");
}

class ProfileBadInput : public TempFolderTest {};

TEST_F(ProfileBadInput, UnreadableFilesGiveDefaultsAndAreNotOverwritten) {
  const struct {
    const char* name;
    // Texts with NULs inside need their length spelled out, or they would end at the first one.
    // The surrogate row ends in the unit D800 with no partner, and the odd row has 2 + 6 + 1 = 9
    // bytes.
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"binary data",
       std::string("\x7F"
                   "ELF\x02\x01\x01\0\0\0\0\0\x03\x00\x3E\x00\x01\x00\x00\x00\0\xD8",
                   22),
       "binary"},
      {"a lone surrogate", "\xFF\xFE" + Utf16LeBytes(u"[S]\r\nk=") + std::string("\x00\xD8", 2),
       "UTF-16"},
      {"an odd byte count", "\xFF\xFE" + Utf16LeBytes(u"[S]") + "x", "odd"},
      {"UTF-16 big-endian", std::string("\xFE\xFF\x00[", 4), "big-endian"},
      {"a line over 64 KiB", "[S]\nk=" + std::string(70000, 'x') + "\n", "longer than"},
  };
  for (const auto& c : cases) {
    ForgetCachedProfile(nullptr);
    WriteBytes(kLocalIni, c.bytes);
    CString error;
    EXPECT_FALSE(CheckProfileFile(kIni, &error)) << c.name;
    EXPECT_NE(error.Find(c.reason), -1) << c.name << ": " << error.GetString();
    EXPECT_EQ(GetProfileText(kIni, "S", "k", "dflt"), "dflt") << c.name;
    EXPECT_EQ(GetPrivateProfileInt("S", "k", 5, kIni), 5) << c.name;
    EXPECT_TRUE(GetProfileSectionNames(kIni).empty()) << c.name;
    // A file that can't be understood is never replaced, as the rewrite would lose its content.
    // The same bytes must still be there afterwards.
    EXPECT_FALSE(WriteProfileText(kIni, "S", "k", "v", &error)) << c.name;
    EXPECT_EQ(ReadBytes(kLocalIni), c.bytes) << c.name;
  }
}

TEST_F(ProfileBadInput, MissingFilesFoldersAndNullArgumentsAreHarmless) {
  char buffer[8] = "#######";
  EXPECT_EQ(GetPrivateProfileString("S", "k", "d", buffer, 0, kIni), 0u);
  EXPECT_EQ(GetPrivateProfileString("S", "k", "d", nullptr, 8, kIni), 0u);
  // A buffer of one byte has room for the closing NUL alone: the result is 0, and the text is
  // empty rather than left as it was.
  EXPECT_EQ(GetPrivateProfileString("S", "k", "d", buffer, 1, kIni), 0u);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(GetProfileText(nullptr, "S", "k", "d"), "d");
  // A file that does not exist passes the check, as it simply has no settings yet. A folder in its
  // place gives defaults as well, but can't be written.
  EXPECT_TRUE(CheckProfileFile("missing.ini"));

  std::filesystem::create_directory("folder.ini");
  EXPECT_EQ(GetProfileText("folder.ini", "S", "k", "d"), "d");
  EXPECT_FALSE(WriteProfileText("folder.ini", "S", "k", "v"));
  EXPECT_FALSE(WriteProfileText("no/such/folder.ini", "S", "k", "v"));
  EXPECT_FALSE(WriteProfileText(nullptr, "S", "k", "v"));
}

// Leading ".\" or "./" parts are dropped, also when repeated or followed by a second backslash,
// and the remaining backslashes become slashes. A path of nothing else becomes "." and not an
// empty string; null does give an empty one.
TEST(LocalFilePath, StationNamesMapToTheWorkingFolder) {
  const struct {
    const char* station;
    const char* local;
  } cases[] = {
      {".\\$OrvValues.ini", "$OrvValues.ini"},
      {"./$OrvLast.ini", "$OrvLast.ini"},
      {".\\\\$OrvDef.ini", "$OrvDef.ini"},
      {".\\.\\sub\\file.dat", "sub/file.dat"},
      {"$OrvGlobal.ini", "$OrvGlobal.ini"},
      {"..\\up.ini", "../up.ini"},
      {"/abs/file.ini", "/abs/file.ini"},
      {".\\", "."},
      {nullptr, ""},
  };
  for (const auto& c : cases) {
    // A null char pointer must not be streamed, so the message names that row in words.
    EXPECT_EQ(LocalFilePath(c.station), c.local) << (c.station ? c.station : "null");
  }
}

// A figure of this process's memory from /proc/self/status ("VmRSS:", "VmHWM:"), in bytes.
long long MemoryFigure(const char* name) {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  // Stays 0 when the status file can't be opened or has no such line.
  long long kib = 0;
  char line[256];
  while (status && std::fgets(line, sizeof line, status)) {
    // The name is passed with its colon, so atoll starts right behind it, skips the blanks and
    // stops at the unit. The figure is in KiB, hence the factor on return.
    if (std::strncmp(line, name, std::strlen(name)) == 0)
      kib = std::atoll(line + std::strlen(name));
  }
  if (status) std::fclose(status);
  return kib * 1024;
}

// A settings file grown far past any the station writes (by mistake, or to hurt): it is said in
// the log, and reading it takes a small multiple of its size at the most, where it took seven.
TEST_F(ProfileBadInput, AnUnusuallyLargeFileIsSaidAndReadInASmallMultipleOfItsSize) {
  {
    std::FILE* out = std::fopen(kLocalIni, "w");
    ASSERT_NE(out, nullptr);
    std::fputs("[Junk]\n", out);
    // Each line is 38 bytes, so the file comes to 800000 * 38 + 16 = 30400016 bytes, which is 28
    // whole MB after the shift by 20. The message expected at the end names this number, so the
    // count and the line format can't change without it.
    for (int i = 0; i < 800000; ++i) std::fprintf(out, "Key%07d=SomeValue%07d of a line\n", i, i);
    std::fputs("[S]\nK=42\n", out);
    std::fclose(out);
  }
  const long long size = static_cast<long long>(std::filesystem::file_size(kLocalIni));
  // The peak is the child's own: it starts from what the test program holds already.
  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Static, so that the lambda can reach it without a capture.
    static std::string told;
    SetFileProblemReporter([](const char* text) { told += text; });
    const long long before = MemoryFigure("VmRSS:");
    // The values asked for are at the very end of the file and at the end of its big section, so
    // reading only the start would not find them.
    const bool read = GetPrivateProfileInt("S", "K", 0, kIni) == 42 &&
                      GetProfileText(kIni, "Junk", "Key0799999") == "SomeValue0799999 of a line";
    const long long peak = MemoryFigure("VmHWM:") - before;
    // The two numbers come first, divided by blanks, so that the parent can scan them off; the
    // reported text follows and may contain anything.
    const std::string report = std::to_string(read) + " " + std::to_string(peak) + " " + told;
    ::write(pipe[1], report.data(), report.size());
    ::_exit(0);
  }
  ::close(pipe[1]);
  std::string report;
  char buffer[512];
  // The loop ends when no process has the writing end open. The parent has to close its own copy
  // first, or it would wait here for ever after the child has gone.
  for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;) report.append(buffer, n);
  ::close(pipe[0]);
  ::waitpid(child, nullptr, 0);
  long long peak = 0;
  int read = 0;
  // Without both numbers the child did not finish its report, and the checks below would judge
  // zeros.
  ASSERT_EQ(std::sscanf(report.c_str(), "%d %lld", &read, &peak), 2) << report;
  EXPECT_EQ(read, 1);
  std::printf("a settings file of %lld MB took %lld MB to read\n", size >> 20, peak >> 20);
#ifndef ORV_ASAN
  // The sanitizer's allocator adds room around every block: the bound would measure it.
  EXPECT_LT(peak, 4 * size);
#endif
  EXPECT_NE(report.find("$OrvValues.ini is 28 MB, unusually large for a settings file"),
            std::string::npos)
      << report;
}

}  // namespace
