#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::physics {

// Two collider ids; the tracker stores them with a < b. Ordered by a, then b.
struct Pair {
  std::uint32_t a = 0, b = 0;
  // NOLINTNEXTLINE(modernize-use-nullptr): a false alarm on a defaulted comparison
  friend constexpr auto operator<=>(const Pair&, const Pair&) = default;
};

enum class Contact { Enter, Stay, Exit };

struct PairEvent {
  Pair pair;
  Contact contact;
  friend constexpr bool operator==(const PairEvent&, const PairEvent&) = default;
};

// Turns the overlapping pairs of each physics step into contact events by comparing them with the
// pairs of the step before:
//   Enter  on the step a pair starts to overlap,
//   Stay   on every step it overlaps, the entry step included (after its Enter),
//   Exit   on the first step it is no longer added.
// A collider that stops being reported needs nothing more: its pairs Exit on their own.
// Events come sorted by pair, and for one pair in the order Exit, Enter, Stay. The buffers are
// kept from step to step, so once they fit the largest step (reserve() sizes them up front) steps
// allocate nothing.
class PairTracker {
 public:
  // Starts collecting the pairs of a new step.
  void begin_step();
  // Records a pair overlapping in this step, in either order. Repeats within a step collapse into
  // one; a collider paired with itself is ignored.
  void add(Pair overlapping);
  // Clears `out` and fills it with this step's events; the added pairs become current().
  void end_step(std::vector<PairEvent>& out);
  // Ends every contact of a collider that is gone, for when its id may be handed to a new
  // collider. Its pairs leave current() at once and Exit at the next end_step; pairs with it added
  // earlier in the current step are dropped. A pair with the id added after this call is a new
  // contact: it Enters, even on the step on which the old contact Exits.
  void forget(std::uint32_t id);
  // The pairs overlapping as of the last end_step, sorted.
  const std::vector<Pair>& current() const { return current_; }
  // Grows the buffers for steps of up to `pairs` pairs.
  void reserve(std::size_t pairs);

 private:
  std::vector<Pair> current_;    // sorted, unique
  std::vector<Pair> incoming_;   // this step's pairs, as added
  std::vector<Pair> forgotten_;  // taken out of current_ by forget(), still to report Exit
};

}  // namespace engine::physics
