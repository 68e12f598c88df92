#pragma once
// CGsQuotesPg: the settings sheet's page of how prices and volumes are shown, the option-pricing
// model with the firm's interest rates, and the feed bridge's quotes with its account. It edits
// copies: the sheet fills them before the sheet opens and takes them back after OK. The rate
// table is the user's own copy; the sheet hands it to the cache after OK.

#include <map>

#include "guilib/OrderEdits.h"
#include "platform/ui/bars/PropertyPage.h"

class CGsQuotesPg : public CPropertyPage {
 public:
  static constexpr UINT kTemplate = 1963;
  static constexpr int kPrecision = 1116;
  static constexpr int kMinPrecision = 1212;
  static constexpr int kShowLastTick = 1096;
  static constexpr int kSizeHundreds = 1094;
  static constexpr int kVolThousands = 1102;
  static constexpr int kVolThreshold = 1100;
  static constexpr int kParentheses = 1174;
  static constexpr int kPrePostTrades = 1241;
  static constexpr int kServerIntRates = 1948;
  static constexpr int kEditRates = 1268;
  static constexpr int kGreekModel = 2108;
  static constexpr int kBinomSteps = 2109;
  static constexpr int kFeedQuotes = 2165;
  static constexpr int kFeedUser = 2327;
  static constexpr int kFeedPassword = 2311;
  static constexpr int kCombineQuotes = 1752;
  static constexpr int kFullBrazil = 2321;
  static constexpr int kDefaults = 1041;

  // `restricted` hides quote combining.
  explicit CGsQuotesPg(bool restricted) : CPropertyPage(kTemplate), m_restricted(restricted) {}

  // The values, in the forms the page shows them.
  CString Precision;     // "2" to "6"; empty when the stored one is none of them
  CString VolThreshold;  // with the user's thousands separators
  int GreekModel = 0;
  int BinomSteps = 0;
  bool MinPrecision = false;
  bool ShowLastTick = false;
  bool SizeHundreds = false;
  bool VolThousands = false;
  bool Parentheses = false;
  bool PrePostTrades = false;
  bool ServerIntRates = false;
  bool FeedQuotes = false;
  bool CombineQuotes = false;
  bool FullBrazil = false;
  CString FeedUser;
  CString FeedPassword;
  // Month key ("20YYMM") to the rate as a fraction.
  std::map<CString, double> Rates;

  // The stored integers as the page shows them, and back.
  static CString PrecisionText(int precision);
  static int PrecisionOf(const CString& text);
  static CString ThresholdText(int threshold);
  static int ThresholdOf(const CString& text);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void OnDefaults();
  void OnEditRates();
  void OnSwitch();
  DECLARE_MESSAGE_MAP()

 private:
  void ShowValues();
  void EnableControls();
  bool ReadValues();

  bool m_restricted;
  CQtyEdit m_threshold;
};
