#pragma once
// CWindowRegistry: what the folders that build the station's windows plug into its core, which
// names none of their classes: the frame and view classes of each window kind (the application
// makes its document templates from them), the main window's commands that run their dialogs,
// and the station's settings sheet. The program fills it once before the application starts
// (manager/rudorar/StationWindows.h), each folder with what it builds. GUI thread only.

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "manager/admin/SettingsChange.h"
#include "platform/base/Types.h"

class CGlobal;
class COrderUpdateMsg;
class CPropertyPage;
class CWnd;
struct CRuntimeClass;

class CWindowRegistry {
 public:
  struct SKindClasses {
    const CRuntimeClass* frame = nullptr;
    const CRuntimeClass* view = nullptr;
  };
  // A main-window command: its work over the main window, and whether it is enabled now. Without
  // that rule it is enabled as any command with a handler is.
  struct SCommand {
    std::function<void(CGlobal&, CWnd& mainWindow)> run;
    std::function<bool(const CGlobal&)> enabled;
  };
  // The station's settings sheet with the caller's pages first; what changed when closed with OK.
  using SettingsSheet = std::function<std::optional<SSettingsChange>(
      CGlobal&, CWnd* parent, const std::vector<CPropertyPage*>& ownerPages)>;

  void AddKind(int kind, const CRuntimeClass* frame, const CRuntimeClass* view);
  // No classes for a kind no folder builds.
  SKindClasses KindClasses(int kind) const;

  void AddCommand(UINT id, SCommand command);
  // Null for a command no folder added.
  const SCommand* FindCommand(UINT id) const;

  // What the station shows of a locate answer addressed to it (an offer, a rejection or a
  // pending state); nothing while no folder gave it.
  using LocateAnswer = std::function<void(CGlobal&, const COrderUpdateMsg&)>;
  void SetLocateAnswer(LocateAnswer answer) { m_locateAnswer = std::move(answer); }
  const LocateAnswer& GetLocateAnswer() const { return m_locateAnswer; }

  void SetSettingsSheet(SettingsSheet sheet) { m_settingsSheet = std::move(sheet); }
  // Nothing, and nothing shown, while no folder gave the sheet.
  std::optional<SSettingsChange> RunSettingsSheet(
      CGlobal& global, CWnd* parent, const std::vector<CPropertyPage*>& ownerPages) const;

 private:
  std::map<int, SKindClasses> m_kinds;
  std::map<UINT, SCommand> m_commands;
  SettingsSheet m_settingsSheet;
  LocateAnswer m_locateAnswer;
};
