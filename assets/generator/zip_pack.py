#!/usr/bin/env python3
"""Packs the generated asset pack into one zip archive, as a phone carries it.

    zip_pack.py --pack PACK --out PACK.zip

Every file of the pack goes in under its pack name, real art of the override folder under
"override/", and nothing of the build's own book-keeping (.stamps). Pictures and sounds are
already compressed, so they are stored; text files are deflated. The archive is written beside
its final name and renamed, so a reader never sees half an archive.
"""
import argparse
import os
import sys
import zipfile

STORED = {".png", ".mp3", ".wav", ".ogg", ".ttf", ".zip"}


def files(pack):
    for top, dirs, names in os.walk(pack, followlinks=True):
        rel_top = os.path.relpath(top, pack)
        if rel_top == ".stamps" or rel_top.startswith(".stamps" + os.sep):
            dirs[:] = []
            continue
        dirs.sort()
        for name in sorted(names):
            full = os.path.join(top, name)
            rel = os.path.normpath(os.path.join(rel_top, name)).replace(os.sep, "/")
            if os.path.isfile(full):
                yield full, rel


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pack", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    tmp = args.out + ".part"
    count = 0
    with zipfile.ZipFile(tmp, "w") as archive:
        for full, rel in files(args.pack):
            method = zipfile.ZIP_STORED if os.path.splitext(rel)[1].lower() in STORED else zipfile.ZIP_DEFLATED
            archive.write(full, rel, compress_type=method)
            count += 1
    os.replace(tmp, args.out)
    print(f"asset pack archive: {count} files in {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
