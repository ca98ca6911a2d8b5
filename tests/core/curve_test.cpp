// The editable float curve: Hermite segments between keys, flat outside them.
#include <gtest/gtest.h>

#include <limits>

#include "core/Curve.h"
#include "core/TypeRegistry.h"

namespace hd {
namespace {

TEST(CurveTest, EvaluatesBetweenKeysAndHoldsOutside) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    Curve curve;
    float t, expected;
  };
  // Halfway points lie on the straight line. The wider curve in the table gives 2 + 8 * 1/4 = 4 at
  // t = 1.
  const Curve rise = Curve::Linear(0, 0, 1, 1);
  // Flat tangents at both ends reduce the segment to 3t^2 - 2t^3, so t = 0.25 gives 0.1875 -
  // 0.03125 = 0.15625.
  const Curve ease = Curve::EaseInOut(0, 0, 1, 1);
  // Leaves 0 with slope 2, arrives at 1 flat: 0.125 * 2 + 0.5 halfway.
  const Curve shaped{{{0, 0, 0, 2}, {1, 1, 0, 0}}};
  // An infinite outgoing tangent marks a step: the value holds at 1 until the next key's time and
  // then becomes 5.
  const Curve stepped{{{0, 1, 0, inf}, {1, 5, 0, 0}}};
  // Two keys at t = 1 make a jump from 1 to 3.
  const Curve jump{{{0, 0, 1, 1}, {1, 1, 1, 1}, {1, 3, 0, 0}, {2, 3, 0, 0}}};
  // Must act as if sorted by time: 0.5 falls between the keys at 0 and 1, and 2.5 lies past the
  // key at 2.
  const Curve unordered{{{2, 3, 0, 0}, {0, 0, 1, 1}, {1, 1, 1, 1}}};
  const Case cases[] = {
      {"linear before", rise, -1, 0},
      {"linear start", rise, 0, 0},
      {"linear quarter", rise, 0.25f, 0.25f},
      {"linear end", rise, 1, 1},
      {"linear after", rise, 2, 1},
      {"linear over a wider range", Curve::Linear(0, 2, 4, 10), 1, 4},
      {"ease middle", ease, 0.5f, 0.5f},
      {"ease quarter", ease, 0.25f, 0.15625f},
      {"tangents", shaped, 0.5f, 0.75f},
      {"step holds", stepped, 0.99f, 1},
      {"step lands", stepped, 1, 5},
      {"jump below", jump, 0.5f, 0.5f},
      {"jump at", jump, 1, 3},
      {"unordered keys", unordered, 0.5f, 0.5f},
      {"unordered keys after", unordered, 2.5f, 3},
      {"empty", Curve{}, 0.5f, 0},
      {"one key", Curve::Constant(4), -3, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(c.curve.Evaluate(c.t), c.expected, 1e-6f);
  }
  // Starts and ends at rest: barely moved just after the start.
  EXPECT_LT(ease.Evaluate(0.01f), 0.001f);
}

TEST(CurveTest, IsASceneDataRecordOfKeys) {
  const TypeDesc* curve = TypeDescFor<Curve>::Get();
  ASSERT_EQ(curve->kind, ValueKind::Record);
  // Fatal checks, because the lines below dereference the field list and take its first entry.
  ASSERT_NE(curve->recordFields(), nullptr);
  ASSERT_EQ(curve->recordFields()->size(), 1u);
  const FieldInfo& keys = curve->recordFields()->front();
  EXPECT_EQ(keys.name, "keys");
  // The key type is reached through the list's element type, the same path a reader of the type
  // description would take.
  const TypeDesc* key = keys.type()->element();
  ASSERT_EQ(key->kind, ValueKind::Record);
  std::vector<std::string> names;
  for (const FieldInfo& f : *key->recordFields()) names.push_back(f.name);
  // Names and order are both compared, so renaming, reordering or adding a key field fails here.
  EXPECT_EQ(names, (std::vector<std::string>{"time", "value", "inTangent", "outTangent"}));
}

}  // namespace
}  // namespace hd
