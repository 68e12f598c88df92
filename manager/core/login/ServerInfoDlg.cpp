/*
 * Formats server addresses as host:port and shows them beside the user name. The static formatters
 * work without a dialog; the caller puts their results in the public members before DoModal,
 * because OnInitDialog copies these to the controls once.
 */
#include "manager/core/login/ServerInfoDlg.h"

#include "manager/admin/SocketInfo.h"
#include "platform/ui/wrappers/ListBox.h"

CServerInfoDlg::CServerInfoDlg(CWnd* parent) : CLoginColorDialog(kTemplate, parent) {}

CString CServerInfoDlg::FormatOrderServer(const CString& host, unsigned port) {
  CString text;
  text.Format("%s:%u", host.GetString(), port);
  return text;
}

std::vector<CString> CServerInfoDlg::QuoteServerLines(
    const std::list<std::unique_ptr<SOCKETINFO>>& entries) {
  std::vector<CString> lines;
  for (const auto& entry : entries) {
    if (!entry) continue;
    const bool redirected = entry->RedirectedPort != 0;
    CString line;
    line.Format("%s:%d", (redirected ? entry->RedirectedAddress : entry->Address).GetString(),
                redirected ? entry->RedirectedPort : entry->Port);
    lines.push_back(line);
  }
  return lines;
}

BOOL CServerInfoDlg::OnInitDialog() {
  CLoginColorDialog::OnInitDialog();
  SetDlgItemText(kUserText, m_user);
  SetDlgItemText(kOrderServerText, m_orderServer);
  if (auto* list = static_cast<CListBox*>(GetDlgItem(kQuoteServerList))) {
    list->ResetContent();
    for (const CString& line : m_serverLines) list->AddString(line);
  }
  return TRUE;
}
