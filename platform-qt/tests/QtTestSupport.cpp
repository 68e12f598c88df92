/*
 * Starts Qt for the tests, pairs a headless model screen with a presenter, and compares what the
 * presenter draws with the model's pictures. In the fixture, Shot, Widget and Local go through
 * Show, so they see the model's latest state. CheckedScreenshot joins the checks: ColourMismatches
 * samples the image against the display lists, while TextsOutside needs the lists alone. Both
 * return their findings as text and leave it to the caller to fail the test.
 */
#include "platform-qt/tests/QtTestSupport.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <map>

#include "platform-qt/Overlays.h"
#include "platform-qt/QtConvert.h"
#include "platform/res/ResourceFileReader.h"
#include "platform/ui/core/Caret.h"
#include "platform/ui/core/WindowManager.h"

// Does nothing once an application exists, so each helper that needs Qt can call it first.
void EnsureQtApplication() {
  if (QApplication::instance()) return;
  // The platform goes on the command line, not into the environment that programs a test
  // starts would inherit.
  static int argc = 3;
  // QApplication keeps referring to argc and argv after its constructor returns, so these are
  // static; locals would be gone while Qt still uses them. They are arrays because argv needs
  // writable characters.
  static char name[] = "orv_qt_tests";
  static char option[] = "-platform";
  static char platform[] = "offscreen";
  static char* argv[] = {name, option, platform, nullptr};
  const char* named = std::getenv("QT_QPA_PLATFORM");
  // With a count of 1 Qt sees just the program name and takes the platform from the variable
  // itself. A variable that is set but empty counts as unset and leaves the offscreen option in
  // force.
  if (named && *named) argc = 1;
  new QApplication(argc, argv);
}

// A text that does not parse fails the test with the reader's reason but does not stop it: the
// catalog is returned all the same.
std::shared_ptr<const ResourceCatalog> PackFromText(const char* text) {
  auto pack = std::make_shared<ResourceCatalog>();
  std::string why;
  EXPECT_TRUE(ResourceFileReader(*pack).ReadText(text, "test pack", &why)) << why;
  return pack;
}

std::unique_ptr<CPresenter> MakeTestPresenter(std::string packFolder,
                                              std::optional<bool> windowManager) {
  EnsureQtApplication();
  CPresenter::Options options;
  options.adoptScreens = false;
  options.installServices = false;
  options.packFolder = std::move(packFolder);
  options.windowManager = windowManager;
  return std::make_unique<CPresenter>(options);
}

// Qt has to be running before any widget is made, and the screen is set up before the presenter
// that shows it. The destructor takes them down in the reverse order.
PresenterTest::PresenterTest(std::shared_ptr<const ResourceCatalog> pack) {
  EnsureQtApplication();
  m_screen = std::make_unique<HeadlessScreen>(std::move(pack));
  m_presenter = MakeTestPresenter();
}

PresenterTest::~PresenterTest() {
  m_presenter.reset();
  m_screen.reset();
  // Delivers events still queued, so they do not run in the middle of the next test.
  QApplication::processEvents();
}

void PresenterTest::Show() {
  // The model handles its messages first, so that the refresh shows their outcome; the other way
  // round the widgets would lag one step behind.
  m_screen->Pump();
  m_presenter->Refresh();
}

QImage PresenterTest::Shot(HWND top) {
  Show();
  return m_presenter->Screenshot(top);
}

QWidget* PresenterTest::Widget(HWND top) {
  Show();
  return m_presenter->WidgetOf(top);
}

// Turns a screen point into one inside the top-level widget: with the widget at (100, 100), the
// point (112, 127) becomes (12, 27). Without a widget the result is (0, 0).
QPoint PresenterTest::Local(HWND top, CPoint screen) {
  QWidget* w = Widget(top);
  return w ? QPoint(screen.x, screen.y) - w->geometry().topLeft() : QPoint();
}

std::filesystem::path PresenterTest::ShotFolder() {
  const std::filesystem::path folder = std::filesystem::current_path() / "screenshots";
  std::filesystem::create_directories(folder);
  return folder;
}

