// Every window of the station on screen: each dialog of the language pack, each document
// template's frame and the main window, opened through the model, shown by the presenter under
// Qt's offscreen platform, saved as a screenshot (into $ORV_SCREENSHOT_DIR, or "screenshots"
// beside the test) and held against the model's own pictures.

#include <QImage>
#include <QWidget>
#include <fstream>
#include <functional>
#include <map>

#include "manager/core/app/BaseDoc.h"
#include "manager/core/app/ZevIdavView.h"
#include "manager/core/cache/ItemInfo.h"
#include "manager/core/cache/OrderServiceHost.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/frame/AcctListFrame.h"
#include "manager/core/frame/GroupRiskFrame.h"
#include "manager/core/frame/TraderListFrame.h"
#include "manager/core/session/ExeReportDlg.h"
#include "manager/core/session/OrderRuleDialogs.h"
#include "manager/core/session/tests/SessionTestSupport.h"
#include "msglib/admin/AcctMsgs.h"
#include "msglib/orders/OrderMsg.h"
#include "platform-qt/Presenter.h"
#include "platform-qt/tests/QtTestSupport.h"
#include "platform/loop/Messaging.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/frames/Dialog.h"
#include "platform/ui/frames/MultiDocTemplate.h"
#include "utility/DateTimeText.h"

namespace {

// The frame of each document template. A template without a window here fails the test, so a
// new window gets its screenshot.
template <typename Frame>
HWND OpenFrame() {
  auto* frame = new Frame;
  return frame->CreateFromTemplate() ? frame->GetSafeHwnd() : nullptr;
}
const std::map<UINT, std::function<HWND()>>& FrameOpeners() {
  static const std::map<UINT, std::function<HWND()>> openers = {
      {CAcctListFrame::kTemplate, OpenFrame<CAcctListFrame>},
      {CTraderListFrame::kTemplate, OpenFrame<CTraderListFrame>},
      {CGroupRiskFrame::kTemplate, OpenFrame<CGroupRiskFrame>},
  };
  return openers;
}

class StationScreens : public SessionTest {
 protected:
  StationScreens() : m_shots(ScreenshotFolder()) {}
  void SetUp() override {
    SessionTest::SetUp();
    EnsureQtApplication();
    CPresenter::Options options;
    options.adoptScreens = false;
    options.installServices = false;
    m_presenter = std::make_unique<CPresenter>(options);
  }
  void TearDown() override {
    m_presenter.reset();
    SessionTest::TearDown();
  }

  // Shows the window, saves its screenshot and checks it against the model.
  void Check(HWND h, const std::string& name, const std::string& title) {
    SCOPED_TRACE(name);
    ASSERT_NE(h, nullptr);
    m_loop->PumpPending();
    CheckedScreenshot(*m_presenter, h, m_shots / (name + ".png"));
    m_index.emplace_back(name, title);
  }

  void WriteIndex() {
    std::ofstream html(m_shots / "index.html");
    html << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Rudorar windows</title>"
            "</head>\n<body style=\"font-family:sans-serif\">\n<h1>Rudorar windows</h1>\n";
    for (const auto& [name, title] : m_index) {
      html << "<h2>" << title << " <small>(" << name << ")</small></h2>\n<img src=\"" << name
           << ".png\" alt=\"" << name << "\">\n";
    }
    html << "</body></html>\n";
  }

