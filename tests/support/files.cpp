/*
 * Helpers that touch the disk for tests: temporary folders, written files, a WAV built in memory,
 * pictures read back as pixels, and the built program run through the shell. Failures come back as
 * values, such as an empty path, false, a picture that is not ok or -1, and the test has to check
 * them.
 */
#include "tests/support/files.h"

#include <SDL_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/files.h"
#include "engine/core/stored_settings.h"
#include "game/intro/policy_popup.h"
#include "game/services/ky_permission_notice.h"

namespace test_support {

namespace fs = std::filesystem;

TempFolder::TempFolder(const std::string& prefix) {
  std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
  // mkdtemp replaces the X's in place, so it needs a writable string. When it fails path_ stays
  // empty, and the destructor then removes nothing.
  if (::mkdtemp(pattern.data())) path_ = pattern;
}

TempFolder::~TempFolder() {
  // With an error code remove_all reports a failed removal there instead of throwing out of the
  // destructor.
  std::error_code ec;
  if (!path_.empty()) fs::remove_all(path_, ec);
}

bool WriteText(const fs::path& path, const std::string& bytes) {
  std::error_code ec;
  // An error here is not looked at, because opening the file below then fails and the result is
  // false.
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return bool(out);
}

std::string WavBytes(double seconds, int rate) {
  const uint32_t frames = uint32_t(std::lround(seconds * rate));
  // Low byte first, as WAV wants it, whatever the byte order of the machine.
  auto u32 = [](std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xff));
  };
  auto u16 = [](std::string& s, uint16_t v) {
    s.push_back(char(v & 0xff));
    s.push_back(char(v >> 8));
  };
  std::string s = "RIFF";
  // The size of all that follows this field: 36 bytes of header and 2 per sample. Half a second at
  // 8000 Hz is 4000 samples, so 8036.
  u32(s, 36 + frames * 2);
  s += "WAVEfmt ";
  u32(s, 16);
  u16(s, 1);  // PCM
  u16(s, 1);  // mono
  u32(s, uint32_t(rate));
  u32(s, uint32_t(rate * 2));
  u16(s, 2);
  u16(s, 16);
  s += "data";
  u32(s, frames * 2);
  // Eight samples up and eight down make a period of 16, which is 500 Hz at a rate of 8000.
  for (uint32_t i = 0; i < frames; ++i) u16(s, uint16_t(int16_t(i % 16 < 8 ? 1000 : -1000)));
  return s;
}

Picture::Picture(const std::string& path) {
  if (SDL_Surface* raw = IMG_Load(path.c_str())) {
    // RGBA32 puts the bytes in the order R, G, B, A on every machine, which at() relies on.
    s_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
  }
}

Picture::~Picture() { SDL_FreeSurface(s_); }

SDL_Color Picture::at(int x, int y) const {
  // Rows are `pitch` bytes apart, which can be more than width * 4. The picture must be loaded and
  // the point inside it.
  const uint8_t* p = static_cast<const uint8_t*>(s_->pixels) + y * s_->pitch + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

bool Picture::Matches(int x, int y, uint32_t rgb, int tolerance) const {
  const SDL_Color c = at(x, y);
  // The casts to int let a difference go below zero before abs; unsigned values would wrap. Alpha
  // is not compared.
  return std::abs(int(c.r) - int((rgb >> 16) & 0xff)) <= tolerance &&
         std::abs(int(c.g) - int((rgb >> 8) & 0xff)) <= tolerance && std::abs(int(c.b) - int(rgb & 0xff)) <= tolerance;
}

int Picture::Count(uint32_t rgb, int tolerance) const {
  int n = 0;
  for (int y = 0; y < height(); ++y)
    for (int x = 0; x < width(); ++x) n += Matches(x, y, rgb, tolerance) ? 1 : 0;
  return n;
}

SDL_Point Picture::CentreOf(uint32_t rgb, int tolerance) const {
  double sx = 0, sy = 0;
  int n = 0;
  for (int y = 0; y < height(); ++y)
    for (int x = 0; x < width(); ++x)
      if (Matches(x, y, rgb, tolerance)) {
        sx += x;
        sy += y;
        ++n;
      }
  if (n == 0) return {-1, -1};
  // This is the mean position, so for a ring or separate spots it can fall on a pixel of another
  // colour.
  return {int(std::lround(sx / n)), int(std::lround(sy / n))};
}

int RunDentist(const std::string& args, const std::string& out, const std::string& err) {
  // A game on a data folder of its own: a grown-up passed its first start
  // earlier (consent, the permission notice), and it starts without the intro.
  std::string more;
  std::istringstream words(args);
  // The flag and its folder must be separate words; "--data-dir=x" is not recognised here.
  for (std::string w; words >> w;)
    if (w == "--data-dir" && words >> w) {
      engine::MakeDirectories(w);
      engine::StoredSettings settings(engine::StoredSettings::FileIn(w));
      settings.Load();
      settings.SetInt(game::PolicyPopup::kAgreeKey, 1);
      settings.SetInt(kytheon::util::KyPermissionNotice::kStoredKey, 1);
      // The program is a process of its own and reads the settings from the file, so they must be
      // written before it starts.
      settings.Save();
      more = " --skip-intro";
    }
  const std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + DENTIST_BINARY_DIR +
                          "/app/dentist " + args + more + " > " + out + (err.empty() ? " 2>&1" : " 2> " + err);
  const int status = std::system(cmd.c_str());
  // -1 stands for a shell that did not end by a normal exit, for example one stopped by a signal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace test_support
