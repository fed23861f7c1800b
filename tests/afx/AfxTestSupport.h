// Helpers for the framework's tests: the framework's exceptions caught, and the shared
// temporary folder.
#pragma once

#include "platform/afx/afx.h"

#include "tests/support/FrameworkExceptions.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
