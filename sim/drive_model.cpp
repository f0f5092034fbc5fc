/*
 * Computes a synthetic vehicle drive as pure functions of time, with no state kept between calls.
 * A speed profile built from two cosine eases repeats every 40 s, acceleration is its central
 * difference, and torque, currents and the drive state are derived from those two. SignalByName
 * turns a text name into a Signal, and SignalValue evaluates one Signal at a given time. Equal
 * times therefore always give equal values, whichever caller asks.
 */
#include "sim/drive_model.h"

#include <cmath>
#include <map>

namespace durnax::sim {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTopSpeed = 60.0;  // km/h

// A smooth step from 0 to 1 over [a, b].
double Ease(double t, double a, double b) {
  if (t <= a) return 0.0;
  if (t >= b) return 1.0;
  // Half a cosine period, so the slope is zero at both ends and the speed curve has no kinks; at
  // the midpoint (a+b)/2 the result is 0.5.
  return 0.5 - 0.5 * std::cos(kPi * (t - a) / (b - a));
}

double Phase(double seconds) {
  // Negative times count as 0; 85 s maps to phase 5 s of the third cycle.
  return std::fmod(std::fmax(seconds, 0.0), kDriveCycleSeconds);
}

double Speed(double s) {
  const double p = Phase(s);
  // Speed rises from 0 to 60 km/h between 3 and 13 s, holds until 23 s, falls back by 30 s and
  // stays at 0 until the cycle wraps; at phase 8 s it is 60 * 0.5 = 30 km/h.
  return kTopSpeed * (Ease(p, 3.0, 13.0) - Ease(p, 23.0, 30.0));
}

double Acceleration(double s) {
  const double dt = 0.05;
  // Central difference over ±0.05 s gives km/h per second, and dividing by 3.6 turns it into m/s²;
  // the steepest rise, 3π km/h/s at 8 s, gives about 2.6 m/s².
  return (Speed(s + dt) - Speed(s - dt)) / (2 * dt) / 3.6;
}

int State(double s) {
  const double a = Acceleration(s);
  // Cruising at constant speed counts as driving (1); only a deceleration beyond 0.05 m/s² counts
  // as braking (2).
  if (Speed(s) < 0.5 && std::fabs(a) < 0.05) return 0;
  return a < -0.05 ? 2 : 1;
}

// Small deterministic ripple so that values never stand perfectly still.
double Ripple(double s, double amplitude) {
  return amplitude * (std::sin(s * 7.3) * 0.6 + std::sin(s * 19.1 + 1.0) * 0.4);
}

double Torque(double s) {
  const double v = Speed(s) / 3.6;
  // The speed-dependent term is dropped below 0.1 m/s, so torque is zero at a standstill and
  // negative while braking.
  const double force = 1800.0 * Acceleration(s) + (v > 0.1 ? 120.0 + 0.9 * v * v : 0.0);
  return force * 0.3 / 8.0;  // wheel radius 0.3 m, gear ratio 8
}

double BatteryCurrent(double s) {
  const double power = Torque(s) * Speed(s) * 70.0 * 2.0 * kPi / 60.0;  // W
  // Positive power is scaled by 1.1 and negative power by 0.85, and a constant 4 A is added in
  // both cases.
  return power / 80.0 * (power > 0 ? 1.1 : 0.85) + 4.0;
}

}  // namespace

std::optional<Signal> SignalByName(const std::string& name) {
  static const std::map<std::string, Signal> kNames = {
      {"const", Signal::Const},
      {"speed", Signal::Speed},
      {"motor_speed", Signal::MotorSpeed},
      {"acceleration", Signal::Acceleration},
      {"throttle", Signal::Throttle},
      {"brake", Signal::Brake},
      {"torque_ref", Signal::TorqueRef},
      {"torque", Signal::TorqueActual},
      {"motor_current", Signal::MotorCurrent},
      {"current_d", Signal::CurrentD},
      {"current_q", Signal::CurrentQ},
      {"battery_current", Signal::BatteryCurrent},
      {"battery_voltage", Signal::BatteryVoltage},
      {"link_voltage", Signal::LinkVoltage},
      {"motor_temp", Signal::MotorTemp},
      {"heatsink_temp", Signal::HeatsinkTemp},
      {"ambient_temp", Signal::AmbientTemp},
      {"state", Signal::DriveState},
      {"error_code", Signal::ErrorCode},
      {"power", Signal::Power},
      {"frequency", Signal::Frequency},
      {"modulation", Signal::Modulation},
      {"sine", Signal::Sine},
      {"ramp", Signal::Ramp},
      {"counter", Signal::Counter},
      {"flags", Signal::Flags},
  };
  // The lookup is an exact, case-sensitive match, so "Speed" gives nullopt.
  auto it = kNames.find(name);
  if (it == kNames.end()) return std::nullopt;
  return it->second;
}

