#pragma once
// CColorDialog: the colour dialog, started on a colour (CC_RGBINIT).

#include "platform/ui/services/CommonDialog.h"

constexpr DWORD CC_RGBINIT = 0x00000001;
constexpr DWORD CC_FULLOPEN = 0x00000002;
constexpr DWORD CC_PREVENTFULLOPEN = 0x00000004;
constexpr DWORD CC_ANYCOLOR = 0x00000100;
constexpr DWORD CC_SOLIDCOLOR = 0x00000080;

struct CHOOSECOLOR {
  DWORD Flags = 0;
  COLORREF rgbResult = 0;
  COLORREF* lpCustColors = nullptr;  // 16 colours, borrowed; the dialog's own when null
};

class CColorDialog : public CCommonDialog {
 public:
  explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);

  INT_PTR DoModal() override;
  COLORREF GetColor() const { return m_cc.rgbResult; }

  CHOOSECOLOR m_cc;

 private:
  COLORREF m_customColors[16] = {};
};
