#pragma once
// Handles to engine objects. Every scene object and component is registered in
// one table of slots; a Ref<T> names a slot and its generation, so it reads as
// empty as soon as its target has been destroyed.
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace engine {

struct ObjectHandle {
  uint32_t slot = 0;  // 0 names nothing
  uint32_t generation = 0;
  bool operator==(const ObjectHandle&) const = default;
};

// Base of everything a Ref can name. Not copyable: identity is the point.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectHandle handle() const { return handle_; }
  // A number unique to this object for the run (never reused).
  uint64_t instanceId() const { return instanceId_; }

  // The object a handle names, or nullptr once it is destroyed.
  static Object* Resolve(ObjectHandle h);

 private:
  ObjectHandle handle_;
  uint64_t instanceId_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : handle_(target ? static_cast<const Object*>(target)->handle() : ObjectHandle{}) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : handle_(other.handle()) {}

  // The target, or nullptr when it was destroyed or never set.
  T* get() const { return static_cast<T*>(Object::Resolve(handle_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool alive() const { return get() != nullptr; }
  void reset() { handle_ = {}; }

  ObjectHandle handle() const { return handle_; }
  bool operator==(const Ref& o) const { return handle_ == o.handle_; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  ObjectHandle handle_;
};

// The demangled C++ name of T ("game::GameMgr").
std::string DemangledName(const char* mangled);
template <class T>
std::string TypeNameOf() {
  return DemangledName(typeid(T).name());
}

}  // namespace engine
