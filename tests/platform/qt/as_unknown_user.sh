#!/bin/sh
# as_unknown_user.sh PROGRAM [ARGS...]: runs PROGRAM as a uid that the
# password database does not know (a container's user made without an
# entry), which only root can become; skipped (77) for anyone else.
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: only root can run a program as a uid without an entry"
  exit 77
fi
uid=4242
while getent passwd "$uid" >/dev/null || getent group "$uid" >/dev/null; do uid=$((uid + 1)); done
exec setpriv --reuid="$uid" --regid="$uid" --clear-groups -- "$@"
