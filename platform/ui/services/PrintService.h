#pragma once
// Printing as the windows see it: where printed documents go (draw/Printing.h) and printing a
// preview again from the view that made it.

#include "platform/base/Types.h"
#include "platform/ui/draw/Printing.h"

// The Print button of a preview: the view that made it prints, with its print dialog. FALSE
// when the view has gone or the document came from no view.
BOOL PrintPreviewed(const PrintedDocument& preview);
