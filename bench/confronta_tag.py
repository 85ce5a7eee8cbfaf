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

import banco  # noqa: E402
from confronta_id3v2 import misura  # noqa: E402
import tag_audio  # noqa: E402

# The formats whose tag may sit at the end of the file (APEv2; an MP4 whose
# moov follows the audio; AIFF's and WAV's ID3 chunk after the sound): their
# floor reads the last block too.
CODA = {"m4a", "ape", "wv", "mpc", "aiff", "wav"}


def comandi(formato, albero, impostazioni, uscita, a):
    """The programs timed in each round, by name."""
    batch = os.path.join(a.build, "batch", "rubricanto-batch")
    pavimento = [os.path.join(a.build, "bench", "rubricanto-pavimento-tag"), albero, tag_audio.ESTENSIONI[formato]]
    pavimento += ["--coda"] if formato in CODA else []
    senza = [batch, impostazioni, "--save", "text", uscita, "--yes"]
    con = [batch, impostazioni, "--set", "FASE3_TAG_COMPLETI=TRUE", "--save", "text", uscita, "--yes"]
    programmi = {"senza": senza, "pavimento": pavimento + ["--thread", str(a.thread)], "con": con,
                 "senza-1": senza + ["--jobs", "1"], "pavimento-1": pavimento + ["--thread", "1"],
                 "con-1": con + ["--jobs", "1"]}
    if a.base:
        programmi["base"] = [a.base] + con[1:]
        programmi["base-1"] = [a.base] + con[1:] + ["--jobs", "1"]
    return programmi


def stampa(formato, a, env, tempi, rapporti):
    mediana = lambda valori, i: statistics.median(v[i] for v in valori)  # noqa: E731
    print("%-5s %d files, %d rounds, TZ=%s" % (formato, a.files, a.runs, env["TZ"]))
    for nome, valori in tempi.items():
        righe = ["%-12s %7.3f s  CPU %7.3f s" % (nome, mediana(valori, 0), mediana(valori, 1))]
        for rispetto in ("senza", "pavimento"):
            chiave = (nome, rispetto + ("-1" if nome.endswith("-1") else ""))
            if chiave in rapporti and chiave[0] != chiave[1]:
                righe.append("%.2f x %s (CPU %.2f x)" % (statistics.median(rapporti[chiave]), chiave[1],
                                                         mediana(valori, 1) / mediana(tempi[chiave[1]], 1)))
        print("  " + "  ".join(righe), flush=True)


def confronta(formato, a, env):
    albero = "/tmp/rubricanto-bench-tag-%s-%d" % (formato, a.files)
    if not os.path.isdir(albero):
        subprocess.run([sys.executable, os.path.join(QUI, "genera_albero.py"), albero, str(a.files),
                        "--formato", formato], check=True)
    with tempfile.TemporaryDirectory() as tmp:
        impostazioni = os.path.join(tmp, "imp.txt")
        with open(impostazioni, "w") as f:
            f.write(banco.impostazioni(albero, "*.%s;" % tag_audio.ESTENSIONI[formato], banco.CAMPI_TAG))
        programmi = comandi(formato, albero, impostazioni, os.path.join(tmp, "lista.txt"), a)
        for comando in programmi.values():  # the cache warmed, every road once
            misura(comando, env)
        tempi = {nome: [] for nome in programmi}
        rapporti = {}
        for giro in range(a.runs):
            ordine = list(programmi.items())
            if giro % 2:
                ordine.reverse()
            for nome, comando in ordine:
                tempi[nome].append(misura(comando, env))
            for nome in programmi:
                for rispetto in programmi:
                    rapporti.setdefault((nome, rispetto), []).append(tempi[nome][-1][0] / tempi[rispetto][-1][0])
    stampa(formato, a, env, tempi, rapporti)


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("formati", nargs="+", choices=sorted(tag_audio.ESTENSIONI))
    p.add_argument("--files", type=int, default=200_000)
    p.add_argument("--runs", type=int, default=7)
    p.add_argument("--build", default=os.path.join(QUI, "..", "build"))
    p.add_argument("--thread", type=int, default=max(2, min(os.cpu_count(), 8)),
                   help="the floor's threads beside its single-thread run: the batch's automatic number")
    p.add_argument("--base", help="another rubricanto-batch, timed with the full tags beside this build's")
    a = p.parse_args()
    env = dict(os.environ, TZ=os.environ.get("TZ", "UTC"))
    for formato in a.formati:
        confronta(formato, a, env)


if __name__ == "__main__":
    main()
