#!/bin/bash
# The bash completion of rubricanto-batch, driven as bash drives it: the
# options (every one that the built program's --help prints), the output
# kinds after --save, the keys and their values after --set, the field
# names after --link, file names elsewhere.
#   completamento.sh PROGRAMMA FILE_DI_COMPLETAMENTO
set -u
programma=$(realpath "$1")
completamento=$(realpath "$2")

# shellcheck disable=SC1091
source /usr/share/bash-completion/bash_completion || { echo "FALLITO: bash-completion mancante"; exit 1; }
# shellcheck disable=SC1090
source "$completamento"

# Outside a real completion compopt cannot run; the options it is asked for
# are kept to be looked at.
compopt() { opzioni_compopt+=" $*"; }

cartella=$(mktemp -d)
trap 'rm -rf "$cartella"' EXIT
mkdir "$cartella/cartella uno" "$cartella/musica"
: >"$cartella/impostazioni.txt"
: >"$cartella/lista.html"
cd "$cartella" || exit 1

errori=0

# Completes the command line made of the given words, as bash splits it
# ("=" is a word of its own), with the cursor at its end; fills COMPREPLY.
completa() {
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE=""
  local w precedente=""
  for w in "$@"; do
    if [[ -z $COMP_LINE ]]; then
      COMP_LINE=$w
    elif [[ $w == "=" || $precedente == "=" ]]; then
      COMP_LINE+=$w
    else
      COMP_LINE+=" $w"
    fi
    precedente=$w
  done
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  opzioni_compopt=""
  _rubricanto_batch rubricanto-batch "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
}

# caso DESCRIZIONE PAROLE ATTESE ESCLUSE
# The words typed after the program, separated by "|" (a final "|" leaves the
# cursor on a new, empty word), must be completed with every entry of ATTESE
# and with none of ESCLUSE, both lists separated by "|" too and written as
# the completion gives them, quoted for the shell.
caso() {
  local descrizione=$1 parole attese escluse a
  IFS='|' read -r -a parole <<<"$2"
  [[ $2 == *'|' || -z $2 ]] && parole+=("")
  IFS='|' read -r -a attese <<<"$3"
  IFS='|' read -r -a escluse <<<"$4"
  completa rubricanto-batch "${parole[@]}"
  local ottenute
  ottenute=$(printf '%s\n' "${COMPREPLY[@]}")
  for a in "${attese[@]}"; do
    if ! grep -qxF -- "$a" <<<"$ottenute"; then
      echo "FALLITO: $descrizione: manca \"$a\"; offerte: ${COMPREPLY[*]}"
      errori=1
    fi
  done
  for a in "${escluse[@]}"; do
    if grep -qxF -- "$a" <<<"$ottenute"; then
      echo "FALLITO: $descrizione: offre \"$a\" a torto; offerte: ${COMPREPLY[*]}"
      errori=1
    fi
  done
}

# Every option of the real --help is offered after "-".
opzioni=$("$programma" --help | grep -oE '(^|[][ |(])--?[a-z][a-z0-9-]*' | sed -E 's/^[^-]+//' | sort -u)
[[ -n $opzioni ]] || { echo "FALLITO: nessuna opzione in --help"; exit 1; }
caso "le opzioni di --help" "-" "$(tr '\n' '|' <<<"$opzioni")" "impostazioni.txt"

caso "opzioni per prefisso" "impostazioni.txt|--s" "--set|--save" "--link|--yes"
caso "primo argomento: file" "" "impostazioni.txt|lista.html|musica" "--set"
caso "tipi dopo --save" "impostazioni.txt|--save|" "text|html|html-links|append|xml|catalogo" "impostazioni.txt"
caso "tipi per prefisso" "impostazioni.txt|--save|h" "html|html-links" "text|xml"
caso "percorso dopo il tipo" "impostazioni.txt|--save|html|lis" "lista.html" "html|text"
caso "chiavi dopo --set" "impostazioni.txt|--set|FASE2_" \
  "FASE2_TIPOFILE=|FASE2_ORDINAMENTO=|FASE2_CREAELENCO=" "FASE1_DIRECTORY=|FASE3_ID3V2=|FASE2="
[[ $opzioni_compopt == *"-o nospace"* ]] || { echo "FALLITO: dopo una chiave va lo \"=\", senza spazio"; errori=1; }
caso "chiavi in minuscolo" "impostazioni.txt|--set|fase3_id" "FASE3_ID3V2=" "FASE3="
caso "tutte le chiavi" "impostazioni.txt|--set|" \
  "FASE0=|FASE0_DATACREAZIONE=|FASE1=|FASE1_DIRECTORY=|FASE1_VOLUME=|FASE1_SOTTODIRECTORY=|FASE2=|FASE2_TIPOFILE=|FASE2_ORDINAMENTO=|FASE2_CREAELENCO=|FASE3=|FASE3_CONTENUTI=|FASE3_LUNGHEZZA=|FASE3_ID3V2=|FASE4=|FASE4_TIPOLISTA=|FASE4_CANCELLALISTA=|FASE4_INTESTAZIONE=|FASE4_SEPARATORE=" \
  "impostazioni.txt"
caso "valori di un flag" "impostazioni.txt|--set|FASE1_SOTTODIRECTORY|=|" "TRUE|FALSE" "Alfabetico"
caso "valore per prefisso" "impostazioni.txt|--set|fase3_id3v2|=|T" "TRUE" "FALSE"
caso "ordinamento" "impostazioni.txt|--set|FASE2_ORDINAMENTO|=|" "Alfabetico|Provenienza" "TRUE"
caso "directory di partenza: solo cartelle" "impostazioni.txt|--set|FASE1_DIRECTORY|=|" \
  "cartella uno|musica" "impostazioni.txt|lista.html"
caso "campi dopo --link" "impostazioni.txt|--save|html-links|l.html|--link|" \
  '\[APRI\]|Nome\ file|Titolo|Commento' "impostazioni.txt"
caso "campo per prefisso, con spazio" 'impostazioni.txt|--link|Data\ c' 'Data\ creazione' "Dimensione"
caso "nulla dopo --jobs" "impostazioni.txt|--jobs|" "" "impostazioni.txt|--set"
caso "nulla dopo --help" "--help|" "" "impostazioni.txt|--set"

if [[ $errori -eq 0 ]]; then
  echo "Completamento: tutti i casi passati"
fi
exit "$errori"
