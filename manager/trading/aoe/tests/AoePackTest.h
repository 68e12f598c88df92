#pragma once
// Tests that compare with words of the language pack read the shipped English pack.

#include <gtest/gtest.h>

#include <memory>

#include "platform/res/ResourceModule.h"

class AoePackTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ResLoadError error;
    std::shared_ptr<const ResourceCatalog> pack = LoadResourceModule("MgrRes_ENG", &error);
    ASSERT_TRUE(pack) << error.text.Str();
    SetResourceModule(pack);
  }
};
