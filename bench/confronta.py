#!/usr/bin/env python3
"""Times rubricanto-batch against find and the single-thread floor over the same synthetic tree.

    confronta.py [--files N] [--forma collezione|misto] [--alberi DIR] [--tree DIR]
                 [--runs R] [--build BUILD] [--tz UTC,Europe/Rome] [--freddo] [--extra NAME=COMMAND]
                 [--condivisione MS[,MS...]] [--lavori 4,8,16,32,64] [--solo REGEX]

Makes the tree with genera_albero.py when it is missing, then runs in
rounds, each program once per round in turn, R rounds:

- find -printf with the same four facts Rubricanto lists (name, size, date
  and time, folder) for *.mp3;
- the same find split in two, each half of the tree's top-level entries
  walked by its own find, both at once: the same work perfectly shared
  between two processes, which shows how far this machine lets two
  processors divide it (on a cold cache they divide it far less than in
  two);
- rubricanto-pavimento, the floor: the shortest single-thread walk
  (getdents64 and fstatat, one line per file, no sorting), and the same
  reading each file's last 128 bytes (--coda);
- rubricanto-batch in walk order and in alphabetical order with the masks
  "*.mp3;*.mp2;" (the same files as find, no tags read), and in walk order
  with "*.mp3;", which reads every file's ID3v1 tag; each with --jobs 1 (the
  walk alone) and with the automatic number of threads;
- extra programs (--extra NAME=COMMAND, {settings} and {out} in COMMAND are
  replaced by the walk-order settings file and the output path).

Share (--condivisione MS,...): the tree is served as a slow network share
(condivisione.py: SFTP through sshfs, MS milliseconds each way), one table
per delay, cold: the share is mounted afresh before every run of every
program, so the client remembers no listing and no file's facts. The
programs are then find, find split in 16 and in 64 parts at once (the most
the share gives to many requests in flight, whoever makes them), the
floors, and the batch in walk order without and with the tags (ID3v1, and
ID3v2 read too) with --jobs 1, the automatic threads and each --jobs of
--lavori. The column "share s" is the processor time of the share's own
processes, both ends, during the run.

Warm: the cache is warmed first. Cold (--freddo): the page cache is dropped
(sync, then 3 into /proc/sys/vm/drop_caches) before every run of every
program; this needs root, and the table says so when it could not be done.
Each TZ of --tz gets its own table (find pays a zone conversion per file
when the zone has summer time). Ratios are the medians of the ratios within
each round, so a slow moment of the machine weighs on both sides.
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
sys.path.insert(0, QUI)

import banco  # noqa: E402

FIND_FORMAT = "%f;%s;%TY-%Tm-%Td %TH:%TM:%TS;%h/\\n"


def misura(comando, env, uscita):
    """Runs a command under /usr/bin/time -v; returns (seconds, peak KiB, CPU seconds)."""
    with tempfile.NamedTemporaryFile("r", suffix=".time") as t:
        with open(uscita, "wb") as stdout:
            r = subprocess.run(["/usr/bin/time", "-v", "-o", t.name] + comando, env=env, stdout=stdout,
                               stderr=subprocess.PIPE)
        if r.returncode != 0:
            sys.exit("failed (%d): %s\n%s" % (r.returncode, " ".join(comando), r.stderr.decode(errors="replace")))
        testo = t.read()
    tempo = re.search(r"Elapsed \(wall clock\) time \(h:mm:ss or m:ss\): (?:(\d+):)?(\d+):([\d.]+)", testo)
    secondi = int(tempo.group(1) or 0) * 3600 + int(tempo.group(2)) * 60 + float(tempo.group(3))
    memoria = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", testo).group(1))
    cpu = (float(re.search(r"User time \(seconds\): ([\d.]+)", testo).group(1)) +
           float(re.search(r"System time \(seconds\): ([\d.]+)", testo).group(1)))
    return secondi, memoria, cpu


def svuota_cache():
    """Drops the page cache; False when this process may not."""
    try:
        subprocess.run(["sync"], check=True)
        with open("/proc/sys/vm/drop_caches", "w") as f:
            f.write("3\n")
        return True
    except OSError:
        return False


def carico():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


class Programma:
    def __init__(self, nome, comando, file_testo=False, confronto=None):
        self.nome = nome
        self.comando = comando
        self.file_testo = file_testo  # its list is the text file written by --save
        self.confronto = confronto or []  # names of the programs its ratios are taken against
        self.tempi, self.cpu, self.memorie, self.dimensioni = [], [], [], []
        self.cpu_condivisione = []  # over a share: what its processes used meanwhile
        self.righe = 0


def parti(albero, lavoro, n):
    """n finds at once, each on its share of the top-level entries of `albero`
    (two: the first and the second half; more: every n-th entry)."""
    voci = sorted(os.path.join(albero, v) for v in os.listdir(albero))
    gruppi = [voci[:len(voci) // 2], voci[len(voci) // 2:]] if n == 2 else [voci[i::n] for i in range(n)]
    liste = []
    for i, gruppo in enumerate(gruppi):
        liste.append(os.path.join(lavoro, "parte%d-%d" % (n, i)))
        with open(liste[-1], "wb") as f:
            f.write(b"".join(os.fsencode(v) + b"\0" for v in gruppo))
    # All write to the same output; their lines interleave in whole
    # buffers, which costs what separate files would.
    find = 'find -files0-from "${%d}" -type f -name "*.mp3" -printf "$1"'
    script = " & ".join(find % (i + 2) for i in range(n)) + "; wait"
    return ["sh", "-c", script, "sh", FIND_FORMAT] + liste


def due_meta(albero, lavoro):
    """Two finds at once, one on each half of the top-level entries of `albero`."""
    return parti(albero, lavoro, 2)


def programmi(a, batch, pavimento, albero, impostazioni, uscita, meta):
    def b(nome, quale, lavori, confronto):
        comando = [batch, impostazioni[quale], "--save", "text", uscita, "--yes"]
        if lavori:
            comando += ["--jobs", lavori]
        return Programma(nome, comando, True, confronto)

    lista = [
        Programma("find", ["find", albero, "-type", "f", "-name", "*.mp3", "-printf", FIND_FORMAT]),
        Programma("find, two halves", meta, confronto=["find"]),
        Programma("floor", [pavimento, albero], confronto=["find"]),
        Programma("floor, tails", [pavimento, albero, "--coda"], confronto=["find"]),
        b("batch walk --jobs 1", "Provenienza", "1", ["find", "floor"]),
        b("batch walk", "Provenienza", None, ["find", "floor", "batch walk --jobs 1", "find, two halves"]),
        b("batch alpha --jobs 1", "Alfabetico", "1", ["find"]),
        b("batch alpha", "Alfabetico", None, ["find", "batch alpha --jobs 1"]),
        b("batch tags --jobs 1", "ID3", "1", ["floor, tails"]),
        b("batch tags", "ID3", None, ["floor, tails", "batch tags --jobs 1"]),
    ]
    for voce in a.extra:
        nome, comando = voce.split("=", 1)
        comando = comando.format(settings=impostazioni["Provenienza"], out=uscita)
        lista.append(Programma(nome, shlex.split(comando), True, ["batch walk"]))
    return lista


def programmi_condivisione(a, batch, pavimento, albero, impostazioni, uscita, lavoro):
    """The programs timed over a share: the walk and the tags, with the sweep of --jobs."""
    def b(nome, quale, lavori, confronto):
        comando = [batch, impostazioni[quale], "--save", "text", uscita, "--yes"]
        if lavori:
            comando += ["--jobs", str(lavori)]
        return Programma(nome, comando, True, confronto)

    lista = [
        Programma("find", ["find", albero, "-type", "f", "-name", "*.mp3", "-printf", FIND_FORMAT]),
        Programma("find, 16 parts", parti(albero, lavoro, 16), confronto=["find"]),
        Programma("find, 64 parts", parti(albero, lavoro, 64), confronto=["find"]),
        Programma("floor", [pavimento, albero], confronto=["find"]),
        b("walk --jobs 1", "Provenienza", 1, ["find", "floor"]),
        b("walk", "Provenienza", None, ["find", "walk --jobs 1", "find, 16 parts"]),
    ]
    lista += [b("walk --jobs %d" % n, "Provenienza", n, ["find", "walk"]) for n in a.lavori]
    lista += [
        Programma("floor, tails", [pavimento, albero, "--coda"], confronto=["find"]),
        b("tags --jobs 1", "ID3", 1, ["floor, tails"]),
        b("tags", "ID3", None, ["floor, tails", "tags --jobs 1"]),
    ]
    lista += [b("tags --jobs %d" % n, "ID3", n, ["floor, tails", "tags"]) for n in a.lavori]
    lista += [
        b("ID3v2 --jobs 1", "ID3v2", 1, ["floor, tails"]),
        b("ID3v2", "ID3v2", None, ["floor, tails", "ID3v2 --jobs 1"]),
    ]
    if a.solo:
        lista = [p for p in lista if re.search(a.solo, p.nome)]
        nomi = {p.nome for p in lista}
        for p in lista:
            p.confronto = [c for c in p.confronto if c in nomi]
    return lista


def giro(lista, env, uscita, freddo, cache, condivisione=None):
    for p in lista:
        if condivisione is not None:
            condivisione.rimonta()
        elif freddo:
            cache.append(svuota_cache())
        stdout = uscita + ".stdout"  # find and the floor write their lists here
        servito = condivisione.cpu() if condivisione is not None else 0
        s, m, c = misura(p.comando, env, stdout)
        if condivisione is not None:
            p.cpu_condivisione.append(condivisione.cpu() - servito)
        p.tempi.append(s)
        p.cpu.append(c)
        p.memorie.append(m)
        with open(uscita if p.file_testo else stdout, "rb") as f:
            p.righe = sum(1 for _ in f)
        p.dimensioni.append(os.path.getsize(uscita if p.file_testo else stdout))


def tabella(lista, tz, freddo, cache_ok, carico_prima, condivisione=None):
    per_nome = {p.nome: p for p in lista}
    stato = "cold" if freddo else "warm"
    if condivisione is not None:
        stato = "share, %g ms each way, cold (mounted afresh before every run)" % condivisione.ritardo_ms
    elif freddo:
        stato += " (caches dropped before every run)" if cache_ok else " (CACHES NOT DROPPED: not root)"
    print("\n%s, TZ=%s; load average before: %s, after: %s" % (stato, tz, carico_prima, carico()))
    if condivisione is not None:
        print("(share CPU s: what the share's processes used, both ends: proxy, sshd, sshfs)")
    print("%-22s %8s %8s %8s %8s %8s  %s" % ("program", "lines", "median s", "CPU s", "share s", "peak MiB",
                                              "median ratios (wall clock)"))
    for p in lista:
        rapporti = []
        for altro in p.confronto:
            q = per_nome[altro]
            # /usr/bin/time counts hundredths: a tiny tree's run may take "0".
            coppie = [x / y for x, y in zip(p.tempi, q.tempi) if y > 0]
            rapporti.append("%.2fx %s" % (statistics.median(coppie), altro) if coppie else "- %s" % altro)
        memoria = ""
        if p.file_testo and p.dimensioni[-1] > 0:
            memoria = "; memory %.2fx the text" % (max(p.memorie) * 1024 / p.dimensioni[-1])
        servito = "%8.3f" % statistics.median(p.cpu_condivisione) if p.cpu_condivisione else "%8s" % "-"
        print("%-22s %8d %8.3f %8.3f %s %8.1f  %s%s" % (p.nome, p.righe, statistics.median(p.tempi),
                                                      statistics.median(p.cpu), servito, max(p.memorie) / 1024,
                                                      ", ".join(rapporti), memoria))


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--files", type=int, default=200000)
    p.add_argument("--forma", default="collezione", choices=["collezione", "misto"])
    p.add_argument("--alberi", default=os.environ.get("RUBRICANTO_ALBERI", "/var/tmp"),
                   help="where the trees are made (one per shape and size)")
    p.add_argument("--tree", default=None, help="a tree of your own instead")
    p.add_argument("--runs", type=int, default=5)
    p.add_argument("--build", default=os.path.join(QUI, "..", "build"))
    p.add_argument("--tz", default="UTC,Europe/Rome")
    p.add_argument("--freddo", action="store_true", help="drop the caches before every run (root)")
    p.add_argument("--extra", action="append", default=[], help="NAME=COMMAND timed against the batch")
    p.add_argument("--condivisione", default=None,
                   help="MS[,MS...]: serve the tree as a slow share, MS each way, one table per delay (root)")
    p.add_argument("--lavori", default="4,8,16,32,64", help="the sweep of --jobs over a share")
    p.add_argument("--solo", default=None, help="over a share, only the programs whose name matches REGEX")
    a = p.parse_args()
    a.lavori = [int(n) for n in a.lavori.split(",") if n]

    albero = a.tree or os.path.join(a.alberi, "%s-%d" % (a.forma, a.files))
    if not os.path.isdir(albero):
        subprocess.run([sys.executable, os.path.join(QUI, "genera_albero.py"), albero, str(a.files),
                        "--forma", a.forma], check=True)
    batch = os.path.join(a.build, "batch", "rubricanto-batch")
    pavimento = os.path.join(a.build, "bench", "rubricanto-pavimento")
    lavoro = tempfile.mkdtemp(prefix="rubricanto-confronta-")
    impostazioni = {}
    if a.condivisione:
        condivisione(a, albero, batch, pavimento, lavoro)
        return
    for nome, ordine, maschere in (("Provenienza", "Provenienza", "*.mp3;*.mp2;"),
                                   ("Alfabetico", "Alfabetico", "*.mp3;*.mp2;"),
                                   ("ID3", "Provenienza", "*.mp3;")):
        percorso = os.path.join(lavoro, nome + ".txt")
        with open(percorso, "w") as f:
            f.write(banco.impostazioni(albero, maschere, ordine=ordine))
        impostazioni[nome] = percorso
    uscita = os.path.join(lavoro, "lista.txt")
    meta = due_meta(albero, lavoro)

    print("tree: %s; %d processors; %d rounds" % (albero, os.cpu_count(), a.runs))
    for tz in a.tz.split(","):
        env = dict(os.environ, TZ=tz)
        lista = programmi(a, batch, pavimento, albero, impostazioni, uscita, meta)
        cache = []
        prima = carico()
        if not a.freddo:
            giro(lista, env, uscita, False, cache)  # warms the cache; not counted
            for q in lista:
                q.tempi, q.cpu, q.memorie, q.dimensioni = [], [], [], []
        for _ in range(a.runs):
            giro(lista, env, uscita, a.freddo, cache)
        tabella(lista, tz, a.freddo, all(cache) and bool(cache), prima)
    subprocess.run(["rm", "-rf", lavoro])


def condivisione(a, albero, batch, pavimento, lavoro):
    """The same tree over a slow share, one table per delay, every run cold."""
    from condivisione import Condivisione
    punto = os.path.join(lavoro, "condivisione")
    tz = a.tz.split(",")[0]
    env = dict(os.environ, TZ=tz)
    print("tree: %s served as a share at %s; %d processors; %d rounds" % (albero, punto, os.cpu_count(), a.runs))
    try:
        for ritardo in a.condivisione.split(","):
            impostazioni = {}
            for nome, maschere, id3v2 in (("Provenienza", "*.mp3;*.mp2;", False), ("ID3", "*.mp3;", False),
                                          ("ID3v2", "*.mp3;", True)):
                impostazioni[nome] = os.path.join(lavoro, nome + ".txt")
                with open(impostazioni[nome], "w") as f:
                    f.write(banco.impostazioni(punto, maschere))
                    if id3v2:
                        f.write("FASE3_ID3V2=TRUE\n")
            uscita = os.path.join(lavoro, "lista.txt")
            with Condivisione(albero, punto, float(ritardo)) as c:
                lista = programmi_condivisione(a, batch, pavimento, punto, impostazioni, uscita, lavoro)
                prima = carico()
                for _ in range(a.runs):
                    giro(lista, env, uscita, True, [], c)
                tabella(lista, tz, True, True, prima, c)
                sys.stdout.flush()
    finally:
        subprocess.run(["rm", "-rf", lavoro])


if __name__ == "__main__":
    main()
