// What the messenger writes into its conversation for a mail, what it sends of a typed text, and
// whom a station may write to.

#include <gtest/gtest.h>

#include "manager/maint/mail/MailEntries.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/services/HeadlessScreen.h"

namespace {

// The words come from the language pack the screen loads.
class MailEntriesInPack : public ::testing::Test {
 protected:
  HeadlessScreen m_screen;
};

TEST_F(MailEntriesInPack, AnEntrySaysWhenFromWhomAndToWhom) {
  const struct {
    const char* time;
    char type;
    bool fromOthers, newLine;
    const char* entry;
  } cases[] = {
      {"20261216093005", 'T', true, false, ">> 09:30:05 - ALICE to station (BOB):  Lunch?\r\n\r\n"},
      {"093005", 0, false, false, "09:30:05 - ALICE to station (BOB):  Lunch?\r\n\r\n"},
      {"093005", '*', false, false, "09:30:05 - ALICE to everyone:  Lunch?\r\n\r\n"},
      {"093005", 'M', true, false, ">> 09:30:05 - ALICE to all managers:  Lunch?\r\n\r\n"},
      {"093005", 'S', false, false, "09:30:05 - ALICE to all supervisors:  Lunch?\r\n\r\n"},
      {"093005", 'X', false, false, "09:30:05 - ALICE to unknown recipients:  Lunch?\r\n\r\n"},
      {"093005", '*', false, true, "09:30:05 - ALICE to everyone:  \r\nLunch?\r\n\r\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MailEntries::Entry(c.time, "ALICE", c.type, "BOB", "Lunch?", c.fromOthers, c.newLine),
              c.entry)
        << c.type;
  }
}

TEST_F(MailEntriesInPack, TheWireTextHasNoTildeAndNoMoreThanAMailHolds) {
  EXPECT_EQ(MailEntries::WireText("Buy ~100 IBM~"), "Buy  100 IBM ");
  const CString longText(CString('x', 240) + "~" + CString('y', 20));
  const CString sent = MailEntries::WireText(longText);
  EXPECT_EQ(sent.GetLength(), MailEntries::kLongestText);
  EXPECT_EQ(sent, CString('x', 240) + " " + CString('y', 9));
  // A letter that would cross the end is left out whole, not in half.
  const CString accented = CString('a', MailEntries::kLongestText - 1) + "\xC3\xA9";
  EXPECT_EQ(MailEntries::WireText(accented), CString('a', MailEntries::kLongestText - 1));
  // Nothing but blanks and line breaks is nothing to send.
  for (const char* empty : {"", "  ", "\r\n \r\n", "~"}) {
    EXPECT_EQ(MailEntries::WireText(empty), "") << empty;
  }
}

TEST_F(MailEntriesInPack, OnlyAStationOfAKnownTypeOtherThanTraderWritesToGroups) {
  const auto codes = [](char stationType) {
    CString listed;
    for (const auto& kind : MailEntries::RecipientKinds(stationType)) listed += kind.code;
    return listed;
  };
  EXPECT_EQ(codes('S'), "*MST");
  EXPECT_EQ(codes('M'), "*MST");
  EXPECT_EQ(codes('T'), "T");
  EXPECT_EQ(codes(0), "T");
  for (const auto& kind : MailEntries::RecipientKinds('S')) {
    EXPECT_EQ(MailEntries::RecipientCodeOf(LoadResText(kind.text)), kind.code);
  }
  EXPECT_EQ(MailEntries::RecipientCodeOf(""), 0);
  EXPECT_EQ(MailEntries::RecipientCodeOf("Nobody"), 0);
}

}  // namespace