namespace {

// Calls `f(window, list, offset, area, frame)` for the frame and client picture of `h` and its
// visible children, offsets in the top-level window's coordinates.
template <typename F>
void ForEachPicture(HWND h, CPoint topOrigin, F f) {
  WindowManager& wm = WindowManager::Get();
  const CRect windowRect = wm.GetWindowRect(h);
  CRect local = windowRect;
  // Everything is measured from the top-level window's corner, which is passed down unchanged: a
  // child at (110, 130) under a top at (100, 100) gets the offset (10, 30).
  local.OffsetRect(-topOrigin.x, -topOrigin.y);
  f(h, *wm.FrameScreen(h), CPoint(local.left, local.top), local, true);
  const CPoint origin = wm.ClientOrigin(h);
  CRect client = wm.GetClientRect(h);
  client.OffsetRect(origin.x - topOrigin.x, origin.y - topOrigin.y);
  f(h, *wm.Screen(h), CPoint(client.left, client.top), client, false);
  for (HWND child : wm.Children(h)) {
    // A hidden child is passed over together with everything below it.
    const WindowState* s = wm.Find(child);
    if (s && (s->style & WS_VISIBLE)) ForEachPicture(child, topOrigin, f);
  }
}

}  // namespace

// Lists each text whose box leaves the area it is drawn in: the whole window for frame pictures,
// the client area for client pictures.
std::vector<std::string> TextsOutside(HWND top) {
  std::vector<std::string> problems;
  const CPoint topOrigin = WindowManager::Get().GetWindowRect(top).TopLeft();
  ForEachPicture(
      top, topOrigin, [&](HWND, const DisplayList& list, CPoint offset, CRect window, bool) {
        for (const TextHit& hit : list.AllTexts()) {
          CRect box = hit.rect;
          box.OffsetRect(offset.x, offset.y);
          CRect inside;
          inside.IntersectRect(box, window);
          // The intersection equals the box only when the box lies wholly inside: a box from 5 to
          // 60 in an area from 0 to 50 is cut to 5 to 50 and reported.
          if (inside != box) {
            problems.push_back(hit.text.Str() + ": box " + std::to_string(box.left) + "," +
                               std::to_string(box.top) + "-" + std::to_string(box.right) + "," +
                               std::to_string(box.bottom) + " leaves its window");
          }
        }
      });
  return problems;
}

