/*
 * Parses the resource text built into the program into one catalog, which its callers share.
 * Numbers in the text are repeated as constants in the header and as control ids in the view, so a
 * change to one needs the same change to the other.
 */
#include "dovefeed/DovefeedResources.h"

#include <cstdio>

#include "platform/res/ResourceFileReader.h"
#include "platform/res/ResourceModule.h"

namespace {

// Six labels with a status icon beside each, one under the other every 14 units, and the log
// list to their right.
constexpr const char* kPack = R"(
doctemplate 128 "Dove Feed\n\nDovefeed"
text 100 "OLE initialization failed.  Make sure that the OLE libraries are the correct version."
text 104 "Windows sockets initialization failed."
dialog 7 size 404 90 units dlu font 8 "MS Shell Dlg" style WS_CHILD
  control 1012 STATIC 6 6 72 10 style WS_CHILD|WS_VISIBLE text "Data Rudorar:"
  control 1005 STATIC 80 6 10 10 style WS_CHILD|WS_VISIBLE
  control 1013 STATIC 6 20 72 10 style WS_CHILD|WS_VISIBLE text "Level II Server:"
  control 1007 STATIC 80 20 10 10 style WS_CHILD|WS_VISIBLE
  control 1014 STATIC 6 34 72 10 style WS_CHILD|WS_VISIBLE text "Tick Server:"
  control 1006 STATIC 80 34 10 10 style WS_CHILD|WS_VISIBLE
  control 1015 STATIC 6 48 72 10 style WS_CHILD|WS_VISIBLE text "Int'l Tick Server:"
  control 1011 STATIC 80 48 10 10 style WS_CHILD|WS_VISIBLE
  control 1016 STATIC 6 62 72 10 style WS_CHILD|WS_VISIBLE text "History Server:"
  control 1009 STATIC 80 62 10 10 style WS_CHILD|WS_VISIBLE
  control 1017 STATIC 6 76 72 10 style WS_CHILD|WS_VISIBLE text "News Server:"
  control 1010 STATIC 80 76 10 10 style WS_CHILD|WS_VISIBLE
  control 1002 SysListView32 98 6 300 79 style WS_CHILD|WS_VISIBLE|WS_BORDER|LVS_REPORT|LVS_NOCOLUMNHEADER|LVS_SINGLESEL
end
icon 312 size 14 14 file "down.png"
icon 313 size 14 14 file "notice.png"
icon 314 size 14 14 file "up.png"
)";

}  // namespace

std::shared_ptr<const ResourceCatalog> DovefeedResources() {
  // The static runs the parse on the first call only; later calls get the same catalog.
  static const std::shared_ptr<const ResourceCatalog> pack = [] {
    auto catalog = std::make_shared<ResourceCatalog>();
    std::string why;
    // A text that does not parse is reported on stderr and the catalog is still handed out, so the
    // pointer is not null but entries may be missing from it.
    if (!ResourceFileReader(*catalog).ReadText(kPack, "dovefeed", &why)) {
      std::fprintf(stderr, "Dovefeed's resources do not read: %s\n", why.c_str());
    }
    return catalog;
  }();
  return pack;
}

std::string DovefeedPictureFolder() { return FindResourceFolder("Dovefeed"); }
