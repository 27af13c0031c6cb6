#include "terminal/key_queue.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace terminal {
namespace {

constexpr int64_t kSecond = OverflowBell::kSameOverflowNanos;

void Fill(KeyQueue& queue, size_t keys, uint16_t first = 0) {
  for (size_t i = 0; i < keys; ++i) queue.Push(static_cast<uint16_t>(first + i));
}

TEST(KeyQueueTest, KeepsKeysInOrderUpToItsCapacityAndCountsTheDroppedRest) {
  KeyQueue queue;
  Fill(queue, KeyQueue::kCapacity);
  EXPECT_EQ(queue.TakeDropped(), 0U);
  EXPECT_FALSE(queue.Push(0xFFFF));
  EXPECT_FALSE(queue.Push(0xFFFE));
  ASSERT_EQ(queue.Count(), KeyQueue::kCapacity);
  EXPECT_EQ(queue.TakeDropped(), 2U);
  EXPECT_EQ(queue.TakeDropped(), 0U);
  for (size_t i = 0; i < KeyQueue::kCapacity; ++i) ASSERT_EQ(queue.Pop(), i);
  EXPECT_TRUE(queue.Empty());
  // The ring goes on past its end in the same order.
  Fill(queue, 3, 0x100);
  EXPECT_EQ(queue.Pop(), 0x100);
  EXPECT_EQ(queue.Pop(), 0x101);
  EXPECT_EQ(queue.Pop(), 0x102);
}

TEST(OverflowBellTest, RingsOncePerOverflowNotPerDroppedKey) {
  OverflowBell bell;
  EXPECT_FALSE(bell.Rings(0, 0));
  EXPECT_TRUE(bell.Rings(500, 10));
  // The flood goes on in pieces, each dropping keys within a second of the last drop.
  for (int64_t at = 10 + kSecond / 2; at < 10 * kSecond; at += kSecond / 2)
    EXPECT_FALSE(bell.Rings(3, at)) << at;
  // Nothing dropped is no drop: the second counts from the last key that was dropped.
  const int64_t last_drop = 10 + 19 * (kSecond / 2);
  EXPECT_FALSE(bell.Rings(0, last_drop + 2 * kSecond));
  EXPECT_FALSE(bell.Rings(1, last_drop + kSecond));
  EXPECT_TRUE(bell.Rings(1, last_drop + 2 * kSecond + 1));
}

}  // namespace
}  // namespace terminal
