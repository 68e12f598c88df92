#pragma once
// The attributes an order ticket has no controls for (display size, minimum quantity,
// discretion, peg, trailing stop, locate, the time the client gave the order), for the next new
// order of the window that opens it. On OK the window hands them to the order checker as its
// pending attributes, sends its order and clears them (RunFor does all three).

#include <functional>

#include "guilib/OrderCombos.h"
#include "guilib/OrderEdits.h"
#include "platform/base/String.h"
#include "platform/base/Time.h"
#include "platform/ui/frames/Dialog.h"

class CBaseFrame;
class CPendingOrderAttributes;
class CQuoteItem;

class COrderAttribDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 214;
  static constexpr int kDisplay = 1607;
  static constexpr int kDisplaySpin = 1255;
  static constexpr int kMinQty = 1387;
  static constexpr int kDiscretion = 1355;
  static constexpr int kDiscretionSpin = 1362;
  static constexpr int kPegType = 1457;
  static constexpr int kPegOffset = 1366;
  static constexpr int kPegOffsetSpin = 1367;
  static constexpr int kPegLimit = 1357;
  static constexpr int kPegLimitSpin = 1363;
  static constexpr int kTrailing = 1613;
  static constexpr int kTrailAmount = 1336;
  static constexpr int kTrailAmountSpin = 1364;
  static constexpr int kTrailIncrement = 1360;
  static constexpr int kTrailIncrementSpin = 1365;
  static constexpr int kLocateBroker = 1458;
  static constexpr int kLocateQty = 1608;
  static constexpr int kLocateQtySpin = 1256;
  static constexpr int kLocateTime = 2094;
  static constexpr int kRcvdTimeSet = 1752;
  static constexpr int kRcvdTime = 2093;
  static constexpr int kBrokerLabel = 1687;
  static constexpr int kQtyLabel = 2239;
  static constexpr int kTimeLabel = 2240;

  // Both times start at `now` (the server's time).
  COrderAttribDlg(CWnd* owner, OrvTime now);
  // The same values in another window's template (the same control ids).
  COrderAttribDlg(UINT templateId, CWnd* owner, OrvTime now);

  // The opener's defaults for the window's destination (equities) and quantity: minimum
  // quantity, display size and discretion of the destination's record, its peg values when
  // pegged (the peg limit evaluated for `quote`), the trader's trailing-stop defaults when
  // trailing is allowed. Set m_dest and the flags first.
  void FillDefaults(int windowQty, const CQuoteItem* quote);

  // Runs the dialog over the owner with the other windows disabled; on OK the values become
  // the owner's pending attributes for the one order `send` sends, and are cleared after it.
  // False when the trader cancelled.
  bool RunFor(CBaseFrame* owner, const std::function<void()>& send);

  // The chosen values, pending for the owner's orders.
  void HandTo(CPendingOrderAttributes& pending, CBaseFrame* owner) const;

  // Set by the opener.
  CString m_dest;  // replaced by its real destination at start-up
  bool m_market = false;
  bool m_pegged = false;
  bool m_trailingAllowed = false;
  // The owner's record of where the dialog last stood (negative: never moved); written back
  // however the dialog ends.
  CPoint* m_ownerPosition = nullptr;

  // The values, exchanged with the controls.
  int m_display = 0;
  CString m_minQtyText;
  int m_minQty = 0;  // -1 all or none; set on OK
  double m_discretion = 0;
  CString m_pegType;
  double m_pegOffset = 0;
  double m_pegLimit = 0;
  int m_trailing = 0;
  double m_trailAmount = 0;
  double m_trailIncrement = 0;
  CString m_locateBroker;
  int m_locateQty = 0;
  CTime m_locateTime;
  int m_rcvdTimeSet = 0;
  CTime m_rcvdTime;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  // The checks of OK: the first refusal is shown with its field focused and gives false;
  // passed, the minimum quantity is worked out and the dialog's place remembered.
  bool Validate();
  void OnCancel() override;
  LRESULT OnKickIdle(WPARAM, LPARAM);
  void OnPegTypeChosen();
  void OnSpin(UINT id, NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  void BindControls(CDataExchange* dx);
  void SavePosition();
  void EnableControl(int id, bool on);
  bool IsEnabled(int id);

  CQtyEdit m_displayEdit;
  CQtyCombo m_minQtyBox;
  CDoubleEdit m_discretionEdit;
  COrvCombo m_pegTypeBox;
  CDoubleEdit m_pegOffsetEdit;
  CPriceEdit m_pegLimitEdit;
  CDoubleEdit m_trailAmountEdit;
  CDoubleEdit m_trailIncrementEdit;
  COrvCombo m_brokerBox;
  CQtyEdit m_locateQtyEdit;
  // From the settings at start-up.
  int m_qtyStep = 100;
  double m_priceStep = 0.01;
  CString m_defaultBroker;
  bool m_locateRight = false;
};
