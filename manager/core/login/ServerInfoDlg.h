#pragma once
// CServerInfoDlg: the servers the session uses: the user, the order server and one line per
// quote server.

#include <list>
#include <memory>
#include <vector>

#include "manager/core/login/LoginDialogSupport.h"
#include "platform/base/String.h"
#include "platform/ui/frames/Dialog.h"

struct SOCKETINFO;

class CServerInfoDlg : public CLoginColorDialog {
 public:
  static constexpr UINT kTemplate = 153;
  static constexpr int kUserText = 1133;
  static constexpr int kOrderServerText = 1026;
  static constexpr int kQuoteServerList = 2302;

  explicit CServerInfoDlg(CWnd* parent = nullptr);

  CString m_user;
  CString m_orderServer;
  std::vector<CString> m_serverLines;

  // "host:port" of the order server.
  static CString FormatOrderServer(const CString& host, unsigned port);
  // One "host:port" per quote-server entry: where it sent the station on to, if it did.
  static std::vector<CString> QuoteServerLines(
      const std::list<std::unique_ptr<SOCKETINFO>>& entries);

 protected:
  BOOL OnInitDialog() override;
};
