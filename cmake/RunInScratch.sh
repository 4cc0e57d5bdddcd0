#!/bin/sh
# Runs one test program in a scratch folder of its own, made below <root>: its home, settings,
# data, cache, state, runtime (mode 0700) and temporary folders lie there, so that no test
# reads or changes what the user who runs it keeps (settings, caches, the sockets of a running
# tool) or leaves anything in /tmp. TMP and TEMP, which the tool prefers to TMPDIR, are unset: a
# test that wants them names its own. The scratch folder is removed when the program passes
# (exit code 0) or skips (77) and kept for a look when it fails, which the last line of its
# output tells.
#
# Usage: RunInScratch.sh <root> <program> [argument...]
set -u
root=$1
shift
mkdir -p "$root" || exit 1
scratch=$(mktemp -d "$root/XXXXXX") || exit 1
# A socket's path holds at most 107 bytes, and tests make sockets up to 64 bytes below their
# temporary folder (vorlain-test-XXXXXX/runtime/VorlainTranslationTool/<pid>.sock): below a
# build folder that lies too deep for that, the scratch folder goes to /tmp instead.
if [ $((${#scratch} + 4)) -gt 43 ]; then
  rmdir "$scratch"
  scratch=$(mktemp -d /tmp/vorlain-scratch-XXXXXX) || exit 1
fi
# Open like /tmp, so that a program that a test starts as another user reaches the temporary
# folder; the folders of the user's own are private.
chmod 755 "$scratch" || exit 1
mkdir -m 700 "$scratch/home" "$scratch/config" "$scratch/data" "$scratch/cache" "$scratch/state" \
  "$scratch/runtime" || exit 1
mkdir -m 1777 "$scratch/tmp" || exit 1
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" \
  XDG_CACHE_HOME="$scratch/cache" XDG_STATE_HOME="$scratch/state" XDG_RUNTIME_DIR="$scratch/runtime" \
  TMPDIR="$scratch/tmp"
unset TMP TEMP
"$@"
code=$?
if [ $code -eq 0 ] || [ $code -eq 77 ]; then
  # A test may leave folders it made read-only.
  chmod -R u+rwX "$scratch" 2>/dev/null
  rm -rf "$scratch"
else
  echo "RunInScratch: the scratch folder is kept: $scratch" >&2
fi
exit $code
