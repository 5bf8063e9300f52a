// A small model of what a terminal shows, for tests that read the terminal host's output
// itself: the text of each cell (cursor moves, clears and characters; colours are not kept)
// and the last picture sent with the kitty graphics protocol, decoded to RGB. The state at
// the end of each frame (the host ends every frame with a status request) is kept apart,
// so that a test never looks at half a frame.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qdv::test {

class TermScreenModel {
 public:
  struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // width * height * 3
  };

  TermScreenModel(int cols, int rows) : cols_(cols), rows_(rows), cells_(static_cast<size_t>(cols) * rows, " ") {}

  void Feed(std::string_view bytes) {
    for (const char ch : bytes) Byte(static_cast<unsigned char>(ch));
  }
  // Row `r` as UTF-8 text, as of the end of the last whole frame.
  std::string Row(int r) const {
    std::string s;
    for (int c = 0; c < cols_; ++c) s += frame_cells_.empty() ? " " : frame_cells_[static_cast<size_t>(r) * cols_ + c];
    return s;
  }
  // The last kitty picture, as of the end of the last whole frame.
  const Image& Picture() const { return frame_image_; }
  int Frames() const { return frames_; }

 private:
  enum class State { Ground, Esc, Csi, String, StringEsc };

  void Byte(unsigned char b) {
    switch (state_) {
      case State::Ground:
        if (b == 0x1b) state_ = State::Esc;
        else if (b >= 0x20) Char(b);
        break;
      case State::Esc:
        arg_.clear();
        if (b == '[') state_ = State::Csi;
        else if (b == ']' || b == '_' || b == 'P') {
          string_kind_ = static_cast<char>(b);
          state_ = State::String;
        } else state_ = State::Ground;
        break;
      case State::Csi:
        if (b >= 0x40 && b <= 0x7e) {
          Csi(static_cast<char>(b));
          state_ = State::Ground;
        } else {
          arg_ += static_cast<char>(b);
        }
        break;
      case State::String:  // OSC (ends with BEL or ST), APC and DCS (end with ST)
        if (b == 0x1b) state_ = State::StringEsc;
        else if (b == 0x07 && string_kind_ == ']') state_ = State::Ground;
        else arg_ += static_cast<char>(b);
        break;
      case State::StringEsc:
        if (string_kind_ == '_') Apc();
        state_ = State::Ground;
        break;
    }
  }

  void Char(unsigned char b) {
    if ((b & 0xC0) == 0x80 && !pending_.empty()) {
      pending_ += static_cast<char>(b);
    } else {
      pending_ = std::string(1, static_cast<char>(b));
    }
    const size_t need = (pending_[0] & 0x80) == 0      ? 1
                        : (pending_[0] & 0xE0) == 0xC0 ? 2
                        : (pending_[0] & 0xF0) == 0xE0 ? 3
                                                       : 4;
    if (pending_.size() < need) return;
    if (row_ < rows_ && col_ < cols_) cells_[static_cast<size_t>(row_) * cols_ + col_] = pending_;
    ++col_;
    pending_.clear();
  }

  void Csi(char final) {
    if (final == 'H') {
      const size_t semi = arg_.find(';');
      row_ = (arg_.empty() ? 1 : std::atoi(arg_.c_str())) - 1;
      col_ = (semi == std::string::npos ? 1 : std::atoi(arg_.c_str() + semi + 1)) - 1;
    } else if (final == 'J' && arg_ == "2") {
      cells_.assign(cells_.size(), " ");
    } else if (final == 'n' && arg_ == "5") {  // the end of a frame
      frame_cells_ = cells_;
      frame_image_ = image_;
      ++frames_;
    }
  }

  // A kitty graphics command: "G<key=value,...>;<base64 payload>".
  void Apc() {
    if (arg_.empty() || arg_[0] != 'G') return;
    const size_t semi = arg_.find(';');
    const std::string keys = arg_.substr(1, semi == std::string::npos ? std::string::npos : semi - 1);
    auto value = [&](const std::string& key) {
      for (size_t at = 0; at < keys.size();) {
        const size_t end = std::min(keys.find(',', at), keys.size());
        if (keys.compare(at, key.size() + 1, key + "=") == 0)
          return keys.substr(at + key.size() + 1, end - at - key.size() - 1);
        at = end + 1;
      }
      return std::string();
    };
    if (value("a") == "d") return;
    if (value("a") == "T") {
      width_ = std::atoi(value("s").c_str());
      height_ = std::atoi(value("v").c_str());
      payload_.clear();
    }
    if (semi != std::string::npos) payload_ += arg_.substr(semi + 1);
    if (value("m") == "1") return;
    std::vector<uint8_t> packed = Base64(payload_);
    image_.width = width_;
    image_.height = height_;
    image_.rgb.assign(static_cast<size_t>(width_) * height_ * 3, 0);
    uLongf size = static_cast<uLongf>(image_.rgb.size());
    if (uncompress(image_.rgb.data(), &size, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
        size != image_.rgb.size())
      image_ = Image{};
  }

  static std::vector<uint8_t> Base64(const std::string& text) {
    std::vector<uint8_t> out;
    uint32_t bits = 0;
    int n = 0;
    for (const char ch : text) {
      int v = -1;
      if (ch >= 'A' && ch <= 'Z') v = ch - 'A';
      else if (ch >= 'a' && ch <= 'z') v = ch - 'a' + 26;
      else if (ch >= '0' && ch <= '9') v = ch - '0' + 52;
      else if (ch == '+') v = 62;
      else if (ch == '/') v = 63;
      if (v < 0) continue;
      bits = bits << 6 | static_cast<uint32_t>(v);
      n += 6;
      if (n >= 8) {
        n -= 8;
        out.push_back(static_cast<uint8_t>(bits >> n));
      }
    }
    return out;
  }

  int cols_, rows_;
  std::vector<std::string> cells_, frame_cells_;
  int row_ = 0, col_ = 0;
  State state_ = State::Ground;
  char string_kind_ = 0;
  std::string arg_, pending_, payload_;
  int width_ = 0, height_ = 0;
  Image image_, frame_image_;
  int frames_ = 0;
};

}  // namespace qdv::test
