#!/usr/bin/env python3
"""Times rubricanto-batch against find over the same synthetic tree.

    confronta.py [--files N] [--tree DIR] [--runs R] [--build BUILD]

Makes the tree with genera_albero.py when it is missing, warms the cache,
then runs, alternately and R times each: find with -printf (the same facts
Rubricanto lists: name, size, date and time, folder), rubricanto-batch in
walk order and in alphabetical order, both saving a text file, and
rubricanto-batch with the single MP3 mask, which also reads every file's
ID3v1 tag (work find does not do: shown, not compared). TZ is set for every program (find is much slower without it). Prints
the median times, the median ratios to find and the peak memory against the
size of the text file written. Extra programs (--extra NAME=COMMAND, with
{settings} and {out} in COMMAND) are timed in the same rounds and compared
with the walk-order batch run.
"""
import argparse
import os
import re
import shlex
import statistics
import subprocess
import sys
import tempfile

QUI = os.path.dirname(os.path.abspath(__file__))

IMPOSTAZIONI = """FASE1_DIRECTORY={tree}
FASE1_SOTTODIRECTORY=TRUE
FASE2_TIPOFILE={maschere}
FASE2_ORDINAMENTO={ordine}
FASE3_CONTENUTI= Nome file;Dimensione;Data creazione;Percorso;
FASE3_LUNGHEZZA=Variabile
FASE4_TIPOLISTA=Lista Personalizzata (separatore)
FASE4_CANCELLALISTA=TRUE
FASE4_INTESTAZIONE=FALSE
FASE4_SEPARATORE=;
"""

FIND_FORMAT = "%f;%s;%TY-%Tm-%Td %TH:%TM:%TS;%h/\\n"


def misura(comando, env, uscita=None):
    """Runs a command under /usr/bin/time -v; returns (seconds, peak KiB, CPU seconds)."""
    with tempfile.NamedTemporaryFile("r", suffix=".time") as t:
        stdout = open(uscita, "wb") if uscita else subprocess.DEVNULL
        try:
            r = subprocess.run(["/usr/bin/time", "-v", "-o", t.name] + comando, env=env, stdout=stdout,
                               stderr=subprocess.PIPE)
        finally:
            if uscita:
                stdout.close()
        if r.returncode != 0:
            sys.exit("failed (%d): %s\n%s" % (r.returncode, " ".join(comando), r.stderr.decode(errors="replace")))
        testo = t.read()
    tempo = re.search(r"Elapsed \(wall clock\) time \(h:mm:ss or m:ss\): (?:(\d+):)?(\d+):([\d.]+)", testo)
    secondi = int(tempo.group(1) or 0) * 3600 + int(tempo.group(2)) * 60 + float(tempo.group(3))
    memoria = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", testo).group(1))
    cpu = (float(re.search(r"User time \(seconds\): ([\d.]+)", testo).group(1)) +
           float(re.search(r"System time \(seconds\): ([\d.]+)", testo).group(1)))
    return secondi, memoria, cpu


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--files", type=int, default=200000)
    p.add_argument("--tree", default=None)
    p.add_argument("--runs", type=int, default=5)
    p.add_argument("--build", default=os.path.join(QUI, "..", "build"))
    p.add_argument("--tz", default="Europe/Rome")
    p.add_argument("--extra", action="append", default=[], help="NAME=COMMAND timed against the batch")
    a = p.parse_args()

    albero = a.tree or "/tmp/rubricanto-bench-%d" % a.files
    if not os.path.isdir(albero):
        subprocess.run([sys.executable, os.path.join(QUI, "genera_albero.py"), albero, str(a.files)], check=True)
    batch = os.path.join(a.build, "batch", "rubricanto-batch")
    lavoro = tempfile.mkdtemp(prefix="rubricanto-confronta-")
    env = dict(os.environ, TZ=a.tz)

    # find lists what -name '*.mp3' matches and reads no file. Rubricanto
    # reads every file's ID3v1 tag when the mask list is the single MP3 mask,
    # so the comparison with find uses "*.mp3;*.mp2;" (the same files, no
    # tags); the run with tags is timed too, and shown for what it is.
    impostazioni = {}
    for nome, ordine, maschere in (("Provenienza", "Provenienza", "*.mp3;*.mp2;"),
                                   ("Alfabetico", "Alfabetico", "*.mp3;*.mp2;"),
                                   ("ID3", "Provenienza", "*.mp3;")):
        percorso = os.path.join(lavoro, nome + ".txt")
        with open(percorso, "w") as f:
            f.write(IMPOSTAZIONI.format(tree=albero, ordine=ordine, maschere=maschere))
        impostazioni[nome] = percorso
    uscita = os.path.join(lavoro, "lista.txt")
    trovati = os.path.join(lavoro, "find.txt")

    find = ["find", albero, "-type", "f", "-name", "*.mp3", "-printf", FIND_FORMAT]
    programmi = [
        ("find", find, trovati),
        ("batch, walk order", [batch, impostazioni["Provenienza"], "--save", "text", uscita, "--yes"], None),
        ("batch, alphabetical", [batch, impostazioni["Alfabetico"], "--save", "text", uscita, "--yes"], None),
        ("batch, walk, ID3 tags", [batch, impostazioni["ID3"], "--save", "text", uscita, "--yes"], None),
    ]
    for voce in a.extra:
        nome, comando = voce.split("=", 1)
        comando = comando.format(settings=impostazioni["Provenienza"], out=uscita)
        programmi.append((nome, shlex.split(comando), None))

    # Warm the cache.
    misura(find, env, trovati)
    misura(programmi[1][1], env)

    tempi = {nome: [] for nome, _, _ in programmi}
    cpu = {nome: [] for nome, _, _ in programmi}
    memorie = {nome: [] for nome, _, _ in programmi}
    dimensioni = {}
    for _ in range(a.runs):
        for nome, comando, out in programmi:
            s, m, c = misura(comando, env, out)
            tempi[nome].append(s)
            cpu[nome].append(c)
            memorie[nome].append(m)
            if nome.startswith("batch"):
                dimensioni[nome] = os.path.getsize(uscita)

    righe = sum(1 for _ in open(uscita, "rb"))
    print("tree: %s (%d files listed by the batch, %d by find)" % (albero, righe, sum(1 for _ in open(trovati, "rb"))))
    print("runs: %d each, alternating; TZ=%s" % (a.runs, a.tz))
    print("%-24s %9s %13s %9s %13s %9s" % ("program", "median s", "ratio", "CPU s", "CPU ratio", "peak MiB"))
    for nome, _, _ in programmi:
        base = "find" if nome.startswith("batch") else "batch, walk order"
        if nome == "find":
            rapporto = rapportoCpu = ""
        else:
            quale = "find" if base == "find" else "batch"
            rapporto = "%.2fx %s" % (statistics.median(x / y for x, y in zip(tempi[nome], tempi[base])), quale)
            rapportoCpu = "%.2fx %s" % (statistics.median(x / y for x, y in zip(cpu[nome], cpu[base])), quale)
        print("%-24s %9.3f %13s %9.3f %13s %9.1f" % (nome, statistics.median(tempi[nome]), rapporto,
                                                      statistics.median(cpu[nome]), rapportoCpu,
                                                      max(memorie[nome]) / 1024))
    for nome, dim in dimensioni.items():
        print("%s: text file %.1f MiB, peak memory %.2fx its size" % (nome, dim / 2**20,
                                                                      max(memorie[nome]) * 1024 / dim))
    subprocess.run(["rm", "-rf", lavoro])


if __name__ == "__main__":
    main()
