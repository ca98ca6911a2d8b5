#pragma once
#include <string>

#include "core/Component.h"
#include "core/Ref.h"

namespace hd {

class UiImage;
class UiPanel;

// Owns the header and the settings button that frame every level (hidden
// while a scene loads, the button never shown in the boot scene) and the
// player's vibration preference. Lives in the persistent group with the
// level manager, whose load events it follows for the whole run.
class GameSettingsManager : public Behaviour {
 public:
  static inline Ref<GameSettingsManager> Instance;

  Ref<UiPanel> headerUIE;
  Ref<UiPanel> settingsBtnUIE;
  std::string vibrationOnSprite;
  std::string vibrationOffSprite;
  Ref<UiImage> vibrationBtnIMG;
  bool vibrationState = true;

  void ToggleVibration();
  void SetHeader(bool value, bool immediate);
  // Scene bindings carry one argument: they reach SetHeader animated.
  void SetHeaderAnimated(bool value) { SetHeader(value, false); }
  // Only while a level scene (build index above 0) is active.
  void SetSettingsBTN(bool value);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void SetVibration(bool value);
  void OnLoadStart();
  void OnLoadEnd();
};

}  // namespace hd
