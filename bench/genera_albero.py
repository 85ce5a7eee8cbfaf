#!/usr/bin/env python3
"""Makes a synthetic tree shaped like a music collection, for the benchmarks.

    genera_albero.py DIRECTORY FILES [--seed N] [--forma misto|collezione] [--id3v2] [--formato F]

Artist folders hold album folders, album folders hold tracks (.mp3, most of
them with an ID3v1 tag) and a few other files (cover.jpg, .txt). About one
folder in fifty and one file in a hundred is hidden; names mix accented
letters, blanks, '&', ';', '#', apostrophes and a few bytes that are not
UTF-8. The same seed gives the same tree. With --id3v2 the tracks are
tagged as tag_id3v2.py describes (most with an ID3v2 tag). With --formato
(flac, oga, ogg, opus, spx, m4a, wma, ape, wv, mpc, aiff, wav) the tracks
are real minimal files of that format, tagged as tag_audio.py describes
(a few with a large cover); python3-mutagen and the format's encoder are
needed.

Shapes (--forma):
  misto       FILES tracks, 1 to 8 albums per artist, 5 to 17 tracks per album
              (the first shape these benchmarks used).
  collezione  a real collection: FILES files in all, about 10 albums per
              artist and 12 tracks per album, each album with its cover and
              often a second picture and notes (7,000 artists and about
              79,000 folders at 1,000,000 files).

Every track is written by `traccia()`: a new kind of tag or content is one
more option there.
"""
import argparse
import os
import random

import tag_audio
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


CORPO = b"\xff\xfb" + b"\0" * 200


def traccia(r, percorso, opzioni):
    """Writes one track: an MP3 frame header, padding, and (nine in ten) an ID3v1 tag;
    with --id3v2, the tags tag_id3v2.py chooses."""
    if opzioni.formato:
        tag_audio.scrivi_traccia(percorso, r, opzioni.formato, nome)
        return
    with open(percorso, "wb") as f:
        if opzioni.id3v2:
            tag_id3v2.scrivi_traccia(f, r, CORPO, nome, tag)
            return
        f.write(CORPO)
        if r.random() < 0.9:
            f.write(tag(r))


def vuoto(percorso):
    open(percorso, "wb").close()


def artista_(r, radice, numero):
    """An artist's folder (its path; made with its first album); a few are hidden."""
    cartella = os.path.join(radice, ("%04d %s" % (numero, nome(r))).encode())
    if r.random() < 0.02:
        cartella = os.path.join(radice, (".%04d nascosto" % numero).encode())
    return cartella


def album_(r, cartella_artista):
    """Makes an album's folder, now and then with a byte that is not UTF-8."""
    cartella = os.path.join(cartella_artista, ("%d - %s" % (r.randint(1960, 2025), nome(r))).encode())
    if r.random() < 0.01:
        cartella += b" \xe8"  # a Latin-1 byte: not UTF-8
    os.makedirs(cartella, exist_ok=True)
    return cartella


ESTENSIONE = "mp3"


def nome_traccia(r, numero):
    """A track's file name: a few hidden, a few with a byte that is not UTF-8."""
    punto = ("." + ESTENSIONE).encode()
    n = ("%02d %s" % (numero, nome(r))).encode() + punto
    if r.random() < 0.01:
        n = b"." + n
    if r.random() < 0.005:
        n = n.replace(punto, b"\xe0" + punto)
    return n


def collezione(r, radice, quanti, opzioni):
    """About 143 files per artist: 10 albums of 12 tracks, a cover, sometimes more."""
    fatti = 0
    artista = 0
    while fatti < quanti:
        artista += 1
        cartella_artista = artista_(r, radice, artista)
        for album in range(r.randint(7, 13)):
            cartella = album_(r, cartella_artista)
            altri = [b"cover.jpg"]
            if r.random() < 0.5:
                altri.append(b"folder.jpg")
            if r.random() < 0.8:
                altri.append(b"note.txt")
            for traccia_n in range(1, r.randint(9, 15) + 1):
                if fatti >= quanti:
                    break
                traccia(r, os.path.join(cartella, nome_traccia(r, traccia_n)), opzioni)
                fatti += 1
            for altro in altri:
                if fatti >= quanti:
                    break
                vuoto(os.path.join(cartella, altro))
                fatti += 1
            if fatti >= quanti:
                break
    return fatti


def misto(r, radice, quanti, opzioni):
    fatti = 0
    artista = 0
    while fatti < quanti:
        artista += 1
        cartella_artista = artista_(r, radice, artista)
        for album in range(r.randint(1, 8)):
            cartella = album_(r, cartella_artista)
            for numero in range(1, r.randint(6, 18)):
                if fatti >= quanti:
                    break
                traccia(r, os.path.join(cartella, nome_traccia(r, numero)), opzioni)
                fatti += 1
            if r.random() < 0.5:
                vuoto(os.path.join(cartella, b"cover.jpg"))
            if r.random() < 0.1:
                vuoto(os.path.join(cartella, b"note.txt"))
            if fatti >= quanti:
                break
    return fatti


FORME = {"misto": misto, "collezione": collezione}


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("directory")
    p.add_argument("files", type=int)
    p.add_argument("--seed", type=int, default=2003)
    p.add_argument("--forma", choices=sorted(FORME), default="misto")
    p.add_argument("--id3v2", action="store_true", help="ID3v2 tags too (see tag_id3v2.py)")
    p.add_argument("--formato", choices=sorted(tag_audio.ESTENSIONI), help="tracks of another audio format")
    a = p.parse_args()
    global ESTENSIONE
    if a.formato:
        ESTENSIONE = tag_audio.ESTENSIONI[a.formato]
    r = random.Random(a.seed)
    radice = os.fsencode(a.directory)
    os.makedirs(radice, exist_ok=True)
    fatti = FORME[a.forma](r, radice, a.files, a)
    print("%d file (%s) in %s" % (fatti, a.forma, a.directory))


if __name__ == "__main__":
    main()
