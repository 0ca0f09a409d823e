#pragma once
// The message bus. Pages, tools, patient controllers and managers register
// handlers under an event name and raise names with up to three typed
// arguments; a sender never knows who listens.
//
//   Msg::Add("BeginStep", Callback(this, &PatientBase::BeginStep), this);
//   Msg::Send("BeginStep", 2);
//
// Every registration is bound to an owner component. At each send, a
// registration whose owner is gone is dropped, one whose owner's object is
// inactive in the hierarchy is skipped (and kept), and the rest are called at
// once, in registration order. Main thread only; the bus has no lock.
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

namespace detail {

// One address per type: cheap identity for signatures and method types.
template <class T>
struct TypeTag {
  static constexpr char tag = 0;
};
template <class T>
constexpr const void* TagOf() {
  return &TypeTag<T>::tag;
}

// Who a handler calls, for equality: the target object and the method
// (member-pointer bytes and type), or the function, or a lambda's own id.
struct CallbackKey {
  const void* target = nullptr;
  const void* methodType = nullptr;
  std::array<unsigned char, 2 * sizeof(void*)> method{};
  uint64_t lambdaId = 0;
  bool operator==(const CallbackKey&) const = default;
};
uint64_t NextLambdaId();

template <class M>
std::array<unsigned char, 2 * sizeof(void*)> MethodBytes(M m) {
  static_assert(sizeof(M) <= 2 * sizeof(void*), "unexpected member-pointer size");
  std::array<unsigned char, 2 * sizeof(void*)> out{};
  std::memcpy(out.data(), &m, sizeof(M));
  return out;
}

// A handler parameter P fits an argument type A when it is A taken by value or
// by const reference.
template <class P, class A>
constexpr bool kParamFits = std::is_same_v<std::remove_cvref_t<P>, A> &&
                            (!std::is_lvalue_reference_v<P> || std::is_const_v<std::remove_reference_t<P>>);

// The argument types of a lambda or function object with one call operator.
template <class Op>
struct CallOperatorArgs;
template <class C, class R, class... P>
struct CallOperatorArgs<R (C::*)(P...) const> {
  using Tuple = std::tuple<std::remove_cvref_t<P>...>;
};
template <class C, class R, class... P>
struct CallOperatorArgs<R (C::*)(P...)> {
  using Tuple = std::tuple<std::remove_cvref_t<P>...>;
};
template <class F>
using LambdaArgs = typename CallOperatorArgs<decltype(&std::remove_cvref_t<F>::operator())>::Tuple;
template <class F>
concept HasOneCallOperator = requires {
  &std::remove_cvref_t<F>::operator();
};
template <class F, size_t N>
concept LambdaOfArity = HasOneCallOperator<F> && std::tuple_size_v<LambdaArgs<F>>
== N;
// The I-th argument type, void past the last one: the deduction guides below
// name arguments a lambda may not have, and a compiler may form those names
// before it checks the guide's arity (std::tuple_element would then fail hard).
template <class Tuple, size_t I, bool = (I < std::tuple_size_v<Tuple>)>
struct ArgAt {
  using Type = void;
};
template <class Tuple, size_t I>
struct ArgAt<Tuple, I, true> {
  using Type = std::tuple_element_t<I, Tuple>;
};
template <class F, size_t I>
using LambdaArg = typename ArgAt<LambdaArgs<F>, I>::Type;

}  // namespace detail

// A bus handler taking the arguments Args (none, one, two or three of them):
// `Callback<>`, `Callback<T>`, `Callback<T, U>`, `Callback<T, U, V>`.
// Made from a target object and one of its methods, from a free function, or
// from a lambda. Two handlers are equal when they call the same method on the
// same target (or the same function); a lambda handler equals its copies only.
// When the target is an engine object, the handler knows when the target is
// gone, and the bus drops it instead of calling through a dangling pointer.
template <class... Args>
class Callback {
  static_assert(sizeof...(Args) <= 3, "bus handlers take at most three arguments");
  static_assert((std::is_same_v<Args, std::remove_cvref_t<Args>> && ...),
                "name the argument types without const or references");

 public:
  Callback() = default;

