#pragma once
// Where the options chain's volatilities come from: the file ".\$OrvVolatility.dat", one section
// per underlying and one key per expiry month and side ("202612C"), whose value names the
// expiry's mode ("IMP", "ATM", "SVR" or a fixed fraction) followed by the options fixed on their
// own ("IBM 261218C00100000_0.2500"), each token ended by a comma. Values are read whole and
// their numbers written and read with a "." whatever the user's locale; the process locale is
// never switched.
//
// The volatility dialog asks for a volatility in percent, how far it reaches (this option, this
// expiry, every expiry) and whether it sets both sides of the line.

#include <utility>
#include <vector>

#include "guilib/OrderEdits.h"
#include "manager/market/chain/ChainModel.h"
#include "platform/base/String.h"
#include "platform/ui/frames/Dialog.h"

class CSettingsSection;

constexpr const char* kVolatilityFile = ".\\$OrvVolatility.dat";
// The fallback of an underlying without a volatility of its own.
constexpr double kDefaultUnderlyingVol = 0.35;

// One key's value, read.
struct SVolatilityValue {
  int mode = kVolUnderlying;
  double fixed = 0;  // mode kVolFixed
  std::vector<std::pair<CString, double>> options;
};

// "SVR," for an empty text (a missing key).
SVolatilityValue ParseVolatilityValue(const CString& text);
// The key of an expiry's calls or puts: its first six characters and "C" or "P".
CString VolatilityKey(const CString& expiryKey, bool call);
// One option's entry set in a value: an entry of the symbol already there is taken out and the
// new one added at the end.
CString WithOptionVolatility(const CString& value, const CString& sym, double volatility);
// "0.2500," of a fraction.
CString VolatilityToken(double volatility);
// The entries of months before `today`'s (YYYYMMDD) removed from the section.
void PurgeVolatilityMonths(const CSettingsSection& section, const CString& today);

// The file applied to the chain: every shown option gets its expiry's mode and value, or its own
// fixed volatility. `underlyingVol` is the underlying's (0 or less: the default).
void ApplyVolatilityFile(COcChain& chain, const CSettingsSection& section, double underlyingVol);
// One mode for every shown option of the chain, written as each expiry's keyword (the section's
// entries of other expiries go).
void SetChainVolatilityMode(COcChain& chain, const CSettingsSection& section, int mode,
                            double underlyingVol);
// A fixed volatility for one option (scope 0), its expiry (1) or every expiry (2), on the focused
// side or both; written to the file.
void SetFixedVolatility(COcChain& chain, const CSettingsSection& section, std::size_t line,
                        bool call, bool bothSides, int scope, double volatility);

class COcVolatilityDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 501;
  static constexpr UINT kVolatilityEdit = 2104;
  static constexpr UINT kScopeOption = 2105;
  static constexpr UINT kScopeExpiry = 2106;
  static constexpr UINT kScopeAll = 2107;
  static constexpr UINT kBothSides = 2180;

  COcVolatilityDlg(double percent, CWnd* parent);
  double Percent() const { return m_percent; }
  int Scope() const { return m_scope; }
  bool BothSides() const { return m_bothSides; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(CDataExchange* dx) override;

 private:
  CDoubleEdit m_edit;
  double m_percent;
  int m_scope = 0;
  bool m_bothSides = true;
};
