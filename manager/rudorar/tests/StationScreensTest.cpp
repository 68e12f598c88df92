// Every window of the station on screen: each dialog of the language pack, each document
// template's frame and the main window, opened through the model, shown by the presenter under
// Qt's offscreen platform, saved as a screenshot (into $ORV_SCREENSHOT_DIR, or "screenshots"
// beside the test) and held against the model's own pictures.

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <tuple>
#include <utility>

#include "guilib/CodeTables.h"
#include "guilib/ControlPaint.h"
#include "guilib/GridCtrl.h"
#include "manager/admin/DestInfoList.h"
#include "manager/core/app/AboutDlg.h"
#include "manager/core/app/BaseDoc.h"
#include "manager/core/cache/ItemInfo.h"
#include "manager/core/cache/OrderServiceHost.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/cache/SpreadInfo.h"
#include "manager/core/frame/AdjNetLiq.h"
#include "manager/core/frame/BorrowListDialogs.h"
#include "manager/core/frame/FilterColumnDlg.h"
#include "manager/core/frame/FirmTableDialogs.h"
#include "manager/risk/GroupRiskWindow.h"
#include "manager/risk/OptionsRiskWindow.h"
#include "manager/core/frame/MgrHilitePg.h"
#include "manager/core/frame/RegistrationTableDlg.h"
#include "manager/core/frame/SymLookupDlg.h"
#include "manager/core/frame/ZevIdavView.h"
#include "manager/core/login/EditPasswordDlg.h"
#include "manager/core/login/LoginConnectionsDlg.h"
#include "manager/core/login/LoginDlg.h"
#include "manager/core/login/LoginProgressDlg.h"
#include "manager/core/login/LoginRejectDlg.h"
#include "manager/core/login/NewPasswordDlg.h"
#include "manager/core/login/ServerInfoDlg.h"
#include "manager/core/session/ExeReportDlg.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/core/session/OrderAttribDlg.h"
#include "manager/core/session/OrderConfirmDlg.h"
#include "manager/core/session/OrderRuleDialogs.h"
#include "manager/core/session/ProfileDlg.h"
#include "manager/core/session/tests/SessionTestSupport.h"
#include "manager/maint/ActLogFrame.h"
#include "manager/maint/ActivityLogView.h"
#include "manager/maint/OrderMaintFrame.h"
#include "manager/maint/OrderMaintView.h"
#include "manager/maint/TradeMaintFrame.h"
#include "manager/maint/TradeMaintView.h"
#include "manager/maint/accounts/AcctListFrame.h"
#include "manager/maint/mail/MailMsgFrame.h"
#include "manager/maint/mail/MailRecipientBar.h"
#include "manager/maint/traders/TraderListFrame.h"
#include "manager/market/AlertLegendDlg.h"
#include "manager/market/SpreadDialogs.h"
#include "manager/market/chain/SpreadPane.h"
#include "manager/market/StockWatchFrame.h"
#include "manager/market/StockWatchView.h"
#include "manager/market/SwColumns.h"
#include "manager/market/activity/AmWindow.h"
#include "manager/market/brokers/BobWindow.h"
#include "manager/market/chain/OptionsChainWindow.h"
#include "manager/market/chart/ChartWindow.h"
#include "manager/market/clock/ClockWindow.h"
#include "manager/market/feeds/RssFeedWindow.h"
#include "manager/market/feeds/SeekingAlphaWindow.h"
#include "manager/market/fundamental/FunDataWindow.h"
#include "manager/market/imbalance/ImbalanceWindow.h"
#include "manager/market/locate/LocateWindow.h"
#include "manager/market/mktstatus/MdxWindow.h"
#include "manager/market/news/NewsWindow.h"
#include "manager/market/scanner/ScannerWindow.h"
#include "manager/market/tas/TasWindow.h"
#include "manager/market/topten/TopTenWindow.h"
#include "manager/market/tradesum/TradeSumWindow.h"
#include "manager/quotes/SwStatusIcons.h"
#include "manager/rudorar/tests/SessionOnScreen.h"
#include "manager/trading/aoe/AoeFrame.h"
#include "manager/trading/carded/CardedTeFrame.h"
#include "manager/trading/history/OrderHistoryFrame.h"
#include "manager/trading/history/OrderHistoryView.h"
#include "manager/trading/hotkeys/HkButtonBarDlg.h"
#include "manager/trading/hotkeys/HotkeyEditors.h"
#include "manager/trading/hotkeys/OeSettingsSheet.h"
#include "manager/trading/ladder/DomeFrame.h"
#include "manager/trading/leveltwo/L2Bars.h"
#include "manager/trading/leveltwo/L2DeskOrders.h"
#include "manager/trading/leveltwo/L2HkButtonBar.h"
#include "manager/trading/leveltwo/L2MakerFilter.h"
#include "manager/trading/leveltwo/L2QuoteBars.h"
#include "manager/trading/leveltwo/L2SettingsPages.h"
#include "manager/trading/leveltwo/LevelTwoFrame.h"
#include "manager/trading/leveltwo/LevelTwoView.h"
#include "manager/trading/leveltwo/MakerDialogs.h"
#include "manager/trading/listoe/LoeFrame.h"
#include "manager/trading/mini/MiniOeFrame.h"
#include "manager/trading/monitor/SingleMonitorFrame.h"
#include "manager/trading/monitor/SingleMonitorView.h"
#include "manager/trading/monitor/TmLegendDlg.h"
#include "manager/trading/monitor/TmPages.h"
#include "manager/trading/monitor/TmQuickChangeDlg.h"
#include "manager/trading/optoe/OptionsOeFrame.h"
#include "manager/trading/positions/PositionSummaryFrame.h"
#include "manager/trading/positions/PositionSummaryView.h"
#include "manager/trading/positions/PsCommRatesDlg.h"
#include "manager/trading/positions/PsPages.h"
#include "manager/trading/settings/BasketPg.h"
#include "manager/trading/settings/DestKeyDlg.h"
#include "manager/trading/settings/LevelTwoPg.h"
#include "manager/trading/settings/OptionsOePg.h"
#include "manager/trading/settings/RoutingDlgs.h"
#include "manager/trading/settings/TabOrderDlg.h"
#include "manager/trading/settings/VurDestPg.h"
#include "manager/trading/settings/VurListingExchPg.h"
#include "manager/trading/swipe/SwipeDestDlg.h"
#include "manager/trading/swipe/SwipeListDlg.h"
#include "manager/trading/ticket/L1Bars.h"
#include "manager/trading/ticket/L1ColumnsDlg.h"
#include "manager/trading/ticket/LevelOneFrame.h"
#include "manager/trading/ticket/LevelOneView.h"
#include "manager/trading/ticket/LevelOneViewEx.h"
#include "manager/trading/ticket/OeSettingsDlg.h"
#include "msglib/admin/AcctMsgs.h"
#include "msglib/admin/LogMsgs.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/Alert2Msg.h"
#include "msglib/marketdata/BookMsgs.h"
#include "msglib/marketdata/LoginMsg.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/marketdata/SymbolMsgs.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderRecordMsgs.h"
#include "msglib/orders/OrderUpdateMsg.h"
#include "msglib/orders/PositionMsgs.h"
#include "msglib/orders/TradeRecordMsgs.h"
#include "msglib/orders/TradeUpdateMsg.h"
#include "platform-qt/Presenter.h"
#include "platform-qt/QtServices.h"
#include "platform-qt/tests/QtTestSupport.h"
#include "platform/loop/Messages.h"
#include "platform/loop/Messaging.h"
#include "platform/profile/Profile.h"
#include "platform/profile/Utf16TextWriter.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/bars/PropertySheet.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/frames/Dialog.h"
#include "platform/ui/frames/MultiDocTemplate.h"
#include "platform/ui/frames/ProgressWnd.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/ListBox.h"
#include "platform/ui/wrappers/ListCtrl.h"
#include "tools/OrderServer.h"
#include "utility/DateTimeText.h"

namespace {

// The frame of each document template. A template without a window here fails the test, so a
// new window gets its screenshot.
template <typename Frame>
HWND OpenFrame() {
  // The frame is allocated with new and nothing here keeps the pointer: the caller gets the window
  // handle alone and later ends the frame by sending it WM_CLOSE. A CreateFromTemplate that fails
  // is passed on as a null handle.
  auto* frame = new Frame;
  return frame->CreateFromTemplate() ? frame->GetSafeHwnd() : nullptr;
}
// Maps a template id to a function that opens its window. Frames that need no more than their own
// creation go through OpenFrame; the others go through the station's own Open calls, so they get
// whatever those calls set up. Where a window depends on a station right or a command-line switch,
// the opener sets it just before the call and leaves it set, so it stays in force for the
// templates opened after it.
const std::map<UINT, std::function<HWND()>>& FrameOpeners() {
  // The map is built at the first call and shared afterwards, so the find and the end of the
  // template test come from the same container. Building it opens nothing: TheGlobal() is reached
  // when an opener runs, which gives it the station of the running test and not that of the first
  // one.
  static const std::map<UINT, std::function<HWND()>> openers = {
      {CAcctListFrame::kTemplate, OpenFrame<CAcctListFrame>},
      {CTraderListFrame::kTemplate, OpenFrame<CTraderListFrame>},
      {CGroupRiskFrame::kTemplate,
       [] {
         CBaseFrame* frame = TheGlobal().OpenGroupRiskWindow();
         return frame ? frame->GetSafeHwnd() : nullptr;
       }},
      {COptionsRiskFrame::kTemplate,
       [] {
         // The options risk window comes with the options right.
         TheGlobal().StationCfg.Features |= 1 << 20;
         // The call comes after the feature bit is set, and the bit is the same one, 20, that the
         // options chain's opener sets further down. With the two lines swapped the window would
         // be asked for before the station has the right to it.
         CBaseFrame* frame = TheGlobal().OpenOptionsRiskWindow();
         return frame ? frame->GetSafeHwnd() : nullptr;
       }},
      {CSingleMonitorFrame::kTemplate, OpenFrame<CSingleMonitorFrame>},
      {COptionsOeFrame::kTemplate, OpenFrame<COptionsOeFrame>},
      {CStockWatchFrame::kTemplate,
       [] {
         CBaseFrame* frame = TheGlobal().OpenStockWatchWindow();
         return frame ? frame->GetSafeHwnd() : nullptr;
       }},
      {CLevelTwoFrame::kTemplate,
       [] {
         CBaseFrame* frame = TheGlobal().OpenLevelTwoWindow();
         return frame ? frame->GetSafeHwnd() : nullptr;
       }},
      {CTasFrame::kTemplate,
       [] {
         CBaseFrame* frame = TheGlobal().OpenTasWindow();
         return frame ? frame->GetSafeHwnd() : nullptr;
       }},
      {CClockFrame::kTemplate,
       [] {
         CBaseFrame* frame = TheGlobal().OpenClockWindow();
         return frame ? frame->GetSafeHwnd() : nullptr;
       }},
      {CFunDataFrame::kTemplate,
       [] {
         CBaseFrame* frame = TheGlobal().OpenFunDataWindow();
         return frame ? frame->GetSafeHwnd() : nullptr;
       }},
      {CTopTenFrame::kTemplate,
       [] {
         CBaseFrame* frame = TheGlobal().OpenTopTenWindow();
         return frame ? frame->GetSafeHwnd() : nullptr;
       }},
      {CScannerFrame::kTemplate,
       [] {
         CBaseFrame* frame = TheGlobal().OpenScannerWindow();
         return frame ? frame->GetSafeHwnd() : nullptr;
       }},
      {CNewsFrame::kTemplate,
       [] {
         CBaseFrame* frame = TheGlobal().OpenNewsWindow();
         return frame ? frame->GetSafeHwnd() : nullptr;
       }},
      {CRssFeedFrame::kTemplate,
       [] {
         CBaseFrame* frame = TheGlobal().OpenRssFeedWindow();
         return frame ? frame->GetSafeHwnd() : nullptr;
       }},
      {CSeekingAlphaFrame::kTemplate,
       [] {
         CBaseFrame* frame = TheGlobal().OpenSeekingAlphaWindow();
         return frame ? frame->GetSafeHwnd() : nullptr;
       }},
      {CImbMonFrame::kTemplate,
       [] {
         CBaseFrame* frame = TheGlobal().OpenImbMonWindow();
         return frame ? frame->GetSafeHwnd() : nullptr;
       }},
      {CMdxFrame::kTemplate,
       [] {
         // The station may show the market status.
         TheGlobal().StationCfg.Features3 |= 1u << 29;
         CBaseFrame* frame = TheGlobal().OpenMdxWindow();
         return frame ? frame->GetSafeHwnd() : nullptr;
       }},
      {CAmFrame::kTemplate,
       [] {
         CBaseFrame* frame = TheGlobal().OpenAmWindow();
         return frame ? frame->GetSafeHwnd() : nullptr;
       }},
      {CLocateFrame::kTemplate,
       [] {
         // The station may borrow shares.
         TheGlobal().StationCfg.Features2 |= 0x80000;
         CBaseFrame* frame = TheGlobal().OpenLocateWindow();
         return frame ? frame->GetSafeHwnd() : nullptr;
       }},
      {CBobFrame::kTemplate,
       [] {
         CBaseFrame* frame = TheGlobal().OpenBobWindow();
         return frame ? frame->GetSafeHwnd() : nullptr;
       }},
      {CTradeSumFrame::kTemplate,
       [] {
         CBaseFrame* frame = TheGlobal().OpenTradeSumWindow();
         return frame ? frame->GetSafeHwnd() : nullptr;
       }},
      {COptionsChainFrame::kTemplate,
       [] {
         // The station may show options.
         TheGlobal().StationCfg.Features |= 1u << 20;
         CBaseFrame* frame = TheGlobal().OpenOptionsChainWindow();
         return frame ? frame->GetSafeHwnd() : nullptr;
       }},
      {CLevelOneFrame::kTemplate,
       [] {
         // Empty arguments open the ticket without a symbol. The level 1 test passes IBM instead
         // and fills the form, so this entry gives the picture of the bare window.
         CBaseFrame* frame = TheGlobal().OpenLevelOneWindow({});
         return frame ? frame->GetSafeHwnd() : nullptr;
       }},
      {CPositionSummaryFrame::kTemplate,
       [] {
         CBaseFrame* frame = TheGlobal().OpenPositionSummaryWindow();
         return frame ? frame->GetSafeHwnd() : nullptr;
       }},
      {COrderHistoryFrame::kTemplate,
       [] {
         CBaseFrame* frame = TheGlobal().OpenOrderHistoryWindow();
         return frame ? frame->GetSafeHwnd() : nullptr;
       }},
      {COrderMaintFrame::kTemplate,
       [] {
         // The same bit, 0x8, goes with the trade maintenance window below, and the tests that
         // open the two windows directly set it as well before their Open call.
         TheGlobal().StationCfg.Features |= 0x8;
         CBaseFrame* frame = TheGlobal().OpenOrderMaintWindow();
         return frame ? frame->GetSafeHwnd() : nullptr;
       }},
      {CActivityLogFrame::kTemplate,
       [] {
         // The second argument picks the kind of log: false is the activity log of this template,
         // while the activity log test passes true to get the notification log from the same call.
         CBaseFrame* frame = TheGlobal().OpenActLogWindow(0, false);
         return frame ? frame->GetSafeHwnd() : nullptr;
       }},
      {CMailMsgFrame::kTemplate,
       [] {
         CBaseFrame* frame = TheGlobal().OpenMailWindow();
         return frame ? frame->GetSafeHwnd() : nullptr;
       }},
      {CTradeMaintFrame::kTemplate,
       [] {
         TheGlobal().StationCfg.Features |= 0x8;
         CBaseFrame* frame = TheGlobal().OpenTradeMaintWindow();
         return frame ? frame->GetSafeHwnd() : nullptr;
       }},
      {CMiniOeFrame::kTemplate,
       [] {
         CBaseFrame* frame = TheGlobal().OpenMiniOeWindow("IBM");
         return frame ? frame->GetSafeHwnd() : nullptr;
       }},
      {CCardedTeFrame::kTemplate,
       [] {
         CBaseFrame* frame = TheGlobal().OpenCardedTeWindow();
         return frame ? frame->GetSafeHwnd() : nullptr;
       }},
      {CDomeFrame::kTemplate,
       [] {
         // Bit 12 is also what the hot-key test sets to get the price ladder's page into the
         // settings sheet, so this window and that page hang on one right.
         TheGlobal().StationCfg.Features |= 1u << 12;
         CBaseFrame* frame = TheGlobal().OpenDomeWindow();
         return frame ? frame->GetSafeHwnd() : nullptr;
       }},
      {CChartFrame::kTemplate,
       [] {
         CBaseFrame* frame = TheGlobal().OpenChartWindow("IBM");
         return frame ? frame->GetSafeHwnd() : nullptr;
       }},
      {CLoeFrame::kTemplate,
       [] {
         // List order entry is a command-line switch and not a feature bit. It is set before the
         // window is asked for, with a side and two symbols to list.
         TheGlobal().CmdLine.ListOE = true;
         CBaseFrame* frame = TheGlobal().OpenLoeWindow("Buy", {"IBM", "MSFT"});
         return frame ? frame->GetSafeHwnd() : nullptr;
       }},
      {CAoeFrame::kTemplate,
       [] {
         // This window is opened by its kind through the general call, with empty arguments, where
         // the entries above have an Open call of their own.
         CBaseFrame* frame = TheGlobal().OpenKindWindow(CAoeFrame::kKind, {});
         return frame ? frame->GetSafeHwnd() : nullptr;
       }},
  };
  return openers;
}

// Saves the first popup menu that shows, then closes it.
class MenuShot : public QObject {
 public:
  explicit MenuShot(std::filesystem::path file) : m_file(std::move(file)) {}
  // Installed on the application object, the filter sees the events of every Qt object of the main
  // thread, so it first narrows them to a QMenu and to its Show event. It returns false on each
  // path: it watches the event and lets it go on to the menu.
  bool eventFilter(QObject* object, QEvent* event) override {
    auto* menu = qobject_cast<QMenu*>(object);
    if (shown || !menu || event->type() != QEvent::Show) return false;
    // Set before the grab, so that events the grab itself causes, which pass through this same
    // filter, cannot start a second picture. It also makes later menus, such as a submenu that
    // opens, leave the saved file alone.
    shown = true;
    // QPixmap's save answers false when the file cannot be written, for instance because the
    // folder is missing. The result is kept in a member because a filter has no caller to tell;
    // CheckMenu turns it into a test failure.
    saved = menu->grab().save(QString::fromStdString(m_file.string()));
    // A zero timer fires once control is back in an event loop, so the menu is closed after its
    // Show event has been dealt with and not in the middle of it. The menu is the timer's context
    // object: if it is destroyed first, the close is dropped and no dead pointer is used.
    QTimer::singleShot(0, menu, &QMenu::close);
    return false;
  }
  // The two flags tell two failures apart for CheckMenu: no menu came up at all, or one came up
  // and its picture could not be saved.
  bool shown = false;
  bool saved = false;

 private:
  std::filesystem::path m_file;
};

// The fixture gives the tests one way to take a picture. Check does it for a window and CheckMenu
// for a popup menu; both name the file after the picture and add the name and title to m_index,
// from which WriteIndex makes the page. Googletest builds a new fixture object for each test, so
// m_index starts empty every time.
class StationScreens : public SessionOnScreen {
 protected:
  StationScreens() : m_shots(ScreenshotFolder()) {}

