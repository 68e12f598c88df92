// The model's services answered with Qt, and the model's loop alive while Qt's dialogs run.

#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "platform-qt/LoopBridge.h"
#include "platform-qt/QtConvert.h"
#include "platform-qt/QtServices.h"
#include "platform-qt/tests/QtTestSupport.h"
#include "platform/loop/Messaging.h"
#include "platform/loop/MsgLoop.h"
#include "platform/res/ResourceModule.h"
#include "platform/sys/Sound.h"
#include "platform/ui/core/DefaultPainting.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/core/NonClient.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/frames/Dialog.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/services/Clipboard.h"
#include "platform/ui/services/ColorDialog.h"
#include "platform/ui/services/DragDrop.h"
#include "platform/ui/services/FileDialog.h"
#include "platform/ui/services/FolderDialog.h"
#include "platform/ui/services/FontDialog.h"
#include "platform/ui/services/GlobalMemory.h"
#include "platform/ui/services/PrintDialog.h"
#include "platform/ui/services/PrintService.h"
#include "platform/ui/tests/TextDropTarget.h"
#include "testsupport/TempFolder.h"

namespace {

// Messages from WM_APP up are left to applications, so the count cannot pick up a system message.
constexpr UINT WM_WORKER_POST = WM_APP + 1;
constexpr UINT_PTR kTickTimer = 7;

// A hidden window that counts what reaches it: posts, timer ticks and commands.
class CCounter : public CWnd {
 public:
  std::atomic<int> posts{0};
  int ticks = 0;
  std::vector<UINT> commands;

 protected:
  // Messages are counted on the way through and still reach the base class, so the window behaves
  // as any other.
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_WORKER_POST) ++posts;
    if (msg == WM_TIMER && wParam == kTickTimer) ++ticks;
    // The low word of a WM_COMMAND's wParam is the command's number. The list keeps the order and
    // any repeats, so a command sent twice would show.
    if (msg == WM_COMMAND) commands.push_back(LOWORD(wParam));
    return CWnd::WindowProc(msg, wParam, lParam);
  }
};

// The presenter with its services over a loop on the real clock, as in the program.
class QtServices : public ::testing::Test {
 protected:
  // The order matters: Qt's application comes before any widget, the language pack before the
  // dialogs that are read from it, and the loop before the presenter that works with it. The
  // destructor takes things down the other way round.
  QtServices() {
    EnsureQtApplication();
    m_folder = m_temp.Path();
    m_pack = GetResourceModule();
    ResLoadError error;
    SetResourceModule(
        std::shared_ptr<const ResourceCatalog>(LoadResourceModule("MgrRes_ENG", &error)));
    m_loop = std::make_unique<CMsgLoop>();
    CPresenter::Options options;
    options.adoptScreens = false;
    options.pdfFolder = m_folder.string();
    m_presenter = std::make_unique<CPresenter>(options);
    // The checks in a constructor have to be EXPECT: gtest's ASSERT macros return from the
    // function, which a constructor does not allow.
    EXPECT_TRUE(m_owner.CreateEx(0, nullptr, "Station", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 CRect(50, 50, 450, 350), nullptr, 0));
    // This gives the new window its Qt widget, so a test can ask for WidgetOf at once.
    m_presenter->Refresh();
  }
  // Windows go first, while the presenter and the loop are still there to serve their end; then
  // the presenter, then the loop. Some tests destroy the owner themselves, hence the check on its
  // handle.
  ~QtServices() override {
    if (IsWindow(m_owner.GetSafeHwnd())) m_owner.DestroyWindow();
    WindowManager::Get().DestroyAll();
    m_presenter.reset();
    m_loop.reset();
    SetResourceModule(m_pack);
    // The clipboard is shared by the whole process, so what one test copied must not be found by
    // the next.
    Clipboard::Reset();
  }

  // Runs `step` from Qt's loop every 10 ms until it returns true (or 5 s pass).
  static void Every10ms(std::function<bool()> step) {
    // The timer has no parent and deletes itself once the step is done or the time is up. Steps
    // mostly hold the test's locals by reference, so a step must have finished before the test's
    // function returns. The modal call that follows usually sees to that, since it returns only
    // after the step has closed what it opened.
    auto* timer = new QTimer;
    timer->setInterval(10);
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(timer, &QTimer::timeout, [timer, step, started] {
      // The step runs before the clock is read, so it gets at least one try. Giving up is silent:
      // the test's own expectations have to notice it.
      if (step() || started->elapsed() > 5000) {
        timer->stop();
        timer->deleteLater();
      }
    });
    timer->start();
  }
  // Null while no dialog of Qt is open, which is how the steps wait for one to appear.
  QDialog* OpenDialog() { return m_presenter->Dialogs()->OpenDialog(); }
  // A socket pair whose first end the loop reads, counting the reads that found bytes.
  bool WatchReads(int fds[2], int& readable) {
    // Non-blocking ends matter to the draining loop below: a read of the emptied socket fails at
    // once and ends it, where a blocking one would stop the whole loop. Forty waiting bytes count
    // as three reads, of 16, 16 and 8.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, fds) != 0) return false;
    // The callback keeps a reference to the caller's counter, so the watch must be ended before
    // that counter goes out of scope.
    return m_loop->WatchSocket(fds[0], LoopIo::Read, [&readable](int fd, UINT) {
      char buffer[16];
      while (::read(fd, buffer, sizeof buffer) > 0) ++readable;
    });
  }
  // The watch is removed before the descriptors are closed, since the system may give a closed
  // number to something else.
  void EndWatch(int fds[2]) {
    m_loop->Unwatch(fds[0]);
    ::close(fds[0]);
    ::close(fds[1]);
  }

