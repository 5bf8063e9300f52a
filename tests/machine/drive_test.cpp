// The drive's file reading: a file is read whole up to the limit and one byte past it (so a
// caller sees a file too large for it), in any length, pieces of the reading included.
#include "machine/drive.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace qdv {
namespace {

TEST(Drive, ReadFileAtMostReadsToTheLimitAndOneBytePast) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("qdv-drive-test-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  constexpr size_t kLimit = 20000;  // more than one piece of the reading
  for (size_t size : {size_t{0}, size_t{1}, kLimit - 1, kLimit, kLimit + 1, 3 * kLimit + 7}) {
    SCOPED_TRACE(size);
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
    const std::filesystem::path file = dir / "FILE.BIN";
    std::ofstream(file, std::ios::binary) << bytes;
    std::string out = "left over";
    ASSERT_TRUE(ReadFileAtMost(file, kLimit, out));
    EXPECT_EQ(out, bytes.substr(0, kLimit + 1));
  }
  std::string out;
  EXPECT_FALSE(ReadFileAtMost(dir / "ABSENT.BIN", kLimit, out));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace qdv
