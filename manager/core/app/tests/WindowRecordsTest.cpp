// Windows, dialogs and rules keep the cache's records by handles, never by raw pointers: a raw
// pointer kept past the call that found its record reads another record once the cache lets it
// go. The check reads the station's code; the cache's own stores keep what they own and are
// left out.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "manager/core/app/tests/RecordMemberScan.h"
#include "testsupport/TempFolder.h"

namespace {

std::string Listed(const std::vector<SRecordMember>& members) {
  std::string text;
  for (const SRecordMember& member : members) {
    text += "\n  " + member.file + ":" + std::to_string(member.line) + ": " + member.declaration;
  }
  return text;
}

TEST(WindowRecords, WindowsKeepNoRawRecordPointers) {
  const std::vector<SRecordMember> members = FindRawRecordMembers(
      ORV_SOURCE_DIR, {"manager"},
      {// The records' owner.
       "manager/core/cache",
       // The checker's cases live for one order's pass, and each question they ask is followed
       // by a fresh look-up of their records (COrderChecker::RecordsStillThere).
       "manager/core/checks"});
  EXPECT_TRUE(members.empty()) << "raw record pointers kept as members:" << Listed(members);
}

// The scan's rules on a small tree: members of classes, local classes and template arguments
// and record references are found; locals, parameters, function types, handles and comments
// are not.
TEST(WindowRecords, TheScanFindsMembersAndNothingElse) {
  CTempFolder tree("orv-record-scan");
  ASSERT_FALSE(tree.Path().empty());
  const std::filesystem::path root(tree.Path());
  std::filesystem::create_directories(root / "code" / "tests");
  std::filesystem::create_directories(root / "code" / "owner");
  std::ofstream(root / "code" / "Window.h") << R"(
class CWindow : public CWnd {
 public:
  CQuoteInfo* Quote() const { return m_quote.get(); }
  void Show(const CQuoteInfo* quote, COrderUpdateItem* order);
  // CQuoteInfo* m_commented;
  std::function<CQuoteInfo*(const CString& key)> findQuote;
  CQuoteRef m_quote;
  enum class Kind { One, Two };
  const char* m_text = "CAcctItem* inText;";

 private:
  CQuoteInfo* m_kept = nullptr;
  std::map<int, const COrderUpdateItem*> m_orders;
  const CAcctItem* m_account{};
  struct SRow {
    mutable const CQuoteInfo* quote = nullptr;
  };
  const COrderUpdateItem& m_order;
  std::function<void(const CQuoteInfo& quote)> m_shown;
  const CAcctItem& Account() const;
};
)";
  std::ofstream(root / "code" / "Window.cpp") << R"(
namespace {
class CSource final : public CHotKeyOrderWindow {
 public:
  explicit CSource(CQuoteInfo* quote) : m_quote(quote) {}
 private:
  CQuoteInfo* m_quote;
};
}  // namespace
void CWindow::Show(const CQuoteInfo* quote, COrderUpdateItem* order) {
  CQuoteInfo* local = Find();
  std::vector<const COrderUpdateItem*> orders;
  for (const CAcctItem* acct : accounts) {}
}
)";
  std::ofstream(root / "code" / "tests" / "WindowTest.cpp") << "struct S { CQuoteInfo* q; };\n";
  std::ofstream(root / "code" / "owner" / "Store.h") << "struct S { CQuoteInfo* q; };\n";

  const std::vector<SRecordMember> members = FindRawRecordMembers(root, {"code"}, {"code/owner"});
  std::vector<std::string> where;
  for (const SRecordMember& member : members) {
    where.push_back(member.file + ":" + std::to_string(member.line));
  }
  EXPECT_EQ(where,
            (std::vector<std::string>{"code/Window.cpp:7", "code/Window.h:13", "code/Window.h:14",
                                      "code/Window.h:15", "code/Window.h:17", "code/Window.h:19"}))
      << Listed(members);
}

}  // namespace
