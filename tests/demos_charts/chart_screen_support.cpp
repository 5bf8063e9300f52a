/*
 * Runs one chart screen on a test machine, keeps its calls, its final picture and the aspect ratio
 * it leaves, and cuts the calls down to the screen's own drawing. RunChart fills the ChartRun;
 * BodyCalls then needs the width and height stored there, which stay 0 when no key poll took
 * place. Body only formats what BodyCalls selects.
 */
#include "chart_screen_support.h"

#include <algorithm>

#include "machine/machine.h"
#include "platform/platform.h"

namespace qdv::test {
namespace {

bool Named(const CallRecorder::Stored& call, const std::vector<std::string>& names) {
  return std::find(names.begin(), names.end(), call.name) != names.end();
}

}  // namespace

ChartRun RunChart(int mode, void (*screen)(), uint16_t xasp, uint16_t yasp) {
  TestMachine tm;
  ChartRun run;
  tm.before_call = [&](const TraceCall& call) {  // the screen at its key wait's first poll
    // Later polls find the pixels already filled, so the first picture is the one kept.
    if (call.name != "KeyPressed" || !run.pixels.empty()) return;
    const Video& video = tm.machine.video();
    run.width = video.Width();
    run.height = video.Height();
    run.pixels.assign(video.Pixels(), video.Pixels() + video.Width() * video.Height());
  };
  tm.Type(" ");
  run.exit_code = tm.RunScreen(mode, [&] {
    if (xasp != 0) SetAspectRatio(xasp, yasp);
    screen();
    GetAspectRatio(run.xasp_after, run.yasp_after);
  });
  const auto& all = tm.calls.calls();
  run.calls.assign(all.begin() + static_cast<std::ptrdiff_t>(tm.screen_start), all.end());
  return run;
}

std::vector<CallRecorder::Stored> ChartRun::BodyCalls(const std::vector<std::string>& names) const {
  size_t begin = calls.size(), end = calls.size();
  int viewports = 0;
  for (size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].name != "SetViewPort") continue;
    // With fewer than three SetViewPort calls begin stays past the end and the result is empty.
    // The end moves on at each full-screen viewport, so the last one counts.
    if (++viewports == 3) begin = i + 1;
    const std::vector<int32_t>& a = calls[i].args;
    if (a.size() == 5 && a[0] == 0 && a[1] == 0 && a[2] == width - 1 && a[3] == height - 1) end = i;
  }
  std::vector<CallRecorder::Stored> out;
  for (size_t i = begin; i < end; ++i)
    if (Named(calls[i], names)) out.push_back(calls[i]);
  return out;
}

std::vector<std::string> ChartRun::Body(const std::vector<std::string>& names) const {
  std::vector<std::string> out;
  for (const CallRecorder::Stored& call : BodyCalls(names)) out.push_back(CallRecorder::Format(call));
  return out;
}

}  // namespace qdv::test
