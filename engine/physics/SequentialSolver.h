#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine {

/// The library's sequential impulse solver with our own step for a joint's row: the same sums in the same
/// order as the library's scalar step, so every impulse comes out to the same bits, with the velocity
/// updates made three lanes at once. The distribution's library has only its scalar step, and the joints
/// that hold each car's body on its chassis make it the dearest single function of a running level.
/// A library built with vector steps of its own keeps them.
class SequentialSolver final : public btSequentialImpulseConstraintSolver {
public:
    /// One row: applies the row's impulse change to both bodies and returns it scaled by the row's mass.
    static btScalar SolveGenericRow(btSolverBody& bodyA, btSolverBody& bodyB, const btSolverConstraint& row);

protected:
    /// The library sets its steps again here when the solver mode changes (the first step of all does):
    /// ours takes the scalar one's place after it.
    btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                          int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                          const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;
};

}  // namespace engine
