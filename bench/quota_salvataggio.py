#!/usr/bin/env python3
# Copyright: the Rubricanto authors. License: GPL-3.0-or-later.
"""The save's share of a whole rubricanto-batch run, warm cache.

    quota_salvataggio.py TREE BATCH [BATCH...] [--runs R] [--out DIR]

For each program and each kind (text, html) it times, in rounds whose order
alternates, the run that saves the list (`--save KIND OUT --yes`, over the
file saved the round before, as a user saves over last month's list) and the
same run with the list sent to /dev/null (no --save: the walk and the lines
without the file). The save's share is (saved - not saved) / saved, from the
medians; the cost of the save itself is their difference. One round first
fills the cache. OUT lives in DIR (default: beside the tree), which should
be on the disk the lists are kept on: its flush is what is measured.
"""

import argparse
import os
import statistics
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import banco  # noqa: E402


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("tree")
    p.add_argument("batch", nargs="+")
    p.add_argument("--runs", type=int, default=5)
    p.add_argument("--out")
    a = p.parse_args()
    cartella = a.out or os.path.dirname(os.path.abspath(a.tree.rstrip("/")))
    impostazioni = os.path.join(cartella, "quota_salvataggio.impostazioni")
    with open(impostazioni, "w") as f:
        f.write(banco.impostazioni(os.path.abspath(a.tree)))
    prove = []
    for i, batch in enumerate(a.batch):
        for tipo in ("text", "html"):
            uscita = os.path.join(cartella, "quota_salvataggio-%d.%s" % (i, tipo))
            prove.append((batch, tipo, [batch, impostazioni, "--save", tipo, uscita, "--yes"]))
        prove.append((batch, "-", [batch, impostazioni]))
    tempi = {(b, t): [] for b, t, _ in prove}
    with open(os.devnull, "w") as nulla:
        for b, t, argomenti in prove:  # fills the cache
            banco.misura(argomenti, stdout=nulla)
        for r in range(a.runs):
            ordine = prove if r % 2 == 0 else list(reversed(prove))
            for b, t, argomenti in ordine:
                tempi[(b, t)].append(banco.misura(argomenti, stdout=nulla)[0])
    print("load average after: %.2f %.2f %.2f" % os.getloadavg())
    print("%-40s %-5s %9s %9s %9s %7s" % ("program", "kind", "saved s", "none s", "save s", "share"))
    for b in a.batch:
        senza = statistics.median(tempi[(b, "-")])
        for t in ("text", "html"):
            con = statistics.median(tempi[(b, t)])
            print("%-40s %-5s %9.3f %9.3f %9.3f %6.1f%%" % (b[-40:], t, con, senza, con - senza,
                                                            100 * (con - senza) / con))
    return 0


if __name__ == "__main__":
    sys.exit(main())