  template <class T, class C, class R, class... P>
  requires std::is_base_of_v<C, T> &&(sizeof...(P) == sizeof...(Args)) &&
      (detail::kParamFits<P, Args> && ...) Callback(T* target, R (C::*method)(P...)) {
    C* self = target;
    BindMember(self, method);
  }
  template <class T, class C, class R, class... P>
  requires std::is_base_of_v<C, T> &&(sizeof...(P) == sizeof...(Args)) &&
      (detail::kParamFits<P, Args> && ...) Callback(T* target, R (C::*method)(P...) const) {
    C* self = target;
    BindMember(self, method);
  }
  template <class R, class... P>
  requires(sizeof...(P) == sizeof...(Args)) && (detail::kParamFits<P, Args> && ...) Callback(R (*function)(P...)) {
    if (!function) return;
    fn_ = [function](const Args&... a) { function(a...); };
    key_.methodType = detail::TagOf<R (*)(P...)>();
    key_.method = detail::MethodBytes(function);
  }
  // Any other callable (a lambda, a function object); it gets an id of its own.
  template <class F>
  requires(!std::is_same_v<std::remove_cvref_t<F>, Callback> && !std::is_pointer_v<std::remove_cvref_t<F>> &&
           std::is_invocable_v<const std::remove_cvref_t<F>&, const Args&...>) Callback(F&& f)
      : fn_(std::forward<F>(f)) {
    key_.lambdaId = detail::NextLambdaId();
  }

  explicit operator bool() const { return bool(fn_); }
  void operator()(const Args&... args) const { fn_(args...); }
  // False once a target that is an engine object has been destroyed.
  bool targetAlive() const { return targetHandle_.slot == 0 || engine::Object::Resolve(targetHandle_) != nullptr; }
  bool operator==(const Callback& o) const { return key_ == o.key_; }

 private:
  template <class C, class M>
  void BindMember(C* self, M method) {
    if (!self || !method) return;
    fn_ = [self, method](const Args&... a) { (self->*method)(a...); };
    key_.target = self;
    key_.methodType = detail::TagOf<M>();
    key_.method = detail::MethodBytes(method);
    if constexpr (std::is_base_of_v<engine::Object, C>)
      targetHandle_ = static_cast<const engine::Object*>(self)->handle();
  }

  std::function<void(const Args&...)> fn_;
  detail::CallbackKey key_;
  engine::ObjectHandle targetHandle_;
};

template <class T, class C, class R, class... P>
Callback(T*, R (C::*)(P...)) -> Callback<std::remove_cvref_t<P>...>;
template <class T, class C, class R, class... P>
Callback(T*, R (C::*)(P...) const) -> Callback<std::remove_cvref_t<P>...>;
template <class R, class... P>
Callback(R (*)(P...)) -> Callback<std::remove_cvref_t<P>...>;
template <class F>
requires detail::LambdaOfArity<F, 0> Callback(F&&)
->Callback<>;
template <class F>
requires detail::LambdaOfArity<F, 1> Callback(F&&)
->Callback<detail::LambdaArg<F, 0>>;
template <class F>
requires detail::LambdaOfArity<F, 2> Callback(F&&)
->Callback<detail::LambdaArg<F, 0>, detail::LambdaArg<F, 1>>;
template <class F>
requires detail::LambdaOfArity<F, 3> Callback(F&&)
->Callback<detail::LambdaArg<F, 0>, detail::LambdaArg<F, 1>, detail::LambdaArg<F, 2>>;

// A handler of any of the four types, as a registration keeps it.
class AnyCallback {
 public:
  AnyCallback() = default;
  template <class... Args>
  AnyCallback(Callback<Args...> cb)
      : model_(std::make_shared<Model<Args...>>(std::move(cb))),
        signature_(detail::TagOf<void(Args...)>()),
        signatureName_(&NameOf<Args...>) {}

  // The handler when it takes exactly Args, else nullptr.
  template <class... Args>
  const Callback<Args...>* As() const {
    if (signature_ != detail::TagOf<void(Args...)>()) return nullptr;
    return &static_cast<const Model<Args...>*>(model_.get())->cb;
  }
  template <class... Args>
  bool Is(const Callback<Args...>& cb) const {
    const Callback<Args...>* mine = As<Args...>();
    return mine && *mine == cb;
  }
  bool targetAlive() const { return !model_ || model_->targetAlive(); }
  // "(int, std::string)": the argument types, for error messages.
  std::string signatureName() const { return signatureName_ ? signatureName_() : "()"; }

  template <class... Args>
  static std::string NameOf() {
    std::string s = "(";
    ((s += (s.size() > 1 ? ", " : "") + engine::TypeNameOf<Args>()), ...);
    return s + ")";
  }

