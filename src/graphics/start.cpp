// Start and modes: detection, driver registration, InitGraph with the driver file,
// error texts, closing, and switching between text and graphics modes.
//
// Driver numbers: 2 MCGA and 9 VGA are the library's own drivers (files CGA.QDV and
// EGAVGA.QDV, which this build does not ship); user drivers get 11, 12, ... in the order of
// registration. A driver file is looked for in the given path, then in the current
// directory; names match case-insensitively and '\' is taken as a separator. A path that
// names the driver file itself is accepted too.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "graphics/fonts.h"
#include "graphics/formats/driver_file.h"
#include "graphics/graphics.h"
#include "graphics/parse_result.h"
#include "machine/machine.h"

namespace qdv {
namespace {

constexpr int16_t kFirstUserDriver = 11;
constexpr size_t kMaxUserDrivers = 10;
constexpr size_t kMaxDriverFileBytes = 64 * 1024;

std::string Upper(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF, which a signed char above 127 would give.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Name of the library's own driver for an adapter.
std::string OwnDriverName(int16_t driver) { return driver == kMcga ? "CGA" : "EGAVGA"; }

// The driver file: in `path` (a directory, or the file itself), then the current directory.
std::filesystem::path FindDriverFile(const Drive& drive, std::string_view path, const std::string& file_name) {
  // A path that ends in the driver's file name is tried as the file first, then as a directory. A
  // miss in either falls through to the current directory, and an empty result tells InitGraph
  // that nothing was found.
  if (!path.empty()) {
    const std::filesystem::path typed = drive.Resolve(path);
    std::error_code ec;
    if (SameNameIgnoringCase(typed.filename().string(), file_name)) {
      std::filesystem::path found = FindInDirectory(typed.parent_path(), file_name);
      if (!found.empty()) return found;
    }
    // The overload with an error code returns false for a path that cannot be examined instead of
    // throwing.
    if (std::filesystem::is_directory(typed, ec)) {
      std::filesystem::path found = FindInDirectory(typed, file_name);
      if (!found.empty()) return found;
    }
  }
  return FindInDirectory(drive.CurrentDirectory(), file_name);
}

// The machine can show a 256-colour mode of 320 x 200 or 320 x 400.
bool VideoModeFor(const ModeInfo& mode, VideoMode& out) {
  // `out` is assigned only when the result is true, so callers have to test the result before
  // using it.
  if (mode.colors != 256 || mode.width != 320) return false;
  if (mode.height == 200) out = VideoMode::Graphics320x200;
  else if (mode.height == 400) out = VideoMode::Graphics320x400;
  else return false;
  return true;
}

}  // namespace

Graphics::Graphics(Machine& machine) : machine_(machine), fonts_(MakeFontSet()) {}

Graphics::~Graphics() = default;

// Gate for the drawing calls: on failure it records grNoInitGraph itself, so a caller just
// returns. It fails before InitGraph, after CloseGraph and between RestoreCrtMode and
// SetGraphMode.
bool Graphics::CanDraw() {
  if (st_.active && st_.in_graphics && machine_.video().IsGraphics()) return true;
  st_.result = grNoInitGraph;
  return false;
}

// Works from st_.Mode(), so st_.modes and st_.mode must be set before the call. A 320 x 200 mode
// with 256 colours gives the viewport (0, 0) to (319, 199), clipped, and colour 255. Without a
// valid mode the limits become 0 and the aspect ratio 10000:10000.
void Graphics::ResetDefaults() {
  const ModeInfo* mode = st_.Mode();
  const int16_t max_x = mode ? static_cast<int16_t>(mode->width - 1) : 0;
  const int16_t max_y = mode ? static_cast<int16_t>(mode->height - 1) : 0;
  const uint16_t max_color = GetMaxColor();
  st_.view = ViewPortInfo{0, 0, max_x, max_y, true};
  st_.cp_x = st_.cp_y = 0;
  st_.color = static_cast<uint8_t>(max_color);
  st_.bk_color = 0;
  st_.line = LineStyleInfo{SolidLn, 0, NormWidth};
  st_.fill = FillStyleInfo{SolidFill, max_color};
  st_.user_pattern.fill(0xFF);
  st_.write_mode = CopyPut;
  st_.xasp = mode ? mode->xasp : 10000;
  st_.yasp = mode ? mode->yasp : 10000;
  st_.arc = ArcCoordsInfo{};
  st_.text = TextStyleInfo{DefaultFont, HorizDir, 1, LeftText, TopText};
  st_.user_mult_x = st_.user_div_x = st_.user_mult_y = st_.user_div_y = 1;
}

// The mode is an index into the driver file's mode list, which InitGraph checks once the file is
// read. With no adapter the error code goes both to `driver` and to the pending result.
void Graphics::DetectGraph(int16_t& driver, int16_t& mode) {
  switch (machine_.adapter()) {
    case Adapter::Vga:
      driver = kVga;
      mode = 2;  // the VGA's highest mode of its own driver
      break;
    case Adapter::Mcga:
      driver = kMcga;
      mode = 5;
      break;
    case Adapter::None:
      driver = grNotDetected;
      mode = 0;
      st_.result = grNotDetected;
      break;
  }
}

int16_t Graphics::RegisterUserDriver(std::string_view name, DetectProc detect) {
  // Names are compared by their first eight characters in upper case, so "plane256x" and
  // "PLANE256" are the same driver.
  std::string key = Upper(name.substr(0, 8));
  if (key.empty()) {
    st_.result = grError;
    return grError;
  }
  for (size_t i = 0; i < st_.user_drivers.size(); ++i) {
    if (st_.user_drivers[i].name == key) {
      // Registering a name again replaces its detection procedure and keeps its number, so numbers
      // handed out earlier stay valid.
      st_.user_drivers[i].detect = detect;
      return static_cast<int16_t>(kFirstUserDriver + i);
    }
  }
  // Tested after the search, so a known name can still be updated when the table is full. Ten
  // entries give the numbers 11 to 20.
  if (st_.user_drivers.size() >= kMaxUserDrivers) {
    st_.result = grError;
    return grError;
  }
  st_.user_drivers.push_back(RegisteredDriver{key, detect});
  return static_cast<int16_t>(kFirstUserDriver + st_.user_drivers.size() - 1);
}

void Graphics::InitGraph(int16_t& driver, int16_t& mode, std::string_view path) {
  // A running session is closed before anything is checked, so a failed restart leaves the machine
  // in text mode.
  if (st_.active) CloseGraph();
  // A failure overwrites the caller's `driver` with the error code as well as setting the result;
  // `mode` is left alone. A caller that tries again has to set `driver` anew.
  auto fail = [&](int16_t code) {
    st_.result = code;
    driver = code;
  };

  // Which driver, which mode.
  int16_t chosen = driver;
  int16_t chosen_mode = mode;
  if (driver == kDetect) {
    // 0 marks that no driver has been found yet. User drivers are asked in order of registration,
    // and the first to return a mode of 0 or more wins over the library's own drivers; those
    // without a procedure are passed over.
    chosen = 0;
    for (size_t i = 0; i < st_.user_drivers.size(); ++i) {
      const DetectProc detect = st_.user_drivers[i].detect;
      if (!detect) continue;
      const int16_t m = detect();
      if (m >= 0) {
        chosen = static_cast<int16_t>(kFirstUserDriver + i);
        chosen_mode = m;
        break;
      }
    }
    if (chosen == 0) {
      int16_t d = 0, m = 0;
      DetectGraph(d, m);
      if (d < 0) return fail(grNotDetected);
      chosen = d;
      chosen_mode = m;
    }
  }
  std::string name;
  // With two registered drivers, 11 and 12 are accepted here, while 13 ends as grInvalidDriver.
  if (chosen >= kFirstUserDriver && static_cast<size_t>(chosen - kFirstUserDriver) < st_.user_drivers.size()) {
    name = st_.user_drivers[chosen - kFirstUserDriver].name;
  } else if (chosen == kVga || chosen == kMcga) {
    name = OwnDriverName(chosen);
  } else {
    return fail(grInvalidDriver);
  }

  // The driver file.
  st_.driver_file_name = name + ".QDV";
  // The file name is stored before the search so that GraphErrorText can quote it when the search
  // or the parse fails.
  const std::filesystem::path file = FindDriverFile(machine_.drive(), path, st_.driver_file_name);
  if (file.empty()) return fail(grFileNotFound);
  std::string bytes;
  if (!ReadFileAtMost(file, kMaxDriverFileBytes, bytes)) return fail(grFileNotFound);
  const Parsed<DriverDesc> parsed = ParseDriverFile(bytes);
  if (!parsed.ok()) return fail(GraphResultOf(parsed.status, grInvalidDriver));
  const DriverDesc& desc = parsed.value;
  // The name inside the file must match exactly, in upper case, so a driver file that was merely
  // renamed is refused.
  if (desc.name != name) return fail(grInvalidDriver);
  std::vector<ModeInfo> modes;
  for (const DriverModeDesc& m : desc.modes)
    modes.push_back(ModeInfo{m.name, m.width, m.height, m.colors, m.xasp, m.yasp});
  VideoMode video_mode{};
  // The range test guards the index in VideoModeFor's argument. The new modes are still in a local
  // here, so a failure leaves the stored driver, mode and mode list as they were.
  if (chosen_mode < 0 || static_cast<size_t>(chosen_mode) >= modes.size() ||
      !VideoModeFor(modes[chosen_mode], video_mode))
    return fail(grInvalidMode);

  // Graphics runs.
  st_.active = true;
  st_.in_graphics = true;
  st_.driver = chosen;
  st_.mode = chosen_mode;
  st_.driver_name = name;
  st_.modes = std::move(modes);
  std::error_code ec;
  st_.driver_dir = std::filesystem::absolute(file.parent_path(), ec).string();
  machine_.video().SetMode(video_mode);
  // Has to follow the assignments of st_.mode and st_.modes, from which the defaults are derived.
  ResetDefaults();
  st_.result = grOk;
  // Written back so that a caller who asked for detection learns which driver and mode were
  // chosen.
  driver = chosen;
  mode = chosen_mode;
}

// Reading the result resets it to grOk, so a caller that needs the code twice must keep it.
int16_t Graphics::GraphResult() {
  const int16_t r = st_.result;
  st_.result = grOk;
  return r;
}

std::string Graphics::GraphErrorText(int16_t code) const {
  switch (code) {
    case grOk: return "No error";
    case grNoInitGraph: return "(QDV) graphics not installed";
    case grNotDetected: return "Graphics hardware not detected";
    case grFileNotFound: return "Device driver file not found (" + st_.driver_file_name + ")";
    case grInvalidDriver: return "Invalid device driver file (" + st_.driver_file_name + ")";
    case grNoLoadMem: return "Not enough memory to load driver";
    case grNoScanMem: return "Out of memory in scan fill";
    case grNoFloodMem: return "Out of memory in flood fill";
    case grFontNotFound: return "Font file not found (" + st_.font_file_name + ")";
    case grNoFontMem: return "Not enough memory to load font";
    case grInvalidMode: return "Invalid graphics mode for selected driver";
    case grError: return "Graphics error";
    case grIOerror: return "Graphics I/O error";
    case grInvalidFont: return "Invalid font file (" + st_.font_file_name + ")";
    case grInvalidFontNum: return "Invalid font number";
    case grInvalidVersion: return "Invalid version";
    default: return "Graphics error (" + std::to_string(code) + ")";
  }
}

// The mode list and mode number stay in place, so GetMaxX, GetModeName and their like still answer
// for the last mode. Closing twice does nothing and records no error.
void Graphics::CloseGraph() {
  if (!st_.active) return;
  st_.active = false;
  st_.in_graphics = false;
  machine_.video().SetMode(VideoMode::Text80x25);
}

void Graphics::RestoreCrtMode() {
  if (!st_.active) {
    st_.result = grNoInitGraph;
    return;
  }
  // `active` stays true, which lets SetGraphMode return to graphics without loading the driver
  // file again.
  st_.in_graphics = false;
  machine_.video().SetMode(VideoMode::Text80x25);
}

// Serves both to change mode and to come back from RestoreCrtMode. Either way the drawing state
// returns to its defaults, even if the mode is the same. Success does not clear an earlier pending
// error, and an invalid mode leaves the current one running.
void Graphics::SetGraphMode(int16_t mode) {
  if (!st_.active) {
    st_.result = grNoInitGraph;
    return;
  }
  VideoMode video_mode{};
  if (mode < 0 || static_cast<size_t>(mode) >= st_.modes.size() || !VideoModeFor(st_.modes[mode], video_mode)) {
    st_.result = grInvalidMode;
    return;
  }
  st_.mode = mode;
  st_.in_graphics = true;
  machine_.video().SetMode(video_mode);
  ResetDefaults();
}

int16_t Graphics::GetGraphMode() const { return st_.mode; }

std::string Graphics::GetDriverName() const { return st_.active ? st_.driver_name : std::string(); }

std::string Graphics::GetModeName(int16_t mode) const {
  if (mode < 0 || static_cast<size_t>(mode) >= st_.modes.size()) return {};
  return st_.modes[mode].name;
}

int16_t Graphics::GetMaxX() const {
  const ModeInfo* mode = st_.Mode();
  return mode ? static_cast<int16_t>(mode->width - 1) : 0;
}

int16_t Graphics::GetMaxY() const {
  const ModeInfo* mode = st_.Mode();
  return mode ? static_cast<int16_t>(mode->height - 1) : 0;
}

uint16_t Graphics::GetMaxColor() const {
  const ModeInfo* mode = st_.Mode();
  return mode ? static_cast<uint16_t>(mode->colors - 1) : 0;
}

// The empty case is handled apart because size() - 1 would wrap around and come out as 65535.
uint16_t Graphics::GetMaxMode() const { return st_.modes.empty() ? 0 : static_cast<uint16_t>(st_.modes.size() - 1); }

}  // namespace qdv
