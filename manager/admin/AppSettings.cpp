/*
 * Fills the settings object from the profile files and writes it back, driven by a table whose
 * entries give a key's file, section, form, default and member. LoadAll walks the table in order
 * and remembers the values it reads, so a later key can take its default from an earlier one, and
 * it runs the list and fee loaders at the places the table marks. Saving turns a member back into
 * text by the same form, for one key or a batch. The feed password goes to the secret store
 * instead. The rest names the instance's section and layout file and steps through the order
 * servers.
 */
#include "manager/admin/AppSettings.h"

#include <cstring>
#include <filesystem>

#include "guilib/NumberText.h"
#include "guilib/settings/SettingsSection.h"
#include "guilib/settings/SettingsText.h"
#include "manager/admin/QxCmdLineInfo.h"
#include "platform/profile/LocalPath.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/SysColors.h"

namespace {

// The longest text value read from a profile.
constexpr int kMaxTextChars = 511;

// The per-instance layout file when the language pack names none.
constexpr const char* kInstanceLayoutFormat = ".\\$OrvLast_%s.ini";
constexpr UINT kInstanceLayoutText = 3408;

// The instance name as part of a file name: it comes from the command line or a profile, and
// must not lead the layout file out of the working folder.
CString FileNamePart(CString name) {
  // Both separators are replaced, so the name stays a single path part: "a/b\c" becomes "a_b_c".
  name.Replace('/', '_');
  name.Replace('\\', '_');
  return name;
}

}  // namespace

CAppSettings::CAppSettings(CSettingsHost& host)
    : ActiveColor(GetSysColor(COLOR_ACTIVECAPTION)),
      InactiveColor(GetSysColor(COLOR_INACTIVECAPTION)),
      m_host(host) {}

CAppSettings::~CAppSettings() {
  ClearMultiLists();
  ClearSwipeLists();
  ClearDestinationMaps();
  ClearFees();
  ClearSocketInfoList();
}

CString CAppSettings::FileOf(SettingsFile file) const {
  switch (file) {
    case SettingsFile::Layout:
      return m_host.GetLayoutFileName();
    case SettingsFile::Global:
      return kGlobalFile;
    case SettingsFile::Defaults:
      return kDefaultsFile;
  }
  // Reached only by a value outside the cases above.
  return kGlobalFile;
}

// The store is created on first use, so one given through SetSecretStore beforehand is used in
// place of the default.
CSecretStore& CAppSettings::GetSecretStore() {
  if (!m_secrets) m_secrets = CreateUserSecretStore();
  return *m_secrets;
}

// Compares section and key exactly, including case. The result is null when the table has no such
// key; SaveKeys skips null pointers.
const SettingsKey* CAppSettings::FindKey(const char* section, const char* key) {
  for (const SettingsKey& k : KeyList()) {
    if (std::strcmp(k.section, section) == 0 && std::strcmp(k.key, key) == 0) return &k;
  }
  return nullptr;
}

void CAppSettings::LoadAll(bool applyWindowPos) {
  if (applyWindowPos) RestoreMainWindow();
  // Holds the values of this pass only. A key finds its source here only if the source stands
  // earlier in the table; otherwise it keeps its constant default.
  ReadValues values;
  for (const SettingsKey& key : KeyList()) {
    LoadKey(key, values);
    // A loader runs right after its key, so it can rely on members of earlier keys but not on
    // those still to come.
    RunLoaders(key.then);
  }
}

void CAppSettings::RestoreMainWindow() {
  const CString position = CSettingsSection(m_host.GetLayoutFileName(), kMainSection)
                               .Words("WindowPos", "", kMaxTextChars);
  int edges[4];
  // All four edges must be there: "10 20 300" yields three numbers and leaves the window where it
  // is. The bars are applied either way.
  if (ScanIntegers(position.Str(), ' ', edges, 4) == 4) {
    m_host.MoveMainWindow(CRect(edges[0], edges[1], edges[2], edges[3]));
  }
  m_host.ApplyBarVisibility();
}

