#pragma once
// COrderMaintFrame: the order maintenance window, where a supervisor corrects the order server's
// record of one order (quantities, prices, type, time in force, account, station, dates) or
// closes its open quantity, without sending anything to a market. One at a time; opened through
// CStationWindows::OpenOrderMaintWindow for an order's record. The window stays open after each
// reply.

#include "manager/maint/MaintFrame.h"

class COrderMaintView;

class COrderMaintFrame : public CMaintFrame {
  DECLARE_DYNCREATE(COrderMaintFrame)

 public:
  static constexpr int kKind = 112;
  static constexpr UINT kTemplate = 136;
  static constexpr const char* kSection = "OrderMaint-0";

  COrderMaintFrame();
  ~COrderMaintFrame() override;

  COrderMaintView* GetView() const { return m_view; }
  void SetView(COrderMaintView* view) { m_view = view; }

  // ---- CBaseFrame
  void OnFrameReady() override;
  void OnReplyMsg(CBaseMsg* msg) override;
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  bool ShowsModeNotice() const override { return false; }
  void ShowStations(const CStringList& stations) override;
  void ShowStations(const CStationListRplyMsg& reply) override;
  void SendRecordRequest(int recordNumber) override;

 private:
  COrderMaintView* m_view = nullptr;
};
