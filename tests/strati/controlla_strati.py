#!/usr/bin/env python3
# Rubricanto — checks that the sources keep their layers.
# Copyright (C) 2027 The Rubricanto developers. GPL-3.0-or-later.
"""The sources' rooms, checked on every test run.

core/ is plain C++: it includes nothing of platform/, ui/, batch/ or Qt.
platform/ is the system's side, still without Qt: nothing of ui/ or batch/.
Within and across the layers, no unit (a header and its source file) may
reach itself again through its includes. Exit 0 when all holds, 1 with one
line per fault otherwise.
"""
import os
import re
import sys

LAYERS = ("core", "platform", "ui", "batch")
# What each layer may not include: other layers by directory, Qt by header.
FORBIDDEN = {
    "core": ("platform/", "ui/", "batch/"),
    "platform": ("ui/", "batch/"),
}
NO_QT = ("core", "platform")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
QT_HEADER = re.compile(r"^(Qt[A-Za-z]*/|Q[A-Z][A-Za-z]*$|q[a-z]+\.h$)")


def sources(root):
    for layer in LAYERS:
        base = os.path.join(root, layer)
        for folder, _, names in os.walk(base):
            for name in sorted(names):
                if name.endswith((".h", ".cpp")):
                    path = os.path.join(folder, name)
                    yield layer, os.path.relpath(path, root)


def includes(root, path):
    with open(os.path.join(root, path), encoding="utf-8") as f:
        text = f.read()
    # Comments may name headers; only directives count.
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    text = re.sub(r"//[^\n]*", "", text)
    return INCLUDE.findall(text)


def unit(path):
    return os.path.splitext(path)[0]


def layer_faults(root, files):
    faults = []
    for layer, path in files:
        for kind, name in includes(root, path):
            if name.startswith(FORBIDDEN.get(layer, ())):
                faults.append(f"{path}: {layer}/ includes {name}")
            if layer in NO_QT and kind == "<" and QT_HEADER.match(name):
                faults.append(f"{path}: {layer}/ includes Qt ({name})")
    return faults


def graph(root, files):
    known = {path for _, path in files}
    edges = {}
    for _, path in files:
        here = edges.setdefault(unit(path), set())
        for kind, name in includes(root, path):
            if kind != '"':
                continue
            target = name if name in known else os.path.normpath(
                os.path.join(os.path.dirname(path), name))
            if target in known and unit(target) != unit(path):
                here.add(unit(target))
    return edges


def cycles(edges):
    """Strongly connected components of more than one unit (Tarjan)."""
    index, low, stack, on, found = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in sorted(edges.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            part = []
            while True:
                w = stack.pop()
                on.discard(w)
                part.append(w)
                if w == v:
                    break
            if len(part) > 1:
                found.append(sorted(part))

    sys.setrecursionlimit(10000)
    for v in sorted(edges):
        if v not in index:
            visit(v)
    return found


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..")
    files = list(sources(root))
    faults = layer_faults(root, files)
    faults += ["include cycle: " + " -> ".join(c) for c in cycles(graph(root, files))]
    for fault in faults:
        print(fault)
    if not files:
        print(f"no sources under {root}")
        return 1
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
