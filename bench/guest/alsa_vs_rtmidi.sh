#!/bin/sh
# In the VM: rifftap-emulator listening, then the benchmark sending to it.
. /tests/lib/emulator_lib.sh
. /tests/lib/bench_lib.sh
launch_emulator /dev/null /tmp/emulator.log || { cat /tmp/emulator.log; exit 1; }
emulator=$emulator_pid
alsa_vs_rtmidi --benchmark_repetitions=${BENCH_REPETITIONS:-5} --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_counters_tabular=true --benchmark_color=false >/tmp/bench.txt
status=$?
while IFS= read -r line; do bench_result "$line"; done </tmp/bench.txt
kill $emulator
wait $emulator
exit $status
