/*
 * Switches, saves and converts window layouts, copies settings to and from a backup folder,
 * rewrites connection-event files as readable text, sends profile edits to the server and
 * broadcasts messages to the local programs. A named layout is not used in place: it is copied
 * over the host's working layout file, converted there by m_conversion and copied back. The host
 * supplies the file names, windows, dialogs and connections, so the order of calls on it matters,
 * above all when a layout is opened.
 */
#include "manager/core/services/LayoutServices.h"

#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "guilib/settings/SettingsSection.h"
#include "guilib/settings/SettingsText.h"
#include "manager/admin/StationCfg.h"
#include "manager/core/services/Formatting.h"
#include "manager/core/services/SymbolTests.h"
#include "msglib/admin/StationMaintRqstMsg.h"
#include "msglib/marketdata/ConnectionMsgs.h"
#include "platform/base/Numbers.h"
#include "platform/profile/FileReplace.h"
#include "platform/profile/LocalPath.h"
#include "platform/profile/Utf16TextReader.h"
#include "platform/profile/Utf16TextWriter.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "utility/DateTimeText.h"

namespace fs = std::filesystem;

namespace {

constexpr int kMaxLocalPrograms = 100;
constexpr int kProgressRange = 1000;
constexpr int kSaveLayoutAction = 28;
constexpr int kCloseAction = 1;
constexpr int kMaxStartingLayoutChars = 512;
constexpr int kCloseWaitMs = 500;
constexpr int kProfileMsgVersion = 556;
constexpr int kMaxEventRestChars = 1023;

constexpr int kSavingLayoutText = 6595;
constexpr int kBackupDone = 3185, kBackupIncomplete = 3184;
constexpr int kRestoreDone = 3187, kRestoreIncomplete = 3186;
constexpr int kConnectionFileExtension = 2755;
constexpr int kConnectionFileDone = 3188, kConnectionFileCaption = 3189;
constexpr int kUnknownEvent = 2886;

// The texts of the connection events, by code.
struct EventTexts {
  int firstCode;
  int lastCode;
  int firstTextId;
};
// The text ids run on without gaps from 3190 to 3224, though the codes do not. Code 105 falls in
// the second range and gives 3193 + 105 - 101 = 3197; code 50 is in no range and gets the
// unknown-event text.
const EventTexts kEventTexts[] = {{1, 3, 3190}, {101, 116, 3193}, {201, 216, 3209}};

CString EventText(int code) {
  for (const auto& range : kEventTexts) {
    if (code >= range.firstCode && code <= range.lastCode) {
      return LoadResText(range.firstTextId + code - range.firstCode);
    }
  }
  return LoadResText(kUnknownEvent);
}

fs::path LocalPath(const CString& stationName) {
  return fs::path(LocalFilePath(stationName).Str());
}

// Copies one file over another atomically, so that a reader never sees half a layout.
bool ReplaceFile(const CString& from, const CString& to) {
  std::string bytes;
  FileStamp stamp;
  if (!ReadFileBytes(LocalFilePath(from).Str(), std::size_t{64} << 20, bytes, stamp)) return false;
  if (!ReplaceFileContents(LocalFilePath(to).Str(), bytes)) return false;
  // Settings already read from the target would otherwise still be answered from the old contents.
  ForgetReadSettings(to);
  return true;
}

// A file name ends in the pattern's extension ("*.ini"), whatever its letter case.
bool MatchesPattern(const std::string& name, const char* pattern) {
  // Dropping the star leaves ".ini" of "*.ini". The name must be longer than that, so a file
  // called just ".ini" does not match.
  const std::string extension = std::string(pattern).substr(1);
  if (name.size() <= extension.size()) return false;
  for (std::size_t i = 0; i < extension.size(); ++i) {
    const char a = name[name.size() - extension.size() + i];
    if (std::tolower(static_cast<unsigned char>(a)) !=
        std::tolower(static_cast<unsigned char>(extension[i]))) {
      return false;
    }
  }
  return true;
}

// Copies the files of `from` that match (every file without a pattern) into `to`, overwriting.
// True when every copy succeeded; a missing `from` has nothing to copy.
bool CopyFiles(const fs::path& from, const fs::path& to, const char* pattern) {
  std::error_code error;
  if (!fs::exists(from, error)) return true;
  fs::directory_iterator it(from, error);
  if (error) return false;
  bool ok = true;
  for (const auto& entry : it) {
    std::error_code entryError;
    // Subfolders are not descended into; the settings folders are copied by their own calls in
    // CopySettings.
    if (entry.is_directory(entryError) || !entry.is_regular_file(entryError)) continue;
    const std::string name = entry.path().filename().string();
    if (pattern && !MatchesPattern(name, pattern)) continue;
    if (!fs::copy_file(entry.path(), to / name, fs::copy_options::overwrite_existing, entryError)) {
      // One failed file makes the result false, but the remaining files are still copied.
      ok = false;
    }
  }
  return ok;
}

// Every settings pattern, stopping at the first that did not copy whole, then every settings
// folder (created at the target when missing).
bool CopySettings(const fs::path& from, const fs::path& to) {
  bool ok = true;
  for (const char* pattern : CLayoutServices::kSettingsPatterns) {
    if (!CopyFiles(from, to, pattern)) {
      ok = false;
      break;
    }
  }
  for (const char* folder : CLayoutServices::kSettingsFolders) {
    std::error_code error;
    // A folder that already exists is no error here, so a second backup into the same place goes
    // through; the check below catches a plain file of that name.
    fs::create_directory(to / folder, error);
    if (error || !fs::is_directory(to / folder, error)) {
      ok = false;
      continue;
    }
    if (!CopyFiles(from / folder, to / folder, nullptr)) ok = false;
  }
  return ok;
}

// Reads a decimal integer at `pos`; false (pos unchanged) when there is none.
bool ReadNumber(const std::string& text, std::size_t& pos, long long& value) {
  std::size_t used = 0;
  value = OrvStrtoll(std::string_view(text).substr(pos), 10, &used);
  if (used == 0) return false;
  pos += used;
  return true;
}

}  // namespace

