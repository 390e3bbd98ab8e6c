#!/bin/sh
# The replug soak with rifftap-emulator, whose port comes back at the same
# address: replugs in one step (SIGUSR1) always fall inside one poll
# interval, which the USB gadget (about 0.45 s from the bind to its port)
# cannot do, and the emulator started again after a gap tries the client
# that goes and comes back. See soak_lib.sh.
work=/tmp/emulator_soak
. /tests/lib/panel_lib.sh
. /tests/lib/soak_lib.sh

device_plug() { start_emulator "$1"; }
device_replug() {
  replug_emulator "$1"
  check_state "$1" $mix $ring 1
}
device_unplug() {
  stop_emulator
  check_state plug $mix $ring
}
device_report() { :; }

run_soak emulator
