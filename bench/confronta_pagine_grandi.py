#!/usr/bin/env python3
"""Times rubricanto-batch with and without the huge pages it asks for at start.

    confronta_pagine_grandi.py [--files N] [--tree DIR] [--runs R] [--build BUILD]

The same build both ways: without is the run with MIMALLOC_LARGE_OS_PAGES=0,
which the program leaves to the user (no request at start, none by
mimalloc). Makes the tree with genera_albero.py --forma collezione when it
is missing, warms the cache, then runs the walk-order list of every *.mp3
file (as confronta.py's "batch walk") in pairs whose order alternates, and
prints the medians and the median of the pairs' ratios without / with.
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


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--files", type=int, default=200_000)
    p.add_argument("--tree", help="default: /var/tmp/collezione-FILES")
    p.add_argument("--runs", type=int, default=11)
    p.add_argument("--build", default=os.path.join(QUI, "..", "build"))
    a = p.parse_args()

    albero = a.tree or "/var/tmp/collezione-%d" % a.files
    if not os.path.isdir(albero):
        subprocess.run([sys.executable, os.path.join(QUI, "genera_albero.py"), albero, str(a.files),
                        "--forma", "collezione"], check=True)
    batch = os.path.join(a.build, "batch", "rubricanto-batch")
    con = dict(os.environ, TZ=os.environ.get("TZ", "UTC"))
    con.pop("MIMALLOC_LARGE_OS_PAGES", None)
    senza = dict(con, MIMALLOC_LARGE_OS_PAGES="0")

    with tempfile.TemporaryDirectory() as tmp:
        impostazioni = os.path.join(tmp, "imp.txt")
        with open(impostazioni, "w") as f:
            f.write(banco.impostazioni(albero))
        comando = [batch, impostazioni, "--save", "text", os.path.join(tmp, "lista.txt"), "--yes"]
        banco.misura(comando, con)  # warms the cache
        banco.misura(comando, senza)
        coppie = []
        for giro in range(a.runs):
            if giro % 2 == 0:
                c = banco.misura(comando, con)
                s = banco.misura(comando, senza)
            else:
                s = banco.misura(comando, senza)
                c = banco.misura(comando, con)
            coppie.append((c, s))

    print("%s: %d pairs, warm cache" % (albero, a.runs))
    print("%-22s %10s %10s" % ("", "wall (s)", "CPU (s)"))
    for nome, i in (("with huge pages", 0), ("without", 1)):
        print("%-22s %10.3f %10.3f" % (nome, statistics.median(x[i][0] for x in coppie),
                                       statistics.median(x[i][1] for x in coppie)))
    print("without / with, median of the pairs: wall %.3fx, CPU %.3fx" %
          (statistics.median(s[0] / c[0] for c, s in coppie), statistics.median(s[1] / c[1] for c, s in coppie)))


if __name__ == "__main__":
    main()
