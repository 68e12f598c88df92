#include "manager/trading/hotkeys/OeSettingsSheet.h"

#include "guilib/settings/SettingsSection.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/session/Global.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/frames/MessageBox.h"

namespace {

constexpr UINT kTextCommitFailed = 7710;
constexpr UINT kTextSettingsCaption = 3427;
constexpr UINT kTextAppTitle = 3259;
constexpr UINT kCaptionFile = 4551;
constexpr UINT kTextListsNotSaved = 7717;

}  // namespace

COeSettingsSheet::COeSettingsSheet(CWnd* parent, const std::vector<CPropertyPage*>& ownerPages)
    : CPropertySheet(FormatResText(kTextSettingsCaption, LoadResText(kTextAppTitle).GetString()),
                     parent) {
  for (CPropertyPage* page : ownerPages) AddPage(page);
  AddPage(&m_hotkeysPage);
  AddPage(&m_messagesPage);
  AddPage(&m_miscPage);
}

std::optional<SSettingsChange> COeSettingsSheet::Run(
    CGlobal& global, CWnd* parent, const std::vector<CPropertyPage*>& ownerPages) {
  COeSettingsSheet sheet(parent, ownerPages);
  CHotkeysPage& page = sheet.m_hotkeysPage;
  page.Enable = global.Settings.HotKeys.Enable;
  page.LevelOne = global.Settings.HotKeys.LevelOne;
  page.CxlSeqLifo = global.Settings.LevelTwo.CxlSeqLifo;
  page.ModeValue = global.HotKeys.Mode;
  page.OverrideIndex = global.HotKeys.GetToggleModifierIndex();
  sheet.m_messagesPage.misc = global.Settings.Misc;
  sheet.m_miscPage.Load(global.Settings);
  // Only what the page writes in this run may replace the hot-key file.
  global.HotKeys.ForgetTempFile();
  if (global.DoModalSheet(&sheet) != IDOK) return std::nullopt;

  const CString layout = global.GetLayoutFileName();
  const CSettingsSection hotKeys(layout, "VUR-HotKeys");
  hotKeys.SetSwitch("Enable", page.Enable);
  hotKeys.SetSwitch("LevelOne", page.LevelOne);
  hotKeys.SetInt("Mode", page.ModeValue);
  hotKeys.SetInt("Override", page.OverrideIndex);
  CSettingsSection(layout, "VUR-LevelTwo").SetSwitch("CxlSeqLifo", page.CxlSeqLifo);
  global.Settings.HotKeys.Enable = page.Enable;
  global.Settings.HotKeys.LevelOne = page.LevelOne;
  global.Settings.LevelTwo.CxlSeqLifo = page.CxlSeqLifo;
  global.HotKeys.Mode = page.ModeValue;
  // The messages page's keys: the settings the running windows consult, and the layout file.
  global.Settings.Misc = sheet.m_messagesPage.misc;
  for (const char* key : CMessagesPage::Keys()) {
    if (const SettingsKey* entry = CAppSettings::FindKey("VUR-Misc", key)) {
      global.Settings.SaveKey(*entry);
    }
  }
  global.HotKeys.SetToggleModifierIndex(page.OverrideIndex);
  CString error;
  if (page.Initialised && !global.HotKeys.CommitFile(&error)) {
    XMessageBox(parent ? parent->GetSafeHwnd() : nullptr,
                FormatResText(kTextCommitFailed, error.GetString()), LoadResText(kCaptionFile),
                MB_OK | MB_ICONWARNING, nullptr);
  }
  if (CMainFrame* main = global.GetMainWindow()) main->LoadHotKeyAccelerators();
  if (!sheet.m_miscPage.Store(global.Settings)) {
    XMessageBox(parent ? parent->GetSafeHwnd() : nullptr, LoadResText(kTextListsNotSaved),
                LoadResText(kCaptionFile), MB_OK | MB_ICONWARNING, nullptr);
  }
  return SSettingsChange{};
}
