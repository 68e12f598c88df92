#pragma once
// What an open operation hands a new window: the fields its kind takes, in the order its
// opener names them. The window reads them in CBaseFrame::OnOpenArgs; while the window is being
// created they are also CGlobal::GetOpeningArgs, for a constructor that builds from them.

#include <vector>

#include "platform/base/String.h"

class CBaseFrame;
class COrderMsg;

struct SWindowArgs {
  CString symbol;
  CString account;
  // The side an order window proposes (the side's text, as the side boxes show it).
  CString side;
  // The price an order window proposes (as its price field shows it); empty for its default.
  CString price;
  // The quantity an order window proposes; 0 for its default.
  int quantity = 0;
  // The destination and time in force an order window proposes; empty for its defaults.
  CString destination;
  CString timeInForce;
  // How many times an order window sends its order (a hot-key row's repeat); 0 for once.
  int count = 0;
  std::vector<CString> texts;
  std::vector<int> numbers;
  // An instrument class letter ('E', 'F', 'O', 'X'), 0 for none.
  char instrument = 0;
  // Join the main window's current link group; the opener fills `linkGroup` with it.
  bool link = false;
  int linkGroup = 0;
  // The window whose link the new one takes over.
  CBaseFrame* linkSource = nullptr;
  // An order the window starts from (the caller's: the window copies what it keeps).
  const COrderMsg* order = nullptr;
  // An order ticket opens over this window, centred, or where the tickets `placeOwner` opens
  // last stood (the ticket tells it its place when it closes).
  CBaseFrame* centreOn = nullptr;
  CBaseFrame* placeOwner = nullptr;
  // The pointer goes to the new order window's send button (and back when it closes).
  bool centreCursor = false;
  // Open no companion windows, whatever the kind's settings say (a restore opens each saved
  // window by itself).
  bool noCompanions = false;
  // The saved instance a restore reopens (0: not a restore); the new window hears it through
  // CBaseFrame::LoadInstance before it is ready.
  int restoredInstance = 0;

  const CString& Text(std::size_t i) const {
    static const CString kEmpty;
    return i < texts.size() ? texts[i] : kEmpty;
  }
  int Number(std::size_t i) const { return i < numbers.size() ? numbers[i] : 0; }
};
