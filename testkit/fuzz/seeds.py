#!/usr/bin/env python3
"""Takes the seeds of every fuzz target from a sample game folder.

    seeds.py SAMPLE_GAME_FOLDER OUT_FOLDER

Each target gets OUT_FOLDER/<target>/ with the sample files it reads, in the form its input takes
(a pick byte in front, an OOB file as byte patches, several files in one input), and a few inputs
made here for the kinds of file the sample folder holds none of. Names of sample files are matched
without regard to letter case, as the programs match them.
"""
import fnmatch
import os
import struct
import sys

# The separator of the parts of an input that holds several files (testkit/fuzz/fuzzkit.h).
PART = b"#~PART~#"
OOB_FILE_SIZE = 191080


def find(root, pattern, most=None):
    """The files under root whose path relative to it matches the pattern, case-blind, sorted."""
    found = []
    for folder, _, files in os.walk(root):
        for name in files:
            path = os.path.join(folder, name)
            relative = os.path.relpath(path, root).replace(os.sep, "/")
            if fnmatch.fnmatch(relative.lower(), pattern.lower()):
                found.append(path)
    found.sort()
    return found[:most] if most else found


def read(path):
    with open(path, "rb") as f:
        return f.read()


def patches(data):
    """An image as the patches that write its non-zero bytes onto a blank one."""
    out = bytearray()
    for at, value in enumerate(data):
        if value:
            out += struct.pack("<I", at)[:3] + bytes([value])
    return bytes(out)


def nation_of(path):
    digits = "".join(c for c in os.path.basename(path) if c.isdigit())
    return int(digits) if digits else 0


class Seeds:
    def __init__(self, sample, out):
        self.sample, self.out = sample, out
        self.count = 0

    def put(self, target, name, data):
        folder = os.path.join(self.out, target)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
        self.count += 1

    def files(self, target, pattern, most=None, front=b"", transform=None):
        for path in find(self.sample, pattern, most):
            data = read(path)
            if transform:
                data = transform(path, data)
                if data is None:
                    continue
            self.put(target, os.path.basename(path), front + data)


def oob_seeds(s):
    oobs = "game data/oobs/obat*.obf"
    s.files("oob", oobs, transform=lambda p, d: patches(d))
    # The editor's two bytes in front: what runs after the save (the dumps, the second round; on for
    # the first seeds only, so that most runs stay quick), and the nation.
    for i, path in enumerate(find(s.sample, oobs)):
        flags = (0xC0, 0x80, 0x40)[i] if i < 3 else 0
        s.put("oobeditor_oobfile", os.path.basename(path),
              bytes([flags, nation_of(path) % 100]) + patches(read(path)))


def shape_seeds(s):
    """Shape files of every kind the sample holds, each at most 40 KB: the interface's, the icons', a
    few of the terrain tiles' (with the zoomed tiles of the other table form) and the animations'."""
    chosen = []
    for pattern, most in (("game data/graphics/[!t]*.shp", None), ("game data/graphics/ter0[0-2]z[0-2].shp", None)):
        chosen += [p for p in find(s.sample, pattern, most) if os.path.getsize(p) <= 40000]
    return chosen


def game_seeds(s):
    for path in shape_seeds(s):
        s.put("shape", os.path.basename(path), read(path))
    s.files("ilbm", "game data/pictures/pm0000[1-4].lbm")
    s.files("ilbm", "game data/pictures/interface/palette.lbm")
    s.files("font", "game data/fonts/*.dat")
    s.files("profile", "*.ini")
    s.files("cursor", "game data/pictures/interface/*.cur")
    s.files("cursor", "game data/pictures/interface/*.ico")
    s.files("media", "game data/sounds/*.wav", most=4, front=b"\x00")
    s.files("media", "game data/pictures/interface/splash.jpg", front=b"\x01")
    # Pick byte 1: a scenario (kind 2), slot 0, recorder off, the game's block list.
    s.files("saveblock", "scenarios/kfscn*.dat", front=b"\x01")
    s.files("usercampaign", "campaigns/ucamp*.dat")
    for path in find(s.sample, "game data/names/ldr*.dat") + find(s.sample, "game data/ranks/rnk*.dat"):
        s.put("names", os.path.basename(path), bytes([(nation_of(path) + 2) % 256]) + read(path))
    for path in find(s.sample, "game data/picklists/*.dat"):
        name = os.path.basename(path).lower()
        kind = 2 if name.startswith("pk2") else 1 if name.startswith("pk") else 0
        s.put("picklist", os.path.basename(path), bytes([kind]) + read(path))