  CTempFolder m_temp{"orvqt-services"};
  std::filesystem::path m_folder;
  // The resource module in use before the test, put back afterwards.
  std::shared_ptr<const ResourceCatalog> m_pack;
  std::unique_ptr<CMsgLoop> m_loop;
  std::unique_ptr<CPresenter> m_presenter;
  CCounter m_owner;
};

TEST_F(QtServices, TheModelsBeepsGoToTheDesktopWhileThePresenterIsThere) {
  EXPECT_TRUE(MessageBeep(0));
  EXPECT_FALSE(PlaySound("reject.wav")) << "the presenter answers, and plays no wave files";
  // Taking the presenter away gives the sounds back to the model's silent default, which reports
  // success. The fixture's destructor resets the pointer again, which does nothing on a null one.
  m_presenter.reset();
  EXPECT_TRUE(PlaySound("reject.wav")) << "silent again without it";
}

// MessageBox does not return until the step clicks OK, and the step waits for a post from another
// thread, a readable socket and timer ticks. All of them can only arrive if the model's loop is
// served under Qt's dialog.
TEST_F(QtServices, TheLoopRunsWhileAMessageBoxIsOpen) {
  int fds[2];
  int readable = 0;
  ASSERT_TRUE(WatchReads(fds, readable));
  CMsgLoop::SetTimer(m_owner.GetSafeHwnd(), kTickTimer, 20);
  std::thread worker;
  Every10ms([&] {
    if (!OpenDialog()) return false;
    // The thread doubles as a flag: it is joinable from the first step that sees the box, so the
    // post and the byte are sent once.
    if (!worker.joinable()) {
      // While the box is up: another thread posts, a socket turns readable.
      const HWND target = m_owner.GetSafeHwnd();
      worker = std::thread([target] { ::PostMessage(target, WM_WORKER_POST, 0, 0); });
      EXPECT_EQ(::write(fds[1], "x", 1), 1);
      return false;
    }
    // The box stays up until each source has come through. Two ticks are wanted because one would
    // not show that the timer repeats.
    if (m_owner.posts == 0 || readable == 0 || m_owner.ticks < 2) return false;
    auto* box = qobject_cast<QMessageBox*>(OpenDialog());
    if (box) box->button(QMessageBox::Ok)->click();
    return true;
  });
  EXPECT_EQ(MessageBox(m_owner.GetSafeHwnd(), "Connection lost", "Rudorar", MB_OK), IDOK);
  // A std::thread destroyed while joinable ends the process. If the box never opened, no thread
  // was started and there is nothing to join.
  if (worker.joinable()) worker.join();
  EXPECT_EQ(m_owner.posts, 1);
  EXPECT_GE(readable, 1);
  EXPECT_GE(m_owner.ticks, 2);
  EndWatch(fds);
}

// A question asked once the program is ending (its loop told to quit, a socket left unread)
// waits for the user without running the loop round and round; once the quit is taken, the loop
// runs under a question again.
TEST_F(QtServices, AQuestionAskedWhileEndingWaitsWithoutSpinning) {
  int fds[2];
  int readable = 0;
  ASSERT_TRUE(WatchReads(fds, readable));
  ASSERT_EQ(::write(fds[1], "x", 1), 1);
  // The quit is pending and the byte unread before the question is asked: a loop that ran now
  // would find work each time and never rest.
  m_loop->PostQuit(0);
  std::uint64_t first = 0;
  std::uint64_t rounds = 0;
  QElapsedTimer open;
  Every10ms([&] {
    if (!OpenDialog()) return false;
    // The elapsed timer is invalid until started, which marks the first step with the question
    // open. The count of rounds is taken there, so that rounds from before the question are left
    // out.
    if (!open.isValid()) {
      open.start();
      first = m_presenter->Bridge().DrivenRounds();
      return false;
    }
    if (open.elapsed() < 300) return false;
    rounds = m_presenter->Bridge().DrivenRounds() - first;
    qobject_cast<QMessageBox*>(OpenDialog())->button(QMessageBox::Yes)->click();
    return true;
  });
  EXPECT_EQ(MessageBox(m_owner.GetSafeHwnd(), "This list has not been saved. Save it?", "Rudorar",
                       MB_YESNO),
            IDYES);
  // Even one round for each 10 ms step would make about 30 in 300 ms, so fewer than 10 means that
  // the loop was really left alone.
  EXPECT_LT(rounds, 10u) << "over 300 ms";
  // The byte is still in the socket: nothing was served while the quit was waiting.
  EXPECT_EQ(readable, 0);
  // Run takes the pending quit and returns. After that the loop can be driven again, and the next
  // box shows it by getting the byte read.
  m_loop->Run();
  QElapsedTimer again;
  again.start();
  Every10ms([&] {
    auto* box = qobject_cast<QMessageBox*>(OpenDialog());
    // After two seconds the box is closed even if nothing was read, so a failure shows in the
    // expectation below instead of in a test that hangs.
    if (!box || (readable == 0 && again.elapsed() < 2000)) return false;
    box->button(QMessageBox::Ok)->click();
    return true;
  });
  EXPECT_EQ(MessageBox(m_owner.GetSafeHwnd(), "Connection lost", "Rudorar", MB_OK), IDOK);
  EXPECT_GE(readable, 1);
  EndWatch(fds);
}

