#!/usr/bin/env python3
"""Every list two builds of rubricanto-batch write for the same trees, byte
for byte: text, append, both HTML kinds, XML and standard output, in walk and
alphabetical order, without and with tags, with --jobs 1, automatic and 16.

    python3 bench/stessi_byte.py --prima OLD/rubricanto-batch --dopo NEW/rubricanto-batch TREE [TREE...]

Prints one line per list that differs (and the first byte where it does) and
a count at the end; exits with 1 when any differs. `--separatore` chooses the
separator of the lists (the tab by default: a name holding the separator is a
case of its own, whose HTML cells the two builds may split differently).
"""
import argparse
import itertools
import os
import subprocess
import sys
import tempfile

CAMPI = "Nome file;Dimensione;Data creazione;Percorso;Volume;Titolo;Artista;Album;Anno;Commento;"


def impostazioni(albero, ordine, tag, separatore, intestazione):
    maschere = "*.mp3;" if tag else "*.mp3;*.mp2;*.txt;*.jpg;"
    return (f"FASE1_DIRECTORY={albero}\n"
            "FASE1_VOLUME=dati\n"
            "FASE1_SOTTODIRECTORY=TRUE\n"
            f"FASE2_TIPOFILE={maschere}\n"
            f"FASE2_ORDINAMENTO={ordine}\n"
            f"FASE3_CONTENUTI= {CAMPI}\n"
            "FASE3_LUNGHEZZA=Variabile\n"
            + ("FASE3_TAG_COMPLETI=TRUE\n" if tag == "completi" else "")
            + "FASE4_TIPOLISTA=Lista Personalizzata (separatore)\n"
            "FASE4_CANCELLALISTA=TRUE\n"
            f"FASE4_INTESTAZIONE={'TRUE' if intestazione else 'FALSE'}\n"
            f"FASE4_SEPARATORE={separatore}\n")


def esegui(batch, imp, tipo, cartella, lavori, base_aggiunta):
    """The bytes one run writes: the saved file, or standard output."""
    comando = [batch, imp]
    if lavori:
        comando += ["--jobs", lavori]
    if tipo == "stdout":
        r = subprocess.run(comando, capture_output=True)
        return r.returncode, r.stdout
    destinazione = os.path.join(cartella, "lista")
    if tipo == "append":
        with open(destinazione, "wb") as f:
            f.write(base_aggiunta)
        comando += ["--save", "append", destinazione]
    else:
        if os.path.exists(destinazione):
            os.unlink(destinazione)
        comando += ["--save", tipo, destinazione]
    if tipo == "html-links":
        comando += ["--link", "Nome file"]
    r = subprocess.run(comando, capture_output=True)
    with open(destinazione, "rb") as f:
        return r.returncode, f.read()


def primo_diverso(a, b):
    for i, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return i
    return min(len(a), len(b))


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--prima", required=True)
    p.add_argument("--dopo", required=True)
    p.add_argument("--separatore", default="#9")
    p.add_argument("alberi", nargs="+")
    a = p.parse_args()
    tipi = ["stdout", "text", "append", "html", "html-links", "xml"]
    diversi = 0
    confronti = 0
    base = b"una lista di prima\r\n\x1a"
    with tempfile.TemporaryDirectory() as cartella:
        imp = os.path.join(cartella, "impostazioni.txt")
        for albero, ordine, tag, intestazione in itertools.product(
                a.alberi, ["Provenienza", "Alfabetico"], ["", "id3v1", "completi"], [True, False]):
            with open(imp, "w", encoding="utf-8", errors="surrogateescape") as f:
                f.write(impostazioni(albero, ordine, tag, a.separatore, intestazione))
            for tipo, lavori in itertools.product(tipi, ["1", "", "16"]):
                if tipo == "xml" and ordine == "Alfabetico":
                    continue  # refused by both
                esiti = [esegui(b, imp, tipo, cartella, lavori, base) for b in (a.prima, a.dopo)]
                confronti += 1
                if esiti[0] != esiti[1]:
                    diversi += 1
                    (s0, b0), (s1, b1) = esiti
                    print(f"DIVERSO {albero} {ordine} tag={tag or 'no'} int={intestazione} {tipo} "
                          f"jobs={lavori or 'auto'}: stato {s0}/{s1}, {len(b0)}/{len(b1)} byte, "
                          f"primo byte diverso {primo_diverso(b0, b1)}")
    print(f"{confronti} liste confrontate, {diversi} diverse")
    return 1 if diversi else 0


if __name__ == "__main__":
    sys.exit(main())
