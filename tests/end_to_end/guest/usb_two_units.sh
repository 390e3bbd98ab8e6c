#!/bin/sh
# Two identical units of the device on the kernel's USB-MIDI driver, each a
# gadget of its own with a USB serial number (RTP0001, RTP0002), and the real
# panel. What reaches each unit is read on its own gadget side.
#   both present   --list shows both, the first found driven; only the
#                  first gets the full resynchronisation
#   --device       --device RTP0002 --mix 5 gives the second the full
#                  resynchronisation to 5 and the first nothing more; back to
#                  RTP0001, the first gets its own stored level
#   replugs        replugging either unit gives only the driven one its
#                  resynchronisation
#   plug order     restarted with the other unit plugged first, the panel
#                  still drives the unit chosen last
#   equal serials  two units with one serial number are told apart by their
#                  USB port paths, and the second can be chosen (no panel)
work=/tmp/usb_two_units
. /tests/lib/panel_lib.sh
. /tests/lib/gadget_lib.sh

tab=$(printf '\t')
# A failure leaves no unit plugged in and the boot's one controller.
end_units() {
  gadget_unplug_all
  on_fail=""
  gadget_controllers 1
}
on_fail=end_units

# raw_count NAME: the messages the plug NAME has received so far.
raw_count() {
  grep -c '^raw' "$1.out" 2>/dev/null
}

# wait_for_count NAME COUNT WHAT: the plug NAME has received COUNT messages
# within patience_ms; fails with WHAT otherwise.
wait_for_count() {
  _deadline=$(($(now_ms) + patience_ms))
  until [ "$(raw_count "$1")" -ge "$2" ]; do
    [ "$(now_ms)" -lt "$_deadline" ] || fail "$3: $1 received $(raw_count "$1") messages, not $2"
    sleep 0.02
  done
}

# received_exactly NAME WHAT: after two more polls, the plug NAME has received
# exactly the lines of NAME.expected.
received_exactly() {
  sleep 1.2
  check_received "$1" "$1.expected" "$2: $1 did not receive exactly what was expected"
}

# list_has LINE WHAT: `rifftap-panel --list` prints LINE (tabs and all).
list_has() {
  rifftap-panel --list >list.out 2>list.err || { cat list.err; fail "$2: --list did not exit 0"; }
  grep -qxF "$1" list.out || { cat list.out; fail "$2: --list does not print \"$1\""; }
}

gadget_controllers 2
write_settings 12 1

# --- both present, plugged in order: the first is driven
gadget_unit_plug 1 first RTP0001
gadget_unit_plug 2 second RTP0002
start_panel
expect_resync 12 1 >first.expected
: >second.expected
wait_for_count first 45 "at start"
received_exactly first "at start"
received_exactly second "at start"
list_has "RTP0001${tab}$gadget_client_1:0$tab*" "at start"
list_has "RTP0002${tab}$gadget_client_2:0" "at start"
[ "$(wc -l <list.out)" = 2 ] || { cat list.out; fail "--list does not print two units"; }
json=$(rifftap-panel --list --json)
[ "$json" = "[{\"id\": \"RTP0001\", \"address\": \"$gadget_client_1:0\", \"driven\": true, \"kind\": \"serial-number\"}, {\"id\": \"RTP0002\", \"address\": \"$gadget_client_2:0\", \"driven\": false, \"kind\": \"serial-number\"}]" ] ||
  fail "--list --json: $json"
echo "both present: --list shows RTP0001 (driven) and RTP0002; only RTP0001 got the full resynchronisation to 12"

# --- --device RTP0002 --mix 5, then back to RTP0001
rifftap-panel --device RTP0002 --mix 5 >device.out 2>&1 || { cat device.out; fail "--device RTP0002 --mix 5 did not exit 0"; }
expect_resync 5 1 >>second.expected
wait_for_count second 38 "--device RTP0002 --mix 5"
received_exactly second "--device RTP0002 --mix 5"
received_exactly first "--device RTP0002 --mix 5"
status=$(rifftap-panel --status --json)
case $status in
  *'"unit": "RTP0002", "mix": 5, "ring": true, "state": "connected"'*) ;;
  *) fail "--status --json after --device RTP0002 --mix 5: $status" ;;
