#!/bin/sh
# What `cmake --install` puts under a prefix: both programs, their English
# translation, the desktop entry and the AppStream metadata (each accepted by
# its validator), the icon in every size, the manual pages in English and
# Italian, the bash completion and the package's notices; the installed
# programs find the translation.
#   installazione.sh CARTELLA_DI_BUILD
set -u
build=$1
radice=$(mktemp -d)
trap 'rm -rf "$radice"' EXIT
errori=0
fallito() { echo "FALLITO: $*"; errori=1; }

cmake --install "$build" --prefix "$radice/usr" >/dev/null || { echo "FALLITO: cmake --install"; exit 1; }
cd "$radice/usr" || exit 1

for f in bin/rubricanto bin/rubricanto-batch; do
  [ -x "$f" ] || fallito "$f manca o non è eseguibile"
done
for f in \
  share/applications/org.example.rubricanto.desktop \
  share/metainfo/org.example.rubricanto.metainfo.xml \
  share/rubricanto/translations/rubricanto_en.qm \
  share/icons/hicolor/scalable/apps/rubricanto.svg \
  share/man/man1/rubricanto.1.gz share/man/man1/rubricanto-batch.1.gz \
  share/man/it/man1/rubricanto.1.gz share/man/it/man1/rubricanto-batch.1.gz \
  share/bash-completion/completions/rubricanto-batch \
  share/doc/rubricanto/copyright share/doc/rubricanto/changelog.gz; do
  [ -s "$f" ] || fallito "$f manca"
done

for lato in 16 22 24 32 48 64 128 256; do
  png=share/icons/hicolor/${lato}x${lato}/apps/rubricanto.png
  if [ ! -s "$png" ]; then
    fallito "$png manca"
  elif ! file -b "$png" | grep -q "PNG image data, $lato x $lato,"; then
    fallito "$png: $(file -b "$png")"
  fi
done

# Every page is gzip data that man formats without a warning.
for pagina in share/man/man1/*.gz share/man/it/man1/*.gz; do
  gzip -t "$pagina" || fallito "$pagina non è un gzip valido"
  avvisi=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$pagina" 2>&1 >/dev/null)
  [ -z "$avvisi" ] || fallito "$pagina: $avvisi"
done

# The entry names the installed program and icon.
voce=share/applications/org.example.rubricanto.desktop
desktop-file-validate "$voce" || fallito "desktop-file-validate $voce"
grep -qx 'Exec=rubricanto' "$voce" || fallito "$voce: Exec non è rubricanto"
grep -qx 'Icon=rubricanto' "$voce" || fallito "$voce: Icon non è rubricanto"
appstreamcli validate --no-net --pedantic share/metainfo/org.example.rubricanto.metainfo.xml ||
  fallito "appstreamcli validate"
# The tree as a software centre reads it: metadata, desktop entry and icon together.
appstreamcli validate-tree --no-net "$radice" || fallito "appstreamcli validate-tree"

# Moved elsewhere with the whole tree, the programs still speak English.
LC_ALL= LANGUAGE= LC_MESSAGES= LANG=en_US.UTF-8 bin/rubricanto-batch --help | head -n 1 |
  grep -q '^Usage: rubricanto-batch SETTINGS' || fallito "rubricanto-batch installato non parla inglese"
LC_ALL= LANGUAGE= LC_MESSAGES= LANG=it_IT.UTF-8 bin/rubricanto-batch --help | head -n 1 |
  grep -q '^Uso: rubricanto-batch IMPOSTAZIONI' || fallito "rubricanto-batch installato non parla italiano"

[ "$errori" -eq 0 ] && echo "Installazione completa e valida"
exit "$errori"
