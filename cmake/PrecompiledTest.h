// The test programs' precompiled header: the common heavy headers and the test framework's, which
// every test source includes. Few tests read JSON themselves, so it stays out.
#pragma once

#include "Precompiled.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
