#pragma once
// The main window's firm-table dialogs: tick sizes and broker codes (kept by the station), and
// traders' login status, account allocation schemes, commission schedules, interest rates and
// proprietary destinations (kept by the order server, asked for when the dialog opens and shown
// as the replies arrive).

#include "manager/core/app/FirmTableDlg.h"

class CTickSizeDlg : public CFirmTableDlg {
 public:
  static constexpr UINT kTemplate = 697;
  static constexpr int kList = 2305;
  explicit CTickSizeDlg(CGlobal& global);

 protected:
  void Load() override;
};

class CBrokerCodeListDlg : public CFirmTableDlg {
 public:
  static constexpr UINT kTemplate = 757;
  static constexpr int kList = 2305;
  explicit CBrokerCodeListDlg(CGlobal& global);

 protected:
  void Load() override;
};

class CLoginStatusMaintDlg : public CFirmTableDlg {
 public:
  static constexpr UINT kTemplate = 190;
  static constexpr int kList = 1144;
  static constexpr int kRowCount = 1150;
  static constexpr int kLoggedInCount = 1151;
  static constexpr int kRefresh = 33370;
  explicit CLoginStatusMaintDlg(CGlobal& global);
  void TakeReply(CBaseMsg& reply) override;

 protected:
  void Load() override;
  void RequestStationList(const CString& lastStation);
  void OnRefresh() { Load(); }
  DECLARE_MESSAGE_MAP()

 private:
  int m_loggedIn = 0;
};

class CAcctAllocDlg : public CFirmTableDlg {
 public:
  static constexpr UINT kTemplate = 228;
  static constexpr int kList = 1200;
  explicit CAcctAllocDlg(CGlobal& global);
  void TakeReply(CBaseMsg& reply) override;

 protected:
  void Load() override;
};

class CCommissionDlg : public CFirmTableDlg {
 public:
  static constexpr UINT kTemplate = 237;
  static constexpr int kList = 1211;
  explicit CCommissionDlg(CGlobal& global);
  // The list reply has gone into the cache already; the rows are the cache's.
  void TakeReply(CBaseMsg& reply) override;

 protected:
  void Load() override;
  void FillFromCache();
};

class CInterestRateDlg : public CFirmTableDlg {
 public:
  static constexpr UINT kTemplate = 499;
  static constexpr int kList = 1807;
  explicit CInterestRateDlg(CGlobal& global);

 protected:
  void Load() override;
  // The whole table goes back to the server in one request.
  void OnOK() override;
};

class CPropDestDlg : public CFirmTableDlg {
 public:
  static constexpr UINT kTemplate = 188;
  static constexpr int kList = 1145;
  explicit CPropDestDlg(CGlobal& global);
  void TakeReply(CBaseMsg& reply) override;

 protected:
  void Load() override;
};
