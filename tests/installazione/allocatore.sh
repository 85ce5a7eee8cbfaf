#!/bin/sh
# The programs must run on mimalloc when they were built with it: a linker
# that drops libraries no symbol is taken from (--as-needed) would quietly
# give them back the C library's malloc.
#   allocatore.sh RUBRICANTO-BATCH [RUBRICANTO]
set -eu

for programma in "$@"; do
  if ! readelf -d "$programma" | grep -q 'NEEDED.*\[libmimalloc\.so'; then
    echo "$programma: libmimalloc is not among the libraries it needs" >&2
    exit 1
  fi
done
# And it must start with the program (a library found at run time, not only at link time).
uscita=$(MIMALLOC_VERBOSE=1 "$1" --version 2>&1)
case "$uscita" in
  *"mimalloc: process init"*) ;;
  *) echo "$1 --version did not start mimalloc:" >&2; echo "$uscita" >&2; exit 1 ;;
esac
