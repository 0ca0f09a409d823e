/*
 * Answers configuration reads and passes on analytics events through two replaceable functions,
 * each with a fallback for when none is installed.
 */
#include "game/ads/ads_kit.h"

#include "engine/core/log.h"

namespace game {
namespace {

// Held inside a function so that it exists at the first call, even one made during static
// initialisation.
AdsKit::Reader& TheReader() {
  static AdsKit::Reader reader;
  return reader;
}

AdsKit::EventSink& TheSink() {
  static AdsKit::EventSink sink;
  return sink;
}

}  // namespace

std::string AdsKit::DefaultValue(const std::string& key) {
  if (key == kAdEnvironment) return "prod";
  // The promotion shown until the remote configuration says otherwise.
  if (key == kCrmValue) return "1#dinosaur#https://www.example.org/kytheon/apps/dinosaur";
  return "";
}

std::string AdsKit::GetString(const std::string& key) {
  // Only nullopt falls back to the default; an empty string from the reader is returned as it is.
  if (const Reader& r = TheReader())
    if (std::optional<std::string> v = r(key)) return *v;
  return DefaultValue(key);
}

void AdsKit::SetReader(Reader reader) { TheReader() = std::move(reader); }

void AdsKit::LogEvent(const std::string& name, const EventParams& params) {
  // An installed sink (the kit's analytics) writes the line itself.
  if (const EventSink& s = TheSink()) return s(name, params);
  std::string line = "Analytics event: " + name;
  // The map is sorted, so parameters appear in key order, as in "name a=1 b=2".
  for (const auto& [k, v] : params) line += " " + k + "=" + v;
  engine::Log::Info(line);
}

void AdsKit::SetEventSink(EventSink sink) { TheSink() = std::move(sink); }

}  // namespace game
