/*
 * Builds the program on the base fixture's machine with no arguments and starts up its units,
 * without the main loop.
 */
#include "tests/harness/ui_fixture.h"

#include <string>
#include <vector>

#include "app/program.h"

namespace durnax::testing {

UiFixture::UiFixture(std::uint32_t xmsKb) : ScreenFixture(xmsKb) {
  program_ = std::make_unique<Durnax>(machine(), std::vector<std::string>{});
  StartUpUnits(*program_);
}

UiFixture::~UiFixture() = default;

}  // namespace durnax::testing
