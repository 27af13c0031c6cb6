/*
 * Finds the cheapest bytes that move the cursor and writes them. Cheapest prices the cursor
 * address first, then each origin with its best vertical and horizontal way, and Put sends the
 * plan that comes out. PutWay serves both: CostOf calls it with a sink that only counts, Put with
 * the real one. A CellRewriter therefore has to put the same bytes in both cases, or the price no
 * longer fits what is sent.
 */
#include "terminal/cursor_moves.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace terminal {
namespace {

using Caps = TerminalCapabilities;
using Way = CursorMoves::Way;
using Direction = CursorMoves::Direction;
using Measure = CursorMoves::Measure;
using Origin = CursorMoves::Origin;
using Start = CursorMoves::Start;

// In the order tried: where two cost the same, the earlier is taken.
constexpr std::array<Way, 6> kVerticalWays = {{
    {nullptr, Direction::kStay, Measure::kNothing},
    {&Caps::vpa, Direction::kAnywhere, Measure::kTo},
    {&Caps::cuu, Direction::kBackward, Measure::kDistance},
    {&Caps::cuu1, Direction::kBackward, Measure::kSteps},
    {&Caps::cud, Direction::kForward, Measure::kDistance},
    {&Caps::cud1, Direction::kForward, Measure::kSteps},
}};

constexpr std::array<Way, 7> kHorizontalWays = {{
    {nullptr, Direction::kStay, Measure::kNothing},
    {&Caps::hpa, Direction::kAnywhere, Measure::kTo},
    {&Caps::cuf, Direction::kForward, Measure::kDistance},
    {&Caps::cuf1, Direction::kForward, Measure::kSteps},
    {&Caps::cub, Direction::kBackward, Measure::kDistance},
    {&Caps::cub1, Direction::kBackward, Measure::kSteps},
    {nullptr, Direction::kForward, Measure::kRewrite},
}};

// The ways right along a row, for RightCost.
constexpr std::array<Way, 3> kRightWays = {kHorizontalWays[2], kHorizontalWays[3],
                                           kHorizontalWays[1]};

// Put sends these capabilities as they stand, without expanding them, so their length is their
// cost.
constexpr std::array<Origin, 4> kOrigins = {{
    {nullptr, Start::kCursor},
    {&Caps::cr, Start::kRowStart},
    {&Caps::nel, Start::kNextRowStart},
    {&Caps::home, Start::kTopLeft},
}};

// Forward and backward need a real distance. This keeps a count of 0 from being sent, which ANSI
// terminals take as 1.
bool Goes(Direction direction, int from, int to) {
  switch (direction) {
    case Direction::kStay:
      return from == to;
    case Direction::kAnywhere:
      return true;
    case Direction::kForward:
      return to > from;
    case Direction::kBackward:
      return to < from;
  }
  return false;
}

// Where a start leaves the cursor; a row of -1 where it cannot start there.
CursorPlace StartedAt(Start start, CursorPlace cursor, CursorPlace to) {
  switch (start) {
    case Start::kCursor:
      return cursor;
    case Start::kRowStart:
      // The column becomes known even if it was not, but an unknown row stays unknown.
      return {cursor.row, cursor.row < 0 ? -1 : 0};
    case Start::kNextRowStart:
      // Offered only when the target lies lower, so the start never passes it: from row 3 to row 5
      // it leaves the cursor at row 4, column 0, with one row to go.
      return to.row > cursor.row && cursor.row >= 0 ? CursorPlace{cursor.row + 1, 0}
                                                    : CursorPlace{};
    case Start::kTopLeft:
      return {0, 0};
  }
  return {};
}

}  // namespace

bool CursorMoves::PutCapability(ByteSink& out, const std::string& capability, int first,
                                int second) const {
  if (capability.empty()) return false;
  const std::string_view expanded = ExpandCapability(capability, first, second);
  if (expanded.empty()) return false;
  out.Put(expanded);
  return true;
}

// `from` is -1 where the place is not known: then only a move to a place will do.
bool CursorMoves::PutWay(ByteSink& out, const Way& way, int from, int to, int row, size_t limit,
                         CellRewriter* rewriter) const {
  // Even staying is refused, since nobody can tell that the cursor is already there.
  if (from < 0 && way.measure != Measure::kTo) return false;
  if (!Goes(way.direction, from, to)) return false;
  if (way.measure == Measure::kNothing) return true;
  // The limit matters only here, where the cost depends on the cells; the other ways ignore it.
  if (way.measure == Measure::kRewrite)
    return rewriter != nullptr && rewriter->Rewrite(out, row, from, to, limit);
  // The ways with a null capability have returned above, so the pointer can be followed.
  const std::string& capability = caps_.*way.capability;
  const int distance = std::abs(to - from);
  if (way.measure == Measure::kSteps) {
    if (capability.empty()) return false;
    out.PutRepeated(capability, distance);
    return true;
  }
  // From row 10 to row 4, vpa is given 4 and cuu is given 6.
  return PutCapability(out, capability, way.measure == Measure::kTo ? to : distance);
}

