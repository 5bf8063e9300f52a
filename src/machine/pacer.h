// The pace of an emulated period machine. Every library call costs a fixed emulated time
// and every pixel written a further one; when the program runs ahead of real time its
// thread sleeps. The pacer also decides when the program thread publishes a frame for the
// host. Disabled (the stream host, the gallery, tests), it costs nothing.
#pragma once

#include <chrono>
#include <cstdint>

namespace qdv {

class Clock;
class Video;

class Pacer {
 public:
  static constexpr int kSpeedSteps = 8;  // step 0 = a quarter of full speed, 7 = full speed

  Pacer(Clock& clock, Video& video) : clock_(clock), video_(video) {}

  void Enable(bool on);
  bool Enabled() const { return enabled_; }
  void SetSpeedStep(int step);
  int SpeedStep() const { return speed_step_; }
  // Speed relative to the default pace (0.25 to 1.0 and beyond for the faster steps).
  double SpeedFactor() const;

  // Program thread: one library call that wrote `pixels` pixels.
  void Charge(uint64_t pixels);
  // Program thread: about to wait (a key read, an idle poll, a Delay): publish a frame.
  void BeforeWait();

  // Emulated costs (nanoseconds at full speed).
  uint32_t ns_per_call = 250'000;
  uint32_t ns_per_pixel = 50;

 private:
  Clock& clock_;
  Video& video_;
  bool enabled_ = false;
  int speed_step_ = 7;
  double debt_ns_ = 0;  // emulated time not yet matched by real time
  std::chrono::steady_clock::time_point last_sync_{};
  std::chrono::steady_clock::time_point last_publish_{};
};

}  // namespace qdv