// DoModal runs the model's own modal loop, while the steps come from a Qt timer. That they run at
// all shows Qt being served inside it; the changed picture shows the presenter painting there too.
TEST_F(QtServices, ANestedModalRunKeepsPainting) {
  CDialog dialog(508, &m_owner);
  QImage before;
  bool renamed = false;
  bool repainted = false;
  Every10ms([&] {
    const HWND h = dialog.GetSafeHwnd();
    QWidget* w = h ? m_presenter->WidgetOf(h) : nullptr;
    if (!w || !w->isVisible()) return false;
    if (!renamed) {
      // Nobody asks the presenter to refresh: its own frames paint inside the modal run.
      before = w->grab().toImage();
      dialog.SetWindowText("Password for DEMO");
      renamed = true;
      return false;
    }
    // Pictures are compared, not titles: the model's title changes at once, but only a new frame
    // changes what the widget shows.
    if (w->grab().toImage() == before) return false;
    repainted = true;
    dialog.EndDialog(IDOK);
    return true;
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(repainted);
}

// Top-level windows stacked as a display without a window manager stacks them: a window shown
// or raised goes on top of the others.
class DesktopStacking : public QObject {
 public:
  // A filter on the application sees the events of windows created later as well, so no window has
  // to be registered.
  DesktopStacking() { qApp->installEventFilter(this); }
  ~DesktopStacking() override { qApp->removeEventFilter(this); }
  QWidget* Top() const { return m_frontToBack.empty() ? nullptr : m_frontToBack.front(); }

  // It only watches: every path returns false, so the events go on to their windows. Child widgets
  // are passed over because they have no place in the stack of windows.
  bool eventFilter(QObject* object, QEvent* event) override {
    auto* w = qobject_cast<QWidget*>(object);
    if (!w || !w->isWindow()) return false;
    const QEvent::Type type = event->type();
    if (type == QEvent::Show || type == QEvent::ZOrderChange || type == QEvent::Hide ||
        type == QEvent::Destroy) {
      // Removing the window first keeps it in the list at most once. With A in front of B, raising
      // B leaves A alone and then gives B, A; a hidden or destroyed window is just left out.
      std::erase(m_frontToBack, w);
      if ((type == QEvent::Show || type == QEvent::ZOrderChange) && w->isVisible())
        m_frontToBack.insert(m_frontToBack.begin(), w);
    }
    return false;
  }

 private:
  std::vector<QWidget*> m_frontToBack;
};

TEST_F(QtServices, AQuestionStaysOverTheModelsWindowsAndKeepsTheFocus) {
  DesktopStacking stacking;
  CCounter other;
  QWidget* asked = nullptr;
  QWidget* topWhileAsking = nullptr;
  QWidget* activeWhileAsking = nullptr;
  Every10ms([&] {
    auto* box = qobject_cast<QMessageBox*>(OpenDialog());
    if (!box) return false;
    // The pointer is kept for comparing only: the box may be gone by the time the test looks at
    // it.
    asked = box;
    // While the question is open the model opens a window of its own, which it activates.
    EXPECT_TRUE(other.CreateEx(0, nullptr, "Alert", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                               CRect(80, 80, 380, 280), nullptr, 0));
    m_presenter->Refresh();
    // The box gets up to 200 ms to take the activation back. The result is dropped because the
    // recorded active window is judged after the question has ended.
    static_cast<void>(QTest::qWaitFor([box] { return QApplication::activeWindow() == box; }, 200));
    // Both are read before the click, which closes the box and changes the stacking and the
    // activation.
    topWhileAsking = stacking.Top();
    activeWhileAsking = QApplication::activeWindow();
    box->button(QMessageBox::No)->click();
    return true;
  });
  EXPECT_EQ(MessageBox(m_owner.GetSafeHwnd(), "Save the list?", "Rudorar", MB_YESNO), IDNO);
  // Had no box appeared, all three pointers would be null and the comparisons below would pass for
  // nothing.
  ASSERT_NE(asked, nullptr);
  EXPECT_EQ(topWhileAsking, asked) << "the question went under a window of the model";
  EXPECT_EQ(activeWhileAsking, asked) << "the question lost the focus";
  other.DestroyWindow();
}

// The keyboard comes back to the model's window after a question, and goes where the user
// clicks, whoever had it meanwhile (without a window manager the display hands it to whatever
// is under the pointer once the question's window goes).
TEST_F(QtServices, TheKeyboardComesBackAfterAQuestionAndFollowsClicks) {
  QWidget* station = m_presenter->WidgetOf(m_owner.GetSafeHwnd());
  ASSERT_NE(station, nullptr);
  // Activation may arrive a little after the call that asks for it, so it is waited for and not
  // read once.
  auto has = [](QWidget* w) {
    return QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }, 200);
  };
  // The window must hold the activation beforehand, or its coming back would prove nothing.
  ASSERT_TRUE(has(station));
  Every10ms([&] {
    auto* box = qobject_cast<QMessageBox*>(OpenDialog());
    if (!box) return false;
    box->button(QMessageBox::No)->click();
    return true;
  });
  EXPECT_EQ(MessageBox(m_owner.GetSafeHwnd(), "Log out?", "Rudorar", MB_YESNO), IDNO);
  EXPECT_TRUE(has(station)) << "the keyboard did not come back after the question";

  // A plain Qt window that the presenter knows nothing of plays the part of whoever took the
  // keyboard meanwhile.
  QWidget elsewhere;
  elsewhere.setGeometry(600, 50, 200, 100);
  elsewhere.show();
  elsewhere.activateWindow();
  ASSERT_TRUE(has(&elsewhere));
  // The owner is 400 by 300, so this is its middle, well inside the client area.
  QTest::mouseClick(station, Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
  EXPECT_TRUE(has(station)) << "a click did not bring the keyboard";
}

TEST_F(QtServices, WhenNobodyIsLeftToAnswerTheOpenQuestionsEndAndNoneIsShown) {
  // StopAsking changes the state of the whole process. A destructor undoes it even when an ASSERT
  // leaves the test early.
  struct SAskAgain {
    ~SAskAgain() { ResumeAsking(); }
  } askAgain;
  // A dialog asks a question, and the program is told to end while both are open.
  CDialog dialog(508, &m_owner);
  int answer = 0;
  bool asked = false;
  // What was left open ends after a while, so that a failure does not hang.
  bool leftOpen = false;
  QTimer backstop;
  backstop.setSingleShot(true);
  QObject::connect(&backstop, &QTimer::timeout, [&] {
    leftOpen = true;
    if (QDialog* open = OpenDialog()) open->reject();
    // IDABORT differs from the IDCANCEL expected below, so a dialog ended by the backstop cannot
    // pass for one that ended properly.
    if (dialog.GetSafeHwnd()) dialog.EndDialog(IDABORT);
  });
  backstop.start(3000);
  Every10ms([&] {
    const HWND h = dialog.GetSafeHwnd();
    QWidget* w = h ? m_presenter->WidgetOf(h) : nullptr;
    // `asked` is set before the question opens. A step that came in while the question runs its
    // own loop would then end at once and not ask a second time.
    if (asked || !w || !w->isVisible()) return asked;
    asked = true;
    // The second step has to be waiting before the question is asked, because MessageBox blocks
    // here until something ends it.
    Every10ms([&] {
      if (!OpenDialog()) return false;
      StopAsking();
      return true;
    });
    answer = MessageBox(h, "Send the order?", "Rudorar", MB_YESNO);
    return true;
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  backstop.stop();
  EXPECT_FALSE(leftOpen);
  EXPECT_TRUE(asked);
  // Which refusal comes back is left open; what matters is that an order is not sent because the
  // program ended.
  EXPECT_NE(answer, IDYES);
  EXPECT_EQ(OpenDialog(), nullptr);

  // Whatever asks later is answered at once, unseen, agreeing to nothing.
  int shown = 0;
  QTimer watch;
  // Anything that does appear is counted and also closed, so a failure gives a wrong count instead
  // of a test that waits for a user.
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (QDialog* open = OpenDialog()) {
      ++shown;
      open->reject();
    }
    if (QWidget* menu = QApplication::activePopupWidget()) {
      ++shown;
      menu->close();
    }
  });
  watch.start(10);
  // The unseen answers are No to a Yes/No question, OK where it is the only button, Cancel for a
  // dialog and no choice for a menu.
  EXPECT_EQ(MessageBox(m_owner.GetSafeHwnd(), "Cancel every order?", "Rudorar", MB_YESNO), IDNO);
  EXPECT_EQ(MessageBox(m_owner.GetSafeHwnd(), "Connection lost", "Rudorar", MB_OK), IDOK);
  CDialog later(508, &m_owner);
  EXPECT_EQ(later.DoModal(), IDCANCEL);
  CMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  menu.AppendMenu(MF_STRING, 32940, "&Buy");
  EXPECT_FALSE(menu.TrackPopupMenu(0, 100, 100, &m_owner));
  EXPECT_EQ(shown, 0);
}

TEST_F(QtServices, ARememberedAnswerIsGivenWithoutAsking) {
  XMSGBOXPARAMS params;
  // Both calls get the same key, and that is how the second finds the answer given to the first.
  params.rememberKey = "CancelAll";
  int shown = 0;
  Every10ms([&] {
    auto* box = qobject_cast<QMessageBox*>(OpenDialog());
    if (!box) return false;
    ++shown;
    // The check box is ticked before the button is clicked, because the click ends the question.
    box->checkBox()->setChecked(true);
    box->button(QMessageBox::No)->click();
    return true;
  });
  EXPECT_EQ(XMessageBox(m_owner.GetSafeHwnd(), "Cancel every order?", "Rudorar", MB_YESNO, &params),
            IDNO);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(XMessageBox(m_owner.GetSafeHwnd(), "Cancel every order?", "Rudorar", MB_YESNO, &params),
            IDNO);
  EXPECT_EQ(shown, 1) << "the second box was not shown";
}

TEST_F(QtServices, ABoxWhoseOwnerGoesEndsAsCancelled) {
  Every10ms([&] {
    if (!OpenDialog()) return false;
    m_owner.DestroyWindow();
    return true;
  });
  // The box offers only Yes and No, so IDCANCEL tells an owner that went away from a user who
  // answered No.
  EXPECT_EQ(MessageBox(m_owner.GetSafeHwnd(), "Log out?", "Rudorar", MB_YESNO), IDCANCEL);
  EXPECT_EQ(OpenDialog(), nullptr);
}

TEST_F(QtServices, APopupMenuChoosesAModelCommand) {
  CMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  menu.AppendMenu(MF_STRING, 32940, "&Buy");
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING | MF_GRAYED, 32941, "&Sell");
  menu.AppendMenu(MF_STRING, 32942, "Sell &Short");
  // A submenu of eight items: its count fills the state's separator bit.
  CMenu cancels;
  ASSERT_TRUE(cancels.CreatePopupMenu());
  for (UINT i = 0; i < 8; ++i) cancels.AppendMenu(MF_STRING, 32960 + i, "Cancel");
  // Detach lets go of the handle, so the submenu now belongs to the menu that holds it and does
  // not end with the local CMenu.
  menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(cancels.Detach()), "&Cancel");
  Every10ms([&] {
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!popup) return false;
    const QList<QAction*> actions = popup->actions();
    // The separator counts as an action: Buy is 0, the separator 1, Sell 2, Sell Short 3 and the
    // submenu 4. Index 3 is therefore the click that should send 32942.
    EXPECT_EQ(actions.size(), 5);
    EXPECT_FALSE(actions[2]->isEnabled());
    EXPECT_NE(actions[4]->menu(), nullptr);
    if (actions[4]->menu()) {
      EXPECT_EQ(actions[4]->menu()->actions().size(), 8);
    }
    QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier,
                      popup->actionGeometry(actions[3]).center());
    return true;
  });
  EXPECT_TRUE(menu.TrackPopupMenu(0, 100, 100, &m_owner));
  // The choice may still be queued as a WM_COMMAND when the menu closes, so the queue is emptied
  // before the list is compared.
  m_loop->PumpPending();
  EXPECT_EQ(m_owner.commands, (std::vector<UINT>{32942}));
}

