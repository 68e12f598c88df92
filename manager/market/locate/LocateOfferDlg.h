#pragma once
// CLocateOfferDlg: the server's answer to a borrow request (a locate) of this station, in a
// small window of its own. An offer is accepted or declined, and the answer goes back to the
// server as an order that carries the reason; a rejection or a pending state is only shown.
// Each answer opens its own dialog, which works on its own copy of the update, uses the locate
// window (or the newest frame) only to place itself, and frees itself when it closes.

#include <memory>
#include <vector>

#include "msglib/orders/OrderUpdateMsg.h"
#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/frames/Dialog.h"

class CStationWindows;

class CLocateOfferDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 10101;
  static constexpr UINT kHeadline = 1230;
  static constexpr UINT kSymbol = 1005;
  static constexpr UINT kAccount = 1006;
  static constexpr UINT kQty = 1254;
  static constexpr UINT kTime = 1007;
  static constexpr UINT kOfferQty = 1010;
  static constexpr UINT kOfferPrice = 1011;
  static constexpr UINT kOfferTime = 1012;
  // The statics of the offer's part, greyed for a rejection or a pending state.
  static constexpr UINT kOfferLabels[] = {1013, 1014, 1015, 1016};
  static constexpr UINT kBoldLabel = 1009;

  // Opens the dialog of a locate answer of this station; the station's windows place it.
  static void Open(CStationWindows& windows, const COrderUpdateMsg& update);
  // The dialogs open now, oldest first.
  static const std::vector<CLocateOfferDlg*>& OpenDialogs();

  CLocateOfferDlg(const COrderUpdateMsg& update, CWnd* placeOver);
  ~CLocateOfferDlg() override;
  bool IsOffer() const;
  const COrderUpdateMsg& GetUpdate() const { return *m_update; }

 protected:
  BOOL OnInitDialog() override;
  // Accept, and Decline (the Escape key too): the answer goes, the dialog closes.
  void OnOK() override;
  void OnCancel() override;
  // The close box: the dialog closes and nothing goes.
  void OnClose();
  void PostNcDestroy() override;
  DECLARE_MESSAGE_MAP()

 private:
  void Answer(MsgReasons reason);

  std::unique_ptr<COrderUpdateMsg> m_update;
  HWND m_placeOver = nullptr;
  CFont m_bold;
};
