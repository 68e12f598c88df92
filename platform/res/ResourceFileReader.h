#pragma once
// Reads the language pack's data files into a catalog. The format is line based:
//
//   text 3259 "Rudorar"
//   doctemplate 110 "\nMain\n"
//   dialog 100 size 280 150 caption "About" font 8 "MS Shell Dlg" style WS_POPUP|WS_CAPTION
//     control 1081 STATIC 10 10 200 20 style WS_CHILD|WS_VISIBLE text "Version"
//   end
//   menu 110
//     popup "&File"
//       item 57665 "E&xit"
//       separator
//     end
//   end
//   toolbar 110 button 24 24 bitmap 678
//     button 32775
//     separator
//   end
//   icon 110 size 32 32 file "icons/app.png"
//   bitmap "COMBOTREECHECKS" size 65 13
//   cursor 114 size 32 32 hotspot 0 0
//
// Texts are UTF-8 in double quotes with \n, \t, \r, \" and \\ escapes; '#' starts a comment;
// dialog sizes are pixels unless the dialog says `units dlu`; styles are numbers or names from
// the style table joined by '|'.

#include <string>
#include <string_view>

#include "platform/res/ResourceCatalog.h"

class ResourceFileReader {
 public:
  explicit ResourceFileReader(ResourceCatalog& catalog) : m_catalog(catalog) {}

  // False on the first problem, with "source:line: reason" in `error`. Whatever was read before
  // the problem stays in the catalog.
  bool ReadText(std::string_view contents, const std::string& sourceName, std::string* error);
  bool ReadFile(const std::string& path, std::string* error);

 private:
  ResourceCatalog& m_catalog;
};
