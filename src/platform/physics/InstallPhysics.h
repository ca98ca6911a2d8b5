#pragma once

namespace hd {

class World;

// Gives the world its physics service and its place in the frame: bodies and
// colliders already switched on join at once, later ones as they come on.
// Installing again keeps the service that is there.
void InstallPhysics(World& world);

}  // namespace hd
