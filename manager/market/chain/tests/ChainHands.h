#pragma once
// A trader's hands on the options chain of the demo station: the window opened from the main
// window's menu, an underlying typed in, an option clicked, a spread built from it and sent
// from the spread pane with its exchange and account picked from its cells.

#include <algorithm>
#include <memory>
#include <utility>

#include "guilib/GridCellKinds.h"
#include "guilib/GridCtrl.h"
#include "manager/market/chain/OptionsChainWindow.h"
#include "manager/market/chain/SpreadPane.h"
#include "manager/rudorar/tests/TraderHands.h"
#include "msglib/orders/OrderMsg.h"
#include "platform-qt/tests/ScreenInput.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/WinApp.h"
#include "tools/OrderServer.h"
#include "tools/QuoteServer.h"

template <class Session>
class WithChainHands : public WithTraderHands<Session> {
 protected:
  // The main window's command that opens the options chain.
  static constexpr UINT kMenuOptionsChain = 33167;

  void TearDown() override {
    m_app.reset();
    WithTraderHands<Session>::TearDown();
  }

  // A chain window opened from the menu of the logged-in demo station, its quote server quoting
  // the options exchange's series, wide enough for its columns. The application runs its idle
  // work as the program does: its windows' buttons follow what they can do.
  COptionsChainFrame* OpenChainWindow() {
    m_app = std::make_unique<CWinApp>("Rudorar");
    m_app->m_pMainWnd = this->m_main;
    this->m_quoteServer->ServeOptions(true);
    // The main window above the chain's place.
    this->m_main->MoveWindow(CRect(0, 0, 1300, 55));
    auto* frame =
        this->template OpenFromMenu<COptionsChainFrame>(kMenuOptionsChain, CPoint(10, 60));
    if (frame) {
      frame->MoveWindow(CRect(10, 60, 1290, 760));
      frame->BringWindowToTop();
    }
    screen_input::Settle(*this->m_presenter);
    return frame;
  }

  // The trader types the underlying over the box's text and presses Enter; its first expiry's
  // strikes come with their quotes.
  bool LoadUnderlying(COptionsChainView& view, const char* symbol) {
    CWnd* edit = view.SymbolBox().GetWindow(GW_CHILD);
    const HWND field = edit ? edit->GetSafeHwnd() : view.SymbolBox().GetSafeHwnd();
    if (!this->ReplaceText(field, symbol) || !this->Press(field, Qt::Key_Return)) return false;
    const COcChain& chain = view.Chain();
    const bool quoted = this->WaitFor([&] {
      return chain.Underlying().symbol == symbol && chain.Lines().size() > 3 &&
             chain.Lines()[1].call && chain.Lines()[1].call->quoteInfo && chain.Lines()[3].call &&
             chain.Lines()[3].call->quoteInfo;
    });
    this->Advance(300);
    return quoted;
  }

  // A click on the chain grid's cell of `line` in the column `id` (a call's or a put's), `dx`
  // pixels in from its left.
  bool ClickChain(COptionsChainView& view, std::size_t line, int id, int dx = 10) {
    CGridCtrl& grid = *view.GetChainGrid();
    CRect cell;
    const int column =
        id == chain_col::kDescription ? COptionsChainView::kDescColumn : view.GridColumnOf(id);
    if (!grid.GetCellRect(static_cast<int>(line) + 1, column, &cell)) return false;
    CPoint at(cell.left + dx, cell.CenterPoint().y);
    grid.ClientToScreen(&at);
    return this->ClickAt(grid.GetSafeHwnd(), at);
  }

  // The spread of the menu command `type` built from the option the trader clicked, named as
  // the dialog offers it.
  bool BuildSpread(COptionsChainFrame& frame, UINT type) {
    this->m_dialogs.OnNextDialog([&](CWnd* dialog) {
      screen_input::ClickControl(*this->m_presenter, dialog->GetDlgItem(IDOK)->GetSafeHwnd());
    });
    return screen_input::ChooseMenuCommand(*this->m_presenter, this->m_dialogs, frame.GetSafeHwnd(),
                                           type);
  }

  // The screen point of the chain grid's cell of `line` in the column `id`.
  static CPoint ChainPoint(COptionsChainView& view, std::size_t line, int id) {
    CRect cell;
    view.GetChainGrid()->GetCellRect(static_cast<int>(line) + 1, view.GridColumnOf(id), &cell);
    return ClientToScreenPoint(view.GetChainGrid(), cell.CenterPoint());
  }

  // The spread at `index` sent as the trader sends it: its destination the demo's options
  // exchange and its account `account`, each picked from its cell's list, the spread picked and
  // Send clicked. The order the server received; null when none came.
  const COrderMsg* SendSpread(COcSpreadView& pane, int index, const char* account) {
    CGridCtrl& spreads = *pane.GetSpreadGrid();
    const int row = pane.SpreadRowOf(index);
    const auto cellPoint = [&](int column) {
      CRect cell;
      spreads.GetCellRect(row, column, &cell);
      return ClientToScreenPoint(&spreads, cell.CenterPoint());
    };
    for (const auto& [column, text] : {std::pair{COcSpreadView::kColDest, "CBOE"},
                                       std::pair{COcSpreadView::kColAcct, account}}) {
      const auto* combo = dynamic_cast<CGridCellCombo*>(spreads.GetCell(row, column));
      if (!combo || spreads.GetItemText(row, column) == text) continue;
      const auto& options = combo->GetOptions();
      const auto at = std::find(options.begin(), options.end(), CString(text));
      if (at == options.end()) {
        ADD_FAILURE() << "no " << text << " to pick";
        return nullptr;
      }
      for (int click = 0; click < 2; ++click)
        this->ClickAt(spreads.GetSafeHwnd(), cellPoint(column));
      // The list opens on its first entry.
      for (auto step = options.begin(); step != at; ++step)
        this->Press(CWnd::GetFocus()->GetSafeHwnd(), Qt::Key_Down);
      this->Press(CWnd::GetFocus()->GetSafeHwnd(), Qt::Key_Return);
    }
    this->ClickAt(spreads.GetSafeHwnd(), cellPoint(COcSpreadView::kColName));
    CWnd& send = *pane.GetDlgItem(COcSpreadView::kSendButton);
    if (!this->WaitFor([&] { return send.IsWindowEnabled() != FALSE; })) {
      ADD_FAILURE() << "Send stays greyed";
      return nullptr;
    }
    const std::size_t before = this->m_orderServer->GetOrderMsgs().size();
    this->Click(send.GetSafeHwnd());
    if (!this->WaitFor([&] { return this->m_orderServer->GetOrderMsgs().size() > before; })) {
      ADD_FAILURE() << "nothing sent"
                    << (this->m_dialogs.Boxes().empty()
                            ? ""
                            : ": " + this->m_dialogs.Boxes().back().text.Str());
      return nullptr;
    }
    return &this->m_orderServer->GetOrderMsgs().back();
  }

  std::unique_ptr<CWinApp> m_app;
};
