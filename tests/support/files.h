#pragma once
// Files for tests: a temporary folder removed with the test, small writers
// (text, a WAV tone), pictures read back pixel by pixel, and the program run
// headless as a parent would start it.
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace test_support {

// A fresh folder under the system's temporary folder, removed with everything
// in it when the object goes.
class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix = "dentist-test");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& relative) const { return path_ / relative; }

 private:
  std::filesystem::path path_;
};

// Writes `bytes` to `path`, making its folders; false when it cannot.
bool WriteText(const std::filesystem::path& path, const std::string& bytes);

// A 16-bit mono PCM WAV file of `seconds` of a quiet square tone.
std::string WavBytes(double seconds, int rate = 8000);

// A PNG (or any picture SDL_image reads) as RGBA pixels.
class Picture {
 public:
  explicit Picture(const std::string& path);
  ~Picture();
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  bool ok() const { return s_ != nullptr; }
  int width() const { return s_ ? s_->w : 0; }
  int height() const { return s_ ? s_->h : 0; }
  // The pixel at x, y counted from the top-left, as the file stores it.
  SDL_Color at(int x, int y) const;
  // Pixels within `tolerance` of `rgb` (0xRRGGBB) on every channel.
  int Count(uint32_t rgb, int tolerance = 0) const;
  // Centre of those pixels (top-left pixel coordinates); {-1, -1} for none.
  SDL_Point CentreOf(uint32_t rgb, int tolerance = 0) const;

 private:
  bool Matches(int x, int y, uint32_t rgb, int tolerance) const;
  SDL_Surface* s_ = nullptr;
};

// Runs the built program with `args` on the headless drivers, its output
// into `out` and its log into `err` (empty: `out` too), and gives its exit
// status (the shell's `$?`). A `--data-dir` given is one whose first start
// a grown-up passed earlier, and the game starts without its intro video.
int RunDentist(const std::string& args, const std::string& out = "/dev/null", const std::string& err = "");

}  // namespace test_support
