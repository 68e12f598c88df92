#pragma once
// The system's file and folder dialogs are not the station's dialogs, so CGlobal::DoModal cannot
// run them; while one is open every window waits the same way.

#include <cstdint>

#include "manager/core/session/Global.h"

template <class CommonDialog>
std::intptr_t DoModalCommon(CGlobal& global, CommonDialog& dialog) {
  global.EnableAllFrames(false);
  const std::intptr_t result = dialog.DoModal();
  global.EnableAllFrames(true);
  return result;
}
