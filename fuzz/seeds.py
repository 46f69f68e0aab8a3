#!/usr/bin/env python3
"""Writes each fuzz target's seed corpus into FOLDER/<target>/, made of the tests' own cases."""
import hashlib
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


def answer_fields(fields):
    """The body of a form fields answer: a count, then page, place in millionths and a PNG."""
    body = struct.pack("<I", len(fields))
    for page, place, picture in fields:
        body += struct.pack("<IIIIII", page, *place, len(picture)) + picture
    return body


def answer_problem(code):
    return struct.pack("<I", 2) + bytes([2, code])


def header(kind, image):
    return struct.pack("<I", len(kind)) + kind + image


def assembled_pdf(objects, trailer_extra=b""):
    """A PDF of its objects (numbered from 1, the first the catalog), its cross-references right."""
    out = b"%PDF-1.4\n"
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    out += b"".join(b"%010d 00000 n \n" % offset for offset in offsets)
    return out + (b"trailer\n<< /Size %d /Root 1 0 R " % (len(objects) + 1) + trailer_extra
                  + b" >>\nstartxref\n%d\n%%%%EOF\n" % xref)


def stream(content, extra=b""):
    return b"<< /Length %d%s >>\nstream\n" % (len(content), extra) + content + b"\nendstream"


HELVETICA = b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"


def pages_pdf(contents, font=HELVETICA, extra_objects=()):
    """One page for each content stream, all in one font (object 3), then `extra_objects`."""
    count = len(contents)
    kids = b" ".join(b"%d 0 R" % (4 + 2 * i) for i in range(count))
    objects = [b"<< /Type /Catalog /Pages 2 0 R >>",
               b"<< /Type /Pages /Kids [" + kids + b"] /Count %d >>" % count, font]
    for i, content in enumerate(contents):
        objects.append(b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents %d 0 R "
                       b"/Resources << /Font << /F1 3 0 R >> >> >>" % (5 + 2 * i))
        objects.append(stream(content))
    return assembled_pdf(objects + list(extra_objects))


def rc4(key, data):
    s = list(range(256))
    j = 0
    for i in range(256):
        j = (j + s[i] + key[i % len(key)]) & 255
        s[i], s[j] = s[j], s[i]
    out, i, j = bytearray(), 0, 0
    for byte in data:
        i = (i + 1) & 255
        j = (j + s[i]) & 255
        s[i], s[j] = s[j], s[i]
        out.append(byte ^ s[(s[i] + s[j]) & 255])
    return bytes(out)


def encrypted_pdf(user_password):
    """One page under the standard security handler (revision 2, 40-bit RC4), as the tests make."""
    pad = bytes.fromhex("28BF4E5E4E758A4164004E56FFFA01082E2E00B6D0683E802F0CA9FE6453697A")
    padded = lambda password: (password[:32] + pad)[:32]
    md5 = lambda data: hashlib.md5(data).digest()
    doc_id = bytes.fromhex("0123456789abcdef0123456789abcdef")
    permissions = -44
    p = struct.pack("<i", permissions)
    owner = rc4(md5(padded(b"eigenaar"))[:5], padded(user_password))
    key = md5(padded(user_password) + owner + p + doc_id)[:5]
    user = rc4(key, pad)
    content = rc4(md5(key + b"\x04\x00\x00\x00\x00")[:10], b"BT /F1 24 Tf 40 200 Td (Geheim) Tj ET")
    return assembled_pdf(
        [b"<< /Type /Catalog /Pages 2 0 R >>", b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
         b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 4 0 R "
         b"/Resources << /Font << /F1 5 0 R >> >> >>", stream(content), HELVETICA,
         b"<< /Filter /Standard /V 1 /R 2 /O <" + owner.hex().encode() + b"> /U <"
         + user.hex().encode() + b"> /P %d >>" % permissions],
        b"/Encrypt 6 0 R /ID [<" + doc_id.hex().encode() + b"> <" + doc_id.hex().encode() + b">]")


def form_pdf():
    """Words in a form and in annotations only, as a filled-in form has them."""
    return assembled_pdf([
        b"<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R 6 0 R] /DA (/Helv 0 Tf 0 g) "
        b"/DR << /Font << /Helv 4 0 R >> >> >> >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 9 0 R "
        b"/Resources << /Font << /F1 4 0 R >> >> /Annots [5 0 R 6 0 R 7 0 R 8 0 R] >>",
        HELVETICA,
        b"<< /Type /Annot /Subtype /Widget /FT /Tx /T (naam) /V (Alice) /Rect [40 200 200 220] "
        b"/P 3 0 R /DA (/Helv 12 Tf 0 g) /F 4 >>",
        b"<< /Type /Annot /Subtype /Widget /FT /Ch /Ff 131072 /T (land) /Opt [(Belgie) "
        b"(Nederland)] /V (Nederland) /Rect [40 160 200 180] /P 3 0 R /DA (/Helv 12 Tf 0 g) /F 4 >>",
        b"<< /Type /Annot /Subtype /FreeText /Rect [40 100 250 140] /Contents (Vrije tekst Bob) "
        b"/DA (/Helv 12 Tf 0 g) /P 3 0 R /F 4 >>",
        b"<< /Type /Annot /Subtype /Text /Rect [250 250 270 270] /Contents (Notitie\\001 Carol) "
        b"/P 3 0 R /F 4 >>",
        stream(b"BT /F1 12 Tf 40 250 Td (Formulier) Tj ET"),
    ])


