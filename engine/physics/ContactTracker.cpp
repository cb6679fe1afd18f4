#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <span>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/BehaviourMessages.h"
#include "engine/scene/CachedCast.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

// Solid shapes count as touching from this distance on, like the usual
// engine's contact offset; triggers only while they overlap.
constexpr btScalar TouchDistance = btScalar(0.01);

// Out-of-place runs up to which the last step's order is mended rather than sorted again.
constexpr std::size_t MendLimit = 16;

std::uint64_t PairKey(int a, int b) { return (static_cast<std::uint64_t>(a) << 32) | static_cast<std::uint32_t>(b); }

}  // namespace

ContactTracker::ContactTracker(PhysicsRecords& records) : records_(records) {
    // A level's usual contacts fit from the start: a new pile-up mid-run grows nothing.
    points_.reserve(1024);
    runs_.reserve(1024);
    merged_.reserve(512);
    manifoldRuns_.reserve(1024);
    spans_.reserve(1024);
    lastSpans_.reserve(1024);
    readAt_.reserve(512);
    sorted_.reserve(1024);
    sortedKeys_.reserve(1024);
    current_.reserve(512);
    next_.reserve(512);
    contacts_.reserve(1024);
    // Every pair of a step is an event (stay), and a changed pair two (exit, enter).
    events_.reserve(1024);
    forgotten_.reserve(64);
}

void ContactTracker::Record(btDispatcher& dispatcher, UnchangedTest unchanged) {
    spans_.swap(lastSpans_);
    if (!ReadManifolds(dispatcher, unchanged, unchanged.unchanged != nullptr)) {
        ReadManifolds(dispatcher, unchanged, false);
    }
}

