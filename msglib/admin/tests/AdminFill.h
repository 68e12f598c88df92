/*
 * Declares a set of Fill overloads, one for each class named in its parameter list, and the Filled
 * template that puts them to use. Filled creates an object, passes it to the overload that matches
 * its type and returns it to the caller, who then owns it. Tests can therefore push a filled item
 * straight into a message's list, or encode a filled message and compare what comes back. The
 * overloads share no state through these declarations, and the compiler picks one from the static
 * type of the argument alone.
 */
#pragma once
// Every field of each administrative class set to a value other than its default (texts to
// their own names, numbers to distinct values, bit sets with bit 31 set, lists to one or more
// filled entries), so that a round trip shows any field that does not travel.

#include <memory>

#include "msglib/admin/AcctFields.h"
#include "msglib/admin/AcctGroupIdItem.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/admin/AcctListMsgs.h"
#include "msglib/admin/AcctMaintRplyMsg.h"
#include "msglib/admin/AcctMaintRqstMsg.h"
#include "msglib/admin/AcctMsgs.h"
#include "msglib/admin/BulletMsgs.h"
#include "msglib/admin/CommMsgs.h"
#include "msglib/admin/DestListMsgs.h"
#include "msglib/admin/EpMsgs.h"
#include "msglib/admin/HtbConversionMsgs.h"
#include "msglib/admin/InterestRateMsgs.h"
#include "msglib/admin/LogMsgs.h"
#include "msglib/admin/MailMsgs.h"
#include "msglib/admin/MarginTierItem.h"
#include "msglib/admin/MarginTierMsgs.h"
#include "msglib/admin/PropDestMsgs.h"
#include "msglib/admin/RiskItem.h"
#include "msglib/admin/RiskListMsgs.h"
#include "msglib/admin/RoutingItem.h"
#include "msglib/admin/RoutingMsgs.h"
#include "msglib/admin/StationConfigItem.h"
#include "msglib/admin/StationConfigMsg.h"
#include "msglib/admin/StationItem.h"
#include "msglib/admin/StationListMsgs.h"
#include "msglib/admin/StationMaintRplyMsg.h"
#include "msglib/admin/StationMaintRqstMsg.h"
#include "msglib/admin/StationSymListMsgs.h"
#include "msglib/marketdata/LoginServerItem.h"

// Each overload writes into an object the caller already has and returns nothing, so success can't
// be tested through the call itself. A new field in a class needs a matching value in its
// overload, or a round trip comparison can't show that the field was lost.
void Fill(CAcctFields& m);
void Fill(CAcctGroupIdItem& m);
void Fill(CAcctItem& m);
void Fill(CAcctListRqstMsg& m);
void Fill(CAcctListRplyMsg& m);
void Fill(CAcctMaintRplyMsg& m);
void Fill(CAcctMaintRqstMsg& m);
void Fill(CAcctRqstMsg& m);
void Fill(CAcctRplyMsg& m);
void Fill(CBulletMaintRqstMsg& m);
void Fill(CBulletTextRplyMsg& m);
void Fill(CBulletRoutingItem& m);
void Fill(CCommItem& m);
void Fill(CCommListRqstMsg& m);
void Fill(CCommListRplyMsg& m);
void Fill(CCommMaintRqstMsg& m);
void Fill(CCommMaintRplyMsg& m);
void Fill(CDestListRqstMsg& m);
void Fill(CDestListRplyMsg& m);
void Fill(CEpItem& m);
void Fill(CEpListRplyMsg& m);
void Fill(CEpEntryMsg& m);
void Fill(CEpMaintRplyMsg& m);
void Fill(CHtbMaintRqstMsg& m);
void Fill(CHtbMaintRplyMsg& m);
void Fill(CConversionMaintRqstMsg& m);
void Fill(CConversionMaintRplyMsg& m);
void Fill(CInterestRateItem& m);
void Fill(CInterestRateMaintRplyMsg& m);
void Fill(CLogItem& m);
void Fill(CLogMsg& m);
void Fill(CLogListRqstMsg& m);
void Fill(CLogListRplyMsg& m);
void Fill(CMailItem& m);
void Fill(CMailMsg& m);
void Fill(CNewMailMsg& m);
void Fill(CMailListRqstMsg& m);
void Fill(CMailListRplyMsg& m);
void Fill(CMarginTierItem& m);
void Fill(CMarginTierRqstMsg& m);
void Fill(CMarginTierRplyMsg& m);
void Fill(CPropDestItem& m);
void Fill(CPropDestListRqstMsg& m);
void Fill(CPropDestListRplyMsg& m);
void Fill(CRiskItem& m);
void Fill(CRiskListRqstMsg& m);
void Fill(CRiskListRplyMsg& m);
void Fill(CRoutingItem& m);
void Fill(CRoutingRqstMsg& m);
void Fill(CRoutingRplyMsg& m);
void Fill(CStationConfigItem& m);
void Fill(CStationConfigMsg& m);
void Fill(CStationItem& m);
void Fill(CStationListRqstMsg& m);
void Fill(CStationListRplyMsg& m);
void Fill(CStationMaintRplyMsg& m);
void Fill(CStationMaintRqstMsg& m);
void Fill(CStationSymItem& m);
void Fill(CStationSymListRqstMsg& m);
void Fill(CStationSymListRplyMsg& m);
void Fill(CInterestRateListMsg& m);
void Fill(CPropDestListMaintRqstMsg& m);
void Fill(CBulletRoutingTableMsg& m);
void Fill(CLoginServerItem& m);

// T is named explicitly, as in Filled<CPropDestItem>(), because no argument is there to deduce it
// from.
template <class T>
std::unique_ptr<T> Filled() {
  // T must be default constructible, since make_unique gets no arguments here.
  auto object = std::make_unique<T>();
  // A derived class without an overload of its own binds to that of its base, which sets the
  // base's fields and leaves the derived ones at their defaults.
  Fill(*object);
  return object;
}
