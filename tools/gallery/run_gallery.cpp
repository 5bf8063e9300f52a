#include "run_gallery.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "hosts/common/atomic_file.h"
#include "hosts/common/shown_text.h"
#include "hosts/common/transcript.h"
#include "runner/session.h"
#include "trace_files.h"

namespace qdv {

// Writes the contact sheet of the pages (contact.cpp); false if it cannot be written.
bool WriteContactSheet(const std::string& path, const std::vector<GalleryPage>& pages);

namespace {

Transcript* transcript = nullptr;

void PrintBytes(std::string_view bytes) { std::fwrite(bytes.data(), 1, bytes.size(), stdout); }

// One line of the gallery's own between the program's console output.
void PrintLine(const std::string& line) {
  transcript->EndLine();
  std::printf("%s\n", line.c_str());
}

// Keys from `first` while it has them, then the gallery's autopilot.
class FirstThenAutopilot : public KeySource {
 public:
  FirstThenAutopilot(KeySource* first, Gallery& gallery) : first_(first), gallery_(gallery) {}
  void OnEmpty(Keyboard& keyboard, bool blocking) override {
    if (first_) {
      first_->OnEmpty(keyboard, blocking);
      if (keyboard.Count() > 0) return;
    }
    gallery_.OnEmpty(keyboard, blocking);
  }

 private:
  KeySource* first_;
  Gallery& gallery_;
};

}  // namespace

int RunGallery(GalleryRun run) {
  RemoveTemporaryFileOnSignals();
  GalleryOptions& options = run.options;
  const char* name = options.name.c_str();
  std::error_code ec;
  std::filesystem::create_directories(options.out_dir, ec);
  const std::filesystem::path out = std::filesystem::absolute(options.out_dir, ec);
  if (ec || !std::filesystem::is_directory(out)) {
    std::fprintf(stderr, "%s: cannot use output directory %s\n", name, ShownText(options.out_dir).c_str());
    return 2;
  }
  options.out_dir = out.string();
  if (!options.contact_file.empty()) options.contact_file = std::filesystem::absolute(options.contact_file).string();

  SessionConfig config;  // virtual time, unpaced
  config.data_directory = run.data_directory;
  config.paced = options.animate;  // the period PC's pace, on the virtual clock
  Session session(config);
  Machine& machine = session.machine();
  Gallery gallery(machine, options);
  gallery.SetLinePrinter(PrintLine);
  FirstThenAutopilot keys(run.first_keys, gallery);
  machine.keyboard().SetSource(&keys);
  Transcript console_transcript(machine.video(), PrintBytes);
  transcript = &console_transcript;
  machine.console().SetSink([](std::string_view bytes) { transcript->Write(bytes); });
  machine.runtime().SetRandomizeSeed(options.seed);
  TraceFiles traces(gallery);
  CallObserver* observer = run.trace ? static_cast<CallObserver*>(&traces) : &gallery;
  const int code = options.program ? session.RunRoutine(options.program, observer) : session.Run(observer);
  console_transcript.EndLine();
  if (!options.contact_file.empty() && !WriteContactSheet(options.contact_file, gallery.pages())) {
    std::fprintf(stderr, "%s: cannot write %s\n", name, ShownText(options.contact_file).c_str());
    return 2;
  }
  // The transcript and the list of files: a full disk or a closed pipe fails the run too.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "%s: cannot write to standard output: %s\n", name, std::strerror(errno));
    return 2;
  }
  return gallery.ok() && traces.ok() ? code : 2;
}

}  // namespace qdv
