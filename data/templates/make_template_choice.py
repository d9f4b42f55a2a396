#!/usr/bin/env python3
"""Writes data/home/RptTemplate/RptTempSel.set, the shipped report template
choice: the prototype "Template" that new templates copy, and the built-in
templates (not deletable). Names are stored as hex text of their bytes. Run it
again after a change and commit what it writes."""
import os

here = os.path.dirname(os.path.abspath(__file__))
out = os.path.join(here, "..", "home", "RptTemplate", "RptTempSel.set")

ITEMS = ["PatientInfo", "Summary", "Respiration", "Oxygen", "Position", "PulseRate",
         "Snore", "EventOverview", "Trend", "Diagnosis"]
# template name, selected, deletable, items switched off
TEMPLATES = [
    ("Template", 0, 0, []),
    ("Standard", 1, 0, []),
    ("Express", 0, 0, ["Position", "PulseRate", "Snore", "EventOverview", "Trend"]),
    ("Custom", 0, 0, ["Snore"]),
]

def hexname(name):
    return name.encode("ascii").hex().upper()

def item(name, sel, candel, children, indent):
    pad = "    " * indent
    head = f'{pad}<Item IDName="{hexname(name)}" SelState="{sel}" CanDel="{candel}" Count="{len(children)}"'
    if not children:
        return head + " />\n"
    return head + ">\n" + "".join(children) + f"{pad}</Item>\n"

templates = [item(t, sel, dele, [item(i, 0 if i in off else 1, 0, [], 2) for i in ITEMS], 1)
             for t, sel, dele, off in TEMPLATES]
with open(out, "w", encoding="utf-8", newline="\n") as f:
    f.write('<?xml version="1.0" encoding="utf-8" standalone="yes" ?>\n')
    f.write(item("Root", 0, 0, templates, 0))