TEST_F(QtServices, TheMenuBarOpensItsPopupAndSendsTheCommand) {
  CMenu bar;
  ASSERT_TRUE(bar.CreateMenu());
  CMenu orders;
  ASSERT_TRUE(orders.CreatePopupMenu());
  orders.AppendMenu(MF_STRING, 32940, "&Buy");
  orders.AppendMenu(MF_STRING, 32941, "&Sell");
  // The first item is a plain command without a popup, so the test also shows that the second
  // item's rectangle leads to the second item's menu.
  bar.AppendMenu(MF_STRING, 32950, "&File");
  bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(orders.Detach()), "&Orders");
  m_owner.SetMenu(&bar);
  bar.Detach();
  m_presenter->Refresh();
  const MenuBarLayout layout = GetMenuBarLayout(m_owner.GetSafeHwnd());
  ASSERT_EQ(layout.items.size(), 2u);
  QWidget* w = m_presenter->WidgetOf(m_owner.GetSafeHwnd());
  ASSERT_NE(w, nullptr);
  Every10ms([&] {
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!popup) return false;
    const QList<QAction*> actions = popup->actions();
    EXPECT_EQ(actions.size(), 2);
    if (actions.size() == 2)
      QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier,
                        popup->actionGeometry(actions[1]).center());
    return true;
  });
  // The step above is already waiting, since the popup may run inside this very click. Layout
  // rectangles count from the window's corner, as the widget's points do, so they serve unchanged.
  QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier,
                    QPoint(layout.items[1].CenterPoint().x, layout.items[1].CenterPoint().y));
  m_loop->PumpPending();
  EXPECT_EQ(m_owner.commands, (std::vector<UINT>{32941}));
}

