/*
 * Fills a check list with one row per quote column, ticked where the live list gives the column a
 * width above zero, and copies the ticks into `checks` when OK closes the dialog. The quote bar is
 * only read here; WidthsFor turns ticks and old widths into new widths without needing an open
 * dialog.
 */
#include "manager/trading/ticket/L1ColumnsDlg.h"

#include "manager/trading/ticket/L1Bars.h"
#include "manager/trading/ticket/LevelOneFrame.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/MessageMap.h"

BEGIN_MESSAGE_MAP(CL1Settings, CDialog)
ON_BN_CLICKED(CL1Settings::kCheckAll, OnCheckAll)
ON_BN_CLICKED(CL1Settings::kCheckNone, OnCheckNone)
END_MESSAGE_MAP()

CL1Settings::CL1Settings(CLevelOneFrame* frame) : CDialog(kTemplate, frame), m_frame(frame) {}

// Widths 50, 0, 0 with ticks 0, 1, 0 become 0, 70, 0. A ticked column that already has a width
// keeps it.
std::array<int, 26> CL1Settings::WidthsFor(const std::array<int, 26>& checks,
                                           const std::array<int, 26>& widths) {
  std::array<int, 26> result = widths;
  for (std::size_t i = 0; i < result.size(); ++i) {
    if (!checks[i]) {
      result[i] = 0;
    } else if (result[i] <= 0) {
      result[i] = kShownWidth;
    }
  }
  return result;
}

BOOL CL1Settings::OnInitDialog() {
  CDialog::OnInitDialog();
  if (!m_list.SubclassDlgItem(kList, this)) return TRUE;
  CL1QuoteDlgBar* bar = m_frame ? m_frame->GetQuoteBar() : nullptr;
  // Rows are added in column order because OnOK takes row i as column i.
  for (int column = 0; column < l1::kQuoteColumns; ++column) {
    const l1::SColumnDef& def = l1::ColumnDef(column);
    const CString title = (def.header ? LoadResText(def.header) : CString(def.text)).LeftWhole(159);
    const int index = m_list.AddString(title);
    const int width = bar ? bar->GetList().GetColumnWidth(column) : 0;
    m_list.SetCheck(index, width > 0 ? 1 : 0);
  }
  return TRUE;
}

void CL1Settings::CheckEvery(int check) {
  for (int i = 0; i < m_list.GetCount(); ++i) m_list.SetCheck(i, check);
}

void CL1Settings::OnCheckAll() { CheckEvery(1); }
void CL1Settings::OnCheckNone() { CheckEvery(0); }

void CL1Settings::OnOK() {
  if (!UpdateData(TRUE)) return;
  for (int i = 0; i < l1::kQuoteColumns; ++i) {
    // A column without a row in the list reads as unticked.
    checks[static_cast<std::size_t>(i)] = i < m_list.GetCount() ? m_list.GetCheck(i) : 0;
  }
  CDialog::OnOK();
}
