/*
 * Carries volatilities between an underlying's settings section and the option rows of a chain,
 * and asks the trader for a fixed one. ApplyVolatilityFile reads the section into the rows;
 * SetChainVolatilityMode and SetFixedVolatility change the rows and the section together, so that
 * a later apply finds what was set. All three find their key through a header line, whose expiry
 * covers the lines below it. The dialog works in percent, the rest in fractions. Models are not
 * recomputed here, so the caller must do it afterwards.
 */
#include "manager/market/chain/ChainVolatility.h"

#include <algorithm>

#include "guilib/NumberText.h"
#include "guilib/settings/SettingsSection.h"
#include "platform/base/Numbers.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/frames/DataExchange.h"
#include "platform/ui/frames/MessageBox.h"

namespace {

constexpr UINT kTextVolatilityNotPositive = 6263;
constexpr UINT kTextVolatilityCaption = 8207;

// The tokens of a value: each ended by a comma, empty ones skipped.
std::vector<CString> VolatilityTokens(const CString& text) {
  std::vector<CString> tokens;
  int start = 0;
  while (start < text.GetLength()) {
    int comma = text.Find(',', start);
    // A last token without a comma still counts, the end of the text standing in for it:
    // "SVR,,X_0.3" gives "SVR" and "X_0.3".
    if (comma < 0) comma = text.GetLength();
    if (comma > start) tokens.push_back(text.Mid(start, comma - start));
    start = comma + 1;
  }
  return tokens;
}

// The symbol of a per-option token ("SYM_0.2500"), empty for a token that names none.
CString VolatilityTokenSymbol(const CString& token) {
  // The cut is at the first underscore, so the symbol itself must hold none. A token that starts
  // with one counts as naming no symbol.
  const int underscore = token.Find('_');
  return underscore > 0 ? token.Left(underscore) : CString();
}

// Every mode but the two named comes out as "SVR", kVolFixed included, so a fixed value has to be
// written with VolatilityToken instead.
const char* VolatilityKeyword(int mode) {
  switch (mode) {
    case kVolImplied:
      return "IMP";
    case kVolAtMoney:
      return "ATM";
    default:
      return "SVR";
  }
}

double UnderlyingVolatility(double underlyingVol) {
  return underlyingVol > 0 ? underlyingVol : kDefaultUnderlyingVol;
}

// A side's volatility from its mode: its own implied one, or the value given; a failed search
// or an at-the-money option without one leaves what the option had.
void GiveVolatility(COcRow& row, int mode, double value) {
  // The mode is stored even when no value follows, so a row can be implied by mode and still
  // compute with its earlier volUsed.
  row.volMode = mode;
  if (mode == kVolImplied) value = row.HasImpliedVol() ? row.impliedVol : 0;
  if (value > 0) row.volUsed = value;
}

// The shown options of the group under `header` on the chosen sides.
template <class Fn>
void ForEachGroupOption(COcChain& chain, std::size_t header, bool calls, bool puts, Fn fn) {
  // GroupEnd is the group's last line, itself included; the second test keeps the index within the
  // lines.
  for (std::size_t i = header + 1; i <= chain.GroupEnd(header) && i < chain.Lines().size(); ++i) {
    SChainLine& line = chain.Line(i);
    if (!line.shown) continue;
    if (calls && line.call) fn(*line.call, true);
    if (puts && line.put) fn(*line.put, false);
  }
}

std::vector<std::size_t> HeaderLines(const COcChain& chain) {
  std::vector<std::size_t> headers;
  for (std::size_t i = 0; i < chain.Lines().size(); ++i) {
    if (chain.Lines()[i].header) headers.push_back(i);
  }
  return headers;
}

}  // namespace

SVolatilityValue ParseVolatilityValue(const CString& text) {
  SVolatilityValue value;
  // A text of commas alone leaves no tokens and returns the struct's defaults, which mean the same
  // mode as "SVR,".
  const std::vector<CString> tokens = VolatilityTokens(text.IsEmpty() ? CString("SVR,") : text);
  if (tokens.empty()) return value;
  const CString& first = tokens.front();
  if (first == "IMP") {
    value.mode = kVolImplied;
  } else if (first == "ATM") {
    value.mode = kVolAtMoney;
  } else if (first == "SVR") {
    value.mode = kVolUnderlying;
  } else {
    value.mode = kVolFixed;
    value.fixed = OrvAtof(first.Str());
  }
  for (std::size_t i = 1; i < tokens.size(); ++i) {
    // The first token was the mode, so entries start at the second. In "IBM
    // 261218C00100000_0.2500" the symbol takes 19 characters and the number starts at index 20,
    // one past the underscore.
    const CString sym = VolatilityTokenSymbol(tokens[i]);
    if (sym.IsEmpty()) continue;
    value.options.emplace_back(sym, OrvAtof(tokens[i].Mid(sym.GetLength() + 1).Str()));
  }
  return value;
}