  std::filesystem::path m_shots;
  std::unique_ptr<CPresenter> m_presenter;
  std::vector<std::pair<std::string, std::string>> m_index;
};

CString TitleOf(HWND h) {
  CString text;
  CWnd::FromHandle(h)->GetWindowText(text);
  return text;
}

TEST_F(StationScreens, EveryWindowIsShownAsTheModelPaintsIt) {
  CMainFrame& main = MainFrame();
  main.ShowWindow(SW_SHOW);
  // The bars' layout, which the program's first idle time makes.
  main.RecalcLayout();
  Check(main.GetSafeHwnd(), "main-window", "Main window");

  const auto pack = GetResourceModule();
  for (UINT id : pack->DialogIds()) {
    CDialog dialog;
    ASSERT_TRUE(dialog.Create(id, &main)) << "dialog " << id;
    dialog.ShowWindow(SW_SHOW);
    Check(dialog.GetSafeHwnd(), "dialog-" + std::to_string(id),
          TitleOf(dialog.GetSafeHwnd()).Str());
    dialog.DestroyWindow();
  }

  for (UINT id : pack->DocTemplateIds()) {
    // The main window's own, shown above.
    if (id == CMainFrame::kMainMenu) continue;
    auto opener = FrameOpeners().find(id);
    ASSERT_NE(opener, FrameOpeners().end()) << "document template " << id << " has no window here";
    const HWND frame = opener->second();
    Check(frame, "frame-" + std::to_string(id), TitleOf(frame).Str());
    if (IsWindow(frame)) ::SendMessage(frame, WM_CLOSE, 0, 0);
  }
  WriteIndex();
}

TEST_F(StationScreens, TheMainWindowListsTheAccountsWithTheirFigures) {
  struct SAccount {
    const char* name;
    const char* group;
    double real, unrealized, longValue, shortValue;
    int bought, sold;
  };
  const SAccount accounts[] = {
      {"DEMO1", "DESK-A", 1250.5, -310.25, 45200, 0, 1200, 800},
      {"DEMO2", "DESK-A", -842.75, 120, 12500, 6400, 300, 500},
      {"DEMO3", "DESK-B", 0, 0, 0, 0, 0, 0},
      {"HEDGE7", "DESK-B", 15320, 2875.4, 310000, 95000, 15000, 14200},
  };
  CAcctRplyMsg reply;
  reply.LastAcct = "more";
  for (const SAccount& a : accounts) {
    auto item = std::make_unique<CAcctItem>();
    item->Acct = a.name;
    item->GroupId = a.group;
    item->Description = CString("Account ") + a.name;
    reply.Accts.push_back(std::move(item));
  }
  CString last;
  m_global->Cache.Positions().ApplyAccountReply(reply, last);
  for (const SAccount& a : accounts) {
    CItemInfo* row = m_global->Cache.Positions().FindAccountHolder(a.name);
    ASSERT_NE(row, nullptr);
    row->Real = a.real;
    row->Unrealized = a.unrealized;
    row->TotalPnl = a.real + a.unrealized;
    row->LongValue = a.longValue;
    row->ShortValue = a.shortValue;
    row->GrossValue = a.longValue + a.shortValue;
    row->SharesBot = a.bought;
    row->SharesSld = a.sold;
    row->TicketsBot = a.bought / 100;
    row->TicketsSld = a.sold / 100;
  }
  CMultiDocTemplate main(CMainFrame::kMainMenu, RUNTIME_CLASS(CBaseDoc), RUNTIME_CLASS(CMainFrame),
                         RUNTIME_CLASS(CZevIdavView));
  ASSERT_NE(main.OpenDocumentFile(nullptr), nullptr);
  CMainFrame* frame = m_global->GetMainWindow();
  ASSERT_NE(frame, nullptr);
  frame->MoveWindow(CRect(40, 40, 1240, 440));
  ASSERT_NE(frame->GetMainList(), nullptr);
  frame->GetMainList()->Rebuild();
  frame->GetMainList()->OnUpdateTimer();
  Check(frame->GetSafeHwnd(), "main-window-accounts", "Main window with the account list");
  frame->DestroyWindow();
}

TEST_F(StationScreens, TheOrderRuleDialogsAreShownFilledAsATraderSeesThem) {
  CMainFrame& main = MainFrame();
  COrderMsg order;
  order.Instrument = 'E';
  order.Side = 'S';
  order.Qty = 500;
  order.Sym = "IBM";
  order.PriceType = PriceTypes::Lmt;
  order.LmtPrice = 150.25;
  order.Acct = "DEMO1";
  order.Dest = "NYSE";
  order.ExecBroker = "GSCO";
  order.AddReason(MsgReasons::Create);
  auto now = [] { return GetClock().Now(); };
  const auto show = [&](CDialog& dialog, UINT id, const std::string& name) {
    ASSERT_TRUE(dialog.Create(id, &main)) << name;
    dialog.ShowWindow(SW_SHOW);
    Check(dialog.GetSafeHwnd(), name, TitleOf(dialog.GetSafeHwnd()).Str());
    dialog.DestroyWindow();
  };

  CExposureLmtDlg exposure(&order, 21000.01, 21000, SExposureNotice{false, true, false, true},
                           &main);
  show(exposure, CExposureLmtDlg::kTemplate, "order-exposure-limit");
  COpenSellConfirmDlg openSell(&order, &main);
  show(openSell, COpenSellConfirmDlg::kTemplate, "order-open-sell");
  for (bool strict : {false, true}) {
    CPosRulesDlg rule(strict, &main);
    rule.m_message = FormatResText(3314, LoadResText(2821).GetString());
    rule.m_summary = m_global->OrderChecker.FormatOrderSummary(order);
    rule.m_caption = LoadResText(2821) + LoadResText(3315);
    show(rule, strict ? CPosRulesDlg::kStrictTemplate : CPosRulesDlg::kConfirmTemplate,
         strict ? "order-position-rule-strict" : "order-position-rule");
  }
  CNysePlusCfrmDlg exchange(&order, now, &main);
  show(exchange, CNysePlusCfrmDlg::kTemplate, "order-exchange-rules");
  CNysePlusCfrmDlg locate(&order, now, &main);
  locate.m_locate = true;
  locate.m_locateDetails = true;
  locate.m_broker = "LOCB";
  locate.m_qty = 500;
  show(locate, CNysePlusCfrmDlg::kTemplate, "order-locate");
  CNysePlus30SecDlg thirty(&order, DateTimeToText(GetClock().Now() - 12), now, &main);
  show(thirty, CNysePlus30SecDlg::kTemplate, "order-thirty-second-rule");

  CExeReportDlg::SReport refusal;
  refusal.SecondText = LoadResText(3264);
  refusal.MainText = m_global->OrderChecker.FormatOrderSummary(order);
  refusal.Title = LoadResText(3265);
  refusal.IconId = 199;
  refusal.Side = order.Side;
  CExeReportDlg report(&main, refusal, false, now);
  show(report, CExeReportDlg::kTemplate, "order-report");
}

}  // namespace
