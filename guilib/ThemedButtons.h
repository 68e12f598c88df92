#pragma once
// Buttons that draw themselves through the visual theme where the platform would give them the
// old flat look: picture buttons of the toolbars and bars, and a button that looks like the
// arrow of a combo box. Without a theme both are plain buttons.

#include "platform/ui/wrappers/Button.h"

class CThemedImageButton : public CButton {
  DECLARE_DYNAMIC(CThemedImageButton)

 protected:
  void OnCustomDraw(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()
};

class CThemedCbButton : public CButton {
  DECLARE_DYNAMIC(CThemedCbButton)

 protected:
  void OnCustomDraw(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()
};