// The conversion gets a callback instead of a name, so the host is not asked during construction
// and a layout chosen later is the one it sees.
CLayoutServices::CLayoutServices()
    : m_conversion(std::make_unique<CConversion>([this] { return Host().GetLayoutFileName(); })) {}

CLayoutServices::~CLayoutServices() = default;

// ---- Layouts

void CLayoutServices::ApplyStartingLayout() {
  CServiceHost& host = Host();
  CString section = host.GetInstanceSection();
  if (section.IsEmpty()) section = "General";
  const CString named = CSettingsSection(CConversion::kValuesFile, section)
                            .Words("StartingLayout", "", kMaxStartingLayoutChars);
  // The named layout must be set before the working file's name is asked for, because the host may
  // derive one from the other.
  host.SetNamedLayout(named);
  const CString layout = host.GetLayoutFileName();
  if (!named.IsEmpty()) ReplaceFile(named, layout);
  m_conversion->Run();
  // Copying back leaves the named file in converted form as well. Without a named layout only the
  // working file is converted.
  if (!named.IsEmpty()) ReplaceFile(layout, named);
}

void CLayoutServices::SaveNamedLayout(const CString& path) {
  CServiceHost& host = Host();
  host.SetNamedLayout(path);
  host.PrepareLayoutSave();
  std::vector<SLocalProgram> programs = host.GetLocalPrograms();
  if (programs.size() > kMaxLocalPrograms) programs.resize(kMaxLocalPrograms);
  // With no local programs there are no answers to wait for, so the windows are saved at once.
  // Otherwise this method only sends the save requests.
  if (programs.empty()) {
    host.SaveLayoutWindows();
    return;
  }
  const int answers = static_cast<int>(programs.size()) + host.GetOpenWindowCount();
  // Each expected answer is worth an equal step of the bar: 3 programs and 7 open windows give
  // 1000 / 10 = 100. The division is safe from zero because at least one program is present here.
  host.ShowLayoutProgress(LoadResText(kSavingLayoutText), kProgressRange / answers);
  int chartNumber = 0;
  for (const SLocalProgram& program : programs) {
    AddOpenAppKind(program.Kind);
    CGeneralMsg save;
    save.Action = kSaveLayoutAction;
    save.Value = "0";
    // Charts are numbered 1, 2, 3 in list order, which tells several of them apart; other kinds
    // get "0".
    if (program.Kind == kChartProgramKind) save.Value.Format("%d", ++chartNumber);
    if (program.Send) program.Send(save);
  }
}