  // Shows the window, saves its screenshot and checks it against the model.
  void Check(HWND h, const std::string& name, const std::string& title) {
    SCOPED_TRACE(name);
    // A fatal assertion in a helper leaves the helper and not the test. A null handle therefore
    // costs this one picture and its index entry, and the test goes on, which is why some callers
    // assert on the window themselves before they use it.
    ASSERT_NE(h, nullptr);
    // Messages still waiting, such as paints and layout work posted by the calls just made, are
    // handled before the picture is taken. Code that must not have messages served in between
    // calls CheckedScreenshot itself, as the order loading at the end of the monitor test does.
    m_loop->PumpPending();
    CheckedScreenshot(*m_presenter, h, m_shots / (name + ".png"));
    m_index.emplace_back(name, title);
  }

  // Opens a popup menu with the desktop's menus and saves its picture; the menu is dismissed.
  // The picture is taken as the menu shows: a poll while it is open could come only after
  // something the session loop handled in the meantime had closed it.
  void CheckMenu(const std::string& name, const std::string& title,
                 const std::function<void()>& open) {
    SCOPED_TRACE(name);
    CQtDialogService desktop(*m_presenter, m_presenter->Bridge());
    // The tests normally run with the scripted service m_dialogs, which has no real menu on
    // screen. The desktop service takes its place while the menu is open. It is a local object, so
    // the old service has to be put back before this function returns.
    SetDialogService(&desktop);
    MenuShot shot(m_shots / (name + ".png"));
    // The filter must be in place before open() runs, because the Show event it waits for comes
    // during that call. The menu is closed by the filter's timer, and this is what lets a blocking
    // TrackPopupMenu return.
    qApp->installEventFilter(&shot);
    open();
    // Reached even when an assertion inside open() fails, since that leaves only the callable. The
    // filter and the desktop service, both locals here, are thus taken out of use before they go
    // out of scope.
    qApp->removeEventFilter(&shot);
    SetDialogService(&m_dialogs);
    EXPECT_TRUE(shot.shown) << "no menu showed";
    EXPECT_TRUE(shot.saved);
    m_index.emplace_back(name, title);
  }

  // Writes a page with a heading and an image for each picture, in the order they were taken. The
  // image source is the bare file name, so the page works as long as it stays in the folder of the
  // pictures.
  void WriteIndex() {
    // Opening the stream truncates an index that is already there, so the page lists the pictures
    // gathered by the test that writes it.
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
  // Pairs of file name without extension and title for the reader, in the order the pictures were
  // taken. The few pictures that bypass Check, such as the quick-change box, are added by hand.
  std::vector<std::pair<std::string, std::string>> m_index;
};

// Needs the handle of a live window, so callers take the title before they destroy the dialog.
CString TitleOf(HWND h) {
  CString text;
  CWnd::FromHandle(h)->GetWindowText(text);
  return text;
}

// The ids come from the resource pack and not from a list here, so a dialog or template added to
// the pack is covered without touching the loops. The dialogs are made from their bare templates
// by a plain CDialog, without the classes that would fill them; the tests below show the filled
// versions.
TEST_F(StationScreens, EveryWindowIsShownAsTheModelPaintsIt) {
  CMainFrame& main = MainFrame();
  main.ShowWindow(SW_SHOW);
  // The bars' layout, which the program's first idle time makes.
  main.RecalcLayout();
  Check(main.GetSafeHwnd(), "main-window", "Main window");

  const auto pack = GetResourceModule();
  for (UINT id : pack->DialogIds()) {
    CDialog dialog;
    // A modeless Create is used, so the call returns with the dialog on screen and the loop keeps
    // control. A template that cannot be created ends the whole test, with its id in the message.
    ASSERT_TRUE(dialog.Create(id, &main)) << "dialog " << id;
    dialog.ShowWindow(SW_SHOW);
    // The level 2 hot-key bar is only buttons that its window would place, colour and show;
    // on this station the window keeps it hidden, so it has no picture of its own. The desk bar
    // is one list that fills it, with nothing of the bar's own to compare: its picture is taken
    // inside the level 2 window. The messenger's recipient bar is all drawn controls over a
    // bare background, so it too is compared inside its window. The monitor's quick-change box
    // is one line that its opener sizes to the text: its picture is taken open over an order.
    // The clock's form is an empty page that its view fills with the clocks. The chart's bar is
    // buttons and lists edge to edge: it is compared inside the chart window. The options
    // chain's spread form is buttons over the grid its view makes: compared inside the chain.
    if (id != CL2HkButtonBar::kTemplate && id != CL2DeskBar::kTemplate &&
        id != CMailRecipientDlgBar::kTemplate && id != CTmQuickChangeDlg::kTemplate &&
        id != CClockView::kTemplate && id != CChartBar::kTemplate &&
        id != COcSpreadView::kFormTemplate) {
      Check(dialog.GetSafeHwnd(), "dialog-" + std::to_string(id),
            TitleOf(dialog.GetSafeHwnd()).Str());
    }
    // This runs for the dialogs left out above as well: they too are created, shown and destroyed,
    // so a template that cannot be built still fails the test although it has no picture.
    dialog.DestroyWindow();
  }

  for (UINT id : pack->DocTemplateIds()) {
    // The main window's own, shown above.
    if (id == CMainFrame::kMainMenu) continue;
    auto opener = FrameOpeners().find(id);
    ASSERT_NE(opener, FrameOpeners().end()) << "document template " << id << " has no window here";
    // The window opens here, at the call, with the main window already up. Openers that set
    // station rights do so now, which means the order of the template ids decides which rights are
    // already set for a later window.
    const HWND frame = opener->second();
    Check(frame, "frame-" + std::to_string(id), TitleOf(frame).Str());
    // The frame is closed by WM_CLOSE, so it goes through its own closing code, unlike the dialogs
    // above, which are destroyed directly. The message is sent and not posted, so the closing code
    // has run before the next template opens. IsWindow skips a frame that is no longer there.
    if (IsWindow(frame)) ::SendMessage(frame, WM_CLOSE, 0, 0);
  }
  WriteIndex();
}

// The accounts enter the cache through an account reply, as a server's answer would bring them,
// and the figures are then written onto the cached rows by hand. Only after that is the main
// window opened, by a document template with its real view, so the list is built from rows that
// are already complete.
TEST_F(StationScreens, TheMainWindowListsTheAccountsWithTheirFigures) {
  struct SAccount {
    const char* name;
    const char* group;
    double real, unrealized, longValue, shortValue;
    int bought, sold;
  };
  // The columns are realized, unrealized, long value, short value, shares bought and shares sold.
  // DEMO3 has zeros throughout, so the list also shows an account without activity, and DEMO2 has
  // a loss next to DEMO1's profit.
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
  // The call makes the rows the next loop looks up, so it has to come first. The second argument
  // is there because the call wants it; the test reads nothing from it.
  m_global->Cache.Positions().ApplyAccountReply(reply, last);
  for (const SAccount& a : accounts) {
    CItemInfo* row = m_global->Cache.Positions().FindAccountHolder(a.name);
    ASSERT_NE(row, nullptr);
    row->Real = a.real;
    row->Unrealized = a.unrealized;
    // The sums are worked out here and not in the table, so the totals agree with their parts.
    // DEMO1 gets 1250.5 - 310.25 = 940.25, and DEMO2 gets -842.75 + 120 = -722.75 with a gross
    // value of 12500 + 6400 = 18900.
    row->TotalPnl = a.real + a.unrealized;
    row->LongValue = a.longValue;
    row->ShortValue = a.shortValue;
    row->GrossValue = a.longValue + a.shortValue;
    row->SharesBot = a.bought;
    row->SharesSld = a.sold;
    // One ticket for each hundred shares, in whole numbers: DEMO1's 1200 bought and 800 sold make
    // 12 and 8 tickets, HEDGE7's 15000 and 14200 make 150 and 142.
    row->TicketsBot = a.bought / 100;
    row->TicketsSld = a.sold / 100;
  }
  CMultiDocTemplate main(CMainFrame::kMainMenu, RUNTIME_CLASS(CBaseDoc), RUNTIME_CLASS(CMainFrame),
                         RUNTIME_CLASS(CZevIdavView));
  // A null file name asks for a new, empty document. Opening it creates the frame and the view
  // together, and the frame is then found through GetMainWindow.
  ASSERT_NE(main.OpenDocumentFile(nullptr), nullptr);
  CMainFrame* frame = m_global->GetMainWindow();
  ASSERT_NE(frame, nullptr);
  frame->MoveWindow(CRect(40, 40, 1240, 440));
  ASSERT_NE(frame->GetMainList(), nullptr);
  // The list is built and brought up to date by direct calls instead of waiting for its timer, so
  // the picture does not depend on how much time has passed.
  frame->GetMainList()->Rebuild();
  frame->GetMainList()->OnUpdateTimer();
  Check(frame->GetSafeHwnd(), "main-window-accounts", "Main window with the account list");
  // The frame goes before the local template that made it, which is destroyed at the end of this
  // scope.
  frame->DestroyWindow();
}

// One long scene on a single monitor window, in which each part builds on the state left by the
// one before: five orders, the quick-change box and the row menu on the IBM order, the trade list,
// legends, settings, one order's history and finally a mass load. Moving a part means checking
// which list is chosen and which row is selected when it starts.
TEST_F(StationScreens, TheMonitorListsOrdersInTheirStatesAndATrade) {
  for (const char* name : {"DEMO1", "HEDGE7"}) {
    auto acct = std::make_unique<CAcctItem>();
    acct->Acct = name;
    acct->GroupId = "DESK-A";
    // The accounts are put straight into the cache's map, without a reply message. The orders and
    // the trade below carry these account names.
    m_global->Cache.GetAccounts()[name] = std::move(acct);
  }
  struct SOrder {
    int id;
    const char* sym;
    char side;
    int qty, leaves, executed;
    double price, average;
    int status;
    const char* acct;
    const char* dest;
    const char* time;
  };
  // Quantities fit together within a row: MSFT's 1200 are 700 open and 500 executed, and the trade
  // and the history lines below use the same 500 at 420.10. BRK B has nothing open and nothing
  // executed, so it shows an order that ended without a fill.
  const SOrder orders[] = {
      {1001, "IBM", 'B', 500, 500, 0, 150.25, 0, 13, "DEMO1", "ARCA", "093012"},
      {1002, "MSFT", 'S', 1200, 700, 500, 420.1, 420.1, 10, "DEMO1", "NSDQ", "093540"},
      {1003, "AAPL", 'T', 300, 0, 300, 228.75, 228.74, 5, "HEDGE7", "ARCA", "094103"},
      {1004, "BRK B", 'B', 25000, 0, 0, 455.5, 0, 8, "HEDGE7", "NYSE", "094455"},
      {1005, "TSLA", 'S', 100, 100, 0, 251.3, 0, 1, "DEMO1", "ARCA", "095002"},
  };
  // Order and trade times are the date followed by six digits of time. The current date is used,
  // so the orders count as today's whenever the test runs.
  const CString today = GetCurrentDateText();
  for (const SOrder& o : orders) {
    COrderUpdateMsg msg;
    msg.RecordId = o.id;
    msg.Sym = o.sym;
    msg.Side = o.side;
    msg.Qty = o.qty;
    msg.LvsQty = o.leaves;
    msg.CumExecQty = o.executed;
    msg.LmtPrice = o.price;
    msg.AvgExecPrice = o.average;
    msg.PriceType = static_cast<int>(PriceTypes::Lmt);
    msg.Tif = 'D';
    msg.Status = o.status;
    msg.Acct = o.acct;
    msg.Dest = o.dest;
    msg.OrderTime = msg.UpdateTime = today + o.time;
    m_global->Cache.UpdateOrder(&msg, 'E');
  }
  CTradeUpdateMsg trade;
  trade.RecordId = 7001;
  // This ties the trade to the MSFT order above. Its 500 shares at 420.1 are the executed quantity
  // and average price that order already carries.
  trade.OrderRecordId = 1002;
  trade.Sym = "MSFT";
  trade.Side = 'S';
  trade.Qty = 500;
  trade.ExecPrice = 420.1;
  trade.Acct = "DEMO1";
  trade.Dest = "NSDQ";
  trade.TradeTime = today + "093541";
  trade.Instrument = 'E';
  m_global->Cache.UpdateTrade(&trade);

  // The window opens after the cache is filled, so its five rows come from reading the cache and
  // not from update messages. The count asserted below must follow the table of orders.
  CSingleMonitorFrame* frame = CSingleMonitorFrame::Open({});
  ASSERT_NE(frame, nullptr);
  frame->MoveWindow(CRect(40, 40, 1000, 330));
  CSingleMonitorView* view = frame->GetView();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->GetListCtrl().GetItemCount(), 5);
  Check(frame->GetSafeHwnd(), "monitor-all-orders", "Order monitor: all orders");
  // The quick-change box over the IBM order, stepped once up in price and quantity.
  m_global->StationCfg.Features4 = 0x40000000;
  // The two steps give the text expected below: 500 + 100 = 600 shares and 150.25 + 0.01 = 150.26.
  // Changing a step or the IBM order means changing that text too.
  m_global->Settings.VurGeneral.QtyInc = 100;
  m_global->Settings.VurGeneral.PriceInc = 0.01;
  CListCtrl& list = view->GetListCtrl();
  // The order is found by its record id and then turned into a list index, since the place of a
  // row depends on the list's sorting and not on the order of the table.
  const int ibm = view->FindItemOf(view->FindOrderRow(1001));
  ASSERT_GE(ibm, 0);
  // Whatever the list had selected is cleared first, so that IBM's row is the single selected one
  // when the box and the row menu act on the selection. The assertion after it holds the test to
  // that.
  for (int i = 0; i < list.GetItemCount(); ++i) list.SetItemState(i, 0, LVIS_SELECTED);
  list.SetItemState(ibm, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  list.SetSelectionMark(ibm);
  ASSERT_EQ(list.GetSelectedCount(), 1u);
  bool boxShown = false;
  // The script has to be registered before QuickChange, because it runs while that call has the
  // box open. A wrong type leaves the script at the assertion with boxShown still false, so the
  // check after QuickChange fails too and does not pass unnoticed.
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto* box = dynamic_cast<CTmQuickChangeDlg*>(dialog);
    ASSERT_NE(box, nullptr);
    box->Step(VK_UP);
    box->Step(VK_RIGHT);
    boxShown = true;
    // Too small a box for the colour sampling of Check: the picture alone.
    m_loop->PumpPending();
    const QImage shot = m_presenter->Screenshot(box->GetSafeHwnd());
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QString::fromStdString((m_shots / "monitor-quick-change.png").string())));
    // The picture did not go through Check, so its entry for the index page is added by hand.
    m_index.emplace_back("monitor-quick-change", "Order monitor: quick change box");
    CString text;
    box->GetDlgItemText(CTmQuickChangeDlg::kTextId, text);
    EXPECT_EQ(text, "600 @ 150.26");
    // Ends the box's modal run, which lets QuickChange return to the test.
    box->EndDialog(IDCANCEL);
  });
  view->QuickChange();
  EXPECT_TRUE(boxShown);
  // The row menu of that order, as the desktop shows it.
  CheckMenu("monitor-row-menu", "Order monitor: row menu of an open order",
            [&] { view->ShowRowMenu(CPoint(120, 120)); });
  // The row menu above still needed IBM's row selected, so the selection is taken back only now,
  // ahead of the picture of the trades.
  list.SetItemState(ibm, 0, LVIS_SELECTED | LVIS_FOCUSED);
  // The same view and list control now show the trades. The earlier list index of the IBM order
  // means nothing from here on, and the single row is the trade loaded above.
  view->SelectList(CSingleMonitorView::kTrade);
  m_loop->PumpPending();
  ASSERT_EQ(view->GetListCtrl().GetItemCount(), 1);
  Check(frame->GetSafeHwnd(), "monitor-trades", "Order monitor: trades");
  // The legends of the attribute letters.
  frame->SendMessage(WM_COMMAND, CSingleMonitorFrame::kCmdOrderLegend);
  frame->SendMessage(WM_COMMAND, CSingleMonitorFrame::kCmdTradeLegend);
  ASSERT_NE(frame->GetLegend(false), nullptr);
  ASSERT_NE(frame->GetLegend(true), nullptr);
  Check(frame->GetLegend(false)->GetSafeHwnd(), "monitor-order-legend",
        "Order monitor: order attribute letters");
  Check(frame->GetLegend(true)->GetSafeHwnd(), "monitor-trade-legend",
        "Order monitor: trade attribute letters");
  // The general settings page as the monitor fills it.
  CTmGeneralPage general;
  general.colorPartial = 1;
  general.orangeCxl = 1;
  general.tradeSound = 1;
  general.theme = 9;
  general.soundPath = "C:\\Sounds\\fill.wav";
  general.partialSoundPath = "C:\\Sounds\\partial.wav";
  // The flag follows the result of GetLogFont, so the page is told of a list font only when the
  // view's font could be read into listFont.
  general.hasListFont = FontOf(*view)->GetLogFont(&general.listFont) != 0;
  ASSERT_TRUE(general.Create(CTmGeneralPage::kTemplate, &MainFrame()));
  general.ShowWindow(SW_SHOW);
  Check(general.GetSafeHwnd(), "monitor-settings-general", "Order monitor: general settings");
  general.DestroyWindow();

  // The history of the partly filled MSFT order, as the server answers for it.
  view->SelectList(CSingleMonitorView::kAll);
  m_loop->PumpPending();
  SWindowArgs args;
  // The window is opened for record 1002, and the reply built below carries the same number in
  // each of its lines.
  args.numbers = {1002};
  args.instrument = 'E';
  auto* history = dynamic_cast<COrderHistoryFrame*>(m_global->OpenOrderHistoryWindow(args));
  ASSERT_NE(history, nullptr);
  history->MoveWindow(CRect(60, 60, 700, 260));
  // The answer is made here and given directly to the view, so nothing has to arrive from a
  // server. Its lines tell one story with the order table: 1200 accepted, 500 sold, 1200 - 500 =
  // 700 left open.
  CLogListRplyMsg reply;
  const std::pair<const char*, const char*> lines[] = {
      {"093540", "Accepted S 1200 MSFT @ 420.10 NSDQ"},
      {"093541", "Sold 500 MSFT @ 420.10"},
      {"093541", "Partially filled S 1200 MSFT @ 420.10 NSDQ: 700 open"}};
  for (const auto& [time, text] : lines) {
    auto item = std::make_unique<CLogItem>();
    item->Time = today + time;
    item->LogMsg = text;
    item->OrderRecordId = 1002;
    reply.AddLogItem(std::move(item));
  }
  ASSERT_NE(history->GetView(), nullptr);
  history->GetView()->ShowHistory(reply);
  Check(history->GetSafeHwnd(), "order-history", "Order history of one order");
  history->GetView()->SendMessage(WM_COMMAND, 32885, 0);
  Check(history->GetSafeHwnd(), "order-history-light", "Order history, light colours");
  history->DestroyWindow();

  // A load of many orders shows how far it is; the picture is taken at its first step, without
  // serving other messages, as the load itself paints it.
  for (int id = 20000; id < 20000 + CSingleMonitorView::kLoadProgressRows + 1000; ++id) {
    COrderUpdateMsg msg;
    msg.RecordId = id;
    msg.Sym = "IBM";
    msg.Side = 'B';
    msg.Qty = msg.LvsQty = 100;
    msg.Acct = "DEMO1";
    msg.OrderTime = msg.UpdateTime = today + "100000";
    m_global->Cache.UpdateOrder(&msg, 'E');
  }
  bool shot = false;
  // The hook may be called at many steps, and the flag lets the first one through. It uses
  // CheckedScreenshot and not Check, because Check would serve waiting messages in the middle of
  // the load. The flag is captured by reference, so the frame must be gone before this scope ends,
  // as it is below.
  view->SetLoadProgressHook([&](CProgressWnd& progress) {
    if (shot) return;
    shot = true;
    CheckedScreenshot(*m_presenter, progress.GetSafeHwnd(), m_shots / "monitor-loading.png");
    m_index.emplace_back("monitor-loading", "Order monitor: loading many orders");
  });
  // Dropping the rows first makes the next SelectList load the orders afresh, and that load is
  // what calls the hook. The expectation after it fails if the load never showed its progress.
  view->ClearOrderRows();
  view->SelectList(CSingleMonitorView::kAll);
  EXPECT_TRUE(shot);
  frame->DestroyWindow();
}

