/*
 * Sends the converter its fast-send list and reads and writes parameters. A write is checked for
 * access and passes a one-time hook. It is then sent without waiting for a reply and confirmed by
 * reading the parameter back and comparing the value stored in parameterDefs. WriteParameter maps
 * each outcome of that check to a warning or to silence.
 */
#include "link/parameter_exchange.h"

#include <string>

#include "link/link_context.h"
#include "link/transactions.h"
#include "protocol/commands.h"
#include "ui/message_box.h"

namespace durnax {
namespace {

constexpr int kPauseBetweenSlotsMs = 10;

std::uint8_t Low(int v) {
  return static_cast<std::uint8_t>(v & 0xFF);
}
std::uint8_t High(int v) {
  return static_cast<std::uint8_t>((v >> 8) & 0xFF);
}

// Slot and variable numbers go out as one byte each, with a 10 ms pause after every slot command.
void SendSlot(LinkContext& d, int slot, int variable) {
  SetCommand(d, command::kFastList, {Low(slot), Low(variable)});
  SendOnly(d);
  d.screen.delay(kPauseBetweenSlotsMs);
}

}  // namespace

// Turning the list off sends only the off control. Turning it on fills slots in variable order
// with named variables whose sendFast is 1, pads the rest with 0 and only then switches the list
// on. With three marked variables, slots 0..2 get them and the others get 0.
void SetFastList(LinkContext& d, bool on) {
  if (!on) {
    SetCommand(d, command::kFastList, {command::kFastListControl, command::kFastListOff});
    SendOnly(d);
    d.config.sendFastMode = false;
    return;
  }
  d.config.sendFastMode = true;
  int slot = 0;
  for (int n = 1; n < Configuration::kVariables && slot < kFastListSlots; ++n) {
    const VariableDef& v = d.config.variableDefs[n];
    if (!v.name.empty() && v.sendFast == 1) SendSlot(d, slot++, n);
  }
  while (slot < kFastListSlots) SendSlot(d, slot++, 0);
  SetCommand(d, command::kFastList, {command::kFastListControl, command::kFastListOn});
  SendOnly(d);
}

void ReadParameter(LinkContext& d, int number) {
  // Records which parameter the reply is expected for before asking.
  d.link.awaitedParameter = static_cast<std::int16_t>(number);
  SetCommand(d, command::kReadParameter, {Low(number), High(number)});
  Transact(d, false, "");
}

void ReadAllParameters(LinkContext& d) {
  // The highest named parameter from 2 up, or 1 when none is named.
  int highest = 1;
  for (int n = Configuration::kParameters - 1; n >= 2; --n) {
    if (!d.config.parameterDefs[n].name.empty()) {
      highest = n;
      break;
    }
  }
  d.link.awaitedParameter = static_cast<std::int16_t>(highest);
  SetCommand(d, command::kReadAllParameters);
  Transact(d, false, "");
  // Counted whether or not the transaction succeeded.
  ++d.config.parameterReads;
}

bool ReadyForFirstWrite(LinkContext& d) {
  // After one write has gone ahead the hook is never asked again. When it refuses, the flag stays
  // false and the next write asks again.
  if (d.link.parametersWritten) return true;
  if (d.link.beforeFirstParameterWrite && !d.link.beforeFirstParameterWrite()) return false;
  d.link.parametersWritten = true;
  return true;
}

WriteOutcome WriteParameterChecked(LinkContext& d, int number, std::int16_t value) {
  if (number < 0 || number >= Configuration::kParameters) return WriteOutcome::kNotWritable;
  const ParameterDef& p = d.config.parameterDefs[number];
  // Writable only when the parameter is named and its access level is at least the user's level.
  if (p.name.empty() || p.accessLevel < d.config.userLevel) return WriteOutcome::kNotWritable;
  if (!ReadyForFirstWrite(d)) return WriteOutcome::kStopped;
  SetCommand(d, command::kWriteParameter, {Low(number), High(number), Low(value), High(value)});
  SendOnly(d);
  ReadParameter(d, number);
  if (d.link.transactionFailed) return WriteOutcome::kNoReply;
  // The read-back has refreshed p.value; a mismatch at 16 bits means the converter kept another
  // value.
  if (static_cast<std::int16_t>(p.value) != value) return WriteOutcome::kRefused;
  // Counts only writes the read-back confirmed.
  ++d.parameterChanges;
  return WriteOutcome::kWritten;
}

bool WriteParameter(LinkContext& d, int number, std::int16_t value) {
  switch (WriteParameterChecked(d, number, value)) {
    case WriteOutcome::kWritten:
      return true;
    case WriteOutcome::kNoReply:
      ShowWarning(d, "Converter does not reply parameter - try again", true);
      return false;
    case WriteOutcome::kRefused:
      ShowWarning(d,
                  "Converter does not accept change. ID= " + std::to_string(number) +
                      " Data= " + std::to_string(value),
                  true);
      return false;
    case WriteOutcome::kNotWritable:
    // No warning here: the write was either not permitted or stopped by the hook.
    case WriteOutcome::kStopped:
      return false;
  }
  return false;
}

}  // namespace durnax
