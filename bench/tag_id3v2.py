#!/usr/bin/env python3
"""ID3v2 tags for the benchmark tree, made byte by byte.

genera_albero.py --id3v2 calls scrivi_traccia() for every track: most get an
ID3v2.3 or 2.4 tag as today's taggers write it (text frames, a track number,
a genre, padding), in Latin-1, UTF-16 or UTF-8; some keep an ID3v1 block
too, some have only the ID3v1 block, some neither; a few carry a large cover
(mostly after the texts, sometimes before them). The cover's bytes are a
hole in a sparse file, so the tree stays small on disk.
"""
import struct

# Shares of the tracks (the rest: an ID3v2 tag and no ID3v1 block).
SOLO_V1 = 0.08
NESSUNO = 0.07
ANCHE_V1 = 0.20
COPERTINA = 0.01
COPERTINA_PRIMA = 0.25  # of the covers, the share placed before the texts


def sincronizzato(n):
    return bytes([(n >> 21) & 0x7F, (n >> 14) & 0x7F, (n >> 7) & 0x7F, n & 0x7F])


def frame(versione, ident, corpo):
    dimensione = sincronizzato(len(corpo)) if versione == 4 else struct.pack(">I", len(corpo))
    return ident.encode("ascii") + dimensione + b"\0\0" + corpo


def testo(codifica, s):
    """A text frame's body: the encoding byte and the text."""
    if codifica == 0:
        return b"\0" + s.encode("latin-1", "replace")
    if codifica == 1:
        return b"\1" + s.encode("utf-16")  # with its byte order mark
    return b"\3" + s.encode("utf-8")


def intestazione(versione, dimensione):
    return b"ID3" + bytes([versione, 0, 0]) + sincronizzato(dimensione)


def testi(r, versione, codifica, nome):
    """The text frames of one track, as a tagger writes them."""
    anno = str(r.randint(1960, 2025))
    data = ("TDRC", anno + "-%02d-%02d" % (r.randint(1, 12), r.randint(1, 28))) if versione == 4 else ("TYER", anno)
    # An empty description, ended as its encoding ends a text.
    vuota = "".encode("utf-16") + b"\0\0" if codifica == 1 else b"\0"
    commento = bytes([codifica]) + b"ita" + vuota + testo(codifica, nome(r))[1:]
    corpo = b"".join([
        frame(versione, "TIT2", testo(codifica, nome(r, 6))),
        frame(versione, "TPE1", testo(codifica, nome(r, 3))),
        frame(versione, "TALB", testo(codifica, nome(r, 5))),
        frame(versione, data[0], testo(codifica, data[1])),
        frame(versione, "TRCK", testo(codifica, "%d/%d" % (r.randint(1, 18), 18))),
        frame(versione, "TCON", testo(codifica, r.choice(["Rock", "Jazz", "Pop", "Classica"]))),
    ])
    if r.random() < 0.7:
        corpo += frame(versione, "COMM", commento)
    return corpo


def scrivi_traccia(f, r, corpo_audio, nome, blocco_v1):
    """Writes one track into the open file f: its tags and its audio."""
    caso = r.random()
    if caso < SOLO_V1 + NESSUNO:
        f.write(corpo_audio)
        if caso < SOLO_V1:
            f.write(blocco_v1(r))
        return
    versione = r.choice([3, 4])
    codifica = r.choice([0, 1]) if versione == 3 else r.choice([1, 3])
    corpo = testi(r, versione, codifica, nome)
    padding = r.choice([0, 256, 1024, 2048])
    copertina = 0
    prima = False
    if r.random() < COPERTINA:
        copertina = r.randint(500_000, 3_000_000)
        prima = r.random() < COPERTINA_PRIMA
    testa_apic = b"\0image/jpeg\0\x03\0"
    dimensione = len(corpo) + padding
    if copertina:
        dimensione += 10 + len(testa_apic) + copertina
    f.write(intestazione(versione, dimensione))
    if copertina:
        corpo_apic = len(testa_apic) + copertina
        dim = sincronizzato(corpo_apic) if versione == 4 else struct.pack(">I", corpo_apic)
        apic = b"APIC" + dim + b"\0\0" + testa_apic
        if not prima:
            f.write(corpo)
        f.write(apic)
        f.seek(copertina - 1, 1)  # a hole: the picture reads as zeros
        f.write(b"\xd9")
        if prima:
            f.write(corpo)
    else:
        f.write(corpo)
    f.write(b"\0" * padding)
    f.write(corpo_audio)
    if r.random() < ANCHE_V1:
        f.write(blocco_v1(r))
