/*
 * Registers the fixture types under the names scene files use for them, their fields and their
 * bindable methods, and defines the hooks through which tests observe loading. Recorder's hooks
 * append to one static list that outlives each world, so a test clears it first. The Update hooks
 * check a background load against the world frame by frame, or start a load from inside a frame.
 */
#include "SceneTestTypes.h"

namespace hd::scenetest {

HD_ENUM(Mood, {"Calm", 0}, {"Angry", 1});

HD_RECORD(Slot) { type.Field("count", &Slot::count).Field("holder", &Slot::holder).Field("tint", &Slot::tint); }

HD_COMPONENT(Battery, Behaviour) {}

HD_COMPONENT(Lamp, Behaviour) {
  // The members toggles and said are not registered, so a scene file reaches them only through the
  // bound methods.
  type.Field("level", &Lamp::level)
      .Method("SetLevel", &Lamp::SetLevel)
      .Method("Toggle", &Lamp::Toggle)
      .Method("Say", &Lamp::Say);
}

HD_COMPONENT(Gadget, Behaviour) {
  type.Field("on", &Gadget::on)
      .Field("count", &Gadget::count)
      .Field("speed", &Gadget::speed)
      .Field("precise", &Gadget::precise)
      .Field("label", &Gadget::label)
      .Field("size", &Gadget::size)
      .Field("offset", &Gadget::offset)
      .Field("turn", &Gadget::turn)
      .Field("colour", &Gadget::colour)
      .Field("tint", &Gadget::tint)
      .Field("mood", &Gadget::mood)
      .Field("layers", &Gadget::layers)
      .Field("buddy", &Gadget::buddy)
      .Field("lamp", &Gadget::lamp)
      .Field("power", &Gadget::power)
      .Field("numbers", &Gadget::numbers)
      .Field("slots", &Gadget::slots)
      .Field("main", &Gadget::main)
      .Field("OnPress", &Gadget::OnPress)
      .Field("OnLevel", &Gadget::OnLevel);
}

HD_COMPONENT(Recorder, Behaviour) {}
HD_COMPONENT(LoadWatcher, Behaviour) {}
HD_COMPONENT(SceneSwitcher, Behaviour) {}

std::vector<std::string>& Recorder::Calls() {
  static std::vector<std::string> calls;
  return calls;
}

void Recorder::Awake() {
  Calls().push_back("awake " + object()->name);
  // The count includes this object itself.
  recordersAtAwake = world().FindAll<Recorder>().size();
}

void Recorder::Start() { Calls().push_back("start " + object()->name); }

void LoadWatcher::Update() {
  if (!load) return;
  const bool placed = world().Find(newObject) != nullptr;
  // Never reset, so a single frame of disagreement is still visible when the load is over.
  if (placed != load->isDone()) doneAndPlacedDisagree = true;
  if (!load->isDone() && load->progress() >= 0.9f) sawReadyBeforeDone = true;
}

void SceneSwitcher::Update() {
  ++updates;
  if (loaded) return;
  // Writing the result touches this object after the call, so it must still be alive then; updates
  // goes from 0 to 2 in that first frame.
  loaded = world().sceneManager()->LoadScene(buildIndex);
  // Still here: a load asked for from a hook must not free its caller.
  ++updates;
}

}  // namespace hd::scenetest
