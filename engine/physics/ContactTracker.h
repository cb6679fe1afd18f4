#pragma once

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <LinearMath/btVector3.h>
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/ContactPoint.h"
#include "engine/scene/ObjectId.h"

namespace engine {

class PhysicsRecords;

/// Turns Bullet's contact manifolds into enter, stay and exit calls, one per
/// pair of colliders and step. Contacts are recorded while Bullet steps and
/// delivered after it, to the enabled behaviours on each collider's object
/// and on its body's object. Every buffer is kept between steps, so a step
/// allocates nothing once the buffers have grown.
class ContactTracker {
public:
    explicit ContactTracker(PhysicsRecords& records);

    /// Whether Bullet left an object's contacts alone in the step: it did not change since the last one.
    struct UnchangedTest {
        void* context = nullptr;
        bool (*unchanged)(void* context, const btCollisionObject& object) = nullptr;
    };

    /// Reads the touching points of the step that just ran. A manifold between two unchanged
    /// objects is as the last step read it: what it gave then is taken again.
    void Record(btDispatcher& dispatcher, UnchangedTest unchanged);
    /// Compares with the pairs of the step before and calls the behaviours.
    void Dispatch();
    /// A collider left the physics: its pairs end now, with exit calls.
    void Forget(int slot, ObjectId id);
    /// Drops every pair without calls.
    void Clear();

    std::size_t PairCount() const;

private:
    enum class Phase { Enter, Stay, Exit };

    struct Point {
        btVector3 position;
        btVector3 normal;  // towards the lower-numbered collider of the pair
        btScalar separation;
        btScalar impulse;
    };
    /// Consecutive points of one pair, in recording order (a trigger pair's run counts them, keeping none).
    struct Run {
        std::uint64_t key;
        int first;
        int count;
        int manifold = -1;  // the place of the manifold it is from
    };
    /// What one manifold gave, at its place in the dispatcher's list. A manifold of trigger pairs only
    /// keeps its runs' keys, so that a step in which Bullet left it alone takes them again unread.
    /// Kept in place from step to step: a manifold carried again costs no copy.
    static constexpr int KeptKeys = 2;
    struct ManifoldRuns {
        const btPersistentManifold* manifold = nullptr;
        std::uint64_t keys[KeptKeys] = {};
        int count = 0;            // its runs
        bool repeatable = false;  // at most KeptKeys trigger runs, the first one its own
        bool carried = false;     // this step's runs are the last step's, not read (and not in runs_)
    };
    /// Manifolds one after another between the same two objects, all carried at a step.
    struct Span {
        int first = 0;
        int end = 0;
        const btCollisionObject* object0 = nullptr;
        const btCollisionObject* object1 = nullptr;
        std::size_t runs = 0;
        bool anyRun = false;
        std::uint64_t firstKey = 0;  // its first and last runs', when it has any
        std::uint64_t lastKey = 0;
    };
    struct Pair {
        std::uint64_t key = 0;
        int a = -1;
        int b = -1;
        ObjectId colliderA, colliderB;
        ObjectId bodyA, bodyB;
        bool trigger = false;
        int first = 0;  // contacts_[first, first + count) as a sees them, then as b sees them
        int count = 0;
        Vector3 relativeVelocity;   // b's velocity minus a's
        Vector3 impulse;            // on a
        bool forgotten = false;     // its collider left while this step's calls ran: dropped after them
        bool carried = false;       // the last step's pair taken again: its manifold stood
        int manifold = -1;          // the place of its one manifold, when a trigger pair's runs come from one
        std::uint64_t quietAt = 0;  // the world's component changes when its stay was last found to call nothing
    };
    /// Where an event's pair is kept: the last step's pairs, this step's, or those a collider took
    /// with it while the calls ran.
    enum class From : std::uint8_t { Ended, Now, Forgotten };
    struct Event {
        Phase phase;
        From from;
        int index;
    };
    static bool SamePair(const Pair& x, const Pair& y);
    /// Reads the manifolds; with `carry`, those Bullet left alone give their last runs unread. False when
    /// a carried manifold's pair would have gone on from or into a read one (then read it all again).
    bool ReadManifolds(btDispatcher& dispatcher, UnchangedTest unchanged, bool carry);
    /// The carried manifolds' pairs are the last step's: merged by key with the read ones in next_,
    /// in place in current_ (next_ then keeps the last step's pairs not carried). False, with nothing
    /// changed, when they are not all there (a pair ended by a call) or a read run names one of them:
    /// then they are read.
    bool MergeCarried();
    /// MergeCarried's way when the step carries what the last one did and reads its pairs again.
    bool MergeSteady();
    /// Notes where current_ keeps the pairs not carried.
    void NoteReadPlaces();
    /// Puts the carried manifolds' runs into runs_ as if read.
    void UncarryRuns();
    /// This step's pairs from runs_, in key order, into next_.
    void BuildPairs();
    /// Orders the runs by pair; ties keep their recording order.
    void SortRuns();
    /// Whether a stay of the pair would call nothing now: both sides' objects keep no stay messages.
    bool QuietStay(const Pair& pair) const;
    const Pair& PairOf(const Event& event) const;
    /// Takes out the pairs that Forget ended while calls ran; whether there were any.
    bool DropForgotten();
    /// Calls the events from `first` on; a call may add more.
    void DeliverFrom(std::size_t first);
    /// Calls a steady step's pairs, as the events the merge by key makes for them.
    void DeliverSteady();
    /// Whether a stay of the pair calls nothing, known quiet since `changes` or found so now.
    bool PassOverStay(Pair& resting, std::uint64_t changes);
    void Deliver(Phase phase, const Pair& pair);
    void DeliverSide(Phase phase, const Pair& pair, bool sideA);

    PhysicsRecords& records_;
    std::vector<Point> points_;
    std::vector<Run> runs_;
    std::vector<ManifoldRuns> manifoldRuns_;  ///< by the manifolds' places: this step's, until then the last's
    std::size_t carriedRuns_ = 0;             ///< the carried manifolds' runs
    std::vector<Span> spans_;                 ///< this step's, in order
    std::vector<Span> lastSpans_;             ///< the last step's
    /// The step carries the very manifolds the last one did, among as many: the pairs that carry on are
    /// those that did, at the places readAt_ leaves out.
    bool sameCarry_ = false;
    std::vector<int> readAt_;                ///< the places in current_ of the pairs not carried
    bool readAtValid_ = false;               ///< current_ is as readAt_ was taken from
    bool steady_ = false;                    ///< this step's read pairs took the places of the last step's, key for key
    std::vector<int> sorted_;                ///< runs_ by key, then by recording order
    std::vector<std::uint64_t> sortedKeys_;  ///< the run keys sorted_ was made for, in recording order
    std::vector<Pair> current_;
    std::vector<Pair> next_;
    std::vector<Pair> merged_;
    bool mergedInPlace_ = false;  ///< this step's pairs were merged into current_
    std::vector<ContactPoint> contacts_;
    std::vector<Event> events_;
    std::vector<Pair> forgotten_;  ///< pairs ended by Forget, for their exit events
    bool dispatching_ = false;
};

}  // namespace engine