# Codes A to E as Hebrew and Arabic letters, an Arabic figure and a presentation form.
RIGHT_TO_LEFT_CMAP = (
    b"/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CIDSystemInfo << /Registry "
    b"(Adobe) /Ordering (UCS) /Supplement 0 >> def /CMapName /Adobe-Identity-UCS def /CMapType 2 "
    b"def 1 begincodespacerange <00> <FF> endcodespacerange 5 beginbfchar <41> <05D0> <42> <05D1> "
    b"<43> <0661> <44> <FB1D> <45> <0628> endbfchar endcmap CMapName currentdict /CMap "
    b"defineresource pop end end")


def layout(*values):
    return "".join(f"{v}\n" for v in values).encode()


def cell(width, other_width, advance, text, unlimited=False, covers=0):
    """The cell target's eight bytes (two widths, the advances, the covers), then its text."""
    return (struct.pack("<hhBBh", width, other_width, advance, 0x80 if unlimited else 0, covers)
            + text.encode())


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
        answer_fields([(1, (100000, 200000, 500000, 50000), png(12, 3)), (3, (0, 0, 1000000, 1000000), b"kapot")]),
    ],
    # Not indexes: the target adds real ones, made by the code under test, at its start.
    "fuzz_text_index": [b"", b"SQLite format 3\x00" + bytes(84), b"geen index\n"],
    "fuzz_pdf_text": [
        pages_pdf([b"BT /F1 12 Tf 40 250 Td (Een foto-) Tj 0 -14 Td (grafie van licht) Tj 5 Ts (3) Tj "
                   b"0 Ts ( en  schaduw) Tj 0 -14 Td [(Zem) -250 (lo) 120 (12)] TJ ET"]),
        pages_pdf([b"BT /F1 12 Tf 40 250 Td (Voorblad) Tj ET", b"", b"BT /F1 9 Tf 3 Tr 10 10 Td (x) Tj ET"]),
        pages_pdf([b"BT /F1 12 Tf 40 250 Td (ABC DE xyz 12) Tj 0 -14 Td (EDCBA) Tj ET"],
                  font=b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /ToUnicode 6 0 R >>",
                  extra_objects=[stream(RIGHT_TO_LEFT_CMAP)]),
        pages_pdf([b"BT /F1 12 Tf 40 250 Td (Zemlo \\001\\002\\003 tekst\\t\\f caf\\351 "
                   b"ver\\255der \\240 ) Tj ET"]),
        pages_pdf([zlib.compress(b"BT /F1 12 Tf 40 250 Td (Gecomprimeerd licht) Tj ET")]).replace(
            b"/Length", b"/Filter /FlateDecode /Length"),
        form_pdf(), encrypted_pdf(b"geheim"),
        assembled_pdf([b"<< /Type /Catalog /Pages 2 0 R >>", b"<< /Type /Pages /Kids [] /Count 0 >>"]),
        b"%PDF-1.4\n%%EOF\n", b"geen pdf", b"",
    ],
    # The layout file, then page texts, one a line.
    "fuzz_viewer": [
        layout(100, 50, 900, 700, 1, 125, 200), layout(-20, 3000, 1, 1, 0, 10, 0),
        layout(0, 0, 100000, 100000, 2, 800, 100000), layout(1, 2, 0, 5, 3, 9, -1),
        "12\n15\n56 - 58\n56\u201358\n0\n-3\n 7-\n3-1\n2147483647\n".encode(), b"8-9-10\n+4\n0012\n",
    ],
    # Arguments, apart at NUL bytes.
    "fuzz_command_line": [b"", b"/archief", b"--help", b"-v", b"-platform\x00offscreen\x00--version",
                          b"-style=fusion\x00/archief", b"--onbekend", b"--\x00--help",
                          b"/een\x00/twee", b"-\x00--version=1"],
    # One file for every window, each reading its own lines of it.
    "fuzz_window_layout": [
        ("102\n382\n1019\n689\n0\nfontsize:8\n" + "".join(f"col {c}:100\n" for c in range(8))).encode(),
        ("17\n40\n30\n900\n600\n" + "".join(f"{60 + j}\n" for j in range(17)) + "11\n").encode(),
        layout(40, 30, 950, 600), layout(8, 5000, -4000, 10, 10, 1, 1, 1, 1, 1, 1, 1, 1, 9),
        layout(100, 50, 900, 700, 1, 125, 200), layout(-300, -1280, 1280, 1024, 0, 10, 0),
        layout(250, 2300, 700, 500, 2, 800, 600), layout(0, 0, 1, 1),
    ],
    "fuzz_cell_text": [
        cell(130, 250, 40, "Een idee voor de volgende excursie: kerken en musea. Ook de keuze van lens."),
        cell(55, 1000, 0x40 | 40, "a   b\r\nc\tsupercalifragilistisch \U0001F4F7 ab\x01 \x02x"),
        cell(0, 12, 0x80 | 7, "&Jansen&jansen&\u00c9milie&Emilie&de Vries&Zemlo 12&zemlo&", covers=9),
        cell(3000, -7, 0x40, "abc " * 260, unlimited=True, covers=130),
        cell(-40, 101, 1, "\n\n  x  \n\r\r\n", covers=4),
        cell(1300, 130, 40, "Index # van Zemlo 120", covers=20),
    ],
}

folder = sys.argv[1]
for target, seeds in SEEDS.items():
    os.makedirs(os.path.join(folder, target), exist_ok=True)
    for i, seed in enumerate(seeds):
        with open(os.path.join(folder, target, f"seed{i}"), "wb") as f:
            f.write(seed)
