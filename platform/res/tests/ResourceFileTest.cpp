/*
 * Feeds small packs written as string literals through the reader and checks both what lands in
 * the catalog and the exact error text. Read returns the catalog, the result and the error
 * together, with a new catalog for each call. Parsing and validation are separate steps: malformed
 * input fails in ReadText, while repeated control ids or empty submenus are read without complaint
 * and show up only in Validate.
 */
#include <gtest/gtest.h>

#include "platform/res/ResourceFileReader.h"
#include "platform/res/StyleTable.h"

namespace {

struct Loaded {
  ResourceCatalog catalog;
  bool ok = false;
  std::string error;
};

std::unique_ptr<Loaded> Read(std::string_view text) {
  auto loaded = std::make_unique<Loaded>();
  // The reader is a temporary that refers to loaded->catalog, so it is gone before the catalog can
  // be. The source name given here is the prefix of every error expected below.
  loaded->ok = ResourceFileReader(loaded->catalog).ReadText(text, "test.orvres", &loaded->error);
  return loaded;
}

}  // namespace

TEST(ResourceFile, ReadsTextsWithEscapesAndComments) {
  // In a raw literal, \n and \" reach the reader as two characters each, so it is the reader's own
  // decoding that is tested.
  auto r = Read(R"(# comment line
text 2636 "DEMO - "   # trailing comment
text 2603 "Order %s\nrejected: \"%s\"\tnow"
text 7000 "Straße ☎"
)");
  ASSERT_TRUE(r->ok) << r->error;
  // The blank before the closing quote belongs to the text; the blanks and the comment after it
  // don't.
  EXPECT_EQ(r->catalog.LoadText(2636), "DEMO - ");
  EXPECT_EQ(r->catalog.LoadText(2603), "Order %s\nrejected: \"%s\"\tnow");
  EXPECT_EQ(r->catalog.LoadText(7000), "Straße ☎");
  EXPECT_EQ(r->catalog.LoadText(9999), "");
}

TEST(ResourceFile, LongTextsAreCutAt511CharactersNotBytes) {
  std::string longText;
  // This letter takes two bytes in UTF-8, so the text is 600 characters but 1200 bytes. A cut at
  // 511 bytes would split a letter; 511 whole characters give the 1022 bytes expected below.
  for (int i = 0; i < 600; ++i) longText += "é";
  ResourceCatalog catalog;
  ASSERT_TRUE(catalog.AddText(1, CString(longText)));
  CString cut = catalog.LoadText(1);
  EXPECT_EQ(cut.GetLength(), 511 * 2);
  EXPECT_EQ(cut.Right(2), "é");
}

TEST(ResourceFile, ReadsDialogTemplateWithControlsInTabOrder) {
  auto r = Read(R"(
dialog 100 size 280 150 caption "About" font 8 "MS Shell Dlg" style WS_POPUP|WS_CAPTION|DS_MODALFRAME
  control 1081 STATIC 10 10 200 20 style WS_CHILD|WS_VISIBLE|SS_LEFT text "Version"
  control 1 BUTTON 200 120 70 24 style WS_CHILD|WS_VISIBLE|WS_TABSTOP|BS_DEFPUSHBUTTON text "OK"
  control -1 STATIC 0 0 5 5
  control -1 STATIC 5 5 5 5 exstyle 0x200
end
dialog 7 size 404 90 units dlu
end
)");
  ASSERT_TRUE(r->ok) << r->error;
  const DialogTemplate* about = r->catalog.FindDialog(100);
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->caption, "About");
  EXPECT_EQ(about->size, CSize(280, 150));
  EXPECT_FALSE(about->dialogUnits);
  EXPECT_EQ(about->style, WS_POPUP | WS_CAPTION | DS_MODALFRAME);
  ASSERT_EQ(about->controls.size(), 4u);
  EXPECT_EQ(about->controls[1].id, 1);
  EXPECT_EQ(about->controls[1].className, "BUTTON");
  // The file gives position and size, while CRect holds edges: 200 + 70 = 270 and 120 + 24 = 144.
  EXPECT_EQ(about->controls[1].rect, CRect(200, 120, 270, 144));
  EXPECT_EQ(about->controls[1].style, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON);
  // The file gives this style as the number 0x200, which shows that numbers and names lead to the
  // same value.
  EXPECT_EQ(about->controls[3].exStyle, WS_EX_CLIENTEDGE);
  ASSERT_NE(r->catalog.FindDialog(7), nullptr);
  EXPECT_TRUE(r->catalog.FindDialog(7)->dialogUnits);
  EXPECT_TRUE(r->catalog.Validate().empty()) << "unnamed labels may repeat id -1";
}

