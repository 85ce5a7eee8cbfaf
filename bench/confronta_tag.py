#!/usr/bin/python3
"""Times the run with the full tags read against the run without, per format.

    confronta_tag.py FORMATO... [--files N] [--runs R] [--build BUILD]

For each format (flac, oga, ogg, opus, spx, m4a, wma, ape, wv, mpc, aiff,
wav) makes the tree with genera_albero.py --formato when it is missing
(/tmp/rubricanto-bench-tag-FORMATO-N: real minimal files tagged by mutagen,
one in a hundred with a cover of 0.5 to 3 MB), warms the cache, then runs
rubricanto-batch in pairs, the order inside each pair alternating: the
single mask of the format with all ten fields named, once as it is (the tag
fields stay empty, the files are not opened) and once with
FASE3_TAG_COMPLETI=TRUE. Prints the median wall-clock and CPU times of each
and the median of the ratios of the pairs; the goal is at most 1.5 times.
Needs Debian's python3 (with python3-mutagen) and the formats' encoders.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile

QUI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, QUI)

from confronta_id3v2 import misura  # noqa: E402
import tag_audio  # noqa: E402

IMPOSTAZIONI = """FASE1_DIRECTORY={tree}
FASE1_SOTTODIRECTORY=TRUE
FASE2_TIPOFILE=*.{ext};
FASE2_ORDINAMENTO=Provenienza
FASE3_CONTENUTI= Nome file;Dimensione;Data creazione;Percorso;Volume;Titolo;Artista;Album;Anno;Commento;
FASE3_LUNGHEZZA=Variabile
FASE4_TIPOLISTA=Lista Personalizzata (separatore)
FASE4_CANCELLALISTA=TRUE
FASE4_INTESTAZIONE=FALSE
FASE4_SEPARATORE=;
"""


def confronta(formato, a, batch, env):
    albero = "/tmp/rubricanto-bench-tag-%s-%d" % (formato, a.files)
    if not os.path.isdir(albero):
        subprocess.run([sys.executable, os.path.join(QUI, "genera_albero.py"), albero, str(a.files),
                        "--formato", formato], check=True)
    with tempfile.TemporaryDirectory() as tmp:
        impostazioni = os.path.join(tmp, "imp.txt")
        with open(impostazioni, "w") as f:
            f.write(IMPOSTAZIONI.format(tree=albero, ext=tag_audio.ESTENSIONI[formato]))
        uscita = os.path.join(tmp, "lista.txt")
        senza = [batch, impostazioni, "--save", "text", uscita, "--yes"]
        con = [batch, impostazioni, "--set", "FASE3_TAG_COMPLETI=TRUE", "--save", "text", uscita, "--yes"]
        for comando in (senza, con):  # the cache warmed, both roads once
            misura(comando, env)
        tempi = {"senza": [], "con": []}
        rapporti = []
        for giro in range(a.runs):
            ordine = [("senza", senza), ("con", con)]
            if giro % 2:
                ordine.reverse()
            coppia = {}
            for nome, comando in ordine:
                coppia[nome] = misura(comando, env)
                tempi[nome].append(coppia[nome])
            rapporti.append(coppia["con"][0] / coppia["senza"][0])
    mediana = lambda valori, i: statistics.median(v[i] for v in valori)  # noqa: E731
    print("%-5s %d file, %d pairs, TZ=%s: without %.3f s (CPU %.3f s), with %.3f s (CPU %.3f s), "
          "median ratio %.2f" % (formato, a.files, a.runs, env["TZ"], mediana(tempi["senza"], 0),
                                 mediana(tempi["senza"], 1), mediana(tempi["con"], 0), mediana(tempi["con"], 1),
                                 statistics.median(rapporti)), flush=True)


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("formati", nargs="+", choices=sorted(tag_audio.ESTENSIONI))
    p.add_argument("--files", type=int, default=200_000)
    p.add_argument("--runs", type=int, default=7)
    p.add_argument("--build", default=os.path.join(QUI, "..", "build"))
    a = p.parse_args()
    batch = os.path.join(a.build, "batch", "rubricanto-batch")
    env = dict(os.environ, TZ=os.environ.get("TZ", "UTC"))
    for formato in a.formati:
        confronta(formato, a, batch, env)


if __name__ == "__main__":
    main()
