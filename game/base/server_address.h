#pragma once
// ServerAddress: the one base address every outside request of the game is
// built from (content catalogue, video store, log and config services...).
// A parent or a test sets it once (`dentist --server http://127.0.0.1:8080`);
// it is kept in the stored settings for later starts. With none set the game
// makes no request at all and everything that would download says so.
//
//   std::string url = ServerAddress::Url("videos/list.json");
//   if (url.empty()) return;  // no server: stay offline
#include <optional>
#include <string>
#include <string_view>

namespace game {

class ServerAddress {
 public:
  // The stored settings key that keeps the base between starts.
  static constexpr const char* kSettingKey = "server_base";

  // The base in its plain form ("http://host[:port][/path]", no trailing
  // slash), or nothing when `base` is not such an address. Only http and
  // https are accepted, with no user or password (they would be stored in
  // the clear), no query or fragment, and no spaces or control characters.
  static std::optional<std::string> Normalise(std::string_view base);

  // Sets the base and writes it to the stored settings; false (nothing
  // changed) when Normalise refuses it.
  static bool Set(std::string_view base);
  // Forgets the base, in memory and in the stored settings.
  static void Clear();
  // Takes the base kept by an earlier start (a damaged value is dropped).
  static void LoadSaved();

  static bool IsSet();
  static const std::string& Base();
  // The address of `path` on the server ("videos/ep1.mp4" or "/videos/ep1.mp4"
  // both give "<base>/videos/ep1.mp4"); empty when no base is set.
  static std::string Url(std::string_view path);

  // Tests: back to no base, without touching the stored settings.
  static void ResetForTests();
};

}  // namespace game