CString VolatilityKey(const CString& expiryKey, bool call) {
  // The day is left out, so expiries of one month share an entry: "20261218" and "20261224" both
  // give "202612C" for calls.
  return expiryKey.Left(6) + (call ? "C" : "P");
}

CString VolatilityToken(double volatility) { return CString(FormatFixed(volatility, 4)) + ","; }

CString WithOptionVolatility(const CString& value, const CString& sym, double volatility) {
  CString rewritten;
  // The mode token names no symbol and so stays in front. An empty value is seeded with "SVR,", or
  // the new entry would become the first token and be read as the mode. "SVR,A_0.2000,B_0.3000,"
  // with A at 0.25 becomes "SVR,B_0.3000,A_0.2500,".
  for (const CString& token : VolatilityTokens(value.IsEmpty() ? CString("SVR,") : value)) {
    if (VolatilityTokenSymbol(token) == sym) continue;
    rewritten += token + ",";
  }
  return rewritten + sym + "_" + VolatilityToken(volatility);
}

void PurgeVolatilityMonths(const CSettingsSection& section, const CString& today) {
  const int month = OrvAtoi(today.Left(6).Str());
  for (const CString& key : section.KeyNames()) {
    // Months compare as numbers: with today 20261115 the key "202610C" goes and "202611P" stays.
    if (OrvAtoi(key.Left(6).Str()) < month) section.Remove(key.GetString());
  }
}

void ApplyVolatilityFile(COcChain& chain, const CSettingsSection& section, double underlyingVol) {
  // These four carry over from one pass of the loop to the next: a header line sets them and the
  // option lines below use them, so a header must come before its options.
  SVolatilityValue calls;
  SVolatilityValue puts;
  double callValue = 0;
  double putValue = 0;
  auto valueOf = [&](const SVolatilityValue& read, double atMoney) {
    switch (read.mode) {
      case kVolAtMoney:
        return atMoney;
      case kVolFixed:
        return read.fixed;
      case kVolUnderlying:
        return UnderlyingVolatility(underlyingVol);
      default:
        // The implied mode needs no common value, since GiveVolatility takes each row's own.
        return 0.0;
    }
  };
  auto apply = [](COcRow& row, const SVolatilityValue& read, double value) {
    const auto own =
        std::find_if(read.options.begin(), read.options.end(),
                     [&row](const auto& entry) { return entry.first == row.symbolKey; });
    // An option's own entry beats the expiry's mode and makes the row fixed.
    if (own != read.options.end()) {
      row.volMode = kVolFixed;
      row.volUsed = own->second;
    } else {
      GiveVolatility(row, read.mode, value);
    }
  };
  for (std::size_t i = 0; i < chain.Lines().size(); ++i) {
    SChainLine& line = chain.Line(i);
    if (line.header) {
      calls = ParseVolatilityValue(section.Text(VolatilityKey(line.expiry, true).GetString()));
      puts = ParseVolatilityValue(section.Text(VolatilityKey(line.expiry, false).GetString()));
      double atmCall = 0;
      double atmPut = 0;
      chain.AtmImpliedVolatilities(i, atmCall, atmPut);
      callValue = valueOf(calls, atmCall);
      putValue = valueOf(puts, atmPut);
      continue;
    }
    if (!line.shown) continue;
    if (line.call) apply(*line.call, calls, callValue);
    if (line.put) apply(*line.put, puts, putValue);
  }
  PurgeVolatilityMonths(section, chain.Today());
}

