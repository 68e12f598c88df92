#pragma once
// COptionsOePg: the settings sheet's page of the options order-entry window: what a click in the
// window takes into the order, how exchanges and the trader's own orders show, the default
// quantity, the default buy and sell prices with their stop variants, the highlight colours, the
// route type with the options routes, and the after-order actions (COoeMiscDlg). It edits copies;
// the sheet takes them back after OK and writes them.

#include <array>
#include <map>
#include <vector>

#include "guilib/ColourButton.h"
#include "guilib/OrderCombos.h"
#include "guilib/PriceSpinCombo.h"
#include "manager/admin/SettingsGroups.h"
#include "platform/ui/bars/PropertyPage.h"
#include "platform/ui/frames/Dialog.h"

class CComboBox;

class COptionsOePg : public CPropertyPage {
  DECLARE_DYNAMIC(COptionsOePg)

 public:
  static constexpr UINT kTemplate = 477;
  static constexpr int kClickUseDest = 1613;
  static constexpr int kClickUsePrice = 2150;
  static constexpr int kClickUseQty = 1752;
  static constexpr int kClickUseQtyClicked = 2188;
  static constexpr int kIncludeOrders = 2034;
  static constexpr int kHiliteOrders = 2008;
  static constexpr int kHiliteBorder = 2098;
  static constexpr int kOpenTas = 2184;
  static constexpr int kAutoLink = 1464;
  static constexpr int kPriceDef = 1355;
  static constexpr int kDefQty = 2262;
  static constexpr int kCovered = 1261;
  static constexpr int kJoinTake = 1638;
  static constexpr int kButtonHilite = 1994;
  static constexpr int kOrderBack = 2014;
  static constexpr int kOrderText = 2015;
  static constexpr int kBorderColour = 1268;
  static constexpr int kRouteType = 1482;
  static constexpr int kRoutes = 1474;
  static constexpr int kAfterOrder = 2313;
  static constexpr int kBuyPrice = 501;
  static constexpr int kSellPrice = 502;
  static constexpr int kBuyStop = 1358;
  static constexpr int kSellStop = 1359;

  // `stopLess` leaves the plain stop out of the stop lists (station type 'L'); `syntheticStops`
  // offers the synthetic stop; a `restricted` station shows no orders of the trader's own.
  COptionsOePg(bool stopLess = false, bool syntheticStops = false, bool restricted = false);

  // The text of the default-quantity list that means the position's size.
  static CString PositionQtyText();

  OoeKeys ooe;
  // The options routes by key; a route without key or destination is not kept.
  std::map<CString, CString> routes;
  // The options destinations the routes may go to, in the station's order.
  std::vector<CString> offeredDests;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void OnSwitch();
  void OnOpenTas();
  void OnRoutes();
  void OnAfterOrder();
  DECLARE_MESSAGE_MAP()

 private:
  CComboBox* List(int id);
  CString PriceText(int field);
  void EnableControls();
  bool Refuse(UINT text, int focus);

  bool m_stopLess;
  bool m_syntheticStops;
  bool m_restricted;
  CQtyCombo m_qty;
  std::array<CColourButton, 3> m_colours;
  std::array<CPriceSpinCombo, 2> m_prices;
};

// The options order-entry window's five actions after an order and on changes.
class COoeMiscDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 11101;
  static constexpr int kClearAction = 1456;
  static constexpr int kAfterAction = 1451;
  static constexpr int kAfterFocus = 1453;
  static constexpr int kPosChg = 1454;
  static constexpr int kSymAcctChg = 1455;

  COoeMiscDlg(const OoeKeys& keys, CWnd* parent) : CDialog(kTemplate, parent), ooe(keys) {}

  // Only the five actions are read and set.
  OoeKeys ooe;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
};
