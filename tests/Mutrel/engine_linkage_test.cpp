#include <gtest/gtest.h>

#include "tests/Mutrel/elf_needed.h"

namespace {

TEST(EngineLinkage, MutrelNeedsOnlyQtCore) { vtest::ExpectNeedsOnly("libMutrel.so", {"libQt6Core"}); }

}  // namespace