TEST_F(QtServices, TheMenuBarAnswersTheKeyboard) {
  CMenu bar;
  ASSERT_TRUE(bar.CreateMenu());
  for (const char* name : {"&File", "&Orders"}) {
    CMenu popup;
    ASSERT_TRUE(popup.CreatePopupMenu());
    // The letter after the ampersand picks the command: F gives 32950 and O gives 32940. The
    // number received later thus tells which of the two menus was opened.
    popup.AppendMenu(MF_STRING, name[1] == 'F' ? 32950 : 32940, "&Buy");
    bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup.Detach()), name);
  }
  m_owner.SetMenu(&bar);
  bar.Detach();
  m_owner.SetFocus();
  m_presenter->Refresh();
  QWidget* w = m_presenter->WidgetOf(m_owner.GetSafeHwnd());
  ASSERT_NE(w, nullptr);
  const HWND h = m_owner.GetSafeHwnd();
  // Alt alone, then F10, select the first item; arrows move along the bar.
  QTest::keyClick(w, Qt::Key_Alt);
  EXPECT_EQ(MenuBarSelectedItem(h), 0);
  QTest::keyClick(w, Qt::Key_Escape);
  // -1 means that no item is selected; Escape gives the bar up again.
  EXPECT_EQ(MenuBarSelectedItem(h), -1);
  QTest::keyClick(w, Qt::Key_F10);
  QTest::keyClick(w, Qt::Key_Right);
  EXPECT_EQ(MenuBarSelectedItem(h), 1);
  Every10ms([&] {
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!popup || popup->actions().isEmpty()) return false;
    QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier,
                      popup->actionGeometry(popup->actions()[0]).center());
    return true;
  });
  // Return opens the menu of the selected item, here Orders, and the waiting step clicks its only
  // entry.
  QTest::keyClick(w, Qt::Key_Return);
  m_loop->PumpPending();
  EXPECT_EQ(m_owner.commands, (std::vector<UINT>{32940}));
  EXPECT_EQ(MenuBarSelectedItem(h), -1);
}

