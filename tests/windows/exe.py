#!/usr/bin/env python3
"""What the shipped quarnvale.exe carries, read from its PE file: the icon
(the generated packaging/windows/quarnvale.ico, entry for entry, and each
size the picture of the hicolor icon of that size), the version information
(VERSION's), the manifest (per-monitor DPI awareness v2, the UTF-8 code page,
long paths), no link time stamp, no debug sections, and a GNU debug link
naming the debug file beside it with that file's checksum.
Usage: exe.py REPO WINDOWS-BUILD-DIR"""
import os
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zlib

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
fails = 0


def check(what, ok, detail=""):
    global fails
    print(("ok   - " if ok else "FAIL - ") + what + ("" if ok or not detail else ": " + detail))
    fails += 0 if ok else 1


class PE:
    def __init__(self, data):
        self.data = data
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        assert data[pe:pe + 4] == b"PE\0\0", "not a PE file"
        nsections, self.timestamp, symtab, nsyms = struct.unpack_from("<HIII", data, pe + 6)
        strtab = symtab + 18 * nsyms  # long section names ("/4") are kept there
        optsize = struct.unpack_from("<H", data, pe + 20)[0]
        opt = pe + 24
        assert struct.unpack_from("<H", data, opt)[0] == 0x20B, "not PE32+"
        self.rsrc_rva = struct.unpack_from("<I", data, opt + 112 + 2 * 8)[0]
        self.sections = {}
        for i in range(nsections):
            s = opt + optsize + 40 * i
            name = data[s:s + 8].rstrip(b"\0").decode()
            if name.startswith("/"):
                at = strtab + int(name[1:])
                name = data[at:data.index(b"\0", at)].decode()
            vsize, rva, rawsize, raw = struct.unpack_from("<IIII", data, s + 8)
            self.sections[name] = (rva, vsize, raw, rawsize)

    def at(self, rva):
        for va, vsize, raw, rawsize in self.sections.values():
            if va <= rva < va + max(vsize, rawsize):
                return raw + rva - va
        raise ValueError("rva %#x in no section" % rva)

    def section(self, name):
        va, vsize, raw, rawsize = self.sections[name]
        return self.data[raw:raw + min(vsize, rawsize)]

    def resources(self):
        """{(type, id): bytes} of the first language of every resource"""
        base = self.at(self.rsrc_rva)

        def entries(off):
            named, ids = struct.unpack_from("<HH", self.data, base + off + 12)
            for i in range(named + ids):
                name, target = struct.unpack_from("<II", self.data, base + off + 16 + 8 * i)
                yield name, target

        found = {}
        for rtype, t in entries(0):
            for rid, n in entries(t & 0x7FFFFFFF):
                _, leaf = next(entries(n & 0x7FFFFFFF))
                rva, size = struct.unpack_from("<II", self.data, base + leaf)
                found[(rtype, rid)] = self.data[self.at(rva):self.at(rva) + size]
        return found


def version_blocks(blob, off=0):
    """VS_VERSIONINFO's nested blocks: (key, value bytes, children), read at off"""
    length, vlen, vtype = struct.unpack_from("<HHH", blob, off)
    end = off + length
    k = off + 6
    kend = blob.index(b"\0\0", k)
    while (kend - k) % 2:
        kend = blob.index(b"\0\0", kend + 1)
    key = blob[k:kend].decode("utf-16-le")
    p = (kend + 2 + 3) & ~3
    vbytes = vlen * 2 if vtype == 1 else vlen
    value = blob[p:p + vbytes]
    p = (p + vbytes + 3) & ~3
    children = []
    while p < end:
        child = version_blocks(blob, p)
        children.append(child[:3])
        p = (child[3] + 3) & ~3
    return key, value, children, end


def strings(block):
    key, value, children = block[:3]
    if not children and value:
        yield key, value.decode("utf-16-le").rstrip("\0")
    for c in children:
        yield from strings(c)


