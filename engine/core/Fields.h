// Field declarations: each component, data asset or record declares its fields once here.
//
//   static void Declare(Fields<Critlet>& f) {
//     f.Add("critletID", &Critlet::critletID).Required();
//     f.Add("respawnTime", &EnemySpawn::respawnTime).Range(0, 3600);
//     f.Handler("StartFight", &UIManager::StartFight);
//   }
#pragma once

#include <concepts>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Ref.h"
#include "engine/core/ValueType.h"
#include "engine/math/Color.h"

namespace engine {

class Transform;

/// The first object, or component on it, that `accepts` takes: the object itself, else its components in order.
Object* FindOnObject(GameObject& object, bool (*accepts)(const Object*));

/// Specialise to give an enum its content names: `template <> struct EnumNames<Rarity> { static constexpr EnumEntry entries[] = {...}; };`
template <class E>
struct EnumNames;

// Declared ahead of its definition because the concept and the record traits below name it.
template <class T>
class Fields;

// Holds when T has a static Declare that takes Fields<T>&. The traits for classes use it to tell
// records from other class types.
template <class T>
concept DeclaresFields = requires(Fields<T>& f) { T::Declare(f); };

// Left without a definition on purpose: a field whose type has no specialisation below fails to
// compile instead of getting an empty descriptor.
template <class M>
struct ValueTraits;

// Gives one shared descriptor per type. It is built on first use and lives until the program ends,
// so FieldInfo and list descriptors can keep plain pointers to it.
template <class M>
const ValueType& ValueTypeOf() {
  static const ValueType type = ValueTraits<M>::Make();
  return type;
}

namespace detail {
// Fills in what every kind has in common; the specialisations then add their own callbacks.
// Copying goes through M's assignment operator, so both pointers must address living M objects,
// not raw memory.
template <class M>
ValueType Basic(ValueKind kind, const char* name) {
  ValueType type;
  type.kind = kind;
  type.cppName = name;
  type.copy = [](void* dst, const void* src) { *static_cast<M*>(dst) = *static_cast<const M*>(src); };
  return type;
}
}  // namespace detail

// clang-format off
template <> struct ValueTraits<bool> { static ValueType Make() { return detail::Basic<bool>(ValueKind::Bool, "bool"); } };
template <> struct ValueTraits<int> { static ValueType Make() { return detail::Basic<int>(ValueKind::Int, "int"); } };
template <> struct ValueTraits<float> { static ValueType Make() { return detail::Basic<float>(ValueKind::Float, "float"); } };
template <> struct ValueTraits<double> { static ValueType Make() { return detail::Basic<double>(ValueKind::Double, "double"); } };
template <> struct ValueTraits<std::string> { static ValueType Make() { return detail::Basic<std::string>(ValueKind::String, "string"); } };
template <> struct ValueTraits<glm::vec2> { static ValueType Make() { return detail::Basic<glm::vec2>(ValueKind::Vector2, "vec2"); } };
template <> struct ValueTraits<glm::vec3> { static ValueType Make() { return detail::Basic<glm::vec3>(ValueKind::Vector3, "vec3"); } };
template <> struct ValueTraits<glm::quat> { static ValueType Make() { return detail::Basic<glm::quat>(ValueKind::Quaternion, "quat"); } };
template <> struct ValueTraits<Color> { static ValueType Make() { return detail::Basic<Color>(ValueKind::Color, "Color"); } };
template <> struct ValueTraits<SpriteId> { static ValueType Make() { return detail::Basic<SpriteId>(ValueKind::Sprite, "SpriteId"); } };
template <> struct ValueTraits<SoundId> { static ValueType Make() { return detail::Basic<SoundId>(ValueKind::Sound, "SoundId"); } };
template <> struct ValueTraits<Template> { static ValueType Make() { return detail::Basic<Template>(ValueKind::Template, "Template"); } };
template <> struct ValueTraits<HandlerArg> { static ValueType Make() { return detail::Basic<HandlerArg>(ValueKind::Scalar, "HandlerArg"); } };
// clang-format on

template <class E>
  requires std::is_enum_v<E>
struct ValueTraits<E> {
  // Needs an EnumNames<E> specialisation with its entries array; an enum without one does not
  // compile as a field. Values travel as int whatever the enum's underlying type.
  static ValueType Make() {
    ValueType type = detail::Basic<E>(ValueKind::Enum, "enum");
    type.enumEntries = EnumNames<E>::entries;
    type.enumCount = std::size(EnumNames<E>::entries);
    type.enumGet = [](const void* v) { return static_cast<int>(*static_cast<const E*>(v)); };
    type.enumSet = [](void* v, int value) { *static_cast<E*>(v) = static_cast<E>(value); };
    return type;
  }
};

template <class T>
struct ValueTraits<Ref<T>> {
  static ValueType Make() {
    ValueType type = detail::Basic<Ref<T>>(ValueKind::Ref, "Ref");
    type.refGet = [](const void* v) -> Object* { return static_cast<const Ref<T>*>(v)->Get(); };
    // A target that is not a T turns into null in the cast, so the reference ends up empty rather
    // than wrongly typed. refAccepts lets a caller tell the two cases apart beforehand.
    type.refSet = [](void* v, Object* target) { *static_cast<Ref<T>*>(v) = Ref<T>(dynamic_cast<T*>(target)); };
    type.refAccepts = [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; };
    // The inner lambda captures nothing, which is what lets it convert to the plain function
    // pointer FindOnObject takes.
    type.refOnObject = [](GameObject& object) { return FindOnObject(object, [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; }); };
    type.refTargetName = T::TypeName;
    return type;
  }
};

template <class T>
struct ValueTraits<AssetRef<T>> {
  static ValueType Make() {
    ValueType type = detail::Basic<AssetRef<T>>(ValueKind::Asset, "AssetRef");
    type.assetTypeName = T::TypeName;
    // Null is accepted and clears the reference. An asset of another type returns false and leaves
    // the old value in place.
    type.assetSet = [](void* v, DataAsset* asset) {
      T* typed = dynamic_cast<T*>(asset);
      if (asset && !typed) return false;
      static_cast<AssetRef<T>*>(v)->asset = typed;
      return true;
    };
    type.assetGet = [](const void* v) -> DataAsset* { return static_cast<const AssetRef<T>*>(v)->asset; };
    return type;
  }
};

template <class E>
struct ValueTraits<std::vector<E>> {
  static ValueType Make() {
    ValueType type = detail::Basic<std::vector<E>>(ValueKind::List, "list");
    // Descriptors nest through this pointer: a vector of vectors of int gives List, whose element
    // is List, whose element is Int.
    type.element = &ValueTypeOf<E>();
    type.listSize = [](const void* v) { return static_cast<const std::vector<E>*>(v)->size(); };
    type.listResize = [](void* v, std::size_t n) { static_cast<std::vector<E>*>(v)->resize(n); };
    // The address points into the vector's storage, so it holds only until the next resize, and
    // the index must be below listSize.
    type.listAt = [](void* v, std::size_t i) -> void* { return &(*static_cast<std::vector<E>*>(v))[i]; };
    return type;
  }
};

template <class R>
  requires(std::is_class_v<R> && DeclaresFields<R>)
struct ValueTraits<R> {
  // Runs the record's Declare once and keeps the result for later calls. The builder gets no
  // handler list, so a record that declares a handler trips the assertion in Push.
  static const FieldList& RecordFields() {
    static const FieldList fields = [] {
      FieldList list;
      Fields<R> builder(list, nullptr);
      R::Declare(builder);
      return list;
    }();
    return fields;
  }
  static ValueType Make() {
    ValueType type = detail::Basic<R>(ValueKind::Record, "record");
    // Stores the function, not its result, so describing a record does not run its Declare. That
    // lets a record hold a list of its own type: building its fields asks for its own descriptor,
    // which is finished without entering RecordFields again.
    type.recordFields = &RecordFields;
    return type;
  }
};

namespace detail {
// Turns the passed argument into the handler's parameter type. An exact match wins; otherwise
// numbers and bools convert among themselves, and whatever is left gives a default value. For an
// int handler, 2.7f arrives as 2, true as 1 and a string as 0; a string handler given the int 5
// receives an empty string.
template <class A>
A HandlerArgAs(const HandlerArg& arg) {
  using V = std::remove_cvref_t<A>;
  if (const V* value = std::get_if<V>(&arg)) return *value;
  if constexpr (std::is_arithmetic_v<V>) {
    if (const bool* b = std::get_if<bool>(&arg)) return static_cast<V>(*b);
    if (const int* i = std::get_if<int>(&arg)) return static_cast<V>(*i);
    if (const float* f = std::get_if<float>(&arg)) return static_cast<V>(*f);
  }
  return V{};
}
// Strips const and reference first, so a handler taking const std::string& counts as String. Other
// parameter types stop the build with the message below.
template <class A>
constexpr HandlerArgKind ArgKindOf() {
  using V = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<V, bool>) return HandlerArgKind::Bool;
  else if constexpr (std::is_same_v<V, int>) return HandlerArgKind::Int;
  else if constexpr (std::is_same_v<V, float>) return HandlerArgKind::Float;
  else {
    static_assert(std::is_same_v<V, std::string>, "a handler takes nothing, a bool, an int, a float or a string");
    return HandlerArgKind::String;
  }
}
}  // namespace detail