double SignalValue(Signal signal, double s) {
  switch (signal) {
    case Signal::Const:
      return 0.0;
    case Signal::Speed:
      return Speed(s);
    case Signal::MotorSpeed:
      return Speed(s) * 70.0 + Ripple(s, 3.0);
    case Signal::Acceleration:
      return Acceleration(s);
    case Signal::Throttle:
      return std::fmax(0.0, Acceleration(s)) * 60.0 + (State(s) == 1 ? 8.0 : 0);
    case Signal::Brake:
      return std::fmax(0.0, -Acceleration(s)) * 50.0;
    case Signal::TorqueRef:
      // The reference is evaluated 0.1 s ahead, so the actual torque trails it.
      return Torque(s + 0.1);
    case Signal::TorqueActual:
      return Torque(s) + Ripple(s, 0.8);
    case Signal::MotorCurrent:
      return std::fabs(Torque(s)) * 1.9 + 12.0 + Ripple(s, 1.5);
    case Signal::CurrentD:
      return -8.0 - Speed(s) * 0.4 + Ripple(s, 0.5);
    case Signal::CurrentQ:
      return Torque(s) * 1.8 + Ripple(s, 0.5);
    case Signal::BatteryCurrent:
      return BatteryCurrent(s) + Ripple(s, 0.7);
    case Signal::BatteryVoltage:
      // Besides sagging with current, the voltage falls by 0.5 V for every hour since start.
      return 82.0 - 0.025 * BatteryCurrent(s) - s / 3600.0 * 0.5;
    case Signal::LinkVoltage:
      return 81.5 - 0.027 * BatteryCurrent(s) + Ripple(s, 0.3);
    case Signal::MotorTemp:
      return 38.0 + 22.0 * (1.0 - std::exp(-s / 900.0)) + 2.0 * std::sin(s / 37.0);
    case Signal::HeatsinkTemp:
      return 31.0 + 14.0 * (1.0 - std::exp(-s / 600.0)) + 1.5 * std::sin(s / 23.0);
    case Signal::AmbientTemp:
      return 21.0 + 0.5 * std::sin(s / 300.0);
    case Signal::DriveState:
      return State(s);
    // While driving with the warning shown, the value is (100 + 1) * 256 + 12 = 25868.
    case Signal::ErrorCode: {
      // A warning (error 12, low cell voltage) shows for 3 s every 97 s while driving.
      const bool warning = std::fmod(s, 97.0) > 60.0 && std::fmod(s, 97.0) < 63.0;
      // The high byte names the drive state by one of the converter's texts.
      return (kFirstStateText + State(s)) * 256.0 + (warning ? 12.0 : 0.0);
    }
    case Signal::Power:
      return Torque(s) * Speed(s) * 70.0 * 2.0 * kPi / 60.0 / 1000.0;
    case Signal::Frequency:
      return Speed(s) * 70.0 / 60.0 * 2.0;
    case Signal::Modulation:
      return std::fmin(95.0, Speed(s) * 1.4 + std::fabs(Torque(s)) * 0.1);
    case Signal::Sine:
      return std::sin(2.0 * kPi * s / 10.0);
    case Signal::Ramp:
      return std::fmod(s, 20.0) / 20.0;
    case Signal::Counter:
      return std::floor(s);
    case Signal::Flags: {
      const int st = State(s);
      // Bit 0x10 is always set; driving at 40 km/h gives 0x01 | 0x10 | 0x40 = 0x51.
      return (st == 1 ? 0x01 : 0) | (st == 2 ? 0x02 : 0) | 0x10 | (Speed(s) > 30 ? 0x40 : 0);
    }
  }
  // Reached only for a value that is none of the enumerators.
  return 0.0;
}

}  // namespace durnax::sim
