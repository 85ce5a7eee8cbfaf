#!/bin/sh
# The manual pages: man formats each one without a warning, and every option
# that the built rubricanto-batch prints in its --help is an item of the
# options section of each rubricanto-batch page (English and Italian).
#   pagine_manuale.sh PROGRAMMA PAGINA...
set -u
programma=$1
shift
errori=0

aiuto=$("$programma" --help) || { echo "FALLITO: $programma --help"; exit 1; }
# An option is a word that starts with "-" at the start of a line or after a
# blank, "[", "|" or "(".
opzioni=$(printf '%s\n' "$aiuto" | grep -oE '(^|[][ |(])--?[a-z][a-z0-9-]*' | sed -E 's/^[^-]+//' | sort -u)
if [ -z "$opzioni" ]; then
  echo "FALLITO: nessuna opzione nell'aiuto di $programma"
  exit 1
fi

# The options named in the item headers (.TP) of the OPTIONS/OPZIONI section.
voci_opzioni() {
  awk '
    /^\.SH/ { dentro = ($2 == "OPTIONS" || $2 == "OPZIONI"); titolo = 0; next }
    dentro && /^\.TP/ { titolo = 1; next }
    dentro && titolo {
      gsub(/\\-/, "-"); gsub(/\\f[BIRP]/, ""); gsub(/"/, " ")
      n = split($0, parti, /[ ,=]+/)
      for (i = 1; i <= n; i++) if (parti[i] ~ /^-/) print parti[i]
      titolo = 0
    }' "$1"
}

for pagina in "$@"; do
  avvisi=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$pagina" 2>&1 >/dev/null)
  if [ -n "$avvisi" ]; then
    echo "FALLITO: $pagina: man avverte:"
    echo "$avvisi"
    errori=1
  fi
  case $(basename "$pagina") in
    rubricanto-batch.*) ;;
    *) continue ;;
  esac
  voci=$(voci_opzioni "$pagina")
  for o in $opzioni; do
    if ! printf '%s\n' "$voci" | grep -qxF -- "$o"; then
      echo "FALLITO: $pagina: l'opzione $o di --help non è fra le voci delle opzioni"
      errori=1
    fi
  done
done

[ "$errori" -eq 0 ] && echo "Pagine controllate: $*; opzioni di --help:" $opzioni
exit "$errori"
