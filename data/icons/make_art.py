#!/usr/bin/env python3
"""Writes the program's toolbar icons (SVG, data/icons/<id>.svg) and the start
screen's picture (data/home/START_LOGO.bmp). Run it again after a change and
commit what it writes."""
import math
import os
import struct

here = os.path.dirname(os.path.abspath(__file__))
home = os.path.join(here, "..", "home")

INK = "#1a3d7c"
ACCENT = "#2f8f4e"

def svg(body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">\n'
            + body + '\n</svg>\n')

def stroke(d, colour=INK, width=2):
    return (f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{width}" '
            'stroke-linecap="round" stroke-linejoin="round"/>')

wave = "M3 13 L7 13 L9 8 L12 17 L14 11 L16 13 L21 13"

ICONS = {
    # program icon: a breathing trace on a blue tile
    128: f'<rect x="1" y="1" width="22" height="22" rx="4" fill="{INK}"/>' + stroke(wave, "#ffffff"),
    129: f'<rect x="1" y="1" width="22" height="22" rx="4" fill="{INK}"/>' + stroke(wave, "#ffffff"),
    # initialise recorder: a recorder box with a start mark
    159: f'<rect x="4" y="6" width="16" height="13" rx="2" fill="#dfe8f5" stroke="{INK}" stroke-width="2"/>'
         + stroke("M8 3 L8 6 M16 3 L16 6") + f'<circle cx="12" cy="12.5" r="3" fill="{ACCENT}"/>',
    # help: a question mark in a ring
    160: f'<circle cx="12" cy="12" r="9.5" fill="#dfe8f5" stroke="{INK}" stroke-width="2"/>'
         + stroke("M9.2 9.3 A2.9 2.9 0 1 1 13.4 11.8 C12.4 12.4 12 13 12 14.2")
         + f'<circle cx="12" cy="17.3" r="1.2" fill="{INK}"/>',
    # report: a page with lines
    162: f'<path d="M6 2.5 L15 2.5 L19 6.5 L19 21.5 L6 21.5 Z" fill="#ffffff" stroke="{INK}" stroke-width="2" stroke-linejoin="round"/>'
         + stroke("M9 10 L16 10 M9 13.5 L16 13.5 M9 17 L13.5 17", width=1.6),
    # import: an arrow into a tray
    164: stroke("M12 3 L12 14 M7.5 9.5 L12 14 L16.5 9.5", ACCENT, 2.4)
         + stroke("M4 14 L4 20 L20 20 L20 14"),
    # event list: marked lines
    165: "".join(f'<circle cx="5" cy="{y}" r="1.6" fill="{ACCENT}"/>' for y in (6, 12, 18))
         + stroke("M9 6 L20 6 M9 12 L20 12 M9 18 L20 18"),
    # undo and redo: curved arrows
    166: stroke("M9 5 L4 10 L9 15") + stroke("M4 10 L14 10 A6 6 0 0 1 14 22 L10 22"),
    168: stroke("M15 5 L20 10 L15 15") + stroke("M20 10 L10 10 A6 6 0 0 0 10 22 L14 22"),
    # global settings: a gear
    167: "".join(
        f'<rect x="10.6" y="1.5" width="2.8" height="5" rx="0.8" fill="{INK}" transform="rotate({a} 12 12)"/>'
        for a in range(0, 360, 45))
         + f'<circle cx="12" cy="12" r="6.5" fill="{INK}"/><circle cx="12" cy="12" r="2.6" fill="#ffffff"/>',
    # re-analyse: two arrows in a circle
    169: stroke("M19 8 A8 8 0 0 0 5 9") + stroke("M5 16 A8 8 0 0 0 19 15")
         + stroke("M19 3.5 L19 8 L14.5 8", ACCENT) + stroke("M5 20.5 L5 16 L9.5 16", ACCENT),
    # case library: a folder
    170: f'<path d="M2.5 6 L2.5 19.5 L21.5 19.5 L21.5 8 L11 8 L9 5 L3.5 5 Z" fill="#f3d58a" stroke="{INK}" stroke-width="2" stroke-linejoin="round"/>'
         + stroke("M2.5 10.5 L21.5 10.5", width=1.4),
    # exit: a door with an arrow out
    # glossary: add a phrase (plus), delete (cross), modify (pencil), insert into the diagnosis (arrow onto lines)
    26004: stroke("M12 5 L12 19 M5 12 L19 12", ACCENT, 2.6),
    26009: stroke("M6 6 L18 18 M18 6 L6 18", "#b03030", 2.6),
    26006: stroke("M5 19 L6 14 L15.5 4.5 L19.5 8.5 L10 18 Z M13.5 6.5 L17.5 10.5"),
    26008: stroke("M4 5 L14 5 M4 9 L10 9 M4 13 L10 13") + stroke("M14 10 L14 19 M10.5 15.5 L14 19 L17.5 15.5", ACCENT, 2.4),
    172: stroke("M13 3 L5 3 L5 21 L13 21") + stroke("M10 12 L21 12 M17 8 L21 12 L17 16", ACCENT),
}

for ident, body in ICONS.items():
    with open(os.path.join(here, f"{ident}.svg"), "w", encoding="utf-8") as f:
        f.write(svg(body))

# The start screen's picture: a quiet blue field with a night-time trace and
# a crescent, behind the buttons and texts that are laid over it.
W, H = 340, 280

def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))

def trace(x):
    t = x / W * 2 * math.pi
    return 262 + 8 * math.sin(3 * t) * (0.6 + 0.4 * math.sin(t / 2))

rows = []
for y in range(H):
    row = bytearray()
    for x in range(W):
        c = mix((214, 228, 247), (250, 252, 255), y / (H - 1))
        # soft border
        if x < 3 or y < 3 or x >= W - 3 or y >= H - 3:
            c = (26, 61, 124)
        # crescent
        d1 = math.hypot(x - 296, y - 42)
        d2 = math.hypot(x - 305, y - 36)
        if d1 <= 20 and d2 > 17:
            c = mix(c, (242, 196, 74), min(1.0, 20 - d1))
        # breathing trace
        dy = abs(y - trace(x))
        if 6 <= x < W - 6 and dy < 2.2:
            c = mix(c, (26, 61, 124), min(1.0, 2.2 - dy))
        row += bytes((c[2], c[1], c[0]))
    rows.append(bytes(row))

pad = (4 - (W * 3) % 4) % 4
pixels = b"".join(r + b"\0" * pad for r in reversed(rows))
header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
with open(os.path.join(home, "START_LOGO.bmp"), "wb") as f:
    f.write(header + info + pixels)
