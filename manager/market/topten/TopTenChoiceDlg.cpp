/*
 * Lets the user pick a top-ten list by a kind and a market. OnInitDialog fills two combo boxes and
 * selects the current choice, and OnOK turns the selected positions back into m_kind and m_market.
 * A kind is its own combo position, while a market position has to go through kTopTenMarketNames.
 */
#include "manager/market/topten/TopTenList.h"
#include "manager/market/topten/TopTenWindow.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/ComboBox.h"

namespace {

constexpr UINT kTextTopTenChoiceTitle = 201;
constexpr UINT kTextTopTenNoMarket = 6043;
constexpr UINT kTextTopTenNoKind = 6044;
constexpr UINT kTopTenKindNames[kTopTenKinds] = {6045, 6046, 6047, 6048, 6049};

// The markets as the dialog lists them, with the text that names each.
struct STopTenMarketName {
  int market;
  UINT text;
  const char* literal;
};
// OnOK indexes this table with the combo position, so the box must keep the entries in this order.
// A text of 0 is not loaded, because the literal takes its place.
constexpr STopTenMarketName kTopTenMarketNames[] = {{0, 3233, nullptr},
                                                    {5, 3405, nullptr},
                                                    {7, 2956, nullptr},
                                                    {1, 0, "BOVESPA"},
                                                    {3, 0, "CANADIAN"}};

CString TopTenMarketName(const STopTenMarketName& name) {
  return name.literal ? CString(name.literal) : LoadResText(name.text);
}

}  // namespace

CSelectTopTenDlg::CSelectTopTenDlg(int kind, int market, CWnd* parent)
    : CDialog(kTemplate, parent), m_kind(kind), m_market(market) {}

BOOL CSelectTopTenDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  auto* kinds = static_cast<CComboBox*>(GetDlgItem(kKindCombo));
  auto* markets = static_cast<CComboBox*>(GetDlgItem(kMarketCombo));
  if (!kinds || !markets) return TRUE;
  for (const UINT text : kTopTenKindNames) kinds->AddString(LoadResText(text));
  // A kind outside the range, such as -1, leaves the box without a selection.
  if (m_kind >= 0 && m_kind < kTopTenKinds) kinds->SetCurSel(m_kind);
  int at = 0;
  for (const STopTenMarketName& name : kTopTenMarketNames) {
    markets->AddString(TopTenMarketName(name));
    if (name.market == m_market) markets->SetCurSel(at);
    ++at;
  }
  return TRUE;
}

void CSelectTopTenDlg::OnOK() {
  auto* kinds = static_cast<CComboBox*>(GetDlgItem(kKindCombo));
  auto* markets = static_cast<CComboBox*>(GetDlgItem(kMarketCombo));
  if (!kinds || !markets) return;
  const int kind = kinds->GetCurSel();
  const int marketAt = markets->GetCurSel();
  // GetCurSel gives -1 when nothing is selected, so this is true when exactly one box has a
  // choice.
  if ((kind >= 0) != (marketAt >= 0)) {
    // One chosen without the other names no list.
    XMessageBox(GetSafeHwnd(), LoadResText(kind >= 0 ? kTextTopTenNoMarket : kTextTopTenNoKind),
                LoadResText(kTextTopTenChoiceTitle), MB_OK | MB_ICONWARNING, nullptr);
    (kind >= 0 ? markets : kinds)->SetFocus();
    // Returning before CDialog::OnOK keeps the dialog open with the choice made so far.
    return;
  }
  // Both boxes are chosen here or neither is. With neither, kind and market are both stored as -1.
  m_kind = kind;
  m_market = marketAt >= 0 ? kTopTenMarketNames[marketAt].market : -1;
  CDialog::OnOK();
}
