#pragma once

namespace hd {

class SceneObject;
class World;

// A copy of `original` made switched off under `parent` (the active scene's
// root when null). Its behaviours wake only when it is first switched on,
// so a pooled copy runs no hooks until it is handed out.
SceneObject* MakeSwitchedOffCopy(World& world, const SceneObject& original, SceneObject* parent);

}  // namespace hd