void SetChainVolatilityMode(COcChain& chain, const CSettingsSection& section, int mode,
                            double underlyingVol) {
  const std::vector<std::size_t> headers = HeaderLines(chain);
  for (const std::size_t header : headers) {
    double atmCall = 0;
    double atmPut = 0;
    chain.AtmImpliedVolatilities(header, atmCall, atmPut);
    ForEachGroupOption(chain, header, true, true, [&](COcRow& row, bool call) {
      const double value =
          mode == kVolAtMoney ? (call ? atmCall : atmPut) : UnderlyingVolatility(underlyingVol);
      GiveVolatility(row, mode, value);
    });
  }
  // Expiries the chain no longer lists lose their entries.
  section.RemoveAll();
  // The section was just emptied, so options fixed on their own have lost their entries too.
  const CString token = CString(VolatilityKeyword(mode)) + ",";
  for (const std::size_t header : headers) {
    for (const bool call : {true, false}) {
      section.SetText(VolatilityKey(chain.Lines()[header].expiry, call).GetString(),
                      token.GetString());
    }
  }
}

void SetFixedVolatility(COcChain& chain, const CSettingsSection& section, std::size_t line,
                        bool call, bool bothSides, int scope, double volatility) {
  if (line >= chain.Lines().size()) return;
  const bool calls = call || bothSides;
  const bool puts = !call || bothSides;
  if (scope == 0) {
    SChainLine& focused = chain.Line(line);
    for (const bool side : {true, false}) {
      if (side ? !calls : !puts) continue;
      COcRow* row = side ? focused.call : focused.put;
      if (!row) continue;
      row->volMode = kVolFixed;
      row->volUsed = volatility;
      const CString key = VolatilityKey(focused.expiry, side);
      // One option's entry joins the expiry's value and leaves its mode alone, while the wider
      // scopes below overwrite the whole value and drop such entries.
      const CString value = section.Text(key.GetString(), "SVR,");
      section.SetText(key.GetString(),
                      WithOptionVolatility(value, row->symbolKey, volatility).GetString());
    }
    return;
  }
  std::vector<std::size_t> headers;
  if (scope == 1) {
    std::size_t header = line;
    while (header > 0 && !chain.Lines()[header].header) --header;
    if (!chain.Lines()[header].header) return;
    headers.push_back(header);
  } else {
    headers = HeaderLines(chain);
  }
  for (const std::size_t header : headers) {
    ForEachGroupOption(chain, header, calls, puts, [&](COcRow& row, bool) {
      row.volMode = kVolFixed;
      row.volUsed = volatility;
    });
    for (const bool side : {true, false}) {
      if (side ? !calls : !puts) continue;
      // Only shown rows were changed above, but the entry covers the whole expiry, so rows shown
      // later take it at the next apply.
      section.SetText(VolatilityKey(chain.Lines()[header].expiry, side).GetString(),
                      VolatilityToken(volatility).GetString());
    }
  }
}

// --- The dialog ----------------------------------------------------------------------------------

COcVolatilityDlg::COcVolatilityDlg(double percent, CWnd* parent)
    : CDialog(kTemplate, parent), m_percent(percent) {}

void COcVolatilityDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, kVolatilityEdit, m_edit);
}

BOOL COcVolatilityDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_edit.SetPrecision(2);
  m_edit.SetNegative(false);
  m_edit.SetWindowText(QuoteToString(m_percent, false, 2, 0, false, false));
  // Relies on the three ids being consecutive: scope 2 gives 2105 + 2 = 2107, every expiry.
  CheckRadioButton(kScopeOption, kScopeAll, kScopeOption + static_cast<UINT>(m_scope));
  CheckDlgButton(kBothSides, m_bothSides ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

void COcVolatilityDlg::OnOK() {
  CString text;
  m_edit.GetWindowText(text);
  const double percent = DisplayTextToDouble(text);
  // Written as a negated comparison so that a not-a-number is turned away like zero. Returning
  // before the base OnOK keeps the dialog open.
  if (!(percent > 0)) {
    XMessageBox(GetSafeHwnd(), LoadResText(kTextVolatilityNotPositive),
                LoadResText(kTextVolatilityCaption), MB_OK | MB_ICONWARNING, nullptr);
    m_edit.SetFocus();
    return;
  }
  m_percent = percent;
  m_scope = static_cast<int>(GetCheckedRadioButton(kScopeOption, kScopeAll) - kScopeOption);
  // With no button checked the id is 0 and the difference far below zero; the clamp makes that
  // scope 0.
  m_scope = std::clamp(m_scope, 0, 2);
  m_bothSides = IsDlgButtonChecked(kBothSides) == BST_CHECKED;
  CDialog::OnOK();
}
