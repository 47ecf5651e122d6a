#include "platform/engine/physics/pair_tracker.hpp"

#include <algorithm>
#include <utility>

namespace engine::physics {

namespace {

bool involves(const Pair& pair, std::uint32_t id) {
  return pair.a == id || pair.b == id;
}

// For one pair, an old contact ends before a new one begins, and a contact begins before it stays.
int rank(Contact contact) {
  switch (contact) {
    case Contact::Exit:
      return 0;
    case Contact::Enter:
      return 1;
    case Contact::Stay:
      return 2;
  }
  return 3;
}

bool event_less(const PairEvent& x, const PairEvent& y) {
  if (x.pair != y.pair) return x.pair < y.pair;
  return rank(x.contact) < rank(y.contact);
}

void remove_involving(std::vector<Pair>& pairs, std::uint32_t id) {
  std::erase_if(pairs, [id](const Pair& p) { return involves(p, id); });
}

}  // namespace

void PairTracker::begin_step() {
  incoming_.clear();
}

void PairTracker::add(Pair overlapping) {
  if (overlapping.a == overlapping.b) return;
  if (overlapping.b < overlapping.a) std::swap(overlapping.a, overlapping.b);
  incoming_.push_back(overlapping);
}

void PairTracker::end_step(std::vector<PairEvent>& out) {
  out.clear();
  std::sort(incoming_.begin(), incoming_.end());
  incoming_.erase(std::unique(incoming_.begin(), incoming_.end()), incoming_.end());

  // Both lists are sorted: one merge pass yields the events already in order.
  std::size_t i = 0, j = 0;
  while (i < current_.size() || j < incoming_.size()) {
    if (j == incoming_.size() || (i < current_.size() && current_[i] < incoming_[j])) {
      out.push_back({current_[i++], Contact::Exit});
    } else if (i == current_.size() || incoming_[j] < current_[i]) {
      out.push_back({incoming_[j], Contact::Enter});
      out.push_back({incoming_[j++], Contact::Stay});
    } else {
      out.push_back({incoming_[j++], Contact::Stay});
      ++i;
    }
  }

  // Forgotten pairs are rare; slotting their Exits in by a sort keeps the common path a merge.
  if (!forgotten_.empty()) {
    for (const Pair& p : forgotten_) {
      out.push_back({p, Contact::Exit});
    }
    forgotten_.clear();
    std::sort(out.begin(), out.end(), event_less);
  }

  std::swap(current_, incoming_);
  incoming_.clear();
}

void PairTracker::forget(std::uint32_t id) {
  for (const Pair& p : current_) {
    if (involves(p, id)) forgotten_.push_back(p);
  }
  remove_involving(current_, id);
  remove_involving(incoming_, id);
}

void PairTracker::reserve(std::size_t pairs) {
  current_.reserve(pairs);
  incoming_.reserve(pairs);
}

}  // namespace engine::physics
