#pragma once
// Stored key-value settings (integers, floats, texts) kept in one JSON file in
// the persistent data folder. Changes are held in memory until Save(), which
// replaces the file atomically. A damaged file is reported, set aside beside
// the original name, and the game starts with defaults.
#include <map>
#include <string>
#include <variant>

namespace engine {

class StoredSettings {
 public:
  // Opens (and reads) the settings file in `dataDir`.
  static void Open(const std::string& dataDir);
  // The settings file Open(dataDir) reads and writes.
  static std::string FileIn(const std::string& dataDir);
  // The settings in use; an in-memory store when none was opened.
  static StoredSettings& Get();

  int GetInt(const std::string& key, int fallback = 0) const;
  float GetFloat(const std::string& key, float fallback = 0) const;
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Writes the file; false (logged) when it could not be written.
  bool Save();

  const std::string& path() const { return path_; }

  explicit StoredSettings(std::string path);
  void Load();

 private:
  using Value = std::variant<int, float, std::string>;
  std::string path_;  // empty: memory only
  std::map<std::string, Value> values_;
  bool dirty_ = false;
};

}  // namespace engine
