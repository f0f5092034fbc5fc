#pragma once
#include <optional>
#include <string>

namespace durnax::sim {

// The quantities of a vehicle drive running a repeated cycle: standstill, acceleration,
// cruising, braking. Every quantity is a pure function of the time since the converter
// started, so the live stream and the fast trace recorder see the same drive.
enum class Signal {
  Const,           // 0
  Speed,           // km/h
  MotorSpeed,      // 1/min
  Acceleration,    // m/s^2
  Throttle,        // %
  Brake,           // %
  TorqueRef,       // Nm
  TorqueActual,    // Nm
  MotorCurrent,    // A rms
  CurrentD,        // A
  CurrentQ,        // A
  BatteryCurrent,  // A
  BatteryVoltage,  // V
  LinkVoltage,     // V
  MotorTemp,       // degrees C
  HeatsinkTemp,    // degrees C
  AmbientTemp,     // degrees C
  DriveState,      // 0 standstill, 1 driving, 2 braking
  ErrorCode,       // error number in the low byte, kFirstStateText + drive state in the high byte
  Power,           // kW
  Frequency,       // Hz, stator frequency
  Modulation,      // %
  Sine,            // -1..1, period 10 s
  Ramp,            // 0..1 saw tooth, period 20 s
  Counter,         // seconds since start
  Flags,           // bit pattern of the drive's digital signals
};

std::optional<Signal> SignalByName(const std::string& name);

// The value of a quantity `seconds` after the converter started.
double SignalValue(Signal signal, double seconds);

// The error texts 100, 101 and 102 name the drive states standstill, driving and braking.
constexpr int kFirstStateText = 100;

// Length of one drive cycle in seconds.
constexpr double kDriveCycleSeconds = 40.0;

}  // namespace durnax::sim
