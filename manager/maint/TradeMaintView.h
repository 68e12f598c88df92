#pragma once
// CTradeMaintView: the trade maintenance form. It shows a loaded trade record (or a new trade),
// keeps the values as loaded to tell whether a change changes anything, checks and sends the
// maintenance request, and keeps the contra lists (from earlier trades or a contra file) and the
// supervisor's saved form defaults.

#include <map>
#include <memory>
#include <optional>

#include "guilib/OrderCombos.h"
#include "guilib/OrderEdits.h"
#include "manager/maint/TradeMaintRules.h"
#include "platform/ui/frames/FormView.h"

class CQuoteItem;
class CStationListRplyMsg;
class CStringList;
class CTradeMaintFrame;
class CTradeRecordRplyMsg;

class CTradeMaintView : public CFormView {
  DECLARE_DYNCREATE(CTradeMaintView)

 public:
  static constexpr UINT kForm = 115;

  CTradeMaintView();
  ~CTradeMaintView() override;

  void OnInitialUpdate() override;
  // Fills the lists and sets the form up for an existing trade (change or delete) or a new one.
  void InitForm(bool existing);
  void FillDestinations();
  void FillStationsFromList(const CStringList& stations);
  void OnStationListReply(const CStationListRplyMsg& reply);
  void OnTradeRecordReply(const CTradeRecordRplyMsg& reply);
  void OnSave();
  void OnNewTrade();
  // The symbol as typed (trimmed, capitals) and the instrument letter chosen (0 for none).
  CString GetSymbolText();
  char GetInstrumentCode();
  // Keypad digits as lot quantities for the quantity field, as the order windows take them; true
  // when the key was taken.
  bool TranslateQtyKey(const MSG& msg);
  // The option attributes of the quote of the symbol shown.
  void TakeQuotedOption(const CQuoteItem& item);
  const std::optional<SOptionSymbol>& GetQuotedOption() const { return m_quoted; }
  // Whether a change would send the trade as it was loaded.
  bool IsUnchanged(const STradeMaintForm& form) const;
  // The Enter key as the settings make it act; true when it was taken.
  bool OnEnterKey(const MSG* msg);

  // The form's values, and the form set from them.
  STradeMaintForm ReadForm();
  void WriteForm(const STradeMaintForm& form);

  // ---- Contra lists and defaults
  void LoadContraLists();
  void SaveContraLists();
  // The request's contra; reorders the lists as a supervisor's most recent choices.
  CString BuildContraText();
  void LoadDefaults();
  void OnSaveDefaults();
  void OnContraSettings();
  void OnCardedClicked();

  const CTradeRecordRplyMsg* GetLoadedRecord() const { return m_loaded.get(); }
  bool AreStationsLoaded() const { return m_stationsLoaded; }

 protected:
  void OnPrimeClicked();
  void OnCnsClicked();
  void OnStationDropDown();
  void OnClose();
  void OnEnablingChanged();
  // The symbol or the instrument changed: the quote of the new one is asked for.
  void OnSymbolChosen();
  void OnInstrumentChanged();
  void OnQtyStep(NMHDR* header, LRESULT* result);
  void OnCoverQtyStep(NMHDR* header, LRESULT* result);
  void OnPriceStep(NMHDR* header, LRESULT* result);
  void OnNumpad(UINT button);
  DECLARE_MESSAGE_MAP()

 private:
  void UpdateEnabling();
  void Warn(UINT text, int focus);
  void SetComboEntries(int id, std::initializer_list<UINT> texts);
  void SetNow();
  CString OriginId() const;

  CTradeMaintFrame* m_frame = nullptr;
  CBotSoldCombo m_side;
  CSymbolCombo m_symbol;
  CUpperCombo m_account;
  CUpperCombo m_dest;
  CQtyEdit m_qty;
  CQtyEdit m_coverQty;
  CPriceEdit m_price;
  std::unique_ptr<CTradeRecordRplyMsg> m_loaded;
  std::optional<SOptionSymbol> m_quoted;
  STradeMaintForm m_snapshot;
  bool m_stationsLoaded = false;
  bool m_stationReplyArrived = false;
  bool m_loadContra = false;
  bool m_fileOneField = false;
  CString m_contraPath;
  std::map<CString, CString> m_contraCodes;
};
