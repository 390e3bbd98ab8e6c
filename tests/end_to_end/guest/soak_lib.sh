# The unplug/replug soak (sourced after panel_lib.sh, busybox sh): the real
# panel (offscreen) while a device is unplugged and plugged back
# RIFFTAP_SOAK_CYCLES times (by default once for each pair of the times below,
# 20), after varied times plugged and unplugged. Each plug must receive the
# full resynchronisation to the slider and the checkbox, and nothing more;
# the panel's resident memory must not grow by more than 1 MB (1024 kB) from
# cycle 10 to the last (in a soak of at least 20 cycles). Under
# AddressSanitizer (RIFFTAP_SANITIZE=1) the memory is printed but not
# checked: its quarantine holds freed memory.
#
# The script defines device_plug NAME (plugs a device whose raw lines go to
# NAME.out and sets device_ready once its port exists), device_unplug (ends
# it and waits until its output is complete), and device_report NAME (a few
# words on the plug NAME for the summary, or nothing), then calls run_soak.
# A device that can be unplugged and plugged back in one step also defines
# device_replug NAME (sets device_ready once its port is back; the plug
# before it is then complete, BACK 1 for check_received): it replaces the
# unplug and the plug around a gap of 0.

mix=20 ring=1
# Seconds plugged after the resynchronisation, and unplugged before the next
# plug. A replug in one step (gap 0) always comes back before the next poll
# (every 0.5 s) can see the device missing; an emulator started again after
# 0.1 s usually does, after 0.3 s may or may not, and after 0.6 s misses at
# least one poll.
holds="0 0.1 0.2 0"
gaps="0 0.6 0 0.1 0.3"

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

# count_words WORDS...
count_words() { echo $#; }

# run_soak LABEL: the soak, with LABEL naming the device in the summary.
run_soak() {
  # shellcheck disable=SC2086  # the lists are words
  cycles=${RIFFTAP_SOAK_CYCLES:-$(($(count_words $holds) * $(count_words $gaps)))}
  case $cycles in '' | *[!0-9]*) fail "RIFFTAP_SOAK_CYCLES is not a number: $cycles" ;; esac
  write_settings $mix $ring
  expect_resync $mix $ring >expected

  start_panel
  _started=$(now_ms)
  slowest=0 inside_poll=0 cycle=0
  # Cycle 0 plugs the device in for the first time; the others replug it.
  while [ "$cycle" -le "$cycles" ]; do
    # shellcheck disable=SC2086  # the lists are words
    hold=$(nth $cycle $holds)
    # shellcheck disable=SC2086
    gap=$(nth $cycle $gaps)
    [ "$cycle" -gt 0 ] || device_plug plug
    what="cycle $cycle"
    if [ "$cycle" -gt 0 ]; then
      away_ms=$((device_ready - unplugged))
      [ $away_ms -ge 500 ] || inside_poll=$((inside_poll + 1))
      what="cycle $cycle (away for $away_ms ms)"
    fi
    if ! wait_for_resync plug $mix $ring $patience_ms; then
      cat /proc/asound/seq/clients
      check_received plug expected "$what: no full resynchronisation"
      fail "$what: no full resynchronisation"
    fi
    [ "$resync_ms" -le "$slowest" ] || slowest=$resync_ms
    sleep "$hold"
    [ "$cycle" -ne 10 ] || rss_10=$(rss_kb)
    [ "$cycle" -ne "$cycles" ] || rss_last=$(rss_kb)
    unplugged=$(now_ms)
    if [ "$gap" = 0 ] && [ "$cycle" -lt "$cycles" ] && command -v device_replug >/dev/null; then
      device_replug plug
      check_received plug expected "$what, kept plugged for $hold s" 1
    else
      device_unplug || fail "$what: the unplug did not finish"
      check_received plug expected "$what, kept plugged for $hold s"
      device_report plug
      sleep "$gap"
      [ "$cycle" -eq "$cycles" ] || device_plug plug
    fi
    panel_alive || { cat panel.log; fail "$what: the panel exited"; }
    [ $((cycle % 100)) -ne 0 ] || [ "$cycle" = 0 ] || echo "soak ($1): $cycle of $cycles replugs"
    cycle=$((cycle + 1))
  done
  echo "soak ($1): $cycles replugs ($inside_poll back inside one poll interval) in" \
    "$((($(now_ms) - _started) / 1000)) s, each fully resynchronised (slowest $slowest ms after the port appeared)"
  if [ "$cycles" -lt 20 ]; then
    echo "soak: too short to compare the panel's memory (20 cycles at least)"
    growth=0
  else
    growth=$((rss_last - rss_10))
    echo "soak: panel VmRSS $rss_10 kB at cycle 10, $rss_last kB at cycle $cycles ($growth kB)"
  fi
  if [ "${RIFFTAP_SANITIZE:-0}" = 1 ]; then
    echo "soak: memory growth not checked under AddressSanitizer"
  elif [ $growth -gt 1024 ]; then
    fail "the panel's resident memory grew by $growth kB from cycle 10 to cycle $cycles"
  fi
  stop_panel_cleanly TERM
}
