#pragma once
// Number tests run under a user locale whose decimal sign is a comma and whose thousands
// separator is a point, with the C library's own locale German too where it is installed, so a
// text that leaned on either would show it.

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "platform/base/Numbers.h"

class CommaLocaleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* previous = std::setlocale(LC_ALL, nullptr);
    m_previousLocale = previous ? previous : "C";
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    SetDisplaySeparators({',', '.'});
  }
  void TearDown() override {
    SetDisplaySeparators(DisplaySeparators{});
    std::setlocale(LC_ALL, m_previousLocale.c_str());
  }
  static void UsePointLocale() { SetDisplaySeparators({'.', ','}); }

 private:
  std::string m_previousLocale;
};
