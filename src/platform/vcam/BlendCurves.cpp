#include "platform/vcam/VirtualCameras.h"

namespace hd {

float EvaluateBlend(CameraBlendStyle style, float t, const std::vector<Vec2>& custom) {
  t = Mathf::Clamp01(t);
  switch (style) {
    case CameraBlendStyle::Cut:
      return 1.0f;
    case CameraBlendStyle::Linear:
      return t;
    case CameraBlendStyle::EaseInOut:
      return t * t * (3.0f - 2.0f * t);
    case CameraBlendStyle::EaseIn:  // leaves at full speed, settles onto the new camera
      return t + t * t - t * t * t;
    case CameraBlendStyle::EaseOut:  // leaves gently, arrives at full speed
      return 2.0f * t * t - t * t * t;
    case CameraBlendStyle::HardIn:  // leaves gently, arrives fast
      return t * t * t;
    case CameraBlendStyle::HardOut: {  // leaves fast, settles
      const float u = 1.0f - t;
      return 1.0f - u * u * u;
    }
    case CameraBlendStyle::Custom:
      break;
  }
  if (custom.empty()) return t;
  if (t <= custom.front().x) return Mathf::Clamp01(custom.front().y);
  for (size_t i = 1; i < custom.size(); ++i) {
    const Vec2 a = custom[i - 1], b = custom[i];
    if (t <= b.x) {
      const float span = b.x - a.x;
      const float w = span > 0.0f ? Mathf::LerpUnclamped(a.y, b.y, (t - a.x) / span) : b.y;
      return Mathf::Clamp01(w);
    }
  }
  return Mathf::Clamp01(custom.back().y);
}

}  // namespace hd
