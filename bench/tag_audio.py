"""Tracks of the other audio formats for genera_albero.py --formato.

Each format's track is a real minimal file: a template made once by the
format's own encoder (tests/platform/crea_audio.py), copied and tagged
by mutagen with random texts (title, artists, album, date, comment; now and
then two artists). One track in a hundred also gets a cover of 0.5 to 3 MB;
one in twenty has no tag at all.
"""
import os
import shutil
import subprocess
import tempfile

QUI = os.path.dirname(os.path.abspath(__file__))
CREA = os.path.join(QUI, "..", "tests", "core", "support", "crea_audio.py")

# The extension of each format crea_audio.py makes.
ESTENSIONI = {"flac": "flac", "oga": "oga", "ogg": "ogg", "opus": "opus", "spx": "spx", "m4a": "m4a",
              "wma": "wma", "ape": "ape", "wv": "wv", "mpc": "mpc", "aiff": "aiff", "wav": "wav"}

_modelli = {}


def modello(formato):
    """The untagged template of a format, made once."""
    if formato not in _modelli:
        cartella = tempfile.mkdtemp(prefix="rubricanto-modello-")
        percorso = os.path.join(cartella, "modello." + ESTENSIONI[formato])
        subprocess.run(["/usr/bin/python3", CREA, formato, percorso, "--vuoto"], check=True)
        with open(percorso, "rb") as f:
            _modelli[formato] = f.read()
        shutil.rmtree(cartella)
    return _modelli[formato]


def _testi(r, nome):
    artisti = [nome(r, 2)] + ([nome(r, 2)] if r.random() < 0.1 else [])
    return nome(r), artisti, nome(r), "%d-%02d-%02d" % (r.randint(1960, 2025), r.randint(1, 12), r.randint(1, 28)), \
        nome(r, 6)


def _copertina(r):
    return b"\xff\xd8" + bytes(r.randint(500_000, 3_000_000))


def _xiph(tag, t):
    tag["TITLE"], tag["ARTIST"], tag["ALBUM"], tag["DATE"], tag["COMMENT"] = t[0], t[1], t[2], t[3], t[4]


def _picture(dati):
    from mutagen.flac import Picture
    p = Picture()
    p.type, p.mime, p.data = 3, "image/jpeg", dati
    return p


def _tagga(formato, percorso, t, copertina):
    import base64
    import mutagen
    if formato in ("flac", "oga", "ogg", "opus", "spx"):
        f = mutagen.File(percorso)
        if f.tags is None:
            f.add_tags()
        _xiph(f.tags, t)
        if copertina and formato == "flac":
            f.add_picture(_picture(copertina))
        elif copertina:
            f["METADATA_BLOCK_PICTURE"] = [base64.b64encode(_picture(copertina).write()).decode("ascii")]
        f.save()
    elif formato == "m4a":
        from mutagen.mp4 import MP4, MP4Cover
        f = MP4(percorso)
        f["\xa9nam"], f["\xa9ART"], f["\xa9alb"], f["\xa9day"], f["\xa9cmt"] = t[0], t[1], t[2], t[3], t[4]
        if copertina:
            f["covr"] = [MP4Cover(copertina, MP4Cover.FORMAT_JPEG)]
        f.save()
    elif formato == "wma":
        from mutagen.asf import ASF, ASFByteArrayAttribute
        import struct
        f = ASF(percorso)
        f["Title"], f["Author"], f["WM/AlbumTitle"], f["WM/Year"], f["Description"] = t[0], t[1], t[2], t[3], t[4]
        if copertina:
            mime = "image/jpeg".encode("utf-16-le") + b"\0\0"
            f["WM/Picture"] = [ASFByteArrayAttribute(b"\x03" + struct.pack("<I", len(copertina)) + mime + b"\0\0" +
                                                     copertina)]
        f.save()
    elif formato in ("ape", "wv", "mpc"):
        from mutagen.apev2 import APEv2, APEValue, BINARY
        a = APEv2()
        a["Title"], a["Artist"], a["Album"], a["Year"], a["Comment"] = t[0], t[1], t[2], t[3], t[4]
        if copertina:
            a["Cover Art (Front)"] = APEValue(b"cover.jpg\0" + copertina, BINARY)
        a.save(percorso)
    else:  # aiff, wav: an ID3v2 chunk
        from mutagen.id3 import TIT2, TPE1, TALB, TDRC, COMM, APIC
        f = mutagen.File(percorso)
        f.add_tags()
        for frame in (TIT2(encoding=3, text=t[0]), TPE1(encoding=3, text=t[1]), TALB(encoding=3, text=t[2]),
                      TDRC(encoding=3, text=t[3]), COMM(encoding=3, lang="ita", desc="", text=t[4])):
            f.tags.add(frame)
        if copertina:
            f.tags.add(APIC(encoding=0, mime="image/jpeg", type=3, desc="", data=copertina))
        f.save()


def scrivi_traccia(percorso, r, formato, nome):
    """Writes one track of `formato` at `percorso`."""
    with open(percorso, "wb") as f:
        f.write(modello(formato))
    if r.random() < 0.05:
        return
    copertina = _copertina(r) if r.random() < 0.01 else None
    _tagga(formato, percorso, _testi(r, nome), copertina)
