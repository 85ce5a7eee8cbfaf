#!/bin/sh
# The Debian package: its fields, its dependencies, everything a user needs
# inside it, and lintian with no error and no warning but the accepted ones.
#   controlla_pacchetto.sh PACCHETTO.deb
set -u
deb=$1
errori=0
fallito() { echo "FALLITO: $*"; errori=1; }

[ -f "$deb" ] || { echo "FALLITO: $deb non esiste"; exit 1; }
case $(basename "$deb") in
  rubricanto_*_"$(dpkg --print-architecture)".deb) ;;
  *) fallito "nome inatteso: $(basename "$deb")" ;;
esac

campo() { dpkg-deb -f "$deb" "$1"; }
[ "$(campo Package)" = rubricanto ] || fallito "Package: $(campo Package)"
[ "$(campo Section)" = utils ] || fallito "Section: $(campo Section)"
[ "$(campo Homepage)" = https://rubricanto.example.org/ ] || fallito "Homepage: $(campo Homepage)"
campo Maintainer | grep -q '<info@rubricanto.example.org>' || fallito "Maintainer: $(campo Maintainer)"
# Libraries found by dpkg-shlibdeps, the font named by hand.
for d in libqt6widgets6 libqt6svg6 libicu72 libstdc++6 fonts-dejavu-extra; do
  campo Depends | tr ',' '\n' | grep -q "^ *$d\( \|$\)" || fallito "Depends senza $d: $(campo Depends)"
done
for r in xdg-utils qt6-translations-l10n; do
  campo Recommends | tr ',' '\n' | grep -q "^ *$r\( \|$\)" || fallito "Recommends senza $r: $(campo Recommends)"
done

contenuto=$(dpkg-deb -c "$deb" | awk '{ print $NF }')
for f in \
  ./usr/bin/rubricanto ./usr/bin/rubricanto-batch \
  ./usr/share/applications/org.example.rubricanto.desktop \
  ./usr/share/metainfo/org.example.rubricanto.metainfo.xml \
  ./usr/share/rubricanto/translations/rubricanto_en.qm \
  ./usr/share/icons/hicolor/scalable/apps/rubricanto.svg \
  ./usr/share/icons/hicolor/16x16/apps/rubricanto.png ./usr/share/icons/hicolor/22x22/apps/rubricanto.png \
  ./usr/share/icons/hicolor/24x24/apps/rubricanto.png ./usr/share/icons/hicolor/32x32/apps/rubricanto.png \
  ./usr/share/icons/hicolor/48x48/apps/rubricanto.png ./usr/share/icons/hicolor/64x64/apps/rubricanto.png \
  ./usr/share/icons/hicolor/128x128/apps/rubricanto.png ./usr/share/icons/hicolor/256x256/apps/rubricanto.png \
  ./usr/share/man/man1/rubricanto.1.gz ./usr/share/man/man1/rubricanto-batch.1.gz \
  ./usr/share/man/it/man1/rubricanto.1.gz ./usr/share/man/it/man1/rubricanto-batch.1.gz \
  ./usr/share/bash-completion/completions/rubricanto-batch \
  ./usr/share/doc/rubricanto/copyright ./usr/share/doc/rubricanto/changelog.gz; do
  printf '%s\n' "$contenuto" | grep -qxF "$f" || fallito "$f manca nel pacchetto"
done
# Nothing of the build or the tests slips in.
estranei=$(printf '%s\n' "$contenuto" | grep -v -e '/$' -e '^\./usr/bin/' -e '^\./usr/share/')
[ -z "$estranei" ] || fallito "file inattesi: $estranei"

# No error, no warning and no information is accepted (the programs'
# .comment section, which CPack's plain strip leaves, is removed at install).
echo "== lintian $(basename "$deb")"
lintian --info --display-info --fail-on error,warning,info "$deb" || fallito "lintian"

[ "$errori" -eq 0 ] && echo "Pacchetto completo: $deb"
exit "$errori"
