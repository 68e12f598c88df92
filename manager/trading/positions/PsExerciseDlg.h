#pragma once
// CPsExerciseDlg: how many contracts of a long option position to exercise, 1 up to the
// position; and the two trade requests an exercise books, the options given up and the shares
// taken or delivered at the strike.

#include "guilib/OrderEdits.h"
#include "platform/base/String.h"
#include "platform/ui/frames/Dialog.h"

class CPositionItemEx;
class CQuoteInfo;
class CTradeMaintRqstMsg;

class CPsExerciseDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 553;
  static constexpr int kQuantityEdit = 2081;

  CPsExerciseDlg() : CDialog(kTemplate, nullptr) {}

  // Preset to the position before the run; `quantity` is the answer after OK.
  int quantity = 0;
  int maxQuantity = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;

 private:
  void Refuse(UINT text);
  COrvEdit m_quantityEdit;
};

// The trade requests of exercising `contracts` of the option position `record` whose quote
// record is `option`: the options sold back, and the underlying bought (a call) or sold (a put)
// at the strike, contract size shares a contract. Destinations and the origin are the sender's.
void BuildPsExerciseRequests(const CPositionItemEx& record, const CQuoteInfo& option, int contracts,
                             char cover, const CString& now, CTradeMaintRqstMsg& optionSide,
                             CTradeMaintRqstMsg& stockSide);
