#pragma once
// A world with a seeded random source and an in-memory store, stepped at 60 Hz.

#include <gtest/gtest.h>

#include "platform/preference_store.h"
#include "platform/random.h"
#include "platform/world.h"

namespace sky::test {

class EngineTest : public ::testing::Test {
 protected:
  static constexpr double kDt = 1.0 / 60.0;

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Tick(kDt);
  }

  SeededRandom random{1};
  MemoryPreferenceStore prefs;
  World world{Services{&random, &prefs}};
};

}  // namespace sky::test
