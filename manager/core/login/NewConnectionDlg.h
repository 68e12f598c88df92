#pragma once
// CNewConnectionDlg: one server address and port for the trader editor's connections page,
// new or edited. The page answers whether the pair is already on it.

#include <cstdint>
#include <functional>

#include "platform/ui/frames/Dialog.h"

class CNewConnectionDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 658;
  static constexpr int kAddressControl = 2152;
  static constexpr int kPortEdit = 2160;
  // Whether the page lists this address (host order) and port already.
  using DuplicateTest = std::function<bool(std::uint32_t address, int port)>;

  CNewConnectionDlg(bool editMode, DuplicateTest isDuplicate, CWnd* parent = nullptr);

  // In: the values to edit; out after OK: the values entered.
  DWORD m_address = 0;
  int m_port = 0;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(CDataExchange* dx) override;

 private:
  bool m_editMode;
  DuplicateTest m_isDuplicate;
};