// In a menu opened from the bar, Right and Left go on to the next and the previous menu of the
// bar, unless they open or close a submenu.
TEST_F(QtServices, RightAndLeftInAnOpenMenuMoveAlongTheBar) {
  CMenu bar;
  ASSERT_TRUE(bar.CreateMenu());
  CMenu file, orders, cancels;
  ASSERT_TRUE(file.CreatePopupMenu() && orders.CreatePopupMenu() && cancels.CreatePopupMenu());
  file.AppendMenu(MF_STRING, 32950, "&Log In");
  cancels.AppendMenu(MF_STRING, 32960, "Cancel &Buys");
  orders.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(cancels.Detach()), "&Cancel");
  orders.AppendMenu(MF_STRING, 32940, "&Buy");
  bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(file.Detach()), "&File");
  bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(orders.Detach()), "&Orders");
  m_owner.SetMenu(&bar);
  bar.Detach();
  m_presenter->Refresh();
  const HWND h = m_owner.GetSafeHwnd();
  const MenuBarLayout layout = GetMenuBarLayout(h);
  ASSERT_EQ(layout.items.size(), 2u);
  // The first entry of each top menu that opened, and the bar item shown selected then.
  std::vector<std::pair<std::string, int>> opened;
  const std::vector<Qt::Key> keys = {Qt::Key_Right, Qt::Key_Down, Qt::Key_Right, Qt::Key_Left,
                                     Qt::Key_Left,  Qt::Key_Left, Qt::Key_Escape};
  std::size_t next = 0;
  // A QPointer turns null when its menu is deleted, so a later menu that happens to get the same
  // address still counts as a new one.
  QPointer<QWidget> lastTop;
  Every10ms([&] {
    QWidget* popup = QApplication::activePopupWidget();
    // No popup means either that the first has not opened yet or that the keys have closed it;
    // only once all the keys are sent does it mean the end.
    if (!popup) return next >= keys.size();
    auto* menu = qobject_cast<QMenu*>(popup);
    // A submenu's parent is a menu too; a top menu is a new one when the bar opened it.
    const bool top = menu && !qobject_cast<QMenu*>(menu->parentWidget());
    // Each top menu is noted once, when first seen with its entries. The submenu of Cancel is not
    // noted, so opening and closing it must leave no trace in the list.
    if (top && menu != lastTop && !menu->actions().isEmpty()) {
      lastTop = menu;
      opened.emplace_back(menu->actions()[0]->text().toStdString(), MenuBarSelectedItem(h));
    }
    // One key is sent at each step, to whatever popup is open then, so the effect of the last key
    // is in place before the next.
    if (next < keys.size()) QTest::keyClick(popup, keys[next++]);
    return next >= keys.size();
  });
  QWidget* w = m_presenter->WidgetOf(h);
  ASSERT_NE(w, nullptr);
  QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier,
                    QPoint(layout.items[0].CenterPoint().x, layout.items[0].CenterPoint().y));
  m_loop->PumpPending();
  // File, Right: Orders; Down to Cancel, Right opens its submenu, Left closes it; Left: File;
  // Left round the start: Orders; Escape.
  const std::vector<std::pair<std::string, int>> expected = {
      {"&Log In", 0}, {"&Cancel", 1}, {"&Log In", 0}, {"&Cancel", 1}};
  EXPECT_EQ(opened, expected);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  // Moving about and leaving with Escape must not send any command.
  EXPECT_TRUE(m_owner.commands.empty());
  EXPECT_EQ(MenuBarSelectedItem(h), -1);
}

// The menu bar shows its items' access letters underlined: the bar of "&Orders" differs from
// one of "Orders" by a line under the O alone.
TEST_F(QtServices, TheMenuBarUnderlinesItsAccessLetters) {
  // The second window has the size and title of the first, so an item lies at the same place in
  // both pictures and they can be compared point by point.
  CCounter plain;
  ASSERT_TRUE(plain.CreateEx(0, nullptr, "Station", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                             CRect(500, 50, 900, 350), nullptr, 0));
  // An ASSERT inside this lambda leaves only the lambda; the test itself goes on.
  auto giveBar = [](CWnd& wnd, const char* label) {
    CMenu bar, orders;
    ASSERT_TRUE(bar.CreateMenu() && orders.CreatePopupMenu());
    orders.AppendMenu(MF_STRING, 32940, "&Buy");
    bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(orders.Detach()), label);
    wnd.SetMenu(&bar);
    bar.Detach();
  };
  giveBar(m_owner, "&Orders");
  giveBar(plain, "Orders");
  const QImage marked = m_presenter->Screenshot(m_owner.GetSafeHwnd());
  const QImage unmarked = m_presenter->Screenshot(plain.GetSafeHwnd());
  const CRect item = GetMenuBarLayout(m_owner.GetSafeHwnd()).items.at(0);
  QRect line;
  for (int y = item.top; y < item.bottom; ++y) {
    for (int x = item.left; x < item.right; ++x) {
      // The rectangle grows to hold each differing point. Points at (56, 40) and (62, 40) give one
      // that is 7 wide and 1 high.
      if (marked.pixel(x, y) != unmarked.pixel(x, y)) line |= QRect(x, y, 1, 1);
    }
  }
  ASSERT_FALSE(line.isEmpty()) << "no underline";
  EXPECT_LE(line.height(), 2);
  // Under the first letter: it starts where the text starts and is no wider than an O.
  EXPECT_NEAR(line.left(), item.left + 6, 1);
  EXPECT_GE(line.width(), 4);
  // A line under the whole word would be far wider than a quarter of the item.
  EXPECT_LE(line.width(), item.Width() / 4);
  EXPECT_EQ(QColor(marked.pixel(line.topLeft())), ToQColor(GetSysColor(COLOR_MENUTEXT)));
  plain.DestroyWindow();
}

