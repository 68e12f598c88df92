#include "platform-qt/Presenter.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

#include "platform-qt/LoopBridge.h"
#include "platform-qt/Overlays.h"
#include "platform-qt/PictureStore.h"
#include "platform-qt/QtConvert.h"
#include "platform-qt/QtServices.h"
#include "platform-qt/Replay.h"
#include "platform-qt/ScreenWindow.h"
#include "platform/loop/Messaging.h"
#include "platform/loop/MsgLoop.h"
#include "platform/res/ResourceModule.h"
#include "platform/sys/Sound.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/Screens.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/draw/GdiTable.h"

#if ORV_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace {

CPresenter* g_current = nullptr;

bool IsOffscreenPlatform() { return QGuiApplication::platformName() == QLatin1String("offscreen"); }

#if ORV_HAVE_XCB
// The window a property of `window` names, or 0 (a missing window answers with an error).
xcb_window_t NamedWindow(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property) {
  xcb_generic_error_t* error = nullptr;
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      c, xcb_get_property(c, 0, window, property, XCB_ATOM_WINDOW, 0, 1), &error);
  std::free(error);
  xcb_window_t named = 0;
  if (reply && reply->type == XCB_ATOM_WINDOW && reply->format == 32 &&
      xcb_get_property_value_length(reply) >= static_cast<int>(sizeof named)) {
    std::memcpy(&named, xcb_get_property_value(reply), sizeof named);
  }
  std::free(reply);
  return named;
}

// A window manager names a window of its own on the root window, which names itself again; a
// manager that ended leaves a name whose window is gone.
bool X11WindowManagerRuns() {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* c = x11 ? x11->connection() : nullptr;
  if (!c) return false;
  static constexpr char kCheck[] = "_NET_SUPPORTING_WM_CHECK";
  xcb_generic_error_t* error = nullptr;
  xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 1, static_cast<uint16_t>(sizeof kCheck - 1), kCheck), &error);
  std::free(error);
  const xcb_atom_t check = atom ? atom->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  std::free(atom);
  if (check == XCB_ATOM_NONE) return false;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  if (!screen) return false;
  const xcb_window_t manager = NamedWindow(c, screen->root, check);
  return manager != 0 && NamedWindow(c, manager, check) == manager;
}
#endif

// Whether the desktop keeps minimised windows where the user finds them again: a window manager
// on X11, any Wayland compositor; never Qt's offscreen platform.
bool DesktopHasWindowManager() {
  const QString platform = QGuiApplication::platformName();
  if (platform.startsWith(QLatin1String("wayland"))) return true;
#if ORV_HAVE_XCB
  if (platform == QLatin1String("xcb")) return X11WindowManagerRuns();
#endif
  return false;
}

// A frame at most every 16 ms: invalidations in between are painted together.
constexpr int kFrameMs = 16;

// A standard cursor's shape; a pack cursor is its picture with its hot spot.
QCursor CursorOf(HCURSOR cursor, PictureStore& pictures) {
  bool standard = false;
  UINT id = 0;
  if (!cursor || !DescribeCursor(cursor, &standard, &id)) return QCursor(Qt::ArrowCursor);
  if (!standard) {
    const ImageResource* resource = GetResourceModule()->FindImage(ImageKind::Cursor, id);
    const QImage* picture = pictures.Find(ImageKind::Cursor, id, CString());
    if (!resource || !picture) return QCursor(Qt::ArrowCursor);
    return QCursor(QPixmap::fromImage(*picture), resource->hotSpot.x, resource->hotSpot.y);
  }
  switch (id) {
    case IDC_IBEAM:
      return QCursor(Qt::IBeamCursor);
    case IDC_WAIT:
      return QCursor(Qt::WaitCursor);
    case IDC_CROSS:
      return QCursor(Qt::CrossCursor);
    case IDC_UPARROW:
      return QCursor(Qt::UpArrowCursor);
    case IDC_SIZENWSE:
      return QCursor(Qt::SizeFDiagCursor);
    case IDC_SIZENESW:
      return QCursor(Qt::SizeBDiagCursor);
    case IDC_SIZEWE:
      return QCursor(Qt::SizeHorCursor);
    case IDC_SIZENS:
      return QCursor(Qt::SizeVerCursor);
    case IDC_SIZEALL:
      return QCursor(Qt::SizeAllCursor);
    case IDC_NO:
      return QCursor(Qt::ForbiddenCursor);
    case IDC_HAND:
      return QCursor(Qt::PointingHandCursor);
    case IDC_APPSTARTING:
      return QCursor(Qt::BusyCursor);
    default:
      return QCursor(Qt::ArrowCursor);
  }
}

}  // namespace

