/*
 * Builds the fixture shared by the window tests: a headless screen whose texts, menus, dialogs and
 * images come from a small resource pack written as text below.
 */
#include "platform/ui/tests/UiTest.h"

#include "platform/res/ResourceFileReader.h"

namespace {

// Parsed anew for each test, so no test sees another's pack. Tests look entries up by number.
constexpr const char* kTestPack = R"(
text 3259 "Rudorar"
text 57344 "Rudorar"
text 61700 "The window could not be opened."
doctemplate 110 "\nMain\nMain"
doctemplate 253 "\nClock\nClock"
doctemplate 254 "\nBroken\nBroken"
menu 110
  popup "&File"
    item 32775 "&Open mail"
    item 32923 "Always on &top"
    separator
    item 57665 "E&xit"
  end
  popup "&Window"
    item 32905 "&Close"
    item 40001 "&Nobody handles this"
    item 61728 "&Restore"
    item 61488 "Ma&ximize"
  end
end
menu 319
  popup "Order"
    item 32940 "Buy"
    item 32941 "Sell"
  end
end
dialog 100 size 200 100 caption "Confirm order" style WS_POPUP|WS_CAPTION|WS_SYSMENU|DS_MODALFRAME
  control 1001 EDIT 10 10 100 20 style WS_CHILD|WS_VISIBLE|WS_TABSTOP|WS_BORDER
  control 1 BUTTON 10 60 60 24 style WS_CHILD|WS_VISIBLE|WS_TABSTOP|BS_DEFPUSHBUTTON text "OK"
  control 2 BUTTON 80 60 60 24 style WS_CHILD|WS_VISIBLE|WS_TABSTOP text "Cancel"
  control -1 STATIC 10 35 100 20 style WS_CHILD|WS_VISIBLE text "Quantity"
end
dialog 7 size 404 90 units dlu
  control 1002 EDIT 7 7 100 14 style WS_CHILD|WS_VISIBLE|WS_TABSTOP
end
icon 110 size 32 32
icon 318 size 16 16
bitmap 678 size 744 24
cursor 114 size 32 32
)";

// A parse error fails the test with the reader's reason but does not stop it; the pack is returned
// with whatever was read.
std::shared_ptr<const ResourceCatalog> TestPack() {
  auto pack = std::make_shared<ResourceCatalog>();
  std::string why;
  EXPECT_TRUE(ResourceFileReader(*pack).ReadText(kTestPack, "test pack", &why)) << why;
  return pack;
}

}  // namespace

// The other members refer to parts of the screen, so m_screen has to stay declared first in the
// class.
UiTest::UiTest()
    : m_screen(std::make_unique<HeadlessScreen>(TestPack())),
      m_clock(m_screen->Clock()),
      m_loop(&m_screen->Loop()),
      m_dialogs(m_screen->Dialogs()) {}