def main():
    repo, build = sys.argv[1], sys.argv[2]
    version = open(os.path.join(repo, "VERSION")).read().strip()
    exe = open(os.path.join(build, "quarnvale.exe"), "rb").read()
    pe = PE(exe)
    res = pe.resources()

    # The icon: the group's directory with each image's data is the .ico file again
    group = res.get((RT_GROUP_ICON, 1), b"")
    check("it has an icon", bool(group))
    if group:
        count = struct.unpack_from("<H", group, 4)[0]
        head, images = group[:6], []
        for i in range(count):
            w, h, colours, _, planes, bits, size, rid = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i)
            images.append((group[6 + 14 * i:6 + 14 * i + 12], res.get((RT_ICON, rid), b"")))
        ico = bytearray(head)
        offset = 6 + 16 * count
        for entry, img in images:
            ico += entry + struct.pack("<I", offset)
            offset += len(img)
        for _, img in images:
            ico += img
        want = open(os.path.join(repo, "packaging/windows/quarnvale.ico"), "rb").read()
        check("the icon is packaging/windows/quarnvale.ico, entry for entry", bytes(ico) == want)
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "icon.ico")
            open(path, "wb").write(ico)
            sizes = [e[0] or 256 for e, _ in images]
            for i, n in enumerate(sizes):
                png = os.path.join(repo, "packaging/icons/hicolor/%dx%d/apps/quarnvale.png" % (n, n))
                r = subprocess.run(["compare", "-metric", "AE", "%s[%d]" % (path, i), png, "null:"],
                                   capture_output=True, text=True)
                check("its %d x %d picture is the hicolor icon's, pixel for pixel" % (n, n),
                      r.returncode == 0 and r.stderr.strip() == "0", r.stderr.strip())
            check("it has the sizes 16, 24, 32, 48, 64 and 256", sizes == [16, 24, 32, 48, 64, 256], str(sizes))

    # The version information
    info = res.get((RT_VERSION, 1), b"")
    check("it has version information", bool(info))
    if info:
        block = version_blocks(info)
        fixed = block[1]
        sig, _, ms, ls, pms, pls = struct.unpack_from("<IIIIII", fixed, 0)
        numbers = (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
        major, minor = version.rstrip("abcdefghijklmnopqrstuvwxyz").split(".")
        letter = version[-1]
        want = (int(major), int(minor), ord(letter) - ord("a") + 1 if letter.isalpha() else 0, 0)
        check("its file version numbers are %s's (%s)" % (version, ",".join(map(str, want))),
              sig == 0xFEEF04BD and numbers == want and (pms, pls) == (ms, ls), str(numbers))
        text = dict(strings(block))
        for key in ("FileVersion", "ProductVersion"):
            check("its %s is \"%s\"" % (key, version), text.get(key) == version, repr(text.get(key)))
        check("it names the product and file", text.get("ProductName") == "quarnvale" and
              text.get("OriginalFilename") == "quarnvale.exe", repr(text))

    # The manifest
    manifest = res.get((RT_MANIFEST, 1), b"")
    check("it has a manifest (resource 1, read when the process starts)", bool(manifest))
    if manifest:
        settings = {el.tag.split("}")[1]: (el.text or "").strip() for el in ET.fromstring(manifest).iter()
                    if el.tag.split("}")[0].endswith("WindowsSettings")}
        check("per-monitor DPI aware, v2 first", settings.get("dpiAwareness", "").startswith("PerMonitorV2"),
              repr(settings))
        check("per-monitor DPI aware on Windows before 10 1607", settings.get("dpiAware") == "true/pm")
        check("UTF-8 is its active code page", settings.get("activeCodePage") == "UTF-8")
        check("long paths", settings.get("longPathAware") == "true")

    # Reproducible and stripped, its debug information beside it
    check("no link time stamp", pe.timestamp == 0, "%#x" % pe.timestamp)
    debug = [s for s in pe.sections if s.startswith(".debug")]
    check("no debug sections in the shipped exe", not debug, str(debug))
    link = pe.section(".gnu_debuglink") if ".gnu_debuglink" in pe.sections else b""
    name = link[:link.index(b"\0")].decode() if link else ""
    want_name = "quarnvale-%s-win64.debug" % version
    check("its debug link names %s" % want_name, name == want_name, repr(name))
    path = os.path.join(build, want_name)
    if name and os.path.exists(path):
        crc = struct.unpack_from("<I", link, (len(name) + 4) & ~3)[0]
        debugfile = open(path, "rb").read()
        check("with the checksum of the debug file beside it", crc == zlib.crc32(debugfile))
        check("which holds the debug information", b".debug_info" in debugfile)

    print("all checks passed" if fails == 0 else "%d check(s) failed" % fails)
    return 1 if fails else 0


if __name__ == "__main__":
    sys.exit(main())