class CPresenter::Impl : public ModelObserver, public CPresenterHost {
 public:
  Impl(CPresenter& outer, Options options)
      : m_options(std::move(options)),
        m_pictures(m_options.packFolder.empty() ? FindResourceFolder("MgrRes_ENG")
                                                : m_options.packFolder),
        m_replayer(m_pictures),
        m_bridge(*CMsgLoop::Current()) {
    m_frame.setSingleShot(true);
    QObject::connect(&m_frame, &QTimer::timeout, [this] { Refresh(); });
    m_clock.start();
    if (m_options.adoptScreens) {
      AdoptScreens();
      auto adopt = [this] { AdoptScreens(); };
      QObject::connect(qApp, &QGuiApplication::screenAdded, &m_frame, adopt);
      QObject::connect(qApp, &QGuiApplication::screenRemoved, &m_frame, adopt);
      QObject::connect(qApp, &QGuiApplication::primaryScreenChanged, &m_frame, adopt);
      for (QScreen* screen : QGuiApplication::screens()) {
        QObject::connect(screen, &QScreen::geometryChanged, &m_frame, adopt);
        QObject::connect(screen, &QScreen::availableGeometryChanged, &m_frame, adopt);
      }
    }
    m_picturesOut = std::make_unique<CQtPictureService>(m_replayer);
    if (m_options.installServices) {
      m_dialogs = std::make_unique<CQtDialogService>(outer, m_bridge);
      m_print = std::make_unique<CQtPrintService>(m_replayer, m_options.pdfFolder);
      m_clipboard = std::make_unique<CQtClipboardMirror>();
      m_previousDialogs = &GetDialogService();
      m_previousPrint = &GetPrintService();
      m_previousDrags = &GetDragDropService();
      SetDialogService(m_dialogs.get());
      SetPrintService(m_print.get());
      m_previousPicturesOut = &GetPictureService();
      SetPictureService(m_picturesOut.get());
      SetDragDropService(&m_drags);
      // The model's beeps sound on the desktop, from whichever thread asks; wave files have no
      // player here.
      SetSoundPlayer([](const SoundRequest& request) {
        if (request.kind != SoundRequest::Kind::kBeep) return false;
        QMetaObject::invokeMethod(qApp, [] { QApplication::beep(); });
        return true;
      });
    }
    m_windowManager = m_options.windowManager.value_or(DesktopHasWindowManager());
    SetDesktopRestoresMinimized(m_windowManager);
    WindowManager::Get().AddObserver(this);
    // Windows that exist already are shown as if just made.
    for (HWND h : WindowManager::Get().TopLevelWindows()) m_dirtyAll.insert(h);
    m_structure = true;
    Schedule();
  }

  ~Impl() override {
    if (m_dialogs) {
      SetSoundPlayer(nullptr);
      SetDialogService(m_previousDialogs);
      SetPrintService(m_previousPrint);
      SetPictureService(m_previousPicturesOut);
      SetDragDropService(m_previousDrags);
    }
    WindowManager::Get().RemoveObserver(this);
    SetDesktopRestoresMinimized(true);
    m_windows.clear();
  }

