#!/usr/bin/env python3
"""A local folder served as a slow network share, the way a NAS answers over SSH (SFTP).

    condivisione.py up FOLDER MOUNTPOINT [DELAY_MS [SSHFS_OPTION...]]
                                                      mounts it (DELAY_MS each way, default 1)
    condivisione.py remount MOUNTPOINT                drops the client's caches: a cold share
    condivisione.py down MOUNTPOINT                   unmounts it and ends what up started

sshd runs in a network namespace of its own, behind a proxy that delays
every packet by DELAY_MS in each direction (keeping order, so requests stay
pipelined as on a real link); sshfs mounts the folder read-only through the
proxy. Needs root, /dev/fuse, sshd, sshfs and ip (Debian: openssh-server,
sshfs, iproute2). Nothing outside its own state folder is changed: the keys
and the server's settings live there, and only the processes it started are
ended, by their ids.

As a module: `with Condivisione(folder, mountpoint, delay_ms) as c:` mounts
it, `c.rimonta()` makes it cold again, and leaving the block removes it all,
also after an error.
"""
import asyncio
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

QUI = os.path.abspath(__file__)
PORTA_SSHD = 2222
PORTA_PROXY = 2223


def fuse_disponibile():
    """Why a FUSE mount cannot be made here, or None."""
    if not os.path.exists("/dev/fuse"):
        return "/dev/fuse is missing"
    try:
        os.close(os.open("/dev/fuse", os.O_RDWR))
    except OSError as e:
        return "/dev/fuse cannot be opened (%s)" % e.strerror
    return None


def rete_disponibile():
    """Why a network namespace of its own (ip netns) cannot be made here, or None."""
    if shutil.which("ip") is None:
        return "ip (iproute2) is missing"
    # ip netns runs its commands with the mounts under / made slaves of the
    # system's, which needs / to be a mount point: in a chroot it is not.
    with open("/proc/self/mountinfo") as f:
        if not any(len(campi) > 4 and campi[4] == "/" for campi in (riga.split() for riga in f)):
            return "/ is not a mount point, as in a chroot, so ip netns cannot work"
    return None


def _stato(punto):
    return os.path.join(tempfile.gettempdir(), "rubricanto-condivisione-%s" % os.path.abspath(punto).strip("/").replace("/", "_"))


