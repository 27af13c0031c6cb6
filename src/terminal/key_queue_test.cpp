#include "terminal/key_queue.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace terminal {
namespace {

void Fill(KeyQueue& queue, size_t keys, uint16_t first = 0) {
  for (size_t i = 0; i < keys; ++i) queue.Push(static_cast<uint16_t>(first + i));
}

TEST(KeyQueueTest, KeepsKeysInOrderUpToItsCapacityAndDropsTheRest) {
  KeyQueue queue;
  Fill(queue, KeyQueue::kCapacity);
  EXPECT_FALSE(queue.Push(0xFFFF));
  EXPECT_FALSE(queue.Push(0xFFFE));
  ASSERT_EQ(queue.Count(), KeyQueue::kCapacity);
  for (size_t i = 0; i < KeyQueue::kCapacity; ++i) ASSERT_EQ(queue.Pop(), i);
  EXPECT_TRUE(queue.Empty());
  // The ring goes on past its end with the same order.
  Fill(queue, 3, 0x100);
  EXPECT_EQ(queue.Pop(), 0x100);
  EXPECT_EQ(queue.Pop(), 0x101);
  EXPECT_EQ(queue.Pop(), 0x102);
}

TEST(KeyQueueTest, BeepsOncePerOverflowNotPerDroppedKey) {
  KeyQueue queue;
  Fill(queue, KeyQueue::kCapacity);
  EXPECT_FALSE(queue.TakeOverflowBeep());  // full is no overflow yet
  Fill(queue, 500);
  EXPECT_TRUE(queue.TakeOverflowBeep());
  EXPECT_FALSE(queue.TakeOverflowBeep());
  // Room for one key at a time while the flood goes on: the same overflow, no new beep.
  for (int i = 0; i < 10; ++i) {
    queue.Pop();
    EXPECT_TRUE(queue.Push(1));
    EXPECT_FALSE(queue.Push(2));
    EXPECT_FALSE(queue.TakeOverflowBeep());
  }
  // Once the program has taken every kept key, the next overflow beeps again.
  while (!queue.Empty()) queue.Pop();
  Fill(queue, KeyQueue::kCapacity + 1);
  EXPECT_TRUE(queue.TakeOverflowBeep());
}

TEST(KeyQueueTest, ClearingEndsAnOverflow) {
  KeyQueue queue;
  Fill(queue, KeyQueue::kCapacity + 1);
  EXPECT_TRUE(queue.TakeOverflowBeep());
  queue.Clear();
  EXPECT_TRUE(queue.Empty());
  Fill(queue, KeyQueue::kCapacity + 1);
  EXPECT_TRUE(queue.TakeOverflowBeep());
}

}  // namespace
}  // namespace terminal
