#pragma once

namespace durnax {

class Machine;

// What a person sees and types into. Every method has a harmless default, so the plain
// Frontend is the headless one and the program never holds a null frontend.
class Frontend {
 public:
  virtual ~Frontend() = default;

  // The program is starting; the frontend takes the display.
  virtual void start(Machine&) {}
  // Draw what changed since the last call. Called at yield points, at most about 60 times
  // a second.
  virtual void present(Machine&) {}
  // Move typed keys into the machine's keyboard queue.
  virtual void pumpInput(Machine&) {}
  // A descriptor that becomes readable when input arrives (-1: none), so that an idle
  // machine sleeps until a key comes.
  virtual int inputFd() const { return -1; }
  // The speaker changed to hz (0 = silence).
  virtual void toneChanged(unsigned /*hz*/) {}
  // The program ends; the display is handed back.
  virtual void stop(Machine&) {}
};

// Something that types on its own: a key script. Asked whenever the program waits for
// input and the keyboard queue is empty.
class InputScript {
 public:
  virtual ~InputScript() = default;
  virtual void onInputWait(Machine&) = 0;
  // Told at every yield point, so that a script can see screens that stay only for a
  // moment (a box shown for a second while the program pauses).
  virtual void onYield(Machine&) {}
};

// A device that raises interrupts at known times (the timer channel, the serial port). The
// machine fires the earliest due event at each yield point, in time order.
class InterruptSource {
 public:
  virtual ~InterruptSource() = default;
  // Time of the next event; kNever when none is scheduled.
  virtual long long nextEventTime() const = 0;
  virtual void fire(Machine&) = 0;
  // A descriptor that becomes readable when the device has input from the host (-1: none),
  // so that an idle machine wakes up for it.
  virtual int inputFd() const { return -1; }
  static constexpr long long kNever = 0x7FFFFFFFFFFFFFFFLL;
};

}  // namespace durnax
