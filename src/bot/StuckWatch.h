#pragma once

namespace hd {

// Tells when the bot has stopped getting on. Two clocks: any progress at
// all (the route shrinking included) keeps the bot from counting as stuck;
// only work done (a strike, a pick-up, energy gained, a tap) keeps it from
// giving up.
class StuckWatch {
 public:
  void Reset(double now);
  // A new goal or target: the route is measured afresh.
  void Restart(double now);
  // The route left to the goal now (metres; large when there is none).
  void Route(double now, float left);
  void Moved(double now) { lastProgress_ = now; }
  void Worked(double now);

  bool Stuck(double now, double seconds) const { return now - lastProgress_ > seconds; }
  bool GivingUp(double now, double seconds) const { return now - lastWork_ > seconds; }
  double sinceWork(double now) const { return now - lastWork_; }

 private:
  double lastProgress_ = 0;
  double lastWork_ = 0;
  float bestRoute_ = 1e30f;
};

}  // namespace hd
