#pragma once
// CGsNotifPg: the settings sheet's page of how the station announces mail, trades, rejects and
// desk orders (a sound file, a beep, a box) and which warning boxes it shows. It edits copies;
// the sheet fills them before the sheet opens and takes them back after OK. The desk-order row
// is not offered on this station, yet its values are carried through (Defaults clears them).

#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/ui/bars/PropertyPage.h"

class CGsNotifPg : public CPropertyPage {
 public:
  static constexpr UINT kTemplate = 335;
  static constexpr int kMailSound = 1070;
  static constexpr int kMailBrowse = 1216;
  static constexpr int kMailFile = 1073;
  static constexpr int kTradeSound = 1067;
  static constexpr int kTradeBrowse = 1152;
  static constexpr int kTradeFile = 1069;
  static constexpr int kRejectSound = 1068;
  static constexpr int kRejectBrowse = 1153;
  static constexpr int kRejectFile = 1075;
  static constexpr int kDeskSound = 1077;
  static constexpr int kDeskBrowse = 1078;
  static constexpr int kDeskFile = 1082;
  static constexpr int kDefaults = 1041;

  CGsNotifPg() : CPropertyPage(kTemplate) {}

  bool MailSound = false, MailBeep = false, MailPopup = false;
  bool TradeSound = false, TradeBeep = false, TradePopup = false;
  bool RejectSound = false, RejectBeep = false, RejectBox = false;
  bool DeskSound = false, DeskBeep = false, DeskBox = false;
  bool AlertBox = false, PriceChangeBox = false, AcctStatusBox = false;
  // Full paths of the sound files.
  CString MailFile, TradeFile, RejectFile, DeskFile;
  // What Defaults gives the alert box (on for a restricted station).
  bool AlertBoxByDefault = true;

  // The file name a label shows for a full path.
  static CString FileNameOf(const CString& path);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void OnDefaults();
  void OnSound();
  BOOL OnBrowse(UINT id);
  DECLARE_MESSAGE_MAP()

 private:
  void ShowValues();
  void EnableBrowse();
};
