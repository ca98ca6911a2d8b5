/*
 * Converts between screen pixels and the world, taking the view from the owning object's position
 * and rotation and from a vertical field of view that depends on the screen's shape. Rays and
 * projected points share that field of view, so what is drawn and what is picked line up. A camera
 * joins the world's render registry when enabled and leaves it when disabled, and the main-camera
 * search looks only there.
 */
#include "core/Camera.h"

#include <cmath>

#include "core/RenderRegistry.h"
#include "core/World.h"

namespace hd {

HD_COMPONENT(Camera, Component) {
  type.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("clearColor", &Camera::clearColor);
}

Camera* Camera::Main(World& world) {
  RenderRegistry* registry = RenderRegistry::Find(world);
  if (!registry) return nullptr;
  // The registry's order is not kept, so "first" is the earliest switched on.
  Camera* tagged = nullptr;
  Camera* first = nullptr;
  for (const Ref<Camera>& ref : registry->cameras()) {
    Camera* c = ref.Get();
    if (!c) continue;
    if (!first || c->enableSerial_ < first->enableSerial_) first = c;
    if (c->object()->CompareTag("MainCamera") && (!tagged || c->enableSerial_ < tagged->enableSerial_)) tagged = c;
  }
  return tagged ? tagged : first;
}

float Camera::Aspect(Vec2 screenSize) { return screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f; }

float Camera::aspect() const { return Aspect(ScreenSize()); }

float Camera::VerticalFov(float aspect) const {
  if (aspect >= 1.0f || aspect <= 0.0f) return fieldOfView;
  // Keeps the horizontal angle at fieldOfView by dividing the half-angle's tangent by the aspect:
  // 60 degrees at aspect 0.5 gives tan 0.577 / 0.5 = 1.155, about 98 degrees tall.
  const float across = std::atan(std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad) / aspect) * 2.0f * Mathf::Rad2Deg;
  // At aspect 0.4 the same 60 degrees would need about 111, so it is held at 100. A fieldOfView
  // already above 100 raises the cap to itself, so a tall screen never narrows the view.
  return Mathf::Min(across, Mathf::Max(fieldOfView, 100.0f));
}

Vec2 Camera::ScreenSize() const {
  if (World* w = object() ? object()->world() : World::Current()) return w->screenSize;
  return {1280, 720};
}

Ray Camera::ScreenPointToRay(Vec2 pixels) const { return ScreenPointToRay(pixels, ScreenSize()); }

Ray Camera::ScreenPointToRay(Vec2 pixels, Vec2 screenSize) const {
  const float w = screenSize.x > 0.0f ? screenSize.x : 1.0f;
  const float h = screenSize.y > 0.0f ? screenSize.y : 1.0f;
  const float tanHalf = std::tan(VerticalFov(Aspect({w, h})) * 0.5f * Mathf::Deg2Rad);
  // The point on the plane one unit ahead, in the camera's own axes.
  const Vec3 local{(pixels.x / w * 2.0f - 1.0f) * tanHalf * Aspect({w, h}), (pixels.y / h * 2.0f - 1.0f) * tanHalf,
                   1.0f};
  const Vec3 position = object() ? object()->position() : Vec3{};
  const Quat rotation = object() ? object()->rotation() : Quat::Identity();
  Ray ray;
  // The local point has z = 1, so scaling it by nearClipPlane lands exactly on the near plane.
  // This needs the unnormalised vector; a unit one would fall short away from the screen centre.
  ray.origin = position + rotation * (local * nearClipPlane);
  ray.direction = (rotation * local).Normalized();
  return ray;
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const { return WorldToScreenPoint(world, ScreenSize()); }

Vec3 Camera::WorldToScreenPoint(const Vec3& world, Vec2 screenSize) const {
  const Vec3 position = object() ? object()->position() : Vec3{};
  const Quat rotation = object() ? object()->rotation() : Quat::Identity();
  const Vec3 local = rotation.Inverse() * (world - position);
  const float tanHalf = std::tan(VerticalFov(Aspect(screenSize)) * 0.5f * Mathf::Deg2Rad);
  // A point in the camera's own plane has no screen position: keep it finite.
  const float depth = Mathf::Abs(local.z) < 1e-6f ? (local.z < 0.0f ? -1e-6f : 1e-6f) : local.z;
  const float ndcX = local.x / (depth * tanHalf * Aspect(screenSize));
  const float ndcY = local.y / (depth * tanHalf);
  // The z returned is the real distance, not the adjusted depth. Behind the camera the negative
  // depth mirrors x and y about the screen centre, so callers must check the sign of z before
  // using them.
  return {(ndcX + 1.0f) * 0.5f * screenSize.x, (ndcY + 1.0f) * 0.5f * screenSize.y, local.z};
}

void Camera::OnEnable() {
  if (World* w = object() ? object()->world() : nullptr) RenderRegistry::Of(*w).Add(*this);
}

void Camera::OnDisable() {
  if (World* w = object() ? object()->world() : nullptr)
    if (RenderRegistry* r = RenderRegistry::Find(*w)) r->Remove(*this);
}

}  // namespace hd
