#!/bin/sh
# with_runtime_dir.sh COMMAND [ARG...]: runs COMMAND with XDG_RUNTIME_DIR set
# to a private folder of its own (mode 0700, made by mktemp -d under
# ${TMPDIR:-/tmp}), removed when it ends; exits with COMMAND's status. The
# panel listens on a Unix socket in that folder, and a socket's path holds at
# most 107 bytes: a folder inside the build tree, wherever the checkout is,
# may not leave room for it.
runtime=$(mktemp -d) || exit 1
XDG_RUNTIME_DIR=$runtime "$@"
status=$?
rm -rf "$runtime"
exit $status
