/*
 * Uploads the converter's configuration one table at a time. Each step asks for one kind of
 * definition through RequestDefinitions. When the reply came, it resets its table, selects it in
 * definitionTable and parses the reply's payload into it. ReadConfiguration runs the steps in a
 * fixed order and records in configIncomplete whether all of them got through.
 */
#include "link/config_upload.h"

#include <string_view>

#include "link/converter_queries.h"
#include "link/definition_parser.h"
#include "link/link_context.h"
#include "link/parameter_exchange.h"
#include "link/transactions.h"
#include "protocol/commands.h"
#include "ui/key_input.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace durnax {
namespace {

constexpr std::string_view kIncompleteWarning = "Configuration incomplete - please read it again";

// The reply's payload: bytes 1..receiveLength (the checksum is already dropped).
std::string_view Payload(const LinkContext& d) {
  const int length = d.link.receiveLength;
  const auto& b = d.config.receiveBuffer;
  if (length < 1 || b.empty()) return {};
  // The end is clamped to the buffer: length 5 with a 4-byte buffer gives bytes 1 to 3.
  const std::size_t end = std::min<std::size_t>(static_cast<std::size_t>(length) + 1, b.size());
  return {reinterpret_cast<const char*>(b.data()) + 1, end - 1};
}

// Asks for one definition text under a "Receive Data" box; true when it came.
bool RequestDefinitions(LinkContext& d, std::uint8_t what, std::string_view boxText) {
  OpenMessageBox(d, 40, 15, boxText, "Receive Data", "");
  SetCommand(d, command::kQuery, {what});
  TransactChecked(d, false, "", what);
  CloseWindow(d);
  // The box is closed either way; the result is what TransactChecked left in transactionFailed.
  return !d.link.transactionFailed;
}

}  // namespace

void ReadConfiguration(LinkContext& d) {
  // A true result means the test got no data, so nothing is read.
  if (TestCommunication(d)) {
    NoDataWarning(d);
    return;
  }
  if (!CheckToolVersion(d)) return;
  ReadVersion(d);
  bool complete = !d.link.transactionFailed;
  using Step = void (*)(LinkContext&);
  static constexpr Step kSteps[] = {ReadFormatDefinitions, ReadParameterDefinitions,
                                    ReadVariableDefinitions, ReadErrorDefinitions,
                                    ReadAllParameters};
  for (Step step : kSteps) {
    // A silent link skips the remaining steps, while a single failed step only marks the upload
    // incomplete and the sequence goes on.
    if (d.config.linkSilent) {
      complete = false;
      break;
    }
    step(d);
    if (d.link.transactionFailed) complete = false;
  }
  d.config.configIncomplete = !complete;
  // Counted whether or not the upload completed.
  ++d.config.tableLoads;
  DrawHeaderLine(d);
  if (!complete) ShowWarning(d, kIncompleteWarning, false);
}

void ReadFormatDefinitions(LinkContext& d) {
  if (!RequestDefinitions(d, command::kFormatDefinitions, "Format Definition")) return;
  // Resetting only after the reply came keeps the old table when the request fails.
  ResetFormatDefs(d.config);
  d.link.definitionTable = kFormatTable;
  ParseDefinitions(d.config, d.link, Payload(d));
  ApplyFormatDefaults(d.config);
}

void ReadParameterDefinitions(LinkContext& d) {
  if (!RequestDefinitions(d, command::kParameterDefinitions, "Parameter Definition")) return;
  ResetParameterDefs(d.config);
  d.link.definitionTable = kParameterTable;
  ParseDefinitions(d.config, d.link, Payload(d));
}

void ReadVariableDefinitions(LinkContext& d) {
  if (!RequestDefinitions(d, command::kVariableDefinitions, "Variable_Definition")) return;
  // Copied before the reset so that KeepDisplaySettings can match names against the old table.
  const std::array<VariableDef, Configuration::kVariables> old = d.config.variableDefs;
  ResetVariableDefs(d.config);
  d.link.definitionTable = kVariableTable;
  ParseDefinitions(d.config, d.link, Payload(d));
  SortVariables(d.config);
  KeepDisplaySettings(d.config, old);
}

void KeepDisplaySettings(Configuration& c,
                         const std::array<VariableDef, Configuration::kVariables>& old) {
  // Entry 0 is skipped in both tables. Unnamed entries also take format defaults; without a match,
  // the instrument and fast-sending fields keep what the parse set.
  for (int i = 1; i < Configuration::kVariables; ++i) {
    VariableDef& v = c.variableDefs[i];
    const VariableDef* match = nullptr;
    if (!v.name.empty()) {
      for (int j = 1; j < Configuration::kVariables && !match; ++j)
        if (old[j].name == v.name) match = &old[j];
    }
    if (match) {
      v.scaleMin = match->scaleMin;
      v.scaleMax = match->scaleMax;
      v.scaleStep = match->scaleStep;
      v.instrA = match->instrA;
      v.instrD = match->instrD;
      v.instrB = match->instrB;
      v.sendFast = match->sendFast;
    } else {
      const FormatDef& f = c.formatDefs[v.formatIndex];
      v.scaleMin = Real6::FromDouble(0.0);
      // For example, a new variable's scale runs from 0 to its format's default maximum, in the
      // format's default step.
      v.scaleMax = f.defaultScaleMax;
      v.scaleStep = f.defaultStep;
    }
  }
}

void ReadErrorDefinitions(LinkContext& d) {
  if (RequestDefinitions(d, command::kErrorDefinitions, "Error Definitions"))
    ParseErrorDefinitions(d.config, Payload(d));
  // Runs even when the error definitions did not come.
  FindErrorCodeVariable(d.config);
}

}  // namespace durnax
