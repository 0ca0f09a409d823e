/*
 * Keeps typed settings in a map and mirrors them to one JSON file. Open replaces the process-wide
 * store and loads it; Get hands out that store, or makes a memory-only one. Each entry is written
 * with its type beside its value, which tells Load which alternative of the variant to rebuild.
 * Setters change the map alone, so nothing reaches the disk before Save.
 */
#include "engine/core/stored_settings.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/files.h"
#include "engine/core/log.h"

namespace engine {
namespace {
// A function-local static is constructed on first use, whatever the order of static initialization
// elsewhere. The pointer stays null until Open or Get fills it.
std::unique_ptr<StoredSettings>& Slot() {
  static std::unique_ptr<StoredSettings> s;
  return s;
}
constexpr const char* kFileName = "settings.json";

// A stored whole number: an integer of the int range (a bigger one or a
// fraction is not one the game wrote).
int IntValue(const nlohmann::json& v, const std::string& key) {
  if (v.is_number_integer()) {
    // Unsigned and signed values are compared in their own 64-bit types before narrowing:
    // 3000000000 parses as unsigned and is refused against 2147483647, while -5 takes the signed
    // branch.
    const bool fits = v.is_number_unsigned() ? v.get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max())
                                             : v.get<int64_t>() >= std::numeric_limits<int>::min() &&
                                                   v.get<int64_t>() <= std::numeric_limits<int>::max();
    if (fits) return v.get<int>();
  }
  throw std::runtime_error("the value of '" + key + "' is not a whole number");
}

// A stored float: a number that is finite as a float.
float FloatValue(const nlohmann::json& v, const std::string& key) {
  if (v.is_number()) {
    const double d = v.get<double>();
    // The range is tested on the double: 1e39 is finite there but beyond the float maximum of
    // about 3.4e38. A whole number such as 2 passes too.
    if (std::isfinite(d) && std::abs(d) <= std::numeric_limits<float>::max()) return float(d);
  }
  throw std::runtime_error("the value of '" + key + "' is not a finite number");
}
}  // namespace

std::string StoredSettings::FileIn(const std::string& dataDir) { return dataDir + "/" + kFileName; }

void StoredSettings::Open(const std::string& dataDir) {
  // An empty folder gives an empty path, which means memory only. Replacing the store drops
  // unsaved changes and ends the references Get gave out earlier.
  Slot() = std::make_unique<StoredSettings>(dataDir.empty() ? "" : FileIn(dataDir));
  Slot()->Load();
}

StoredSettings& StoredSettings::Get() {
  if (!Slot()) Slot() = std::make_unique<StoredSettings>("");
  return *Slot();
}

StoredSettings::StoredSettings(std::string path) : path_(std::move(path)) {}

void StoredSettings::Load() {
  values_.clear();
  if (path_.empty()) return;
  std::error_code ec;
  // With an error_code this doesn't throw; a path that can't be queried counts as absent and the
  // store stays empty.
  if (!std::filesystem::exists(path_, ec)) return;  // first start
  std::optional<std::string> text = ReadFile(path_);
  // A folder under this name is treated like an unreadable file and ends in the catch below.
  if (!std::filesystem::is_regular_file(path_, ec)) text.reset();
  try {
    if (!text) throw std::runtime_error("not a readable file");
    auto doc = nlohmann::json::parse(*text);
    if (!doc.is_object()) throw std::runtime_error("not an object");
    for (auto& [key, entry] : doc.items()) {
      // A missing field, or a type that isn't a string, throws here and so marks the file as
      // damaged.
      const auto& type = entry.at("type").get_ref<const std::string&>();
      const auto& v = entry.at("value");
      if (type == "int")
        values_[key] = IntValue(v, key);
      else if (type == "float")
        values_[key] = FloatValue(v, key);
      else if (type == "string")
        values_[key] = v.get<std::string>();
      else
        throw std::runtime_error("unknown type '" + type + "' for key '" + key + "'");
    }
  } catch (const std::exception& e) {
    // One bad entry discards those read before it as well, so the game never runs on half of its
    // settings.
    values_.clear();
    const std::string aside = SetAside(path_);
    if (!aside.empty())
      Log::Error("Stored settings " + path_ + " are damaged (" + e.what() + "); moved to " + aside +
                 ", starting with defaults");
    else
      Log::Error("Stored settings " + path_ + " are damaged (" + e.what() +
                 ") and could not be set aside; removed, starting with defaults");
  }
}

int StoredSettings::GetInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  // A value of another type isn't converted: after SetFloat stores 1 under a key, GetInt with
  // fallback 7 returns 7.
  if (auto* i = std::get_if<int>(&it->second)) return *i;
  return fallback;
}

float StoredSettings::GetFloat(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* f = std::get_if<float>(&it->second)) return *f;
  return fallback;
}

std::string StoredSettings::GetString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return fallback;
}

void StoredSettings::SetInt(const std::string& key, int value) {
  values_[key] = value;
  dirty_ = true;
}
void StoredSettings::SetFloat(const std::string& key, float value) {
  // The file can't hold infinities or NaN, and one would make the whole file
  // unreadable at the next start.
  if (!std::isfinite(value)) {
    Log::Error("Stored settings: '" + key + "' can't be set to " + std::to_string(value) + "; it keeps its value");
    return;
  }
  values_[key] = value;
  dirty_ = true;
}
void StoredSettings::SetString(const std::string& key, const std::string& value) {
  values_[key] = value;
  dirty_ = true;
}
bool StoredSettings::HasKey(const std::string& key) const { return values_.count(key) != 0; }
// The erase stands first in the || because short-circuiting would skip it once dirty_ is true.
void StoredSettings::DeleteKey(const std::string& key) { dirty_ = values_.erase(key) != 0 || dirty_; }
void StoredSettings::DeleteAll() {
  values_.clear();
  dirty_ = true;
}

bool StoredSettings::Save() {
  if (path_.empty()) return true;
  nlohmann::json doc = nlohmann::json::object();
  for (auto& [key, v] : values_) {
    if (auto* i = std::get_if<int>(&v))
      doc[key] = {{"type", "int"}, {"value", *i}};
    else if (auto* f = std::get_if<float>(&v))
      doc[key] = {{"type", "float"}, {"value", *f}};
    else
      doc[key] = {{"type", "string"}, {"value", std::get<std::string>(v)}};
  }
  // After a failed write the values are still in memory, so Save can be called again.
  if (!WriteFileAtomic(path_, doc.dump(2))) return false;
  dirty_ = false;
  return true;
}

}  // namespace engine
