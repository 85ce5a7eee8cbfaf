"""What the benchmark scripts share: the settings that make rubricanto-batch
walk a tree, and the timing of one run."""
import resource
import subprocess
import sys
import time

# The fields of a list of files, and of a list of tracks with their tags.
CAMPI_FILE = "Nome file;Dimensione;Data creazione;Percorso;"
CAMPI_TAG = CAMPI_FILE + "Volume;Titolo;Artista;Album;Anno;Commento;"


def impostazioni(albero, maschere="*.mp3;*.mp2;", campi=CAMPI_FILE, ordine="Provenienza"):
    """The settings file's text for a walk of `albero` and its subfolders:
    `campi` of the files that `maschere` take, in a list with ';' between
    the fields."""
    return (f"FASE1_DIRECTORY={albero}\n"
            "FASE1_SOTTODIRECTORY=TRUE\n"
            f"FASE2_TIPOFILE={maschere}\n"
            f"FASE2_ORDINAMENTO={ordine}\n"
            f"FASE3_CONTENUTI= {campi}\n"
            "FASE3_LUNGHEZZA=Variabile\n"
            "FASE4_TIPOLISTA=Lista Personalizzata (separatore)\n"
            "FASE4_CANCELLALISTA=TRUE\n"
            "FASE4_INTESTAZIONE=FALSE\n"
            "FASE4_SEPARATORE=;\n")


def misura(comando, env=None, stdout=subprocess.DEVNULL, riusciti=(0,)):
    """Runs a command; returns (wall seconds, processor seconds of the
    child). Ends the script when its exit status is not in `riusciti`."""
    prima = resource.getrusage(resource.RUSAGE_CHILDREN)
    inizio = time.perf_counter()
    r = subprocess.run(comando, env=env, stdout=stdout, stderr=subprocess.PIPE)
    parete = time.perf_counter() - inizio
    dopo = resource.getrusage(resource.RUSAGE_CHILDREN)
    if r.returncode not in riusciti:
        sys.exit("failed (%d): %s\n%s" % (r.returncode, " ".join(comando), r.stderr.decode(errors="replace")))
    return parete, (dopo.ru_utime - prima.ru_utime) + (dopo.ru_stime - prima.ru_stime)
