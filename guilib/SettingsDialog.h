#pragma once
// CSettingsDialog: a dialog that edits a copy of a window's settings. The window hands the copy
// in, runs the dialog and takes the copy back after OK; the dialog shows the copy in its
// controls and reads them back. The helpers are the lines such dialogs share: colour pickers,
// check boxes and a font's description. CSettingsDialogOf holds the copy.

#include "guilib/ColourButton.h"
#include "platform/ui/draw/GdiTable.h"
#include "platform/ui/frames/Dialog.h"

class CSettingsDialog : public CDialog {
 public:
  using CDialog::CDialog;

 protected:
  // Control `id` becomes the colour picker `button`: it offers `automatic` as its default
  // colour under the default-colour word and shows `shown`.
  void AttachColourPicker(CColourButton& button, UINT id, COLORREF automatic, COLORREF shown);
  // The colour a picker shows, the automatic choice read as the colour it stands for.
  static COLORREF PickedColour(const CColourButton& button);
  // Check box `id` ticked or not; whether it is ticked.
  void ShowCheck(UINT id, bool on);
  bool IsChecked(UINT id) const;
  // Control `id` describes `font`: its face and size in points, then bold and italic.
  void ShowFontDescription(UINT id, const LOGFONT& font);
};

template <class Settings>
class CSettingsDialogOf : public CSettingsDialog {
 public:
  CSettingsDialogOf(UINT templateId, const Settings& settings, CWnd* parent)
      : CSettingsDialog(templateId, parent), m_settings(settings) {}
  const Settings& GetSettings() const { return m_settings; }

 protected:
  Settings m_settings;
};
