#pragma once
// CGlobalServiceHost: how the session services the central object inherits reach the running
// session: its settings and station, the client data cache's records (answered by the cache
// part it derives from), the connections, the layout and the windows. Held by the central
// object; GUI thread only.

#include "manager/core/cache/CacheRecordsHost.h"

class CGlobal;

class CGlobalServiceHost : public CCacheRecordsHost {
 public:
  // `global` is under construction: only its cache, made already, is touched here.
  explicit CGlobalServiceHost(CGlobal& global);

  SServiceOptions GetOptions() const override;
  CString GetHomeMarketCode() const override;
  const CStationCfg* GetStationCfg() const override;
  CString GetUserId() const override;
  OrvTime GetTimeZoneOffset() const override;
  bool IsSymCodeOn() const override;
  bool IsQuotesWanted() const override;
  const CDestInfoList* GetDestInfoList() const override;
  const CListExchMap* GetListExchMap() const override;
  bool HasMainConnection() const override;
  void StampFromMainConnection(CBaseMsg& msg) const override;
  void SendToServer(CBaseMsg& msg) override;
  std::vector<SLocalProgram> GetLocalPrograms() const override;
  std::vector<SServerLink> GetServerLinks() const override;
  void PostTraceRouteDone() override;
  CRiskAlertArms* FindAccountHolder(const CString& acct) const override;
  void WriteLog(const CString& text) override;
  CString GetLayoutFileName() const override;
  CString GetNamedLayout() const override;
  void SetNamedLayout(const CString& path) override;
  void PrepareLayoutSave() override;
  int GetOpenWindowCount() const override;
  void ShowLayoutProgress(const CString& text, int step) override;
  void AppendOpenApps(const CString& text) override;
  void SaveLayoutWindows() override;
  void CloseFramesWithoutSaving() override;
  void ReloadSettings() override;
  void RestoreSavedWindows() override;
  CString GetInstanceSection() const override;
  CString GetAppTitle() const override;
  void ShowSessionTitle() override;
  void ShowMessage(const CString& text, const CString& caption, MessageKind kind) override;
  bool RunProfileDialog(bool mode, SUserProfile& profile) override;

 private:
  CGlobal& m_global;
};
