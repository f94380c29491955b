/*
 * Carries out calls that content has bound by name. Invoke resolves the target object, then the
 * component by type name, then the handler in that type's list, and calls it through the stored
 * function. Names are looked up at each call, so a target destroyed in the meantime leads to a
 * warning, not a call.
 */
#include "engine/core/HandlerBinding.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void HandlerBinding::Declare(Fields<HandlerBinding>& f) {
  f.Add("target", &HandlerBinding::target).Required();
  f.Add("component", &HandlerBinding::component).Required();
  f.Add("handler", &HandlerBinding::handler).Required();
  f.Add("argument", &HandlerBinding::argument);
}

void HandlerBinding::Invoke(const HandlerArg& value) const {
  GameObject* object = target.Get();
  if (!object) {
    Log::WarningOnce("binding-target:" + component + "." + handler, "ENGINE",
                     "[HandlerBinding] the object of " + component + "." + handler + " is gone; call skipped");
    return;
  }
  for (const auto& c : object->Components()) {
    if (c->IsDestroyed() || c->Type().name != component) continue;
    const HandlerInfo* info = FindHandler(c->Type().handlers, handler);
    // Only the first live component of that type is considered; without the handler, the search
    // ends and falls through to the warning.
    if (!info) break;
    // A constant set in content wins over the caller's value.
    const HandlerArg& arg = std::holds_alternative<std::monostate>(argument) ? value : argument;
    // toOwner supplies the pointer that the stored call casts back to the declaring class.
    info->call(c->Type().toOwner(c.get()), arg);
    return;
  }
  Log::WarningOnce("binding-handler:" + object->GetName() + component + handler, "ENGINE",
                   "[HandlerBinding] " + object->GetName() + " has no " + component + "." + handler + "; call skipped");
}

void InvokeAll(const std::vector<HandlerBinding>& bindings, const HandlerArg& value) {
  // Copy: a handler may change the list it was called from (a screen rebuilding its buttons).
  const std::vector<HandlerBinding> calls = bindings;
  for (const auto& binding : calls) binding.Invoke(value);
}

}  // namespace engine