class Condivisione:
    def __init__(self, cartella, punto, ritardo_ms=1.0, opzioni=()):
        self.cartella = os.path.abspath(cartella)
        # More sshfs options: "subtype=gvfsd-fuse" makes the mount look like
        # GNOME's own bridge in the mount table.
        self.opzioni = list(opzioni)
        self.punto = os.path.abspath(punto)
        self.ritardo_ms = float(ritardo_ms)
        self.stato = _stato(self.punto)
        self.rete = "rubricanto-%d" % os.getpid()

    # ---- state kept on disk, so that `down` from another process finds it
    def _salva(self, **valori):
        dati = self._leggi()
        dati.update(valori)
        with open(os.path.join(self.stato, "stato.json"), "w") as f:
            json.dump(dati, f)

    def _leggi(self):
        try:
            with open(os.path.join(self.stato, "stato.json")) as f:
                return json.load(f)
        except OSError:
            return {}

    def _ns(self, comando, **opzioni):
        rete = self._leggi().get("rete", self.rete)
        return subprocess.Popen(["nsenter", "--net=/var/run/netns/" + rete] + comando, **opzioni)

    def su(self):
        if os.geteuid() != 0:
            raise RuntimeError("a slow share needs root")
        os.makedirs(self.stato, exist_ok=True)
        os.makedirs(self.punto, exist_ok=True)
        self._salva(rete=self.rete, cartella=self.cartella, punto=self.punto, opzioni=self.opzioni)
        subprocess.run(["ip", "netns", "add", self.rete], check=True)
        self._salva(ns=True)
        subprocess.run(["ip", "-n", self.rete, "link", "set", "lo", "up"], check=True)
        for chiave in ("client", "host"):
            subprocess.run(["ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", os.path.join(self.stato, chiave)],
                           check=True)
        shutil.copy(os.path.join(self.stato, "client.pub"), os.path.join(self.stato, "autorizzate"))
        os.makedirs("/run/sshd", exist_ok=True)
        sshd = self._ns(["/usr/sbin/sshd", "-D", "-e", "-f", "/dev/null", "-p", str(PORTA_SSHD),
                         "-h", os.path.join(self.stato, "host"),
                         "-o", "ListenAddress=127.0.0.1", "-o", "StrictModes=no", "-o", "UsePAM=no",
                         "-o", "PermitRootLogin=prohibit-password",
                         "-o", "AuthorizedKeysFile=" + os.path.join(self.stato, "autorizzate"),
                         "-o", "Subsystem=sftp internal-sftp",
                         "-o", "PidFile=" + os.path.join(self.stato, "sshd.pid")],
                        stderr=open(os.path.join(self.stato, "sshd.log"), "w"))
        self._salva(sshd=sshd.pid)
        proxy = self._ns([sys.executable, QUI, "proxy", str(PORTA_PROXY), str(PORTA_SSHD), str(self.ritardo_ms)],
                         stderr=open(os.path.join(self.stato, "proxy.log"), "w"))
        self._salva(proxy=proxy.pid)
        self._attendi_porte()
        self.monta()
        return self

    def _attendi_porte(self):
        prova = "import socket,sys\nfor p in (%d, %d): socket.create_connection(('127.0.0.1', p), 1).close()" % (
            PORTA_SSHD, PORTA_PROXY)
        for _ in range(100):
            if self._ns([sys.executable, "-c", prova], stderr=subprocess.DEVNULL).wait() == 0:
                return
            time.sleep(0.05)
        raise RuntimeError("the share's server did not start: see %s" % self.stato)

    def monta(self):
        d = self._leggi()
        opzioni = ["-o", "IdentityFile=" + os.path.join(self.stato, "client"), "-o", "StrictHostKeyChecking=no",
                   "-o", "UserKnownHostsFile=/dev/null", "-o", "LogLevel=ERROR", "-o", "ro", "-o", "BatchMode=yes"]
        for o in d.get("opzioni", []):
            opzioni += ["-o", o]
        r = self._ns(["sshfs", "-p", str(PORTA_PROXY), "root@127.0.0.1:" + d["cartella"], d["punto"]] + opzioni)
        if r.wait() != 0:
            raise RuntimeError("sshfs could not mount the share")

    def smonta(self):
        punto = self._leggi().get("punto", self.punto)
        if os.path.ismount(punto):
            if subprocess.run(["fusermount", "-u", punto], stderr=subprocess.DEVNULL).returncode != 0:
                subprocess.run(["umount", "-l", punto], stderr=subprocess.DEVNULL)

    def cpu(self):
        """Processor seconds used so far by the processes that serve the share, both ends: every
        process in its network namespace (the proxy, sshd and its SFTP server, sshfs and its ssh)."""
        rete = self._leggi().get("rete", self.rete)
        try:
            ns = os.stat("/var/run/netns/" + rete).st_ino
        except OSError:
            return 0.0
        tick = os.sysconf("SC_CLK_TCK")
        totale = 0
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                if os.stat("/proc/%s/ns/net" % pid).st_ino != ns:
                    continue
                with open("/proc/%s/stat" % pid) as f:
                    campi = f.read().rsplit(")", 1)[1].split()
                totale += int(campi[11]) + int(campi[12])  # utime, stime
            except (OSError, IndexError, ValueError):
                continue
        return totale / tick

    def rimonta(self):
        """Unmounts and mounts again: the client forgets every listing and every file's facts."""
        self.smonta()
        self.monta()

    def giu(self):
        d = self._leggi()
        self.smonta()
        for nome in ("proxy", "sshd"):
            if nome in d:
                try:
                    os.kill(d[nome], signal.SIGTERM)
                except ProcessLookupError:
                    pass
        if d.get("ns"):
            subprocess.run(["ip", "netns", "del", d["rete"]], stderr=subprocess.DEVNULL)
        shutil.rmtree(self.stato, ignore_errors=True)

    def __enter__(self):
        try:
            return self.su()
        except BaseException:
            self.giu()
            raise

    def __exit__(self, *errore):
        self.giu()


# ---- the proxy: every chunk is delivered `ritardo` seconds after it came, in order
async def _tubo(lettore, scrittore, ritardo):
    coda = asyncio.Queue()

    async def ricevi():
        while True:
            dati = await lettore.read(65536)
            await coda.put((time.monotonic() + ritardo, dati))
            if not dati:
                return

    async def consegna():
        while True:
            quando, dati = await coda.get()
            attesa = quando - time.monotonic()
            if attesa > 0:
                await asyncio.sleep(attesa)
            if not dati:
                scrittore.close()
                return
            scrittore.write(dati)
            await scrittore.drain()

    await asyncio.gather(ricevi(), consegna())


async def _proxy(ascolto, destinazione, ritardo):
    async def collega(r, w):
        dr, dw = await asyncio.open_connection("127.0.0.1", destinazione)
        await asyncio.gather(_tubo(r, dw, ritardo), _tubo(dr, w, ritardo), return_exceptions=True)

    server = await asyncio.start_server(collega, "127.0.0.1", ascolto)
    async with server:
        await server.serve_forever()


def main(argomenti):
    if argomenti[:1] == ["proxy"]:
        signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
        asyncio.run(_proxy(int(argomenti[1]), int(argomenti[2]), float(argomenti[3]) / 1000))
    elif argomenti[:1] == ["up"] and len(argomenti) >= 3:
        c = Condivisione(argomenti[1], argomenti[2], argomenti[3] if len(argomenti) > 3 else 1, argomenti[4:])
        try:
            c.su()
        except BaseException:
            c.giu()
            raise
        print("%s shared at %s, %s ms each way" % (c.cartella, c.punto, c.ritardo_ms))
    elif argomenti[:1] == ["remount"] and len(argomenti) == 2:
        Condivisione("/", argomenti[1]).rimonta()
    elif argomenti[:1] == ["down"] and len(argomenti) == 2:
        Condivisione("/", argomenti[1]).giu()
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
