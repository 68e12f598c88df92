/*
 * Runs the settings dialog and the symbol list dialog of the market status window. The settings
 * dialog fills its controls from m_settings when it opens, and OnOK reads colours, checks and
 * columns back. The font is the exception: it is written to m_settings as soon as it is chosen or
 * reset. The symbol list dialog swaps its list with a file through ReadMdxSymbolFile and
 * WriteMdxSymbolFile, and one warning serves both directions.
 */
#include "manager/market/mktstatus/MdxDialogs.h"

#include <utility>

#include "guilib/GuiText.h"
#include "guilib/TextIds.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/services/FileDialog.h"
#include "platform/ui/wrappers/ListBox.h"

namespace {

constexpr UINT kTextMdxWindowName = 361;
constexpr UINT kTextMdxSymbolListCaption = 4912;
constexpr UINT kTextMdxFileFilter = 6203;

}  // namespace

// --- The settings dialog -------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CMdxSettingsDlg, CSettingsDialogOf<SMdxSettings>)
ON_BN_CLICKED(CMdxSettingsDlg::kFontButton, OnFont)
ON_BN_CLICKED(CMdxSettingsDlg::kResetButton, OnReset)
END_MESSAGE_MAP()

CMdxSettingsDlg::CMdxSettingsDlg(const SMdxSettings& settings, CWnd* parent)
    : CSettingsDialogOf(kTemplate, settings, parent) {}

BOOL CMdxSettingsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The colour each button offers as its default is the reset's dark one.
  const SMdxLook dark = MdxResetLook();
  const SMdxLook& look = m_settings.look;
  AttachColourPicker(m_back, kBackColour, dark.back, look.back);
  AttachColourPicker(m_text, kTextColour, dark.text, look.text);
  AttachColourPicker(m_buy, kBuyColour, dark.buy, look.buy);
  AttachColourPicker(m_sell, kSellColour, dark.sell, look.sell);
  m_columnList.Attach(static_cast<int>(kColumnList), this);
  m_columnList.ShowChoices(m_settings.titles, m_settings.shown);
  ShowCheck(kSeveralSymbols, look.multiSym);
  ShowCheck(kLiveSort, look.liveSort);
  ShowFontDescription(kFontText, m_settings.font);
  return TRUE;
}

// Changes the pickers only; m_settings.look keeps its old colours until OnOK.
void CMdxSettingsDlg::ShowColours(const SMdxLook& look) {
  m_back.SetColor(look.back);
  m_text.SetColor(look.text);
  m_buy.SetColor(look.buy);
  m_sell.SetColor(look.sell);
}

// The dialog shows only a description of the font, from which OnOK could not rebuild it, so the
// choice is stored here. Leaving the font chooser without a choice keeps the current font.
void CMdxSettingsDlg::OnFont() {
  const std::optional<SChosenFont> chosen = ChooseSettingsFont(this, &m_settings.font);
  if (!chosen) return;
  m_settings.font = chosen->font;
  ShowFontDescription(kFontText, m_settings.font);
}

// Colours, checks and columns change on screen only and are collected by OnOK, while the font is
// stored at once. The two checks are cleared outright, not taken from MdxResetLook, so a new
// default for either has to be set here as well.
void CMdxSettingsDlg::OnReset() {
  ShowColours(MdxResetLook());
  ShowCheck(kSeveralSymbols, false);
  ShowCheck(kLiveSort, false);
  m_settings.font = m_settings.defaultFont;
  ShowFontDescription(kFontText, m_settings.font);
  m_columnList.CheckAll(true);
}

void CMdxSettingsDlg::OnOK() {
  SMdxLook& look = m_settings.look;
  look.back = m_back.GetColor();
  look.text = m_text.GetColor();
  look.buy = m_buy.GetColor();
  look.sell = m_sell.GetColor();
  look.multiSym = IsChecked(kSeveralSymbols);
  look.liveSort = IsChecked(kLiveSort);
  m_columnList.ReadChoices(m_settings.shown);
  // The base call ends the dialog, so the controls are read before it.
  CDialog::OnOK();
}

// --- The symbol list -----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CMdxSymbolListDlg, CSymbolListDlg)
ON_BN_CLICKED(CMdxSymbolListDlg::kImport, OnImport)
ON_BN_CLICKED(CMdxSymbolListDlg::kExport, OnExport)
END_MESSAGE_MAP()

CMdxSymbolListDlg::CMdxSymbolListDlg(std::function<bool(const CString&)> isSpread, CWnd* parent)
    : CSymbolListDlg(kTemplate, SIZE_MAX, kTextMdxSymbolListCaption, parent),
      m_isSpread(std::move(isSpread)) {}

void CMdxSymbolListDlg::WarnFile(const CString& path) {
  XMessageBox(GetSafeHwnd(), FormatResText(kTextFileNotOpened, path),
              LoadResText(kTextMdxWindowName), MB_OK | MB_ICONWARNING, nullptr);
}

void CMdxSymbolListDlg::OnImport() {
  // The texts stay in named locals because the file dialog is given plain pointers into them,
  // which must remain valid while it is set up and run.
  const CString extension = LoadResText(kTextSaveAsExtension);
  const CString name = LoadResText(kTextSaveAsName);
  const CString filter = LoadResText(kTextMdxFileFilter);
  CFileDialog dialog(TRUE, extension.GetString(), name.GetString(),
                     OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                     filter.GetString(), this);
  if (dialog.DoModal() != IDOK) return;
  const CString path = dialog.GetPathName();
  const auto symbols = ReadMdxSymbolFile(path, m_isSpread);
  // A file that cannot be read leaves the listed symbols as they were.
  if (!symbols) return WarnFile(path);
  ShowSymbols(*symbols);
}

void CMdxSymbolListDlg::OnExport() {
  const CString extension = LoadResText(kTextSaveAsExtension);
  const CString name = LoadResText(kTextSaveAsName);
  const CString filter = LoadResText(kTextMdxFileFilter);
  // FALSE makes this a save dialog, and OFN_OVERWRITEPROMPT has it ask before an existing file is
  // taken, so no question follows here.
  CFileDialog dialog(FALSE, extension.GetString(), name.GetString(),
                     OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR, filter.GetString(),
                     this);
  if (dialog.DoModal() != IDOK) return;
  const CString path = dialog.GetPathName();
  if (!WriteMdxSymbolFile(path, ListedSymbols())) WarnFile(path);
}
