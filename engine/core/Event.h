// Multicast event list: handlers may join or leave while the event is being raised.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

struct EventToken {
  uint64_t id = 0;  // 0: not subscribed
};

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  /// Joins the list; a handler added while the event is raised is called from the next raise on.
  EventToken Add(Handler handler) { return Insert(std::move(handler), Ref<Object>(), false); }
  /// Joins on behalf of an owner: the handler is skipped and dropped once the owner is destroyed.
  EventToken Add(Object& owner, Handler handler) { return Insert(std::move(handler), Ref<Object>(&owner), true); }
  /// Leaves the list; a handler removed while the event is raised is not called afterwards.
  void Remove(EventToken token) {
    if (token.id == 0 || !list) return;
    auto next = std::make_shared<List>();
    for (const auto& entry : *list) {
      if (entry->id == token.id) {
        entry->removed = true;
      } else {
        next->push_back(entry);
      }
    }
    list = std::move(next);
  }
  void Clear() {
    if (list) {
      for (const auto& entry : *list) entry->removed = true;
    }
    list.reset();
  }

  [[nodiscard]] bool HasSubscribers() const {
    if (!list) return false;
    for (const auto& entry : *list) {
      if (entry->Live()) return true;
    }
    return false;
  }

  void Raise(Args... args) const {
    if (!list) return;
    const std::shared_ptr<const List> snapshot = list;  // the list is replaced, never changed in place
    for (const auto& entry : *snapshot) {
      if (entry->Live()) entry->handler(args...);
    }
  }

 private:
  struct Entry {
    uint64_t id = 0;
    Handler handler;
    Ref<Object> owner;     // checked when hasOwner
    bool hasOwner = false;
    bool removed = false;
    [[nodiscard]] bool Live() const { return !removed && (!hasOwner || owner.Get() != nullptr); }
  };
  using List = std::vector<std::shared_ptr<Entry>>;

  EventToken Insert(Handler handler, Ref<Object> owner, bool hasOwner) {
    auto entry = std::make_shared<Entry>();
    entry->id = nextId++;
    entry->handler = std::move(handler);
    entry->owner = owner;
    entry->hasOwner = hasOwner;
    auto next = std::make_shared<List>();
    if (list) {
      for (const auto& e : *list) {
        if (e->Live()) next->push_back(e);
      }
    }
    next->push_back(entry);
    list = std::move(next);
    return EventToken{entry->id};
  }

  std::shared_ptr<List> list;  // replaced on every change so a raise in progress keeps its snapshot
  uint64_t nextId = 1;
};

}  // namespace engine