def short_sections(text, most=1024):
    """The first bytes of each section of an INI file, cut at a line's end."""
    out, section = bytearray(), bytearray()
    for line in text.splitlines(keepends=True) + [b"["]:
        if line.startswith(b"["):
            out += section
            section = bytearray()
        if len(section) + len(line) <= most:
            section += line
    return bytes(out)


def text_seeds(s):
    """The settings and text files of the game and of the tools that read them."""
    s.files("settings", "game data/vaskgame.ini", front=b"\x00")
    prefs = "[PREFERENCES]\r\n" + "".join(f"{k}={v}\r\n" for k, v in (
        ("PREF_HIDDEN_FIRE", 1), ("PREF_SOUND", 1), ("PREF_SOUND_VOL", 80), ("PREF_DELAY", 2),
        ("PREF_SPOT0", 100), ("PREF_HIT1", 120), ("PREF_MAP_WIDTH", 60), ("PREF_FAST_ART", 0)))
    s.put("settings", "preferences.ini", b"\x01" + prefs.encode())
    opfire = "".join(f"[opfire{n}]\r\nAFVArmourMin={n}\r\nAFVArmourMax=200\r\nAFVEngagementRange={20 * n}\r\n"
                     f"InfEngagementRange=9\r\nCircleEngageAFV=1\r\nAAAHold=0\r\n" for n in (1, 2, 3))
    s.put("settings", "opfire.ini", b"\x02" + opfire.encode())
    s.files("settings", "game data/sounds/sounds.ini", front=b"\x03")
    s.files("mapeditor_shell", "game data/vaskgame.ini")
    # The readers look every key up in the whole file, so a run takes as long as the file is: the
    # first kilobyte of each section of the editor's settings file.
    for names in find(s.sample, "oobsmith/ostrv.ini"):
        s.put("oobeditor_names", "OSTRV.ini", short_sections(read(names)))
        for ini in find(s.sample, "game data/vaskgame.ini"):
            s.put("controlpanel_settings", "vaskgame_ostrv.ini", read(ini) + PART + short_sections(read(names)))
            s.put("controlpanel_settings", "vaskgame.ini", read(ini))
    for pattern in ("game data/text/help*.txt", "scenarios/*.txt", "campaigns/*.txt", "game data/text/et*.txt",
                    "game data/text/ft*.txt", "game data/text/endquote*.txt"):
        s.files("texts", pattern, most=4, front=b"\x00")
    s.files("texts", "game data/cycle.dat", front=b"\x01")
    s.files("texts", "scenarios/*.cmt", most=2, front=b"\x02")


def scenario_seeds(s):
    for path in find(s.sample, "scenarios/kfscn*.dat"):
        stem = path[:-4]
        parts = [read(path)] + [read(p) for ext in (".txt", ".cmt") for p in find(s.sample, os.path.relpath(
            stem + ext, s.sample).replace(os.sep, "/"))]
        s.put("scenutil_fixer", os.path.basename(path), PART.join(parts))


def dos_campaign(record):
    """The current user campaign record in the older DOS layout it is converted from."""
    head = bytearray(record[:108937])
    support = [struct.unpack_from("<i", record, 108937 + 4 * j)[0] for j in range(999)]
    buy = [struct.unpack_from("<i", record, 112933 + 4 * j)[0] for j in range(999)]
    out = head
    for values in (support, buy):
        out += b"".join(struct.pack("<h", max(-32768, min(32767, v))) for v in values)
    out += bytes(3996)
    out += record[120925:120925 + 1998] + record[122923:122925]
    out += bytes(136909 - len(out))
    return bytes(out)


