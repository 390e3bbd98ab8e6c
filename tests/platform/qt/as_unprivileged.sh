#!/bin/sh
# as_unprivileged.sh PROGRAM [ARGS...]: runs PROGRAM as the user nobody when
# started as root (whom file permissions do not stop), else as it is.
if [ "$(id -u)" -eq 0 ]; then
  exec setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$@"
fi
exec "$@"