void CLayoutServices::AddOpenAppKind(int kind) {
  // Kinds that are not positive, 109 and the DDE program are left out of the open-programs list.
  // The others are appended with a trailing space as separator, so 12 and then 15 give "12 15 ".
  if (kind <= 0 || kind == 109 || kind == kDdeProgramKind) return;
  CString text;
  text.Format("%d ", kind);
  Host().AppendOpenApps(text);
}

void CLayoutServices::OpenLayoutFile(const CString& path) {
  CServiceHost& host = Host();
  host.SetWaitCursor(true);
  // Programs and frames are closed before the layout file is replaced, and told not to save, so
  // that the outgoing windows do not write over the layout being opened. The wait that follows
  // gives the programs time to act on the message.
  CloseAllWithoutSaving();
  host.Wait(kCloseWaitMs);
  host.SetNamedLayout(path);
  const CString layout = host.GetLayoutFileName();
  ReplaceFile(path, layout);
  m_conversion->Run();
  ReplaceFile(layout, path);
  // The one caption form the login gives, so the filter file and the program name stay.
  host.ShowSessionTitle();
  // Settings are read again only once the converted file is in place, and the windows come last
  // because they are restored from it.
  host.ReloadSettings();
  host.RestoreSavedWindows();
  host.SetWaitCursor(false);
}

// ---- Backup and restore

bool CLayoutServices::BackupSettings(const CString& folder) {
  Host().SetWaitCursor(true);
  const bool ok = CopySettings(".", LocalPath(folder));
  Host().SetWaitCursor(false);
  Host().ShowMessage(LoadResText(ok ? kBackupDone : kBackupIncomplete), Host().GetAppTitle(),
                     ok ? MessageKind::Information : MessageKind::Warning);
  return ok;
}

bool CLayoutServices::RestoreSettings(const CString& folder) {
  Host().SetWaitCursor(true);
  // Even a partial restore may have overwritten files, so the cached settings are dropped whatever
  // the result.
  const bool ok = CopySettings(LocalPath(folder), ".");
  // Profiles read before the restore must not answer from what they cached.
  ForgetReadSettings("");
  Host().SetWaitCursor(false);
  Host().ShowMessage(LoadResText(ok ? kRestoreDone : kRestoreIncomplete), Host().GetAppTitle(),
                     ok ? MessageKind::Information : MessageKind::Warning);
  return ok;
}

// ---- Connection-event files

CString CLayoutServices::CopyConnectionFile(const CString& path) {
  if (path.IsEmpty()) return {};
  // Takes whichever separator comes last. With none, ReverseFind gives -1, the cut is 0 and the
  // whole path is the name. For "logs/events" the cut is 5, and if the extension text does not
  // occur in the name, the output is "logs/events_con.txt".
  const int cut = std::max(path.ReverseFind('\\'), path.ReverseFind('/')) + 1;
  CString name = path.Mid(cut);
  const CString extension = LoadResText(kConnectionFileExtension);
  if (!extension.IsEmpty()) name.Replace(extension, "_con.txt");
  // A name without the extension would otherwise be written over the file being read.
  if (name == path.Mid(cut)) name += "_con.txt";
  CString output = path.Left(cut) + name;

  Utf16TextReader reader(path);
  if (!reader.IsOpen()) return {};
  Host().SetWaitCursor(true);
  Utf16TextWriter writer(output);
  CString line;
  while (reader.ReadLine(line)) {
    if (!line.IsEmpty()) writer.WriteLine(FormatConnectionEvent(line).Str());
  }
  // The result counts only once Commit succeeds; a failure returns an empty path and shows no
  // message.
  const bool written = writer.Commit();
  Host().SetWaitCursor(false);
  if (!written) return {};
  Host().ShowMessage(FormatResText(kConnectionFileDone, output),
                     LoadResText(kConnectionFileCaption), MessageKind::Warning);
  return output;
}