void CAppSettings::RunLoaders(ThenLoad then) {
  switch (then) {
    case ThenLoad::Nothing:
      break;
    case ThenLoad::ListsAndFirmFiles:
      LoadSwipeLists();
      LoadMultiLists();
      // Migration comes before LoadFees so that the fees are read after it.
      MigrateFeesFile();
      LoadFees();
      LoadInterestRates();
      LoadListExchInfo();
      break;
    case ThenLoad::LevelOneTabOrder:
      LoadLevelOneTabOrder();
      break;
    case ThenLoad::LevelTwoTabOrderAndRoutes:
      LoadLevelTwoTabOrder();
      LoadRoutes();
      break;
    case ThenLoad::QuickOeDestMap:
      LoadQuickOeDestMap();
      break;
    case ThenLoad::PriceTypes:
      LoadPriceTypes();
      break;
  }
}

void CAppSettings::LoadKey(const SettingsKey& k, ReadValues& values) {
  // The first load clears the flag, and later loads return here, keeping the member's value. The
  // flag is shared by the whole object, and a skipped key is not remembered in `values` either.
  if (k.rule == KeyRule::ReadOnce) {
    if (!CountryCodePending) return;
    CountryCodePending = false;
  }
  const CSettingsSection section(FileOf(k.file), k.section);
  const ReadValue* from = nullptr;
  if (k.fromSection) {
    auto it = values.find({k.fromSection, k.fromKey});
    if (it != values.end()) from = &it->second;
  }
  double defaultNumber = k.number;
  CString defaultText = k.text;
  switch (k.defaultFrom) {
    case DefaultFrom::Constant:
      break;
    case DefaultFrom::Key:
      if (from) {
        defaultNumber = from->number;
        defaultText = from->text;
      }
      break;
    // A source value of 5 gives a default of 4; the default text stays the key's own.
    case DefaultFrom::KeyMinusOne:
      if (from) defaultNumber = from->number - 1;
      break;
    case DefaultFrom::KeyNegated:
      if (from) defaultNumber = -from->number;
      break;
    // A source that is not zero picks `number`; zero or an unread source picks `otherwise`.
    case DefaultFrom::KeyChoice:
      defaultNumber = from && from->number != 0 ? k.number : k.otherwise;
      break;
    case DefaultFrom::ResourceText:
      defaultText = LoadResText(k.resourceText);
      break;
  }

  // A key without a member is still read, for its effect on the host or as the source of later
  // defaults. The pointer is untyped, so the key's form must match the member's real type: Switch
  // needs a bool, SwitchAsInteger an int.
  void* member = k.slot.at ? k.slot.at(*this) : nullptr;
  ReadValue read;
  switch (k.form) {
    case KeyForm::Switch:
    case KeyForm::SwitchAsInteger: {
      bool on = section.Switch(k.key, static_cast<int>(defaultNumber) != 0);
      // The restriction overrides what the file says, and the forced value is also what later keys
      // see as their source.
      if (k.rule == KeyRule::OffWhenRestricted && m_host.IsRestrictedStation()) on = false;
      read.number = on ? 1 : 0;
      if (member && k.form == KeyForm::Switch) *static_cast<bool*>(member) = on;
      if (member && k.form == KeyForm::SwitchAsInteger) *static_cast<int*>(member) = on ? 1 : 0;
      break;
    }
    case KeyForm::Integer: {
      int value = section.Int(k.key, static_cast<int>(defaultNumber));
      // Clamped before it is stored or remembered, so -3 becomes 0 for the member and for
      // dependent defaults.
      if (k.rule == KeyRule::NegativeAsZero && value < 0) value = 0;
      if (k.rule == KeyRule::HotKeyMode) m_host.SetHotKeyMode(value);
      if (k.rule == KeyRule::HotKeyToggle) m_host.SetHotKeyToggleModifier(value);
      read.number = value;
      if (member) *static_cast<int*>(member) = value;
      break;
    }
    case KeyForm::Amount: {
      const double value = section.Amount(k.key, defaultNumber);
      read.number = value;
      if (member) *static_cast<double*>(member) = value;
      break;
    }
    case KeyForm::Colour: {
      // The default comes from the text alone; a number derived above has no effect on a colour.
      const COLORREF value = section.Colour(k.key, defaultText.GetString());
      read.number = value;
      if (member) *static_cast<COLORREF*>(member) = value;
      break;
    }
    case KeyForm::Text: {
      read.text = k.rule == KeyRule::Secret ? LoadFeedPassword(k)
                                            : section.Words(k.key, defaultText, kMaxTextChars);
      if (member) *static_cast<CString*>(member) = read.text;
      break;
    }
    case KeyForm::PriceIncs: {
      // The default is the plain price step just read, then three empty steps.
      CString fallback;
      // Needs VurGeneral.PriceInc to be loaded already, so its key must stand earlier in the
      // table. A step of 0.01 gives "0.01,0,0,0". The member has to be an array of at least four
      // doubles.
      fallback.Format("%.12lg,0,0,0", VurGeneral.PriceInc);
      read.text = section.Words(k.key, fallback, kMaxTextChars);
      ScanAmounts(read.text.Str(), ',', static_cast<double*>(member), 4);
      break;
    }
    case KeyForm::QtyIncs: {
      CString fallback;
      // Depends in the same way on VurGeneral.QtyInc: 100 gives "100,0,0,0", scanned into four
      // ints.
      fallback.Format("%d,0,0,0", VurGeneral.QtyInc);
      read.text = section.Words(k.key, fallback, kMaxTextChars);
      ScanIntegers(read.text.Str(), ',', static_cast<int*>(member), 4);
      break;
    }
  }
  // Number forms leave the text empty and text forms leave the number 0, so a dependent key sees
  // only the half its source filled.
  values[{k.section, k.key}] = read;
}

