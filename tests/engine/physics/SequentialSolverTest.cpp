#include <cstring>
#include <gtest/gtest.h>
#include <random>

#include "engine/physics/SequentialSolver.h"

namespace engine {
namespace {

bool SameBits(const btVector3& a, const btVector3& b) { return std::memcmp(a.m_floats, b.m_floats, 16) == 0; }

/// A solver body as the solver sets one up, with values drawn from `random`; a fixed body has no original.
btSolverBody Body(std::mt19937& random, btRigidBody* original) {
    std::uniform_real_distribution<float> any(-5.0f, 5.0f);
    const auto vec = [&] { return btVector3(any(random), any(random), any(random)); };
    btSolverBody b{};
    b.m_worldTransform.setIdentity();
    b.m_deltaLinearVelocity = vec();
    b.m_deltaAngularVelocity = vec();
    // Frozen axes are zeros in the factors, as a car's locked rotations are.
    b.m_angularFactor = btVector3(1, random() % 2 ? 1.0f : 0.0f, random() % 3 ? 1.0f : 0.0f);
    b.m_linearFactor = btVector3(1, 1, random() % 2 ? 1.0f : 0.0f);
    const float inverseMass = std::uniform_real_distribution<float>(0.0f, 0.01f)(random);
    b.m_invMass = btVector3(inverseMass, inverseMass, inverseMass) * b.m_linearFactor;
    b.m_originalBody = original;
    return b;
}

TEST(SequentialSolverTest, EachRowGivesTheLibrarysOwnImpulsesToTheBit) {
    btSequentialImpulseConstraintSolver solver;
    const btSingleConstraintRowSolver library = solver.getScalarConstraintRowSolverGeneric();
    // Only the pointer is read, never the body behind it.
    btRigidBody* original = reinterpret_cast<btRigidBody*>(&solver);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> any(-3.0f, 3.0f);
    const auto vec = [&] { return btVector3(any(random), any(random), any(random)); };
    int clamped = 0;
    for (int k = 0; k < 20000; ++k) {
        btSolverBody a = Body(random, original);
        // One joint in four holds its body to the world.
        btSolverBody b = Body(random, k % 4 == 0 ? nullptr : original);
        btSolverConstraint row{};
        row.m_contactNormal1 = vec();
        row.m_contactNormal2 = k % 2 ? -row.m_contactNormal1 : vec();
        row.m_relpos1CrossNormal = vec();
        row.m_relpos2CrossNormal = vec();
        row.m_angularComponentA = vec();
        row.m_angularComponentB = vec();
        row.m_appliedImpulse = any(random) * 100;
        row.m_rhs = any(random) * 100;
        row.m_cfm = k % 3 ? 0.0f : std::uniform_real_distribution<float>(0.0f, 0.1f)(random);
        row.m_jacDiagABInv = std::uniform_real_distribution<float>(0.001f, 50.0f)(random);
        // Free rows, rows with limits either side and rows held at one value.
        const float limit = std::uniform_real_distribution<float>(0.0f, 200.0f)(random);
        row.m_lowerLimit = k % 5 == 0 ? -SIMD_INFINITY : -limit;
        row.m_upperLimit = k % 7 == 0 ? -limit : (k % 5 == 0 ? SIMD_INFINITY : limit);

        btSolverBody a2 = a, b2 = b;
        btSolverConstraint row2 = row;
        const btScalar theirs = library(a, b, row);
        const btScalar ours = SequentialSolver::SolveGenericRow(a2, b2, row2);
        ASSERT_EQ(std::memcmp(&theirs, &ours, sizeof ours), 0) << "row " << k;
        const btScalar appliedTheirs = row.m_appliedImpulse, appliedOurs = row2.m_appliedImpulse;
        ASSERT_EQ(std::memcmp(&appliedTheirs, &appliedOurs, sizeof appliedOurs), 0) << "row " << k;
        ASSERT_TRUE(SameBits(a.m_deltaLinearVelocity, a2.m_deltaLinearVelocity)) << "row " << k;
        ASSERT_TRUE(SameBits(a.m_deltaAngularVelocity, a2.m_deltaAngularVelocity)) << "row " << k;
        ASSERT_TRUE(SameBits(b.m_deltaLinearVelocity, b2.m_deltaLinearVelocity)) << "row " << k;
        ASSERT_TRUE(SameBits(b.m_deltaAngularVelocity, b2.m_deltaAngularVelocity)) << "row " << k;
        clamped += appliedTheirs == row.m_lowerLimit || appliedTheirs == row.m_upperLimit;
    }
    // Both sides of the limits were taken, not only free rows.
    EXPECT_GT(clamped, 1000);
}

TEST(SequentialSolverTest, AWorldsJointsAreSolvedByOurStepFromTheFirstStepOn) {
    // The library sets its own steps at the first solve (its mode differs from the one it was made with).
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    SequentialSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    btBoxShape box(btVector3(0.5f, 0.5f, 0.5f));
    btVector3 inertia;
    box.calculateLocalInertia(1, inertia);
    btDefaultMotionState pose;
    btRigidBody body(btRigidBody::btRigidBodyConstructionInfo(1, &pose, &box, inertia));
    world.addRigidBody(&body);
    btHingeConstraint hinge(body, btVector3(0, 1, 0), btVector3(1, 0, 0));
    world.addConstraint(&hinge);
    for (int step = 0; step < 3; ++step) {
        world.stepSimulation(1.0f / 60, 0);
        EXPECT_EQ(solver.getActiveConstraintRowSolverGeneric(), &SequentialSolver::SolveGenericRow) << "step " << step;
    }
    world.removeConstraint(&hinge);
    world.removeRigidBody(&body);
}

}  // namespace
}  // namespace engine
