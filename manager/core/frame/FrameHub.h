#pragma once
// CFrameHub: the broadcaster of session events to the open frames and local programs, and the
// path by which windows send their requests. It keeps no windows of its own: it walks the
// central object's frame list.

#include "platform/base/String.h"
#include "platform/base/Time.h"

class CBaseFrame;
class CGlobal;
class CItemInfo;
class CMasterGroup;
class COrderMsg;
class CQuoteInfo;
class CRegisterMsg;
class CSpreadInfo;

class CFrameHub {
 public:
  explicit CFrameHub(CGlobal& global) : m_global(global) {}
  CFrameHub(const CFrameHub&) = delete;
  CFrameHub& operator=(const CFrameHub&) = delete;

  // A frame opened or closed: the frame lists follow.
  void AddFrame(CBaseFrame* frame);
  void RemoveFrame(CBaseFrame* frame);

  // The quote side is up: local programs are told (general action 4), every window refreshes,
  // and at the end of the quote start the order server is connected.
  void RefreshAllWindows();
  // The login starts again: the quote records lose their live marks, local programs are told
  // (general action 5) and every window drops what it showed of them.
  void ResetCacheAndNotify();
  // The post-login start-up; the login-progress dialog closes.
  void FinishStartup();
  // The session ended: the modeless session dialogs close and every frame is told.
  void CloseModelessDialogs();
  // The order and trade maintenance windows close without saving.
  void CloseMaintenanceWindows();
  // A registration list sent on the main connection.
  void SendRegistration(CRegisterMsg* msg, CBaseFrame* frame);
  // The server's clock offset in seconds, and the user's time zone in hours; local programs
  // hear of the time zone (general action 90016).
  void SetServerTimeOffset(OrvTime seconds);
  void SetTimeZoneOffset(int hours);
  // Every open frame hears that quote records were refreshed, or dropped.
  void BroadcastQuoteRecordsUpdated();
  void BroadcastQuoteRecordsRemoved();
  // The frames that show the spread hear it was recalculated.
  void NotifySpreadChanged(CSpreadInfo& spread);
  // The wait for the futures symbol lists is over.
  void FinishFuturesSymbolLists();
  // A window's order on its way: the order checker stamps it, files it and sends it. The
  // order's temporary id, or empty when it was refused.
  CString SendOrder(COrderMsg* order, CBaseFrame* window, CQuoteInfo* quote, bool final);
  // The positions' events, to every open frame. A new underlying holder is not announced while
  // a login is in progress: the lists come afresh after it.
  void BroadcastItemInfoChanged(CItemInfo* holder);
  void BroadcastAccountsRecalculated();
  void BroadcastMasterGroupChanged(const CString& name, CMasterGroup* group, char action);
  void BroadcastMasterGroupsLoaded();
  // A class's order or trade list came in complete: every open frame hears of it.
  void BroadcastOrderListLoaded(char instrument);
  void BroadcastTradeListLoaded(char instrument);

 private:
  CGlobal& m_global;
};
