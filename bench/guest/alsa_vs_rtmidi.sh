#!/bin/sh
# In the VM: rifftap-emulator listening, then the benchmark sending to it.
rifftap-emulator >/dev/null 2>/tmp/emulator.log &
emulator=$!
tries=0
until grep -q '"Velmorant RiffTap Pro"' /proc/asound/seq/clients; do
  tries=$((tries + 1))
  [ $tries -le 100 ] || { cat /tmp/emulator.log; exit 1; }
  sleep 0.1
done
alsa_vs_rtmidi --benchmark_repetitions=${BENCH_REPETITIONS:-5} --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_counters_tabular=true --benchmark_color=false
status=$?
kill $emulator
wait $emulator
exit $status
