#include "manager/trading/positions/PsExerciseDlg.h"

#include "manager/core/cache/PositionItemEx.h"
#include "manager/core/cache/QuoteInfo.h"
#include "msglib/orders/TradeMaintMsgs.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/frames/DataExchange.h"
#include "platform/ui/frames/MessageBox.h"

namespace {
constexpr UINT kTextExerciseNone = 6479;
constexpr UINT kTextExerciseCaption = 6480;
constexpr UINT kTextExerciseTooMany = 6481;
// A booked exercise: a limit trade, good for the day, marked as the exercise's.
constexpr int kExerciseLimitType = 5;
constexpr int kExerciseTradeFlag = 0x1000;
constexpr char kExerciseSource = 'H';
}  // namespace

void CPsExerciseDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, kQuantityEdit, m_quantityEdit);
  DDX_Text(dx, kQuantityEdit, quantity);
}

void CPsExerciseDlg::Refuse(UINT text) {
  XMessageBox(GetSafeHwnd(), LoadResText(text), LoadResText(kTextExerciseCaption),
              MB_OK | MB_ICONWARNING, nullptr);
  if (CWnd* edit = GetDlgItem(kQuantityEdit)) edit->SetFocus();
}

void CPsExerciseDlg::OnOK() {
  // A text that is no number is refused by the exchange itself, which keeps the dialog open.
  if (!UpdateData(TRUE)) return;
  if (quantity <= 0) return Refuse(kTextExerciseNone);
  if (quantity > maxQuantity) return Refuse(kTextExerciseTooMany);
  EndDialog(IDOK);
}

void BuildPsExerciseRequests(const CPositionItemEx& record, const CQuoteInfo& option, int contracts,
                             char cover, const CString& now, CTradeMaintRqstMsg& optionSide,
                             CTradeMaintRqstMsg& stockSide) {
  for (CTradeMaintRqstMsg* side : {&optionSide, &stockSide}) {
    side->Acct = record.Acct;
    side->Action = 'A';
    side->PriceType = kExerciseLimitType;
    side->Tif = 'D';
    side->TifSeconds = 0;
    side->OrderTime = now;
    side->TradeTime = now;
    side->Flags = kExerciseTradeFlag;
    side->Source = kExerciseSource;
    side->ClearFlag = false;
  }
  optionSide.Sym = record.Sym;
  optionSide.Side = 'S';
  optionSide.Qty = contracts;
  optionSide.ExecPrice = 0;
  optionSide.LmtPrice = 0;
  optionSide.Instrument = 'O';
  optionSide.Underlying = option.Underlying;
  optionSide.Maturity = option.ExpirationDate.Get();
  optionSide.StrikePrice = option.StrikePrice();
  optionSide.PutCall = option.PutCall;
  optionSide.OpenClose = 'C';
  optionSide.CoverUncover = cover;

  stockSide.Sym = option.Underlying;
  stockSide.Side = option.PutCall == 'C' ? 'B' : 'S';
  // A record without its contract size holds the usual 100 shares a contract: booking no shares
  // would leave the exercise half done.
  stockSide.Qty = contracts * static_cast<int>(option.PositionMultiplier());
  stockSide.ExecPrice = option.StrikePrice();
  stockSide.LmtPrice = option.StrikePrice();
  stockSide.Instrument = 'E';
}
