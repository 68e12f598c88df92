#include <gtest/gtest.h>

#include "msglib/admin/AcctMsgs.h"
#include "msglib/admin/tests/AdminTestUtil.h"

namespace {

TEST(AcctRecord, DefaultRecordWritesNothing) {
  CAcctItem item;
  CString out;
  EXPECT_EQ(item.OrvEncode(out), 0);
  EXPECT_EQ(out, "");
}

}  // namespace
