#pragma once
// Dovefeed's own texts, window template and picture list, built into the program: it is started by
// Rudorar from wherever Rudorar is, and needs no language pack beside it.

#include <memory>
#include <string>

#include "platform/res/ResourceCatalog.h"

// Resource numbers.
constexpr UINT kDovefeedTemplate = 128;  // the document template: the window's title
constexpr UINT kTextSocketsFailed = 104;
constexpr UINT kTextOleFailed = 100;
constexpr UINT kFormDialog = 7;
constexpr UINT kIconDown = 312;    // a connection that is not (or no longer) up
constexpr UINT kIconNotice = 313;  // the feed's notice on a connection
constexpr UINT kIconUp = 314;      // a connection that is up
constexpr UINT kLogListId = 1002;

std::shared_ptr<const ResourceCatalog> DovefeedResources();
// The folder of the icons' picture files (resources/Dovefeed); empty when it is not found.
std::string DovefeedPictureFolder();
