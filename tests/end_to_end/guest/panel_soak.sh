#!/bin/sh
# Soak: the real panel (offscreen) while rifftap-emulator is unplugged and
# plugged back 200 times, after varied times plugged and unplugged, many of
# them inside one poll interval. Each new instance must receive the full
# resynchronisation to the slider and the checkbox, and nothing more; the
# panel's resident memory must not grow by more than 1 MB (1024 kB) from
# cycle 10 to cycle 200. Under AddressSanitizer (RIFFTAP_SANITIZE=1) the
# memory is printed but not checked: its quarantine holds freed memory.
work=/tmp/panel_soak
. /tests/lib/panel_lib.sh

cycles=200 mix=20 ring=1
# Seconds plugged after the resynchronisation, and unplugged before the next
# plug (stopping and starting the emulator adds a few tenths): 0 and 0.1 come
# back before the next poll (every 0.5 s) can see the device missing, 0.3 may
# or may not, 0.6 misses at least one poll.
holds="0 0.1 0.2 0"
gaps="0 0.6 0 0.1 0.3"

write_settings $mix $ring
expect_resync $mix $ring >expected

rss_kb() {
  sed -n 's/^VmRSS:[[:space:]]*\([0-9]*\) kB$/\1/p' "/proc/$panel_pid/status"
}

# nth N WORDS...: the word at index N modulo their number.
nth() {
  _n=$1
  shift
  shift $((_n % $#))
  echo "$1"
}

start_panel
started=$(now_ms)
slowest=0 inside_poll=0 cycle=0
# Cycle 0 plugs the device in for the first time; cycles 1 to 200 replug it.
while [ $cycle -le $cycles ]; do
  hold=$(nth $cycle $holds)
  gap=$(nth $cycle $gaps)
  start_emulator plug
  what="cycle $cycle"
  if [ $cycle -gt 0 ]; then
    away_ms=$(($(now_ms) - unplugged))
    [ $away_ms -ge 500 ] || inside_poll=$((inside_poll + 1))
    what="cycle $cycle (unplugged for $away_ms ms)"
  fi
  if ! wait_for_resync plug $mix $ring 10000; then
    cat /proc/asound/seq/clients
    check_received plug expected "$what: no full resynchronisation within 10 s"
    fail "$what: no full resynchronisation within 10 s"
  fi
  [ $resync_ms -le $slowest ] || slowest=$resync_ms
  sleep "$hold"
  case $cycle in 10) rss_10=$(rss_kb) ;; $cycles) rss_last=$(rss_kb) ;; esac
  unplugged=$(now_ms)
  stop_emulator
  check_received plug expected "$what, kept plugged for $hold s"
  check_state plug $mix $ring
  panel_alive || { cat panel.log; fail "$what: the panel exited"; }
  sleep "$gap"
  cycle=$((cycle + 1))
done
growth=$((rss_last - rss_10))
echo "soak: $cycles replugs ($inside_poll inside one poll interval) in $((($(now_ms) - started) / 1000)) s," \
  "each fully resynchronised (slowest $slowest ms after the port appeared);" \
  "panel VmRSS $rss_10 kB at cycle 10, $rss_last kB at cycle $cycles ($growth kB)"
if [ "${RIFFTAP_SANITIZE:-0}" = 1 ]; then
  echo "soak: memory growth not checked under AddressSanitizer"
elif [ $growth -gt 1024 ]; then
  fail "the panel's resident memory grew by $growth kB from cycle 10 to cycle $cycles"
fi
stop_panel TERM
[ "$panel_status" = 0 ] || { cat panel.log; fail "the panel exited $panel_status after SIGTERM"; }
