// Screenshots of the emulated screen (Ctrl+F5 in the window and the terminal): an indexed
// PNG at the screen's own size (text mode at 720 x 400) with the DAC as its palette, named
// "NAME-YYYYMMDD-HHMMSS.png" (NAME: qdvdemo, or the kit program's name) by the local time (a "-2", "-3", ... before
// ".png" when that name is taken).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "machine/video.h"

namespace qdv {

// Saves the snapshot in `directory` (empty: the process's current directory); the file's
// path, or nothing when it could not be written.
std::optional<std::filesystem::path> SaveScreenshot(const VideoSnapshot& snapshot,
                                                    const std::filesystem::path& directory,
                                                    const std::string& name = "qdvdemo");

}  // namespace qdv
