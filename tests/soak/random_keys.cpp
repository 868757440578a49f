#include "tests/soak/random_keys.h"

#include <iterator>

#include "platform/hardware/keyboard.h"

namespace soak {

namespace {

constexpr uint8_t CTRL_X = 24, CTRL_Y = 25, CTRL_Z = 26;
// Every key of the command table but Esc, the object keys, and a few that do nothing.
constexpr uint8_t COMMANDS[] = {'f', 'F',    's', 'S', 'X', 'x', CTRL_X, 'Y', 'y', CTRL_Y, 'Z',
                                'z', CTRL_Z, 'C', 'c', '+', '-', ' ',    '0', '1', '2',    '3',
                                '4', '5',    '6', '7', '8', '9', ':',    'q', 13,  0xFF};
// Scan codes of keys without a character; some equal command characters (Del is "S").
constexpr uint8_t SCANS[] = {59, 67, 68, 71, 72, 75, 77, 80, 83};

}  // namespace

void RandomKeys::press(uint8_t ch, uint8_t scan) { pc::keyboard_push(ch, scan); }

uint8_t RandomKeys::any_command() { return COMMANDS[pick(std::size(COMMANDS))]; }

void RandomKeys::begin_stretch() {
  mode_ = static_cast<Mode>(pick(7));
  frames_left_ = 1 + pick(mode_ == Mode::Idle ? 400 : 60);
  held_ = any_command();
}

void RandomKeys::step() {
  if (frames_left_ == 0) begin_stretch();
  --frames_left_;
  switch (mode_) {
    case Mode::Idle: break;
    case Mode::Command:
      if (frames_left_ == 0) press(any_command());
      break;
    case Mode::Held: press(held_); break;
    case Mode::Burst:
      for (int k = 0; k < 20; ++k) press(held_);
      frames_left_ = 0;
      break;
    case Mode::ObjectChanges: press(static_cast<uint8_t>('1' + pick(10))); break;
    case Mode::Fireworks:
      if (pick(8) == 0) press(pick(2) ? 'f' : 'F');
      break;
    case Mode::Extended:
      if (frames_left_ == 0) press(0, SCANS[pick(std::size(SCANS))]);
      break;
  }
}

}  // namespace soak
