#pragma once
// Each test runs in a fresh folder of its own, which is also the working folder.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "testsupport/TempFolder.h"

class WorkFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_work = std::make_unique<CWorkFolder>("orv-gui");
    ASSERT_FALSE(m_work->Path().empty());
  }
  void TearDown() override { m_work.reset(); }
  static void WriteText(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary | std::ios::trunc) << text;
  }
  static std::string ReadText(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::unique_ptr<CWorkFolder> m_work;
};
