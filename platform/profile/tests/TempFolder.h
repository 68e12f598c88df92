#pragma once
// Each test runs in a fresh folder of its own, which is also the working folder, as the
// station's file names are relative to it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "testsupport/TempFolder.h"

class TempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_work = std::make_unique<CWorkFolder>("orv-profile");
    ASSERT_FALSE(m_work->Path().empty());
    m_folder = m_work->Path();
  }
  void TearDown() override { m_work.reset(); }

  static void WriteBytes(const std::string& name, std::string_view bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  static std::string ReadBytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The bytes of a station data file holding `text` (ASCII): UTF-16LE with its mark, each LF
  // written as CR LF.
  static std::string Utf16File(std::string_view text) {
    std::string out = "\xFF\xFE";
    for (char c : text) {
      if (c == '\n') out += std::string("\r\0", 2);
      out += c;
      out += '\0';
    }
    return out;
  }
  // Names in the folder other than `except`: left-over temporary files show up here.
  std::size_t CountFilesExcept(const std::string& except) const {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder)) {
      if (entry.path().filename() != except) ++count;
    }
    return count;
  }

  std::unique_ptr<CWorkFolder> m_work;
  std::filesystem::path m_folder;
};

// UTF-16LE bytes, built by hand rather than by the encoder under test.
inline std::string Utf16LeBytes(std::u16string_view text) {
  std::string bytes;
  for (char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}
