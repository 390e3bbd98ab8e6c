# Shared by every guest script that plugs rifftap-emulator in, the end-to-end
# tests' and the benchmarks' (sourced, busybox sh; in the guest at
# /tests/lib/emulator_lib.sh).
# shellcheck shell=sh disable=SC2034 # emulator_pid and emulator_address are for the sourcing script

# launch_emulator OUT ERR [ARGS...]: the emulator (RIFFTAP_EMULATOR,
# rifftap-emulator by default) in the background with ARGS, its stdout in OUT
# and its stderr in ERR; sets emulator_pid. True once it has registered its
# port, with emulator_address set to the port's CLIENT:PORT; false after about
# 10 s without it.
launch_emulator() {
  _out=$1 _err=$2
  shift 2
  "${RIFFTAP_EMULATOR:-rifftap-emulator}" "$@" >"$_out" 2>"$_err" &
  emulator_pid=$!
  _tries=0
  until grep -qE ' at [0-9]+:[0-9]+$' "$_err" 2>/dev/null; do
    _tries=$((_tries + 1))
    [ $_tries -le 3000 ] || return 1
    sleep 0.02
  done
  emulator_address=$(sed -n 's/.* at //p' "$_err")
}

# replug_launched_emulator ERR: SIGUSR1 to the emulator launched with its
# stderr in ERR, which deletes its port and makes it again at once; true once
# the port is back (a new line in ERR), with emulator_address set to it;
# false after about a minute without it.
replug_launched_emulator() {
  _ready=$(grep -cE ' at [0-9]+:[0-9]+$' "$1")
  kill -USR1 "$emulator_pid" || return 1
  _tries=0
  until [ "$(grep -cE ' at [0-9]+:[0-9]+$' "$1")" -gt "$_ready" ]; do
    _tries=$((_tries + 1))
    [ $_tries -le 3000 ] || return 1
    sleep 0.02
  done
  emulator_address=$(sed -n 's/.* at //p' "$1" | tail -n 1)
}
