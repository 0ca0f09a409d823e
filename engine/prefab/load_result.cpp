/*
 * Builds the text of load faults: file, object and field are joined with ": " where present, the
 * message always ends the line, and several faults are separated by newlines without a trailing
 * one.
 */
#include "engine/prefab/load_result.h"

namespace engine {

std::string Fault::ToString() const {
  std::string s = file;
  if (!object.empty()) s += (s.empty() ? "" : ": ") + std::string("object '") + object + "'";
  if (!field.empty()) s += (s.empty() ? "" : ": ") + std::string("field '") + field + "'";
  s += (s.empty() ? "" : ": ") + message;
  return s;
}

LoadError LoadError::Of(std::string file, std::string message) {
  return LoadError({Fault{std::move(file), {}, {}, std::move(message)}});
}

std::string LoadError::message() const {
  std::string s;
  for (const Fault& f : faults_) {
    if (!s.empty()) s += '\n';
    s += f.ToString();
  }
  return s;
}

}  // namespace engine