TEST(ResourceFile, ReadsNestedMenusToolbarsImagesAndTemplateStrings) {
  auto r = Read(R"(
menu 319
  popup "&Order"
    item 32940 "&Buy" checked
    separator
    popup "&More"
      item 32941 "S&ell" grayed
    end
  end
  item 57665 "E&xit"
end
toolbar 110 button 24 24 bitmap 678
  button 32775
  separator
  button 57607
end
icon 110 size 32 32 file "icons/app.png"
bitmap "COMBOTREECHECKS" size 65 13
cursor 114 size 32 32 hotspot 4 5
doctemplate 110 "\nMain\nMain window"
)");
  ASSERT_TRUE(r->ok) << r->error;
  const MenuTemplate* menu = r->catalog.FindMenu(319);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->items.size(), 2u);
  const MenuItemTemplate& order = menu->items[0];
  EXPECT_TRUE(order.popup);
  // The inner popup counts as one child beside the item and the separator; its own item sits one
  // level further down.
  ASSERT_EQ(order.children.size(), 3u);
  EXPECT_TRUE(order.children[0].checked);
  EXPECT_TRUE(order.children[1].separator);
  EXPECT_TRUE(order.children[2].children[0].grayed);
  EXPECT_EQ(order.children[2].children[0].id, 32941u);
  EXPECT_EQ(menu->items[1].id, 57665u);

  const ToolBarTemplate* bar = r->catalog.FindToolBar(110);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->buttonSize, CSize(24, 24));
  EXPECT_EQ(bar->bitmapId, 678u);
  // A separator is stored as command 0, which is why the reader refuses a button numbered 0.
  EXPECT_EQ(bar->buttons, (std::vector<UINT>{32775, 0, 57607}));

  ASSERT_NE(r->catalog.FindImage(ImageKind::Icon, 110), nullptr);
  EXPECT_EQ(r->catalog.FindImage(ImageKind::Icon, 110)->file, "icons/app.png");
  // Numbers are separate for each kind of image: icon 110 must not answer a search for bitmap 110.
  EXPECT_EQ(r->catalog.FindImage(ImageKind::Bitmap, 110), nullptr);
  // Names are matched without regard to case; the file spells this one in capitals.
  ASSERT_NE(r->catalog.FindImage(ImageKind::Bitmap, CString("combotreechecks")), nullptr);
  EXPECT_EQ(r->catalog.FindImage(ImageKind::Cursor, 114)->hotSpot, CPoint(4, 5));

  // The string starts with "\n", so part 0 is empty and "Main" is part 1. Part 3 lies past the end
  // and gives an empty text instead of failing.
  EXPECT_EQ(r->catalog.GetDocString(110, 0), "");
  EXPECT_EQ(r->catalog.GetDocString(110, 1), "Main");
  EXPECT_EQ(r->catalog.GetDocString(110, 2), "Main window");
  EXPECT_EQ(r->catalog.GetDocString(110, 3), "");
  EXPECT_EQ(r->catalog.DocTemplateIds(), (std::vector<UINT>{110}));
}

TEST(ResourceFile, ProblemsAreReportedWithTheirLine) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"text 1 \"a\"\ntext 1 \"b\"\n", "test.orvres:2: text 1 is defined twice"},
      {"text 1 \"open\n", "test.orvres:1: text without its closing quote"},
      {"text x \"a\"\n", "test.orvres:1: text number expected"},
      {"\n\nbanner 5\n", "test.orvres:3: unknown keyword banner"},
      {"dialog 5 size 1 1 style WS_BOGUS\nend\n", "test.orvres:1: unknown style WS_BOGUS"},
      {"dialog 5 size 1 1\n  control 1 BUTTON 0 0 1\nend\n", "test.orvres:2: height expected"},
      {"menu 5\n  popup \"x\"\n    item 1 \"a\"\n", "test.orvres:2: popup without its \"end\""},
      {"dialog 5\nend\n", "test.orvres:1: dialog without a size"},
      {"text 1 \"a\" extra\n", "test.orvres:1: unexpected \"extra\""},
      {"toolbar 3\n  button 0\nend\n", "test.orvres:2: button command 0 is kept for separators"},
  };
  for (const auto& c : cases) {
    auto r = Read(c.text);
    EXPECT_FALSE(r->ok) << c.text;
    EXPECT_EQ(r->error, c.expected) << c.text;
  }
}

TEST(ResourceFile, ValidationFindsRepeatedControlIdsAndEmptySubmenus) {
  auto r = Read(R"(
dialog 200 size 10 10
  control 1001 EDIT 0 0 1 1
  control 1001 EDIT 0 0 1 1
end
menu 5
  popup "Empty"
  end
end
)");
  ASSERT_TRUE(r->ok) << r->error;
  auto problems = r->catalog.Validate();
  ASSERT_EQ(problems.size(), 2u);
  // Two controls sharing an id make one problem, not one for each control. The indexes also pin
  // the order of the list.
  EXPECT_EQ(problems[0], "dialog 200: control id 1001 is used twice");
  EXPECT_EQ(problems[1], "menu 5: submenu \"Empty\" has no items");
}
