// The shell's tests run the program as main() wires it.
#include <gtest/gtest.h>

#include "shell/program/program_wiring.h"

namespace {

class ProgramWiring : public ::testing::Environment {
public:
    void SetUp() override { WireProgram(); }
};

[[maybe_unused]] ::testing::Environment* const g_wiring = ::testing::AddGlobalTestEnvironment(new ProgramWiring);

}  // namespace