// Returns one line for each differing point. `checked` may be null; otherwise it receives the
// number of points really compared, which tells a clean result from one where every point was
// skipped.
std::vector<std::string> ColourMismatches(HWND top, const QImage& shot, int* checked) {
  std::vector<std::string> problems;
  int count = 0;
  WindowManager& wm = WindowManager::Get();
  const CRect topRect = wm.GetWindowRect(top);
  struct Layer {
    std::unique_ptr<const PictureColors> colours;
    std::vector<CRect> texts;
  };
  // Keyed by window and by frame or client picture. Map entries stay where they are when others
  // are added, so the references handed out by the lambdas remain valid.
  std::map<std::pair<HWND, bool>, Layer> layers;
  auto layer = [&](HWND h, bool frame) -> Layer& {
    auto [it, added] = layers.try_emplace({h, frame});
    if (added) {
      // Read once: every point asks for five colours of the same picture.
      const std::shared_ptr<const DisplayList> picture = frame ? wm.FrameScreen(h) : wm.Screen(h);
      it->second.colours = std::make_unique<const PictureColors>(*picture);
      for (const TextHit& hit : it->second.colours->Picture().AllTexts()) {
        it->second.texts.push_back(hit.rect);
      }
    }
    return it->second;
  };
  // Where each window lies, read once: the windows do not move while the check runs.
  struct Placed {
    CPoint origin;
    CRect client;  // in screen coordinates
    CPoint windowTopLeft;
    std::vector<std::pair<HWND, CRect>> visibleChildren;  // rectangles in its client coordinates
  };
  std::map<HWND, Placed> placed;
  auto place = [&](HWND h) -> const Placed& {
    auto [it, added] = placed.try_emplace(h);
    if (added) {
      Placed& p = it->second;
      p.origin = wm.ClientOrigin(h);
      p.client = wm.GetClientRect(h);
      p.client.OffsetRect(p.origin.x, p.origin.y);
      p.windowTopLeft = wm.GetWindowRect(h).TopLeft();
      // The order of the children is kept, since the search below takes the first one that holds
      // the point.
      for (HWND child : wm.Children(h)) {
        const WindowState* s = wm.Find(child);
        if (s && (s->style & WS_VISIBLE)) p.visibleChildren.emplace_back(child, s->rect);
      }
    }
    return it->second;
  };
  // A grid over the window: at each point the deepest visible window shows its client or its
  // frame picture, and the model knows the colour there unless a glyph or picture covers it.
  constexpr int kStep = 8;
  // The caret is the presenter's, inverted over the model's picture.
  const QRect caret = ClientAreaInTop(top, GetCaretState().owner, GetCaretState().rect);
  // Starts one pixel inside the corner: a window 320 by 160 gives x = 1, 9 to 313 and y = 1, 9 to
  // 153, which is 40 by 20 points before any are skipped.
  for (int y = topRect.top + 1; y < topRect.bottom; y += kStep) {
    for (int x = topRect.left + 1; x < topRect.right; x += kStep) {
      const CPoint screen(x, y);
      // The first visible child holding the point, as the window manager finds it, down to the
      // deepest.
      HWND h = top;
      for (;;) {
        const Placed& p = place(h);
        const CPoint inParent(x - p.origin.x, y - p.origin.y);
        const auto child = std::find_if(
            p.visibleChildren.begin(), p.visibleChildren.end(),
            [&](const std::pair<HWND, CRect>& c) { return c.second.PtInRect(inParent); });
        if (child == p.visibleChildren.end()) break;
        h = child->first;
      }
      const Placed& p = place(h);
      // A point outside the client area belongs to the frame picture, whose coordinates start at
      // the window's corner; client pictures start at the client origin.
      const bool frame = !p.client.PtInRect(screen);
      const CPoint base = frame ? p.windowTopLeft : p.origin;
      const CPoint local(x - base.x, y - base.y);
      Layer& l = layer(h, frame);
      if (std::any_of(l.texts.begin(), l.texts.end(), [&](const CRect& t) {
            CRect near = t;
            near.InflateRect(1, 1);  // glyphs may reach a pixel past their box
            return near.PtInRect(local);
          })) {
        continue;
      }
      const std::optional<COLORREF> expected = l.colours->ColorAt(local);
      if (!expected) continue;
      // Edges may fall on either side of a pixel: only points inside one colour are compared.
      const CPoint around[] = {CPoint(local.x - 1, local.y), CPoint(local.x + 1, local.y),
                               CPoint(local.x, local.y - 1), CPoint(local.x, local.y + 1)};
      // A neighbour whose colour the model cannot tell also differs from `expected`, so points
      // beside such places are skipped too.
      if (std::any_of(std::begin(around), std::end(around),
                      [&](CPoint n) { return l.colours->ColorAt(n) != expected; })) {
        continue;
      }
      const int sx = x - topRect.left, sy = y - topRect.top;
      if (sx >= shot.width() || sy >= shot.height() || caret.contains(sx, sy)) continue;
      // Counted only after all the skips above, so the number stands for real comparisons.
      ++count;
      const COLORREF seen = ToColorRef(shot.pixelColor(sx, sy));
      if (seen != *expected) {
        char line[160];
        // COLORREF keeps red in its lowest byte, so the digits read blue, green, red: pure red
        // prints as 0000ff.
        std::snprintf(line, sizeof line, "%d,%d: model #%06x, screen #%06x", sx, sy, *expected,
                      seen);
        problems.emplace_back(line);
      }
    }
  }
  if (checked) *checked = count;
  return problems;
}

std::filesystem::path ScreenshotFolder() {
  // The variable overrides the default folder; an empty value counts as unset.
  const char* dir = std::getenv("ORV_SCREENSHOT_DIR");
  const std::filesystem::path folder =
      dir && *dir ? std::filesystem::path(dir) : std::filesystem::current_path() / "screenshots";
  std::filesystem::create_directories(folder);
  return folder;
}

QImage CheckedScreenshot(CPresenter& presenter, HWND top, const std::filesystem::path& file) {
  const QImage shot = presenter.Screenshot(top);
  EXPECT_FALSE(shot.isNull());
  const CRect rect = WindowManager::Get().GetWindowRect(top);
  EXPECT_EQ(shot.size(), QSize(rect.Width(), rect.Height()));
  // Saved before the comparisons, so the picture is there to look at when they fail. The checks
  // here do not end the function, and the shot is returned either way.
  EXPECT_TRUE(shot.save(QString::fromStdString(file.string())));
  int checked = 0;
  const std::vector<std::string> wrong = ColourMismatches(top, shot, &checked);
  // Without a minimum, a window where nearly every point is skipped would pass with nothing
  // compared.
  EXPECT_GT(checked, 20);
  // The streamed part is evaluated only when the expectation fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " points differ, first " << wrong.front();
  const std::vector<std::string> outside = TextsOutside(top);
  EXPECT_TRUE(outside.empty()) << outside.front();
  return shot;
}