bool ContactTracker::ReadManifolds(btDispatcher& dispatcher, UnchangedTest unchanged, bool carry) {
    points_.clear();
    runs_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    btPersistentManifold* const* list = manifolds > 0 ? dispatcher.getInternalManifoldPointer() : nullptr;
    // The entries up to the manifold being read are this step's, from it on the last step's.
    bool sameCarry = carry && manifoldRuns_.size() == static_cast<std::size_t>(manifolds);
    std::size_t carriedRuns = 0;
    manifoldRuns_.resize(static_cast<std::size_t>(manifolds));
    ManifoldRuns* const entries = manifoldRuns_.data();
    spans_.clear();
    std::size_t nextSpan = 0;  // the first of lastSpans_ that may begin at the manifold being read
    // The key of the run made last, read or carried: a read point of that pair goes on with it.
    bool anyRun = false;
    bool lastCarried = false;
    std::uint64_t lastKey = 0;
    // A build's manifolds with one zone come one after another: its two objects are tested once.
    const btCollisionObject* tested0 = nullptr;
    const btCollisionObject* tested1 = nullptr;
    bool testedUnchanged = false;
    const auto objectsUnchanged = [&](const btCollisionObject* first, const btCollisionObject* second) {
        if (first != tested0 || second != tested1) {
            tested0 = first;
            tested1 = second;
            testedUnchanged =
                unchanged.unchanged(unchanged.context, *first) && unchanged.unchanged(unchanged.context, *second);
        }
        return testedUnchanged;
    };
    // Each carried manifold joins this step's spans.
    const auto noteCarried = [&](int at, const btCollisionObject* first, const btCollisionObject* second) {
        const ManifoldRuns& own = entries[at];
        if (spans_.empty() || spans_.back().end != at || spans_.back().object0 != first ||
            spans_.back().object1 != second) {
            spans_.push_back({at, at, first, second});
        }
        Span& span = spans_.back();
        span.end = at + 1;
        span.runs += static_cast<std::size_t>(own.count);
        if (own.count > 0) {
            if (!span.anyRun) span.firstKey = own.keys[0];
            span.anyRun = true;
            span.lastKey = own.keys[own.count - 1];
        }
    };
    // A manifold carried on from the last step: its runs count as read, and it joins this step's spans.
    const auto carryOn = [&](int at, bool wasCarried, const btCollisionObject* first, const btCollisionObject* second) {
        ManifoldRuns& entry = entries[at];
        entry.carried = true;
        sameCarry = sameCarry && wasCarried;
        carriedRuns += static_cast<std::size_t>(entry.count);
        if (entry.count > 0) {
            anyRun = true;
            lastCarried = true;
            lastKey = entry.keys[entry.count - 1];
        }
        noteCarried(at, first, second);
    };
    // A span of the last step carries on whole when every manifold in it is still there with contacts,
    // between the same two objects: then each one's tests come out as at the last step, but for how its
    // first run follows the runs before and the objects' test, both taken once.
    const auto spanCarries = [&](const Span& span) {
        if (span.end > manifolds) return false;
        for (int k = span.first; k < span.end; ++k) {
            const btPersistentManifold* next = list[k];
            if (entries[k].manifold != next || next->getNumContacts() <= 0 || next->getBody0() != span.object0 ||
                next->getBody1() != span.object1) {
                return false;
            }
        }
        if (span.anyRun && anyRun && lastKey == span.firstKey) return false;
        return objectsUnchanged(span.object0, span.object1);
    };
    for (int m = 0; m < manifolds; ++m) {
        if (carry) {
            while (nextSpan < lastSpans_.size() && lastSpans_[nextSpan].first < m) ++nextSpan;
            if (nextSpan < lastSpans_.size() && lastSpans_[nextSpan].first == m && spanCarries(lastSpans_[nextSpan])) {
                const Span& span = lastSpans_[nextSpan];
                // Its manifolds were carried at the last step, and are again: their records stand.
                carriedRuns += span.runs;
                if (span.anyRun) {
                    anyRun = true;
                    lastCarried = true;
                    lastKey = span.lastKey;
                }
                if (!spans_.empty() && spans_.back().end == span.first && spans_.back().object0 == span.object0 &&
                    spans_.back().object1 == span.object1) {
                    Span& joined = spans_.back();
                    joined.end = span.end;
                    joined.runs += span.runs;
                    if (span.anyRun) {
                        if (!joined.anyRun) joined.firstKey = span.firstKey;
                        joined.anyRun = true;
                        joined.lastKey = span.lastKey;
                    }
                } else {
                    spans_.push_back(span);
                }
                m = span.end - 1;
                continue;
            }
        }
        const btPersistentManifold* manifold = list[m];
        ManifoldRuns& own = entries[m];
        const bool wasCarried = own.carried;
        const int count = manifold->getNumContacts();
        const btCollisionObject* first = manifold->getBody0();
        const btCollisionObject* second = manifold->getBody1();
        // Most manifolds of a level at rest are a zone's over a build: Bullet left them as they were,
        // at the same place in its list, so they give what they gave at the last step. Its first run
        // must not go on from the run before, as it did not at the last step.
        if (carry && count > 0 && own.manifold == manifold && own.repeatable &&
            (own.count == 0 || !anyRun || lastKey != own.keys[0])) {
            if (objectsUnchanged(first, second)) {
                carryOn(m, wasCarried, first, second);
                // The manifolds after it between the same two objects mostly carry on as well: the same
                // tests, taken in a tight walk, the objects' one already passed.
                for (int k = m + 1; k < manifolds; ++k) {
                    const btPersistentManifold* next = list[k];
                    ManifoldRuns& entry = entries[k];
                    if (entry.manifold != next || !entry.repeatable || next->getNumContacts() <= 0 ||
                        next->getBody0() != first || next->getBody1() != second ||
                        (entry.count > 0 && anyRun && lastKey == entry.keys[0])) {
                        break;
                    }
                    carryOn(k, entry.carried, first, second);
                    m = k;
                }
                continue;
            }
        }
        sameCarry = sameCarry && !wasCarried;
        own = ManifoldRuns{};
        own.manifold = manifold;
        if (count == 0) continue;
        const bool solid = first->hasContactResponse() && second->hasContactResponse();
        // A manifold's points mostly name the same child shapes: look their colliders up once.
        int index0 = -1, index1 = -1, s0 = -1, s1 = -1;
        bool looked0 = false, looked1 = false;
        bool triggerSeen = false;  // a point of the trigger pair that index0 and index1 name is in
        bool repeatable = true;    // only trigger runs, none going on from the manifold before
        const int firstRun = static_cast<int>(runs_.size());
        for (int i = 0; i < count; ++i) {
            const btManifoldPoint& p = manifold->getContactPoint(i);
            if (triggerSeen && p.m_index0 == index0 && p.m_index1 == index1) continue;
            if (p.getDistance() > (solid ? TouchDistance : btScalar(0))) continue;
            if (!looked0 || p.m_index0 != index0) {
                index0 = p.m_index0;
                s0 = records_.ColliderSlotOf(*first, index0);
                looked0 = true;
            }
            if (!looked1 || p.m_index1 != index1) {
                index1 = p.m_index1;
                s1 = records_.ColliderSlotOf(*second, index1);
                looked1 = true;
            }
            if (s0 < 0 || s1 < 0 || s0 == s1) continue;
            // Bullet's normal points from the second object towards the first.
            const bool swapped = s0 > s1;
            const std::uint64_t key = swapped ? PairKey(s1, s0) : PairKey(s0, s1);
            // A trigger pair only needs to be seen touching: its further points would be dropped anyway.
            const bool trigger = records_.ColliderAt(s0).isTrigger || records_.ColliderAt(s1).isTrigger;
            const bool goesOn = anyRun && lastKey == key;
            if (goesOn && static_cast<int>(runs_.size()) == firstRun) {
                // It goes on from a manifold before; when that one was carried, its run is not here.
                if (lastCarried) return false;
                repeatable = false;
            }
            if (trigger && goesOn) {
                triggerSeen = true;
                continue;
            }
            triggerSeen = trigger;
            if (!goesOn) {
                runs_.push_back({key, static_cast<int>(points_.size()), 0, m});
                anyRun = true;
                lastCarried = false;
                lastKey = key;
            }
            ++runs_.back().count;
            if (trigger) continue;  // a trigger pair hands on no points
            repeatable = false;
            Point point;
            point.position = (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * btScalar(0.5);
            point.normal = swapped ? -p.m_normalWorldOnB : p.m_normalWorldOnB;
            point.separation = p.getDistance();
            point.impulse = p.getAppliedImpulse();
            points_.push_back(point);
        }
        own.count = static_cast<int>(runs_.size()) - firstRun;
        own.repeatable = repeatable && own.count <= KeptKeys;
        if (own.repeatable) {
            for (int r = 0; r < own.count; ++r) own.keys[r] = runs_[static_cast<std::size_t>(firstRun + r)].key;
        }
    }
    sameCarry_ = sameCarry;
    carriedRuns_ = carriedRuns;
    return true;
}

void ContactTracker::UncarryRuns() {
    for (std::size_t m = 0; m < manifoldRuns_.size(); ++m) {
        ManifoldRuns& own = manifoldRuns_[m];
        if (!own.carried) continue;
        own.carried = false;
        for (int r = 0; r < own.count; ++r) {
            runs_.push_back({own.keys[r], static_cast<int>(points_.size()), 1, static_cast<int>(m)});
        }
    }
    carriedRuns_ = 0;
    sameCarry_ = false;
    spans_.clear();
}

bool ContactTracker::MergeSteady() {
    // The pairs that carried on at the last step carry on now, and only they: all there, each at its
    // place, with keys no read pair has. When the read pairs are the last step's, key for key, each
    // takes the place of its last one, as the merge below would put it.
    if (!sameCarry_) return false;
    if (!readAtValid_) NoteReadPlaces();
    if (next_.size() != readAt_.size()) return false;
    for (std::size_t r = 0; r < readAt_.size(); ++r) {
        if (next_[r].key != current_[static_cast<std::size_t>(readAt_[r])].key) return false;
    }
    merged_.clear();
    for (std::size_t r = 0; r < readAt_.size(); ++r) {
        Pair& p = current_[static_cast<std::size_t>(readAt_[r])];
        merged_.push_back(p);
        p = next_[r];
    }
    next_.swap(merged_);
    return true;
}

bool ContactTracker::MergeCarried() {
    // The last step's pairs of the manifolds carried, in key order: each is its manifold's run's pair.
    const std::size_t carriedRuns = carriedRuns_;
    mergedInPlace_ = false;
    steady_ = false;
    if (carriedRuns == 0) return true;
    if (MergeSteady()) {
        mergedInPlace_ = true;
        steady_ = true;
        return true;
    }
    const auto isCarried = [this](const Pair& p) {
        return p.manifold >= 0 && static_cast<std::size_t>(p.manifold) < manifoldRuns_.size() &&
               manifoldRuns_[static_cast<std::size_t>(p.manifold)].carried;
    };
    // First only checked: a failed merge leaves the last step's pairs as they were.
    std::size_t live = 0;
    std::size_t found = 0;
    std::size_t firstEnded = current_.size();
    std::size_t ended = 0;
    bool sameKeys = true;  // the pairs not carried are those read, key for key (a car resting in its zones)
    for (std::size_t k = 0; k < current_.size(); ++k) {
        const Pair& p = current_[k];
        if (!isCarried(p)) {
            if (firstEnded == current_.size()) firstEnded = k;
            sameKeys = sameKeys && ended < next_.size() && next_[ended].key == p.key;
            ++ended;
            continue;
        }
        while (live < next_.size() && next_[live].key < p.key) ++live;
        if (live < next_.size() && next_[live].key == p.key) return false;
        ++found;
    }
    if (found != carriedRuns) return false;
    // Most pairs are carried: they stay where they are in current_, which becomes this step's list.
    // The others go to merged_ (the pairs that may end), and the read ones are merged in from the back,
    // so only the pairs behind a change move.
    merged_.clear();
    if (sameKeys && ended == next_.size()) {
        // Each read pair takes the place of the last step's one: nothing else moves.
        std::size_t read = 0;
        for (std::size_t k = 0; k < current_.size(); ++k) {
            Pair& p = current_[k];
            if (k >= firstEnded && !isCarried(p)) {
                merged_.push_back(p);
                p = next_[read++];
            } else {
                p.carried = true;
            }
        }
        next_.swap(merged_);
        mergedInPlace_ = true;
        return true;
    }
    std::size_t kept = firstEnded;
    for (std::size_t k = 0; k < firstEnded; ++k) current_[k].carried = true;
    for (std::size_t k = firstEnded; k < current_.size(); ++k) {
        if (isCarried(current_[k])) {
            if (kept != k) current_[kept] = current_[k];
            current_[kept++].carried = true;
        } else {
            merged_.push_back(current_[k]);
        }
    }
    current_.resize(kept + next_.size());
    std::size_t out = current_.size();
    std::size_t read = next_.size();
    while (read > 0) {
        if (kept > 0 && current_[kept - 1].key > next_[read - 1].key) {
            current_[--out] = current_[--kept];
        } else {
            current_[--out] = next_[--read];
        }
    }
    // The last step's list for the events is what did not carry on.
    next_.swap(merged_);
    mergedInPlace_ = true;
    return true;
}

bool ContactTracker::SamePair(const Pair& x, const Pair& y) {
    return x.colliderA == y.colliderA && x.colliderB == y.colliderB && x.trigger == y.trigger;
}

void ContactTracker::SortRuns() {
    // The manifolds come in the same order step after step: so do the runs, and their sorting stands.
    bool same = sortedKeys_.size() == runs_.size();
    for (std::size_t i = 0; same && i < runs_.size(); ++i) same = sortedKeys_[i] == runs_[i].key;
    if (same) return;
    const auto before = [this](int x, int y) {
        const std::uint64_t kx = runs_[static_cast<std::size_t>(x)].key;
        const std::uint64_t ky = runs_[static_cast<std::size_t>(y)].key;
        return kx != ky ? kx < ky : x < y;
    };
    // A step mostly changes a few manifolds (a spinning coin's: one released, the last moved into its
    // place, one made): the last step's order, without the runs gone and with the new ones after it,
    // is nearly sorted, and mending it costs far less than sorting anew. Both give the one order.
    const int count = static_cast<int>(runs_.size());
    const int had = static_cast<int>(sortedKeys_.size());
    std::erase_if(sorted_, [count](int r) { return r >= count; });
    for (int r = had; r < count; ++r) sorted_.push_back(r);
    std::size_t descents = 0;
    for (std::size_t k = 1; k < sorted_.size(); ++k) descents += before(sorted_[k], sorted_[k - 1]) ? 1 : 0;
    if (descents > MendLimit) {
        std::sort(sorted_.begin(), sorted_.end(), before);
    } else if (descents > 0) {
        for (std::size_t k = 1; k < sorted_.size(); ++k) {
            const int r = sorted_[k];
            std::size_t at = k;
            for (; at > 0 && before(r, sorted_[at - 1]); --at) sorted_[at] = sorted_[at - 1];
            sorted_[at] = r;
        }
    }
    sortedKeys_.clear();
    for (const Run& r : runs_) sortedKeys_.push_back(r.key);
}

void ContactTracker::BuildPairs() {
    // Pairs in key order, each with its points in recording order.
    SortRuns();
    next_.clear();
    contacts_.clear();
    const auto run = [this](std::size_t k) -> const Run& { return runs_[static_cast<std::size_t>(sorted_[k])]; };
    for (std::size_t i = 0; i < sorted_.size();) {
        const std::uint64_t key = run(i).key;
        std::size_t end = i;
        int count = 0;
        int manifold = run(i).manifold;
        while (end < sorted_.size() && run(end).key == key) {
            if (run(end).manifold != manifold) manifold = -1;
            count += run(end++).count;
        }
        Pair pair;
        pair.key = key;
        pair.a = static_cast<int>(pair.key >> 32);
        pair.b = static_cast<int>(pair.key & 0xFFFFFFFFu);
        const auto& ra = records_.ColliderAt(pair.a);
        const auto& rb = records_.ColliderAt(pair.b);
        pair.colliderA = ra.id;
        pair.colliderB = rb.id;
        pair.bodyA = ra.bodyId;
        pair.bodyB = rb.bodyId;
        pair.trigger = ra.isTrigger || rb.isTrigger;
        if (pair.trigger) pair.manifold = manifold;
        if (!pair.trigger) {
            pair.first = static_cast<int>(contacts_.size());
            pair.count = count;
            btVector3 impulse(0, 0, 0);
            for (int side = 0; side < 2; ++side) {
                for (std::size_t r = i; r < end; ++r) {
                    const Run& points = run(r);
                    for (int k = points.first; k < points.first + points.count; ++k) {
                        const Point& p = points_[static_cast<std::size_t>(k)];
                        ContactPoint& c = contacts_.emplace_back();
                        c.point = BulletConvert::ToVector3(p.position);
                        c.normal = BulletConvert::ToVector3(side == 0 ? p.normal : -p.normal);
                        c.thisCollider.SetId(side == 0 ? ra.id : rb.id);
                        c.otherCollider.SetId(side == 0 ? rb.id : ra.id);
                        c.separation = p.separation;
                        if (side == 0) impulse += p.normal * p.impulse;
                    }
                }
            }
            pair.impulse = BulletConvert::ToVector3(impulse);
            const btVector3 va = ra.body >= 0 ? records_.BodyAt(ra.body).stepVelocity : btVector3(0, 0, 0);
            const btVector3 vb = rb.body >= 0 ? records_.BodyAt(rb.body).stepVelocity : btVector3(0, 0, 0);
            pair.relativeVelocity = BulletConvert::ToVector3(vb - va);
        }
        next_.push_back(pair);
        i = end;
    }
}

void ContactTracker::Dispatch() {
    for (bool carrying = true;; carrying = false) {
        if (!carrying) UncarryRuns();
        BuildPairs();
        if (MergeCarried()) break;
    }

    // The events name their pairs: the last step's list and this one's. Merged in place, this step's is
    // already current_ and the last step's holds only what did not carry on: a carried pair stays.
    std::vector<Pair>& before = mergedInPlace_ ? next_ : current_;
    std::vector<Pair>& after = mergedInPlace_ ? current_ : next_;
    events_.clear();
    forgotten_.clear();
    std::size_t i = 0;
    std::size_t j = 0;
    const auto event = [](Phase phase, From from, std::size_t index) {
        return Event{phase, from, static_cast<int>(index)};
    };
    // A steady step's events are its pairs in order: they are called as they are walked.
    while (!steady_ && (i < before.size() || j < after.size())) {
        if (j >= after.size() || (i < before.size() && before[i].key < after[j].key)) {
            events_.push_back(event(Phase::Exit, From::Ended, i++));
        } else if (i >= before.size() || after[j].key < before[i].key) {
            events_.push_back(event(after[j].carried ? Phase::Stay : Phase::Enter, From::Now, j));
            ++j;
        } else {
            if (after[j].carried || SamePair(before[i], after[j])) {
                // The same colliders on the same bodies: what made its stay quiet still does.
                if (before[i].bodyA == after[j].bodyA && before[i].bodyB == after[j].bodyB) {
                    after[j].quietAt = before[i].quietAt;
                }
                events_.push_back(event(Phase::Stay, From::Now, j));
            } else {
                events_.push_back(event(Phase::Exit, From::Ended, i));
                events_.push_back(event(Phase::Enter, From::Now, j));
            }
            ++i;
            ++j;
        }
    }
    if (!mergedInPlace_) current_.swap(next_);

    dispatching_ = true;
    if (steady_) DeliverSteady();
    // The events of the pairs that calls ended, after the step's own, or all of them.
    DeliverFrom(0);
    // Pairs that Forget ended during the calls leave only now: the events named them by place.
    const bool dropped = DropForgotten();
    events_.clear();
    forgotten_.clear();
    dispatching_ = false;
    // Taken again when a steady step needs them.
    if (!steady_ || dropped) readAtValid_ = false;
}

void ContactTracker::DeliverSteady() {
    // As DeliverFrom would call the events the merge by key makes: every pair stays, each read one
    // matched with the last one in its place. A call only marks the pairs it ends.
    std::uint64_t changes = records_.OwnerWorld().ComponentChanges();
    const auto stay = [&](std::size_t at) {
        Pair& resting = current_[at];
        if (resting.quietAt == changes || PassOverStay(resting, changes)) return;
        const Pair pair = resting;
        Deliver(Phase::Stay, pair);
        changes = records_.OwnerWorld().ComponentChanges();
    };
    std::size_t j = 0;
    for (std::size_t r = 0; r < readAt_.size(); ++r) {
        for (const auto at = static_cast<std::size_t>(readAt_[r]); j < at; ++j) stay(j);
        const Pair& was = next_[r];
        Pair& now = current_[j];
        if (now.carried || SamePair(was, now)) {
            if (was.bodyA == now.bodyA && was.bodyB == now.bodyB) now.quietAt = was.quietAt;
            stay(j);
        } else {
            const Pair ended = was;
            Deliver(Phase::Exit, ended);
            const Pair entered = current_[j];
            Deliver(Phase::Enter, entered);
            changes = records_.OwnerWorld().ComponentChanges();
        }
        ++j;
    }
    for (; j < current_.size(); ++j) stay(j);
}

bool ContactTracker::PassOverStay(Pair& resting, std::uint64_t changes) {
    if (resting.quietAt == changes) return true;
    if (!QuietStay(resting)) return false;
    resting.quietAt = changes;
    return true;
}

void ContactTracker::NoteReadPlaces() {
    readAt_.clear();
    for (std::size_t k = 0; k < current_.size(); ++k) {
        if (!current_[k].carried) readAt_.push_back(static_cast<int>(k));
    }
    readAtValid_ = true;
}

bool ContactTracker::DropForgotten() {
    if (forgotten_.empty()) return false;
    std::erase_if(current_, [](const Pair& p) { return p.forgotten; });
    return true;
}

std::size_t ContactTracker::PairCount() const {
    if (!dispatching_) return current_.size();
    return static_cast<std::size_t>(
        std::count_if(current_.begin(), current_.end(), [](const Pair& p) { return !p.forgotten; }));
}

const ContactTracker::Pair& ContactTracker::PairOf(const Event& event) const {
    const std::vector<Pair>& list = event.from == From::Now ? current_ : event.from == From::Ended ? next_ : forgotten_;
    return list[static_cast<std::size_t>(event.index)];
}

void ContactTracker::DeliverFrom(std::size_t first) {
    if (first >= events_.size()) return;
    // Only a call changes a component list.
    std::uint64_t changes = records_.OwnerWorld().ComponentChanges();
    // By index: a call may end more pairs, which adds events.
    for (std::size_t k = first; k < events_.size(); ++k) {
        const Event event = events_[k];
        // Most pairs of a step are resting ones between objects that keep no stay messages. Whether
        // they do changes only with a component list, so a quiet pair is looked at again only then.
        if (event.phase == Phase::Stay && PassOverStay(current_[static_cast<std::size_t>(event.index)], changes)) {
            continue;
        }
        // A copy: a call may add forgotten pairs.
        const Pair pair = PairOf(event);
        Deliver(event.phase, pair);
        changes = records_.OwnerWorld().ComponentChanges();
    }
}

bool ContactTracker::QuietStay(const Pair& pair) const {
    const Collider* a = records_.Resolve<Collider>(pair.colliderA);
    const Collider* b = records_.Resolve<Collider>(pair.colliderB);
    // Without both colliders neither side hears of the pair.
    if (!a || !b) return true;
    const auto quiet = [&](const Collider& self, ObjectId bodyId) {
        const GameObject& own = self.gameObject();
        if (!own.QuietForStay(pair.trigger)) return false;
        const Rigidbody* body = records_.Resolve<Rigidbody>(bodyId);
        return !body || &body->gameObject() == &own || body->gameObject().QuietForStay(pair.trigger);
    };
    return quiet(*a, pair.bodyA) && quiet(*b, pair.bodyB);
}

void ContactTracker::Forget(int slot, ObjectId id) {
    const auto gone = [&](const Pair& p) {
        return !p.forgotten && ((p.a == slot && p.colliderA == id) || (p.b == slot && p.colliderB == id));
    };
    const std::size_t first = events_.size();
    for (Pair& p : current_) {
        if (!gone(p)) continue;
        events_.push_back({Phase::Exit, From::Forgotten, static_cast<int>(forgotten_.size())});
        forgotten_.push_back(p);
        // While the calls run, their events name this step's pairs by place: it leaves after them.
        if (dispatching_) p.forgotten = true;
    }
    if (dispatching_) return;  // the running dispatch delivers them
    if (first == events_.size()) return;
    std::erase_if(current_, gone);
    readAtValid_ = false;
    dispatching_ = true;
    DeliverFrom(first);
    DropForgotten();
    events_.clear();
    forgotten_.clear();
    dispatching_ = false;
}

void ContactTracker::Clear() {
    spans_.clear();
    lastSpans_.clear();
    readAtValid_ = false;
    carriedRuns_ = 0;
    sameCarry_ = false;
    points_.clear();
    runs_.clear();
    merged_.clear();
    manifoldRuns_.clear();
    current_.clear();
    next_.clear();
    contacts_.clear();
    events_.clear();
    forgotten_.clear();
}

void ContactTracker::Deliver(Phase phase, const Pair& pair) {
    DeliverSide(phase, pair, true);
    DeliverSide(phase, pair, false);
}

void ContactTracker::DeliverSide(Phase phase, const Pair& pair, bool sideA) {
    const ObjectId selfId = sideA ? pair.colliderA : pair.colliderB;
    const ObjectId otherId = sideA ? pair.colliderB : pair.colliderA;
    const Collider* self = records_.Resolve<Collider>(selfId);
    const Collider* other = records_.Resolve<Collider>(otherId);
    if (!self || !other) return;

    // The collider's object, and its body's object when that is another one.
    const GameObject& own = self->gameObject();
    const GameObject* bodyObject = nullptr;
    if (const Rigidbody* body = records_.Resolve<Rigidbody>(sideA ? pair.bodyA : pair.bodyB)) {
        if (&body->gameObject() != &own) bodyObject = &body->gameObject();
    }
    // Most behaviours keep the empty stay messages: a pile of resting pairs then costs no walk.
    if (phase == Phase::Stay && own.QuietForStay(pair.trigger) &&
        (!bodyObject || bodyObject->QuietForStay(pair.trigger))) {
        return;
    }
    const ObjectId targets[2] = {own.Id(), bodyObject ? bodyObject->Id() : ObjectId{}};

    Collision collision;
    if (!pair.trigger) {
        collision.collider.SetId(otherId);
        collision.rigidbody.SetId(sideA ? pair.bodyB : pair.bodyA);
        collision.gameObject = &other->gameObject();
        collision.relativeVelocity = sideA ? pair.relativeVelocity : -pair.relativeVelocity;
        collision.impulse = sideA ? pair.impulse : -pair.impulse;
        if (phase != Phase::Exit) {
            collision.contacts = std::span<const ContactPoint>(contacts_.data() + pair.first + (sideA ? 0 : pair.count),
                                                               static_cast<std::size_t>(pair.count));
        }
    }

    const bool stay = phase == Phase::Stay;
    for (const ObjectId target : targets) {
        if (target.IsNone()) continue;
        // Looked up again after each call: a call may destroy or add components, or the other collider.
        const GameObject* go = records_.Resolve<GameObject>(target);
        if (stay && go && go->QuietForStay(pair.trigger)) continue;
        Collider* otherNow = nullptr;
        bool stale = false;
        bool quiet = stay;
        for (std::size_t i = 0;; ++i) {
            if (stale) {
                go = records_.Resolve<GameObject>(target);
                otherNow = nullptr;
                stale = false;
            }
            if (!go) break;
            if (i >= go->Components().size()) {
                // Nothing was called, so nothing changed the list since the walk began.
                if (quiet) go->SetQuietForStay(pair.trigger);
                break;
            }
            auto* behaviour = CachedCast<Behaviour>(go->Components()[i].get());
            if (!behaviour) continue;
            if (stay && (pair.trigger ? BehaviourMessages::LacksTriggerStay(*behaviour)
                                      : BehaviourMessages::LacksCollisionStay(*behaviour))) {
                continue;
            }
            quiet = false;
            if (!behaviour->IsActiveAndEnabled()) continue;
            if (!otherNow) otherNow = records_.Resolve<Collider>(otherId);
            if (!otherNow) return;
            stale = true;
            if (pair.trigger) {
                switch (phase) {
                    case Phase::Enter:
                        BehaviourMessages::TriggerEnter(*behaviour, *otherNow);
                        break;
                    case Phase::Stay:
                        BehaviourMessages::TriggerStay(*behaviour, *otherNow);
                        break;
                    case Phase::Exit:
                        BehaviourMessages::TriggerExit(*behaviour, *otherNow);
                        break;
                }
            } else {
                switch (phase) {
                    case Phase::Enter:
                        BehaviourMessages::CollisionEnter(*behaviour, collision);
                        break;
                    case Phase::Stay:
                        BehaviourMessages::CollisionStay(*behaviour, collision);
                        break;
                    case Phase::Exit:
                        BehaviourMessages::CollisionExit(*behaviour, collision);
                        break;
                }
            }
        }
    }
}

}  // namespace engine