TEST_F(QtServices, FileAndColourDialogsGiveTheUsersChoice) {
  const std::string path = (m_folder / "layout.lay").string();
  Every10ms([&] {
    auto* dialog = qobject_cast<QFileDialog*>(OpenDialog());
    if (!dialog) return false;
    // The model's filter is a list of label and pattern pairs between bars. Qt wants one string
    // for each pair, and *.* becomes a plain *.
    EXPECT_EQ(dialog->nameFilters(), (QStringList{"Layouts (*.lay)", "All Files (*)"}));
    dialog->selectFile(QString::fromStdString(path));
    // QFileDialog's accept is protected, so it is called by name through the meta-object.
    QMetaObject::invokeMethod(dialog, "accept");
    return true;
  });
  CFileDialog save(FALSE, "lay", nullptr, OFN_OVERWRITEPROMPT,
                   "Layouts (*.lay)|*.lay|All Files (*.*)|*.*||", &m_owner);
  ASSERT_EQ(save.DoModal(), IDOK);
  EXPECT_EQ(save.GetPathName(), path.c_str());

  Every10ms([&] {
    auto* dialog = qobject_cast<QColorDialog*>(OpenDialog());
    if (!dialog) return false;
    EXPECT_EQ(dialog->currentColor(), QColor(0, 0, 128));
    // The parts all differ, so a mix-up of red and blue would show: a COLORREF keeps red in its
    // lowest byte and blue in its third.
    dialog->setCurrentColor(QColor(200, 10, 20));
    dialog->accept();
    return true;
  });
  CColorDialog colour(RGB(0, 0, 128), CC_RGBINIT, &m_owner);
  ASSERT_EQ(colour.DoModal(), IDOK);
  EXPECT_EQ(colour.GetColor(), RGB(200, 10, 20));
}

TEST_F(QtServices, APrintedListArrivesInAPdfWithItsPages) {
  CDC dc;
  ASSERT_TRUE(dc.CreatePrinterDC(kPdfPrinterName));
  ASSERT_GT(dc.StartDoc("Open orders"), 0);
  const int rowsPerPage = 40;
  for (int page = 0; page < 3; ++page) {
    dc.StartPage();
    for (int row = 0; row < rowsPerPage; ++row) {
      const int y = 100 + row * 150;
      // The numbers run on over the pages, 40 to each: the first row of the second page is ORD-40
      // and the last row of the third is ORD-119.
      dc.TextOut(100, y, CString("ORD-") + CString(std::to_string(page * rowsPerPage + row)));
      dc.TextOut(1500, y, "IBM");
      dc.TextOut(2500, y, "Buy 100 @ 142.50");
      dc.MoveTo(100, y + 140);
      dc.LineTo(4700, y + 140);
    }
    dc.EndPage();
  }
  dc.EndDoc();
  const QString pdf = m_presenter->Printing()->LastPdf();
  ASSERT_FALSE(pdf.isEmpty());
  EXPECT_EQ(QFileInfo(pdf).fileName(), "Open orders.pdf");
  QFile file(pdf);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF-"));
  // Each page object names its type; the page tree names "/Pages".
  EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") +
                bytes.count("/Type /Page/") + bytes.count("/Type /Page "),
            3);
}

TEST_F(QtServices, TheClipboardIsMirroredBothWaysWithinItsBound) {
  QClipboard* desktop = QGuiApplication::clipboard();
  ASSERT_TRUE(OpenClipboard(m_owner.GetSafeHwnd()));
  EmptyClipboard();
  SetClipboardData(CF_UNICODETEXT, GlobalAllocUnicodeText("IBM\t142.50\r\n"));
  CloseClipboard();
  // No events are processed first: the desktop must have the text by the time CloseClipboard
  // returns.
  EXPECT_EQ(desktop->text(), "IBM\t142.50\r\n");

  desktop->setText("MSFT 410.10");
  // In the other direction the change is taken in while Qt handles its events, so they are given a
  // turn before the model is asked.
  QApplication::processEvents();
  EXPECT_EQ(Clipboard::Text(), "MSFT 410.10");

  // The serial shows whether the model's clipboard was touched at all, which an unchanged text
  // alone would not.
  const std::uint64_t before = Clipboard::Serial();
  desktop->setText(QString(static_cast<int>(kMaxExternalClipboardBytes), QLatin1Char('x')));
  QApplication::processEvents();
  EXPECT_EQ(Clipboard::Serial(), before) << "text over the bound stays out";
  EXPECT_EQ(Clipboard::Text(), "MSFT 410.10");
}

