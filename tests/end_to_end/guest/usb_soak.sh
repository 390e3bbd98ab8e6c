#!/bin/sh
# The replug soak with the device on the kernel's USB-MIDI driver: the port
# of the host's driver comes back about 0.45 s after each bind. Prints the
# time from the bind to the first and to the last message of the
# resynchronisation, mean and worst over the plugs. See soak_lib.sh.
work=/tmp/usb_soak
. /tests/lib/panel_lib.sh
. /tests/lib/gadget_lib.sh
. /tests/lib/soak_lib.sh

plugs=0 first_sum=0 first_worst=0 last_sum=0 last_worst=0
device_plug() { gadget_plug "$1"; }
device_unplug() { gadget_unplug; }
device_report() {
  reader_times "$1"
  plugs=$((plugs + 1))
  first_sum=$((first_sum + first_ms)) last_sum=$((last_sum + last_ms))
  [ "$first_ms" -le "$first_worst" ] || first_worst=$first_ms
  [ "$last_ms" -le "$last_worst" ] || last_worst=$last_ms
}

run_soak USB
echo "soak (USB): from the bind to the first message mean $((first_sum / plugs)) ms, worst $first_worst ms;" \
  "to the last mean $((last_sum / plugs)) ms, worst $last_worst ms ($plugs plugs)"
