#pragma once
// A session whose windows the presenter shows, under Qt's offscreen platform unless
// QT_QPA_PLATFORM names another: the model's own screens and scripted services stay in place.

#include <memory>

#include "manager/core/session/tests/SessionTestSupport.h"
#include "platform-qt/Presenter.h"
#include "platform-qt/tests/QtTestSupport.h"

class SessionOnScreen : public SessionTest {
 protected:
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

  std::unique_ptr<CPresenter> m_presenter;
};
