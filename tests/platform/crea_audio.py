#!/usr/bin/python3
"""Makes a short audio file of one format and tags it with independent tools.

    crea_audio.py FORMATO PERCORSO [--vuoto] [--copertina BYTE] [--testi JSON]

FORMATO: flac, oga (FLAC in Ogg), ogg (Vorbis), opus, spx, m4a, wma, ape,
wv, mpc, aiff, wav (ID3v2 chunk), wav-info (INFO list). The audio comes
from the format's own encoder (flac, oggenc, opusenc, speexenc, wavpack,
mpcenc, ffmpeg; the APE file is a bare "MAC " header, as Debian has no
encoder for it); the tags from the tools that users tag with: metaflac,
vorbiscomment, opusenc, ffmpeg and mutagen. --vuoto leaves the file without
tag; --copertina adds a cover of that many bytes; --testi replaces the
texts (a JSON object with titolo, artisti (a list), album, data, commento).
"""

import json
import os
import struct
import subprocess
import sys
import tempfile
import wave

TESTI = {
    "titolo": "Città di notte ☃ 𝄞",
    "artisti": ["Anna", "Bea"],
    "album": "Àlbum più lungo",
    "data": "2003-05-28",
    "commento": "Commento è ✓",
}


def esegui(*argomenti):
    subprocess.run(argomenti, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def crea_wav(percorso, campioni=800):
    with wave.open(percorso, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(8000)
        w.writeframes(b"".join(struct.pack("<h", (i * 37) % 2000 - 1000) for i in range(campioni)))


def crea_grezzo(percorso, campioni=800):
    with open(percorso, "wb") as f:
        f.write(b"".join(struct.pack("<h", (i * 37) % 2000 - 1000) for i in range(campioni)))


def copertina(n):
    from mutagen.flac import Picture
    p = Picture()
    p.type = 3
    p.mime = "image/jpeg"
    p.data = b"\xff\xd8" + b"\x00" * max(0, n - 2)
    return p


def xiph(tag, t):
    tag["TITLE"] = t["titolo"]
    tag["ARTIST"] = t["artisti"]
    tag["ALBUM"] = t["album"]
    tag["DATE"] = t["data"]
    tag["COMMENT"] = t["commento"]


def flac(percorso, t, vuoto, cover, tmp):
    wav = os.path.join(tmp, "a.wav")
    crea_wav(wav)
    esegui("flac", "-s", "-f", "-o", percorso, wav)
    if vuoto:
        esegui("metaflac", "--remove-all-tags", percorso)
        return
    argomenti = ["metaflac", "--remove-all-tags"]
    argomenti += ["--set-tag=TITLE=" + t["titolo"]] + ["--set-tag=ARTIST=" + a for a in t["artisti"]]
    argomenti += ["--set-tag=ALBUM=" + t["album"], "--set-tag=DATE=" + t["data"],
                  "--set-tag=COMMENT=" + t["commento"], percorso]
    esegui(*argomenti)
    if cover:
        from mutagen.flac import FLAC
        f = FLAC(percorso)
        f.add_picture(copertina(cover))
        f.save()


def oga(percorso, t, vuoto, cover, tmp):
    wav = os.path.join(tmp, "a.wav")
    crea_wav(wav)
    esegui("flac", "-s", "-f", "--ogg", "-o", percorso, wav)
    if vuoto:
        return
    from mutagen.oggflac import OggFLAC
    f = OggFLAC(percorso)
    xiph(f, t)
    f.save()


def ogg(percorso, t, vuoto, cover, tmp):
    grezzo = os.path.join(tmp, "a.raw")
    crea_grezzo(grezzo)
    esegui("oggenc", "-Q", "-r", "-B", "16", "-C", "1", "-R", "8000", "-o", percorso, grezzo)
    if vuoto:
        return
    argomenti = ["vorbiscomment", "-w", "-t", "TITLE=" + t["titolo"]]
    for a in t["artisti"]:
        argomenti += ["-t", "ARTIST=" + a]
    argomenti += ["-t", "ALBUM=" + t["album"], "-t", "DATE=" + t["data"], "-t", "COMMENT=" + t["commento"], percorso]
    esegui(*argomenti)


def opus(percorso, t, vuoto, cover, tmp):
    grezzo = os.path.join(tmp, "a.raw")
    crea_grezzo(grezzo)
    argomenti = ["opusenc", "--quiet", "--raw", "--raw-rate", "8000", "--raw-chan", "1"]
    if not vuoto:
        argomenti += ["--title", t["titolo"]]
        for a in t["artisti"]:
            argomenti += ["--artist", a]
        argomenti += ["--album", t["album"], "--date", t["data"], "--comment", "COMMENT=" + t["commento"]]
    esegui(*argomenti, grezzo, percorso)
    if cover and not vuoto:
        import base64
        from mutagen.oggopus import OggOpus
        f = OggOpus(percorso)
        f["METADATA_BLOCK_PICTURE"] = [base64.b64encode(copertina(cover).write()).decode("ascii")]
        f.save()


def spx(percorso, t, vuoto, cover, tmp):
    wav = os.path.join(tmp, "a.wav")
    crea_wav(wav)
    esegui("speexenc", "--quiet", wav, percorso)
    if vuoto:
        return
    from mutagen.oggspeex import OggSpeex
    f = OggSpeex(percorso)
    xiph(f, t)
    f.save()


def m4a(percorso, t, vuoto, cover, tmp):
    wav = os.path.join(tmp, "a.wav")
    crea_wav(wav)
    esegui("ffmpeg", "-nostdin", "-y", "-i", wav, "-c:a", "aac", "-map_metadata", "-1", "-f", "mp4", percorso)
    if vuoto:
        return
    from mutagen.mp4 import MP4, MP4Cover
    f = MP4(percorso)
    f["\xa9nam"] = t["titolo"]
    f["\xa9ART"] = t["artisti"]
    f["\xa9alb"] = t["album"]
    f["\xa9day"] = t["data"]
    f["\xa9cmt"] = t["commento"]
    if cover:
        f["covr"] = [MP4Cover(b"\xff\xd8" + b"\x00" * max(0, cover - 2), MP4Cover.FORMAT_JPEG)]
    f.save()


def wma(percorso, t, vuoto, cover, tmp):
    wav = os.path.join(tmp, "a.wav")
    crea_wav(wav)
    esegui("ffmpeg", "-nostdin", "-y", "-i", wav, "-c:a", "wmav2", "-map_metadata", "-1", "-f", "asf", percorso)
    if vuoto:
        return
    from mutagen.asf import ASF
    f = ASF(percorso)
    f["Title"] = t["titolo"]
    f["Author"] = t["artisti"]
    f["WM/AlbumTitle"] = t["album"]
    f["WM/Year"] = t["data"]
    f["Description"] = t["commento"]
    f.save()


def apev2(percorso, t):
    from mutagen.apev2 import APEv2
    a = APEv2()
    a["Title"] = t["titolo"]
    a["Artist"] = t["artisti"]
    a["Album"] = t["album"]
    a["Year"] = t["data"]
    a["Comment"] = t["commento"]
    a.save(percorso)


def ape(percorso, t, vuoto, cover, tmp):
    # A Monkey's Audio header of version 3.99 and no frames.
    intestazione = b"MAC " + struct.pack("<HH", 3990, 0) + struct.pack("<IIIIII", 52, 24, 0, 0, 0, 0)
    descrittore = struct.pack("<HHIIIHHI", 2000, 0, 73728, 0, 0, 16, 1, 8000)
    with open(percorso, "wb") as f:
        f.write(intestazione + b"\x00" * 16 + descrittore)
    if not vuoto:
        apev2(percorso, t)


def wv(percorso, t, vuoto, cover, tmp):
    wav = os.path.join(tmp, "a.wav")
    crea_wav(wav)
    esegui("wavpack", "-q", "-y", wav, "-o", percorso)
    if not vuoto:
        apev2(percorso, t)


def mpc(percorso, t, vuoto, cover, tmp):
    wav = os.path.join(tmp, "a.wav")
    crea_wav(wav, 44100)
    # mpcenc wants 32, 37.8, 44.1 or 48 kHz.
    with wave.open(wav, "rb") as r:
        dati = r.readframes(r.getnframes())
    with wave.open(wav, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(44100)
        w.writeframes(dati)
    esegui("mpcenc", "--silent", "--overwrite", wav, percorso)
    if not vuoto:
        apev2(percorso, t)


def id3(t):
    from mutagen.id3 import ID3, TIT2, TPE1, TALB, TDRC, COMM
    tag = ID3()
    tag.add(TIT2(encoding=3, text=t["titolo"]))
    tag.add(TPE1(encoding=3, text=t["artisti"]))
    tag.add(TALB(encoding=3, text=t["album"]))
    tag.add(TDRC(encoding=3, text=t["data"]))
    tag.add(COMM(encoding=3, lang="ita", desc="", text=t["commento"]))
    return tag


def aiff(percorso, t, vuoto, cover, tmp):
    wav = os.path.join(tmp, "a.wav")
    crea_wav(wav)
    esegui("ffmpeg", "-nostdin", "-y", "-i", wav, "-map_metadata", "-1", "-write_id3v2", "0", "-f", "aiff", percorso)
    if vuoto:
        return
    from mutagen.aiff import AIFF
    f = AIFF(percorso)
    f.add_tags()
    for frame in id3(t).values():
        f.tags.add(frame)
    f.save()


def wav(percorso, t, vuoto, cover, tmp):
    crea_wav(percorso)
    if vuoto:
        return
    from mutagen.wave import WAVE
    f = WAVE(percorso)
    f.add_tags()
    for frame in id3(t).values():
        f.tags.add(frame)
    f.save()


def wav_info(percorso, t, vuoto, cover, tmp):
    sorgente = os.path.join(tmp, "a.wav")
    crea_wav(sorgente)
    argomenti = ["ffmpeg", "-nostdin", "-y", "-i", sorgente, "-map_metadata", "-1", "-c:a", "copy", "-bitexact"]
    if not vuoto:
        argomenti += ["-metadata", "title=" + t["titolo"], "-metadata", "artist=" + " / ".join(t["artisti"]),
                      "-metadata", "album=" + t["album"], "-metadata", "date=" + t["data"],
                      "-metadata", "comment=" + t["commento"]]
    esegui(*argomenti, "-f", "wav", percorso)


FORMATI = {"flac": flac, "oga": oga, "ogg": ogg, "opus": opus, "spx": spx, "m4a": m4a, "wma": wma,
           "ape": ape, "wv": wv, "mpc": mpc, "aiff": aiff, "wav": wav, "wav-info": wav_info}


def crea(formato, percorso, vuoto=False, cover=0, testi=None):
    with tempfile.TemporaryDirectory() as tmp:
        FORMATI[formato](percorso, testi or TESTI, vuoto, cover, tmp)


def main():
    argomenti = sys.argv[1:]
    vuoto = "--vuoto" in argomenti
    cover = 0
    testi = None
    if "--copertina" in argomenti:
        cover = int(argomenti[argomenti.index("--copertina") + 1])
    if "--testi" in argomenti:
        testi = json.loads(argomenti[argomenti.index("--testi") + 1])
    crea(argomenti[0], argomenti[1], vuoto, cover, testi)


if __name__ == "__main__":
    main()
