#!/usr/bin/env python3
"""Two builds of Rubricanto timed against each other over the same tree, in
pairs whose order alternates from one round to the next, so that a slow
moment of the machine weighs on both:

    confronta_build.py --prima OLD_BUILD --dopo NEW_BUILD --tree DIR [--runs R] [--tz UTC,Europe/Rome]

Programs: rubricanto-batch in walk order, in alphabetical order and with the
ID3v1 tags (mask "*.mp3;"), each with the automatic threads and with
--jobs 1, saving a text file; the wizard's own road (rubricanto-finestra-bench:
the settings into the windows, "Fine", the save through the save window),
when both builds have it. With --terminale, the new build's walk-order run
once more with standard error on a pseudo-terminal (where it shows its line
of progress) against the same with --no-progress: the progress's own cost.

Each line: the median wall-clock seconds of each build and the median of the
ratios new/old within the pairs.
"""
import argparse
import os
import pty
import statistics
import subprocess
import sys
import tempfile
import time

QUI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, QUI)

import banco  # noqa: E402


def cronometra(comando, env, terminale=False):
    """Wall-clock seconds of one run; standard error on a pseudo-terminal
    when asked (its output read and dropped)."""
    if not terminale:
        return banco.misura(comando, env=env)[0]
    padrone, servo = pty.openpty()
    inizio = time.perf_counter()
    p = subprocess.Popen(comando, env=env, stdout=subprocess.DEVNULL, stderr=servo)
    os.close(servo)
    while True:
        try:
            if not os.read(padrone, 65536):
                break
        except OSError:
            break
    p.wait()
    parete = time.perf_counter() - inizio
    os.close(padrone)
    if p.returncode != 0:
        sys.exit("failed (%d): %s" % (p.returncode, " ".join(comando)))
    return parete


def main():
    a = argparse.ArgumentParser()
    a.add_argument("--prima", required=True, help="the build before (its folder)")
    a.add_argument("--dopo", required=True, help="the build after")
    a.add_argument("--tree", required=True)
    a.add_argument("--runs", type=int, default=5)
    a.add_argument("--tz", default="UTC,Europe/Rome")
    a.add_argument("--terminale", action="store_true")
    o = a.parse_args()
    cartella = tempfile.mkdtemp(prefix="rubricanto-confronto-")
    impostazioni = {}
    for nome, maschere, ordine in [("ordine di visita", "*.mp3;*.mp2;", "Provenienza"),
                                   ("alfabetico", "*.mp3;*.mp2;", "Alfabetico"),
                                   ("tag ID3v1", "*.mp3;", "Provenienza")]:
        percorso = os.path.join(cartella, nome.replace(" ", "_") + ".txt")
        with open(percorso, "w", encoding="utf-8") as f:
            f.write(banco.impostazioni(o.tree, maschere, banco.CAMPI_FILE, ordine))
        impostazioni[nome] = percorso
    uscita = os.path.join(cartella, "lista.txt")

    def batch(build, imp, lavori, *altro):
        c = [os.path.join(build, "batch", "rubricanto-batch"), imp, "--save", "text", uscita, "--yes"]
        return c + (["--jobs", lavori] if lavori else []) + list(altro)

    programmi = []
    for nome, imp in impostazioni.items():
        for lavori in ("", "1"):
            etichetta = nome + (" --jobs 1" if lavori else "")
            programmi.append((etichetta, batch(o.prima, imp, lavori), batch(o.dopo, imp, lavori), False))
    finestre = [os.path.join(b, "bench", "rubricanto-finestra-bench") for b in (o.prima, o.dopo)]
    if all(os.path.exists(f) for f in finestre):
        imp = impostazioni["ordine di visita"]
        programmi.append(("procedura guidata", [finestre[0], imp, uscita], [finestre[1], imp, uscita], False))
    if o.terminale:
        imp = impostazioni["ordine di visita"]
        programmi.append(("--no-progress contro la riga (dopo)", batch(o.dopo, imp, "", "--no-progress"),
                          batch(o.dopo, imp, ""), True))

    print("processori: %d; albero: %s; %d giri" % (os.cpu_count(), o.tree, o.runs))
    for tz in o.tz.split(","):
        env = dict(os.environ, TZ=tz, QT_QPA_PLATFORM="offscreen")
        print("\nTZ=%s" % tz)
        print("%-40s %10s %10s %8s" % ("", "prima s", "dopo s", "dopo/prima"))
        for etichetta, prima, dopo, terminale in programmi:
            cronometra(prima, env)  # warm
            tempi = {"prima": [], "dopo": []}
            rapporti = []
            for giro in range(o.runs):
                coppia = [("prima", prima), ("dopo", dopo)]
                if giro % 2:
                    coppia.reverse()
                t = {}
                for lato, comando in coppia:
                    t[lato] = cronometra(comando, env, terminale and lato == "dopo")
                    tempi[lato].append(t[lato])
                rapporti.append(t["dopo"] / t["prima"])
            print("%-40s %10.3f %10.3f %8.3f" % (etichetta, statistics.median(tempi["prima"]),
                                                 statistics.median(tempi["dopo"]), statistics.median(rapporti)),
                  flush=True)


if __name__ == "__main__":
    main()