def tool_seeds(s):
    for path in find(s.sample, "campaigns/ucamp*.dat"):
        s.put("camputil_convert", os.path.basename(path) + ".dos", dos_campaign(read(path)))
        s.put("camputil_convert", os.path.basename(path), read(path))
    s.put("camputil_slots", "MarchwrightTRV.INI", b"[Form]\r\nCampaignsConvertSourceDir=C:\\dos\\\r\n"
          b"CampaignsRenumberSourceDir=Default\r\n")
    for i, path in enumerate(find(s.sample, "game data/oobs/obat*.obf")):
        s.put("unitcost_costcalc", os.path.basename(path), bytes([0 if i % 2 else 4]) + patches(read(path)))
    s.put("unitcost_costcalc", "scales_lines.sss", b"\x01" + b"40\n" * 256)
    s.put("unitcost_costcalc", "scales_one_line.sss", b"\x01" + b" ".join(str(10 + k % 90).encode()
                                                                          for k in range(256)))
    s.put("unitcost_costcalc", "scales_cut.sss", b"\x01" + b"1000\r\n" * 100)
    s.put("unitcost_costcalc", "unitcoster.ini", b"\x02[Options]\r\nDebugText=1\r\nFileMode=1\r\nOutputFolder=out\r\n")
    s.files("oobeditor_pictures", "game data/pictures/pm0000[1-3].lbm", front=b"\x00")
    s.files("oobeditor_pictures", "game data/pictures/interface/palette.lbm", front=b"\x00")
    # The shape reader's first byte: the entry wanted (1 and 5) and the transparent colour.
    s.files("oobeditor_pictures", "game data/graphics/icon000[01].shp", front=b"\x83")
    s.files("oobeditor_pictures", "game data/graphics/mouse.shp", front=b"\x0b")
    shapes = shape_seeds(s)
    for path in shapes:
        s.put("shapeeditor_shpfile", os.path.basename(path), read(path))
    small = [p for p in shapes if os.path.getsize(p) <= 10000][:6]
    for a, b in zip(small, small[1:] + small[:1]):
        name = os.path.basename(a) + "_" + os.path.basename(b)
        s.put("shapeeditor_transfer", name, b"\x01\x00\x01\x00" + read(a) + PART + read(b))
        s.put("shapeeditor_transfer", "remap_" + name, b"\x01\x01\x00\x01" + read(a) + PART + read(b))
    s.put("shapeeditor_transfer", "script.csv", b"\x00" + b"tank,units,3,newtanks,0\r\n"
          b"gun,units,4,guns,1\r\n,units,5,guns,2\nhalf,line\n")
    s.put("shapeeditor_settings", "spritewright.cfg", b"\x00" + b"1\nbase.pal\nsecond.pal\n10 20\n-5 300\n"
          b"0 0\n640 480\n12 34\n")
    for path in find(s.sample, "game data/pictures/interface/palette.lbm"):
        data = read(path)
        at = data.find(b"CMAP")
        if at >= 0:
            n = struct.unpack_from(">I", data, at + 4)[0] // 3
            lines = [f"{data[at + 8 + 3 * i]} {data[at + 9 + 3 * i]} {data[at + 10 + 3 * i]}" for i in range(n)]
            text = "JASC-PAL\n0100\n" + str(n) + "\n" + "\n".join(lines) + "\n"
            s.put("shapeeditor_settings", "palette.pal", b"\x01" + text.encode())
    for w, h in ((1, 1), (5, 3), (17, 9), (64, 40)):
        s.put("shapeeditor_bitmapfile", f"picture{w}x{h}.bmp", bmp24(w, h))
    # The OOB set manager: files of the set and of the game's folder (place, size, fill, name).
    entries = [(0, 0, 7, "obat004.obf"), (2, 0, 9, "obat007.obf"), (0, 1, 3, "obat011.obf"),
               (0, 3, 1, "taxa.fob"), (0, 0, 2, "obat04.obf"), (1, 0, 5, "obat012.obf"), (2, 2, 4, "obat017.obf")]
    alphabet = "obat0123456789.f_ x"
    listing = b"".join(bytes([p, z, f, len(n)]) + bytes(alphabet.index(c) for c in n) for p, z, f, n in entries)
    s.put("controlpanel_oobsets", "set.bin", listing)


def bmp24(width, height):
    """A 24-bit bitmap of a few colours on the shape editor's transparent background."""
    row = (3 * width + 3) & ~3
    pixels = bytearray()
    for y in range(height):
        line = bytearray()
        for x in range(width):
            if (x + y) % 3 == 0:
                line += bytes((225, 225, 255))  # blue, green, red: the transparent colour
            else:
                line += bytes(((x * 40) % 256, (y * 60) % 256, 200))
        pixels += line + bytes(row - len(line))
    header = b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + bytes(pixels)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: seeds.py SAMPLE_GAME_FOLDER OUT_FOLDER")
    s = Seeds(sys.argv[1], sys.argv[2])
    for make in (oob_seeds, game_seeds, text_seeds, scenario_seeds, tool_seeds):
        make(s)
    print(f"seeds.py: {s.count} seeds in {s.out}")


if __name__ == "__main__":
    main()
