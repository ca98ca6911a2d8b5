#pragma once
#include <cstdint>

#include "core/ColorRGBA.h"
#include "core/Component.h"
#include "core/Ray.h"
#include "core/Vec2.h"
#include "core/Vec3.h"

namespace hd {

class World;

// The rendering camera: a perspective view from the object's position along
// its forward axis, +X right and +Y up on screen. Screen points are pixels
// with the origin at the bottom left, over the world's screenSize.
class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  ColorRGBA clearColor{0.19f, 0.30f, 0.47f, 1};

  // The world's main camera: the first live camera tagged "MainCamera",
  // else the first live camera (first switched on); null when none is live.
  static Camera* Main(World& world);

  // Width over height of the screen; 1 for a screen with no height.
  float aspect() const;
  static float Aspect(Vec2 screenSize);
  // The vertical field of view drawn on a screen of this aspect: the field
  // of view itself on a wide screen; on a screen taller than wide it spans
  // the width instead (up to 100 degrees tall), so a phone held upright
  // sees as much to the sides as a square screen does.
  float VerticalFov(float aspect) const;

  // The ray from the near plane through a screen point, unit direction.
  Ray ScreenPointToRay(Vec2 pixels) const;
  Ray ScreenPointToRay(Vec2 pixels, Vec2 screenSize) const;
  // Pixels in x and y, and in z the distance in front of the camera along
  // its forward axis (negative behind it).
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  Vec3 WorldToScreenPoint(const Vec3& world, Vec2 screenSize) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderRegistry;
  Vec2 ScreenSize() const;
  int32_t renderSlot_ = -1;
  uint64_t enableSerial_ = 0;
};

}  // namespace hd
