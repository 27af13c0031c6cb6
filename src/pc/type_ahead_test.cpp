#include "pc/type_ahead.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace pc {
namespace {

constexpr int64_t kSecond = OverflowBell::kSameOverflowNanos;

void Fill(TypeAhead& queue, size_t keys, uint16_t first = 0) {
  for (size_t i = 0; i < keys; ++i) queue.Push(static_cast<uint16_t>(first + i));
}

TEST(TypeAheadTest, KeepsInputInOrderUpToItsCapacityAndCountsTheDroppedRest) {
  TypeAhead queue;
  Fill(queue, TypeAhead::kCapacity - 1);
  const PointerEvent tap{PointerAction::kPress, 25, 80};
  EXPECT_TRUE(queue.Push(InputEvent::Pointer(tap)));
  EXPECT_EQ(queue.TakeDropped(), 0U);
  EXPECT_FALSE(queue.Push(0xFFFF));
  EXPECT_FALSE(queue.Push(InputEvent::Pointer(tap)));
  ASSERT_EQ(queue.Count(), TypeAhead::kCapacity);
  EXPECT_EQ(queue.TakeDropped(), 2U);
  EXPECT_EQ(queue.TakeDropped(), 0U);
  for (size_t i = 0; i + 1 < TypeAhead::kCapacity; ++i) ASSERT_EQ(queue.Pop().key, i);
  EXPECT_EQ(queue.Pop(), InputEvent::Pointer(tap));
  EXPECT_TRUE(queue.Empty());
  // The ring goes on past its end in the same order.
  Fill(queue, 3, 0x100);
  EXPECT_EQ(queue.Pop().key, 0x100);
  EXPECT_EQ(queue.Pop().key, 0x101);
  EXPECT_EQ(queue.Pop().key, 0x102);
}

// The figure the terminal and the web page both promise: a paste of 256 keys is kept whole.
TEST(TypeAheadTest, KeepsAPasteOf256KeysWholeAndDropsThe257th) {
  TypeAhead queue;
  Fill(queue, 256);
  EXPECT_EQ(queue.TakeDropped(), 0U);
  EXPECT_FALSE(queue.Push(uint16_t{256}));
  EXPECT_EQ(queue.TakeDropped(), 1U);
  EXPECT_EQ(queue.Count(), 256U);
}

TEST(TypeAheadTest, HandsTheBiosBufferWhatItHasRoomForOldestFirst) {
  TypeAhead queue;
  Fill(queue, 20, 1);
  KeyboardBuffer buffer;
  buffer.Push(uint16_t{0});
  queue.MoveInto(buffer);
  EXPECT_TRUE(buffer.Full());
  EXPECT_EQ(queue.Count(), 20U - (KeyboardBuffer::kCapacity - 1));
  EXPECT_EQ(buffer.Pop().key, 0);
  EXPECT_EQ(buffer.Pop().key, 1);
  queue.MoveInto(buffer);
  EXPECT_EQ(queue.Count(), 20U - (KeyboardBuffer::kCapacity + 1));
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

TEST(TypeAheadTest, BeepsOnceForAnOverflowThatGoesOnInPieces) {
  TypeAhead queue;
  Fill(queue, TypeAhead::kCapacity + 5);
  EXPECT_TRUE(queue.TakeOverflowBeep(0));
  Fill(queue, 5);
  EXPECT_FALSE(queue.TakeOverflowBeep(kSecond / 2));
  EXPECT_FALSE(queue.TakeOverflowBeep(3 * kSecond));
  Fill(queue, 1);
  EXPECT_TRUE(queue.TakeOverflowBeep(3 * kSecond));
}

}  // namespace
}  // namespace pc