  // --- ModelObserver ---
  void OnWindowCreated(HWND) override { Structure(); }
  void OnWindowDestroyed(HWND h) override {
    if (m_dialogs) m_dialogs->OwnerGone(h);
    m_icons.erase(h);
    m_dirty.erase(h);
    m_dirtyAll.erase(h);
    Structure();
  }
  void OnWindowReparented(HWND, HWND) override { Structure(); }
  void OnWindowChanged(HWND h, UINT what) override {
    WindowManager& wm = WindowManager::Get();
    const HWND top = wm.GetAncestorTopLevel(h);
    if (top == h) {
      if (what &
          (WindowChange::Rect | WindowChange::Visible | WindowChange::ZOrder |
           WindowChange::Placement | WindowChange::Text | WindowChange::Style | WindowChange::Icon))
        Structure();
      return;
    }
    // A child moved, appeared or went: what was under it shows again.
    if (top && (what & (WindowChange::Rect | WindowChange::Visible | WindowChange::ZOrder))) {
      m_dirtyAll.insert(top);
      Schedule();
    }
  }
  void OnInvalidated(HWND, const Region&) override { Schedule(); }
  void OnFrameInvalidated(HWND) override { Schedule(); }
  void OnDrawn(HWND h, const Region& area, bool frame) override {
    WindowManager& wm = WindowManager::Get();
    const HWND top = wm.GetAncestorTopLevel(h);
    if (!top) return;
    const CPoint topOrigin = wm.GetWindowRect(top).TopLeft();
    const CPoint origin = frame ? wm.GetWindowRect(h).TopLeft() : wm.ClientOrigin(h);
    QRegion region = ToQRegion(area);
    region.translate(origin.x - topOrigin.x, origin.y - topOrigin.y);
    m_dirty[top] += region;
    Schedule();
  }
  void OnActivationChanged(HWND, HWND) override { Structure(); }
  void OnAttention(HWND h) override {
    const HWND top = WindowManager::Get().GetAncestorTopLevel(h);
    if (auto it = m_windows.find(top); it != m_windows.end()) QApplication::alert(it->second.get());
  }
  void OnCaretChanged(HWND owner, const CRect& was, const CRect& now, bool) override {
    const HWND top = WindowManager::Get().GetAncestorTopLevel(owner);
    if (!top) return;
    m_dirty[top] += QRegion(ClientAreaInTop(top, owner, was)) + ClientAreaInTop(top, owner, now);
    Schedule();
  }
  void OnDragImageMoved(CPoint, bool) override { m_dragImage.Follow(); }
  void OnCursorChanged(HCURSOR cursor) override {
    const QCursor shape = CursorOf(cursor, m_pictures);
    for (auto& [h, w] : m_windows) {
      if (shape.shape() == Qt::BitmapCursor || w->cursor().shape() != shape.shape())
        w->setCursor(shape);
    }
  }

