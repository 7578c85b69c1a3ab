#!/usr/bin/env python3
"""Walks the accessibility tree of the running Kelvoy over AT-SPI and prints, for each of its
windows, the window's name and how many elements below it carry a name; exits 1 when no Kelvoy
application is on the bus."""
import sys

import pyatspi


def named(node, depth=0):
    if node is None or depth > 40:
        return 0
    count = 1 if node.name else 0
    for i in range(node.childCount):
        count += named(node.getChildAtIndex(i), depth + 1)
    return count


desktop = pyatspi.Registry.getDesktop(0)
apps = [desktop.getChildAtIndex(i) for i in range(desktop.childCount)]
kelvoy = [app for app in apps if app is not None and "kelvoy" in (app.name or "").lower()]
if not kelvoy:
    sys.exit(1)
for i in range(kelvoy[0].childCount):
    window = kelvoy[0].getChildAtIndex(i)
    print(f"{window.name}\t{named(window)}")
