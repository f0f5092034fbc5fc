#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/pc/clock.h"
#include "platform/pc/dos_date_time.h"
#include "platform/pc/dos_files.h"
#include "platform/pc/frontend.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/program_halt.h"
#include "platform/pc/speaker.h"
#include "platform/pc/text_video.h"
#include "platform/pc/timer_channel.h"
#include "platform/pc/xms_driver.h"

namespace durnax {

struct MachineOptions {
  Clock::Mode clockMode = Clock::Mode::Real;
  std::uint32_t xmsKb = 16384;
  std::string currentDirectory = ".";
  std::vector<std::string> dataDirectories;

  // A machine on the virtual clock with everything else as usual.
  static MachineOptions VirtualTime() {
    MachineOptions o;
    o.clockMode = Clock::Mode::Virtual;
    return o;
  }
};

// The small PC underneath the program: clock, keyboard, text video and graphics planes,
// speaker, timer channel, extended memory driver and DOS files. Interrupts are delivered on
// the program's own thread at yield points, in time order.
class Machine {
 public:
  explicit Machine(const MachineOptions& options, Frontend* frontend = nullptr);
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  Clock clock;
  Keyboard keyboard;
  TextVideo video;
  VgaPlanes vga;
  Speaker speaker;
  TimerChannel timer;
  XmsDriver xms;
  DosFiles files;

  Frontend& frontend() { return *frontend_; }
  void setFrontend(Frontend* frontend);
  void setScript(InputScript* script) { script_ = script; }
  void addInterruptSource(InterruptSource* source);
  void removeInterruptSource(InterruptSource* source);

  // --- yield points ---------------------------------------------------------------
  // Deliver every interrupt that is due, let the frontend present and take input.
  void yield();
  // Wait until the clock reaches t, delivering interrupts on the way.
  void waitUntil(Micros t);
  // The same, but a handler that wakes the foreground ends the wait at once, before any
  // further interrupt is delivered, and input on the serial line ends the host's sleep: how
  // the program waits for a reply. True when woken.
  bool waitUntilWoken(Micros t);
  // Called by an interrupt handler that has left something the waiting foreground must see
  // before the next interrupt changes it (a reply has ended).
  void wakeForeground() { wakeRequested_ = true; }
  // The time up to which interrupts have been delivered: what the foreground has seen of
  // the world. A program not scheduled for a while reads a later clock, but the characters
  // that came meanwhile are not yet counted.
  Micros deliveredUntil() const { return deliveredUntil_; }
  void delayMs(std::int64_t ms) { waitUntil(clock.now() + Millis(ms)); }
  // The program asks whether a key is waiting. With an empty queue this is where an idle
  // program spends its time: the script may type, virtual time moves on, real time sleeps.
  bool keyWaiting();
  // Waits for a key and takes it from the queue.
  KeyPair waitKey();
  // Drops the keys typed so far. Unlike a poll, this is no wait for input: a script types
  // nothing here, so its next key is kept for the next wait.
  void discardTypedKeys();
  // Yields (interrupts run, input is taken, a halt may be thrown), then reads the BIOS tick
  // count at 0040:006C, as a DOS program's read of it lets the timer interrupt in.
  std::uint32_t yieldBiosTicks();
  // The BIOS tick count at the time up to which interrupts have been delivered, without
  // yielding: a plain read that lets no character or tick in.
  std::uint32_t deliveredBiosTicks() const { return BiosTicksAt(deliveredUntil_); }

  // True while an interrupt handler runs: yield points inside handlers do nothing.
  bool inInterrupt() const { return inInterrupt_; }

  // Ends the program with an exit code (caught at the program entry).
  [[noreturn]] void halt(int code);
  // The user closed the window: ends whatever screen runs with a halt that says so, so that
  // the program can ask before it ends. While a close ends at once (the question itself
  // stands), a plain halt.
  [[noreturn]] void requestClose();
  void setCloseEndsAtOnce(bool on) { closeEndsAtOnce_ = on; }

  // Sound on (hz > 0) or off.
  void sound(unsigned hz);

  // The DOS date and time: the host's in real time; in virtual time a fixed start moved on
  // by the machine's clock, so that a run repeats exactly.
  static constexpr DosDateTime kVirtualStart{1999, 3, 1, 8, 0, 0, 0};
  DosDateTime dateTime() const;

 private:
  // Delivers the interrupts that are due; with stopOnWake it stops after a handler woke the
  // foreground and says so.
  bool deliverDue(bool stopOnWake = false);
  bool wait(Micros t, bool wakeable);
  void present(bool force);
  Micros nextEventTime() const;
  // What ends the host's sleep: the frontend's input, and with `line` the interrupt
  // sources' input too.
  const std::vector<int>& inputFds(bool line);

  std::unique_ptr<Frontend> defaultFrontend_;
  Frontend* frontend_;
  InputScript* script_ = nullptr;
  std::vector<InterruptSource*> sources_;
  bool inInterrupt_ = false;
  bool closeEndsAtOnce_ = false;
  bool wakeRequested_ = false;
  Micros deliveredUntil_ = 0;
  std::vector<int> fds_;
  Micros lastEmptyPoll_ = -1;
  Clock presentClock_{Clock::Mode::Real};
  Micros lastPresent_ = -1'000'000;
};

}  // namespace durnax