size_t CursorMoves::CostOf(const Way& way, int from, int to, int row, size_t limit,
                           CellRewriter* rewriter) const {
  ByteSink counted(nullptr);
  return PutWay(counted, way, from, to, row, limit, rewriter) ? counted.Size() : kImpossible;
}

CursorMoves::Plan CursorMoves::Cheapest(CursorPlace from, CursorPlace to,
                                        CellRewriter* rewriter) const {
  Plan best;
  ByteSink address(nullptr);
  // Sets the price to beat. Later comparisons ask for strictly less, so the address on its own
  // wins a tie.
  if (PutCapability(address, caps_.cup, to.row, to.column)) best.cost = address.Size();
  for (const Origin& origin : kOrigins) {
    // From an unknown place only the top left can serve as a start, because home does not depend
    // on where the cursor is.
    if (origin.start != Start::kTopLeft && from.row < 0) continue;
    const CursorPlace started = StartedAt(origin.start, from, to);
    if (started.row < 0) continue;
    size_t origin_cost = 0;
    if (origin.capability != nullptr) {
      const std::string& capability = caps_.*origin.capability;
      if (capability.empty()) continue;
      origin_cost = capability.size();
    }
    if (origin_cost >= best.cost) continue;
    const Way* vertical = nullptr;
    size_t vertical_cost = kImpossible;
    for (const Way& way : kVerticalWays) {
      const size_t cost = CostOf(way, started.row, to.row, to.row, kImpossible, rewriter);
      if (cost < vertical_cost) {
        vertical_cost = cost;
        vertical = &way;
      }
    }
    // Also drops an origin with no vertical way: its cost is then at least kImpossible, which
    // best.cost never exceeds. Past this line vertical is not null.
    if (origin_cost + vertical_cost >= best.cost) continue;
    // What the horizontal part must stay under to win. With a best of 8, an origin of 1 and a
    // vertical part of 3, a rewrite that reaches 4 bytes can stop.
    const size_t room = best.cost - origin_cost - vertical_cost;
    const Way* horizontal = nullptr;
    size_t horizontal_cost = kImpossible;
    for (const Way& way : kHorizontalWays) {
      const size_t cost =
          CostOf(way, started.column, to.column, to.row, std::min(room, horizontal_cost), rewriter);
      if (cost < horizontal_cost) {
        horizontal_cost = cost;
        horizontal = &way;
      }
    }
    const size_t total = origin_cost + vertical_cost + horizontal_cost;
    // Without a horizontal way the total is too large to pass, so a plan that has an origin has
    // both ways as well.
    if (total < best.cost) best = {total, &origin, vertical, horizontal};
  }
  return best;
}

void CursorMoves::Put(ByteSink& out, CursorPlace from, CursorPlace to,
                      CellRewriter* rewriter) const {
  const Plan plan = Cheapest(from, to, rewriter);
  // No origin means the address on its own. If there was no way at all, this call finds no address
  // either and puts nothing.
  if (plan.origin == nullptr) {
    PutCapability(out, caps_.cup, to.row, to.column);
    return;
  }
  if (plan.origin->capability != nullptr) out.Put(caps_.*plan.origin->capability);
  // Worked out from the same arguments as in Cheapest, so both ways start from the place they were
  // priced for.
  const CursorPlace started = StartedAt(plan.origin->start, from, to);
  PutWay(out, *plan.vertical, started.row, to.row, to.row, kImpossible, rewriter);
  PutWay(out, *plan.horizontal, started.column, to.column, to.row, kImpossible, rewriter);
}

// Leaves out rewriting and other starts; the row of 0 is a filler that only a rewrite would use.
// No way here stays in place, so equal columns cost the hpa move, or kImpossible without one,
// rather than 0.
size_t CursorMoves::RightCost(int from, int to) const {
  size_t cheapest = kImpossible;
  for (const Way& way : kRightWays)
    cheapest = std::min(cheapest, CostOf(way, from, to, 0, kImpossible, nullptr));
  return cheapest;
}

}  // namespace terminal
