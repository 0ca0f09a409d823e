/*
 * Holds the server's base address in memory and in the stored settings, and joins request paths
 * onto it. Set and LoadSaved both pass their text through Normalise, so the base in memory is
 * either empty, meaning offline, or in plain form. LoadSaved has to run before a base kept by an
 * earlier start takes effect.
 */
#include "game/base/server_address.h"

#include <cctype>

#include "engine/core/log.h"
#include "engine/core/stored_settings.h"

namespace game {
namespace {

std::string& CurrentBase() {
  static std::string base;
  return base;
}

bool IsHostChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-'; }

bool IsPathChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~';
}

}  // namespace

std::optional<std::string> ServerAddress::Normalise(std::string_view base) {
  std::string_view rest;
  std::string scheme;
  if (base.rfind("http://", 0) == 0) {
    scheme = "http://";
  } else if (base.rfind("https://", 0) == 0) {
    scheme = "https://";
  } else {
    return std::nullopt;
  }
  rest = base.substr(scheme.size());
  const size_t slash = rest.find('/');
  std::string_view authority = rest.substr(0, slash);
  std::string_view path = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash);

  std::string_view host = authority;
  // The last colon splits off the port, so "user:pw@host" yields the port "pw@host" and fails the
  // size check, while "user@host" fails later on the '@' in IsHostChar.
  if (size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    std::string_view port = authority.substr(colon + 1);
    // Five digits at most keep value at 99999 or below, so it can't overflow before the range
    // check.
    if (port.empty() || port.size() > 5) return std::nullopt;
    int value = 0;
    for (char c : port) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
      value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) return std::nullopt;
  }
  if (host.empty() || host.front() == '.' || host.front() == '-') return std::nullopt;
  for (char c : host)
    if (!IsHostChar(c)) return std::nullopt;
  for (char c : path)
    if (!IsPathChar(c)) return std::nullopt;
  // A ".." segment could climb out of the base path. A non-empty path begins with '/', so these
  // two tests find such a segment in the middle and at the end.
  if (path.find("/../") != std::string_view::npos || path.ends_with("/..")) return std::nullopt;

  std::string out = scheme + std::string(authority) + std::string(path);
  while (out.back() == '/') out.pop_back();
  return out;
}

bool ServerAddress::Set(std::string_view base) {
  std::optional<std::string> plain = Normalise(base);
  if (!plain) return false;
  CurrentBase() = *plain;
  engine::StoredSettings& settings = engine::StoredSettings::Get();
  settings.SetString(kSettingKey, *plain);
  settings.Save();
  return true;
}

void ServerAddress::Clear() {
  CurrentBase().clear();
  engine::StoredSettings& settings = engine::StoredSettings::Get();
  if (settings.HasKey(kSettingKey)) {
    settings.DeleteKey(kSettingKey);
    settings.Save();
  }
}

void ServerAddress::LoadSaved() {
  const std::string saved = engine::StoredSettings::Get().GetString(kSettingKey);
  if (saved.empty()) {
    CurrentBase().clear();
    return;
  }
  if (std::optional<std::string> plain = Normalise(saved)) {
    CurrentBase() = *plain;
  } else {
    engine::Log::Warning("the saved server address is not one; the game stays offline");
    CurrentBase().clear();
  }
}

bool ServerAddress::IsSet() { return !CurrentBase().empty(); }

const std::string& ServerAddress::Base() { return CurrentBase(); }

std::string ServerAddress::Url(std::string_view path) {
  if (!IsSet()) return {};
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  return CurrentBase() + "/" + std::string(path);
}

void ServerAddress::ResetForTests() { CurrentBase().clear(); }

}  // namespace game
