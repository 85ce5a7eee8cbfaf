#!/bin/sh
# The wizard itself ignores SIGXFSZ: past a file size limit (ulimit -f) a
# save fails with EFBIG, as on a full disk, and puts the old list back (the
# save window's tests show that road), instead of the program being killed
# in the middle of it. Started offscreen with SIGXFSZ as a new process has
# it, looked at until it ignores it, then ended by SIGTERM (status 143,
# however early it came).
#   file_troppo_grande.sh RUBRICANTO
set -u
configurazione=$(mktemp -d)
trap 'rm -rf "$configurazione"' EXIT
trap - XFSZ
XDG_CONFIG_HOME=$configurazione QT_QPA_PLATFORM=offscreen "$1" >/dev/null 2>&1 &
pid=$!
ignorato=no
for _ in $(seq 200); do
  maschera=$(sed -n 's/^SigIgn:[[:space:]]*//p' "/proc/$pid/status" 2>/dev/null)
  [ -n "$maschera" ] || break
  # SIGXFSZ is signal 25: bit 24 of the mask (of its last 8 hex digits).
  if [ $((0x${maschera#????????} >> 24 & 1)) -eq 1 ]; then
    ignorato=si
    break
  fi
  sleep 0.05
done
kill -TERM "$pid" 2>/dev/null
wait "$pid"
stato=$?
if [ "$ignorato" != si ]; then
  echo "FALLITO: rubricanto non ignora SIGXFSZ (SigIgn: ${maschera:-il programma è già finito})"
  exit 1
fi
if [ "$stato" -ne 143 ]; then
  echo "FALLITO: dopo SIGTERM rubricanto è finito con $stato invece di 143"
  exit 1
fi
echo "rubricanto ignora SIGXFSZ"