/// Builder handed to `T::Declare`.
template <class T>
class Fields {
 public:
  // Keeps a reference and a pointer to the caller's lists, which must outlive the builder. A null
  // handlerList means the declaring type may not have handlers.
  Fields(FieldList& fieldList, HandlerList* handlerList) : fields(fieldList), handlers(handlerList) {}

  template <class M>
  Fields& Add(std::string name, M T::*member) {
    FieldInfo info;
    info.name = std::move(name);
    info.type = &ValueTypeOf<M>();
    // Only the member pointer is captured, so one FieldInfo serves every instance. The owner must
    // be the address of the T itself: a cast from void* makes no adjustment for base classes.
    info.address = [member](void* owner) -> void* { return &(static_cast<T*>(owner)->*member); };
    fields.push_back(std::move(info));
    return *this;
  }

  /// The field added last must be set in content.
  Fields& Required() {
    // Changes the last entry of the list, so an Add must come before it in the chain. Handlers go
    // to a separate list, so a Handler call in between does not change which field is meant.
    fields.back().required = true;
    return *this;
  }

  /// The number field added last (or each number of its list) must lie from `minimum` to `maximum`;
  /// content outside is a mistake that names the field.
  Fields& Range(double minimum, double maximum) {
    // Only records the bounds for whoever reads the FieldInfo; no value is compared here. Like
    // Required, it needs an earlier Add.
    fields.back().ranged = true;
    fields.back().minimum = minimum;
    fields.back().maximum = maximum;
    return *this;
  }

