#pragma once
// The presenter on a headless screen: Qt's offscreen platform, the model's manual clock and
// English pack, and a presenter over them. Screenshots go under the build folder.

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform-qt/Presenter.h"
#include "platform/ui/services/HeadlessScreen.h"

// The process's Qt application, made once under the offscreen platform unless QT_QPA_PLATFORM
// names one.
void EnsureQtApplication();

// A presenter for a test: Qt's application made first; the model keeps its own screens and the
// test's scripted services. `packFolder` and `windowManager` as in CPresenter::Options (Qt's
// offscreen platform has no window manager of its own).
std::unique_ptr<CPresenter> MakeTestPresenter(std::string packFolder = {},
                                              std::optional<bool> windowManager = std::nullopt);

// A language pack read from `text` (the pack file format); a failure fails the test.
std::shared_ptr<const ResourceCatalog> PackFromText(const char* text);

// Each text box of a top-level window's pictures that is not inside its own window, as
// "text: reason" lines; empty when every text lies inside.
std::vector<std::string> TextsOutside(HWND top);
// Points of a top-level window (on a grid) whose colour the model knows and the screenshot
// does not show, as "x,y: model #bbggrr, screen #bbggrr"; `checked` gets how many were compared.
std::vector<std::string> ColourMismatches(HWND top, const QImage& shot, int* checked);

// Where the screenshots of every window go (scripts/screenshots names it): $ORV_SCREENSHOT_DIR,
// or "screenshots" in the working folder; made when missing.
std::filesystem::path ScreenshotFolder();
// A top-level window's screenshot, saved as `file` and checked against the model: its size, the
// colours the model knows, and its texts inside their windows.
QImage CheckedScreenshot(CPresenter& presenter, HWND top, const std::filesystem::path& file);

class PresenterTest : public ::testing::Test {
 protected:
  // Null `pack`: the English language pack.
  explicit PresenterTest(std::shared_ptr<const ResourceCatalog> pack = nullptr);
  ~PresenterTest() override;

  // Brings the screen up to date: the model's posts, paints and the windows.
  void Show();
  QImage Shot(HWND top);
  QWidget* Widget(HWND top);
  // A screen point as a point of the Qt window that shows it.
  QPoint Local(HWND top, CPoint screen);
  // Where this program keeps its screenshots (made on first use).
  static std::filesystem::path ShotFolder();

  std::unique_ptr<HeadlessScreen> m_screen;
  std::unique_ptr<CPresenter> m_presenter;
};
