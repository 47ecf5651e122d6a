/*
 * Checks the vector, quaternion and smoothing functions of the engine math header, through tables
 * of hand-worked cases and through properties that must hold for the result. The table loops open
 * a SCOPED_TRACE for each case, so a failure raised inside a shared helper still says which input
 * caused it. Rotations are compared by what they do to the three axes, while plain vectors are
 * compared by component. The convergence and speed tests for smoothing go through one stepping
 * struct that checks each step as well as the end position.
 */
#include "platform/engine/math.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace engine {
namespace {

// An absolute tolerance per component, suited to vectors of about unit length. Angles in degrees
// and long smoothing runs pass a wider one.
constexpr float kEps = 1e-4f;

// std::to_string prints six decimals, so a component of 1e-7 appears as 0.000000 in a trace.
std::string str(Vec3 v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

// EXPECT_NEAR does not abort, so all three components are reported. A NaN component fails too,
// because no comparison with NaN holds.
void expect_near(Vec3 expected, Vec3 actual, float eps = kEps) {
  EXPECT_NEAR(expected.x, actual.x, eps);
  EXPECT_NEAR(expected.y, actual.y, eps);
  EXPECT_NEAR(expected.z, actual.z, eps);
}

// Compares what the rotations do rather than their components: q and -q are the same rotation.
void expect_same_rotation(Quat expected, Quat actual, float eps = kEps) {
  // A rotation is linear, so two that agree on these three axes agree on every vector.
  for (Vec3 axis : {Vec3::right(), Vec3::up(), Vec3::forward()}) {
    SCOPED_TRACE("axis " + str(axis));
    expect_near(expected * axis, actual * axis, eps);
  }
}

// Length of the four components, which is 1 for a unit quaternion.
float norm(Quat q) {
  return std::sqrt(dot(q, q));
}

TEST(Vec3Normalized, ShortVectorsHaveNoDirection) {
  struct Case {
    Vec3 in, expected;
  };
  // A length of 1e-7 is expected to count as zero instead of being scaled up to (1, 0, 0). The
  // vector (3, 4, 0) has length 5 and so gives (0.6, 0.8, 0).
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{1e-7f, 0, 0}, {0, 0, 0}},
      {{3, 4, 0}, {0.6f, 0.8f, 0}},
      {{0, 0, -5}, {0, 0, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(str(c.in));
    const Vec3 n = normalized(c.in);
    // Dividing the zero vector by its own length would be 0/0, so NaN is looked for by name before
    // the values are compared.
    EXPECT_FALSE(std::isnan(n.x) || std::isnan(n.y) || std::isnan(n.z));
    expect_near(c.expected, n);
  }
}

TEST(QuatNormalized, ZeroQuaternionBecomesIdentity) {
  // Compared exactly: four zeros cannot be scaled to length 1, so the result has to be the
  // identity itself and not something near it.
  EXPECT_EQ(Quat::identity(), normalized(Quat{0, 0, 0, 0}));
}

TEST(QuatEuler, AppliesZThenXThenY) {
  struct Case {
    Vec3 degrees, in, expected;
  };
  const Vec3 down{0, -1, 0}, back{0, 0, -1};
  // For (90, 90, 0) applied to right: there is no z turn, the x turn leaves right where it is, and
  // the y turn carries it to back. For (90, 0, 90) the z turn takes right to up, then the x turn
  // takes up to forward.
  const Case cases[] = {
      {{90, 0, 0}, Vec3::forward(), down},
      {{0, 90, 0}, Vec3::forward(), Vec3::right()},
      {{0, 0, 90}, Vec3::right(), Vec3::up()},
      {{-90, 0, 0}, Vec3::forward(), Vec3::up()},
      // Each of these gives a different answer for any other order of the same three turns.
      {{90, 90, 0}, Vec3::right(), back},
      {{0, 90, 90}, Vec3::right(), Vec3::up()},
      {{90, 0, 90}, Vec3::right(), Vec3::forward()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("euler " + str(c.degrees));
    expect_near(c.expected, Quat::euler(c.degrees) * c.in);
  }
}

TEST(QuatEulerAngles, RoundTripsAndWrapsIntoZeroTo360) {
  struct Case {
    Vec3 in, expected;
  };
  // Negative angles gain 360, so -30 reads 330, and whole turns drop out, so 370 reads 10 and 720
  // reads 0. The comparison does not wrap: an expected 0 that came back as 359.999 would fail.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{30, 45, 60}, {30, 45, 60}},
      {{-30, -45, -60}, {330, 315, 300}},
      {{10, 370, 720}, {10, 10, 0}},
      {{89, 10, 30}, {89, 10, 30}},
      {{0, 180, 0}, {0, 180, 0}},
      // Pitch straight up or down: yaw and roll turn about the same axis, roll folds into yaw.
      {{90, 30, 0}, {90, 30, 0}},
      {{-90, 0, 0}, {270, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("euler " + str(c.in));
    const Vec3 angles = Quat::euler(c.in).euler_angles();
    expect_near(c.expected, angles, 2e-3f);
  }
}

// Compares rotations and not angles, because several angle triples describe one rotation: a pitch
// of 120 is the same as (60, 180, 180).
TEST(QuatEulerAngles, GivesBackTheSameRotation) {
  const std::vector<Vec3> inputs = {
      {120, 0, 0},   {200, 50, -20}, {-135, 10, 170},    {90, 0, 45},
      {-90, 30, 60}, {45, 45, 45},   {1e-3f, 359.9f, 0},
  };
  for (Vec3 in : inputs) {
    SCOPED_TRACE("euler " + str(in));
    const Quat q = Quat::euler(in);
    const Vec3 angles = q.euler_angles();
    for (float a : {angles.x, angles.y, angles.z}) {
      EXPECT_GE(a, 0.0f);
      // The range excludes 360 itself. In float a tiny negative angle plus 360 rounds to exactly
      // 360, which this check rejects.
      EXPECT_LT(a, 360.0f);
    }
    expect_same_rotation(q, Quat::euler(angles));
  }
}

// Disabled until euler_angles() stops snapping pitch to exactly +-90 degrees once its sine passes
// 0.9999: any pitch within 0.81 degrees of straight up or down comes back wrong by that much.
TEST(QuatEulerAngles, KeepsPitchJustShortOfStraightUp) {
  for (float pitch : {89.5f, 89.9f, 90.5f, -89.5f}) {
    SCOPED_TRACE(testing::Message() << "pitch " << pitch);
    const Quat q = Quat::euler(pitch, 10, 30);
    expect_same_rotation(q, Quat::euler(q.euler_angles()), 1e-3f);
  }
}

TEST(QuatLookRotation, ForwardExactAndUpAsCloseAsPossible) {
  struct Case {
    Vec3 forward, up;
  };
  // Neither vector has to be of unit length or perpendicular to the other. With forward (0, 0, 1)
  // and up (1, 1, 0) nothing needs removing, so the result is rolled to have its up at (0.707,
  // 0.707, 0).
  const Case cases[] = {
      {{0, 0, 1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}},         {{0, 0, -1}, {0, 1, 0}},
      {{1, 2, 3}, {0, 1, 0}}, {{-1, -0.5f, 0.2f}, {0, 1, 0}}, {{0, 0, 1}, {1, 1, 0}},
      {{3, 0, 0}, {0, 0, 2}}, {{1, 1, 1}, {0, -1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("forward " + str(c.forward) + " up " + str(c.up));
    const Quat q = Quat::look_rotation(c.forward, c.up);
    // The projection of up below is only right for a forward of length 1.
    const Vec3 f = normalized(c.forward);
    EXPECT_NEAR(1.0f, norm(q), kEps);
    expect_near(f, q * Vec3::forward());
    // The closest up perpendicular to forward is the wanted up with its forward part removed.
    expect_near(normalized(c.up - dot(c.up, f) * f), q * Vec3::up());
  }
}

TEST(QuatLookRotation, ZeroForwardGivesIdentity) {
  // The first call relies on the default up. The second shows that an up vector alone does not
  // produce a rotation when there is no forward.
  EXPECT_EQ(Quat::identity(), Quat::look_rotation(Vec3::zero()));
  EXPECT_EQ(Quat::identity(), Quat::look_rotation(Vec3::zero(), Vec3::right()));
}

// Removing the forward part from a parallel up leaves nothing, so no particular roll is expected.
// The test asks only for a unit rotation that looks the right way, with its up perpendicular to
// forward. A zero up vector falls under the same rule.
TEST(QuatLookRotation, ForwardAlongUpStillLooksThatWay) {
  struct Case {
    Vec3 forward, up;
  };
  const Case cases[] = {
      {{0, 1, 0}, {0, 1, 0}}, {{0, -1, 0}, {0, 1, 0}}, {{0, 5, 0}, {0, 1, 0}},
      {{0, 0, 1}, {0, 0, 1}}, {{0, 0, -1}, {0, 0, 1}}, {{-2, 0, 0}, {1, 0, 0}},
      {{0, 1, 0}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("forward " + str(c.forward) + " up " + str(c.up));
    const Quat q = Quat::look_rotation(c.forward, c.up);
    ASSERT_FALSE(std::isnan(q.x) || std::isnan(q.y) || std::isnan(q.z) || std::isnan(q.w));
    EXPECT_NEAR(1.0f, norm(q), kEps);
    expect_near(normalized(c.forward), q * Vec3::forward());
    EXPECT_NEAR(0.0f, dot(q * Vec3::up(), c.forward), kEps);
  }
}

TEST(QuatSlerp, ClampsTAndMovesAtConstantRate) {
  const Quat a = Quat::identity();
  const Quat b = Quat::euler(0, 90, 0);
  struct Case {
    float t, yaw;
  };
  // At t = 0.25 a constant rate gives 0.25 * 90 = 22.5 degrees, where a normalised linear blend
  // would give about 21.6. The midpoint alone could not tell the two apart. Values of t outside 0
  // to 1 stay at the ends.
  const Case cases[] = {{-1, 0}, {0, 0}, {0.25f, 22.5f}, {0.5f, 45}, {1, 90}, {2, 90}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "t " << c.t);
    const Quat q = slerp(a, b, c.t);
    EXPECT_NEAR(1.0f, norm(q), kEps);
    expect_same_rotation(Quat::euler(0, c.yaw, 0), q);
  }
}

TEST(QuatSlerp, TakesTheShorterArc) {
  const Quat a = Quat::euler(0, 10, 0);
  const Quat b = Quat::euler(0, 350, 0);
  // The same rotation as b with the opposite sign. Whatever sign euler() returns, one of the two
  // has a negative dot product with a, so both situations are exercised.
  const Quat b_negated{-b.x, -b.y, -b.z, -b.w};
  // Halfway between 10 and 350 the short way is 0, the long way 180.
  expect_same_rotation(Quat::identity(), slerp(a, b, 0.5f));
  expect_same_rotation(Quat::identity(), slerp(a, b_negated, 0.5f));
  expect_same_rotation(b, slerp(a, b_negated, 1));
}

TEST(QuatSlerp, NearlyEqualRotationsStayUnit) {
  const Quat a = Quat::euler(0, 30, 0);
  // Only 0.01 degrees apart, so the cosine between the two rounds to 1 in float and the usual
  // slerp formula would divide by a sine of zero.
  const Quat b = Quat::euler(0, 30.01f, 0);
  const Quat q = slerp(a, b, 0.5f);
  EXPECT_NEAR(1.0f, norm(q), kEps);
  // The midpoint is 0.005 degrees from a, about 0.00009 in radians, which is inside kEps, so a can
  // stand in for it.
  expect_same_rotation(a, q);
}

TEST(QuatAngle, MeasuresTheShorterWay) {
  struct Case {
    Quat a, b;
    float degrees;
  };
  const Quat yaw90 = Quat::euler(0, 90, 0);
  // Negating a quaternion must not change the angle, and 10 to 350 counts as 20, not 340. In the
  // last case both sides share the pitch of 30, so only the extra 45 about z is left.
  const Case cases[] = {
      {Quat::identity(), Quat::identity(), 0},
      {Quat::identity(), yaw90, 90},
      {yaw90, Quat::identity(), 90},
      {Quat::identity(), Quat{-yaw90.x, -yaw90.y, -yaw90.z, -yaw90.w}, 90},
      {yaw90, Quat{-yaw90.x, -yaw90.y, -yaw90.z, -yaw90.w}, 0},
      {Quat::identity(), Quat::euler(0, 180, 0), 180},
      {Quat::euler(0, 10, 0), Quat::euler(0, 350, 0), 20},
      {Quat::euler(30, 0, 0), Quat::euler(30, 0, 0) * Quat::euler(0, 0, 45), 45},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "expected " << c.degrees);
    EXPECT_NEAR(c.degrees, angle(c.a, c.b), 1e-2f);
  }
}

// Disabled until angle() stops rounding everything below about 0.16 degrees down to zero (it
// cuts off at a dot product of 0.999999); float precision allows far finer.
TEST(QuatAngle, SeesSmallAngles) {
  for (float degrees : {0.05f, 0.1f, 0.15f}) {
    SCOPED_TRACE(testing::Message() << "expected " << degrees);
    EXPECT_NEAR(degrees, angle(Quat::identity(), Quat::euler(0, degrees, 0)), 0.2f * degrees);
  }
}

// Runs smooth_damp from start until `seconds` have passed and checks every step.
struct DampRun {
  Vec3 start{0, 0, 0};
  // The default offset from the start has length 13, since 9 + 16 + 144 = 169.
  Vec3 target{3, -4, 12};
  // Handed to smooth_damp by reference at each step, so after run() it holds the final velocity.
  Vec3 velocity{0, 0, 0};
  float smooth_time = 0.3f;
  float dt = 0.02f;
  // A negative value makes run() skip the speed check, while 0 would be checked as a real limit.
  float max_speed = -1;

  Vec3 run(float seconds) {
    const Vec3 dir = normalized(target - start);
    Vec3 pos = start;
    float remaining = distance(pos, target);
    for (float t = 0; t < seconds; t += dt) {
      const Vec3 next = smooth_damp(pos, target, velocity, smooth_time, dt, max_speed);
      // Past the target along the approach means it overshot.
      EXPECT_LE(dot(next - target, dir), 1e-4f) << "overshot at t=" << t;
      // The distance left may never grow from step to step. The small allowance absorbs rounding
      // once the position has settled on the target.
      EXPECT_LE(distance(next, target), remaining + 1e-4f) << "moved away at t=" << t;
      if (max_speed >= 0) {
        EXPECT_LE(distance(pos, next), max_speed * dt + 1e-4f) << "too fast at t=" << t;
      }
      remaining = distance(next, target);
      pos = next;
    }
    return pos;
  }
};

TEST(SmoothDamp, ConvergesWithoutOvershoot) {
  struct Case {
    float smooth_time, dt;
  };
  // Steps that are long against the smooth time are where an overshoot would show.
  const Case cases[] = {{0.3f, 0.02f}, {1, 1 / 60.0f}, {0.1f, 0.1f}, {0.05f, 0.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "smooth_time " << c.smooth_time << " dt " << c.dt);
    DampRun damp;
    damp.smooth_time = c.smooth_time;
    damp.dt = c.dt;
    // The ten extra steps matter when dt is long: for 0.05 and 0.5, twenty smooth times are only 1
    // second, or two steps.
    expect_near(damp.target, damp.run(20 * c.smooth_time + 10 * c.dt), 1e-3f);
  }
}

TEST(SmoothDamp, FastApproachStopsAtTheTarget) {
  DampRun damp;
  // Points straight at the target at speed 130, enough to cover the distance of 13 in a tenth of a
  // second, so it would shoot past unless stopped.
  damp.velocity = {30, -40, 120};
  expect_near(damp.target, damp.run(2), 1e-3f);
  // Any velocity left over would carry the next call past the target.
  expect_near(Vec3::zero(), damp.velocity, 1e-3f);
}

TEST(SmoothDamp, MaxSpeedLimitsEachStep) {
  DampRun damp;
  damp.max_speed = 2;
  damp.dt = 0.1f;
  const Vec3 end = damp.run(3);
  // Three seconds at speed 2 make 6 units, less than half of the 13 to the target.
  EXPECT_LT(distance(damp.start, end), 6.0f + 1e-3f);
}

TEST(SmoothDamp, ZeroSmoothTimeIsClampedNotDividedBy) {
  Vec3 velocity{0, 0, 0};
  const Vec3 target{1, 2, 3};
  const Vec3 out = smooth_damp({0, 0, 0}, target, velocity, 0, 0.02f);
  // The velocity is checked along with the position, since an infinite or NaN value in it would
  // spoil later calls.
  for (float v : {out.x, out.y, out.z, velocity.x, velocity.y, velocity.z}) {
    EXPECT_TRUE(std::isfinite(v));
  }
  expect_near(target, out, 1e-2f);
}

TEST(SmoothDamp, ZeroDtStaysPut) {
  struct Case {
    Vec3 velocity;
    float max_speed;
  };
  // With dt at 0, a velocity worked out as distance over time would be 0/0, so the velocity must
  // come back unchanged too. The last case adds a speed limit, whose allowed step is then zero.
  const Case cases[] = {{{0, 0, 0}, -1}, {{3, 0, -1}, -1}, {{0, 0, 0}, 0.5f}};
  const Vec3 current{1, 1, 1};
  for (const auto& c : cases) {
    SCOPED_TRACE("velocity " + str(c.velocity) + " max_speed " + std::to_string(c.max_speed));
    Vec3 velocity = c.velocity;
    expect_near(current, smooth_damp(current, {5, 5, 5}, velocity, 0.3f, 0, c.max_speed));
    expect_near(c.velocity, velocity);
  }
}

}  // namespace
}  // namespace engine
