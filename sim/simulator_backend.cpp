/*
 * Adapts the simulated converter line to the SerialBackend interface. Sent bytes go to
 * ConverterLine stamped with the time their last bit ends, and poll collects what the line has
 * produced up to now, converting each character to what the host UART would receive. Where the
 * host's baud rate and the converter's disagree, bytes are garbled in both directions.
 */
#include "sim/simulator_backend.h"

namespace durnax::sim {

SimulatorBackend::SimulatorBackend(ConverterDescription description, const SimOptions& options,
                                   Micros start)
    : line_(std::make_unique<ConverterLine>(std::move(description), options, start)),
      baud_(options.baud),
      wholeFrames_(options.wholeFrames) {}

bool SimulatorBackend::configure(const LineSettings& settings) {
  uart_ = settings;
  // The character time is kept for re-stamping arrivals in whole-frame mode.
  arrivals_.setCharacterTime(CharacterTime(settings));
  return true;
}

void SimulatorBackend::send(std::uint8_t byte, Micros time) {
  const bool agree = BaudRatesAgree(uart_.baud, baud_);
  // The converter sees the byte one character time after it is sent, when its last bit has
  // arrived.
  line_->receive(agree ? byte : GarbledByte(byte, uart_.baud, baud_), time + CharacterTime(uart_));
}

void SimulatorBackend::poll(Micros now, std::vector<LineChar>& out) {
  const std::size_t first = out.size();
  scratch_.clear();
  if (wholeFrames_)
    line_->produceWholeFrames(now, scratch_);
  else
    line_->produceUntil(now, scratch_);
  const bool agree = BaudRatesAgree(baud_, uart_.baud);
  // Keeps only the configured data bits; 7 data bits give 0x7F.
  const std::uint8_t mask = static_cast<std::uint8_t>(0xFF >> (8 - uart_.dataBits));
  for (const TimedChar& t : scratch_) {
    LineChar c;
    c.time = t.time;
    c.status = ReceivedStatus(uart_, baud_, t.c.byte, t.c.ninthBit);
    if (t.c.framingError) c.status |= line_status::kFramingError;
    c.byte = agree ? static_cast<std::uint8_t>(t.c.byte & mask)
                   : GarbledByte(t.c.byte, baud_, uart_.baud);
    out.push_back(c);
  }
  // Only the characters added by this call, from index first on, are re-stamped, so earlier
  // entries of out are left as they were.
  if (wholeFrames_) arrivals_.stamp(now, out, first);
}

Micros SimulatorBackend::nextArrival() const {
  // In whole-frame mode no arrival is scheduled ahead; characters appear only when polled.
  if (wholeFrames_) return kNeverArrives;
  const Micros t = line_->nextArrival();
  return t == ConverterLine::kNoCharacter ? kNeverArrives : t;
}

std::unique_ptr<SimulatorBackend> CreateSimulatorBackend(const SimOptions& options, Micros start,
                                                         std::string& error) {
  ConverterDescription description;
  // An empty data directory means the default description files; a failed load returns null with
  // the reason in error.
  const auto dir = options.dataDir.empty() ? DefaultDescriptionDirectory() : options.dataDir;
  if (!LoadConverterDescription(dir, description, error)) return nullptr;
  return std::make_unique<SimulatorBackend>(std::move(description), options, start);
}

}  // namespace durnax::sim
