// The include check that keeps the subsystem folders in their floors.
#include <gtest/gtest.h>

#include <string>

#include "tests/harness/command_output.h"
#include "tests/harness/file_text.h"
#include "tests/harness/temp_dir.h"

namespace durnax {
namespace {

testing::CommandOutput CheckFloors(const testing::TempDir& tree) {
  return testing::RunCommand(std::string("'") + DURNAX_SOURCE_DIR +
                             "/tests/source/include_floors.sh' '" + tree.path().string() +
                             "' 2>&1");
}

TEST(IncludeFloors, AnIncludeOfAHigherFloorOrOfTheSimulatorBelowTheProgramIsRefused) {
  struct Case {
    const char* file;
    const char* include;
    bool refused;
  };
  const Case cases[] = {
      {"ui/menu.h", "app/durnax.h", true},
      {"platform/pc/machine.h", "store/xms_store.h", true},
      {"link/line_connection.cpp", "sim/open_serial_backend.h", true},
      {"sim/converter.h", "store/xms_store.h", true},
      {"store/xms_store.h", "graphics/graphics_state.h", true},
      {"config/file_selection.cpp", "lists/selection_list.h", false},
      {"app/durnax.cpp", "sim/open_serial_backend.h", false},
      {"sim/wire.h", "platform/pc/clock.h", false},
      {"trace/pc_timer.cpp", "trace/trace_ring.h", false},
      // Floors side by side: the editors and the traces on the link, the views and the
      // diagram on the traces; the views stand on the editors as well.
      {"editors/editor_context.h", "trace/trace_context.h", true},
      {"trace/trace_files.cpp", "editors/parameter_file.h", true},
      {"diagram/diagram_context.h", "views/view_context.h", true},
      {"views/view_context.h", "trace/trace_context.h", false},
      {"views/display_instruments.cpp", "editors/parameter_editor.h", false},
  };
  testing::TempDir allowed("floors-allowed"), mixed("floors-mixed");
  for (const Case& c : cases) {
    const std::string text = std::string("#include \"") + c.include + "\"\n";
    testing::WriteFile(mixed / c.file, "#pragma once\n" + text);
    if (!c.refused) testing::WriteFile(allowed / c.file, text);
  }
  const testing::CommandOutput good = CheckFloors(allowed);
  EXPECT_EQ(good.status, 0) << good.output;
  EXPECT_EQ(good.output, "");

  const testing::CommandOutput bad = CheckFloors(mixed);
  EXPECT_EQ(bad.status, 1) << bad.output;
  for (const Case& c : cases) {
    // File, line and the include itself.
    const std::string offence = std::string(c.file) + ":2: ";
    const bool named = bad.output.find(offence) != std::string::npos &&
                       bad.output.find(c.include) != std::string::npos;
    EXPECT_EQ(named, c.refused) << c.file << " " << c.include << "\n" << bad.output;
  }
}

}  // namespace
}  // namespace durnax
