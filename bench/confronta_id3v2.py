#!/usr/bin/env python3
"""Times the MP3 run with the ID3v2 tags read against the ID3v1-only run.

    confronta_id3v2.py [--files N] [--tree DIR] [--runs R] [--build BUILD] [--base BATCH]
                       [--altro COMMAND]

Makes the tree with genera_albero.py --id3v2 when it is missing (most tracks
with an ID3v2.3 or 2.4 tag, some with an ID3v1 block too, some with neither,
a few with a large cover), warms the cache, then runs rubricanto-batch in
pairs, the order inside each pair alternating: the single MP3 mask with all
ten fields, once as it is (ID3v1 only) and once with FASE3_ID3V2=TRUE. Prints
the median wall-clock and CPU times of each and the median of the ratios of
the pairs; the goal is at most 1.5 times. With --base, the ID3v1-only run of
another rubricanto-batch (an earlier build) is timed in the same rounds, to
show that the ID3v1-only road did not get slower. With --altro, another
rubricanto-batch command (an earlier build, or one run with another
environment: "env NAME=VALUE PATH") reads the ID3v2 tags in the same rounds,
and the median of its pairs' ratios against this build's ID3v2 run is printed.
"""
import argparse
import os
import shlex
import statistics
import subprocess
import sys
import tempfile

QUI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, QUI)

import banco  # noqa: E402


def misura(comando, env):
    """banco.misura, status 3 (some file's tag could not be read; the list is
    saved all the same) taken as success."""
    return banco.misura(comando, env, riusciti=(0, 3))



def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--files", type=int, default=200_000)
    p.add_argument("--tree", help="default: /tmp/rubricanto-bench-id3v2-FILES")
    p.add_argument("--runs", type=int, default=7)
    p.add_argument("--build", default=os.path.join(QUI, "..", "build"))
    p.add_argument("--base", help="another rubricanto-batch, timed on the ID3v1-only run")
    p.add_argument("--altro", help="another rubricanto-batch command, timed on the ID3v2 run")
    a = p.parse_args()

    albero = a.tree or "/tmp/rubricanto-bench-id3v2-%d" % a.files
    if not os.path.isdir(albero):
        subprocess.run([sys.executable, os.path.join(QUI, "genera_albero.py"), albero, str(a.files), "--id3v2"],
                       check=True)
    batch = os.path.join(a.build, "batch", "rubricanto-batch")
    env = dict(os.environ, TZ=os.environ.get("TZ", "UTC"))

    with tempfile.TemporaryDirectory() as tmp:
        impostazioni = os.path.join(tmp, "imp.txt")
        with open(impostazioni, "w") as f:
            f.write(banco.impostazioni(albero, "*.mp3;", banco.CAMPI_TAG))
        uscita = os.path.join(tmp, "lista.txt")
        programmi = {
            "ID3v1": [batch, impostazioni, "--save", "text", uscita, "--yes"],
            "ID3v2": [batch, impostazioni, "--set", "FASE3_ID3V2=TRUE", "--save", "text", uscita, "--yes"],
        }
        if a.base:
            programmi["ID3v1 base"] = [a.base, impostazioni, "--save", "text", uscita, "--yes"]
        if a.altro:
            programmi["ID3v2 altro"] = shlex.split(a.altro) + programmi["ID3v2"][1:]

        for comando in programmi.values():  # warms the cache
            misura(comando, env)
        tempi = {nome: [] for nome in programmi}
        rapporti = []
        for giro in range(a.runs):
            ordine = list(programmi) if giro % 2 == 0 else list(reversed(programmi))
            coppia = {}
            for nome in ordine:
                coppia[nome] = misura(programmi[nome], env)
                tempi[nome].append(coppia[nome])
            rapporti.append((coppia["ID3v2"][0] / coppia["ID3v1"][0], coppia["ID3v2"][1] / coppia["ID3v1"][1]))

    print("%d files, %d pairs, warm cache" % (a.files, a.runs))
    print("%-12s %12s %12s" % ("", "wall (s)", "CPU (s)"))
    for nome, t in tempi.items():
        print("%-12s %12.3f %12.3f" % (nome, statistics.median(x[0] for x in t), statistics.median(x[1] for x in t)))
    print("ID3v2 / ID3v1, median of the pairs: wall %.2fx, CPU %.2fx (goal: at most 1.5x)" %
          (statistics.median(r[0] for r in rapporti), statistics.median(r[1] for r in rapporti)))
    if a.altro:
        altro = [(t[0] / u[0], t[1] / u[1]) for t, u in zip(tempi["ID3v2 altro"], tempi["ID3v2"])]
        print("ID3v2 altro / ID3v2, median of the pairs: wall %.2fx, CPU %.2fx" %
              (statistics.median(r[0] for r in altro), statistics.median(r[1] for r in altro)))
    if a.base:
        print("ID3v1 / ID3v1 base, medians: wall %.2fx, CPU %.2fx" %
              (statistics.median(x[0] for x in tempi["ID3v1"]) / statistics.median(x[0] for x in tempi["ID3v1 base"]),
               statistics.median(x[1] for x in tempi["ID3v1"]) / statistics.median(x[1] for x in tempi["ID3v1 base"])))


if __name__ == "__main__":
    main()
