// The program's command line: the input is its arguments, split at NUL
// bytes. Options that are taken hold values in their ranges, and scripted
// touches written back read again to the same script.
#include "app/options.h"
#include "fuzz/support.h"

namespace {

std::string TouchesText(const std::vector<app::Options::Touch>& touches) {
  static const char* kKinds[] = {"press", "move", "release"};
  std::string s;
  for (const auto& t : touches) {
    if (!s.empty()) s += ',';
    s += std::to_string(t.frame) + ':' + kKinds[t.kind] + ':' + std::to_string(int(t.x)) + ':' +
         std::to_string(int(t.y));
  }
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::NextInput();
  std::vector<std::string> args;
  std::string_view rest = fuzz::Text(data, size);
  while (!rest.empty()) {
    size_t cut = rest.find('\0');
    args.emplace_back(rest.substr(0, cut));
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
  }
  app::ParseResult r = app::ParseOptions(args);
  if (!r.options) {
    FUZZ_CHECK(!r.error.empty());
    return 0;
  }
  const app::Options& o = *r.options;
  FUZZ_CHECK(o.screenWidth >= 64 && o.screenHeight >= 64 && o.screenWidth <= 16384 && o.screenHeight <= 16384);
  FUZZ_CHECK(o.frames >= -1);
  if (!o.touches.empty()) {
    for (const auto& t : o.touches) FUZZ_CHECK(t.frame >= 0);
    app::ParseResult back = app::ParseOptions({"--touches", TouchesText(o.touches)});
    FUZZ_CHECK(back.options && back.options->touches.size() == o.touches.size());
    FUZZ_CHECK(TouchesText(back.options->touches) == TouchesText(o.touches));
  }
  return 0;
}
