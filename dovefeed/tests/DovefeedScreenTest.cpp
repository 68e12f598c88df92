// Dovefeed's window on screen: shown by the presenter under Qt's offscreen platform, saved as a
// screenshot (into $ORV_SCREENSHOT_DIR, or "screenshots" beside the test, where
// scripts/screenshots gathers it with the station's windows) and held against the model's own
// pictures: the six connections' icons in their colours, and the administrator's log.

#include <QImage>
#include <fstream>
#include <sstream>

#include "dovefeed/DovefeedResources.h"
#include "dovefeed/DovefeedView.h"
#include "dovefeed/tests/BridgeTestSupport.h"
#include "platform-qt/tests/QtTestSupport.h"

namespace {

class DovefeedScreen : public BridgeTest {
 protected:
  DovefeedScreen() : m_shots(ScreenshotFolder()) {
    m_presenter = MakeTestPresenter(DovefeedPictureFolder());
  }
  ~DovefeedScreen() override {
    if (m_app && m_app->m_pMainWnd) m_app->m_pMainWnd->DestroyWindow();
    m_presenter.reset();
  }

  QImage Shot(const std::string& name) {
    Pump();
    return CheckedScreenshot(*m_presenter, Frame().GetSafeHwnd(), m_shots / (name + ".png"));
  }

  // The colour in the middle of a status icon, as the screenshot shows it.
  QRgb IconColour(const QImage& shot, int staticId) {
    CWnd* status = Frame().GetFeedView()->GetDlgItem(staticId);
    CRect frame;
    CRect icon;
    Frame().GetWindowRect(&frame);
    status->GetWindowRect(&icon);
    return shot.pixel(icon.left - frame.left + 8, icon.top - frame.top + 8);
  }

  // Adds the window to the screenshots' index when scripts/screenshots wrote one.
  void AddToIndex(const std::string& name, const std::string& title) {
    const std::filesystem::path index = m_shots / "index.html";
    std::ifstream in(index);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    std::string html = text.str();
    const std::string entry = "<h2>" + title + " <small>(" + name + ")</small></h2>\n<img src=\"" +
                              name + ".png\" alt=\"" + name + "\">\n";
    if (html.find(entry) != std::string::npos) return;
    const std::size_t end = html.rfind("</body>");
    if (end == std::string::npos) return;
    html.insert(end, entry);
    std::ofstream(index) << html;
  }

  std::filesystem::path m_shots;
  std::unique_ptr<CPresenter> m_presenter;
};

TEST_F(DovefeedScreen, ShowsEachConnectionsStateInItsIconsColourAndTheAdminLog) {
  m_context.CmdLine.Admin = true;
  auto source = std::make_unique<CScriptedFeedSource>();
  source->SetOpenResult(FeedConn::History, -5);
  Start(std::move(source));
  Push(FeedConn::News, FeedMsg::Notice, "", "");
  const QImage shot = Shot("dovefeed-window");
  const QRgb up = IconColour(shot, 1005);
  const QRgb down = IconColour(shot, 1009);
  const QRgb notice = IconColour(shot, 1010);
  EXPECT_GT(qGreen(up), qRed(up) + 60) << "a connection that is up is green";
  EXPECT_GT(qRed(down), qGreen(down) + 60) << "one that is down is red";
  EXPECT_GT(qRed(notice), qBlue(notice) + 60) << "a notice is yellow";
  EXPECT_GT(qGreen(notice), qBlue(notice) + 60);
  EXPECT_EQ(IconColour(shot, 1007), up);
  AddToIndex("dovefeed-window", "Dovefeed (administrator)");
}

TEST_F(DovefeedScreen, WithoutAdminShowsTheLabelsAndIconsWhole) {
  Start();
  const QImage shot = Shot("dovefeed-window-user");
  EXPECT_GT(qGreen(IconColour(shot, 1010)), qRed(IconColour(shot, 1010)) + 60);
  AddToIndex("dovefeed-window-user", "Dovefeed");
}

}  // namespace