// One symbol's starting quote. The class letter '*' stands for a plain symbol; BRK with 'B' is the
// counterpart of the line BRK.B typed into the list, so symbol and class travel apart in messages
// and together in the typed text.
struct SWatchSnapshot {
  const char* sym;
  char shareClass;
  double last, close, high, low;
  int volume;
};

// The quotes take the same road as in a session: into the cache first, then to the frame, and onto
// the screen with a timer call made by hand. The test then compares a partial repaint with a full
// one pixel by pixel, and goes on to the settings, the menus, the spread dialogs and the icon
// legend.
TEST_F(StationScreens, TheStockWatchShowsLiveFiguresSpreadsTextAndTicks) {
  // The file must be written before LoadSpreadNames reads it, and the spread's row below is
  // entered by the name at the start of the first line, IBM:MSFT.
  ASSERT_TRUE(WriteUtf16TextFile(CSpreadInfo::kSpreadsFile,
                                 {"IBM:MSFT,IBM,MSFT,2,2,0,0,0,2,0.000000,1.000000,1.000000",
                                  "GS:JPM,GS,JPM,2,2,3,1,2,0,100.000000,1.000000,2.000000"}));
  m_global->Cache.LoadSpreadNames();
  m_global->Settings.General.Precision = 2;
  MainFrame();
  auto* frame = dynamic_cast<CStockWatchFrame*>(m_global->OpenStockWatchWindow());
  ASSERT_NE(frame, nullptr);
  frame->MoveWindow(CRect(30, 30, 830, 330));
  CStockWatchView& view = *frame->GetView();
  // The rows are numbered from 0 as entered: the title, IBM, MSFT, AAPL and the spread as row 4,
  // which the checks below use by number. A leading star makes a title line and is not part of its
  // text, so row 0 reads Technology.
  for (const char* line : {"*Technology", "IBM", "MSFT", "AAPL", "IBM:MSFT"}) {
    view.AddEnteredRow(line);
  }
  view.InsertRow(CSwRow(), true, -1);
  for (const char* line : {"*Financials", "JPM", "BRK.B", "GS"}) view.AddEnteredRow(line);

  const SWatchSnapshot snapshots[] = {
      {"IBM", '*', 187.42, 185.10, 188.00, 184.95, 3184500},
      {"MSFT", '*', 402.15, 404.80, 405.20, 400.75, 18452300},
      {"AAPL", '*', 193.60, 193.60, 194.25, 192.10, 52311800},
      {"JPM", '*', 171.05, 169.40, 171.80, 168.90, 8421000},
      {"BRK", 'B', 362.88, 363.50, 364.10, 361.20, 2987400},
      {"GS", '*', 384.20, 380.15, 385.00, 379.60, 1875200},
  };
  // Each symbol gets a reply of its own. Bid and ask lie 2 cents under and 3 cents over the last
  // price, so IBM at 187.42 is quoted 187.40 to 187.45.
  for (const SWatchSnapshot& s : snapshots) {
    CQuoteRplyMsg reply;
    reply.Level = 1;
    auto item = std::make_unique<CQuoteItem>();
    item->Sym = s.sym;
    item->MarketLetter = s.shareClass;
    item->LastPrice = s.last;
    item->LastSize = 200;
    item->BidPrice = s.last - 0.02;
    item->AskPrice = s.last + 0.03;
    item->BidSize = 900;
    item->AskSize = 1200;
    item->HighPrice = s.high;
    item->LowPrice = s.low;
    item->OpenPrice = s.close + 0.5;
    item->ClosePrice = s.close;
    item->Volume = s.volume;
    // The presence bits say which of the price fields the item really carries, so a field filled
    // above needs its bit here as well.
    item->Presence[0] = CQuoteItem::kHasLast | CQuoteItem::kHasBid | CQuoteItem::kHasAsk |
                        CQuoteItem::kHasOpen | CQuoteItem::kHasHigh | CQuoteItem::kHasLow |
                        CQuoteItem::kHasClose;
    reply.AddQuoteItem(std::move(item));
    // The cache takes the reply before the frame sees it, so the quote record is up to date when
    // the window handles the same message.
    m_global->Cache.LoadQuoteList(&reply, nullptr);
    frame->OnReplyMsg(&reply);
  }
  // A few trades and quote ticks fill the tick histories; the last ones are the highlights.
  const char ticks[] = {'+', '-', '+', 'U', 'D', '+', 'U'};
  for (int i = 0; i < 7; ++i) {
    for (const SWatchSnapshot& s : snapshots) {
      // BRK is passed over: the tick below is addressed to the plain symbol, with '*' as its
      // market letter, and that would not be the class B share.
      if (s.shareClass != '*') continue;
      CQuoteMsg q;
      q.Sym = s.sym;
      q.Object = CString(s.sym) + "@*";
      q.MarketLetter = '*';
      // A rising sign means up for a symbol above its close and down for the others, so the rows
      // do not move alike. At the first '+', IBM (187.42 against a close of 185.10) goes up and
      // MSFT (402.15 against 404.80) goes down. AAPL, equal to its close, counts with the falling
      // ones.
      const bool up = (ticks[i] == '+' || ticks[i] == 'U') == (s.last > s.close);
      // The steps grow with the loop. At the last one, 'U' with i = 6, IBM trades 700 shares at
      // 187.42 + 0.07 = 187.49 with a quote of 187.48 to 187.50, while MSFT is down to 402.08.
      q.LastPrice = s.last + (up ? 0.01 : -0.01) * (i + 1);
      q.LastSize = 100 * (i + 1);
      q.LastTick = up ? '+' : '-';
      q.BidPrice = q.LastPrice - 0.01;
      q.BidTick = up ? 'U' : 'D';
      q.AskPrice = q.LastPrice + 0.01;
      q.AskTick = up ? 'U' : 'D';
      q.Presence[0] = CQuoteMsg::kHasLast | CQuoteMsg::kHasBid | CQuoteMsg::kHasAsk;
      // ApplyQuote stores the tick and returns the symbol's record, which the frame gets together
      // with the message. The two calls therefore have to stay in this order.
      CQuoteInfo* record = m_global->Cache.ApplyQuote(&q);
      frame->OnUpdateMsg(&q, record);
    }
  }
  // Updates are queued by row and painted by this timer. Calling it by hand puts the collected
  // changes on the screen at a known moment.
  frame->OnFastTimer2();
  // The spread row shows the legs' spread, the text lines their titles.
  EXPECT_FALSE(view.GetCellText(*view.GetRow(4), swcol::kLast).IsEmpty());
  EXPECT_EQ(view.GetCellText(*view.GetRow(0), swcol::kSymbol), "Technology");

  Check(frame->GetSafeHwnd(), "stock-watch-rows", "Stock watch with live rows");

  // Two rows far apart change and only they are painted again: the rows between them keep
  // their picture, as a paint of the whole window shows it.
  const QImage before = m_presenter->Screenshot(frame->GetSafeHwnd());
  for (const char* sym : {"AAPL", "GS"}) {
    CQuoteMsg q;
    q.Sym = sym;
    q.Object = CString(sym) + "@*";
    q.MarketLetter = '*';
    q.LastPrice = 200.5;
    q.LastTick = '+';
    q.Presence[0] = CQuoteMsg::kHasLast;
    CQuoteInfo* record = m_global->Cache.ApplyQuote(&q);
    frame->OnUpdateMsg(&q, record);
  }
  // Two and not three: the list's one spread row has IBM and MSFT as legs, so quotes for AAPL and
  // GS leave it out of the queue.
  ASSERT_EQ(view.QueuedCount(), 2);
  frame->OnFastTimer2();
  // Taken after the queued rows were painted and before the forced repaint below, which would hide
  // any mistake of the partial paint.
  const QImage partial = m_presenter->Screenshot(frame->GetSafeHwnd());
  EXPECT_NE(partial, before);
  // These flags mark the window and its children as invalid and paint them before the call
  // returns, so the next picture shows a complete repaint of the same data.
  frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  const QImage whole = m_presenter->Screenshot(frame->GetSafeHwnd());
  ASSERT_EQ(partial.size(), whole.size());
  int differ = 0;
  int firstRow = -1;
  for (int y = 0; y < whole.height(); ++y) {
    for (int x = 0; x < whole.width(); ++x) {
      if (partial.pixel(x, y) == whole.pixel(x, y)) continue;
      ++differ;
      // The first differing picture line tells whereabouts on the window the two paints part,
      // which a bare count would not.
      if (firstRow < 0) firstRow = y;
    }
  }
  EXPECT_EQ(differ, 0) << "first differing line " << firstRow;
  // The partial picture is written only when the two differ, and it is kept out of the index page.
  if (differ) partial.save(QString::fromStdString((m_shots / "stock-watch-partial.png").string()));

  // Its settings sheet, each page as the window fills it.
  m_dialogs.OnNextDialog([this](CWnd* dialog) {
    auto* sheet = static_cast<CPropertySheet*>(dialog);
    // Its modal run has only begun: nothing of it was painted yet.
    sheet->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Check(sheet->GetSafeHwnd(), "stock-watch-settings-general", "Stock watch settings: general");
    sheet->SetActivePage(1);
    Check(sheet->GetSafeHwnd(), "stock-watch-settings-misc",
          "Stock watch settings: highlights and actions");
    // Closing the sheet from inside the script ends its modal run. Without it the SendMessage that
    // opened the sheet would not come back.
    sheet->SendMessage(WM_COMMAND, IDCANCEL, 0);
  });
  view.SendMessage(WM_COMMAND, CStockWatchView::kCmdSettings, 0);

  // The header menu, and the list's menu with the header hidden, as the desktop shows them.
  CheckMenu("stock-watch-header-menu", "Stock watch: header menu",
            [&] { view.ShowHeaderMenu(CPoint(80, 80)); });
  // The command toggles the heading. It is sent again after the list menu's picture, so the header
  // is back for what follows.
  view.SendMessage(WM_COMMAND, CStockWatchView::kCmdToggleHeader, 0);
  CheckMenu("stock-watch-list-menu", "Stock watch: list menu without the header",
            [&] { view.ShowContextMenu(CPoint(80, 80)); });
  view.SendMessage(WM_COMMAND, CStockWatchView::kCmdToggleHeader, 0);

  // The spread list with the file's spreads, the editor of a new one and its name.
  const auto paint = [](CWnd* dialog) {
    dialog->SendMessage(WM_KICKIDLE, 0, 0);
    dialog->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  };
  // The scripts are nested as the dialogs are: list, editor, name. Each inner script is registered
  // just before the command that opens its dialog, so it is the next one in line. Each dialog is
  // cancelled by its own script, innermost first, and every SendMessage returns once the dialog it
  // opened has closed.
  m_dialogs.OnNextDialog([this, paint](CWnd* list) {
    auto& items = *static_cast<CListCtrl*>(list->GetDlgItem(CSpreadListDlg::kList));
    items.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    items.SetSelectionMark(1);
    paint(list);
    Check(list->GetSafeHwnd(), "spread-list", "Spread list");
    m_dialogs.OnNextDialog([this, paint](CWnd* editor) {
      editor->SetDlgItemText(CSpreadDlg::kLeg1Sym, "AAPL");
      editor->SetDlgItemText(CSpreadDlg::kLeg2Sym, "MSFT");
      static_cast<CComboBox*>(editor->GetDlgItem(CSpreadDlg::kLeg2Op))->SetCurSel(2);
      editor->SetDlgItemText(CSpreadDlg::kK2, "0.5");
      paint(editor);
      Check(editor->GetSafeHwnd(), "spread-editor", "New spread");
      m_dialogs.OnNextDialog([this, paint](CWnd* name) {
        paint(name);
        Check(name->GetSafeHwnd(), "spread-name", "Spread name");
        name->SendMessage(WM_COMMAND, IDCANCEL, 0);
      });
      editor->SendMessage(WM_COMMAND, CSpreadDlg::kNameButton, 0);
      editor->SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    list->SendMessage(WM_COMMAND, CSpreadListDlg::kAdd, 0);
    list->SendMessage(WM_COMMAND, IDCANCEL, 0);
  });
  MainFrame().SendMessage(WM_COMMAND, CMainFrame::kCmdSpreadList, 0);

  // Unlike the spread dialogs, the legend stays open when the command returns, so it is pictured
  // from the test itself and closed afterwards without a script.
  frame->SendMessage(WM_COMMAND, CStockWatchFrame::kCmdAlertLegend, 0);
  ASSERT_NE(frame->GetAlertLegend(), nullptr);
  Check(frame->GetAlertLegend()->GetSafeHwnd(), "stock-watch-icon-legend", "Status icon legend");
  frame->GetAlertLegend()->SendMessage(WM_COMMAND, IDCANCEL, 0);
}

// Figures from three sources meet in one row here: the quote with its extra numbers, the account's
// position and an exchange imbalance. All three are put into the cache before the window opens;
// the rows are then entered, fed from the cache and marked as changed for their positions.
TEST_F(StationScreens, TheStockWatchShowsTheMarketsFiguresAndThePositionsResults) {
  CAcctRplyMsg accounts;
  auto account = std::make_unique<CAcctItem>();
  account->Acct = "DEMO1";
  accounts.Accts.push_back(std::move(account));
  CString lastAcct;
  m_global->Cache.Positions().ApplyAccountReply(accounts, lastAcct);
  m_global->Settings.General.Precision = 2;
  struct SFigures {
    const char* sym;
    double last;
    int avgVolume;
    double refPrices[3];
    int quoteNumber;
    int bought, sold;
    double cost, real;
  };
  // The cost carries a sign opposite to the position. IBM is 1500 - 500 = 1000 long at -186100, or
  // 186.10 a share; MSFT is 200 - 900 = 700 short at +281330, or 401.90 a share. AAPL has no
  // trades and shows market figures only.
  const SFigures figures[] = {
      {"IBM", 187.42, 4215, {186.90, 187.50, 188.10}, 1204518, 1500, 500, -186100, 312.5},
      {"MSFT", 402.15, 21980, {401.75, 402.40, 403.00}, 3087221, 200, 900, 281330, -1250.75},
      {"AAPL", 193.60, 55140, {193.10, 193.75, 194.20}, 4410963, 0, 0, 0, 0},
  };
  for (const SFigures& f : figures) {
    auto item = std::make_unique<CQuoteItem>();
    item->Sym = f.sym;
    item->MarketLetter = '*';
    item->LastPrice = f.last;
    item->BidPrice = f.last - 0.02;
    item->AskPrice = f.last + 0.03;
    item->ClosePrice = f.last - 1.1;
    item->Presence[0] =
        CQuoteItem::kHasLast | CQuoteItem::kHasBid | CQuoteItem::kHasAsk | CQuoteItem::kHasClose;
    item->Presence[1] = CQuoteItem::kFundamentalsValid;
    // These figures have no named field in the item and go into its numbered slots. The validity
    // bit in the second presence word is set along with them.
    item->SetNumberI1(f.avgVolume);
    item->SetPriceP3(f.refPrices[0]);
    item->SetPriceP4(f.refPrices[1]);
    item->SetPriceP5(f.refPrices[2]);
    item->SetNumberI13(f.quoteNumber);
    CQuoteRplyMsg reply;
    reply.Level = 1;
    reply.AddQuoteItem(std::move(item));
    m_global->Cache.LoadQuoteList(&reply, nullptr);
    // A symbol without trades gets no position message, so AAPL has a quote in the cache but no
    // position.
    if (f.bought + f.sold == 0) continue;
    CPositionMsg msg;
    msg.Acct = "DEMO1";
    msg.Sym = f.sym;
    msg.Instrument = 'E';
    msg.SharesBot = f.bought;
    msg.SharesSld = f.sold;
    msg.PositionCost = f.cost;
    msg.Real = f.real;
    m_global->Cache.Positions().ApplyPositionReply(msg);
  }
  // Run once after the last position message, so the account figures are worked out from the
  // complete set.
  m_global->Cache.Positions().RecalcAllAccounts();
  // A sell imbalance of IBM.
  CAlert2Msg imbalance;
  imbalance.Symbol = "IBM";
  // The list name is derived from IBM's cached quote, so this works only after the loop above has
  // loaded that quote.
  imbalance.ListName = CCodeTexts::GetMarketText(m_global->Cache.FindQuoteInfo("IBM"), false);
  imbalance.StatusBits = 2;
  imbalance.Qty4 = 25000;
  m_global->Cache.UpdateExchAlert(&imbalance);

  MainFrame();
  auto* frame = dynamic_cast<CStockWatchFrame*>(m_global->OpenStockWatchWindow());
  ASSERT_NE(frame, nullptr);
  frame->MoveWindow(CRect(30, 30, 1210, 200));
  CStockWatchView& view = *frame->GetView();
  for (const SFigures& f : figures) view.AddEnteredRow(f.sym);
  for (const SFigures& f : figures) {
    CQuoteRplyMsg reply;
    reply.Level = 1;
    // The item is made from the cached record, so the window receives exactly what the cache
    // holds. The rows were entered in the loop before, so there is a row for each of these
    // replies.
    reply.AddQuoteItem(std::make_unique<CQuoteItem>(m_global->Cache.FindQuoteInfo(f.sym)));
    frame->OnReplyMsg(&reply);
  }
  // The quote replies say nothing of positions, so those rows are marked here and the timer call
  // below brings their results to the screen.
  view.MarkPositionRowsChanged();
  CListCtrl& list = view.GetListCtrl();
  // A width of 0 hides a column. First the columns before the filler are hidden, then fourteen are
  // shown again. Their widths make 60 + 2 * 96 + 11 * 80 = 1132, which fits the frame's 1180.
  for (int id = 0; id < swcol::kFiller; ++id) list.SetColumnWidth(id, 0);
  for (int id : {swcol::kSymbol, swcol::kLast, swcol::kAvgVolume, swcol::kAlertQty,
                 swcol::kRefPrice1, swcol::kRefPrice2, swcol::kRefPrice3, swcol::kQuoteNumber,
                 swcol::kRealized, swcol::kUnrealized, swcol::kTotalPnl, swcol::kPnlPerShare,
                 swcol::kNetValue, swcol::kGrossValue}) {
    const bool money = id == swcol::kNetValue || id == swcol::kGrossValue;
    list.SetColumnWidth(id, id == swcol::kSymbol ? 60 : money ? 96 : 80);
  }
  frame->OnFastTimer2();
  EXPECT_FALSE(view.GetCellText(*view.GetRow(0), swcol::kGrossValue).IsEmpty());
  EXPECT_FALSE(view.GetCellText(*view.GetRow(0), swcol::kAlertQty).IsEmpty());
  Check(frame->GetSafeHwnd(), "stock-watch-figures",
        "Stock watch: market figures and position results");

  // The first line dragged with Alt held: the last line shows where it will go.
  CRect first;
  // The row's rectangle is read from the list, so the drag starts and ends at the right place
  // whatever height the font gives the rows.
  list.GetItemRect(0, &first, LVIR_BOUNDS);
  // Alt is simulated as held before the drag begins and released at the end of the test, so that
  // the key does not count as held for code that runs later.
  SetKeyState(VK_MENU, true, false);
  list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  view.BeginDrag(0, first.CenterPoint());
  // Three rows take up the height from first.top to first.top + 3 * height, so this point lies 20
  // pixels below the last one. That is why row 2, the last, is expected to carry the drop mark on
  // its lower edge.
  const CPoint below(40, first.top + 3 * first.Height() + 20);
  view.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(below.x, below.y));
  EXPECT_TRUE(view.GetRow(2)->Is(CSwRow::kDropBelow));
  frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Check(frame->GetSafeHwnd(), "stock-watch-line-drag", "Stock watch: a line moved with Alt");
  // The drag is called off and not dropped. The picture was taken while it was still going on.
  view.CancelRowDrag();
  SetKeyState(VK_MENU, false, false);
}

// The alerts go to the frame as messages and end as icons on the rows. The expectations compare
// the icons a row would draw, in their order, and the picture then shows them painted.
TEST_F(StationScreens, TheStockWatchDrawsTheStatusIconsOfItsLines) {
  m_global->Settings.General.Precision = 2;
  MainFrame();
  auto* frame = dynamic_cast<CStockWatchFrame*>(m_global->OpenStockWatchWindow());
  ASSERT_NE(frame, nullptr);
  frame->MoveWindow(CRect(30, 30, 400, 230));
  CStockWatchView& view = *frame->GetView();
  // The symbol, its last price and the status icons only.
  CListCtrl& list = view.GetListCtrl();
  for (int id = 0; id < swcol::kFiller; ++id) list.SetColumnWidth(id, 0);
  list.SetColumnWidth(swcol::kSymbol, 60);
  list.SetColumnWidth(swcol::kLast, 70);
  list.SetColumnWidth(swcol::kStatus, 110);
  const char* symbols[] = {"IBM", "MSFT", "AAPL", "JPM", "GS", "KO"};
  for (const char* sym : symbols) view.AddEnteredRow(sym);
  // Here a single reply carries the six symbols, where the tests above send one reply for each.
  CQuoteRplyMsg reply;
  reply.Level = 1;
  for (const char* sym : symbols) {
    auto item = std::make_unique<CQuoteItem>();
    item->Sym = sym;
    item->MarketLetter = '*';
    item->LastPrice = 100.25;
    item->Presence[0] = CQuoteItem::kHasLast;
    reply.AddQuoteItem(std::move(item));
  }
  m_global->Cache.LoadQuoteList(&reply, nullptr);
  frame->OnReplyMsg(&reply);
  // The market's alerts as the quote server pushes them: one rule per message.
  struct SAlert {
    const char* sym;
    int f0, f1;
    char type;
  } const alerts[] = {
      {"IBM", 0x80, 0, 0},    {"IBM", 1, 0, 0},     {"MSFT", 1 << 2, 0, 0},
      {"AAPL", 0, 2 << 2, 0}, {"AAPL", 0, 0, 'O'},  {"JPM", 0x20, 0, 0},
      {"GS", 3, 0, 0},        {"GS", 2 << 2, 0, 0}, {"KO", 3 << 2, 0, 0},
  };
  for (const SAlert& a : alerts) {
    CAlert2Msg alert;
    alert.MsgType = MsgTypes::Alert2Msg;
    alert.Symbol = a.sym;
    alert.StatusBits = static_cast<WORD>(a.f0);
    alert.StatusBits2 = static_cast<WORD>(a.f1);
    alert.Code1 = a.type;
    alert.Code2 = 'B';
    alert.Price1 = 101.5;
    alert.Price2 = 99.5;
    // The two flags mark the prices set above as present in the message.
    alert.PriceFlags = CAlert2Msg::kHasPrice1 | CAlert2Msg::kHasPrice2;
    frame->OnUpdateMsg(&alert, nullptr);
  }
  // The trader has seen KO's quotation: a click on its icons acknowledges them.
  view.GetRow(5)->AcknowledgeStatus();
  frame->OnFastTimer2();
  EXPECT_EQ(SwRowIcons(*view.GetRow(0)), (std::vector<SwIcon>{SwIcon::News, SwIcon::ImbalanceBuy}));
  EXPECT_EQ(SwRowIcons(*view.GetRow(1)), (std::vector<SwIcon>{SwIcon::Halted}));
  EXPECT_EQ(SwRowIcons(*view.GetRow(3)), (std::vector<SwIcon>{SwIcon::Limits}));
  frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Check(frame->GetSafeHwnd(), "stock-watch-status-icons", "Stock watch: status icons");
}

// The book is put together from level 1, market makers and two venues, and then one window is led
// through its bars, themes, hot keys, ticket and dialogs. Most parts put back what they switched
// on, because the next picture is taken of the same window. The ticket's account, destination and
// side carry over from part to part.
TEST_F(StationScreens, TheLevelTwoWindowShowsItsBookByPriceLevel) {
  for (const char* name : {"DEMO1", "HEDGE7"}) {
    auto acct = std::make_unique<CAcctItem>();
    acct->Acct = name;
    m_global->Cache.GetAccounts()[name] = std::move(acct);
  }
  // The venue orders to ARCA's book go to.
  if (m_global->ValidateDestName("ARCA", 'E').IsEmpty()) {
    auto arca = std::make_unique<CPropDestItemEx>();
    arca->Dest = "ARCA";
    arca->Instrument = 'E';
    arca->Enabled = true;
    InsertDestInfoSorted(m_global->GetDestInfoList(), std::move(arca), false);
  }
  MainFrame();
  SWindowArgs args;
  args.symbol = "IBM";
  auto* frame = dynamic_cast<CLevelTwoFrame*>(m_global->OpenLevelTwoWindow(args));
  ASSERT_NE(frame, nullptr);
  frame->MoveWindow(CRect(30, 30, 680, 560));
  CLevelTwoView& view = *frame->GetView();

  CQuoteRplyMsg level1;
  level1.Level = 1;
  auto quote = std::make_unique<CQuoteItem>();
  quote->Sym = "IBM";
  quote->MarketLetter = '*';
  quote->LastPrice = 187.42;
  quote->LastSize = 200;
  quote->BidPrice = 187.41;
  quote->AskPrice = 187.43;
  quote->BidSize = 900;
  quote->AskSize = 1200;
  quote->HighPrice = 188.00;
  quote->LowPrice = 184.95;
  quote->OpenPrice = 185.60;
  quote->ClosePrice = 185.10;
  quote->Volume = 3184500;
  quote->Presence[0] = CQuoteItem::kHasLast | CQuoteItem::kHasBid | CQuoteItem::kHasAsk |
                       CQuoteItem::kHasOpen | CQuoteItem::kHasHigh | CQuoteItem::kHasLow |
                       CQuoteItem::kHasClose;
  level1.AddQuoteItem(std::move(quote));
  m_global->Cache.LoadQuoteList(&level1, nullptr);
  frame->OnReplyMsg(&level1);

  // Market makers' quotes, then two venues' books five levels deep.
  CQuoteRplyMsg makers;
  makers.Level = 2;
  const struct {
    const char* maker;
    double bid, ask;
    int bidSize, askSize;
    const char* time;
  } quotes[] = {{"GSCO", 187.41, 187.44, 500, 300, "093012"},
                {"MSCO", 187.40, 187.43, 200, 1000, "093015"},
                {"UBSS", 187.38, 187.46, 1000, 500, "093020"},
                {"NITE", 187.41, 187.45, 300, 200, "093101"}};
  for (const auto& q : quotes) {
    auto item = std::make_unique<CQuoteItem>();
    item->Sym = "IBM";
    item->QuoteKind = '2';
    // A maker's quote carries its name in a general text slot, and the quote kind '2' marks it as
    // a level 2 line.
    item->TextS1 = q.maker;
    item->BidPrice = q.bid;
    item->AskPrice = q.ask;
    item->BidSize = q.bidSize;
    item->AskSize = q.askSize;
    item->BidTime = q.time;
    item->AskTime = q.time;
    item->Presence[0] = CQuoteItem::kHasBid | CQuoteItem::kHasAsk;
    makers.AddQuoteItem(std::move(item));
  }
  // GSCO is a special maker of every symbol, shown in its own colours.
  view.Settings().hiliteSpecEcn = true;
  view.Settings().ecnColors = {{"GSCO", {RGB(255, 255, 0), RGB(0, 0, 0)}},
                               {"NITE", {RGB(0, 0, 160), RGB(255, 255, 255)}}};
  view.Settings().specEcns["*"] = {"GSCO"};
  // This replaces the colours GSCO got three lines up: a map keeps one entry for a key, so GSCO
  // ends with white on dark blue. The settings are made before the quotes are handed over.
  view.Settings().ecnColors["GSCO"] = {RGB(0, 0, 128), RGB(255, 255, 255)};
  frame->OnReplyMsg(&makers);
  for (const char* origin : {"ARB", "BAB"}) {
    CBookRplyMsg book;
    book.Sym = "IBM";
    book.Origin = origin;
    // The message names the book by its origin, ARB or BAB, while the rows name the venue, ARCA or
    // BATS. This flag chooses name, size, price and time together.
    const bool arca = CString(origin) == "ARB";
    for (int level = 0; level < 5; ++level) {
      for (char side : {'B', 'S'}) {
        auto item = std::make_unique<CBookItem>();
        item->Side = side;
        item->MarketMaker = arca ? "ARCA" : "BATS";
        item->Size = 100 * (level + 1) * (arca ? 2 : 3);
        // ARCA bids from 187.41 down to 187.37 and asks from 187.44 up to 187.48; BATS bids from
        // 187.40 to 187.36 and asks from 187.43 to 187.47. Each venue thus stands at the best
        // price on one side and a cent behind on the other.
        item->Price = side == 'B' ? 187.41 - 0.01 * level - (arca ? 0 : 0.01)
                                  : 187.43 + 0.01 * level + (arca ? 0.01 : 0);
        item->Time = arca ? "093200" : "093145";
        book.AddBookItem(std::move(item));
      }
    }
    frame->OnReplyMsg(&book);
  }
  frame->OnFastTimer();
  COrderEntryDlgBar& bar = *frame->GetOrderBar();
  // The trader's lists of price words, conditions and times in force, as the program loads them.
  m_global->Settings.LoadPriceTypes();
  bar.FillTimesInForce();
  bar.FillPriceTypes();
  bar.FillAccounts();
  bar.SelectText(COrderEntryDlgBar::kAccountId, "DEMO1");
  bar.SetText(COrderEntryDlgBar::kDestinationId, "ARCA");
  bar.SelectText(COrderEntryDlgBar::kTifId, "DAY");
  view.FillBarFromRow(true, 1);
  // The first argument is false for the bids and true for the asks. Three bids stand at 187.41
  // (GSCO, NITE and ARCA) and two asks at 187.43 (MSCO and BATS), so row 1 shows the best price on
  // either side.
  EXPECT_EQ(view.CellText(false, 1, CLevelTwoView::kColPrice), "187.41");
  EXPECT_EQ(view.CellText(true, 1, CLevelTwoView::kColPrice), "187.43");
  EXPECT_FALSE(frame->GetLevelOneBar()->GetField(CL2LevelOneBar::kLastId).IsEmpty());
  Check(frame->GetSafeHwnd(), "level-two-book", "Level 2: IBM's book by price level");
  CheckMenu("level-two-book-modes", "Level 2: the View menu's book modes", [&] {
    CMenu* viewMenu = frame->GetMenu()->GetSubMenu(1);
    ASSERT_NE(viewMenu, nullptr);
    for (int i = 0; i < viewMenu->GetMenuItemCount(); ++i) {
      CMenu* modes = viewMenu->GetSubMenu(i);
      // The submenu is found by what it holds and not by its position: GetMenuState answers -1
      // where the command is missing. Entries that open no submenu give a null pointer and are
      // passed over too.
      if (!modes || modes->GetMenuState(CLevelTwoFrame::kCmdBookModeFirst, MF_BYCOMMAND) ==
                        static_cast<UINT>(-1)) {
        continue;
      }
      // The menu is tracked directly and not through the menu bar, so its check marks and enabled
      // states are brought up to date by hand first.
      frame->UpdateMenuPopup(modes);
      modes->TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD, 80, 80, frame);
    }
  });
  // Highlighting by picture: the rows of the venue the order goes to carry the marker.
  view.Settings().ecnHilite = 2;
  view.RefreshBook();
  // The marked rows are those of ARCA, the destination put into the ticket above. The pointer test
  // comes first in the condition, since a grid row may have no quote row behind it.
  EXPECT_TRUE(std::any_of(view.GridRows(true).begin(), view.GridRows(true).end(),
                          [](const CL2Row* row) { return row->Row && row->Row->IsDestination; }));
  Check(frame->GetSafeHwnd(), "level-two-venue-marker", "Level 2: the marker on ARCA's rows");
  view.Settings().ecnHilite = 0;
  view.RefreshBook();
  frame->ShowDepthBar(true);
  frame->OnFastTimer();
  Check(frame->GetSafeHwnd(), "level-two-depth", "Level 2: the depth bar over the book");
  frame->ShowDepthBar(false);

  // The dark theme with headings and grid lines, the columns fitted to the texts.
  view.Settings().theme = 2;
  view.Settings().gridLines = true;
  // Changing the settings alone does not recolour the grids; ApplyTheme carries the theme and the
  // grid lines over to them. The headings are a separate command that toggles, and it is sent
  // again after the picture.
  view.ApplyTheme();
  frame->SendMessage(WM_COMMAND, CLevelTwoView::kCmdHeaders);
  frame->OnFastTimer();
  EXPECT_EQ(view.GetAskGrid()->GetItemBkColour(1, view.ColumnIndex(true, CLevelTwoView::kColPrice)),
            SL2Settings::kBuiltInThemes[2][0]);
  Check(frame->GetSafeHwnd(), "level-two-dark-theme", "Level 2: the dark theme with headings");
  view.Settings().theme = 4;
  view.Settings().gridLines = false;
  view.ApplyTheme();
  frame->SendMessage(WM_COMMAND, CLevelTwoView::kCmdHeaders);

  // The extra quote bar: a sell imbalance at the exchange, its price, and the open.
  CAlert2Msg imbalance;
  imbalance.MsgType = MsgTypes::Alert2Msg;
  imbalance.Symbol = "IBM";
  imbalance.StatusBits = 0x02 | 0x20;
  imbalance.Qty4 = 125000;
  imbalance.PriceFlags = CAlert2Msg::kHasPrice2;
  imbalance.Price2 = 187.40;
  // The imbalance goes into the cache first. The frame gets the message after the two bars have
  // been switched on, so the extra quote bar is there to take it. The same two commands switch the
  // bars off again after the picture.
  m_global->Cache.UpdateMdxInfo(&imbalance, false);
  frame->SendMessage(WM_COMMAND, CLevelTwoFrame::kCmdExQuoteBar);
  frame->SendMessage(WM_COMMAND, CLevelTwoFrame::kCmdOpenOrdersBar);
  frame->OnUpdateMsg(&imbalance, nullptr);
  frame->OnFastTimer();
  EXPECT_FALSE(frame->GetExQuoteBar()->GetField(CL2ExQuoteBar::kExchangeId).IsEmpty());
  Check(frame->GetSafeHwnd(), "level-two-extra-quote",
        "Level 2: the open-orders and extra quote bars");
  frame->SendMessage(WM_COMMAND, CLevelTwoFrame::kCmdExQuoteBar);
  frame->SendMessage(WM_COMMAND, CLevelTwoFrame::kCmdOpenOrdersBar);

  // A desk order dropped on the window: the desk-orders bar lists it over the book.
  {
    COrderUpdateMsg desk;
    desk.RecordId = 4101;
    desk.Sym = "IBM";
    desk.Side = 'B';
    desk.Qty = 5000;
    desk.LvsQty = 3500;
    desk.CumExecQty = 1500;
    desk.LmtPrice = 187.40;
    desk.PriceType = static_cast<int>(PriceTypes::Lmt);
    desk.Tif = 'D';
    desk.Status = OrderStatus::PartiallyFilled;
    desk.Acct = "DEMO1";
    desk.Dest = "ARCA";
    // The drop below names the order by its record id, so the order has to be in the cache by
    // then. Its quantities agree: 3500 open and 1500 executed of 5000.
    m_global->Cache.UpdateOrder(&desk, 'E');
    SDeskDrop drop;
    drop.recordId = desk.RecordId;
    drop.info.account = "DEMO1";
    drop.info.tif = "DAY";
    drop.info.price = "187.40";
    frame->DropDeskOrder(drop);
    frame->OnFastTimer();
    EXPECT_TRUE(frame->IsDeskMode());
    Check(frame->GetSafeHwnd(), "level-two-desk-orders", "Level 2: the desk-orders bar");
    frame->SendMessage(WM_COMMAND, CLevelTwoFrame::kCmdDeskBar);
  }

  // A filling hot key pressed three times: the third bid, ARCA's, is marked and fills the ticket.
  CHotKeyRow row;
  row.CommandId = 11000;
  row.Category = CHotKeyRow::kCategoryOrder;
  row.Action = 1;
  row.Quantity = 500;
  row.Symbol = CHotKeyTable::MarkerCurrent();
  row.PriceBase = LoadResText(3543);
  row.Destination = LoadResText(3543);
  row.Account = "DEMO1";
  row.TimeInForce = "DAY";
  // The table is emptied first, so that command 11000 can mean this row and no other.
  m_global->HotKeys.ClearRows();
  m_global->HotKeys.AddRow(row);
  // Repeated presses move on through the bids. The third press stops at ARCA's 187.41, and the
  // checks below read that price, the destination and the buying side back from the ticket.
  for (int press = 0; press < 3; ++press) view.OnHotKeyCommand(11000, false);
  frame->OnFastTimer();
  EXPECT_EQ(bar.GetText(COrderEntryDlgBar::kPriceId), "187.41");
  EXPECT_EQ(bar.GetText(COrderEntryDlgBar::kDestinationId), "ARCA");
  EXPECT_EQ(bar.GetSelectedSide(), 'B');
  Check(frame->GetSafeHwnd(), "level-two-hot-key", "Level 2: a hot key took the third bid");

  // The trader's font for the grids: larger rows, bold headings.
  LOGFONT font{};
  // In a LOGFONT a negative height is the height of the characters and a positive one that of the
  // whole cell, so this asks for characters 15 units high.
  font.lfHeight = -15;
  font.lfWeight = FW_NORMAL;
  std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", "Arial");
  view.SetGridFont(font);
  // The window grows from 530 to 610 pixels in height, which leaves room for the larger rows.
  frame->MoveWindow(CRect(30, 30, 680, 640));
  frame->OnFastTimer();
  Check(frame->GetSafeHwnd(), "level-two-font", "Level 2: the grids in the trader's font");

  // The ticket's third row, with the cover and exempt buttons beside the sides.
  m_global->Settings.LevelTwo.ExemptBtn = true;
  // The setting only says that the exempt button is wanted. This call lays the side buttons out
  // again, so it has to follow the setting.
  bar.ArrangeSideButtons();
  frame->ShowThirdRow(true);
  EXPECT_TRUE(bar.IsThirdRowShown());
  bar.FillCommissions();
  bar.SelectSide('C');
  frame->OnFastTimer();
  Check(frame->GetSafeHwnd(), "level-two-third-row",
        "Level 2: the ticket's third row, cover and exempt buttons");

  // The reserve order from the Order menu, prefilled from the ticket (a buy of 500 to ARCA).
  bar.SelectText(COrderEntryDlgBar::kDestinationId, "ARCA");
  // The part before left the side at 'C'. It is put back to a buy before the command, because the
  // reserve order takes its values from the ticket.
  bar.SelectSide('B');
  m_dialogs.OnNextDialog([this](CWnd* dialog) {
    dialog->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Check(dialog->GetSafeHwnd(), "level-two-reserve-order", "Level 2: the reserve order");
    dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
  });
  frame->SendMessage(WM_COMMAND, CLevelTwoFrame::kCmdReserveOrder, 0);

  // The window's order defaults from the Order menu: 500 to open, half the position closes, a
  // buy a nickel under the ask, a stop on the sell.
  view.Settings().qtyToOpen = 500;
  view.Settings().qtyToClose = 50;
  view.Settings().qtyToInc = -1;
  view.Settings().priceDef = true;
  view.Settings().buyPrice = LoadResText(2704);
  view.Settings().buyInc = -0.05;
  view.Settings().sellPrice = LoadResText(2703);
  view.Settings().sellStp = 1;
  m_dialogs.OnNextDialog([this](CWnd* dialog) {
    dialog->SendMessage(WM_KICKIDLE, 0, 0);
    dialog->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Check(dialog->GetSafeHwnd(), "level-two-order-defaults", "Level 2: the order defaults");
    dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
  });
  frame->SendMessage(WM_COMMAND, CLevelTwoView::kCmdOrderDefaults, 0);

  // The maker filters from the View menu: the list, and the editor of a new filter.
  const auto paint = [](CWnd* dialog) {
    dialog->SendMessage(WM_KICKIDLE, 0, 0);
    dialog->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  };
  SMakerFilter desk;
  desk.makers = {"ARCA", "NSDQ"};
  // Saved before the command opens the list, so the list has an entry to show. The new filter in
  // the nested script is typed in and then cancelled.
  ASSERT_TRUE(SaveMakerFilter("Desk", desk));
  m_dialogs.OnNextDialog([this, paint](CWnd* list) {
    paint(list);
    Check(list->GetSafeHwnd(), "level-two-maker-filters", "Level 2: the maker filters");
    m_dialogs.OnNextDialog([this, paint](CWnd* editor) {
      editor->SetDlgItemText(CAddRemoveEcnsDlg::kName, "Opening");
      editor->SetDlgItemText(CAddRemoveEcnsDlg::kMaker, "EDGX");
      auto* makers = static_cast<CListBox*>(editor->GetDlgItem(CAddRemoveEcnsDlg::kList));
      for (const char* maker : {"GSCO", "MSCO", "NITE"}) makers->AddString(maker);
      static_cast<CComboBox*>(editor->GetDlgItem(CAddRemoveEcnsDlg::kMode))->SetCurSel(1);
      paint(editor);
      Check(editor->GetSafeHwnd(), "level-two-maker-filter-edit", "Level 2: a new maker filter");
      editor->SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    list->SendMessage(WM_COMMAND, CMakerFiltersDlg::kNew, 0);
    list->SendMessage(WM_COMMAND, IDCANCEL, 0);
  });
  frame->SendMessage(WM_COMMAND, CLevelTwoFrame::kCmdMakerFilters, 0);

  // The special makers by symbol.
  view.Settings().specEcns = {{"*", {"GSCO"}}, {"IBM", {"ARCA", "NSDQ", "EDGX"}}};
  m_dialogs.OnNextDialog([this, paint](CWnd* dialog) {
    dialog->SetDlgItemText(CL2SymMakersDlg::kSymbol, "MSFT");
    dialog->SetDlgItemText(CL2SymMakersDlg::kMakers, "NITE,UBSS");
    paint(dialog);
    Check(dialog->GetSafeHwnd(), "level-two-special-makers", "Level 2: special makers");
    dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
  });
  frame->SendMessage(WM_COMMAND, CLevelTwoFrame::kCmdSpecialMakers, 0);

  // The settings sheet's two pages, the makers page with the own-order colours switched off.
  view.Settings().hiliteSpecEcn = true;
  // A fresh assignment: GSCO is back to black on yellow here, and the dark blue it was given for
  // the book is gone.
  view.Settings().ecnColors = {{"GSCO", {RGB(255, 255, 0), RGB(0, 0, 0)}},
                               {"NITE", {RGB(0, 0, 160), RGB(255, 255, 255)}}};
  m_dialogs.OnNextDialog([this, paint](CWnd* dialog) {
    auto* sheet = static_cast<CPropertySheet*>(dialog);
    paint(sheet);
    Check(sheet->GetSafeHwnd(), "level-two-settings-look", "Level 2: settings, the look");
    ASSERT_TRUE(sheet->SetActivePage(1));
    paint(sheet);
    Check(sheet->GetSafeHwnd(), "level-two-settings-makers", "Level 2: settings, the makers");
    m_dialogs.OnNextDialog([this, paint](CWnd* colours) {
      paint(colours);
      Check(colours->GetSafeHwnd(), "level-two-maker-colours", "Level 2: maker colours");
      colours->SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    // The button for the maker colours belongs to the page, so the command goes to the active page
    // and not to the sheet. The nested script must be registered before it.
    sheet->GetActivePage()->SendMessage(WM_COMMAND, CL2LevelTwoPg::kMakerColours, 0);
    sheet->SendMessage(WM_COMMAND, IDCANCEL, 0);
  });
  frame->SendMessage(WM_COMMAND, CLevelTwoView::kCmdSettings, 0);
}

// Here the book comes from the session's server and not from messages built in the test, so the
// checks wait for the data to arrive. The codes file, the layout and the defaults are written
// before the window opens.
TEST_F(StationScreens, TheLevelTwoWindowNamesTheBrokersOfABrazilianBook) {
  // Both halves are needed: a fatal assertion inside the login helper leaves only the helper, and
  // HasFailure is what shows here that it happened.
  ASSERT_TRUE(LogInMainWindow(CRect(40, 40, 1240, 440)) && !HasFailure());
  ASSERT_TRUE(WriteUtf16TextFile("$OrvBrokerCodes.dat",
                                 {"BR,XP,XP Investimentos", "BR,ITAU,Itau Unibanco Corretora"}));
  m_global->Cache.LoadBrokerCodes();
  // A layout that shows the brokers' names beside their codes.
  const CString file = m_global->GetLayoutFileName();
  for (const CString side : {"Bid", "Ask"}) {
    // The layout section carries the number 8, and the instance number set below is 8 too, so the
    // window opened next reads this section and not that of another level 2 window.
    WritePrivateProfileString("LevelTwo-8", side + "Cols", "1 6 3 4 5 2 0", file);
    WritePrivateProfileString("LevelTwo-8", side + "Widths", "40 110 60 40 50 0 0", file);
  }
  m_global->SetInstanceNumber(CLevelTwoFrame::kKind, 8);
  // The trader opens new positions 100 at a time, with the program's lists of price words,
  // conditions and times in force.
  m_global->Settings.VurGeneral.QtyToOpen = 100;
  m_global->Settings.LoadPriceTypes();
  SWindowArgs args;
  args.symbol = "PETR4.BR";
  auto* frame = dynamic_cast<CLevelTwoFrame*>(m_global->OpenLevelTwoWindow(args));
  ASSERT_NE(frame, nullptr);
  frame->MoveWindow(CRect(30, 30, 830, 560));
  CLevelTwoView& view = *frame->GetView();
  ASSERT_TRUE(WaitFor([&] { return !view.CellText(true, 4, CLevelTwoView::kColMaker).IsEmpty(); }));
  Advance(125);
  // Either broker may stand in the row when the check runs, so the name expected is chosen by the
  // code shown beside it.
  EXPECT_EQ(view.CellText(false, 1, CLevelTwoView::kColName),
            view.CellText(false, 1, CLevelTwoView::kColMaker) == "XP" ? "XP Investimentos"
                                                                      : "Itau Unibanco Corretora");
  // The symbol's quote fills the figures above the book and the ticket's defaults below it.
  EXPECT_TRUE(WaitFor(
      [&] { return !frame->GetLevelOneBar()->GetField(CL2LevelOneBar::kLastId).IsEmpty(); }));
  EXPECT_EQ(frame->GetOrderBar()->GetText(COrderEntryDlgBar::kAccountId), "DEMO1");
  EXPECT_EQ(frame->GetOrderBar()->GetText(COrderEntryDlgBar::kTifId), "DAY");
  Check(frame->GetSafeHwnd(), "level-two-broker-names", "Level 2: the brokers' names by code");
  frame->DestroyWindow();
}

// The basic form is filled and pictured first, then the same frame changes over to the extended
// form. The quote is in the cache before the window opens, so the ticket finds it by its symbol
// without being sent a reply.
TEST_F(StationScreens, TheLevelOneTicketShowsItsQuoteLineAndAFilledForm) {
  m_global->Settings.General.Precision = 2;
  m_global->Settings.LevelOne.ColorCtrls = true;
  for (const char* name : {"DEMO1", "HEDGE7"}) {
    auto acct = std::make_unique<CAcctItem>();
    acct->Acct = name;
    m_global->Cache.GetAccounts()[name] = std::move(acct);
  }
  CQuoteRplyMsg reply;
  reply.Level = 1;
  auto item = std::make_unique<CQuoteItem>();
  item->Sym = "IBM";
  item->MarketLetter = '*';
  item->LastPrice = 187.42;
  item->LastSize = 200;
  item->BidPrice = 187.40;
  item->AskPrice = 187.45;
  item->BidSize = 900;
  item->AskSize = 1200;
  item->HighPrice = 188.00;
  item->LowPrice = 184.95;
  item->OpenPrice = 185.60;
  item->ClosePrice = 185.10;
  item->Volume = 3184500;
  item->Presence[0] = CQuoteItem::kHasLast | CQuoteItem::kHasBid | CQuoteItem::kHasAsk |
                      CQuoteItem::kHasOpen | CQuoteItem::kHasHigh | CQuoteItem::kHasLow |
                      CQuoteItem::kHasClose;
  reply.AddQuoteItem(std::move(item));
  m_global->Cache.LoadQuoteList(&reply, nullptr);
  MainFrame();
  SWindowArgs args;
  args.symbol = "IBM";
  auto* frame = dynamic_cast<CLevelOneFrame*>(m_global->OpenLevelOneWindow(args));
  ASSERT_NE(frame, nullptr);
  frame->MoveWindow(CRect(30, 30, 30 + 700, 30 + 190));
  CLevelOneView& view = *frame->GetView();
  // A row without a quote record would mean that the ticket did not find IBM in the cache, and the
  // quote line would have nothing to show.
  ASSERT_NE(frame->GetRow().quoteInfo, nullptr);
  // The box has no destination list in this session, so the entry is added before it can be
  // selected. The search from -1 starts at the top of the list.
  view.DestBox().AddString("ARCA");
  view.DestBox().SelectString(-1, "ARCA");
  view.AccountBox().SelectString(-1, "DEMO1");
  frame->ChooseSide(OrvGuiOrderSideCodeToString('B'));
  view.QuantityField().SetWindowText("500");
  view.SetPriceText("187.40");
  frame->SetAccountContext(true, "", "");
  frame->GetStatusBar()->ShowMessage("Accepted B 500 IBM @ 187.40 ARCA", RGB(0, 0, 0));
  frame->OnFastTimer2();
  Check(frame->GetSafeHwnd(), "level-one-ticket", "Level-1 order ticket");
  CheckMenu("level-one-menu", "Level-1 order ticket: the menu of a right click on the form",
            [&] { frame->ShowContextMenu(CPoint(80, 80)); });
  CheckMenu("level-one-view-menu", "Level-1 order ticket: the view menu", [&] {
    CMenu bar;
    // The menu resource has the same id as the frame's template. It is loaded into a menu of its
    // own, which is released when the callable ends.
    ASSERT_TRUE(bar.LoadMenu(CLevelOneFrame::kTemplate));
    bar.GetSubMenu(1)->TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD, 80, 80, frame);
  });
  CL1Settings columns(frame);
  ASSERT_TRUE(columns.Create(CL1Settings::kTemplate, frame));
  columns.ShowWindow(SW_SHOW);
  Check(columns.GetSafeHwnd(), "level-one-columns", "Level-1 quote columns");
  columns.DestroyWindow();
  COeSettingsDlg defaults(frame);
  // The values are given by position, so a field added to or moved in the structure shifts the
  // ones after it. The two price references carry opposite steps, a cent up on the bid and a cent
  // down on the ask.
  defaults.values = {100,     50,      -1,      true,  "Long Sale Enforcement",
                     "(Bid)", 0.01,    "(Ask)", -0.01, 1,
                     0,       false,   true,    false, "ABCD",
                     "EFGH",  "DEMO1", "*"};
  ASSERT_TRUE(defaults.Create(COeSettingsDlg::kTemplate, frame));
  defaults.ShowWindow(SW_SHOW);
  Check(defaults.GetSafeHwnd(), "level-one-order-defaults", "Level-1 order defaults");
  defaults.DestroyWindow();
  // The extended form of a station allowed dated orders, with a stop limit filled in.
  m_global->Settings.LoadPriceTypes();
  m_global->StationCfg.Options = 0x8;
  m_global->StationCfg.Features |= 0x100u | 0x10000u;
  m_global->StationCfg.Features2 |= 0x8000u;
  // The rights and the price words are set before the form is switched. From here on the form is
  // reached through GetViewEx; the reference to the basic form taken above is not used again.
  ASSERT_TRUE(frame->SwitchLayout(RUNTIME_CLASS(CLevelOneViewEx)));
  CLevelOneViewEx& extended = *frame->GetViewEx();
  // This session has no destination list; the basic form's was filled by hand.
  extended.DestBox().AddString("ARCA");
  extended.DestBox().SelectString(-1, "ARCA");
  extended.SelectType("STP LMT");
  extended.StopField().SetWindowText("187.50");
  extended.TifBox().SelectString(-1, "GTD");
  // Selecting an entry from code sends no selection notice, as a user's choice would, so the rule
  // that follows a change to GTD is run by hand.
  extended.ApplyGoodTilDateRule();
  extended.CurrencyBox().SelectString(-1, "USD");
  extended.BrokerField().SetWindowText("ABCD");
  extended.StationBox().SetWindowText("TRADER2");
  extended.CheckBox(CLevelOneViewEx::kAllOrNoneId).SetCheck(BST_CHECKED);
  extended.CheckBox(CLevelOneViewEx::kNoReduceId).SetCheck(BST_CHECKED);
  frame->OnFastTimer2();
  Check(frame->GetSafeHwnd(), "level-one-extended", "Level-1 order ticket, extended form");
  // The status icons and the tick graphs in place of the first columns.
  CSwRow& row = frame->GetRow();
  row.SetRegImbalance(1);
  row.SetIndication(1);
  row.Set(CSwRow::kNotifyMark, true);
  for (char tick : {'U', 'D', 'U', 'U', 'D', 'U'}) {
    row.PushLastTickColor(tick);
    // The bid gets the opposite colour of the last price and the ask the same one, so the graphs
    // can be told apart in the picture.
    row.PushBidTickColor(tick == 'U' ? 'D' : 'U');
    row.PushAskTickColor(tick);
  }
  CFixedListCtrl& quoteList = frame->GetQuoteBar()->GetList();
  // Three columns are hidden by a width of 0 to make room for the pictures, whose three columns
  // take 60 + 70 + 92 = 222 pixels.
  for (int column : {l1::kColHigh, l1::kColLow, l1::kColVolume}) {
    quoteList.SetColumnWidth(column, 0);
  }
  quoteList.SetColumnWidth(l1::kColStatus, 60);
  quoteList.SetColumnWidth(l1::kColGraph, 70);
  quoteList.SetColumnWidth(l1::kColGraph2, 92);
  frame->RefreshCellTexts();
  frame->OnFastTimer2();
  Check(frame->GetSafeHwnd(), "level-one-quote-pictures", "Level-1 quote line: icons and graphs");
  frame->DestroyWindow();
}

// The window is opened for record 42 of DEMO1, and the record is then given straight to the view
// as if the server had answered. The station right comes first, since the window is asked for
// under it.
TEST_F(StationScreens, TheTradeMaintenanceWindowShowsALoadedCardedTrade) {
  m_global->StationCfg.Features |= 0x8;
  auto* frame = dynamic_cast<CTradeMaintFrame*>(m_global->OpenTradeMaintWindow(42, "DEMO1", 'E'));
  ASSERT_NE(frame, nullptr);
  CTradeRecordRplyMsg record;
  record.Acct = "DEMO1";
  record.Station = "TRADER1";
  record.SeqNo = 17;
  record.Side = 'S';
  record.Qty = 1500;
  record.Sym = "IBM";
  record.ExecPrice = 151.8;
  record.Dest = "NSDQ";
  // One text holds several parts of the contra side, separated by commas.
  record.Contra = "GSCO,GOLDMAN,1142,Y";
  record.OrderTime = "20260105093000";
  record.TradeTime = "20260105093012";
  record.Liquidity = 'R';
  record.Currency = "USD";
  record.Acronym = "DESKA";
  record.BillNoBill = 'B';
  record.TradeFlags = TradeMaintFlags::kCarded | TradeMaintFlags::kPrime;
  frame->GetView()->OnTradeRecordReply(record);
  // The status line is set by hand, because the record came directly to the view and not by a
  // request to a server.
  frame->SetStatusText(LoadResText(4419));
  Check(frame->GetSafeHwnd(), "trade-maintenance-loaded", "Trade maintenance, a carded trade");
  frame->DestroyWindow();
  WriteIndex();
}

// It follows the same pattern as the trade maintenance test above: the right, the window, a record
// made here, the status line. The record is a buy of 1000, of which 600 are still open and 100 are
// displayed.
TEST_F(StationScreens, TheOrderMaintenanceWindowShowsALoadedStopLimitOrder) {
  m_global->StationCfg.Features |= 0x8;
  auto* frame = dynamic_cast<COrderMaintFrame*>(m_global->OpenOrderMaintWindow(42, "DEMO1", 'E'));
  ASSERT_NE(frame, nullptr);
  COrderRecordRplyMsg record;
  record.Acct = "DEMO1";
  record.Station = "TRADER1";
  record.SeqNo = 9;
  record.Side = 'B';
  record.Sym = "IBM";
  record.Qty = 1000;
  record.LvsQty = 600;
  record.Display = 100;
  // For a buying stop limit order the stop comes first and the limit caps the price: it is
  // triggered at 151.75 and may then pay up to 152.50.
  record.LmtPrice = 152.5;
  record.StpPrice = 151.75;
  record.PriceType = 8;
  record.Tif = 'D';
  record.Dest = "ARCA";
  record.ExecInst = "E G";
  record.OrderDate = "20260105";
  record.OrderTime = "20260105093000";
  record.OrderRcvdTime = "093001";
  frame->GetView()->OnOrderRecordReply(record);
  // The text 6965 is a format, and the text 6967 is put into it.
  frame->SetStatusText(FormatResText(6965, LoadResText(6967).GetString()));
  Check(frame->GetSafeHwnd(), "order-maintenance-loaded", "Order maintenance, a stop limit order");
  frame->DestroyWindow();
  WriteIndex();
}

// One frame class serves two logs here: the activity log with entries of several kinds, and then a
// supervisor's notification log. The theme change is shown on the rows already in the list,
// without adding them again.
TEST_F(StationScreens, TheActivityLogColoursItsEntriesByKind) {
  auto* frame = dynamic_cast<CActLogFrame*>(m_global->OpenActLogWindow(0, false));
  ASSERT_NE(frame, nullptr);
  CActivityLogView& view = *frame->GetView();
  struct SEntry {
    const char* time;
    const char* text;
    char type, subType, side;
    int flags;
  };
  const SEntry entries[] = {
      {"20260105093000", "Order 1200 IBM @ 151.80 Buy DAY NSDQ accepted", 'O', 'N', 'B', 0},
      {"20260105093012", "Trade Buy 1200 IBM @ 151.80 NSDQ", 'T', 'N', 'B', 0},
      {"20260105093105", "Trade Sell 300 MSFT @ 402.15 ARCA", 'T', 'N', 'S', 0},
      {"20260105093140", "Trade Short 500 TSLA @ 248.40 EDGX", 'T', 'N', 'T', 0},
      {"20260105093202", "Basket TECH-OPEN loaded: 12 orders", 'B', 'N', 0, 0},
      {"20260105093230", "ORDER PRICE CHANGED IBM 151.80 -> 151.95", 'O', 'N', 'B', 1},
  };
  int id = 0;
  for (const SEntry& e : entries) {
    CLogItem item;
    item.Time = e.time;
    item.LogMsg = e.text;
    item.Type = e.type;
    item.SubType = e.subType;
    item.Side = e.side;
    item.Flags = e.flags;
    // The ids run from 1 to 6, so each entry is a record of its own.
    item.RecordId = ++id;
    view.AddRow(item, false);
  }
  Check(frame->GetSafeHwnd(), "activity-log-kinds", "Activity log, entries coloured by kind");
  view.ApplyTheme(1);
  Check(frame->GetSafeHwnd(), "activity-log-light", "Activity log, light colours");
  frame->DestroyWindow();

  // A supervisor's notification log with its status bar and the entries' origins.
  m_global->StationCfg.Features2 |= 0x1000;
  const CSettingsSection section(m_global->GetLayoutFileName(), "NotifLog-0");
  // The layout section is written before the window opens, so the bars and the origin columns are
  // there from the start. Written later, these lines would not shape the window already open.
  section.SetText("ControlBars", "1,1,0,1");
  section.SetInt("OrigCols", 1);
  auto* notices = dynamic_cast<CActLogFrame*>(m_global->OpenActLogWindow(0, true));
  ASSERT_NE(notices, nullptr);
  notices->MoveWindow(CRect(40, 40, 840, 300));
  CLogItem notice;
  notice.Time = "20260105093230";
  notice.LogMsg = "ORDER PRICE CHANGED IBM 151.80 -> 151.95";
  notice.Flags = 1;
  notice.OriginPid = "DESK2";
  notice.OriginHostName = "trader-07";
  notice.OriginIp = "10.1.4.27";
  notices->GetView()->AddRow(notice, false);
  Check(notices->GetSafeHwnd(), "notification-log-origins",
        "Notification log of a supervisor, with origins and the status bar");
  notices->DestroyWindow();
  WriteIndex();
}

// Quotes and positions go into the cache, the layout goes into its file, and only then does the
// window open. The rows are linked to the quotes by direct calls, and the dialogs that belong to
// the window follow.
TEST_F(StationScreens, ThePositionSummaryShowsPositionsWithTheirFiguresAndTotals) {
  CAcctRplyMsg accounts;
  accounts.LastAcct = "more";
  for (const char* name : {"DEMO1", "HEDGE7"}) {
    auto item = std::make_unique<CAcctItem>();
    item->Acct = name;
    item->GroupId = "DESK-A";
    accounts.Accts.push_back(std::move(item));
  }
  CString last;
  m_global->Cache.Positions().ApplyAccountReply(accounts, last);
  m_global->Settings.General.Precision = 2;
  struct SHolding {
    const char* acct;
    const char* sym;
    int bought, sold;
    double cost, real, price;
  };
  // Cost against shares gives the average price: DEMO1's IBM is 1000 long for 150250, or 150.25
  // each, and its MSFT is 700 short for 294070, or 420.10 each. HEDGE7's IBM is bought and sold in
  // equal parts, so a flat position with a realized profit has a row as well.
  const SHolding holdings[] = {
      {"DEMO1", "IBM", 1500, 500, -150250, 312.5, 151.80},
      {"DEMO1", "MSFT", 200, 900, 294070, -1250.75, 421.35},
      {"HEDGE7", "AAPL", 12000, 0, -2745000, 0, 229.10},
      {"HEDGE7", "IBM", 300, 300, 0, 86.4, 151.80},
      {"HEDGE7", "TSLA", 0, 250, 62825, 0, 248.05},
  };
  for (const SHolding& h : holdings) {
    auto item = std::make_unique<CQuoteItem>();
    item->Sym = h.sym;
    item->MarketLetter = '*';
    item->LastPrice = h.price;
    item->BidPrice = h.price - 0.02;
    item->AskPrice = h.price + 0.02;
    item->BidSize = 300;
    item->AskSize = 500;
    item->ClosePrice = h.price - 1.25;
    item->Presence[0] =
        CQuoteItem::kHasLast | CQuoteItem::kHasBid | CQuoteItem::kHasAsk | CQuoteItem::kHasClose;
    CQuoteRplyMsg reply;
    reply.AddQuoteItem(std::move(item));
    m_global->Cache.LoadQuoteList(&reply, nullptr);
    CPositionMsg msg;
    msg.Acct = h.acct;
    msg.Sym = h.sym;
    msg.Instrument = 'E';
    msg.SharesBot = h.bought;
    msg.SharesSld = h.sold;
    // A side without shares has no tickets either, so AAPL and TSLA each have one side at zero.
    msg.TicketsBot = h.bought ? 3 : 0;
    msg.TicketsSld = h.sold ? 2 : 0;
    msg.PositionCost = h.cost;
    msg.Real = h.real;
    m_global->Cache.Positions().ApplyPositionReply(msg);
  }
  m_global->Cache.Positions().RecalcAllAccounts();
  // The totals row on top, summing position, results and executions.
  const CString layout = m_global->GetLayoutFileName();
  WritePrivateProfileString("PositionSummary-0", "TotalRowPos", "0", layout);
  WritePrivateProfileString("PositionSummary-0", "TotalCols", "2 3 4 5 6 7", layout);
  std::string widths;
  for (int id = 0; id < PsColumns::kColumnCount; ++id) {
    // The widths are listed by column id: 70 for ids 0 and 1, 84 for 2 to 7 and for 12, 40 and 41,
    // and 0, which hides a column, for the rest. The next line gives the size column its 80
    // whatever this rule says. The order on screen is a separate list, written below.
    const int width = id <= 1 ? 70 : (id <= 7 || id == 12 || id == 40 || id == 41 ? 84 : 0);
    widths += std::to_string(id == PsColumns::kSizeColumn ? 80 : width) + " ";
  }
  WritePrivateProfileString("PositionSummary-0", "TraderWidths", widths.c_str(), layout);
  WritePrivateProfileString("PositionSummary-0", "TraderCols", "0 1 4 12 40 41 42 5 6 2 3 7",
                            layout);
  MainFrame();
  auto* frame = dynamic_cast<CPositionSummaryFrame*>(m_global->OpenPositionSummaryWindow());
  ASSERT_NE(frame, nullptr);
  frame->MoveWindow(CRect(30, 30, 1010, 300));
  CPositionSummaryView& view = *frame->GetView();
  // The rows are tied to the cached quotes before they are refreshed, so the refresh can work with
  // current prices.
  view.RelinkQuotes();
  view.RefreshRows(true);
  ASSERT_EQ(view.GetListCtrl().GetItemCount(), 5);
  view.GetListCtrl().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  Check(frame->GetSafeHwnd(), "position-summary-rows", "Position summary with totals");

  // Its settings sheet, each page as the window fills it.
  m_dialogs.OnNextDialog([this](CWnd* dialog) {
    auto* sheet = static_cast<CPropertySheet*>(dialog);
    sheet->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Check(sheet->GetSafeHwnd(), "position-summary-settings-general",
          "Position summary settings: general");
    sheet->SetActivePage(1);
    sheet->SendMessage(WM_KICKIDLE, 0, 0);
    sheet->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Check(sheet->GetSafeHwnd(), "position-summary-settings-misc",
          "Position summary settings: rows and totals");
    sheet->SendMessage(WM_COMMAND, IDCANCEL, 0);
  });
  view.SendMessage(WM_COMMAND, CPositionSummaryView::kCmdSettings, 0);

  // The columns the totals row sums, as the settings page opens them.
  CPsTotalColsDlg totalColumns(frame);
  const int chosen[] = {2, 3, 4, 5, 6, 7};
  // Six entries are overwritten and the rest of the array keeps its defaults. They are the ids
  // written to the layout as TotalCols above.
  std::copy(std::begin(chosen), std::end(chosen), totalColumns.totalCols.begin());
  m_dialogs.OnNextDialog([this](CWnd* dialog) {
    dialog->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Check(dialog->GetSafeHwnd(), "position-summary-total-columns",
          "Position summary: total columns");
    dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
  });
  // This blocks until the script registered just before it cancels the dialog.
  totalColumns.DoModal();

  // The commission rates with two fee rows, and the row editor over them.
  m_global->SetLoginStationTypeForTest('T');
  // Fees loaded earlier are dropped, so the dialog lists exactly the two rows set here.
  m_global->Settings.FeeMap.clear();
  for (const auto& [name, billed, added] :
       {std::tuple{"*", 0.003, 0.002}, std::tuple{"ARCA", 0.0030, 0.0021}}) {
    CPsFee& fee = m_global->Settings.FeeMap[name];
    fee.Name = name;
    fee.BillRate = billed;
    fee.AddLiquidityRate = added;
  }
  m_global->Settings.SecFee = true;
  m_global->Settings.SecRate = 27.8;
  m_global->Settings.EquityComm = 0.005;
  m_dialogs.OnNextDialog([this](CWnd* dialog) {
    auto* rates = static_cast<CCommRatesDlg*>(dialog);
    // The edit button works on the selected row, so the second one is selected before the nested
    // script is registered and the button's command is sent.
    rates->List().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    rates->List().SetSelectionMark(1);
    rates->SendMessage(WM_KICKIDLE, 0, 0);
    dialog->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Check(dialog->GetSafeHwnd(), "position-summary-commission-rates",
          "Position summary: commission rates");
    m_dialogs.OnNextDialog([this](CWnd* row) {
      row->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
      Check(row->GetSafeHwnd(), "position-summary-commission-fee-row",
            "Position summary: a fee row");
      row->SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    dialog->SendMessage(WM_COMMAND, CCommRatesDlg::kEdit, 0);
    dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
  });
  view.SendMessage(WM_COMMAND, CPositionSummaryView::kCmdCommRates, 0);

  // The header menu a right click on a heading opens.
  CheckMenu("position-summary-header-menu", "Position summary: header menu",
            [&] { view.ShowHeaderMenu(CPoint(80, 80)); });
}

// One sell order runs through the dialogs that question, refuse or extend it. Each dialog gets its
// values first and is then created, pictured and destroyed by the same small helper, so no two of
// them are on screen together.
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
  // The dialogs that need the time are given a function and not a value, so they can ask the
  // station's clock again while they are open.
  auto now = [] { return GetClock().Now(); };
  const auto show = [&](CDialog& dialog, UINT id, const std::string& name) {
    ASSERT_TRUE(dialog.Create(id, &main)) << name;
    dialog.ShowWindow(SW_SHOW);
    Check(dialog.GetSafeHwnd(), name, TitleOf(dialog.GetSafeHwnd()).Str());
    dialog.DestroyWindow();
  };

  // The two amounts differ by one cent, which makes this the narrowest case of going over a limit.
  CExposureLmtDlg exposure(&order, 21000.01, 21000, SExposureNotice{false, true, false, true},
                           &main);
  show(exposure, CExposureLmtDlg::kTemplate, "order-exposure-limit");
  COpenSellConfirmDlg openSell(&order, &main);
  show(openSell, COpenSellConfirmDlg::kTemplate, "order-open-sell");
  // The two forms of the rule share their texts and differ in the flag and the template. Both have
  // to change together, as the template is chosen by the same flag.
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
  // This is the dialog class and template of the exchange rules just shown; the members set here
  // turn it into the question about a locate.
  locate.m_locate = true;
  locate.m_locateDetails = true;
  locate.m_broker = "LOCB";
  locate.m_qty = 500;
  show(locate, CNysePlusCfrmDlg::kTemplate, "order-locate");
  CNysePlus30SecDlg thirty(&order, DateTimeToText(GetClock().Now() - 12), now, &main);
  show(thirty, CNysePlus30SecDlg::kTemplate, "order-thirty-second-rule");
  COrderConfirmDlg confirm(&order, &main, "");
  show(confirm, COrderConfirmDlg::kTemplate, "order-confirm");
  COrderAttribDlg attributes(&main, GetClock().Now());
  attributes.m_dest = "NYSE";
  attributes.m_pegged = true;
  attributes.m_trailingAllowed = true;
  attributes.m_display = 200;
  attributes.m_minQtyText = "100";
  attributes.m_pegType = LoadResText(6540);
  attributes.m_pegOffset = -0.01;
  attributes.m_pegLimit = 150.5;
  attributes.m_trailing = 1;
  attributes.m_trailAmount = 1;
  attributes.m_trailIncrement = 0.25;
  show(attributes, COrderAttribDlg::kTemplate, "order-attributes");

  CExeReportDlg::SReport refusal;
  refusal.SecondText = LoadResText(3264);
  refusal.MainText = m_global->OrderChecker.FormatOrderSummary(order);
  refusal.Title = LoadResText(3265);
  refusal.IconId = 199;
  refusal.Side = order.Side;
  CExeReportDlg report(&main, refusal, false, now);
  show(report, CExeReportDlg::kTemplate, "order-report");
}

// The login's dialogs as the session shows them: the prompt, the progress list, the choice of
// servers with their ping times and marks, a refusal, the password changes and the server
// information.
TEST_F(StationScreens, TheLoginDialogsAreShownFilledAsATraderSeesThem) {
  CMainFrame& main = MainFrame();
  const auto show = [&](CDialog& dialog, UINT id, const std::string& name) {
    ASSERT_TRUE(dialog.Create(id, &main)) << name;
    dialog.ShowWindow(SW_SHOW);
    Check(dialog.GetSafeHwnd(), name, TitleOf(dialog.GetSafeHwnd()).Str());
    dialog.DestroyWindow();
  };
  CLoginDlg login(&main);
  login.m_userName = kUser;
  show(login, CLoginDlg::kTemplate, "login-prompt");

  // The dialog lives on the heap and is not deleted here. After DestroyWindow the pointer is not
  // used again.
  auto* progress = new CLoginProgressDlg(LoadResText(6639));
  ASSERT_TRUE(progress->Create(&main));
  progress->AddLine("Connecting to 127.0.0.1:19000", false);
  progress->AddLine("Logged in", true);
  progress->AddLine("Loading accounts", false);
  Check(progress->GetSafeHwnd(), "login-progress", "Login progress");
  progress->DestroyWindow();

  CLoginMsg servers;
  const struct {
    const char* type;
    const char* region;
    const char* ip;
    int ping;
  } rows[] = {{"CS", "NA", "10.0.0.9", 12},      {"CS", "NA", "10.0.0.5", 5},
              {"QCS", "NA", "10.1.0.1", 7},      {"QCS", "NA", "10.1.0.3", 3},
              {"QCS", "EUROPE", "10.4.0.1", -1}, {"QCS", "ASIA", "10.3.0.2", 41},
              {"QCS", "OPT", "10.6.0.1", 9}};
  for (const auto& row : rows) {
    auto item = std::make_unique<CLoginServerItem>();
    item->ServerType = row.type;
    item->Region = row.region;
    item->Ip = row.ip;
    // The first letter is enough to tell the two types apart: CS gets port 19000 and QCS, which
    // starts with Q, gets 9000.
    item->Port = row.type[0] == 'C' ? 19000 : 9000;
    item->PingTime = row.ping;
    servers.LoginServers.push_back(std::move(item));
  }
  CLoginConnectionsDlg connections(&servers, &main);
  show(connections, CLoginConnectionsDlg::kTemplate, "login-connections");

  CLoginMsg refusal;
  // Two reasons are added to one message, so the dialog has to show more than one line.
  refusal.AddRejectReason(MsgRejectReasons::MaxFailedLogins);
  refusal.AddRejectReason(MsgRejectReasons::InvalidPassword);
  CLoginRejectDlg reject(&refusal, &main);
  show(reject, CLoginRejectDlg::kTemplate, "login-refused");
  CLoginMsg expired;
  expired.Text1 = "Your password has expired. Choose a new one.";
  CNewPasswordDlg newPassword(&expired, &main);
  show(newPassword, CNewPasswordDlg::kTemplate, "login-new-password");
  CEditPasswordDlg change(true, CSecretText("secret1"), &main);
  show(change, CEditPasswordDlg::kTemplate, "login-change-password");
  CServerInfoDlg info(&main);
  info.m_user = kUser;
  info.m_orderServer = "127.0.0.1:19000";
  info.m_serverLines = {"10.1.0.3:9000", "10.4.0.1:9000"};
  show(info, CServerInfoDlg::kTemplate, "login-server-information");
}

// A real login against the test's server fills the list, and the picture waits for it. The dialogs
// opened on top are mostly built by hand and filled through their members; the settings sheet is
// opened by its menu command, and so it needs a script.
TEST_F(StationScreens, TheMainWindowLoggedInWithItsBannerMarksAndDialogs) {
  CMainFrame* frame = LogInMainWindow(CRect(40, 40, 1240, 440));
  ASSERT_TRUE(frame && !HasFailure());
  // The accounts arrive from the server after the login, so the test waits for one of them by name
  // before it takes a picture of the list.
  ASSERT_TRUE(WaitFor([&] { return m_global->Cache.Positions().FindAccountHolder("DEMOF"); }));
  Advance(2000);
  frame->UpdateConnectionPanes();
  Check(frame->GetSafeHwnd(), "main-window-logged-in", "Main window logged in");

  // The registrations, expanded.
  frame->SendMessage(WM_COMMAND, CMainFrame::kCmdRegistrations);
  CRegistrationTableDlg* registrations = CRegistrationTableDlg::Newest();
  ASSERT_NE(registrations, nullptr);
  // The message looks like one from a clicked button: the id and BN_CLICKED packed into the first
  // parameter, the button's handle in the second.
  registrations->SendMessage(
      WM_COMMAND, MAKEWPARAM(CRegistrationTableDlg::kExpandButton, BN_CLICKED),
      reinterpret_cast<LPARAM>(
          registrations->GetDlgItem(CRegistrationTableDlg::kExpandButton)->GetSafeHwnd()));
  // Tall enough for every item: the window grows its tree.
  registrations->MoveWindow(CRect(60, 0, 480, 1040));
  Check(registrations->GetSafeHwnd(), "registrations", "Registrations");
  registrations->DestroyWindow();

  // The account column's filter: the accounts to tick, one ticked.
  CFilterColumnDlg filter(frame);
  filter.columnTitle = "Account";
  filter.columnKind = CFilterItem::kValueSet;
  filter.valueList = CFilterColumnDlg::kAccountNames;
  // The condition is given the same kind as the column, and the value added to it is the account
  // that appears ticked.
  filter.condition.m_kind = CFilterItem::kValueSet;
  filter.condition.AddValue("DEMO2");
  ASSERT_TRUE(filter.Create(CFilterColumnDlg::kTemplate, frame));
  filter.ShowWindow(SW_SHOW);
  Check(filter.GetSafeHwnd(), "filter-column", "Account list column filter");
  filter.DestroyWindow();

  // An account's maximum loss as a percentage.
  CAdjNetLiq limit(frame);
  limit.m_account = "DEMO1";
  limit.m_lossLimit = true;
  limit.m_kind = CAdjNetLiq::kPercent;
  limit.m_value = 12.5;
  ASSERT_TRUE(limit.Create(CAdjNetLiq::kTemplate, frame));
  limit.ShowWindow(SW_SHOW);
  Check(limit.GetSafeHwnd(), "account-value", "Account maximum loss");
  limit.DestroyWindow();

  // The symbol lookup with the answer to a search.
  CSymLookupDlg lookup(*m_global, frame);
  ASSERT_TRUE(lookup.Create(CSymLookupDlg::kTemplate, frame));
  lookup.SetDlgItemText(CSymLookupDlg::kSearchText, "IB");
  CSymLookupRplyMsg reply;
  const std::pair<const char*, const char*> found[] = {{"IBM", "International Business Machines"},
                                                       {"IBKR", "Interactive Brokers Group"},
                                                       {"IBN", "ICICI Bank"},
                                                       {"IBOC", "International Bancshares"}};
  for (const auto& [sym, company] : found) {
    auto item = std::make_unique<CSymItem>();
    item->Sym = sym;
    item->CompanyName = company;
    reply.SymItems.push_back(std::move(item));
  }
  // The answer is handed to the dialog directly. The companies all fit the search text IB, as an
  // answer to that search would.
  lookup.TakeReply(reply);
  lookup.ShowWindow(SW_SHOW);
  Check(lookup.GetSafeHwnd(), "symbol-lookup", "Symbol lookup");
  lookup.DestroyWindow();

  // The settings sheet as Session > Settings runs it, with OK, Cancel and Apply under its
  // pages: the account-list pages as the list fills them, highlights switched on.
  bool settingsShown = false;
  // The flag is set at the start of the script and checked after the command. A settings command
  // that opened no sheet would otherwise leave the test green without these checks.
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    settingsShown = true;
    auto* sheet = static_cast<CPropertySheet*>(dialog);
    Check(sheet->GetSafeHwnd(), "settings-account-list", "Settings: the account list");
    const QImage shot = m_presenter->Screenshot(sheet->GetSafeHwnd());
    // Each button shows its face and caption: more than the one colour of the empty strip.
    const CRect sheetRect = WindowManager::Get().GetWindowRect(sheet->GetSafeHwnd());
    for (const UINT id : {IDOK, IDCANCEL, ID_APPLY_NOW}) {
      // Window rectangles are in screen coordinates and the picture starts at the sheet's corner,
      // so the sheet's left and top are taken off before a pixel is read.
      const CRect button = WindowManager::Get().GetWindowRect(sheet->GetDlgItem(id)->GetSafeHwnd());
      std::set<QRgb> colours;
      for (int y = button.top; y < button.bottom; ++y) {
        for (int x = button.left; x < button.right; ++x)
          colours.insert(shot.pixel(x - sheetRect.left, y - sheetRect.top));
      }
      EXPECT_GT(colours.size(), 2u) << "button " << id << " is not drawn";
    }
    auto* hilite = static_cast<CMgrHilitePg*>(sheet->GetPage(1));
    // The page's values are changed before it is made the active one, so it comes up with the
    // highlights switched on.
    hilite->m_hiliteExp = true;
    hilite->m_hilitePnl = true;
    hilite->m_colors[CMgrHilitePg::PnlWarnBack] = RGB(255, 200, 0);
    sheet->SetActivePage(1);
    Check(sheet->GetSafeHwnd(), "settings-highlights", "Settings: the account list's highlights");
    sheet->SendMessage(WM_COMMAND, IDCANCEL, 0);
  });
  frame->SendMessage(WM_COMMAND, CMainFrame::kCmdSettings, 0);
  EXPECT_TRUE(settingsShown);

  // The about box with the program's icon on its grey.
  CAboutDlg about;
  ASSERT_TRUE(about.Create(CAboutDlg::kTemplate, frame));
  about.ShowWindow(SW_SHOW);
  Check(about.GetSafeHwnd(), "about", "About box");
  about.DestroyWindow();

  frame->DestroyWindow();
  WriteIndex();
}

// Each table dialog runs modally: a script waits for its rows, takes the picture, opens the editor
// where there is one and cancels. After most of the commands, HasUnusedScript tells whether the
// dialog opened at all, since a script left over would be run by the wrong dialog later.
TEST_F(StationScreens, TheFirmTableDialogsAreShownFilledFromTheServer) {
  CMainFrame* frame = LogInMainWindow(CRect(40, 40, 1240, 440));
  ASSERT_TRUE(frame && !HasFailure());
  ASSERT_TRUE(WriteUtf16TextFile(
      "$OrvBrokerCodes.dat",
      {"BR,0042,Zeta Securities", "BR,0007,Alpha Beta Corretora", "BR,0114,Itapeva DTVM"}));
  m_global->Cache.LoadBrokerCodes();

  // Each table as the server (or the station) fills it.
  const auto paint = [](CWnd* dialog) {
    dialog->SendMessage(WM_KICKIDLE, 0, 0);
    dialog->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  };
  const auto clickButton = [](CWnd* dialog, int id) {
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                        reinterpret_cast<LPARAM>(dialog->GetDlgItem(id)->GetSafeHwnd()));
  };
  // The number is the least count of rows to wait for before the picture. For the broker codes it
  // is the three lines written to the file above; that count has to follow the file.
  const std::tuple<UINT, int, const char*, const char*> tables[] = {
      {CMainFrame::kCmdTickSizes, 22, "tick-sizes", "Tick sizes"},
      {CMainFrame::kCmdBrokerCodes, 3, "broker-codes", "Broker codes"},
      {CMainFrame::kCmdLoginStatus, 2, "login-status", "Traders' login status"},
      {CMainFrame::kCmdCommissions, 1, "commissions", "Commission schedules"},
      {CMainFrame::kCmdInterestRates, 3, "interest-rates", "Interest rates"},
      {CMainFrame::kCmdPropDests, 3, "proprietary-destinations", "Proprietary destinations"},
  };
  for (const auto& table : tables) {
    // Plain copies: the dialog's script below captures them.
    const UINT command = std::get<0>(table);
    const int rows = std::get<1>(table);
    const std::string name = std::get<2>(table);
    const std::string title = std::get<3>(table);
    // Capturing by reference works here because the command below returns only after the script
    // has run, within the same turn of the loop.
    m_dialogs.OnNextDialog([&](CWnd* dialog) {
      auto& shown = *dynamic_cast<CFirmTableDlg*>(dialog);
      // The rows may arrive while the dialog is already open, so the script waits for them before
      // painting.
      EXPECT_TRUE(WaitFor([&] { return shown.GetRowCount() >= rows; })) << name;
      paint(dialog);
      Check(dialog->GetSafeHwnd(), name, title);
      dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    frame->SendMessage(WM_COMMAND, command);
    EXPECT_FALSE(m_dialogs.HasUnusedScript()) << name;
  }
  // The second market's tick steps stand out in grey; another table has that grey in a few
  // edge pixels at most.
  const auto countGrey = [&](const std::string& name) {
    const QImage shot(QString::fromStdString((m_shots / (name + ".png")).string()));
    int grey = 0;
    for (int y = 0; y < shot.height(); ++y) {
      for (int x = 0; x < shot.width(); ++x) grey += shot.pixel(x, y) == qRgb(224, 224, 224);
    }
    return grey;
  };
  // More than 3300 grey pixels are asked of the tick sizes and fewer than 100 allowed in the
  // broker codes, a gap wide enough that a few blended edge pixels do not matter.
  EXPECT_GT(countGrey("tick-sizes"), 11 * 300);
  EXPECT_LT(countGrey("broker-codes"), 100);

  // A broker code being added.
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    m_dialogs.OnNextDialog([&](CWnd* add) {
      add->SetDlgItemText(CBrokerCodeDlg::kMarket, "BR");
      add->SetDlgItemText(CBrokerCodeDlg::kCode, "0027");
      add->SetDlgItemText(CBrokerCodeDlg::kName, "Mu Investimentos");
      paint(add);
      Check(add->GetSafeHwnd(), "broker-code-add", "Broker code added");
      add->SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    clickButton(dialog, CBrokerCodeListDlg::kAdd);
    dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
  });
  frame->SendMessage(WM_COMMAND, CMainFrame::kCmdBrokerCodes);
  EXPECT_FALSE(m_dialogs.HasUnusedScript());

  // A month's rate being added.
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    m_dialogs.OnNextDialog([&](CWnd* add) {
      auto& date = *static_cast<CDateTimeCtrl*>(add->GetDlgItem(CAddEditIntRateDlg::kDate));
      const CTime march(2026, 3, 1, 0, 0, 0);
      date.SetTime(&march);
      add->SetDlgItemText(CAddEditIntRateDlg::kRate, "4.50");
      paint(add);
      Check(add->GetSafeHwnd(), "interest-rate-add", "Interest rate added");
      add->SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    clickButton(dialog, CInterestRateDlg::kAdd);
    dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
  });
  frame->SendMessage(WM_COMMAND, CMainFrame::kCmdInterestRates);
  EXPECT_FALSE(m_dialogs.HasUnusedScript());

  // A proprietary destination being added.
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto& list = *dynamic_cast<CPropDestDlg*>(dialog);
    EXPECT_TRUE(WaitFor([&] { return list.GetRowCount() >= 3; }));
    m_dialogs.OnNextDialog([&](CWnd* add) {
      add->SetDlgItemText(CAddEditPropDestDlg::kDescription, "Dark pool");
      add->SetDlgItemText(CAddEditPropDestDlg::kName, "DARK");
      add->SetDlgItemText(CAddEditPropDestDlg::kRealDest, "NSDQ");
      add->CheckDlgButton(CAddEditPropDestDlg::kTypeA, BST_CHECKED);
      paint(add);
      Check(add->GetSafeHwnd(), "proprietary-destination-add", "Proprietary destination added");
      add->SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    clickButton(dialog, CPropDestDlg::kAdd);
    dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
  });
  frame->SendMessage(WM_COMMAND, CMainFrame::kCmdPropDests);
  EXPECT_FALSE(m_dialogs.HasUnusedScript());

  // The allocation schemes as a tree, and an allocation being changed.
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto& schemes = *dynamic_cast<CAcctAllocDlg*>(dialog);
    // The count covers the nodes of the tree, schemes and their accounts alike, so 3 means that
    // the children have arrived too.
    EXPECT_TRUE(WaitFor([&] { return schemes.Tree().GetCount() == 3; }));
    CTreeCtrl& tree = schemes.Tree();
    // The first child is selected and not the scheme itself, because the edit button is to open a
    // single allocation.
    tree.SelectItem(tree.GetChildItem(schemes.FindScheme("DEMO1")));
    paint(dialog);
    Check(dialog->GetSafeHwnd(), "account-allocation", "Account allocation");
    m_dialogs.OnNextDialog([&](CWnd* edit) {
      paint(edit);
      Check(edit->GetSafeHwnd(), "account-allocation-edit", "Account allocation changed");
      edit->SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    clickButton(dialog, CAcctAllocDlg::kEdit);
    dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
  });
  frame->SendMessage(WM_COMMAND, CMainFrame::kCmdAcctAlloc);
  EXPECT_FALSE(m_dialogs.HasUnusedScript());

  // A commission schedule being added, the groups of the list offered.
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto& list = *dynamic_cast<CCommissionDlg*>(dialog);
    EXPECT_TRUE(WaitFor([&] { return list.GetRowCount() >= 1; }));
    m_dialogs.OnNextDialog([&](CWnd* add) {
      add->SetDlgItemText(CAddEditCommDlg::kName, "PRO");
      add->SetDlgItemText(CAddEditCommDlg::kDescription, "Professional accounts");
      add->SetDlgItemText(CAddEditCommDlg::kGroup, "RETAIL");
      static_cast<CComboBox*>(add->GetDlgItem(CAddEditCommDlg::kUnit))->SetCurSel(4);
      add->SetDlgItemText(CAddEditCommDlg::kRate, "0.5");
      add->SetDlgItemText(CAddEditCommDlg::kMin, "1");
      add->CheckDlgButton(CAddEditCommDlg::kPassThru, BST_CHECKED);
      paint(add);
      Check(add->GetSafeHwnd(), "commission-add", "Commission schedule added");
      add->SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    clickButton(dialog, CCommissionDlg::kAdd);
    dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
  });
  frame->SendMessage(WM_COMMAND, CMainFrame::kCmdCommissions);
  EXPECT_FALSE(m_dialogs.HasUnusedScript());

  // A symbol of a hard-to-borrow list looked up.
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto& lists = *static_cast<CComboBox*>(dialog->GetDlgItem(CBorrowListDlg::kListCombo));
    ASSERT_TRUE(WaitFor([&] { return lists.GetCount() == 2; }));
    // The list is chosen by its name, so the order in which the server sends the two lists does
    // not matter.
    lists.SetCurSel(lists.FindStringExact(-1, "HTB-MAIN"));
    dialog->SetDlgItemText(CHtbListMaintDlg::kSymbol, "GME");
    dialog->SendMessage(
        WM_COMMAND, MAKEWPARAM(CHtbListMaintDlg::kLookUp, BN_CLICKED),
        reinterpret_cast<LPARAM>(dialog->GetDlgItem(CHtbListMaintDlg::kLookUp)->GetSafeHwnd()));
    CString limit;
    // The lookup is answered later, and the limit field filling up is the sign that it was. The
    // field is read anew at each try.
    ASSERT_TRUE(WaitFor([&] {
      dialog->GetDlgItemText(CHtbListMaintDlg::kPosLimit, limit);
      return !limit.IsEmpty();
    }));
    paint(dialog);
    Check(dialog->GetSafeHwnd(), "hard-to-borrow", "Hard-to-borrow list");
    dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
  });
  frame->SendMessage(WM_COMMAND, CMainFrame::kCmdHardToBorrow);
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto& lists = *static_cast<CComboBox*>(dialog->GetDlgItem(CBorrowListDlg::kListCombo));
    ASSERT_TRUE(WaitFor([&] { return lists.GetCount() == 2; }));
    lists.SetCurSel(lists.FindStringExact(-1, "ETB-DAILY"));
    paint(dialog);
    Check(dialog->GetSafeHwnd(), "easy-to-borrow-reload", "Easy-to-borrow reload");
    dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
  });
  frame->SendMessage(WM_COMMAND, CMainFrame::kCmdEasyToBorrowReload);

  // The profile asked of a new user, a state of the United States chosen.
  m_global->StationCfg.Name = "Ann Trader";
  m_global->StationCfg.Email = "ann@example.com";
  m_global->StationCfg.City = "Chicago";
  m_global->StationCfg.State = "IL";
  m_global->StationCfg.Country = "United States";
  // This dialog is left by a click on OK, where the other scripts of this test send IDCANCEL: the
  // profile is one that must be given.
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    paint(dialog);
    Check(dialog->GetSafeHwnd(), "user-profile", "User profile (must be given)");
    ::SendMessage(::GetDlgItem(dialog->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
  });
  frame->SendMessage(WM_COMMAND, CMainFrame::kCmdProfileMandatory);
  EXPECT_FALSE(m_dialogs.HasUnusedScript());
  frame->DestroyWindow();
  WriteIndex();
}

