// The test programs' common headers, compiled once per program.
#pragma once

#include "cmake/pch/Common.h"

#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
