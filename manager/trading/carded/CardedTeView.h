#pragma once
// CCardedTeView: the form of the carded trade-entry window. A clerk keys in a trade executed away
// from the station (side, quantity, symbol, price, contra, acronym, account), with on-screen pads
// for the numbers and the contra, and books it on the order server. A trade is never lost
// silently: without a logged-in order connection the clerk is told and the form keeps its
// values; the "sent" note shows only for a request that was written to the connection.

#include <vector>

#include "guilib/OrderEdits.h"
#include "guilib/PopupText.h"
#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/frames/FormView.h"

class CCardedTeFrame;
class CQuoteRplyMsg;
class CTradeMaintRplyMsg;

class CCardedTeView : public CFormView {
  DECLARE_DYNCREATE(CCardedTeView)

 public:
  static constexpr UINT kTemplate = 413;
  static constexpr UINT kSideId = 1679;
  static constexpr UINT kQuantityId = 1714;
  static constexpr UINT kSymbolId = 1008;
  static constexpr UINT kPriceId = 1716;
  static constexpr UINT kContraId = 1541;
  static constexpr UINT kAcronymId = 1009;
  static constexpr UINT kAccountId = 1717;
  static constexpr UINT kBoughtId = 1684;
  static constexpr UINT kSoldId = 1685;
  static constexpr UINT kSendId = 1723;
  static constexpr UINT kClearId = 1722;
  static constexpr UINT kQuantityPadId = 1725;
  static constexpr UINT kPricePadId = 1726;
  static constexpr UINT kContraPadId = 1727;
  static constexpr UINT kReplyId = 1730;
  static constexpr UINT kFavouriteSymbolsId = 1682;
  static constexpr UINT kFavouriteContrasId = 1683;
  static constexpr UINT kCmdSymbolList = 32802;
  static constexpr UINT kCmdContraList = 33143;
  static constexpr UINT kCmdDefaults = 33144;

  CCardedTeView();
  ~CCardedTeView() override;

  void OnInitialUpdate() override;
  // The keypad's Enter (with "TransmitKey"), Ctrl+Enter and, with "EnterXmit", Enter send
  // (Enter in the symbol field only without "EnterXmitSymbol").
  BOOL PreTranslateMessage(MSG* msg) override;

  // The send button: the checks, then one trade-maintenance request; false when nothing went.
  bool SendTrade();
  void ClearForm();
  // The symbol's last price into the price field (one snapshot per symbol).
  void ApplyQuoteReply(const CQuoteRplyMsg& reply);
  // The order server's answer to a booked trade.
  void ShowReply(const CTradeMaintRplyMsg& reply);
  const CString& GetQuotedSymbol() const { return m_quotedSymbol; }
  bool IsSentNoteShown() const;

  // What every new trade starts with, kept in the window's section.
  struct SDefaults {
    CString quantity;
    CString symbol;
    CString contra;
    CString acronym;
    CString account;
  };
  SDefaults defaults;
  // The defaults and (for a window of its own) tab stop and topmost from the section; the
  // acronyms offered.
  void LoadSettings();
  // To the window's section, or with `toTemplate` to the template, which only the first window
  // of a saved layout writes.
  void SaveSettings(bool toTemplate);
  // The favourites of list `kind` (CCteListDlg's) from its file.
  void LoadListFile(int kind);

  CString GetFieldText(UINT id) const;
  void SetFieldText(UINT id, const CString& text);
  COLORREF GetSideBack() const { return m_sideBack; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
  void OnBought();
  void OnSold();
  void OnClearClicked();
  void OnSendClicked();
  void OnSymbolKillFocus();
  void OnPad(UINT id);
  void UpdateSideColours();
  void FillAccountCombo();
  void FillAcronymCombo(const CString& saved);
  // The acronyms offered, in their order.
  std::vector<CString> KeptAcronyms() const;
  void OnFavouriteSymbol();
  void OnFavouriteContra();
  BOOL OnEditListCommand(UINT command);
  // The defaults dialog on copies; OK replaces them (the next cleared form shows them).
  void OnDefaults();
  bool Warn(UINT textId, UINT focusId);

  CCardedTeFrame* m_frame = nullptr;
  COrvEdit m_sideEdit;
  CQtyEdit m_quantityEdit;
  CUpperEdit m_symbolEdit;
  CPriceEdit m_priceEdit;
  CUpperEdit m_contraEdit;
  CPopupText m_sentNote;
  CBrush m_sideBrush;
  CFont m_bigFont;
  COLORREF m_sideBack = 0;
  COLORREF m_sideText = 0;
  // The symbol whose quote was asked for last; a reply for another leaves the price alone.
  CString m_quotedSymbol;

  DECLARE_MESSAGE_MAP()
};
