#include "engine/physics/SequentialSolver.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace engine {

namespace {

using Lanes = float __attribute__((vector_size(16)));
using LaneBits = std::uint32_t __attribute__((vector_size(16)));

/// The four floats of a vector; the fourth lane rides along and is never kept (see AddTo).
[[gnu::always_inline]] inline Lanes Load(const btVector3& v) {
    Lanes l;
    std::memcpy(&l, v.m_floats, sizeof l);
    return l;
}

/// Adds x, y and z of `d` to the vector. The fourth lane of `d` becomes +0 whatever it held, so the fourth
/// float stays as it was: the solver's velocity changes start from zeros and only x, y and z ever change.
[[gnu::always_inline]] inline void AddTo(btVector3& v, Lanes d) {
    const LaneBits xyz = {~0u, ~0u, ~0u, 0u};
    const Lanes sum = Load(v) + std::bit_cast<Lanes>(std::bit_cast<LaneBits>(d) & xyz);
    std::memcpy(v.m_floats, &sum, sizeof sum);
}

[[gnu::always_inline]] inline btScalar Dot(const btVector3& a, const btVector3& b) {
    return a.m_floats[0] * b.m_floats[0] + a.m_floats[1] * b.m_floats[1] + a.m_floats[2] * b.m_floats[2];
}

/// The body's share of the impulse: its linear change (normal times inverse mass, times the impulse, times
/// the linear factor) and its angular one (the row's angular part times the impulse times the angular
/// factor), each lane the very product the library makes. A fixed body (no original body) takes none.
[[gnu::always_inline]] inline void Apply(btSolverBody& body, const btVector3& normal, const btVector3& angular,
                                         btScalar impulse) {
    if (!body.m_originalBody) return;
    AddTo(body.m_deltaLinearVelocity, Load(normal) * Load(body.m_invMass) * impulse * Load(body.m_linearFactor));
    AddTo(body.m_deltaAngularVelocity, Load(angular) * (impulse * Load(body.m_angularFactor)));
}

}  // namespace

btScalar SequentialSolver::SolveGenericRow(btSolverBody& bodyA, btSolverBody& bodyB, const btSolverConstraint& row) {
    const btScalar applied = row.m_appliedImpulse;
    btScalar delta = row.m_rhs - applied * row.m_cfm;
    const btScalar alongA = Dot(row.m_contactNormal1, bodyA.m_deltaLinearVelocity) +
                            Dot(row.m_relpos1CrossNormal, bodyA.m_deltaAngularVelocity);
    const btScalar alongB = Dot(row.m_contactNormal2, bodyB.m_deltaLinearVelocity) +
                            Dot(row.m_relpos2CrossNormal, bodyB.m_deltaAngularVelocity);
    delta -= alongA * row.m_jacDiagABInv;
    delta -= alongB * row.m_jacDiagABInv;
    const btScalar sum = applied + delta;
    if (sum < row.m_lowerLimit) {
        delta = row.m_lowerLimit - applied;
        row.m_appliedImpulse = row.m_lowerLimit;
    } else if (sum > row.m_upperLimit) {
        delta = row.m_upperLimit - applied;
        row.m_appliedImpulse = row.m_upperLimit;
    } else {
        row.m_appliedImpulse = sum;
    }
    Apply(bodyA, row.m_contactNormal1, row.m_angularComponentA, delta);
    Apply(bodyB, row.m_contactNormal2, row.m_angularComponentB, delta);
    // The library scales the residual in double.
    return static_cast<btScalar>(delta * (1. / row.m_jacDiagABInv));
}

btScalar SequentialSolver::solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                                        btPersistentManifold** manifolds, int numManifolds,
                                                        btTypedConstraint** constraints, int numConstraints,
                                                        const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
    const btScalar result = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
        bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
    if (m_resolveSingleConstraintRowGeneric == getScalarConstraintRowSolverGeneric())
        m_resolveSingleConstraintRowGeneric = &SolveGenericRow;
    return result;
}

}  // namespace engine
