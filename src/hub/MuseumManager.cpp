#include "hub/MuseumManager.h"

#include <string>

#include "core/Mathf.h"
#include "core/ParticleEffect.h"
#include "core/SceneObject.h"
#include "core/TextLabel.h"
#include "core/Tween.h"
#include "core/TypeRegistry.h"
#include "core/VirtualCamera.h"
#include "core/World.h"
#include "machine/InputManager.h"
#include "shell/LevelManager.h"
#include "shell/PlayerPrefKeys.h"
#include "shell/SaveManager.h"
#include "util/EasingEquations.h"
#include "util/TarvelUtilities.h"

namespace hd {

HD_RECORD(FansPerBone) { type.Field("fans", &FansPerBone::fans); }

HD_RECORD(DinasourLayer) { type.Field("parts", &DinasourLayer::parts); }

HD_COMPONENT(MuseumManager, Behaviour) {
  type.Field("targetBones", &MuseumManager::targetBones)
      .Field("currentBones", &MuseumManager::currentBones)
      .Field("incrementalRate", &MuseumManager::incrementalRate)
      .Field("bonesCounterText", &MuseumManager::bonesCounterText)
      .Field("celebrationParticles", &MuseumManager::celebrationParticles)
      .Field("dinosurViewCam", &MuseumManager::dinosurViewCam)
      .Field("fans", &MuseumManager::fans)
      .Field("boneSize", &MuseumManager::boneSize)
      .Field("boneScaleDuration", &MuseumManager::boneScaleDuration)
      .Field("easingType", &MuseumManager::easingType)
      .Field("dinasourLayers", &MuseumManager::dinasourLayers)
      .Method("AddBones", &MuseumManager::AddBones);
}

void MuseumManager::Awake() { instance = this; }

void MuseumManager::Start() {
  const PrefsStore& prefs = world().prefs();
  if (prefs.Has(PlayerPrefKeys::StatueProgression)) {
    currentBones = prefs.Get(PlayerPrefKeys::StatueProgression);
    WriteCounter();
    AddFans();
    // Every placed layer grows again at once; no celebration on a restore.
    // Bones past the target share the target's layer: one growth of it is
    // the same as many side by side.
    const int layers = currentBones < targetBones + 1 ? currentBones : targetBones + 1;
    for (int k = 0; k < layers; ++k) StartSequence(C_IncreaseBones(k));
    CheckBonesAndShowNextButton();
  } else {
    if (TextLabel* label = bonesCounterText.Get()) label->SetText("0/" + std::to_string(targetBones));
  }
  deliveredBones_ = currentBones;
}

void MuseumManager::WriteCounter() {
  if (TextLabel* label = bonesCounterText.Get())
    label->SetText(std::to_string(currentBones) + "/" + std::to_string(targetBones));
}

void MuseumManager::SaveDelivered() {
  // After the level's end its keys are gone and stay gone (SaveManager).
  const SaveManager* saves = SaveManager::instance.Get();
  if (saves && saves->LevelEnded()) return;
  world().prefs().Set(PlayerPrefKeys::StatueProgression, deliveredBones_);
}

void MuseumManager::AddBones(int bonesCollected) {
  // Written now, not flushed: the museum zone flushes it together with the
  // bones it deducts, so a crash keeps either both or neither.
  if (bonesCollected > 0) deliveredBones_ += bonesCollected;
  SaveDelivered();
  // No handle kept: a second delivery runs alongside the first.
  StartSequence(C_IncreaseText(bonesCollected));
}

TimedSequence MuseumManager::C_IncreaseText(int repeat) {
  co_await TarvelUtilities::GetWaitForSeconds(kDeliveryPause);
  for (int i = 0; i < repeat; ++i) {
    BuildBones(currentBones);
    ++currentBones;
    AddFans();
    WriteCounter();
    if (TextLabel* label = bonesCounterText.Get())
      if (Tweens* tweens = world().Get<Tweens>())
        tweens->Scale(label->object(), Vec3::One() * kCounterPunchTo, kCounterPunchDuration, Ease::Punch)
            .From(kCounterPunchFrom);
    co_await TarvelUtilities::GetWaitForSeconds(incrementalRate);
  }
  // The delivered total rather than the bones placed so far: with a second
  // delivery still being placed the two differ, and the smaller one would
  // forget bones already handed over.
  SaveDelivered();
  CheckBonesAndShowNextButton();
  StartCelebration();
}

void MuseumManager::AddFans() {
  // Fan groups past the end of the list bring nobody.
  const size_t placed = currentBones > 0 ? static_cast<size_t>(currentBones) : 0;
  for (size_t i = 0; i < placed && i < fans.size(); ++i)
    for (const Ref<SceneObject>& fan : fans[i].fans)
      if (SceneObject* f = fan.Get(); f && !f->activeSelf()) f->SetActive(true);
}

void MuseumManager::BuildBones(int boneIndex) { StartSequence(C_IncreaseBones(boneIndex)); }

TimedSequence MuseumManager::C_IncreaseBones(int boneIndex) {
  // Bones past the target all grow the layer at the target; a layer past
  // the end of the list is none, and nothing grows.
  const int last = targetBones > 0 ? targetBones : 0;
  const int layer = boneIndex < 0 ? 0 : (boneIndex > last ? last : boneIndex);
  if (static_cast<size_t>(layer) >= dinasourLayers.size()) co_return;
  const std::vector<Ref<SceneObject>> parts = dinasourLayers[static_cast<size_t>(layer)].parts;
  const float size = boneSize;
  const float duration = boneScaleDuration;
  for (const Ref<SceneObject>& part : parts) {
    if (!part) continue;
    const double start = world().time();
    while (world().time() < start + duration) {
      const float t = static_cast<float>((world().time() - start) / duration);
      const float eased =
          EasingEquations::Evaluate(t, easingType.MotionType, easingType.easingEquationsParameters);
      const float s = Mathf::LerpUnclamped(0, size, eased);
      if (SceneObject* p = part.Get()) p->SetLocalScale({s, s, s});
      co_await NextFrame();
    }
    if (SceneObject* p = part.Get()) p->SetLocalScale({size, size, size});
  }
}

void MuseumManager::CheckBonesAndShowNextButton() {
  if (currentBones < targetBones) return;
  if (LevelManager* levels = LevelManager::Instance.Get()) levels->ShowNextLevelButton();
}

void MuseumManager::StartCelebration() {
  if (currentBones >= targetBones) StartSequence(C_Celebreation());
}

TimedSequence MuseumManager::C_Celebreation() {
  if (VirtualCamera* cam = dinosurViewCam.Get()) cam->priority = kCelebrationPriority;
  co_await TarvelUtilities::GetWaitForSeconds(kCelebrationDelay);
  if (const SceneObject* holder = celebrationParticles.Get())
    for (size_t i = 0; i < holder->childCount(); ++i)
      if (ParticleEffect* effect = holder->GetChild(i)->GetComponent<ParticleEffect>()) effect->Play();
  if (InputManager* input = InputManager::Instance.Get()) input->SetInput(false);
  co_await TarvelUtilities::GetWaitForSeconds(kCelebrationLength);
  if (VirtualCamera* cam = dinosurViewCam.Get()) cam->priority = 0;
  if (InputManager* input = InputManager::Instance.Get()) input->SetInput(true);
}

}  // namespace hd