// The hot keys are written to their file, one settings sheet is built, and its pages are filled
// and activated in turn. The editors are opened over the page they belong to and destroyed before
// the next one.
TEST_F(StationScreens, TheHotKeyPageAndItsEditorsAreShownFilled) {
  CMainFrame& main = MainFrame();
  // Builds one order key from the values that differ between the rows; account, destination, time
  // in force and repeat count are the same for them all. The row keeps its ids and keys in 16
  // bits, hence the casts.
  const auto order = [](int id, int key, int modifiers, int action, const char* label,
                        const char* symbol, int quantity, const char* price, double offset) {
    CHotKeyRow row;
    row.FormatMark = true;
    row.CommandId = static_cast<std::int16_t>(id);
    row.KeyCode = static_cast<std::int16_t>(key);
    row.Modifiers = static_cast<std::int16_t>(modifiers);
    row.Category = CHotKeyRow::kCategoryOrder;
    row.Action = action;
    row.Label = label;
    row.Symbol = symbol;
    row.Quantity = quantity;
    row.PriceBase = price;
    row.PriceOffset = offset;
    row.Account = "DEMO1";
    row.Destination = "NYSE";
    row.TimeInForce = "DAY";
    row.RepeatCount = 1;
    return row;
  };
  // The key codes 0x70 to 0x73 are the virtual keys F1 to F4. The command ids run from 11000, and
  // the button bar at the end of this test refers to the first two of them.
  std::vector<CHotKeyRow> rows = {
      order(11000, 0x70, 0, 1, "Buy 100 at the ask", LoadResText(6101).GetString(), 100, "(Ask)",
            0.01),
      order(11001, 0x71, 0, 2, "Sell 100 at the bid", LoadResText(6101).GetString(), 100, "(Bid)",
            -0.01),
      order(11002, 0x72, 2, 3, "Short IBM", "IBM", 500, "150.25", 0),
      order(11003, 0x73, 1, 1, "Buy default", LoadResText(6101).GetString(), -2,
            LoadResText(2600).GetString(), 0)};
  // The file is written before the sheet is built, so the hot-key page finds these rows when it
  // reads them.
  ASSERT_TRUE(CHotKeyTable::WriteFile(CHotKeyTable::kFileName, {}, rows));
  // Several instances: the general page shows its caption colours.
  m_global->CmdLine.Multi = true;
  // A station with the price ladder gets its page.
  m_global->StationCfg.Features |= 1u << 12;
  COeSettingsSheet sheet(SSheetStation::Live(), &main);
  // The switch matters only while the sheet is constructed. It goes back at once, so nothing after
  // this line runs as one of several instances.
  m_global->CmdLine.Multi = false;
  sheet.m_hotkeysPage.Enable = true;
  // A copy of the station's settings: the changes below reach the page through Load and leave the
  // settings as they are.
  VurGeneralKeys orderDefaults = m_global->Settings.VurGeneral;
  orderDefaults.QtyToOpen = 500;
  orderDefaults.QtyToClose = 100;
  orderDefaults.QtyToInc = 100;
  orderDefaults.PriceDef = true;
  orderDefaults.BuyPrice = LoadResText(2704);
  orderDefaults.BuyInc = 0.01;
  orderDefaults.BuyStp = 1;
  orderDefaults.SellPrice = LoadResText(2703);
  orderDefaults.SellInc = -0.01;
  orderDefaults.BuyPricePre = LoadResText(2705);
  orderDefaults.SellPricePre = LoadResText(2703);
  orderDefaults.FlatPrice = LoadResText(2821);
  orderDefaults.AcctByPos = 0;
  orderDefaults.Propagate = true;
  MiscKeys orderMisc = m_global->Settings.Misc;
  orderMisc.DefLocateBroker = "GSCO";
  orderMisc.TrailAmt = 1;
  orderMisc.TrailInc = 0.25;
  sheet.m_orderDefaultsPage.Load(orderDefaults, orderMisc);
  CGsGeneralPg& general = sheet.m_generalPage;
  general.UnrealPrice = 2;
  general.UseClosePrice = true;
  general.UnrealOpt = 1;
  general.OppDailyPnl = 0;
  general.AvgPricePrec = "4";
  general.ClickDrag = general.OeWnd = general.RowHilite = 0;
  general.ExitConfirm = true;
  general.SymAutoComplete = true;
  general.CountryCode = "US";
  general.Delimiter = ",";
  general.StartingLayout = "/home/desk/layouts/Morning.lyt";
  general.ActiveColour = RGB(0, 96, 160);
  general.InactiveColour = RGB(128, 160, 192);
  general.ToggleKey = 'Q';
  general.ToggleModifiers = 2;
  // The quotes page with the volumes in thousands from a threshold and the feed's account.
  CGsQuotesPg& quotes = sheet.m_quotesPage;
  quotes.Precision = "4";
  quotes.ShowLastTick = true;
  quotes.VolThousands = true;
  quotes.VolThreshold = CGsQuotesPg::ThresholdText(2500000);
  quotes.GreekModel = 1;
  quotes.BinomSteps = 30;
  quotes.FeedQuotes = true;
  quotes.FeedUser = "desk7";
  quotes.FeedPassword = "secret";
  for (const char* tif : {"DAY", "IOC", "GTC"}) sheet.m_priceTypesPage.Tifs.AddTail(tif);
  for (UINT price : {2702u, 2703u, 2704u, 2879u})
    sheet.m_priceTypesPage.Prices.AddTail(LoadResText(price));
  sheet.m_priceTypesPage.Types.AddTail(LoadResText(2823));
  // The pages filled so far have their values before the sheet exists as a window. The ones
  // changed further down are changed before they are activated, so they too come up with their
  // values.
  ASSERT_TRUE(sheet.Create(&main));
  sheet.ShowWindow(SW_SHOW);
  sheet.SetActivePage(&sheet.m_hotkeysPage);
  Check(sheet.GetSafeHwnd(), "hotkeys-page", "Order entry settings: hot keys");

  CHotkeysPage& page = sheet.m_hotkeysPage;
  // The editor works on a copy through a pointer, so the rows written to the file stay as they
  // are. The copy has to outlive the dialog.
  CHotKeyRow edited = rows[0];
  CAddEditHotkeyDlg orderKey(&edited, &page);
  ASSERT_TRUE(orderKey.Create(CAddEditHotkeyDlg::kTemplate, &page));
  orderKey.ShowWindow(SW_SHOW);
  Check(orderKey.GetSafeHwnd(), "hotkeys-order-key", "Edit an order hot key");
  orderKey.DestroyWindow();
  // A pegged key names its type and offset boxes for the peg.
  CHotKeyRow pegged = rows[0];
  pegged.PriceBase = LoadResText(2880);
  pegged.PriceOffset = 0;
  pegged.OrderType = 7;
  pegged.SecondPriceBase = "0.02";
  CAddEditHotkeyDlg pegKey(&pegged, &page);
  ASSERT_TRUE(pegKey.Create(CAddEditHotkeyDlg::kTemplate, &page));
  pegKey.ShowWindow(SW_SHOW);
  Check(pegKey.GetSafeHwnd(), "hotkeys-order-key-peg", "Edit a pegged order hot key");
  pegKey.DestroyWindow();

  CHotKeyRow window;
  window.Category = CHotKeyRow::kCategoryWindow;
  window.Action = 22;
  window.KeyCode = 'A';
  window.Modifiers = 4;
  window.Label = "Link";
  CEditSpecialHotkeyDlg windowKey(&window, &page);
  ASSERT_TRUE(windowKey.Create(CEditSpecialHotkeyDlg::kTemplate, &page));
  windowKey.ShowWindow(SW_SHOW);
  Check(windowKey.GetSafeHwnd(), "hotkeys-window-key", "Edit a window hot key");
  windowKey.DestroyWindow();

  // The same row is used again for the cancel key, after the dialog that pointed to it has been
  // destroyed. Key code 27 is Escape, without modifiers.
  window.Action = 9;
  window.KeyCode = 27;
  window.Modifiers = 0;
  window.Label = "";
  CEditSpecialHotkeyExDlg cancelKey(&window, &page, true);
  ASSERT_TRUE(cancelKey.Create(CEditSpecialHotkeyExDlg::kTemplate, &page));
  cancelKey.ShowWindow(SW_SHOW);
  Check(cancelKey.GetSafeHwnd(), "hotkeys-cancel-key", "Edit the cancel hot key");
  cancelKey.DestroyWindow();
  // The order messages page with the price warnings on and a distance of its own.
  sheet.m_messagesPage.misc.PriceWarnConfirm = true;
  sheet.m_messagesPage.misc.BelowBid = 0.25;
  sheet.m_messagesPage.misc.AboveAsk = 0.25;
  sheet.m_messagesPage.misc.CxlBox = true;
  sheet.SetActivePage(&sheet.m_messagesPage);
  Check(sheet.GetSafeHwnd(), "settings-order-messages", "Settings: order messages");
  sheet.SetActivePage(&sheet.m_quotesPage);
  Check(sheet.GetSafeHwnd(), "settings-quotes", "Settings: quotes");
  sheet.m_notifPage.TradeSound = true;
  sheet.m_notifPage.TradeFile = "/home/desk/sounds/fill.wav";
  sheet.m_notifPage.RejectBox = true;
  sheet.m_notifPage.PriceChangeBox = true;
  sheet.SetActivePage(&sheet.m_notifPage);
  Check(sheet.GetSafeHwnd(), "settings-notifications", "Settings: notifications");
  sheet.SetActivePage(&sheet.m_priceTypesPage);
  Check(sheet.GetSafeHwnd(), "settings-price-types", "Settings: price types");
  sheet.SetActivePage(&sheet.m_generalPage);
  Check(sheet.GetSafeHwnd(), "settings-general", "Settings: general preferences");
  sheet.SetActivePage(&sheet.m_orderDefaultsPage);
  Check(sheet.GetSafeHwnd(), "settings-order-defaults", "Settings: order defaults");
  FoeKeys ladder = m_global->Settings.Foe;
  ladder.DefQty = 0;
  ladder.AfterAction = 3;
  ladder.DomeConfirm = true;
  sheet.m_ladderPage.Load(ladder);
  sheet.SetActivePage(&sheet.m_ladderPage);
  Check(sheet.GetSafeHwnd(), "settings-ladder", "Settings: price ladder, no default quantity");
  sheet.m_quickOePage.quickOe.QtyUnits = 1;
  sheet.m_quickOePage.quickOe.AutoEnable = true;
  sheet.m_quickOePage.Bindings = {{"A", "ARCA"}, {"N", "NSDQ"}, {"I", "INET"}};
  sheet.SetActivePage(&sheet.m_quickOePage);
  Check(sheet.GetSafeHwnd(), "settings-quick-oe", "Settings: quick order entry and its keys");

  CMiscVurPage& misc = sheet.m_miscPage;
  // The page is activated before the list dialog opens over it, since that dialog is created with
  // the page as its parent window.
  sheet.SetActivePage(&misc);
  // The list is emptied first, so destinations it may already hold do not come before the four
  // added here.
  misc.SwipeLists["Fast"] = {};
  for (const char* dest : {"ARCA", "NSDQ", "NYSE", "BATS"}) misc.SwipeLists["Fast"].AddTail(dest);
  misc.SwipeLists["Deep"].AddTail("NYSE");
  misc.SwipeLists["Fast_^"].AddTail("CBOE");
  CSwipeListDlg lists(&misc);
  lists.m_defEquity = "Fast";
  lists.m_defOption = "Fast";
  ASSERT_TRUE(lists.Create(CSwipeListDlg::kTemplate, &misc));
  lists.ShowWindow(SW_SHOW);
  Check(lists.GetSafeHwnd(), "swipe-lists", "The SWIPE lists with their defaults");
  CSwipeDestDlg list(&lists, false, &lists);
  list.m_new = false;
  list.m_name = "Fast";
  list.m_kind = LoadResText(3080);
  // The editor gets a copy of the list's destinations. The editor is destroyed first, then the
  // list dialog, then the sheet, which is the reverse of the order in which they were opened.
  list.m_dests = misc.SwipeLists["Fast"];
  ASSERT_TRUE(list.Create(CSwipeDestDlg::kTemplate, &lists));
  list.ShowWindow(SW_SHOW);
  Check(list.GetSafeHwnd(), "swipe-list-edit", "One SWIPE list's destinations");
  list.DestroyWindow();
  lists.DestroyWindow();
  sheet.DestroyWindow();

  // The braces clear the whole bar, so the buttons beyond the two set here are empty ones.
  CHkButtonBar bar{};
  bar[0] = {11000, RGB(0, 0, 255), RGB(255, 255, 255)};
  bar[1] = {11001, RGB(255, 0, 0), RGB(255, 255, 255)};
  CHkButtonBarDlg buttons(bar, 1, false, &main);
  ASSERT_TRUE(buttons.Create(CHkButtonBarDlg::kTemplate, &main));
  buttons.ShowWindow(SW_SHOW);
  Check(buttons.GetSafeHwnd(), "hotkeys-button-bar", "Hot-key buttons of an order window");
  buttons.DestroyWindow();
}

