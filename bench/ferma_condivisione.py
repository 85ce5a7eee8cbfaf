#!/usr/bin/env python3
"""How fast the stop answers over a mounted slow share, cold before every run.

    ferma_condivisione.py MOUNTPOINT --batch PROGRAM... [--runs N]
    ferma_condivisione.py MOUNTPOINT --finestra PROGRAM... [--runs N]

--batch: rubricanto-batch programs, each sent SIGINT 0.3 to 2 s into its
walk; prints the time from the signal to the program's end and its exit
status. --finestra: rubricanto-finestra-bench programs, "Annulla" pressed
at 300 to 2000 ms; prints what the program reports (how long the press
waited for the events, when the start window was shown and drawn, when the
walk and its threads were over). Each run is made with and without the
ID3v1 tags, and the programs alternate, so that a pair shares the
machine's moment. The share is made cold (condivisione.py remount) before
every run.
"""
import argparse
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time

QUI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, QUI)

import banco  # noqa: E402

ISTANTI_SEGNALE = [0.3, 0.5, 0.7, 1.0, 1.5, 2.0]
ISTANTI_ANNULLA = [300, 700, 1200, 2000]


def impostazioni(cartella, radice, tag):
    percorso = os.path.join(cartella, "tag.impostazioni" if tag else "senza-tag.impostazioni")
    campi = banco.CAMPI_FILE + ("Titolo;Artista;" if tag else "")
    with open(percorso, "w", encoding="utf-8") as f:
        f.write(banco.impostazioni(radice.rstrip("/") + "/", "*.mp3;", campi))
    return percorso


def fredda(mount):
    subprocess.run([sys.executable, os.path.join(QUI, "condivisione.py"), "remount", mount], check=True,
                   stdout=subprocess.DEVNULL)


def segnale(programma, config, uscita, dopo):
    p = subprocess.Popen([programma, config, "--save", "text", uscita, "--yes"],
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    time.sleep(dopo)
    inviato = time.monotonic()
    p.send_signal(signal.SIGINT)
    p.communicate()
    return time.monotonic() - inviato, p.returncode


def annulla(programma, config, uscita, ms):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    r = subprocess.run([programma, config, uscita, "--annulla", str(ms)], env=env, capture_output=True, text=True)
    righe = [riga for riga in r.stderr.splitlines() if riga.startswith("Annulla dovuto")]
    return righe[0] if righe else f"exit {r.returncode}: {r.stderr.strip()[-200:]}"


def main():
    a = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    a.add_argument("mount")
    g = a.add_mutually_exclusive_group(required=True)
    g.add_argument("--batch", nargs="+")
    g.add_argument("--finestra", nargs="+")
    a.add_argument("--runs", type=int, default=6)
    o = a.parse_args()
    with tempfile.TemporaryDirectory() as lavoro:
        configurazioni = {tag: impostazioni(lavoro, o.mount, tag) for tag in (True, False)}
        uscita = os.path.join(lavoro, "lista.txt")
        tempi = {}
        for k in range(o.runs):
            for tag in (True, False):
                for programma in o.batch or o.finestra:
                    fredda(o.mount)
                    nome = f"{os.path.basename(programma)} {'tag' if tag else 'senza tag'}"
                    if o.batch:
                        dopo = ISTANTI_SEGNALE[k % len(ISTANTI_SEGNALE)]
                        durata, stato = segnale(programma, configurazioni[tag], uscita, dopo)
                        tempi.setdefault(nome, []).append(durata)
                        print(f"{nome}: SIGINT at {dopo:.1f} s, ended {durata * 1000:.0f} ms later, exit {stato}",
                              flush=True)
                    else:
                        ms = ISTANTI_ANNULLA[k % len(ISTANTI_ANNULLA)]
                        print(f"{nome}: {annulla(programma, configurazioni[tag], uscita, ms)}", flush=True)
        for nome, t in tempi.items():
            print(f"{nome}: {len(t)} runs, median {statistics.median(t) * 1000:.0f} ms, "
                  f"max {max(t) * 1000:.0f} ms, over 0.5 s: {sum(1 for x in t if x > 0.5)}")


if __name__ == "__main__":
    main()
