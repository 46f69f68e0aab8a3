#!/usr/bin/env python3
"""Gives every new text of translations/zemlo_index_nl.ts its Dutch source as its translation,
marked finished, as the file's translations start; a translator corrects them in Linguist.
A text whose wording changed keeps its old translation unfinished, for the translator to see."""
import re
import sys
from pathlib import Path

ts = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).parent.parent / "translations/zemlo_index_nl.ts")
text = ts.read_text(encoding="utf-8")
# New: no translation yet, or lupdate's guess from the same text elsewhere, which is the source.
pattern = re.compile(r'(<source>([^<]*)</source>\s*<translation) type="unfinished">([^<]*)</translation>')


def finished(m):
    if m.group(3) not in ("", m.group(2)):
        return m.group(0)
    return f"{m.group(1)}>{m.group(2)}</translation>"


text, count = pattern.subn(finished, text)
ts.write_text(text, encoding="utf-8")
print(f"{count} new text(s) given their source as translation")
