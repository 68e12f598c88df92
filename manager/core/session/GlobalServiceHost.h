#pragma once
// CGlobalServiceHost: how the session services the central object inherits reach the running
// session: its settings and station, the cache's records, the connections, the layout and the
// main window. Held by the central object; GUI thread only.

#include "manager/core/services/ServiceHost.h"

class CGlobal;

class CGlobalServiceHost : public CServiceHost {
 public:
  explicit CGlobalServiceHost(CGlobal& global) : m_global(global) {}

  SServiceOptions GetOptions() const override;
  CString GetHomeMarketCode() const override;
  const CStationCfg* GetStationCfg() const override;
  CString GetUserId() const override;
  OrvTime GetTimeZoneOffset() const override;
  bool IsSymCodeOn() const override;
  bool IsQuotesWanted() const override;
  bool IsCurrency(const CString& code) const override;
  const CDestInfoList* GetDestInfoList() const override;
  const CListExchMap* GetListExchMap() const override;
  bool HasMainConnection() const override;
  void StampFromMainConnection(CBaseMsg& msg) const override;
  void SendToServer(CBaseMsg& msg) override;
  std::vector<SLocalProgram> GetLocalPrograms() const override;
  std::vector<SServerLink> GetServerLinks() const override;
  void WriteLog(const CString& text) override;
  CString GetLayoutFileName() const override;
  CString GetInstanceSection() const override;
  CString GetAppTitle() const override;
  void SetMainWindowTitle(const CString& title) override;
  void ShowMessage(const CString& text, const CString& caption, MessageKind kind) override;

 private:
  CGlobal& m_global;
};
