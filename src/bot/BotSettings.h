#pragma once
#include <cstdint>

namespace hd {

// The bot's tunables: how it plays and when it gives up. The defaults are
// what `hoverdig --bot` plays with.
struct BotSettings {
  uint64_t seed = 1;  // the bot's own random source (the game's is left alone)
  int cycles = 1;     // times round the cycle of levels before the run is done
  bool recordSeries = true;  // one sample a second per level (a long soak leaves them out)
  int keptLevels = 0;        // records kept: 0 every level's, N only the latest N (a long soak keeps one)

  // Navigation.
  float cellSize = 0.25f;     // metres per grid cell
  float clearance = 0.15f;    // kept between the machine's body and any obstacle
  float edgeMargin = 0.9f;    // kept from the edge of the ground (the machine stops short of it)
  float digReach = 1.0f;      // from a tile's side to where the machine stops to dig it
  float lookAhead = 0.9f;     // metres along the route the stick points at
  float replanSeconds = 2;    // a route older than this is planned again
  float offRouteMetres = 1;   // this far from the route plans it again

  // Energy: charge before a target needs more than is left. A target that
  // needs more than a full battery is dug with what there is.
  float chargeFullMargin = 0.5f;  // full enough: capacity minus this
  float chargeStallSeconds = 2;   // in a charger with no rise for this long: leave

  // Stuck: no progress for stuckSeconds is one stuck event; the first on a
  // target backs off and marks the spot as blocked, the next drops the target
  // for a while. No progress at all for giveUpSeconds ends the level's play.
  float stuckSeconds = 4;
  float backOffSeconds = 0.8f;
  float learnedBlockSeconds = 30;
  float avoidTargetSeconds = 60;
  float giveUpSeconds = 90;

  // A level without a goal of its own (no museum) is cleared before the
  // next-level button is pressed; any level is left after this long.
  float levelSecondsCap = 1800;

  // Skills and purchases (the hub's rules).
  int bonesPerDelivery = 3;       // deliver once this many are held, or when no more are to be had
  int skillStockWanted = 1;       // buy a skill when fewer than this many are held
  int bombTilesWorthIt = 3;       // live tiles within the bomb's reach that make it pay
  float bombReach = 3;            // metres ahead of the machine counted for the bomb
  float highDigEnergyShare = 0.3f;  // energy below this share of capacity is low (so is too little for the next tile)
  int highDigTiles = 3;           // live tiles this close ahead make the high-speed dig pay
  float highDigReach = 3;
  float radarEverySeconds = 60;   // a radar sweep at most this often, while tiles hide pick-ups
};

}  // namespace hd
