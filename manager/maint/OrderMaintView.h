#pragma once
// COrderMaintView: the order maintenance form. It shows a loaded order record with its price
// type as a price and a type word, checks the supervisor's changes and sends them as a
// maintenance request; a save without a loaded record sends nothing.

#include <memory>

#include "guilib/OrderCombos.h"
#include "guilib/OrderEdits.h"
#include "manager/maint/OrderMaintRules.h"
#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/frames/FormView.h"

class COrderMaintFrame;
class COrderRecordRplyMsg;
class CStationListRplyMsg;
class CStringList;

class COrderMaintView : public CFormView {
  DECLARE_DYNCREATE(COrderMaintView)

 public:
  static constexpr UINT kForm = 116;

  COrderMaintView();
  ~COrderMaintView() override;

  void OnInitialUpdate() override;
  void InitForm();
  void FillStationsFromList(const CStringList& stations);
  void OnStationListReply(const CStationListRplyMsg& reply);
  void OnOrderRecordReply(const COrderRecordRplyMsg& reply);
  void OnSave();
  // The Enter key as the settings make it act; true when it was taken.
  bool OnEnterKey(const MSG* msg);

  SOrderMaintForm ReadForm();
  void WriteForm(const SOrderMaintForm& form);
  const COrderRecordRplyMsg* GetLoadedRecord() const { return m_loaded.get(); }
  COLORREF GetSideColour() const { return m_sideColour; }

 protected:
  void OnClose();
  void OnStationDropDown();
  void OnTypeChosen();
  void OnPriceChosen();
  void OnQtyStep(NMHDR* header, LRESULT* result);
  void OnLeavesStep(NMHDR* header, LRESULT* result);
  void OnDisplayStep(NMHDR* header, LRESULT* result);
  void OnStopStep(NMHDR* header, LRESULT* result);
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
  DECLARE_MESSAGE_MAP()

 private:
  void UpdateEnabling();
  void SetSideColour(const CString& side);
  bool NegativeAllowed() const;
  void Warn(UINT text, int focus);

  COrderMaintFrame* m_frame = nullptr;
  std::unique_ptr<COrderRecordRplyMsg> m_loaded;
  SOrderMaintForm m_snapshot;
  bool m_stationReplyArrived = false;
  COLORREF m_sideColour = RGB(192, 0, 192);
  CBrush m_sideBrush;
  CQtyEdit m_qty;
  CQtyEdit m_leaves;
  CQtyEdit m_display;
  CPriceEdit m_stop;
  CTypeCombo m_type;
  CTifCombo m_tif;
  CUpperCombo m_account;
};