CString CLayoutServices::FormatConnectionEvent(const CString& line) {
  const std::string& text = line.Str();
  long long seconds = 0;
  long long code = 0;
  std::size_t pos = 0;
  // Expects "seconds,code,rest". In "1700000000,2,lost" the first comma is at 10, the code at 11
  // and the rest starts at 13, with event text 3191. When a number or comma is missing, the rest
  // starts where reading stopped, and a code that was never read stays 0, the unknown event.
  if (ReadNumber(text, pos, seconds) && pos < text.size() && text[pos] == ',') {
    ++pos;
    if (ReadNumber(text, pos, code) && pos < text.size() && text[pos] == ',') ++pos;
  }
  const CString rest = CutToChars(CString(text.substr(pos)), kMaxEventRestChars);
  const CString time = CFormatting::FormatTimeText(TimeToText(static_cast<OrvTime>(seconds)));
  CString result;
  result.Format("%s,%s,%s", time, EventText(static_cast<int>(code)), rest);
  return result;
}

// ---- The user's profile

void CLayoutServices::EditUserProfile(bool mode) {
  CServiceHost& host = Host();
  SUserProfile profile;
  // Without a station record the dialog starts with empty fields.
  if (const CStationCfg* station = host.GetStationCfg()) {
    profile = {station->Name, station->Email, station->City, station->State, station->Country};
  }
  if (!host.RunProfileDialog(mode, profile)) return;
  CStationMaintRqstMsg request;
  request.MsgVersion = kProfileMsgVersion;
  request.Action = 'C';
  request.Station = host.GetUserId();
  request.Name = profile.Name;
  request.Email = profile.Email;
  request.City = profile.City;
  request.State = profile.State;
  request.Country = profile.Country;
  request.UpdateFields |= 0x01;
  if (!host.HasMainConnection()) return;
  host.StampFromMainConnection(request);
  request.OriginPid = host.GetUserId();
  // The origin fields are copied from the source fields, so the stamping above has to come first.
  request.OriginHostName = request.SourceHostName;
  request.OriginIp = request.SourceIp;
  host.SendToServer(request);
}

// ---- Broadcasts to the local programs

void CLayoutServices::CloseAllWithoutSaving() {
  CGeneralMsg close;
  close.Action = kCloseAction;
  close.Value = "NoSave";
  for (const SLocalProgram& program : Host().GetLocalPrograms()) {
    // The DDE program is passed over and keeps running; this program's own frames are closed after
    // the messages have gone out.
    if (program.Kind != kDdeProgramKind && program.Send) program.Send(close);
  }
  Host().CloseFramesWithoutSaving();
}

void CLayoutServices::SendToOtherLocalKinds(CBaseMsg& msg, int senderKind) {
  const bool senderInGroup = CSymbolTests::IsAutoCloseKind(senderKind);
  for (const SLocalProgram& program : Host().GetLocalPrograms()) {
    if (program.State != LinkStates::Ok || !program.Send) continue;
    const bool inGroup = CSymbolTests::IsAutoCloseKind(program.Kind);
    // The auto-close kinds count as one kind. A sender among them reaches only programs outside
    // the group; a sender outside it reaches the whole group and the other kinds, but not programs
    // of its own kind.
    if (inGroup ? !senderInGroup : program.Kind != senderKind) program.Send(msg);
  }
}
