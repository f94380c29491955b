// The kinds of step on a level's guidance path.
#pragma once

#include "engine/core/Fields.h"
#include "game/core/GameNamespace.h"

namespace critlets {

enum class PathType { Island = 0, Critlet = 1, Boss = 2 };

}  // namespace critlets

template <>
struct engine::EnumNames<critlets::PathType> {
  static constexpr EnumEntry entries[] = {{"Island", 0}, {"Critlet", 1}, {"Boss", 2}};
};
