#pragma once
// The ladder's dialogs. The change of a row's working orders: a new price (or price word), order
// type, limit price and, for a single order, quantity; it closes only on a real change that
// passes its checks. The confirmation of a new order: the order in one bold line coloured by its
// side, and three answers: send it, send it the other way round (a buy becomes a sell and back), or
// not.

#include "manager/trading/ladder/DomeRules.h"
#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/frames/Dialog.h"
#include "platform/ui/wrappers/ComboBox.h"

class COrderMsg;

class CDomeConfirmDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 316;
  static constexpr int kSummary = 1051;
  static constexpr int kSend = 1002;
  static constexpr int kReverse = 1367;

  // The order is borrowed for the run; the reverse answer changes its side.
  CDomeConfirmDlg(COrderMsg* order, CWnd* parent);

  COLORREF GetSideColour() const { return m_sideColour; }

 protected:
  BOOL OnInitDialog() override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
  void OnSend() { EndDialog(IDOK); }
  void OnReverse();

 private:
  COrderMsg* m_order;
  CFont m_boldFont;
  COLORREF m_sideColour = 0;

  DECLARE_MESSAGE_MAP()
};

class CDomeChangeDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 317;
  static constexpr int kQuantity = 1254;
  static constexpr int kType = 1159;
  static constexpr int kLimit = 1309;
  static constexpr int kPrice = 1278;
  static constexpr int kSend = 1002;

  explicit CDomeChangeDlg(CWnd* parent);

  // Filled by the opener (a quantity of 0 leaves the quantity alone), read back after OK.
  dome::SChangeValues values;
  int leaves = 0;
  // After OK: only the quantity went up (the plain-limit type then goes as no type).
  bool IsQtyIncreaseOnly();

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  // Enter neither checks nor closes: the trader sends with the button.
  void OnOK() override {}
  void OnSend();
  // The type needs a price number, the limit a stop-limit type: otherwise they are off (the
  // limit at 0, the type cleared).
  void UpdateFields();
  bool Validate();
  bool Refuse(UINT textId, int controlId);

 private:
  dome::SChangeValues m_opened;
  CComboBox m_types;

  DECLARE_MESSAGE_MAP()
};
