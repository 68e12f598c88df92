#pragma once
// CTradeMaintFrame: the trade maintenance window, where a supervisor corrects or deletes a trade
// the order server holds, or enters a trade by hand. One at a time; opened through
// CStationWindows::OpenTradeMaintWindow (record number, account, instrument; record 0 for a new
// trade). It asks the server for the account's stations and then for the trade's record, and takes
// the replies to the request its form (CTradeMaintView) sends.

#include "manager/maint/MaintFrame.h"

class CTradeMaintView;

class CTradeMaintFrame : public CMaintFrame {
  DECLARE_DYNCREATE(CTradeMaintFrame)

 public:
  static constexpr int kKind = 111;
  static constexpr UINT kTemplate = 137;
  static constexpr const char* kSection = "TradeMaint";

  CTradeMaintFrame();
  ~CTradeMaintFrame() override;

  CTradeMaintView* GetView() const { return m_view; }
  void SetView(CTradeMaintView* view) { m_view = view; }

  // One quote of the symbol shown asks for its description and option attributes; `subscribe`
  // false withdraws the registration the snapshot made.
  void RequestQuote(bool subscribe);

  // ---- CBaseFrame
  void OnFrameReady() override;
  void OnQuoteReply(CQuoteRplyMsg* reply) override;
  void OnReplyMsg(CBaseMsg* msg) override;
  void OnSettingsChanged(const SSettingsChange& change) override;
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  void ShowStations(const CStringList& stations) override;
  void ShowStations(const CStationListRplyMsg& reply) override;
  void SendRecordRequest(int recordNumber) override;

 private:
  CTradeMaintView* m_view = nullptr;
};