// This goes through the pages the hot-key test leaves out. The station's settings are copied into
// the pages first and then changed page by page, with the dialogs of a page shown while that page
// is active.
TEST_F(StationScreens, TheOrderEntryPagesAreShownFilled) {
  CMainFrame& main = MainFrame();
  m_global->Settings.LoadAll(false);
  COeSettingsSheet sheet(SSheetStation::Live(), &main);
  for (const SSheetPage& page : sheet.Pages()) {
    // Some pages have no copy function, hence the test. The copying comes before the values set
    // below, which it would otherwise overwrite.
    if (page.copyIn) page.copyIn(SSheetStation::Live());
  }
  sheet.m_levelOnePage.levelOne.OpenTasChart = true;
  sheet.m_levelOnePage.levelOne.AutoLink = true;
  sheet.m_levelOnePage.levelOne.AfterAction = 3;
  ASSERT_TRUE(sheet.Create(&main));
  sheet.ShowWindow(SW_SHOW);
  sheet.SetActivePage(&sheet.m_levelOnePage);
  Check(sheet.GetSafeHwnd(), "settings-level-one", "Settings: level 1 order window");

  TabOrderTable order = CAppSettings::ParseTabOrder("2_1,0_1,1_1,3_1,4_0,5_1,19_0,31_1,");
  CTabOrderDlg tabs(CTabOrderDlg::kLevelOneWindow, order, &sheet);
  ASSERT_TRUE(tabs.Create(CTabOrderDlg::kTemplate, &sheet));
  tabs.ShowWindow(SW_SHOW);
  static_cast<CListBox*>(tabs.GetDlgItem(CTabOrderDlg::kFields))->SetCurSel(3);
  // Setting the selection from code sends no notice, so the idle message makes the dialog adjust
  // its controls to the chosen field.
  tabs.SendMessage(WM_KICKIDLE, 0, 0);
  Check(tabs.GetSafeHwnd(), "settings-tab-order", "The level 1 tab order, one field unticked");
  tabs.DestroyWindow();

  CLevelTwoPg& levelTwo = sheet.m_levelTwoPage;
  levelTwo.levelTwo.RouteType = 1;
  levelTwo.levelTwo.DisplayOpenBidAsk = true;
  levelTwo.levelTwo.LevelTwoBBO = true;
  levelTwo.levelTwo.BboWithBooks = true;
  levelTwo.levelTwo.SizeHundreds = true;
  levelTwo.levelTwo.BookPrefix = "BK-";
  sheet.SetActivePage(&levelTwo);
  Check(sheet.GetSafeHwnd(), "settings-level-two", "Settings: level 2 window, custom routes");
  CLevelTwoMiscDlg after(levelTwo.levelTwo, &levelTwo);
  ASSERT_TRUE(after.Create(CLevelTwoMiscDlg::kTemplate, &levelTwo));
  after.ShowWindow(SW_SHOW);
  Check(after.GetSafeHwnd(), "settings-level-two-after-order", "Level 2: after an order");
  after.DestroyWindow();
  CCustomRoutingDlg routes({"ARCA", "NSDQ", "EDGX"},
                           {{"ARCA", "NSDQ"}, {"EDGX", "ARCA"}, {"IEX", LoadResText(2600)}},
                           &levelTwo);
  ASSERT_TRUE(routes.Create(CCustomRoutingDlg::kTemplate, &levelTwo));
  routes.ShowWindow(SW_SHOW);
  Check(routes.GetSafeHwnd(), "settings-custom-routes", "The level 2 custom routes");
  // The editor is opened for route 0, the first of the list, and gets that route's own key and
  // destination.
  CAddEditRouteDlg route(routes, 0, &routes);
  route.key = "ARCA";
  route.dest = "NSDQ";
  ASSERT_TRUE(route.Create(CAddEditRouteDlg::kTemplate, &routes));
  route.ShowWindow(SW_SHOW);
  Check(route.GetSafeHwnd(), "settings-custom-route", "Editing one custom route");
  route.DestroyWindow();
  routes.DestroyWindow();

  CMiscVurPage& misc = sheet.m_miscPage;
  misc.SoftLmt = 5000;
  misc.misc.PosDeltaTol = 100;
  misc.misc.OcoPartFill = 1;
  misc.misc.SwipeSuppress = true;
  misc.misc.AhRoundLots = true;
  misc.TextTips = true;
  sheet.SetActivePage(&misc);
  Check(sheet.GetSafeHwnd(), "settings-miscellaneous", "Settings: miscellaneous order entry");

  // Stands in for both checks the dialog is given and answers no to each question, so the picture
  // does not depend on keys bound elsewhere.
  const auto nowhere = [](const CString&, bool) { return false; };
  CAddEditDestKeyDlg key(false, {"ARCA", "NSDQ", "INET"}, nowhere, nowhere, &sheet);
  key.key = "N";
  key.dest = "NSDQ";
  ASSERT_TRUE(key.Create(CAddEditDestKeyDlg::kTemplate, &sheet));
  key.ShowWindow(SW_SHOW);
  Check(key.GetSafeHwnd(), "settings-destination-key", "Editing a quick order-entry key");
  key.DestroyWindow();

  CVurDestPg& dests = sheet.m_destPage;
  dests.records.clear();
  const auto addDest = [&](const char* dest, char instrument, bool enabled) {
    CPropDestItemEx record;
    record.Dest = dest;
    record.Instrument = instrument;
    record.Enabled = enabled;
    dests.records.push_back(record);
    // The pointer is for use straight away: callers are done with it before the next record is
    // added, because growing a container such as a vector may move its elements.
    return &dests.records.back();
  };
  // The "*" entries stand for the general defaults, one for each instrument letter; the named
  // destinations come after them.
  addDest("*", 'E', true)->DefaultTif = "DAY";
  CPropDestItemEx* arca = addDest("ARCA", 'E', true);
  arca->MinQty = -1;
  arca->PegType = 'M';
  arca->PegLimitRef = "(Bid)";
  arca->PegLimitOffset = 0.05;
  addDest("INET", 'E', false);
  addDest("NSDQ", 'E', true)->DisplayQty = 200;
  addDest("*", 'O', true);
  addDest("CBOE", 'O', true)->Discretion = 0.1;
  sheet.SetActivePage(&dests);
  Check(sheet.GetSafeHwnd(), "settings-destinations", "Settings: destinations and their defaults");

  sheet.m_keyboardPage.general.PriceInc = 0.02;
  sheet.m_keyboardPage.general.PriceIncShift = 0.25;
  sheet.m_keyboardPage.general.OptQtyInc = -1;
  sheet.m_keyboardPage.misc.EnterXmit = true;
  sheet.SetActivePage(&sheet.m_keyboardPage);
  Check(sheet.GetSafeHwnd(), "settings-keyboard", "Settings: keyboard steps");
  sheet.DestroyWindow();

  // The quick keys' page is there with list order entry only.
  m_global->CmdLine.ListOE = true;
  COeSettingsSheet listSheet(SSheetStation::Live(), &main);
  // As with the several-instances switch in the hot-key test, list order entry is on only while
  // the sheet is constructed.
  m_global->CmdLine.ListOE = false;
  QuickKeysKeys quick;
  quick.PriceIncs[0] = 0.01;
  quick.PriceIncs[1] = 0.05;
  quick.QtyIncs[0] = 100;
  quick.QtyIncs[1] = 500;
  for (const SSheetPage& page : listSheet.Pages()) {
    if (page.copyIn) page.copyIn(SSheetStation::Live());
  }
  // Loaded after the copying above, so these steps replace the station's own on the page.
  listSheet.m_quickKeysPage.Load(quick);
  ASSERT_TRUE(listSheet.Create(&main));
  listSheet.ShowWindow(SW_SHOW);
  listSheet.SetActivePage(&listSheet.m_quickKeysPage);
  Check(listSheet.GetSafeHwnd(), "settings-quick-keys", "Settings: quick keys of list order entry");
  listSheet.DestroyWindow();
}

