#pragma once
// The login session as a window or dialog sees it: who is logged in and what the station may do,
// the server's clock, the main connection and the quote servers a window sends through, and the
// log. The central object answers it (StationSession() while one exists), so a window reaches
// this rather than the whole station.

#include "manager/admin/SettingsHost.h"
#include "platform/base/String.h"
#include "platform/base/Time.h"
#include "platform/base/Types.h"

class CBaseFrame;
class CBaseMsg;
class CDataSocket;
class CWnd;
struct SExeReportPopup;

class CStationSession {
 public:
  virtual ~CStationSession() = default;

  virtual CString GetUserId() const = 0;
  // The station type the server granted at login ('S', 'T', ...); GetStationType the one in force.
  virtual char GetLoginStationType() const = 0;
  virtual char GetStationType() const = 0;
  virtual bool IsStationTypeS() const = 0;
  virtual bool IsLoggedIn() const = 0;
  virtual bool IsDemo() const = 0;
  virtual bool IsRestrictedStation() const = 0;
  virtual bool IsServerStop() const = 0;
  virtual bool IsQuotesWanted() const = 0;
  virtual bool IsEsignalQuotes() const = 0;
  virtual bool HasMarketPermission(int marketCode) const = 0;
  virtual bool IsAcctMaintAllowed() const = 0;
  virtual bool IsOptionsOeAllowed() const = 0;
  virtual bool IsDomeAllowed() const = 0;
  virtual CString GetAppTitle() const = 0;

  virtual OrvTime GetServerTime() const = 0;
  virtual OrvTime GetServerTimeOffset() const = 0;
  virtual OrvTime GetTimeZoneOffset() const = 0;
  virtual const CString& GetServerDate() const = 0;

  virtual bool HasMainConnection() const = 0;
  virtual CDataSocket* GetMainConnection() const = 0;
  virtual void StampFromMainConnection(CBaseMsg& msg) = 0;
  virtual bool SendToServer(CBaseMsg* msg) = 0;
  virtual bool SendToQuoteServer(CBaseMsg* msg, const CString& destination, int threadId,
                                 bool convert) = 0;
  // A request for a quote server's object, answered to the requesting window.
  virtual bool SendToQuoteServer(CBaseMsg& msg, const CString& object, CBaseFrame* requester,
                                 bool last) = 0;

  virtual void ShowExeReport(const SExeReportPopup& popup, CDataSocket* connection,
                             CWnd* window) = 0;
  virtual void ShowServerMessage(const CString& text, const CString& caption, UINT type) = 0;
  virtual void ShowServerMessage(CWnd* owner, const CString& text, const CString& caption,
                                 UINT type) = 0;
  virtual void WriteLog(const CString& text) = 0;
  // The settlement date the login reply gave.
  virtual const CString& GetSettlementDate() const = 0;
  // The trading day before the server's date, as the login reply names it.
  virtual const CString& GetPriorTradingDate() const = 0;
  // The listing exchanges' destinations and the interest rates the settings keep.
  virtual CListExchMap& GetListExchMap() = 0;
  virtual CInterestRateMap& GetInterestRates() = 0;

 protected:
  CStationSession() = default;
  CStationSession(const CStationSession&) = default;
  CStationSession& operator=(const CStationSession&) = default;
};

// A box a server's reply asks for over `owner`: through the session's ServerModals when there
// is a session, at once otherwise.
void ShowServerReplyBox(CWnd* owner, const CString& text, const CString& caption, UINT type);
