// The terminal host's pace over the link: at most one frame on its way to the person, and
// no frame larger than the link carries in a fifth of a second.
//
// Each frame ends with a status request (CSI 5 n) and the next frame waits for the reply.
// The reply comes from the terminal at the far end, after everything before it has been
// shown, so however much the link buffers (a pipe, ssh's windows), only one frame is ever
// on its way. A terminal that never answers the first request (within 2 s) gets frames by
// time alone; a reply lost later frees the next frame after 10 s.
//
// The replies also measure the link: a bare request now and then gives its round trip,
// and a large frame's bytes over the time its reply took beyond that give the rate (the
// best of the last four such frames). Budget() says how many bytes a frame may have: a
// fifth of a second's worth, at least 1 kB; the host then sends the changed parts of a
// frame in pieces (term_parts.h), the newest frame's, never a queue of old ones. A link
// too fast to measure (a large frame's reply within 10 ms beyond the round trip) has no
// budget, nor has a link not measured yet.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <limits>
#include <string_view>

namespace qdv {

class TermFlow {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr char kRequest[] = "\x1b[5n";
  static constexpr auto kFirstReplyWait = std::chrono::seconds(2);  // else the terminal never answers
  static constexpr auto kLostReplyWait = std::chrono::seconds(10);  // a lost reply
  static constexpr double kFrameSeconds = 0.2;                      // the most link time a frame takes
  static constexpr size_t kMinBudget = 1024;
  static constexpr size_t kNoBudget = std::numeric_limits<size_t>::max();

  // `asked`: the start-up queries were sent; `answered`: the terminal answered them. A
  // terminal that was not asked is asked by the first frame.
  TermFlow(bool asked, bool answered) : paced_(answered || !asked), answered_(answered) {}

  // Frames wait for replies.
  bool Paced() const { return paced_; }
  // A frame of `bytes` goes out now; returns what to append to it (the request, or nothing).
  std::string_view Sent(size_t bytes, Clock::time_point now);
  // A status report came.
  void Replied(Clock::time_point now);
  // True while the next frame must wait for the last one's reply.
  bool Awaiting(Clock::time_point now);
  // A reply is expected from a terminal known to answer (worth reading before leaving).
  bool ReplyDue() const { return awaiting_ && answered_; }
  // No recent frame measured the round trip: the host sends a bare request when it has
  // nothing else to send.
  bool WantsPing() const;

  // The bytes the next frame may take (kNoBudget: any).
  size_t Budget() const;
  // The measures, for the benchmark and the tests: bytes a second (0: not measured or too
  // fast to measure) and the round trip in seconds (-1: not measured).
  double BytesPerSecond() const;
  double RoundTripSeconds() const { return trip_; }

 private:
  struct Sample {
    size_t bytes = 0;
    double seconds = -1;  // -1: none
  };
  static constexpr size_t kSamples = 16;
  static constexpr size_t kPingBytes = 256;  // a frame this small measures the round trip

  // The shortest reply to a small frame among the recent ones (-1: none).
  double RecentRoundTrip() const;

  bool paced_;
  bool answered_;
  bool awaiting_ = false;
  Clock::time_point asked_at_{};
  size_t in_flight_ = 0;
  std::array<Sample, kSamples> samples_{};
  size_t next_sample_ = 0;
  double trip_ = -1;  // the last round trip measured
};

}  // namespace qdv
