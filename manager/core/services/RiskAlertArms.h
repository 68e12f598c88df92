#pragma once
// CRiskAlertArms: the three armed flags a position holder keeps for its account's risk limits
// (maximum loss, minimum balance, loss from the day's best profit). An alert disarms its kind,
// so each limit fires once until an account update arms them again.

class CRiskAlertArms {
 public:
  enum Kind { kMaxLoss = 0, kMinBalance = 1, kLossFromMaxProfit = 2 };

  // The flag of a kind; null for a kind outside 0 to 2.
  bool* ArmedFlag(int kind) {
    switch (kind) {
      case kMaxLoss:
        return &MaxLossArmed;
      case kMinBalance:
        return &MinBalArmed;
      case kLossFromMaxProfit:
        return &LmpArmed;
      default:
        return nullptr;
    }
  }
  void ArmAll() { MaxLossArmed = MinBalArmed = LmpArmed = true; }

  bool MaxLossArmed = true;
  bool MinBalArmed = true;
  bool LmpArmed = true;
};
