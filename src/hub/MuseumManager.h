#pragma once
#include <cstdint>
#include <vector>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/TimedSequence.h"
#include "hub/DinasourLayer.h"
#include "hub/FansPerBone.h"
#include "util/EasingType.h"

namespace hd {

class SceneObject;
class TextLabel;
class VirtualCamera;

// The goal of a level. Delivered bones are placed one by one: each rebuilds
// a layer of the skeleton, raises the counter ("placed/target") and brings
// its group of fans, who pay a coin each. At the target the next-level
// button shows and a short celebration plays. The number of bones is saved,
// so an interrupted level shows its skeleton, counter and fans again.
class MuseumManager : public Behaviour {
 public:
  static inline Ref<MuseumManager> instance;

  static constexpr float kDeliveryPause = 0.5f;  // seconds before the first bone of a delivery
  static constexpr float kCounterPunchFrom = 0.4f;  // the counter's pulse, in unit scales
  static constexpr float kCounterPunchTo = 0.6f;
  static constexpr float kCounterPunchDuration = 0.5f;
  // Above the camera rig's 10, and above the museum zone's camera too (11
  // while the machine stands in the zone, as it does when its delivery
  // completes the skeleton): at an equal priority the view stays with the
  // camera already shown, and the celebration would never be seen.
  static constexpr int kCelebrationPriority = 12;
  static constexpr float kCelebrationDelay = 0.8f;
  static constexpr float kCelebrationLength = 4;

  int32_t targetBones = 0;
  int32_t currentBones = 0;
  float incrementalRate = 0.3f;  // seconds between two bones of a delivery
  Ref<TextLabel> bonesCounterText;
  Ref<SceneObject> celebrationParticles;  // its direct children carry the effects
  Ref<VirtualCamera> dinosurViewCam;
  std::vector<FansPerBone> fans;  // entry k: the fans of bone k
  float boneSize = 1;             // the final uniform scale of every skeleton part
  float boneScaleDuration = 0;    // seconds for one part to grow
  EasingType easingType;
  std::vector<DinasourLayer> dinasourLayers;  // entry k: the parts bone k rebuilds

  // Places that many more bones, one after another (the museum zone hands
  // over every bone held).
  void AddBones(int bonesCollected);

  void Awake() override;
  void Start() override;

 private:
  TimedSequence C_IncreaseText(int repeat);
  void CheckBonesAndShowNextButton();
  void StartCelebration();
  TimedSequence C_Celebreation();
  void AddFans();
  void BuildBones(int boneIndex);
  TimedSequence C_IncreaseBones(int boneIndex);
  void WriteCounter();
  void SaveDelivered();

  // Every bone handed over in this level, placed or still to be placed. It
  // is what the store keeps: written at the delivery, a bone handed over is
  // never lost to a crash before it has been placed.
  int32_t deliveredBones_ = 0;
};

}  // namespace hd
