#pragma once
// CLayoutServices: the work on the settings files as a whole: the starting layout and the
// migration of old settings, saving and opening a named layout, the backup and restore of every
// settings file into and from a folder the user picks, the conversion of a connection-event
// file into readable text, the user's own profile, and the two broadcasts to the local programs
// that closing and relaying need. Started by the main window's construction and commands.

#include <memory>

#include "manager/core/services/Conversion.h"
#include "manager/core/services/ServiceBase.h"
#include "platform/base/String.h"

class CBaseMsg;

class CLayoutServices : public virtual CServiceBase {
 public:
  // The settings files a backup takes, pattern by pattern in this order, and the folders.
  static constexpr const char* kSettingsPatterns[] = {"*.ini", "*.dat", "*.txt", "*.chr", "*.ftr",
                                                      "*.lyt", "*.stk", "*.bsk", "*.idx"};
  static constexpr const char* kSettingsFolders[] = {"Charts", "Filters", "Layouts", "Stocks"};
  static constexpr int kChartProgramKind = 118;
  static constexpr int kDdeProgramKind = 119;

  CLayoutServices();
  ~CLayoutServices() override;

  // The migration, working on the layout file of the session.
  CConversion& GetConversion() { return *m_conversion; }

  // "StartingLayout" becomes the layout file before the migration runs, and takes the migrated
  // settings back.
  void ApplyStartingLayout();
  // The first half of saving the layout under `path`: each local program is asked to save its
  // part (the second half follows their answers), or the windows save at once without any.
  void SaveNamedLayout(const CString& path);
  // Appends a kind to the open-programs text; not the DDE program's or kind 109.
  void AddOpenAppKind(int kind);
  // Closes everything without saving, puts `path` in place as the layout file (migrated, and
  // migrated back into `path`), reads the settings again and opens its windows.
  void OpenLayoutFile(const CString& path);

  // Copy every settings file and folder into `folder`, or back from it; the user is told
  // whether everything was copied. True when it was.
  bool BackupSettings(const CString& folder);
  bool RestoreSettings(const CString& folder);

  // Writes a readable copy of a connection-event file beside it, named "..._con.txt"; never
  // over the file itself. The path of the copy; empty when nothing was written.
  CString CopyConnectionFile(const CString& path);
  // "time,event,rest" of one line "seconds,code,rest": the time as HH:MM:SS, the code as its
  // text.
  static CString FormatConnectionEvent(const CString& line);

  // Shows the profile dialog and sends what the user confirmed to the server.
  void EditUserProfile(bool mode);

  // Every local program but the DDE program is told to close without saving, then every
  // window closes without saving.
  void CloseAllWithoutSaving();
  // Relays `msg` to the local programs in service, except those of the sender's kind (the
  // order and quote window kinds count as one).
  void SendToOtherLocalKinds(CBaseMsg& msg, int senderKind);

 private:
  std::unique_ptr<CConversion> m_conversion;
};
