/*
 * Checks TFlatU32Map against std::unordered_map as a reference. Random Assign and AssignIfAbsent
 * calls run on both, and a Find on a random key is compared after each step. Size and every stored
 * key are compared at the end. The map is then cleared, reserved and reused with the top key.
 */
#include "common/flatu32map.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>

using namespace tsy;

// Random keys crowded into a small range (many repeats and probe chains) and
// the extreme keys, checked against the standard map after every step.
TEST(FlatU32Map, AgreesWithTheStandardMapThroughGrowthAndOverwrites) {
  std::mt19937 rng(7);
  TFlatU32Map flat;
  std::unordered_map<uint32_t, uint32_t> want;
  const uint32_t extremes[] = {0, 1, UINT32_MAX - 1, UINT32_MAX, 0x80000000u};
  for (uint32_t step = 0; step < 20000; ++step) {
    // Every seventh step takes the next of the five extreme keys; other keys are multiples of 4099
    // below 5000 * 4099, so they repeat often.
    const uint32_t key = step % 7 == 0 ? extremes[step / 7 % 5] : rng() % 5000 * 4099;
    const uint32_t value = rng() % 1000000;
    // AssignIfAbsent is paired with emplace, which also keeps an existing value; Assign is paired
    // with operator[], which overwrites.
    if (step % 3 == 0) {
      flat.AssignIfAbsent(key, value);
      want.emplace(key, value);
    } else {
      flat.Assign(key, value);
      want[key] = value;
    }
    // Probes reach up to 6000 * 4099, and multiples from 5000 * 4099 up are never assigned, so
    // some probes check the kNone answer for an absent key.
    const uint32_t probe = rng() % 6000 * 4099;
    auto it = want.find(probe);
    ASSERT_EQ(flat.Find(probe), it == want.end() ? TFlatU32Map::kNone : it->second) << step;
  }
  ASSERT_EQ(flat.Size(), want.size());
  for (auto [k, v] : want) ASSERT_EQ(flat.Find(k), v) << k;

  // After Clear the map must be usable again: a small Reserve, then the top key, with 0 still
  // absent.
  flat.Clear();
  EXPECT_EQ(flat.Size(), 0u);
  EXPECT_EQ(flat.Find(0), TFlatU32Map::kNone);
  flat.Reserve(3);
  flat.Assign(UINT32_MAX, 5);
  EXPECT_EQ(flat.Find(UINT32_MAX), 5u);
  EXPECT_EQ(flat.Find(0), TFlatU32Map::kNone);
}
