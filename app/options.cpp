/*
 * Turns the program's arguments into an Options value, or into an error text with no options at
 * all. ParseOptions walks the list once from left to right and matches each argument in one chain
 * of branches. The small parsers before it take a text apart and check it; they report failure as
 * false or, for names, as an empty list, and the branch turns that into the message. The first bad
 * argument ends the parse. Rules that join two options wait until the walk is over, so their order
 * on the command line does not matter.
 */
#include "app/options.h"

#include <cctype>
#include <charconv>

#include "game/base/server_address.h"
#include "game/services/ky_native_manager.h"

namespace app {
namespace {

// The whole text must be one number that fits an int. from_chars stops at the first character it
// can't use, so for "12x" it succeeds with 12 but leaves p before the end, and the second test
// refuses it. A leading '+' or space is refused too; a minus sign passes, so callers check the
// range themselves.
bool ParseInt(const std::string& s, int& out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// "FRAME:press|move|release:X:Y", comma-separated.
bool ParseTouches(const std::string& spec, std::vector<Options::Touch>& out) {
  size_t start = 0;
  // The bound is <= so that the empty text after a trailing comma is still looked at: it gives one
  // part instead of four and the list is refused. An empty spec fails the same way.
  while (start <= spec.size()) {
    size_t end = spec.find(',', start);
    std::string item = spec.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::vector<std::string> parts;
    size_t p = 0;
    for (size_t c; (c = item.find(':', p)) != std::string::npos; p = c + 1) parts.push_back(item.substr(p, c - p));
    parts.push_back(item.substr(p));
    if (parts.size() != 4) return false;
    Options::Touch t;
    int x = 0, y = 0;
    // X and Y may be negative; the frame may not. "10:press:100:200" gives frame 10 and the point
    // (100, 200).
    if (!ParseInt(parts[0], t.frame) || t.frame < 0 || !ParseInt(parts[2], x) || !ParseInt(parts[3], y)) return false;
    if (parts[1] == "press")
      t.kind = Options::Touch::Press;
    else if (parts[1] == "move")
      t.kind = Options::Touch::Move;
    else if (parts[1] == "release")
      t.kind = Options::Touch::Release;
    else
      return false;
    t.x = float(x);
    t.y = float(y);
    out.push_back(t);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return !out.empty();
}

// "SEED" or "SEED:SECONDS": a whole-number seed and a game time of 1 s to a day.
bool ParseMonkey(const std::string& s, uint64_t& seed, int& seconds) {
  // Without a colon, substr(0, npos) is the whole text and `seconds` keeps the caller's value, so
  // "7" plays for the default time. "7:120" sets seed 7 and 120 seconds, while "7:" fails because
  // ParseInt refuses an empty text. The seed is unsigned, so from_chars refuses a minus sign.
  const size_t colon = s.find(':');
  const std::string seedText = s.substr(0, colon);
  if (seedText.empty()) return false;
  auto [p, ec] = std::from_chars(seedText.data(), seedText.data() + seedText.size(), seed);
  if (ec != std::errc() || p != seedText.data() + seedText.size()) return false;
  if (colon == std::string::npos) return true;
  return ParseInt(s.substr(colon + 1), seconds) && seconds >= 1 && seconds <= 86400;
}

// Splits at the first lower-case 'x' and takes sides from 64 to 16384. In "800x600x2" the second
// part is "600x2", which ParseInt refuses.
bool ParseSize(const std::string& s, int& w, int& h) {
  size_t x = s.find('x');
  if (x == std::string::npos) return false;
  return ParseInt(s.substr(0, x), w) && ParseInt(s.substr(x + 1), h) && w >= 64 && h >= 64 && w <= 16384 && h <= 16384;
}

// "a,b,,c" -> {"a", "b", "c"}; empty when any name has characters other than
// letters, digits and '_' (names become screenshot file names).
std::vector<std::string> SplitNames(const std::string& s) {
  std::vector<std::string> names;
  size_t start = 0;
  while (start <= s.size()) {
    size_t comma = s.find(',', start);
    // With no comma left the name runs to the end, and start then becomes size + 1, which ends the
    // loop.
    if (comma == std::string::npos) comma = s.size();
    std::string name = s.substr(start, comma - start);
    // One bad character empties the whole list, and the caller treats an empty list as an error.
    // The cast is needed because isalnum is undefined for negative char values, as in UTF-8 text.
    for (char c : name)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return {};
    if (!name.empty()) names.push_back(name);
    start = comma + 1;
  }
  return names;
}

}  // namespace

// Kept by hand apart from the branches of ParseOptions, so a new option needs its line here as
// well.
std::string UsageText() {
  return "usage: dentist [--headless] [--frames N] [--screen WxH] [--data-dir DIR] [--lang ko|en]\n"
         "               [--content-dir DIR] [--screenshot FILE.png] [--demo ui|kit]\n"
         "               [--server http://HOST[:PORT][/PATH]|off]\n"
         "               [--touches FRAME:press|move|release:X:Y,...]   (X, Y from the top-left)\n"
         "               [--autoplay[=PATIENT,...]] [--autoplay-rounds N] [--screenshot-dir DIR]\n"
         "               [--monkey SEED[:SECONDS]] [--fullscreen] [--log-sounds] [--time-start]\n"
         "               [--skip-intro] [--country CC] [--link URL | URL]\n"
         "In a window: click or tap to touch, drag to move a tool, hold to keep it down;\n"
         "F11 toggles full screen (--fullscreen starts in it), Esc leaves it; in a window\n"
         "Esc goes back (closes the popup on top, else the page's back or home button);\n"
         "F12 writes the --screenshot file. --log-sounds logs each sound that starts, and the game\n"
         "pausing and going on, with the second of audio output it happens at.\n"
         "--time-start runs until the main page is first drawn, prints how many\n"
         "milliseconds after the program's start that was, and quits.\n"
         "--server sets the one address every download and service is asked at (kept\n"
         "for later starts; off forgets it); without one the game stays offline.\n"
         "--monkey plays like a small child, at random but replayably from SEED, for\n"
         "SECONDS of game time (60 unless given), then reports the pages and patients reached.\n"
         "--country sets the device's country (two letters; default: the locale's).\n"
         "--link (or the link alone, as a desktop entry passes it) opens the game with\n"
         "one of its own links; links of other schemes are dropped.\n"
         "--skip-intro starts without the intro video; a first start still asks a\n"
         "grown-up for consent.\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
  Options o;
  // A failure carries no options, so whatever was already stored in `o` is dropped.
  auto fail = [](std::string why) { return ParseResult{std::nullopt, std::move(why)}; };
  for (size_t i = 0; i < args.size(); ++i) {
    std::string a = args[i];
    std::string value;
    bool hasInlineValue = false;
    if (size_t eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = a.substr(eq + 1);
      a = a.substr(0, eq);
      hasInlineValue = true;
    }
    // Gives the option's value from after the '=' or else from the next argument, which it steps
    // over by advancing i. The next argument is taken whatever it looks like, even if it starts
    // with "--". False means the list ended first; an inline value may be empty, so branches that
    // need text check for that.
    auto take = [&](std::string& out) {
      if (hasInlineValue) {
        out = value;
        return true;
      }
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    // A switch takes no value, so "--headless=1" matches no branch and ends as an unknown option.
    if (a == "--headless" && !hasInlineValue) {
      o.headless = true;
    } else if (a == "--fullscreen" && !hasInlineValue) {
      o.fullscreen = true;
    } else if (a == "--log-sounds" && !hasInlineValue) {
      o.logSounds = true;
    } else if (a == "--skip-intro" && !hasInlineValue) {
      o.skipIntro = true;
    } else if (a == "--time-start" && !hasInlineValue) {
      o.timeStart = true;
    } else if ((a == "--help" || a == "-h") && !hasInlineValue) {
      o.help = true;
    } else if (a == "--frames") {
      std::string v;
      if (!take(v) || !ParseInt(v, o.frames) || o.frames < 0)
        return fail("--frames needs a whole number of frames, 0 or more");
    } else if (a == "--screen") {
      std::string v;
      if (!take(v) || !ParseSize(v, o.screenWidth, o.screenHeight))
        return fail("--screen needs a size such as 1920x1080");
    } else if (a == "--data-dir") {
      if (!take(o.dataDir) || o.dataDir.empty()) return fail("--data-dir needs a folder");
    } else if (a == "--content-dir") {
      if (!take(o.contentDir) || o.contentDir.empty()) return fail("--content-dir needs a folder");
    } else if (a == "--server") {
      std::string v;
      if (!take(v)) return fail("--server needs an address such as http://127.0.0.1:8080, or off");
      if (v == "off") {
        // Assigning "" still gives the optional a value, which keeps "off" apart from an option
        // that was never given.
        o.server = "";
      } else if (std::optional<std::string> base = game::ServerAddress::Normalise(v)) {
        o.server = *base;
      } else {
        return fail(
            "--server needs an http or https address such as http://127.0.0.1:8080 (no user, query or spaces), or off");
      }
    } else if (a == "--country") {
      if (!take(o.country) || o.country.size() != 2 || !std::isalpha(static_cast<unsigned char>(o.country[0])) ||
          !std::isalpha(static_cast<unsigned char>(o.country[1])))
        return fail("--country takes a two-letter country code (KR, US, ...)");
    } else if (a == "--lang") {
      if (!take(o.lang) || (o.lang != "ko" && o.lang != "en")) return fail("--lang must be ko or en");
    } else if (a == "--screenshot") {
      if (!take(o.screenshot) || o.screenshot.empty()) return fail("--screenshot needs a file name");
    } else if (a == "--touches") {
      std::string v;
      if (!take(v) || !ParseTouches(v, o.touches))
        return fail("--touches needs FRAME:press|move|release:X:Y items separated by commas");
    } else if (a == "--autoplay") {
      o.autoplay = true;
      // The names are read only after '='. Taking the next argument would make a plain
      // "--autoplay" swallow the option behind it.
      if (hasInlineValue) {
        o.autoplayPatients = SplitNames(value);
        if (o.autoplayPatients.empty()) return fail("--autoplay= needs patient names separated by commas");
      }
    } else if (a == "--autoplay-rounds") {
      std::string v;
      if (!take(v) || !ParseInt(v, o.autoplayRounds) || o.autoplayRounds < 1)
        return fail("--autoplay-rounds needs a whole number of rounds, 1 or more");
    } else if (a == "--monkey") {
      std::string v;
      o.monkey = true;
      if (!take(v) || !ParseMonkey(v, o.monkeySeed, o.monkeySeconds))
        return fail("--monkey needs a seed and, after a colon, the seconds of play (1 to 86400), such as 7:120");
    } else if (a == "--screenshot-dir") {
      if (!take(o.screenshotDir) || o.screenshotDir.empty()) return fail("--screenshot-dir needs a folder");
    } else if (a == "--demo") {
      if (!take(o.demo) || (o.demo != "ui" && o.demo != "kit")) return fail("--demo must be ui or kit");
    } else if (a == "--link") {
      if (!take(o.link) || !kytheon::util::KyNativeManager::IsValidURL(o.link))
        return fail("--link needs a link such as kydentist://open (no spaces)");
    } else if (a.rfind("-", 0) != 0 && kytheon::util::KyNativeManager::IsValidURL(a)) {
      // A desktop entry's "dentist %u": the link alone.
      if (!o.link.empty()) return fail("the game is opened with one link at a time");
      o.link = a;
    } else {
      // Names the argument as it was typed, since `a` may have lost its "=value" part.
      return fail("unknown option '" + args[i] + "'");
    }
  }
  if (!o.screenshotDir.empty() && !o.autoplay) return fail("--screenshot-dir goes with --autoplay");
  // Compares with the default, so an explicit 1 passes without --autoplay.
  if (o.autoplayRounds != 1 && !o.autoplay) return fail("--autoplay-rounds goes with --autoplay");
  if (o.autoplay && !o.demo.empty()) return fail("--autoplay plays the game, not a demo");
  // frames is -1 unless --frames was given, so even "--frames 0" counts as a clash here.
  if (o.timeStart && (o.autoplay || o.monkey || !o.demo.empty() || o.frames >= 0))
    return fail("--time-start runs the game alone until its main page shows");
  if (o.monkey && (o.autoplay || !o.demo.empty()))
    return fail("--monkey plays the game alone, without --autoplay or a demo");
  return {o, ""};
}

}  // namespace app