esac
list_has "RTP0002${tab}$gadget_client_2:0$tab*" "after --device RTP0002"
rifftap-panel --device RTP0001 >device.out 2>&1 || { cat device.out; fail "--device RTP0001 did not exit 0"; }
expect_resync 12 1 >>first.expected
wait_for_count first 90 "--device RTP0001"
received_exactly first "--device RTP0001"
received_exactly second "--device RTP0001"
echo "--device: RTP0002 got the full resynchronisation to 5 and RTP0001 nothing; back to RTP0001, its own level 12"

# --- replugs: only the driven unit is resynchronised
gadget_unit_unplug 2 || fail "the unplug of RTP0002 did not finish"
gadget_unit_plug 2 second_again RTP0002
: >second_again.expected
received_exactly second_again "RTP0002 replugged"
received_exactly first "RTP0002 replugged"
gadget_unit_unplug 1 || fail "the unplug of RTP0001 did not finish"
gadget_unit_plug 1 first_again RTP0001
expect_resync 12 1 >first_again.expected
wait_for_count first_again 45 "RTP0001 replugged"
received_exactly first_again "RTP0001 replugged"
received_exactly second_again "RTP0001 replugged"
echo "replugs: RTP0002 (not driven) got nothing; RTP0001 (driven) got its full resynchronisation"

# --- the next start, with the other unit plugged in first
stop_panel_cleanly TERM
gadget_unplug_all || fail "the unplugs did not finish"
gadget_unit_plug 2 second_first RTP0002
gadget_unit_plug 1 first_second RTP0001
[ "$gadget_client_2" -lt "$gadget_client_1" ] ||
  fail "RTP0002 ($gadget_client_2) was not found before RTP0001 ($gadget_client_1): the case shows nothing"
start_panel
expect_resync 12 1 >first_second.expected
: >second_first.expected
wait_for_count first_second 45 "the next start"
received_exactly first_second "the next start"
received_exactly second_first "the next start"
list_has "RTP0001${tab}$gadget_client_1:0$tab*" "the next start"
[ "$(head -n 1 list.out)" = "RTP0002${tab}$gadget_client_2:0" ] || { cat list.out; fail "RTP0002 is not listed first"; }
stop_panel_cleanly TERM
gadget_unplug_all || fail "the unplugs did not finish"
echo "plug order swapped: RTP0002 found first, RTP0001, chosen last, still driven"

# --- equal serial numbers: told apart by their port paths
gadget_unit_plug 1 same_first RTP0001
gadget_unit_plug 2 same_second RTP0001
json=$(env -u DISPLAY -u WAYLAND_DISPLAY rifftap-panel --list --json)
# One unit a line, then the ids of the port-path kind.
ids=$(echo "$json" | sed 's/}, {/}\
{/g' | sed -n 's/.*"id": "\([^"]*\)".*"kind": "port-path".*/\1/p')
[ "$(echo "$ids" | wc -l)" = 2 ] && [ "$(echo "$ids" | sort -u | wc -l)" = 2 ] ||
  fail "equal serial numbers: --list --json does not give two port paths: $json"
second_id=$(echo "$ids" | sed -n 2p)
env -u DISPLAY -u WAYLAND_DISPLAY rifftap-panel --device "$second_id" --mix 3 >device.out 2>&1 ||
  { cat device.out; fail "--device $second_id --mix 3 did not exit 0"; }
expect_resync 3 1 >same_second.expected
: >same_first.expected
wait_for_count same_second 36 "--device $second_id"
received_exactly same_second "--device $second_id"
received_exactly same_first "--device $second_id"
gadget_unplug_all || fail "the unplugs did not finish"
on_fail=""
gadget_controllers 1
echo "equal serial numbers: told apart as $(echo "$ids" | tr '\n' ' ')and the second chosen alone"
