// The test programs' precompiled header: the library headers of the rest of the code base and the
// test framework's, which every test source includes.
#pragma once

#include "Precompiled.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
