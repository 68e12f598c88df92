#pragma once
// Desk orders in the level 2 window: a parent order dropped on the window from outside (a text
// "_ORV~...~" naming its record, account, time in force and price) whose child orders the
// window then sends, each carrying the parent's record id.

#include <optional>

#include "platform/base/String.h"
#include "platform/ui/bars/DialogBar.h"

class CComboBox;
class CLevelTwoFrame;
class COrderUpdateItem;
class COrderUpdateMsg;

// What the window knows of a dropped desk order besides its cache record.
struct SDeskInfo {
  bool flag = false;  // child orders carry the desk-order mark
  CString account;
  CString tif;
  CString price;
};

struct SDeskDrop {
  int recordId = 0;
  SDeskInfo info;
};

// A desk-order drop text: "_ORV~" (exactly), then texts and numbers each ended by "~" (two
// texts, the price, a number, the account, the record id, the flag, the time in force). A text
// holds 1 to 51 characters, a number is a whole decimal integer.
bool IsDeskOrderText(const CString& text);
// Its fields; nothing for a text that is no desk-order text or one whose fields are out of form.
std::optional<SDeskDrop> ParseDeskOrderText(const CString& text);

// CL2DeskBar: the desk orders of the level 2 window in one list, shown while the window is in
// desk mode; choosing a line makes that order the one the window's orders are children of.
class CL2DeskBar : public CDialogBar {
  DECLARE_DYNAMIC(CL2DeskBar)

 public:
  static constexpr UINT kTemplate = 619;
  static constexpr UINT kBarId = 504;
  static constexpr UINT kComboId = 1015;

  BOOL CreateBar(CLevelTwoFrame* frame, UINT style);
  // The cache's order `recordId` listed (once) and chosen as the window's desk order; an order
  // the cache does not know, or no equity order, is refused with a warning.
  void ShowDeskOrder(int recordId);
  // A listed order's line follows its update; one with nothing left goes, and when it was the
  // chosen one the window lets go of it and of its symbol.
  void OnOrderUpdate(const COrderUpdateMsg& update);
  // "Side qty (leaves) symbol price destination account - record".
  static CString LineText(const COrderUpdateItem& order);

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  CComboBox* Combo() const;
  int FindLine(int recordId) const;
  CLevelTwoFrame* m_frame = nullptr;
};
