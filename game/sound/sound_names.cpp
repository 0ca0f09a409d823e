/*
 * Picks sound names from lists, by index or at random, and keeps the registry of name tables. Bad
 * input to a pick is logged or clamped, not thrown.
 */
#include "game/sound/sound_names.h"

#include <algorithm>
#include <random>

#include "engine/core/log.h"
#include "game/base/random_seed.h"

namespace game {
namespace {

std::mt19937& Random() {
  static std::mt19937 rng(RandomSeed("voice variants"));
  return rng;
}

// Built on first use, because tables register from static initialisers whose order across source
// files is not fixed.
std::vector<SoundNameTable>& Tables() {
  static std::vector<SoundNameTable> tables;
  return tables;
}

constexpr const char* kEmpty = "[Exception] Name list is null or empty";
constexpr const char* kOutOfRange = "[Exception] Name list index out of range";

}  // namespace

std::string SoundNames::GetName(const std::vector<std::string>& names, int index) {
  if (names.empty()) {
    engine::Log::Error(kEmpty);
    return {};
  }
  if (index < 0 || index >= int(names.size())) {
    engine::Log::Error(kOutOfRange);
    return {};
  }
  return names[size_t(index)];
}

std::string SoundNames::GetRandomName(const std::vector<std::string>& names) {
  return GetRandomName(names, 0, int(names.size()));
}

std::string SoundNames::GetRandomName(const std::vector<std::string>& names, int start, int end) {
  if (names.empty()) {
    engine::Log::Error(kEmpty);
    return {};
  }
  const int size = int(names.size());
  // The empty list has already returned, so size - 1 is at least 0 and the clamp bounds are valid.
  start = std::clamp(start, 0, size - 1);
  end = std::clamp(end, start, size);
  if (end <= start) return names[size_t(start)];
  // The distribution includes both ends, hence end - 1. For five names with start 1 and end 9, end
  // becomes 5 and the index falls in 1 to 4.
  std::uniform_int_distribution<int> pick(start, end - 1);
  return names[size_t(pick(Random()))];
}

void SoundNames::SeedRandom(unsigned seed) { Random().seed(seed); }

bool RegisterSoundNameTable(SoundNameTable table) {
  Tables().push_back(table);
  return true;
}

// Sorts a copy, so the result does not depend on registration order.
std::vector<SoundNameTable> RegisteredSoundNameTables() {
  std::vector<SoundNameTable> sorted = Tables();
  std::sort(sorted.begin(), sorted.end(),
            [](const SoundNameTable& a, const SoundNameTable& b) { return a.table < b.table; });
  return sorted;
}

}  // namespace game

DENTIST_REGISTER_SOUND_TABLE(CommonSoundNames, "");
