/*
 * Looks up a term's text in a JSON table that is loaded on the first lookup and kept in a static
 * optional. GetTermTranslation() tries the contents language, then English, then falls back to the
 * term itself.
 */
#include "game/services/ky_localization.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "game/services/ky_language_manager.h"

namespace kytheon::util {
namespace {
std::optional<nlohmann::json>& TermTable() {
  static std::optional<nlohmann::json> table;
  return table;
}

const nlohmann::json& LoadedTermTable() {
  std::optional<nlohmann::json>& table = TermTable();
  if (table) return *table;
  std::string error;
  auto asset = std::static_pointer_cast<engine::TextAsset>(
      engine::Resources::LoadAny("text", KyLocalization::kTable, typeid(engine::TextAsset), &error).ptr);
  // Parsing is told not to throw: damaged text gives a discarded value, which fails the object
  // check below just as the null of a missing asset does.
  nlohmann::json doc = asset ? nlohmann::json::parse(asset->text, nullptr, false) : nlohmann::json();
  if (!doc.is_object()) {
    engine::Log::Error(std::string("No kit texts ") + KyLocalization::kTable + (asset ? " (damaged)" : "") +
                       "; terms show as they are");
    // The empty object is cached like a real table, so later lookups neither load nor log again.
    doc = nlohmann::json::object();
  }
  table = std::move(doc);
  return *table;
}
}  // namespace

std::string KyLocalization::GetTermTranslation(const std::string& term) {
  const nlohmann::json& table = LoadedTermTable();
  auto entry = table.find(term);
  if (entry == table.end() || !entry->is_object()) return term;
  const std::string code = KyLanguageManager::GetLanguageCode(KyLanguageManager::ContentsLanguage());
  // With Korean contents, a term that has only "en" shows its English text. An empty string counts
  // as a translation and is returned.
  for (const std::string& lang : {code, std::string("en")}) {
    auto text = entry->find(lang);
    if (text != entry->end() && text->is_string()) return text->get<std::string>();
  }
  return term;
}

void KyLocalization::ResetForTests() { TermTable().reset(); }

}  // namespace kytheon::util
