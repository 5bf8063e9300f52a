// (placeholder until the pace of the window and terminal hosts is written)
#include "machine/pacer.h"

namespace qdv {

void Pacer::Enable(bool on) { enabled_ = on; }
void Pacer::SetSpeedStep(int step) { speed_step_ = step < 0 ? 0 : (step >= kSpeedSteps ? kSpeedSteps - 1 : step); }
double Pacer::SpeedFactor() const { return 0.25 + 0.75 * speed_step_ / (kSpeedSteps - 1); }
void Pacer::Charge(uint64_t pixels) {}
void Pacer::BeforeWait() {}

}  // namespace qdv
