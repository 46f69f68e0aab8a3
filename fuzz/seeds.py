#!/usr/bin/env python3
"""Writes each fuzz target's seed corpus into FOLDER/<target>/, made of the tests' own cases."""
import os
import struct
import sys
import zlib


def png(width, height):
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    rows = b"".join(b"\x00" + b"\x20\x80\xa0" * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def answer_pages(pages):
    body = b"\x01" + struct.pack("<I", len(pages))
    for text in pages:
        data = text.encode()
        body += struct.pack("<I", len(data)) + data
    return struct.pack("<I", len(body)) + body


def answer_problem(code):
    return struct.pack("<I", 2) + bytes([2, code])


def header(kind, image):
    return struct.pack("<I", len(kind)) + kind + image


SEEDS = {
    "fuzz_cover_blob": [png(4, 6), png(130, 160), header(b"png", png(3, 3)), header(b"jpg", png(2, 2)),
                        struct.pack("<I", 4000) + b"png", b""],
    "fuzz_settings": [
        "Setup-data PDF-zemlo-bestanden\nplaats 1:/archief/pdf/\npdf-lezer:bin/lezer\n"
        "parameter 1:  /A   \"view=fith\"\nparameter 2:-p ####\npdf_ok:on\n".encode(),
        "Setup-data PDF-zemlo-bestanden\r\nplaats 1:D:\\Caf\xe9\\\r\npdf-lezer:\r\n".encode("cp1252"),
        ("102\n382\n1019\n689\n0\nfontsize:8\n" + "".join(f"col {c}:100\n" for c in range(8))).encode(),
        b"8\n1\n2\n3\n4\n50\n51\n52\n53\n54\n55\n56\n57\n9\n0\n0\n0\n0\n0\n0\n0\n",
        b"12\nabc\ncol 0:  7x\n", b"\xef\xbb\xbfpdf-lezer:x\n",
        ("50\n60\n1000\n650\n1\nfontsize:9\n"
         + "".join(f"col {c}:{w}\n" for n, w in ((8, 100), (8, 120), (5, 66), (7, 77)) for c in range(n))
         ).encode(),
        ("17\n40\n30\n900\n600\n" + "".join(f"{60 + j}\n" for j in range(17)) + "11\n").encode(),
        b"40\n30\n950\n600\n",
    ],
    "fuzz_filter": [
        b"[Portret] of [Licht]\x00\x00[Portret] of [Licht]\x00",
        b"[dekat] en [Mens en dier]\x00[dekat]\x00[Mens en dier]\x00",
        b"([a] of [b]) en [c]\x00[a]\x00[b]\x00[c]",
        b"[O''Hara]\x00\x00\x00[O''Hara]", b"[x] ; DELETE\x00[x]\x00\x00",
    ],
    "fuzz_reader_command": [
        b"/A   \"view=fith\"\x00/A   \"page=####&view=fith\"\x0012\x00Zemlo012",
        b"\x00-page ####\x0012\x00Zemlo012", b"\x00-p #\x00/etc/shadow\x00x",
        b"\x00  -i ####\x00 0 \x00y", b"a\x00################\x001 2\x00z",
    ],
    "fuzz_names": [b"Zemlo 12", b"Special 3", b"ZEMLO_7_maart.pdf", b"speciale editie 1",
                   b"../buiten 5", b"Zemlo 1234", b"zemlo55.pdf"],
    # A query, then three fields.
    "fuzz_search": [
        "portret -jan\0Portret\0Caf\u00e9 in Parijs\0Jan de Vries".encode(),
        "\"van een terras\" cafe\0Een zwart-wit foto van\neen   terras\0cafe noir\0".encode(),
        "oeil -\"de vries\"\0L'\u0152il du photographe\0Jan\nde Vries\0Stra\u00dfe".encode(),
        "\"open einde\0open\n einde\0Cafe\u0301 noir\0\U0001F4F7 x".encode(),
        "O\"Hara - --x\0O\"Hara\0-x\0\u00c6r\u00f8 \u00bd \ufb01lm".encode(),
        b"aa \x01\x02\0aaaaaaaaaaaaaaaaa aa\x01\0\x02\x01\x02x\0a\xc2\xadb",
    ],
    # Reader answers (a length, then pages or a problem), and texts typed as a search.
    "fuzz_text_reply": [
        answer_pages(["Welkom bij Zemlo 12", "foto\ufffegrafie caf\u00e9", ""]) + answer_problem(3),
        answer_problem(6) + answer_problem(9), struct.pack("<I", 300) + b"\x01",
        struct.pack("<I", 9) + b"\x01" + struct.pack("<II", 1000, 0),
        "licht -\"de zee\" foto* NEAR(a b) text:x ^a (a OR b) O\"Hara".encode(),
        "\"gouden uur\"* -- - * caf\u00e9 \ufb01lm foto-\ngrafie \x03\x04".encode(),
    ],
}

folder = sys.argv[1]
for target, seeds in SEEDS.items():
    os.makedirs(os.path.join(folder, target), exist_ok=True)
    for i, seed in enumerate(seeds):
        with open(os.path.join(folder, target, f"seed{i}"), "wb") as f:
            f.write(seed)