// The basket page shows only where the restricted flag is clear, which the program's own station
// never is; this station has it clear and the options right.
class OpenStationScreens : public StationScreens {
 protected:
  // The base fixture obtains its station through this virtual function, so the flag is clear from
  // the start and not changed in a running station.
  std::unique_ptr<CGlobal> MakeGlobal() override { return std::make_unique<COpenStationGlobal>(); }
};

// Shows the three pages that depend on the station's kind or rights. As in the test before, the
// settings are copied into the pages first and the values for the picture are set on top.
TEST_F(OpenStationScreens, TheListingExchangeOptionsAndBasketPagesAreShownFilled) {
  CMainFrame& main = MainFrame();
  // The options right, bit 20, is set before the sheet is built, since the sheet makes up its
  // pages from the station as it is then.
  m_global->StationCfg.Features |= 1u << 20;
  m_global->Settings.LoadAll(false);
  COeSettingsSheet sheet(SSheetStation::Live(), &main);
  for (const SSheetPage& page : sheet.Pages()) {
    if (page.copyIn) page.copyIn(SSheetStation::Live());
  }
  CVurListingExchPg& exchanges = sheet.m_listExchPage;
  const auto entry = [&](const char* exch, char instrument, const char* dest, const char* cover) {
    CListExchInfo info;
    info.ListExch = exch;
    info.Instrument = instrument;
    info.Dest = dest;
    info.CoverDest = cover;
    // The record makes its own key, so an entry with the same key as one copied from the station
    // replaces it and does not stand beside it.
    exchanges.entries[info.Key()] = info;
  };
  entry("N", 'E', "NYSE", "NYSE");
  entry("Q", 'E', "NSDQ", "ARCA");
  entry("*", 'O', "CBOE", "");
  COptionsOePg& options = sheet.m_optionsPage;
  options.ooe.ClickUseDest = true;
  options.ooe.RouteType = 1;
  options.ooe.IncludeOrders = options.ooe.HiliteOrders = true;
  options.ooe.PriceDef = 1;
  options.ooe.BuyPrice = "(Bid)";
  options.ooe.BuyInc = 0.05;
  options.ooe.SellPrice = "(Ask)";
  options.ooe.BuyStp = 1;
  options.ooe.DefQty = 10;
  CBasketPg& basket = sheet.m_basketPage;
  basket.basket.Side = LoadResText(2709);
  basket.basket.Price = "(Last)";
  basket.basket.PriceType = LoadResText(2712);
  basket.basket.StopPrice = "(Bid)";
  basket.basket.Mult = "1.50";
  basket.basket.Dest = "ARCA";
  basket.accounts = {"ACC1", "ACC2"};
  basket.dests = {"ARCA", "NSDQ"};
  ASSERT_TRUE(sheet.Create(&main));
  sheet.ShowWindow(SW_SHOW);
  sheet.SetActivePage(&exchanges);
  Check(sheet.GetSafeHwnd(), "settings-listing-exchanges", "Settings: listing exchanges");
  sheet.SetActivePage(&options);
  Check(sheet.GetSafeHwnd(), "settings-options", "Settings: options order entry");
  COoeMiscDlg after(options.ooe, &options);
  ASSERT_TRUE(after.Create(COoeMiscDlg::kTemplate, &options));
  after.ShowWindow(SW_SHOW);
  Check(after.GetSafeHwnd(), "settings-options-after-order", "Options: after an order");
  // The small dialog is destroyed before the sheet turns to the basket page, because its parent is
  // the options page.
  after.DestroyWindow();
  sheet.SetActivePage(&basket);
  Check(sheet.GetSafeHwnd(), "settings-basket", "Settings: basket defaults");
  sheet.DestroyWindow();
}

}  // namespace
