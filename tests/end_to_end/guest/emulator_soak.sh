#!/bin/sh
# The replug soak with rifftap-emulator, whose port comes back at the same
# address at once: many replugs fall inside one poll interval, which the USB
# gadget (about 0.45 s from the bind to its port) cannot do. See soak_lib.sh.
work=/tmp/emulator_soak
. /tests/lib/panel_lib.sh
. /tests/lib/soak_lib.sh

device_plug() { start_emulator "$1"; }
device_unplug() {
  stop_emulator
  check_state plug $mix $ring
}
device_report() { :; }

run_soak emulator