  // Overload for methods without a parameter: the kind is None and the argument passed at the call
  // is ignored.
  Fields& Handler(std::string name, void (T::*method)()) {
    Push(std::move(name), HandlerArgKind::None, [method](void* owner, const HandlerArg&) { (static_cast<T*>(owner)->*method)(); });
    return *this;
  }
  template <class A>
  Fields& Handler(std::string name, void (T::*method)(A)) {
    // The kind is fixed when the handler is declared, while conversion happens at each call, so
    // the stored function accepts a HandlerArg holding another type than A.
    Push(std::move(name), detail::ArgKindOf<A>(), [method](void* owner, const HandlerArg& arg) {
      (static_cast<T*>(owner)->*method)(detail::HandlerArgAs<A>(arg));
    });
    return *this;
  }

 private:
  // Both Handler overloads end here, with the method's type already hidden behind a void* owner,
  // so handlers of different classes fit the same list type.
  void Push(std::string name, HandlerArgKind kind, std::function<void(void*, const HandlerArg&)> call) {
    CRITLETS_ASSERT(handlers != nullptr, "handlers can be declared on components only");
    handlers->push_back(HandlerInfo{std::move(name), kind, std::move(call)});
  }

  FieldList& fields;
  HandlerList* handlers;
};

}  // namespace engine