CString CAppSettings::LoadFeedPassword(const SettingsKey& k) {
  // Older layouts kept the password in the clear; it moves to the secret store on first sight
  // and leaves the profile only once the store has it.
  const CString files[] = {FileOf(SettingsFile::Layout), FileOf(SettingsFile::Global)};
  bool found = false;
  CString value;
  std::vector<CString> holders;
  for (const CString& file : files) {
    const CSettingsSection section(file, k.section);
    if (!section.Has(k.key)) continue;
    // The layout file is looked at first, so its value wins over the global file's, but both files
    // are noted as holders.
    if (!found) value = section.Text(k.key);
    found = true;
    holders.push_back(file);
  }
  CSecretStore& store = GetSecretStore();
  if (!found) {
    // No profile has the key, so the store decides; a failed load counts as no password.
    if (!store.Load(kFeedPasswordSecret, value)) value.Empty();
    return value;
  }
  // An empty value in the profile means no password, so it erases the stored one.
  const bool kept =
      value.IsEmpty() ? store.Erase(kFeedPasswordSecret) : store.Save(kFeedPasswordSecret, value);
  if (kept) {
    // Every holder is cleaned, because a copy left in either file would be found at the next load
    // and replace the stored password.
    for (const CString& file : holders) CSettingsSection(file, k.section).Remove(k.key);
  } else {
    // The profile entry remains, so the next load finds it and tries the store again.
    m_host.WriteLog("The quote-feed password stays in the layout file: " + store.GetError());
  }
  return value;
}

CString CAppSettings::FormatKeyValue(const SettingsKey& k) const {
  // The cast is needed because the slot function takes a non-const object; the member is only read
  // here.
  void* member = k.slot.at ? k.slot.at(const_cast<CAppSettings&>(*this)) : nullptr;
  if (!member) return CString();
  CString text;
  switch (k.form) {
    case KeyForm::Switch:
      text.Format("%d", *static_cast<bool*>(member) ? 1 : 0);
      break;
    case KeyForm::SwitchAsInteger:
    case KeyForm::Integer:
      text.Format("%d", *static_cast<int*>(member));
      break;
    case KeyForm::Amount:
      text = DoubleToString(*static_cast<double*>(member), false);
      break;
    case KeyForm::Colour:
      text = ColorToText(*static_cast<COLORREF*>(member));
      break;
    case KeyForm::Text:
      text = *static_cast<CString*>(member);
      break;
    case KeyForm::PriceIncs: {
      const double* steps = static_cast<double*>(member);
      // Uses the number format of the default in LoadKey, with four comma-separated steps as
      // ScanAmounts reads them.
      text.Format("%.12lg,%.12lg,%.12lg,%.12lg", steps[0], steps[1], steps[2], steps[3]);
      break;
    }
    case KeyForm::QtyIncs: {
      const int* steps = static_cast<int*>(member);
      text.Format("%d,%d,%d,%d", steps[0], steps[1], steps[2], steps[3]);
      break;
    }
  }
  return text;
}

