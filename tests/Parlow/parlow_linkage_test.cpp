#include <gtest/gtest.h>

#include "tests/Mutrel/elf_needed.h"

namespace {

// The language reader takes the INI reader, never the application library.
TEST(EngineLinkage, ParlowNeedsOnlyQtCore) { vtest::ExpectNeedsOnly("libParlow.so", {"libQt6Core"}); }

}  // namespace