 private:
  struct Concept {
    virtual ~Concept() = default;
    virtual bool targetAlive() const = 0;
  };
  template <class... Args>
  struct Model final : Concept {
    explicit Model(Callback<Args...> c) : cb(std::move(c)) {}
    bool targetAlive() const override { return cb.targetAlive(); }
    Callback<Args...> cb;
  };
  std::shared_ptr<const Concept> model_;
  const void* signature_ = nullptr;
  std::string (*signatureName_)() = nullptr;
};

// One registration: the event name (compared exactly), the handler and the
// owner that decides whether the registration is alive and whether it is called.
struct EvtItem {
  std::string evt;
  AnyCallback cb;
  engine::Ref<engine::Component> mono;
};

// Raised by a send when a registration's handler takes other argument types
// than the send passes. The send stops at that registration.
class MsgTypeError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Send passes string literals as std::string, everything else as its decayed type.
template <class A>
using BusArg =
    std::conditional_t<std::is_same_v<std::decay_t<A>, const char*> || std::is_same_v<std::decay_t<A>, char*>,
                       std::string, std::decay_t<A>>;

class Msg {
 public:
  // Appends a registration. Nothing is checked: not the name, not the owner,
  // not whether the same handler is registered already (it then runs twice).
  template <class... Args>
  static void Add(std::string_view name, Callback<Args...> cb, engine::Ref<engine::Component> owner) {
    AddItem(name, AnyCallback(std::move(cb)), owner);
  }
  // A lambda, function object or free function: its argument types are taken from it.
  template <class F>
  requires(!std::is_convertible_v<F, AnyCallback>) && requires(F&& f) { Callback(std::forward<F>(f)); }
  static void Add(std::string_view name, F&& f, engine::Ref<engine::Component> owner) {
    Add(name, Callback(std::forward<F>(f)), owner);
  }
  // Shorthand for a component registering one of its own methods.
  template <class T, class M>
  requires std::is_base_of_v<engine::Component, T> && std::is_member_function_pointer_v<M>
  static void Add(std::string_view name, T* self, M method) {
    Add(name, Callback(self, method), engine::Ref<engine::Component>(self));
  }

  // Removes every registration of `name` whose handler equals `cb`. A null or
  // empty name does nothing.
  template <class... Args>
  static void Remove(std::string_view name, const Callback<Args...>& cb) {
    RemoveItem(
        name,
        [](const void* target, const AnyCallback& any) {
          return any.Is(*static_cast<const Callback<Args...>*>(target));
        },
        &cb);
  }

  // Calls, in registration order, every registration of `name` whose owner is
  // alive and active (see the file comment). An empty name does nothing. A
  // handler taking other argument types raises MsgTypeError there; a handler's
  // exception ends the send and reaches the caller. Handlers registered during
  // the send are first called by the next send.
  template <class... A>
  static void Send(std::string_view name, const A&... args) {
    static_assert(sizeof...(A) <= 3, "a send passes at most three arguments");
    Dispatch<BusArg<A>...>(name, args...);
  }

  // Empties the bus at once.
  static void Cleanup();

  // Live registrations in registration order: all names, or one name.
  static std::vector<EvtItem> evtList();
  static size_t Count();
  static size_t Count(std::string_view name);

 private:
  using MatchFn = bool (*)(const void* ctx, const AnyCallback&);
  using CallFn = void (*)(const void* ctx, const AnyCallback&);

  static void AddItem(std::string_view name, AnyCallback cb, engine::Ref<engine::Component> owner);
  static void RemoveItem(std::string_view name, MatchFn match, const void* ctx);
  // One send: the snapshot walk, calling `call` for every registration due.
  static void Walk(std::string_view name, CallFn call, const void* ctx);
  [[noreturn]] static void ThrowTypeError(std::string_view name, const AnyCallback& cb, const std::string& sent);

  template <class... S>
  struct SendContext {
    std::string_view name;
    std::tuple<const S&...> args;
  };

  template <class... S>
  static void Dispatch(std::string_view name, const S&... args) {
    const SendContext<S...> ctx{name, std::tuple<const S&...>(args...)};
    Walk(
        name,
        [](const void* p, const AnyCallback& any) {
          const auto& c = *static_cast<const SendContext<S...>*>(p);
          const Callback<S...>* cb = any.As<S...>();
          if (!cb) ThrowTypeError(c.name, any, AnyCallback::NameOf<S...>());
          if (*cb) std::apply(*cb, c.args);
        },
        &ctx);
  }
};

}  // namespace game