bool CAppSettings::SaveSection(const char* section) {
  bool saved = true;
  for (const SettingsKey& k : KeyList()) {
    // SaveKey stands left of the &&, so one failure does not keep the remaining keys from being
    // written.
    if (std::strcmp(k.section, section) == 0) saved = SaveKey(k) && saved;
  }
  return saved;
}

bool CAppSettings::SaveKey(const SettingsKey& k) {
  // Saving a key without a member on its own counts as failure, while AddKeyToWrites passes over
  // it with true.
  if (!k.slot.at) return false;
  const CSettingsSection section(FileOf(k.file), k.section);
  const CString text = FormatKeyValue(k);
  if (k.rule == KeyRule::Secret) {
    CSecretStore& store = GetSecretStore();
    const bool kept =
        text.IsEmpty() ? store.Erase(kFeedPasswordSecret) : store.Save(kFeedPasswordSecret, text);
    // The profile entries are touched only after the store has accepted the change, so a failure
    // here loses nothing.
    if (!kept) return false;
    // Both files are cleared because LoadFeedPassword prefers a profile entry to the store and
    // would bring back the old password.
    for (SettingsFile f : {SettingsFile::Layout, SettingsFile::Global}) {
      const CSettingsSection holder(FileOf(f), k.section);
      if (holder.Has(k.key)) holder.Remove(k.key);
    }
    return true;
  }
  // Text is written with SetWords as the counterpart of the Words call that reads it; the other
  // forms are plain text.
  return k.form == KeyForm::Text ? section.SetWords(k.key, text) : section.SetText(k.key, text);
}

bool CAppSettings::AddKeyToWrites(CSettingsWrites& writes, const SettingsKey& k) {
  if (!k.slot.at) return true;
  // A secret is saved at once and is not put into `writes`, so a batch that is never committed has
  // still changed it.
  if (k.rule == KeyRule::Secret) return SaveKey(k);
  const CString text = FormatKeyValue(k);
  const CSettingsWrites::CSection section = writes.Section(FileOf(k.file), k.section);
  if (k.form == KeyForm::Text) {
    section.SetWords(k.key, text);
  } else {
    section.SetText(k.key, text);
  }
  return true;
}

bool CAppSettings::SaveKeys(const std::vector<const SettingsKey*>& keys) {
  CSettingsWrites writes;
  bool ok = true;
  for (const SettingsKey* k : keys) {
    if (k) ok = AddKeyToWrites(writes, *k) && ok;
  }
  // Commit comes first in the expression, so the files are written even when a secret was refused.
  return writes.Commit() && ok;
}

void CAppSettings::ResolveInstanceSection() {
  if (!m_host.GetCmdLine().Multi) return;
  InstanceSection = m_host.GetCmdLine().Label;
  if (InstanceSection.IsEmpty()) {
    // Before the login has chosen a server this is "CS,,0".
    CString serverSection;
    // The name is the command-line label, else the TitleLabel of the server's section, else that
    // section's own name, such as "CS,alpha,4000". It therefore ends up non-empty.
    serverSection.Format("CS,%s,%u", OrderServerHost, OrderServerPort);
    InstanceSection =
        CSettingsSection(kValuesFile, serverSection).Words("TitleLabel", "", kMaxTextChars);
    if (InstanceSection.IsEmpty()) InstanceSection = serverSection;
  }
  const CSettingsSection instance(kValuesFile, InstanceSection);
  // Only an instance without entries is filled. The first section with a matching TitleLabel is
  // copied; one without a label reads as "" and cannot match.
  if (instance.Entries().empty()) {
    for (const CString& name : SettingsSectionNames(kValuesFile)) {
      const CSettingsSection other(kValuesFile, name);
      if (other.Words("TitleLabel", "", kMaxTextChars) != InstanceSection) continue;
      instance.Replace(other.Entries());
      break;
    }
  }
  // Read after the copy, so a new instance shows the copied colours at once; missing ones fall
  // back to the system's.
  ActiveColor = instance.Colour("ActiveColor", GetSysColor(COLOR_ACTIVECAPTION));
  InactiveColor = instance.Colour("InactiveColor", GetSysColor(COLOR_INACTIVECAPTION));
  m_host.SetCaptionColors(ActiveColor, InactiveColor);
}

