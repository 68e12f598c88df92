#pragma once
// What the settings store needs of the rest of Rudorar: the session's files, lists and switches,
// the cache's firm tables, and the main window. The central object implements it; tests give a
// small one of their own.

#include <map>
#include <memory>

#include "manager/admin/DestInfoList.h"
#include "manager/admin/ListExchInfo.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

class CQxCmdLineInfo;

// Listing-exchange entries by "%s_%c" key, and interest rates by name, as the cache keeps them.
using CListExchMap = std::map<CString, std::unique_ptr<CListExchInfo>>;
using CInterestRateMap = std::map<CString, double>;

class CSettingsHost {
 public:
  virtual ~CSettingsHost() = default;

  // The layout file every window section lives in (".\$OrvLast.ini" or the instance's own).
  virtual CString GetLayoutFileName() const = 0;
  virtual const CQxCmdLineInfo& GetCmdLine() const = 0;
  // Set for the whole run on stations that may not use some features.
  virtual bool IsRestrictedStation() const = 0;

  // The order servers, "host,port" each.
  virtual CStringList& GetServerList() = 0;
  virtual CDestInfoList& GetDestInfoList() = 0;
  virtual CListExchMap& GetListExchMap() = 0;
  virtual CInterestRateMap& GetInterestRates() = 0;

  // The main window.
  virtual void MoveMainWindow(const CRect& position) = 0;
  virtual void ApplyBarVisibility() = 0;
  virtual void SetCaptionColors(COLORREF active, COLORREF inactive) = 0;
  // An error box over the main window.
  virtual void ShowError(const CString& text, const CString& caption) = 0;
  // Closes the program without asking the user to confirm, for the reason `why` (shown to the
  // user already): not the user's choice, so the program ends with a failing status.
  virtual void ExitWithoutConfirm(const CString& why) = 0;
  virtual void WriteLog(const CString& text) = 0;
  virtual void AddLoginProgress(const CString& text) = 0;

  // The hot-key table's mode and the index of its toggle modifier.
  virtual void SetHotKeyMode(int mode) = 0;
  virtual void SetHotKeyToggleModifier(int index) = 0;
};
