#pragma once
// COrderHistoryFrame: today's history of one order (or one basket): every server log line,
// order update and trade update that belongs to it, oldest last. Opened for a row of another
// window (the monitor's order rows, by Enter, a double click or its command) through
// CGlobal::OpenOrderHistoryWindow with the order's record id and instrument class; it asks the
// order server for the history once it is ready and adds what is pushed afterwards.

#include "manager/core/frame/BaseFrame.h"

class CLogItem;
class COrderHistoryView;

class COrderHistoryFrame : public CBaseFrame {
  DECLARE_DYNCREATE(COrderHistoryFrame)

 public:
  static constexpr int kKind = 109;
  static constexpr UINT kTemplate = 256;

  COrderHistoryFrame();
  ~COrderHistoryFrame() override;

  int GetOrderRecordId() const { return m_orderRecordId; }
  int GetBasketRecordId() const { return m_basketRecordId; }
  char GetInstrument() const { return m_instrument; }
  COrderHistoryView* GetView() const { return m_view; }
  void SetView(COrderHistoryView* view) { m_view = view; }

  // The station's interest in the pushed lines of the window's instrument, for every account.
  void Register(bool on);
  // Asks the order server for today's lines of the order or basket (a zero id is left out).
  void RequestHistory(int orderRecordId, int basketRecordId);

  // ---- CBaseFrame
  // Number 0 the order's record id, number 1 the basket's; the instrument class.
  void OnOpenArgs(const SWindowArgs& args) override;
  void OnFrameReady() override;
  void OnUpdateMsg(CBaseMsg* msg, void* context) override;
  void OnReplyMsg(CBaseMsg* msg) override;

 protected:
  void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  int m_orderRecordId = 0;
  int m_basketRecordId = 0;
  char m_instrument = 'E';
  bool m_registered = false;
  COrderHistoryView* m_view = nullptr;
};
