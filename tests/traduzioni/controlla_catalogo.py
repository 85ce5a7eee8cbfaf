#!/usr/bin/env python3
# Rubricanto — checks the catalogue of the programs' texts and its English.
# Copyright (C) 2027 The Rubricanto developers. GPL-3.0-or-later.
"""The catalogue of texts is the one the sources make, and its English whole.

  controlla_catalogo.py LUPDATE SORGENTI CATALOGO -- OPZIONI... -- CARTELLE...

1. lupdate, run over the sources into a copy of the catalogue with the
   options the build uses, changes nothing: no text is new, changed, gone
   or moved to another context.
2. Every text has a finished translation: none unfinished, vanished,
   obsolete or empty.
3. Each translation keeps its source's places (%1...%9), has a mnemonic
   ("&") exactly when its source has one, and breaks its lines as its
   source does (CR LF where the source has CR LF, which the core's texts
   use).
4. Every text of core/ and platform/ is in the context "Motore", the one
   they are translated in.
Exit 0 when all holds, 1 with one line per fault otherwise.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

CONTESTO_MOTORE = "Motore"


def lupdate(programma, sorgenti, opzioni, cartelle, catalogo):
    esito = subprocess.run([programma] + opzioni + cartelle + ["-ts", catalogo], cwd=sorgenti,
                           capture_output=True, text=True)
    if esito.returncode != 0:
        raise SystemExit(f"lupdate failed: {esito.stderr}")
    return esito.stderr


def testo(elemento):
    """The text of a <source> or <translation>, with the bytes lupdate
    writes as <byte value="xd"/> (a CR) put back."""
    if elemento is None:
        return None
    parti = [elemento.text or ""]
    for figlio in elemento:
        if figlio.tag == "byte":
            valore = figlio.get("value")
            parti.append(chr(int(valore[1:], 16) if valore.startswith("x") else int(valore)))
        parti.append(figlio.tail or "")
    return "".join(parti)


def messaggi(catalogo):
    for contesto in ET.parse(catalogo).getroot().iter("context"):
        nome = contesto.findtext("name")
        for m in contesto.iter("message"):
            yield nome, m


def mnemonico(t):
    return re.search(r"&(?!&)", t.replace("&&", "")) is not None


def posti(t):
    return sorted(set(re.findall(r"%[1-9]", t)))


def righe_spezzate_male(sorgente, traduzione):
    if "\r\n" in sorgente:
        return re.search(r"(?<!\r)\n", traduzione) is not None or "\r\n" not in traduzione
    return "\r" in traduzione


def controlla(argv):
    programma, sorgenti, catalogo = argv[1], argv[2], argv[3]
    resto = argv[4:]
    if resto.count("--") != 2 or resto[0] != "--":
        raise SystemExit(__doc__)
    secondo = resto.index("--", 1)
    opzioni, cartelle = resto[1:secondo], resto[secondo + 1:]
    difetti = []
    with tempfile.TemporaryDirectory() as cartella:
        copia = os.path.join(cartella, os.path.basename(catalogo))
        shutil.copyfile(catalogo, copia)
        lupdate(programma, sorgenti, opzioni, cartelle, copia)
        with open(catalogo, encoding="utf-8") as a, open(copia, encoding="utf-8") as b:
            prima, dopo = a.read(), b.read()
        if prima != dopo:
            vecchi = {(c, testo(m.find("source"))) for c, m in messaggi(catalogo)}
            nuovi = {(c, testo(m.find("source"))) for c, m in messaggi(copia)
                     if m.find("translation").get("type") not in ("vanished", "obsolete")}
            for c, s in sorted(nuovi - vecchi):
                difetti.append(f"new in the sources, not in the catalogue: {c}: {s!r}")
            for c, s in sorted(vecchi - nuovi):
                difetti.append(f"in the catalogue, gone from the sources: {c}: {s!r}")
            difetti.append("the catalogue is not what the sources make: "
                           "cmake --build BUILD --target aggiorna_traduzioni, then translate what is new")
        motore = os.path.join(cartella, "motore.ts")
        lupdate(programma, sorgenti, opzioni, [c for c in cartelle if c in ("core", "platform")], motore)
        for c, m in messaggi(motore):
            if c != CONTESTO_MOTORE:
                difetti.append(f"core/platform text in context {c}, not {CONTESTO_MOTORE}: "
                               f"{testo(m.find('source'))!r}")
    for c, m in messaggi(catalogo):
        s = testo(m.find("source"))
        t = m.find("translation")
        tipo = t.get("type") if t is not None else "absent"
        tradotto = testo(t) or ""
        dove = f"{c}: {s!r}"
        if tipo is not None:
            difetti.append(f"translation {tipo}: {dove}")
            continue
        if not tradotto:
            difetti.append(f"translation empty: {dove}")
            continue
        if posti(s) != posti(tradotto):
            difetti.append(f"places {posti(s)} became {posti(tradotto)}: {dove} -> {tradotto!r}")
        if mnemonico(s) != mnemonico(tradotto):
            difetti.append(f"mnemonic lost or added: {dove} -> {tradotto!r}")
        if righe_spezzate_male(s, tradotto):
            difetti.append(f"line ends unlike the source's: {dove} -> {tradotto!r}")
    for d in difetti:
        print(d)
    if not difetti:
        print(f"{catalogo}: up to date with the sources, every text translated")
    return 1 if difetti else 0


if __name__ == "__main__":
    sys.exit(controlla(sys.argv))
