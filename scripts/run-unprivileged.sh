#!/usr/bin/env bash
# Runs a command as an unprivileged user: tests of "permission denied" paths
# mean nothing under root, which may write anywhere. Without root the
# command runs as it is.
set -euo pipefail
if [ "$(id -u)" -eq 0 ]; then
  exec setpriv --reuid=nobody --regid=nogroup --clear-groups --reset-env -- \
    env QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" HOME=/tmp "$@"
fi
exec "$@"
