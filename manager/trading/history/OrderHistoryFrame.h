#pragma once
// COrderHistoryFrame: today's history of one order (or one basket): every server log line,
// order update and trade update that belongs to it. Opened for a row of another window (the
// logs' and the monitor's rows) through CStationWindows::OpenOrderHistoryWindow with the order's
// and the basket's record ids and the instrument class; it asks the order server for the history
// once it is ready and adds what is pushed afterwards. Each opening makes a new window; all of
// them keep their settings in one section.

#include "manager/maint/LogWindowFrame.h"

class COrderHistoryView;

class COrderHistoryFrame : public CLogWindowFrame {
  DECLARE_DYNCREATE(COrderHistoryFrame)

 public:
  static constexpr int kKind = 109;
  static constexpr UINT kTemplate = 256;

  COrderHistoryFrame();
  ~COrderHistoryFrame() override;

  int GetOrderRecordId() const { return m_orderRecordId; }
  int GetBasketRecordId() const { return m_basketRecordId; }
  char GetInstrument() const { return m_instrument; }
  COrderHistoryView* GetView() const;

  // Asks the order server for today's lines of the order or basket (a zero id is left out).
  void RequestHistory(int orderRecordId, int basketRecordId);

  // ---- CBaseFrame
  // Number 0 the order's record id, number 1 the basket's; the instrument class.
  void OnOpenArgs(const SWindowArgs& args) override;
  void OnFrameReady() override;
  void OnUpdateMsg(CBaseMsg* msg, void* context) override;
  void OnReplyMsg(CBaseMsg* msg) override;

 protected:
  std::span<const MsgTypes> LineTypes() const override;

 private:
  int m_orderRecordId = 0;
  int m_basketRecordId = 0;
  char m_instrument = 'E';
};
