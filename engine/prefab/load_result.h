#pragma once
// What loading content returns instead of throwing: the value, or the list of
// faults found in the document, each naming the file, the object and the field.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// One problem in a content document.
struct Fault {
  std::string file;     // the document ("assets/patients/brotherFinkoPatient.json")
  std::string object;   // object path from the document's root ("BrotherFinkoPatient/Step1"); may be empty
  std::string field;    // "BrotherFinkoCtrl.garbageCount", "rect.pivot"; empty when not about a field
  std::string message;  // what is wrong

  // "file: object 'A/B': field 'T.f': message" (missing parts left out).
  std::string ToString() const;
};

// Every fault of one failed load, in document order.
class LoadError {
 public:
  LoadError() = default;
  explicit LoadError(std::vector<Fault> faults) : faults_(std::move(faults)) {}
  // A fault about the document as a whole.
  static LoadError Of(std::string file, std::string message);

  const std::vector<Fault>& faults() const { return faults_; }
  bool empty() const { return faults_.empty(); }
  // All faults, one per line.
  std::string message() const;

 private:
  std::vector<Fault> faults_;
};

// A value or the error that prevented it.
template <class T>
class LoadResult {
 public:
  LoadResult(T value) : value_(std::move(value)) {}
  LoadResult(LoadError error) : error_(std::move(error)) {}

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  // Only when ok().
  T& value() { return *value_; }
  const T& value() const { return *value_; }
  T* operator->() { return &*value_; }
  const LoadError& error() const { return error_; }

 private:
  std::optional<T> value_;
  LoadError error_;
};

}  // namespace engine
