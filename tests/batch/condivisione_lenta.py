#!/usr/bin/env python3
"""A small tree served as a slow network share (SFTP through sshfs, 2 ms each
way, every run on a share mounted afresh): the automatic threads must write
the same bytes as --jobs 1, and walk it at least twice as fast.

    condivisione_lenta.py RUBRICANTO-BATCH SOURCE-DIR

Needs root, FUSE and a network namespace (ip netns); without any of them it
says so in one line and is skipped (exit 77). Whatever happens, what it
mounted and started is removed.
"""
import os
import signal
import subprocess
import sys
import tempfile
import time

SALTA = 77
RITARDO_MS = 2
FILE = 2000
COPPIE = 2


def main():
    batch, sorgenti = sys.argv[1], sys.argv[2]
    sys.path.insert(0, os.path.join(sorgenti, "bench"))
    from condivisione import Condivisione, fuse_disponibile, rete_disponibile

    mancante = fuse_disponibile()
    if mancante:
        print("SKIP: no FUSE here (%s): the slow share cannot be mounted" % mancante)
        return SALTA
    if os.geteuid() != 0:
        print("SKIP: the slow share needs root (a network namespace and sshd of its own)")
        return SALTA
    mancante = rete_disponibile()
    if mancante:
        print("SKIP: no network namespace here (%s): the slow share cannot be served" % mancante)
        return SALTA
    # Stopped by ctest's timeout: clean up as after any other failure.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("ended by SIGTERM"))

    with tempfile.TemporaryDirectory(prefix="rubricanto-condivisione-") as lavoro:
        albero = os.path.join(lavoro, "albero")
        subprocess.run([sys.executable, os.path.join(sorgenti, "bench", "genera_albero.py"), albero, str(FILE),
                        "--forma", "collezione"],
                       check=True, stdout=subprocess.DEVNULL)
        punto = os.path.join(lavoro, "condivisione")
        impostazioni = os.path.join(lavoro, "impostazioni.txt")
        with open(impostazioni, "w") as f:
            f.write("FASE1_DIRECTORY=%s/\nFASE1_SOTTODIRECTORY=TRUE\nFASE2_TIPOFILE=*.mp3;*.mp2;\n"
                    "FASE2_ORDINAMENTO=Provenienza\nFASE3_CONTENUTI= Nome file;Dimensione;Data creazione;Percorso;\n"
                    "FASE3_LUNGHEZZA=Variabile\nFASE4_TIPOLISTA=Lista Personalizzata (separatore)\n"
                    "FASE4_CANCELLALISTA=TRUE\nFASE4_INTESTAZIONE=FALSE\nFASE4_SEPARATORE=;\n" % punto)

        with Condivisione(albero, punto, RITARDO_MS) as c:
            def giro(lavori, uscita):
                c.rimonta()
                comando = [batch, impostazioni, "--save", "text", uscita, "--yes"]
                if lavori:
                    comando += ["--jobs", lavori]
                inizio = time.monotonic()
                r = subprocess.run(comando, capture_output=True, env=dict(os.environ, TZ="UTC"))
                durata = time.monotonic() - inizio
                if r.returncode != 0:
                    sys.exit("%s failed (%d): %s" % (" ".join(comando), r.returncode, r.stderr.decode()))
                with open(uscita, "rb") as f:
                    return durata, f.read()

            soli, automatici = [], []
            for i in range(COPPIE):
                # Pairs, the order alternating: a slow moment of the machine
                # weighs on both sides.
                ordine = [("1", soli), (None, automatici)]
                for lavori, tempi in ordine if i % 2 == 0 else reversed(ordine):
                    durata, testo = giro(lavori, os.path.join(lavoro, "lista-%s.txt" % (lavori or "auto")))
                    tempi.append((durata, testo))
            riferimento = soli[0][1]
            righe = riferimento.count(b"\n")
            if righe < FILE // 2:
                sys.exit("only %d lines listed over the share" % righe)
            for durata, testo in soli + automatici:
                if testo != riferimento:
                    sys.exit("the lists over the share differ (%d and %d bytes)" % (len(testo), len(riferimento)))
            solo = sum(d for d, _ in soli)
            auto = sum(d for d, _ in automatici)
            print("%d lines; --jobs 1: %s s; automatic: %s s; ratio %.2f" % (
                righe, ", ".join("%.2f" % d for d, _ in soli), ", ".join("%.2f" % d for d, _ in automatici),
                solo / auto))
            if solo < 2 * auto:
                sys.exit("the automatic threads are not twice as fast as --jobs 1 over the share")
    return 0


if __name__ == "__main__":
    sys.exit(main())
