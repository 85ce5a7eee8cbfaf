#!/usr/bin/env python3
"""Makes a synthetic tree shaped like a music collection, for the benchmarks.

    genera_albero.py DIRECTORY FILES [--seed N] [--id3v2]

Artist folders hold album folders, album folders hold tracks (.mp3, most of
them with an ID3v1 tag) and a few other files (cover.jpg, .txt). About one
folder in fifty and one file in a hundred is hidden; names mix accented
letters, blanks, '&', ';', '#', apostrophes and a few bytes that are not
UTF-8. The same seed gives the same tree. With --id3v2 the tracks are
tagged as tag_id3v2.py describes (most with an ID3v2 tag).
"""
import argparse
import os
import random

import tag_id3v2

PAROLE = ["amore", "notte", "città", "perché", "sole", "mare", "Blues", "Rock", "live", "été", "Straße",
          "fiore", "cuore", "viaggio", "L'ultimo", "vento", "luna", "Ça va", "Ñandú", "strada", "tempo",
          "canzone", "stella", "fuoco", "rosso", "blu", "nero", "sera", "alba", "pioggia"]
STRANI = [" & ", "; ", " #", " 100%", "'", " (remix)", " [live]", "  ", " - "]


def nome(r, parole=3):
    parti = [r.choice(PAROLE) for _ in range(r.randint(1, parole))]
    testo = " ".join(parti)
    if r.random() < 0.15:
        testo += r.choice(STRANI) + r.choice(PAROLE)
    return testo.replace("/", "_")


def tag(r):
    def slot(testo, n):
        b = testo.encode("cp1252", "replace")[:n]
        return b + b"\0" * (n - len(b))
    return (b"TAG" + slot(nome(r), 30) + slot(nome(r, 2), 30) + slot(nome(r), 30) +
            slot(str(r.randint(1960, 2025)), 4) + slot(nome(r), 30) + bytes([r.randint(0, 125)]))


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("directory")
    p.add_argument("files", type=int)
    p.add_argument("--seed", type=int, default=2003)
    p.add_argument("--id3v2", action="store_true", help="ID3v2 tags too (see tag_id3v2.py)")
    a = p.parse_args()
    r = random.Random(a.seed)
    radice = os.fsencode(a.directory)
    os.makedirs(radice, exist_ok=True)
    fatti = 0
    artista = 0
    corpo = b"\xff\xfb" + b"\0" * 200
    while fatti < a.files:
        artista += 1
        cartella_artista = os.path.join(radice, ("%04d %s" % (artista, nome(r))).encode())
        if r.random() < 0.02:
            cartella_artista = os.path.join(radice, (".%04d nascosto" % artista).encode())
        for album in range(r.randint(1, 8)):
            cartella = os.path.join(cartella_artista, ("%d - %s" % (r.randint(1960, 2025), nome(r))).encode())
            if r.random() < 0.01:
                cartella += b" \xe8"  # a Latin-1 byte: not UTF-8
            os.makedirs(cartella, exist_ok=True)
            for traccia in range(1, r.randint(6, 18)):
                if fatti >= a.files:
                    break
                n = ("%02d %s.mp3" % (traccia, nome(r))).encode()
                if r.random() < 0.01:
                    n = b"." + n
                if r.random() < 0.005:
                    n = n.replace(b".mp3", b"\xe0.mp3")
                with open(os.path.join(cartella, n), "wb") as f:
                    if a.id3v2:
                        tag_id3v2.scrivi_traccia(f, r, corpo, nome, tag)
                    else:
                        f.write(corpo)
                        if r.random() < 0.9:
                            f.write(tag(r))
                fatti += 1
            if r.random() < 0.5:
                open(os.path.join(cartella, b"cover.jpg"), "wb").close()
            if r.random() < 0.1:
                open(os.path.join(cartella, b"note.txt"), "wb").close()
            if fatti >= a.files:
                break
    print("%d file .mp3 in %s" % (fatti, a.directory))


if __name__ == "__main__":
    main()