CString CAppSettings::GetLayoutFileName(const char* defaultName) {
  // Without the Multi switch, or before ResolveInstanceSection has set a name, the common layout
  // file is used.
  if (!m_host.GetCmdLine().Multi || InstanceSection.IsEmpty()) return kLastLayoutFile;
  const CString part = FileNamePart(InstanceSection);
  CString path;
  // The built-in pattern steps in when the language pack's text does not format or gives an empty
  // path. For "Desk A" it yields ".\$OrvLast_Desk A.ini".
  if (!FormatChecked(path, LoadResText(kInstanceLayoutText).Str(), part) || path.IsEmpty()) {
    path.Format(kInstanceLayoutFormat, part);
  }
  // An existing per-instance file is never overwritten; a failed copy leaves defaults to read.
  std::error_code ec;
  std::filesystem::copy_file(LocalFilePath(defaultName).Str(), LocalFilePath(path).Str(),
                             std::filesystem::copy_options::skip_existing, ec);
  return path;
}

bool CAppSettings::NextOrderServer() {
  const CStringList& servers = m_host.GetServerList();
  const int count = servers.GetCount();
  // With no list there is nothing to rotate, and the current host and port stay as they are.
  if (count <= 0) return true;
  // The counter rises before the comparison: with three servers, calls one to three go through and
  // the fourth gives up. With the Quasmire switch the rotation goes on without end.
  if (++ConnectAttempts > count && !m_host.GetCmdLine().Quasmire) {
    const CString tried = LoadResText(6682);
    m_host.WriteLog(tried);
    m_host.AddLoginProgress(tried);
    const CString why = LoadResText(6684);
    m_host.ShowError(why, LoadResText(2923));
    m_host.ExitWithoutConfirm(why);
    return false;
  }
  // The index advances before it is used, so starting from 0 with three entries the order is 1, 2,
  // 0. An index out of range goes back to 0.
  if (++ServerIndex >= count || ServerIndex < 0) ServerIndex = 0;
  const CString& entry = servers.GetAt(servers.FindIndex(ServerIndex));
  // "host,port" with a host of at most 30 characters; anything else gives no server, so the
  // attempt fails and the rotation moves on rather than connecting to a cut-off host name.
  OrderServerHost.Empty();
  OrderServerPort = 0;
  const int comma = entry.Find(',');
  // A comma at position 0 would mean an empty host. "alpha,4000" gives host "alpha" and port 4000.
  if (comma > 0 && comma <= kMaxHostChars) {
    std::size_t used = 0;
    const unsigned long long port = OrvStrtoull(entry.Mid(comma + 1).Str(), 10, &used);
    // `used` is 0 when no number follows the comma, as in "alpha,x", and the server then stays
    // empty.
    if (used > 0) {
      OrderServerHost = entry.Left(comma);
      OrderServerPort = static_cast<unsigned>(port);
    }
  }
  return true;
}

void CAppSettings::ClearFees() { FeeMap.clear(); }

void CAppSettings::ClearMultiLists() {
  MultiLists.clear();
  OptMultiLists.clear();
}

void CAppSettings::ClearSocketInfoList() { SocketInfoList.clear(); }

void CAppSettings::ClearDestinationMaps() { DestinationMaps.clear(); }

void CAppSettings::ClearSwipeLists() { SwipeLists.clear(); }