TEST_F(QtServices, AMenuWhoseOwnerGoesClosesAsDismissed) {
  CMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  menu.AppendMenu(MF_STRING, 32940, "&Buy");
  Every10ms([&] {
    if (!qobject_cast<QMenu*>(QApplication::activePopupWidget())) return false;
    // The owner goes while TrackPopupMenu is still waiting, so the call has to come back by
    // itself, with nothing chosen.
    m_owner.DestroyWindow();
    return true;
  });
  EXPECT_FALSE(menu.TrackPopupMenu(0, 100, 100, &m_owner));
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(QtServices, FontFolderAndPrintDialogsGiveTheUsersChoice) {
  Every10ms([&] {
    auto* dialog = qobject_cast<QFontDialog*>(OpenDialog());
    if (!dialog) return false;
    EXPECT_EQ(dialog->currentFont().family(), "Liberation Sans");
    QFont chosen("Liberation Mono");
    chosen.setPointSize(12);
    chosen.setBold(true);
    dialog->setCurrentFont(chosen);
    dialog->accept();
    return true;
  });
  LOGFONT initial{};
  // A negative height asks for the height of the characters themselves, without the internal
  // leading of the cell.
  initial.lfHeight = -12;
  std::strcpy(initial.lfFaceName, "Liberation Sans");
  CFontDialog font(&initial, CF_SCREENFONTS, nullptr, &m_owner);
  ASSERT_EQ(font.DoModal(), IDOK);
  EXPECT_EQ(font.GetFaceName(), "Liberation Mono");
  // GetSize counts in tenths of a point, so the 12 points chosen come back as 120.
  EXPECT_EQ(font.GetSize(), 120);
  EXPECT_TRUE(font.IsBold());

  Every10ms([&] {
    auto* dialog = qobject_cast<QFileDialog*>(OpenDialog());
    if (!dialog) return false;
    EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
    // The folder opened with nothing typed is the answer; selecting it by name instead races the
    // dialog's own listing of its parent, which fills in the background.
    dialog->setDirectory(QString::fromStdString(m_folder.string()));
    QMetaObject::invokeMethod(dialog, "accept");
    return true;
  });
  CFolderDialog folder("Export to", nullptr, &m_owner);
  ASSERT_EQ(folder.DoModal(), IDOK);
  EXPECT_EQ(std::filesystem::path(folder.GetFolderPath().Str()), m_folder);

  // A cancelled print dialog prints nothing.
  Every10ms([&] {
    auto* dialog = qobject_cast<QPrintDialog*>(OpenDialog());
    if (!dialog) return false;
    dialog->reject();
    return true;
  });
  CPrintDialog print(FALSE, PD_ALLPAGES | PD_NOSELECTION, &m_owner);
  EXPECT_EQ(print.DoModal(), IDCANCEL);
}

TEST_F(QtServices, APrintPreviewShowsTheDocumentsPages) {
  CDC dc;
  // The last argument asks for a preview in place of a PDF; the drawing calls are the same as for
  // a real print.
  ASSERT_TRUE(dc.CreatePrinterDC(kPdfPrinterName, 1, true));
  ASSERT_GT(dc.StartDoc("Positions"), 0);
  for (int page = 0; page < 2; ++page) {
    dc.StartPage();
    dc.TextOut(100, 100, page == 0 ? "IBM 100" : "MSFT 200");
    dc.EndPage();
  }
  dc.EndDoc();
  QPrintPreviewDialog* preview = nullptr;
  // The preview is still open after EndDoc has returned, so it is looked for among the top-level
  // windows. The visibility check leaves out one that is closed but not yet deleted.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* p = qobject_cast<QPrintPreviewDialog*>(w); p && p->isVisible()) preview = p;
  }
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->windowTitle(), "Positions");
  auto* pages = preview->findChild<QPrintPreviewWidget*>();
  ASSERT_NE(pages, nullptr);
  // The preview widget gets a turn of events to lay out its pages before they are counted.
  QApplication::processEvents();
  EXPECT_EQ(pages->pageCount(), 2);
  preview->close();
  EXPECT_TRUE(m_presenter->Printing()->LastPdf().isEmpty()) << "a preview prints nothing";
}

TEST_F(QtServices, TextDroppedFromAnotherProgramReachesItsTarget) {
  CTextDropTarget target;
  ASSERT_TRUE(target.Register(&m_owner));
  m_presenter->Refresh();
  QWidget* w = m_presenter->WidgetOf(m_owner.GetSafeHwnd());
  ASSERT_NE(w, nullptr);
  const CPoint client = WindowManager::Get().ClientOrigin(m_owner.GetSafeHwnd());
  const CRect window = WindowManager::Get().GetWindowRect(m_owner.GetSafeHwnd());
  // The widget shows the frame as well as the client area. The client's offset in the window is
  // added so that the point lies 50 by 50 inside the client area, where the target is registered.
  const QPointF at(client.x - window.left + 50, client.y - window.top + 50);
  auto drop = [&](const QString& text) {
    QMimeData mime;
    mime.setText(text);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &enter);
    QDropEvent dropped(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &dropped);
    return dropped.isAccepted();
  };
  EXPECT_TRUE(drop("IBM\nMSFT"));
  EXPECT_EQ(target.dropped, "IBM\nMSFT");
  // More than the model takes from outside is refused whole.
  target.dropped.Empty();
  // Exactly as many characters as the bound has bytes is already refused, and the text is not cut
  // to fit.
  EXPECT_FALSE(drop(QString(static_cast<int>(kMaxExternalDropBytes), QChar('x'))));
  EXPECT_TRUE(target.dropped.IsEmpty());
  // The target is a local that goes before the owner's window does, so it is unregistered while
  // both still exist.
  target.Revoke();
}

}  // namespace
