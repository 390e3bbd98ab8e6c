#!/bin/sh
# In the VM: each panel of BENCH_PANELS (offscreen; default rifftap-panel)
# running, the device plugged in BENCH_PLUGS times (default 20) in each of
# BENCH_RUNS runs (default 5) as each of BENCH_DEVICES (default "stand-in
# emulator gadget"): a sequencer client of device_plug_latency's own named
# like the device, rifftap-emulator, and the USB MIDI gadget on the dummy
# USB controller, which the kernel's USB-MIDI driver binds as it binds the
# device. device_plug_latency times each plug from the device's port
# appearing to the first and the last message reaching it; a panel that
# leaves a plug without its full resynchronisation for 10 s is reported as
# failed with that device (and not measured further with it). Every plug and
# run goes to the console, the summary of each panel and device to the
# results.
. /tests/lib/bench_lib.sh
work=$(mktemp -d)
gadget=/sys/kernel/config/usb_gadget/g1
device_name="Velmorant RiffTap Pro"
# No saved values: level 0, ring on, so 32 + 0 + 1 messages per resynchronisation.
resync=33

# The gadget in configfs, not plugged in: its product name is the device's,
# its own card's id is RiffTapGadget.
gadget_create() {
  [ -d $gadget ] && return 0
  [ -d /sys/kernel/config/usb_gadget ] || { echo "no USB gadget support in this VM (configfs, libcomposite)"; return 1; }
  mkdir $gadget $gadget/strings/0x409 $gadget/functions/midi.usb0 $gadget/configs/c.1 || return 1
  echo 0x1d6b >$gadget/idVendor
  echo 0x0104 >$gadget/idProduct
  echo "$device_name" >$gadget/strings/0x409/product
  echo RiffTapGadget >$gadget/functions/midi.usb0/id
  ln -s $gadget/functions/midi.usb0 $gadget/configs/c.1/
}

status=0
for device in ${BENCH_DEVICES:-stand-in emulator gadget}; do
  case $device in
    stand-in) how=stand-in ;;
    emulator) how="emulator rifftap-emulator" ;;
    gadget) gadget_create || { status=1; continue; }; how="gadget $gadget/UDC dummy_udc.0 RiffTapGadget" ;;
    *) echo "unknown device $device"; status=1; continue ;;
  esac
  for panel in ${BENCH_PANELS:-rifftap-panel}; do
    name=${panel##*/}
    [ "$panel" = "${panel#/opt/before/}" ] || name=before
    dir=$work/$name.$device
    rm -rf "$dir"
    mkdir -p "$dir/config"
    XDG_CONFIG_HOME=$dir/config "$panel" >"$dir/panel.log" 2>&1 &
    pid=$!
    sleep 3  # the window is open and polling
    # shellcheck disable=SC2086 # the device's arguments
    device_plug_latency "${BENCH_RUNS:-5}" "${BENCH_PLUGS:-20}" $resync $how >"$dir/plugs" 2>"$dir/err"
    result=$?
    sed "s/^/$name $device: /" "$dir/plugs"
    case $result in
      0) bench_result "$name $device: $(tail -n 1 "$dir/plugs")" ;;
      # A figure too: this panel did not bring this device in step.
      3) bench_result "$name $device: failed: $(sed -n 's/^device_plug_latency: //p' "$dir/err" | tr '\n' ' ')" ;;
      *) status=1; cat "$dir/err" "$dir/panel.log" ;;
    esac
    kill -TERM $pid
    wait $pid
  done
done
exit $status
