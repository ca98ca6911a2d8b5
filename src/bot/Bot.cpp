#include "bot/Bot.h"

#include <algorithm>
#include <cmath>

#include "bot/ColliderBounds.h"
#include "core/Input.h"
#include "core/Physics.h"
#include "core/SceneObject.h"
#include "core/Mathf.h"
#include "core/World.h"

namespace hd {
namespace {

// A rise of energy this soon after the last one is the same charge.
constexpr double kChargeGapSeconds = 1;
// A tap's effect (a price paid, a skill started) is looked for this long.
constexpr double kConfirmSeconds = 1.5;
// Reports keep the first stuck notes of a level; more are only counted.
constexpr size_t kMostStuckNotes = 40;
// Where a stuck machine feels for what it pushes against: just ahead of
// its body, at its middle. With nothing there the spot itself is marked.
constexpr float kFeelAhead = 0.35f, kFeelRadius = 0.45f, kFeelHeight = 0.5f, kSpotRadius = 0.2f;

Vec2 Turned(Vec2 v, float degrees) {
  const float r = degrees * Mathf::Deg2Rad;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

Bot::Bot(World& world, const BotSettings& settings)
    : world_(world), settings_(settings), random_(settings.seed) {
  goals_ = {&finish_, &useSkill_, &charge_, &deliver_, &buyUpgrade_, &buySkill_, &pickUp_, &dig_};
  nav_.Reset(settings_);
}

LevelRecord* Bot::Current() { return playing_ && !levels_.empty() ? &levels_.back() : nullptr; }

const char* Bot::GoalName() const { return active_ ? active_->Name() : ""; }
std::string Bot::Doing() const { return active_ ? active_->Doing() : std::string(); }

void Bot::BeginLevel(double now) {
  LevelRecord r;
  r.level = sight_.currentLevel;
  r.buildIndex = sight_.buildIndex;
  r.cycle = cyclesPlayed_ + 1;
  r.scene = world_.activeScene().name;
  r.startedAt = now;
  if (settings_.keptLevels > 0 && levels_.size() >= static_cast<size_t>(settings_.keptLevels))
    levels_.erase(levels_.begin(), levels_.end() - (settings_.keptLevels - 1));
  levels_.push_back(std::move(r));
  ++levelsBegun_;
  playing_ = true;
  levelScene_ = sight_.sceneKey;
  levelNumber_ = sight_.currentLevel;
  nextSampleAt_ = 0;
  lastRiseAt_ = lastBuyTapAt_ = -1e9;
  lastEnergy_ = sight_.energy;
  lastBone_ = sight_.bone;
  stuckInARow_ = 0;
  backOffUntil_ = -1;
  givenUpLevel_ = false;
  pending_.clear();
  for (Goal* g : goals_) g->Reset();
  active_ = nullptr;
  idle_ = false;
  avoid_.Clear();
  nav_.Reset(settings_);
  watch_.Reset(now);
}

void Bot::EndLevel(double now, bool finished) {
  LevelRecord* r = Current();
  if (!r) return;
  r->finished = finished;
  r->seconds = now - r->startedAt;
  r->powerPrices = hub_.powerPrices;
  r->capacityPrices = hub_.capacityPrices;
  for (const SeenSkillCard& c : hub_.cards)
    if (c.price >= 0 && !c.skillId.empty()) r->skillPrices[c.skillId] = c.price;
  if (r->samples.empty() || r->samples.back().seconds < r->seconds) Sample(now);
  playing_ = false;
  active_ = nullptr;
}

void Bot::Finish() {
  if (Input* input = world_.Get<Input>()) finger_.Release(*input);
  EndLevel(world_.time(), false);
}

void Bot::Sample(double now) {
  LevelRecord* r = Current();
  if (!r || !settings_.recordSeries) return;
  LevelSample s;
  s.seconds = now - r->startedAt;
  s.cash = sight_.cash;
  s.gem = sight_.gem;
  s.bone = sight_.bone;
  s.energy = sight_.energy;
  s.power = sight_.power;
  s.capacity = sight_.capacity;
  s.powerPrice = hub_.power.full ? -1 : hub_.power.price;
  s.capacityPrice = hub_.capacity.full ? -1 : hub_.capacity.price;
  r->samples.push_back(s);
}

void Bot::Record(double now) {
  LevelRecord& r = *Current();
  const SightEvents& e = sight_.events;
  r.strikes += e.strikes;
  r.tilesDestroyed += e.tilesDestroyed;
  r.gatesDestroyed += e.gatesDestroyed;
  r.pickups += e.picked;
  // Bones leave the ledger only by delivery.
  if (sight_.bone < lastBone_) r.bonesDelivered += lastBone_ - sight_.bone;
  lastBone_ = sight_.bone;
  // A charge is a run of rising energy; a capacity upgrade fills the
  // battery too, and the level's first moments restore it.
  if (sight_.hasMachine && sight_.energy > lastEnergy_ + 1e-3f && now - r.startedAt > 1 &&
      now - lastBuyTapAt_ > kConfirmSeconds) {
    if (now - lastRiseAt_ > kChargeGapSeconds) {
      ++r.charges;
      for (const SeenCharger& pad : hub_.pads)
        if (pad.area.Grown(sight_.machineRadius).Contains(sight_.machineAt)) {
          ++r.chargesOnPad;
          break;
        }
    }
    lastRiseAt_ = now;
  }
  const bool rose = sight_.energy > lastEnergy_ + 1e-4f;
  lastEnergy_ = sight_.energy;
  if (e.strikes || e.tilesDestroyed || e.gatesDestroyed || e.picked || rose) {
    watch_.Worked(now);
    stuckInARow_ = 0;
  }
  ConfirmPending(now);
  while (now - r.startedAt >= nextSampleAt_) {
    Sample(now);
    nextSampleAt_ += 1;
  }
}

void Bot::NoteTap(const Goal* goal, const Intent& intent) {
  const double now = world_.time();
  const auto push = [&](Pending::Kind kind, const std::string& skill, int held) {
    pending_.push_back({kind, skill, now + kConfirmSeconds, sight_.cash, sight_.gem, held});
  };
  if (goal == &buyUpgrade_) {
    lastBuyTapAt_ = now;
    if (hub_.power.buy.ready && hub_.power.buy.point == intent.point) push(Pending::Kind::Power, {}, 0);
    if (hub_.capacity.buy.ready && hub_.capacity.buy.point == intent.point) push(Pending::Kind::Capacity, {}, 0);
  } else if (goal == &buySkill_) {
    for (const SeenSkillCard& c : hub_.cards)
      if (c.buy.ready && c.buy.point == intent.point) push(Pending::Kind::SkillBought, c.skillId, 0);
  } else if (goal == &useSkill_) {
    for (const SeenSkillButton& b : hub_.skillButtons)
      if (b.use.ready && b.use.point == intent.point) push(Pending::Kind::SkillUsed, b.skillId, b.held);
  }
}

void Bot::ConfirmPending(double now) {
  LevelRecord& r = *Current();
  std::erase_if(pending_, [&](const Pending& p) {
    bool done = false;
    switch (p.kind) {
      case Pending::Kind::Power:
        if ((done = sight_.cash < p.cash)) ++r.upgradesPower;
        break;
      case Pending::Kind::Capacity:
        if ((done = sight_.cash < p.cash)) ++r.upgradesCapacity;
        break;
      case Pending::Kind::SkillBought:
        if ((done = sight_.gem < p.gem)) ++r.skillsBought[p.skill];
        break;
      case Pending::Kind::SkillUsed:
        for (const SeenSkillButton& b : hub_.skillButtons)
          if (b.skillId == p.skill && b.held < p.held) done = true;
        if (done) ++r.skillsUsed[p.skill];
        break;
    }
    return done || now > p.until;
  });
}

void Bot::BeforeFrame() {
  Input* input = world_.Get<Input>();
  if (!input || done_) return;
  const double now = world_.time();
  sight_.Look(world_);
  hub_.Look(world_, sight_);

  // A level ends when the stored running number moves on: the next-level
  // button was pressed and the next load has begun.
  if (playing_ && sight_.currentLevel != levelNumber_) {
    const bool last = Current()->buildIndex == sight_.lastLevelIndex;
    EndLevel(now, true);
    finger_.Release(*input);
    if (last) wrapNext_ = true;
  }
  // Play begins once a level scene is in and its loading screen is gone.
  if (sight_.buildIndex != 0 && !sight_.loading && sight_.sceneKey != levelScene_) {
    if (playing_) EndLevel(now, false);  // the scene was swapped under it
    if (wrapNext_) {
      // The first level came up again: one more time round the cycle.
      finishedCycle_ = true;
      wrapNext_ = false;
      if (++cyclesPlayed_ >= std::max(settings_.cycles, 1)) {
        done_ = true;
        return;
      }
    }
    finger_.Release(*input);
    BeginLevel(now);
  }
  if (!playing_ || sight_.loading) {
    finger_.Release(*input);
    return;
  }

  Record(now);
  nav_.Update(world_, sight_, hub_, now);
  BotContext ctx{world_, sight_, hub_, nav_, settings_, *Current(), avoid_};
  ctx.now = now;
  ctx.levelSeconds = now - Current()->startedAt;
  ctx.idle = idle_;
  ctx.givenUp = givenUpLevel_;
  ctx.fingerDown = finger_.down();
  Intent intent;
  Decide(ctx, intent);
  if (intent.kind == Intent::Kind::Tap && !finger_.down()) NoteTap(active_, intent);
  finger_.Apply(world_, *input, sight_, intent);
}

void Bot::Decide(BotContext& ctx, Intent& intent) {
  const double now = ctx.now;
  // The strikes the next target needs: the dig goal's, else the cheapest.
  ctx.strikesNext = 0;
  for (const SeenTarget& t : sight_.targets) {
    if (t.object.Get() == dig_.Target()) {
      ctx.strikesNext = t.strikesLeft;
      break;
    }
    ctx.strikesNext = ctx.strikesNext == 0 ? t.strikesLeft : std::min(ctx.strikesNext, t.strikesLeft);
  }

  Goal* chosen = nullptr;
  for (Goal* g : goals_)
    if (g->Wants(ctx, g == active_)) {
      chosen = g;
      break;
    }
  if (chosen != active_) {
    active_ = chosen;
    if (chosen) chosen->Begin(ctx);
    watch_.Restart(now);
  }
  idle_ = chosen == nullptr;
  if (active_ && active_->Target() != watchedTarget_) {
    watchedTarget_ = active_->Target();
    watch_.Restart(now);
  }

  if (now < backOffUntil_ && sight_.hasMachine) {
    intent = SteerAlong(sight_, backOffDirection_);
    watch_.Moved(now);
    return;
  }
  intent = active_ ? active_->Step(ctx) : Intent::Lift();
  if (ctx.progressed) watch_.Worked(now);

  // While the game holds the stick (a celebration, a shop) the bot waits.
  if (sight_.hasMachine && !sight_.stickLive) watch_.Moved(now);
  if (intent.kind == Intent::Kind::Steer) watch_.Route(now, nav_.RouteLeft());

  if (active_ && watch_.Stuck(now, settings_.stuckSeconds)) OnStuck(ctx);
  if (!givenUpLevel_ && watch_.GivingUp(now, settings_.giveUpSeconds)) GiveUp(ctx);
}

void Bot::OnStuck(BotContext& ctx) {
  const double now = ctx.now;
  LevelRecord& r = ctx.level;
  StuckNote note{ctx.levelSeconds, sight_.machineAt, active_->Doing(), {}};
  ++stuckInARow_;
  if (stuckInARow_ % 2 == 1 && sight_.hasMachine) {
    // Back away from whatever the machine pushes against, a little to one
    // side, and keep the route off that spot for a while.
    note.action = "back off";
    const Vec2 ahead = sight_.machineAt + sight_.facing * (sight_.machineRadius + kFeelAhead);
    bool felt = false;
    const SceneObject* machine = sight_.machine.Get();
    for (const Collider* c : Physics::OverlapSphere({ahead.x, sight_.machineY + kFeelHeight, ahead.y}, kFeelRadius,
                                                    kAllLayers, QueryTriggerInteraction::Ignore)) {
      const SceneObject* o = c->object();
      if ((sight_.groundLayers & o->layerBit()) || (machine && (o == machine || o->IsChildOf(machine)))) continue;
      nav_.Block(Footprint(WorldBounds(*c)), now + settings_.learnedBlockSeconds);
      felt = true;
    }
    if (!felt) nav_.Block(GroundRect{ahead, ahead}.Grown(kSpotRadius), now + settings_.learnedBlockSeconds);
    backOffDirection_ = Turned(-sight_.facing, random_.Range(-45.0f, 45.0f));
    backOffUntil_ = now + settings_.backOffSeconds;
  } else {
    note.action = "drop target";
    active_->Drop(ctx);
  }
  nav_.ForgetRoute();
  watch_.Restart(now);
  if (r.stuck.size() < kMostStuckNotes) r.stuck.push_back(std::move(note));
}

void Bot::GiveUp(BotContext& ctx) {
  LevelRecord& r = ctx.level;
  givenUpLevel_ = gaveUp_ = true;
  r.gaveUp = true;
  std::string doing = active_ ? active_->Doing() : std::string();
  if (!active_)
    doing = "nothing within reach; left: " + std::to_string(sight_.targets.size()) + " tiles and gates, " +
            std::to_string(sight_.pickups.size()) + " pick-ups";
  r.stuck.push_back({ctx.levelSeconds, sight_.machineAt, std::move(doing), "give up"});
  // With the next-level button up the level can still be left; else the run ends here.
  if (!sight_.nextButtonShown) done_ = true;
}

}  // namespace hd
