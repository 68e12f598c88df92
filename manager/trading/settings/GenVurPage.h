#pragma once
// CGenVurPage: the settings sheet's page of the order defaults every order window prefills: the
// quantities to open and to close with the step, which of them is the default, the default buy
// and sell prices of the regular and the pre-market session with their stop variants, the
// flatten price, the account that follows the position, take or join, the locate broker and the
// trailing-stop defaults. It edits copies in the forms it shows them; the sheet converts the
// stored values in (Load) and back (Take). A page never opened gives back what it was given.

#include <array>

#include "guilib/OrderCombos.h"
#include "guilib/PriceSpinCombo.h"
#include "manager/admin/SettingsChange.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/ui/bars/PropertyPage.h"

struct VurGeneralKeys;
struct MiscKeys;
class CComboBox;

class CGenVurPage : public CPropertyPage {
  DECLARE_DYNAMIC(CGenVurPage)

 public:
  static constexpr UINT kTemplate = 123;
  static constexpr int kQtyToOpen = 1343;
  static constexpr int kQtyToClose = 1346;
  static constexpr int kCloseUnit = 1354;
  static constexpr int kQtyStep = 1345;
  static constexpr int kDefaultQty = 1347;
  static constexpr int kOpenLabel = 1348;
  static constexpr int kCloseLabel = 1350;
  static constexpr int kPropagate = 1454;
  static constexpr int kQtyPerSym = 1605;
  static constexpr int kPriceDef = 1355;
  static constexpr int kPriceAsNum = 1353;
  static constexpr int kBuyPrice = 501;
  static constexpr int kSellPrice = 502;
  static constexpr int kBuyPricePre = 503;
  static constexpr int kSellPricePre = 504;
  static constexpr int kBuyStop = 1358;
  static constexpr int kSellStop = 1359;
  static constexpr int kBuyStopPre = 1268;
  static constexpr int kSellStopPre = 1271;
  static constexpr int kFlatPrice = 1344;
  static constexpr int kAcctByPos = 1671;
  static constexpr int kWhichAcct = 1672;
  static constexpr int kTakeJoin = 1638;
  static constexpr int kLocateBroker = 1308;
  static constexpr int kAutoTrail = 1613;
  static constexpr int kTrailAmount = 1336;
  static constexpr int kTrailStep = 1360;
  static constexpr int kDefaults = 1041;
  // Closing quantities: a percent of the position or a number of shares.
  static constexpr int kPercent = 0;
  static constexpr int kShares = 1;

  // `stopLess` leaves the plain stop out of the stop lists (station type 'L'); `syntheticStops`
  // offers the synthetic stop; `trailing` enables the trailing-stop defaults.
  CGenVurPage(bool stopLess = false, bool syntheticStops = false, bool trailing = false);

  // The stored keys in the page's forms, and back.
  void Load(const VurGeneralKeys& general, const MiscKeys& misc);
  void Take(VurGeneralKeys& general, MiscKeys& misc) const;

  // One default price: the choice, its offset and the stop variant's number (0 none, 1 and 2
  // the plain and the synthetic stop, 3 to 5 the stop limit, synthetic stop limit and trailing
  // stop).
  struct SPrice {
    CString choice;
    double offset = 0;
    int stop = 0;
  };
  enum PriceRow { kBuy, kSell, kBuyPre, kSellPre };
  // The defaults that differ from those the page was loaded with (texts compared exactly,
  // offsets as doubles, so that a NaN counts as a change).
  COrderDefaults ChangedDefaults() const;
  // One line for each of the `changed` defaults with its new value, in the order the push
  // question lists them.
  CString DescribeChanges(COrderDefaults changed) const;

  // What a price field shows, trimmed.
  CString PriceText(PriceRow row);

  int QtyToOpen = 0;
  int QtyToClose = 0;  // its magnitude
  int CloseUnit = -1;
  CString QtyStep;     // the step's number, or the next-multiple text
  CString DefaultQty;  // the text of the quantity the windows default to
  bool Propagate = false;
  bool QtyPerSym = false;
  bool PriceDef = false;
  bool PriceAsNum = false;
  std::array<SPrice, 4> Prices;
  CString FlatPrice;
  bool AcctFollowsPos = false;
  int WhichAcct = -1;
  int TakeJoin = -1;
  CString LocateBroker;
  bool AutoTrail = false;
  double TrailAmount = 0;
  double TrailStep = 0;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void OnDefaults();
  void OnPriceGroup();
  void OnAcctByPos();
  void OnDefaultQty();
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
  DECLARE_MESSAGE_MAP()

 private:
  void ShowValues();
  bool ReadValues();
  bool Refuse(UINT text, int focus);
  CComboBox* List(int id);
  void EnablePriceGroup();

  // The defaults as loaded: what ChangedDefaults compares with.
  struct SOpened {
    int qtyToOpen = 0;
    int qtyToClose = 0;
    int closeUnit = -1;
    CString qtyStep;
    CString defaultQty;
    CString flatPrice;
    std::array<SPrice, 4> prices;
    bool priceDef = false;
    bool priceAsNum = false;
  } m_opened;
  bool m_stopLess;
  bool m_syntheticStops;
  bool m_trailing;
  CQtyCombo m_step;
  std::array<CPriceSpinCombo, 4> m_priceBoxes;
};