  // --- CPresenterHost ---
  void DesktopActivated(HWND hwnd) override {
    if (m_asked.erase(hwnd)) return;
    // A window shown while Qt asks may take the focus from the question: it goes back.
    if (QWidget* modal = QApplication::activeModalWidget()) {
      modal->activateWindow();
      return;
    }
    WindowManager& wm = WindowManager::Get();
    if (wm.GetActive() == hwnd) return;
    WindowState* s = wm.Find(hwnd);
    if (!s || (s->exStyle & WS_EX_NOACTIVATE)) return;
    if (!IsWindowEnabled(hwnd)) {
      HWND popup = wm.GetLastActivePopup(hwnd);
      if (popup && popup != hwnd && IsWindow(popup)) wm.Activate(popup, WA_ACTIVE, true);
    } else {
      InjectActivateFromOutside(hwnd);
    }
    Schedule();
  }
  bool DesktopMovesWindows() const override {
    return QGuiApplication::platformName() == QLatin1String("xcb");
  }
  void InputHandled() override { Schedule(); }
  void DesktopRestored(HWND hwnd) override {
    // The desktop gave a minimised window back (its task bar, Alt+Tab): the model restores it
    // too, to its whole place.
    if (!WindowManager::Get().IsIconic(hwnd)) return;
    ::SendMessage(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
    Structure();
  }
  // A press gives the keyboard, also to the window the model has active already.
  void Pressed(HWND) override { ReclaimKeyboard(); }

  void ReclaimKeyboard() {
    m_reclaimKeyboard = true;
    Structure();
  }

  // --- Frames ---
  void Schedule() {
    if (m_frame.isActive()) return;
    const qint64 since = m_clock.elapsed() - m_lastFrame;
    m_frame.start(static_cast<int>(std::clamp<qint64>(kFrameMs - since, 0, kFrameMs)));
  }

  void Structure() {
    m_structure = true;
    Schedule();
  }

  void Refresh() {
    if (m_inFrame) return;
    m_inFrame = true;
    m_frame.stop();
    m_lastFrame = m_clock.elapsed();
    WindowManager& wm = WindowManager::Get();
    wm.PaintPending();
    if (m_structure) SyncWindows();
    for (HWND top : m_dirtyAll) {
      if (auto it = m_windows.find(top); it != m_windows.end()) {
        m_dirty[top] = QRegion(it->second->Picture().rect());
      }
    }
    m_dirtyAll.clear();
    auto dirty = std::move(m_dirty);
    m_dirty.clear();
    for (auto& [top, region] : dirty) {
      auto it = m_windows.find(top);
      if (it == m_windows.end() || region.isEmpty()) continue;
      // The picture of a minimised window stays as it was until the window comes back whole.
      if (wm.IsIconic(top)) continue;
      Compose(*it->second, region);
    }
    // The frame's own paints asked for the next frame; when all they drew is in this one, it
    // would wake the station for nothing.
    if (m_dirty.empty() && m_dirtyAll.empty() && !m_structure && !wm.MayHavePaints()) {
      m_frame.stop();
    }
    m_inFrame = false;
  }

  // Paints `region` (window coordinates) of a top-level window's picture anew.
  void Compose(CScreenWindow& window, const QRegion& region) {
    QImage& picture = window.Picture();
    const QRegion area = region & picture.rect();
    if (area.isEmpty()) return;
    ++m_composes;
    {
      QPainter p(&picture);
      p.setClipRegion(area);
      p.fillRect(area.boundingRect(), ToQColor(GetSysColor(COLOR_BTNFACE)));
      const CPoint origin = WindowManager::Get().GetWindowRect(window.Hwnd()).TopLeft();
      ComposeTree(p, window.Hwnd(), QPoint(origin.x, origin.y), area);
      PaintCaret(p, window.Hwnd(), area);
    }
    window.update(area);
  }

  void ComposeTree(QPainter& p, HWND h, QPoint topOrigin, const QRegion& clip) {
    WindowManager& wm = WindowManager::Get();
    const CRect windowRect = wm.GetWindowRect(h);
    const QRegion windowClip = clip & ToQRect(windowRect).translated(-topOrigin);
    if (windowClip.isEmpty()) return;
    const QPoint windowOffset = ToQPoint(windowRect.TopLeft()) - topOrigin;
    m_replayer.Replay(p, *wm.FrameScreen(h), windowOffset, windowClip);
    const CPoint origin = wm.ClientOrigin(h);
    const CRect client = wm.GetClientRect(h);
    const QPoint clientOffset = ToQPoint(origin) - topOrigin;
    const QRegion clientClip =
        windowClip & QRect(clientOffset, QSize(client.Width(), client.Height()));
    if (clientClip.isEmpty()) return;
    m_replayer.Replay(p, *wm.Screen(h), clientOffset, clientClip);
    const std::vector<HWND> children = wm.Children(h);
    // Children are kept front to back: the back one is painted first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      const WindowState* s = wm.Find(*it);
      if (s && (s->style & WS_VISIBLE)) ComposeTree(p, *it, topOrigin, clientClip);
    }
  }

