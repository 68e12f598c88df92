/*
 * Turns the PRINTDLG fields into a request and a starting choice, asks, and writes the answer back
 * into the same fields. The range travels in the flags, where the header's getters read it. A
 * cancelled dialog leaves the fields and the printer as they were.
 */
#include "platform/ui/services/PrintDialog.h"

#include <algorithm>

#include "platform/ui/draw/DC.h"

namespace {
constexpr DWORD kRangeFlags = PD_SELECTION | PD_PAGENUMS;
}  // namespace

CPrintDialog::CPrintDialog(BOOL printSetupOnly, DWORD flags, CWnd* parent)
    : CCommonDialog(parent),
      m_setupOnly(printSetupOnly != FALSE),
      m_printer(GetPrintService().DefaultPrinter()) {
  m_pd.Flags = flags | (m_setupOnly ? PD_PRINTSETUP : 0);
}

INT_PTR CPrintDialog::DoModal() {
  CommonDialogRequest request;
  request.kind = m_setupOnly ? CommonDialogKind::kPrintSetup : CommonDialogKind::kPrint;
  request.flags = m_pd.Flags;
  request.minPage = m_pd.nMinPage;
  request.maxPage = m_pd.nMaxPage;
  CommonDialogAnswer answer;
  PrintChoice& choice = answer.print;
  // The selection wins when both range flags are set.
  choice.range = (m_pd.Flags & PD_SELECTION)  ? PrintChoice::Range::kSelection
                 : (m_pd.Flags & PD_PAGENUMS) ? PrintChoice::Range::kPages
                                              : PrintChoice::Range::kAll;
  choice.fromPage = m_pd.nFromPage;
  choice.toPage = m_pd.nToPage;
  choice.copies = m_pd.nCopies;
  choice.printer = m_printer.name;
  if (!Ask(request, answer)) return IDCANCEL;

  m_printer = FindPrinter(choice.printer);
  // Print setup changes only the printer; the range, pages and copies stay as they were.
  if (m_setupOnly) return IDOK;
  // A choice the dialog did not offer falls back to all pages.
  PrintChoice::Range range = choice.range;
  if ((range == PrintChoice::Range::kSelection && (m_pd.Flags & PD_NOSELECTION)) ||
      (range == PrintChoice::Range::kPages && (m_pd.Flags & PD_NOPAGENUMS))) {
    range = PrintChoice::Range::kAll;
  }
  m_pd.Flags &= ~kRangeFlags;
  if (range == PrintChoice::Range::kSelection) m_pd.Flags |= PD_SELECTION;
  if (range == PrintChoice::Range::kPages) {
    m_pd.Flags |= PD_PAGENUMS;
    const int low = m_pd.nMinPage;
    // std::clamp needs its upper bound to be no less than its lower one. The end is then clamped
    // from the start just found, so the range cannot run backwards: with limits 1 to 10, a choice
    // of 8 to 3 becomes 8 to 8.
    const int high = std::max<int>(m_pd.nMaxPage, low);
    const int from = std::clamp(choice.fromPage, low, high);
    m_pd.nFromPage = static_cast<WORD>(from);
    m_pd.nToPage = static_cast<WORD>(std::clamp(choice.toPage, from, high));
  }
  m_pd.nCopies = static_cast<WORD>(std::clamp(choice.copies, 1, 999));
  return IDOK;
}

BOOL CPrintDialog::GetDefaults() {
  m_printer = GetPrintService().DefaultPrinter();
  m_pd.Flags &= ~kRangeFlags;
  m_pd.nCopies = 1;
  return TRUE;
}

BOOL CPrintDialog::CreatePrinterDC(CDC& dc) const { return dc.CreatePrinterDC(m_printer.name); }
