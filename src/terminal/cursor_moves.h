// The cheapest way to move the terminal's cursor, from the ways its terminfo entry offers: the
// cursor address on its own, or a start (where the cursor is, the start of its row or the next,
// the top left) then a move up or down, then one along the row. Each way is one line of a table
// that gives both what it costs and its bytes, so the two can never disagree.
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

#include "terminal/terminal_capabilities.h"

namespace terminal {

// Larger than any sequence, and safe to add a few of together.
inline constexpr size_t kImpossible = std::numeric_limits<size_t>::max() / 8;

// Counts the bytes of what is put, and appends them where it has a buffer: the same call prices
// a sequence and writes it.
class ByteSink {
 public:
  explicit ByteSink(std::string* text) : text_(text) {}
  void Put(std::string_view bytes) {
    size_ += bytes.size();
    if (text_ != nullptr) text_->append(bytes);
  }
  void PutRepeated(std::string_view bytes, int count) {
    size_ += bytes.size() * static_cast<size_t>(count);
    if (text_ == nullptr) return;
    for (int i = 0; i < count; ++i) text_->append(bytes);
  }
  size_t Size() const { return size_; }
  // Only pricing: nothing is kept, and nothing put may change what the terminal is thought to be.
  bool Counting() const { return text_ == nullptr; }

 private:
  std::string* text_;
  size_t size_ = 0;
};

// Terminal row and column, 0-based; -1 where not known (a column is not known after the last
// one was written, on terminals that may or may not have wrapped yet).
struct CursorPlace {
  int row = -1;
  int column = -1;
  bool operator==(const CursorPlace&) const = default;
};

// Writing again what the cells between two columns show moves the cursor across them too, and
// for a short gap that is often cheaper than any move. Only the renderer knows those cells.
class CellRewriter {
 public:
  virtual ~CellRewriter() = default;
  // Puts the cells of terminal row `row` from column `from` up to `to` as the terminal shows them.
  // False where one of them is not known, or where the bytes would reach `limit`.
  virtual bool Rewrite(ByteSink& out, int row, int from, int to, size_t limit) = 0;
};

class CursorMoves {
 public:
  explicit CursorMoves(const TerminalCapabilities& capabilities) : caps_(capabilities) {}

  // The cheapest bytes that take the cursor from `from` (its row -1: anywhere) to `to`, put
  // into `out`. `rewriter` may offer to write cells again; null: it never does.
  void Put(ByteSink& out, CursorPlace from, CursorPlace to, CellRewriter* rewriter) const;
  // What moving right along a row from one known column to another costs at the least.
  size_t RightCost(int from, int to) const;

  // One way along one axis, as a line of the table.
  enum class Direction : unsigned char { kStay, kAnywhere, kForward, kBackward };
  enum class Measure : unsigned char {
    kNothing,   // nothing to send
    kTo,        // the capability with the place to go to
    kDistance,  // the capability with how far
    kSteps,     // the capability once for each cell or row
    kRewrite,   // the cells between written again
  };
  struct Way {
    const std::string TerminalCapabilities::*capability;
    Direction direction;
    Measure measure;
  };
  // Where a move may start before its vertical and horizontal parts.
  enum class Start : unsigned char { kCursor, kRowStart, kNextRowStart, kTopLeft };
  struct Origin {
    const std::string TerminalCapabilities::*capability;
    Start start;
  };

 private:
  struct Plan {
    size_t cost = kImpossible;
    const Origin* origin = nullptr;  // null: the cursor address on its own
    const Way* vertical = nullptr;
    const Way* horizontal = nullptr;
  };

  Plan Cheapest(CursorPlace from, CursorPlace to, CellRewriter* rewriter) const;
  // Puts `way` from `from` to `to` along its axis (`row` the row for a rewrite); false where it
  // cannot go there or its bytes would reach `limit`.
  bool PutWay(ByteSink& out, const Way& way, int from, int to, int row, size_t limit,
              CellRewriter* rewriter) const;
  size_t CostOf(const Way& way, int from, int to, int row, size_t limit,
                CellRewriter* rewriter) const;
  bool PutCapability(ByteSink& out, const std::string& capability, int first, int second = 0) const;

  TerminalCapabilities caps_;
};

}  // namespace terminal