  static Qt::WindowFlags FlagsFor(const WindowState& s) {
    if (s.exStyle & WS_EX_NOACTIVATE) {
      // Lists, tips and menus: never the focus, over everything, outside the window manager.
      return Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;
    }
    Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint;
    if (s.exStyle & WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint;
    return flags;
  }

  void SyncWindows() {
    m_structure = false;
    WindowManager& wm = WindowManager::Get();
    const std::vector<HWND> tops = wm.TopLevelWindows();
    std::set<HWND> live(tops.begin(), tops.end());
    for (auto it = m_windows.begin(); it != m_windows.end();) {
      if (!live.count(it->first) || !wm.IsVisible(it->first)) {
        // The window may be handling the event that ended its model window.
        it->second.release()->Retire();
        m_asked.erase(it->first);
        it = m_windows.erase(it);
      } else {
        ++it;
      }
    }
    std::vector<HWND> shown;
    for (HWND h : tops) {
      const WindowState* s = wm.Find(h);
      if (!s || !wm.IsVisible(h)) continue;
      auto it = m_windows.find(h);
      if (it == m_windows.end()) {
        auto window = std::make_unique<CScreenWindow>(*this, h, FlagsFor(*s));
        it = m_windows.emplace(h, std::move(window)).first;
        m_dirtyAll.insert(h);
      }
      CScreenWindow& w = *it->second;
      const bool iconic = wm.IsIconic(h);
      // A minimised window keeps its whole place and picture on the desktop, so that the
      // desktop shows and gives back the window as it was, not the model's small icon far off.
      const QRect rect = ToQRect(iconic ? s->normalRect : wm.GetWindowRect(h));
      if (w.Picture().size() != rect.size()) {
        w.Picture() = QImage(rect.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        m_dirtyAll.insert(h);
      }
      w.Place(rect);
      const QString title = ToQString(s->text);
      if (w.windowTitle() != title) w.setWindowTitle(title);
      // The desktop shows the big icon on its task bar and switcher.
      const HICON icon = s->bigIcon ? s->bigIcon : s->smallIcon;
      if (auto [at, added] = m_icons.try_emplace(h, icon); added || at->second != icon) {
        at->second = icon;
        w.setWindowIcon(IconOf(icon));
      }
      if (s->owner) {
        if (auto owner = m_windows.find(s->owner); owner != m_windows.end()) {
          w.winId();
          owner->second->winId();
          if (w.windowHandle()->transientParent() != owner->second->windowHandle())
            w.windowHandle()->setTransientParent(owner->second->windowHandle());
        }
      }
      if (iconic) {
        // Without a window manager nothing would give it back: it leaves the screen until the
        // station restores it.
        if (!m_windowManager) {
          w.hide();
        } else if (!w.isMinimized()) {
          w.showMinimized();
        }
        continue;
      }
      if (!w.isVisible() || w.isMinimized()) {
        m_dirtyAll.insert(h);
        // Qt's offscreen platform activates every window it shows, also one shown without
        // activating; that activation is the platform's, not the user's, and is not passed on.
        if (h != wm.GetActive() && !(s->exStyle & WS_EX_NOACTIVATE) && IsOffscreenPlatform()) {
          m_asked.insert(h);
        }
        w.showNormal();
      }
      shown.push_back(h);
    }
    if (shown != m_stacking) {
      // Back to front, so the front window ends on top.
      for (auto it = shown.rbegin(); it != shown.rend(); ++it) m_windows[*it]->raise();
      m_stacking = shown;
      // A window shown or raised goes over the questions and menus open on Qt's side, unless a
      // window manager keeps them over their owners: they are raised again, in the order they
      // take input.
      for (QWidget* w : QtWindowsOnTop()) w->raise();
    }
    // While Qt asks, its question keeps the keyboard: the model's active window is its owner.
    if (QWidget* modal = QApplication::activeModalWidget()) {
      if (!modal->isActiveWindow()) modal->activateWindow();
      return;
    }
    const HWND active = wm.GetActive();
    if (auto it = m_windows.find(active); it != m_windows.end()) {
      if (!it->second->isActiveWindow()) {
        m_asked.insert(active);
        it->second->activateWindow();
      } else if (m_reclaimKeyboard) {
        // Qt may take the window for active while the display gave the keyboard elsewhere.
        it->second->windowHandle()->requestActivate();
      }
    }
    m_reclaimKeyboard = false;
  }

  // Qt's own windows that take input over the model's (its message boxes, common dialogs and
  // menus), back to front: the modal dialogs, the active one last, then the menus, the active
  // one last.
  std::vector<QWidget*> QtWindowsOnTop() const {
    std::vector<QWidget*> dialogs;
    std::vector<QWidget*> menus;
    QWidget* activeModal = QApplication::activeModalWidget();
    QWidget* activePopup = QApplication::activePopupWidget();
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (!w->isVisible() || w == activeModal || w == activePopup) continue;
      if (w->windowType() == Qt::Popup) {
        menus.push_back(w);
      } else if (w->isModal()) {
        dialogs.push_back(w);
      }
    }
    if (activeModal) dialogs.push_back(activeModal);
    if (activePopup) menus.push_back(activePopup);
    dialogs.insert(dialogs.end(), menus.begin(), menus.end());
    return dialogs;
  }

  QIcon IconOf(HICON icon) {
    const GdiObject* o = FindGdi(icon, GdiKind::Icon);
    const QImage* picture =
        o ? m_pictures.Find(ImageKind::Icon, o->resourceId, o->resourceName) : nullptr;
    return picture ? QIcon(QPixmap::fromImage(*picture)) : QIcon();
  }

  void AdoptScreens() {
    std::vector<MONITORINFO> screens;
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (const QScreen* screen : QGuiApplication::screens()) {
      MONITORINFO info;
      info.rcMonitor = ToCRect(screen->geometry());
      info.rcWork = ToCRect(screen->availableGeometry());
      info.dwFlags = screen == primary ? MONITORINFOF_PRIMARY : 0;
      if (screen == primary) {
        screens.insert(screens.begin(), info);
      } else {
        screens.push_back(info);
      }
    }
    if (!screens.empty()) SetScreens(std::move(screens));
  }

  Options m_options;
  std::unique_ptr<CQtDialogService> m_dialogs;
  std::unique_ptr<CQtPrintService> m_print;
  std::unique_ptr<CQtPictureService> m_picturesOut;
  PictureService* m_previousPicturesOut = nullptr;
  std::unique_ptr<CQtClipboardMirror> m_clipboard;
  CQtDragDropService m_drags;
  DialogService* m_previousDialogs = nullptr;
  PrintService* m_previousPrint = nullptr;
  DragDropService* m_previousDrags = nullptr;
  PictureStore m_pictures;
  Replayer m_replayer;
  CDragImageWindow m_dragImage{m_replayer};
  CQtLoopBridge m_bridge;
  std::map<HWND, std::unique_ptr<CScreenWindow>> m_windows;
  std::map<HWND, QRegion> m_dirty;
  std::set<HWND> m_dirtyAll;
  std::map<HWND, HICON> m_icons;  // the icon each Qt window was given
  std::set<HWND> m_asked;         // activations asked of (or made by) Qt not reported yet
  std::vector<HWND> m_stacking;
  bool m_structure = false;
  bool m_reclaimKeyboard = false;
  bool m_windowManager = false;  // the desktop keeps minimised windows and gives them back  // the
                                 // active window asks for the keyboard even if Qt has it so
  bool m_inFrame = false;
  std::uint64_t m_composes = 0;
  QTimer m_frame;
  QElapsedTimer m_clock;
  qint64 m_lastFrame = -kFrameMs;
};

CPresenter::CPresenter() : CPresenter(Options()) {}

CPresenter::CPresenter(Options options)
    : m_impl(std::make_unique<Impl>(*this, std::move(options))) {
  g_current = this;
}

CPresenter::~CPresenter() {
  if (g_current == this) g_current = nullptr;
}

bool CPresenter::DisplayAvailable() {
  auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

void CPresenter::PreferX11OnWayland() {
  auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
  };
  if (!set("QT_QPA_PLATFORM") && set("WAYLAND_DISPLAY") && set("DISPLAY"))
    setenv("QT_QPA_PLATFORM", "xcb", 1);
}

CPresenter* CPresenter::Current() { return g_current; }

void CPresenter::ReclaimKeyboard() { m_impl->ReclaimKeyboard(); }

void CPresenter::Refresh() { m_impl->Refresh(); }

std::uint64_t CPresenter::Composes() const { return m_impl->m_composes; }

QWidget* CPresenter::WidgetOf(HWND top) const {
  auto it = m_impl->m_windows.find(top);
  return it == m_impl->m_windows.end() || !IsWindow(top) ? nullptr : it->second.get();
}

HWND CPresenter::WindowOf(const QWidget* widget) const {
  for (const auto& [h, w] : m_impl->m_windows) {
    if (w.get() == widget) return IsWindow(h) ? h : nullptr;
  }
  return nullptr;
}

QImage CPresenter::Screenshot(HWND top) {
  Refresh();
  QWidget* widget = WidgetOf(top);
  return widget ? widget->grab().toImage() : QImage();
}

CDragImageWindow& CPresenter::DragImage() { return m_impl->m_dragImage; }
CQtLoopBridge& CPresenter::Bridge() { return m_impl->m_bridge; }
Replayer& CPresenter::Painter() { return m_impl->m_replayer; }
PictureStore& CPresenter::Pictures() { return m_impl->m_pictures; }
CQtDialogService* CPresenter::Dialogs() { return m_impl->m_dialogs.get(); }
CQtPrintService* CPresenter::Printing() { return m_impl->m_print.get(); }

CQtPictureService* CPresenter::PictureFiles() { return m_impl->m_picturesOut.get(); }
