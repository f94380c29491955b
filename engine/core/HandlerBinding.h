// A call that content binds to a button, toggle, dropdown or trigger: object, component type and handler.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/ValueType.h"

namespace engine {

class GameObject;
template <class T>
class Fields;

struct HandlerBinding {
  Ref<GameObject> target;  // object whose component handles the call
  std::string component;   // component type name on that object, e.g. "UIManager"
  std::string handler;     // handler declared by that type, e.g. "SettingsActive"
  HandlerArg argument;     // constant argument; when unset the caller's value (a toggle's state) is passed

  static void Declare(Fields<HandlerBinding>& f);

  /// Calls the handler; a missing object, component or handler logs once and does nothing.
  void Invoke(const HandlerArg& value = {}) const;
};

/// Invokes every binding in order with the caller's value.
void InvokeAll(const std::vector<HandlerBinding>& bindings, const HandlerArg& value = {});

}  // namespace engine
