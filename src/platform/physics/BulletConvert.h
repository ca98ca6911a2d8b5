// Conversions between our math types and Bullet's. Both use the same
// quaternion algebra, so values carry over as they are.
#pragma once
#include <btBulletDynamicsCommon.h>

#include "core/Quat.h"
#include "core/Vec3.h"

namespace hd {

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

}  // namespace hd
