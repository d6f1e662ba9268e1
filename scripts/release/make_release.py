"""Assembles the release an author downloads, dist/torvane-VERSION.zip, from what
the build made and the documents of the tree, and the zip's SHA-256 beside it.

    make_release.py ROOT OUT_DIR --epoch SECONDS

Two runs on the same inputs write the same bytes: the entries are sorted, every
one carries the time given by --epoch (the commit's, SOURCE_DATE_EPOCH) and fixed
permissions, and nothing of the machine or the folder goes in."""
import argparse
import hashlib
import os
import pathlib
import re
import sys
import time
import zipfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from markdown_html import DocumentError, page_name, to_html  # noqa: E402

# What the package holds: its path in the package, and where it comes from in the
# tree (a folder brings every file under it).
CONTENTS = [
    ("Torvane.mvx", "build/windows/Torvane.mvx"),
    ("torvane.exe", "build/windows-sim/sim/torvane.exe"),
    ("README.md", "README.md"),
    ("RELEASE-NOTES.md", "RELEASE-NOTES.md"),
    ("docs/authors.md", "docs/authors.md"),
    ("docs/authors", "docs/authors"),
    ("docs/reference.md", "docs/reference.md"),
    ("docs/host-script.md", "docs/host-script.md"),
    ("docs/simulator.md", "docs/simulator.md"),
    ("docs/playground.md", "docs/playground.md"),
    ("docs/architecture.md", "docs/architecture.md"),
    ("docs/testing.md", "docs/testing.md"),
    ("docs/release.md", "docs/release.md"),
    ("docs/benchmarks.md", "docs/benchmarks.md"),
    ("docs/demo.svg", "docs/demo.svg"),
    ("docs/playground.png", "docs/playground.png"),
    ("docs/playground-narrow.png", "docs/playground-narrow.png"),
    ("playground", "build/wasm/site"),
    ("examples", "examples"),
]
# The documents that also come as an HTML page beside them.
DOCUMENTS = ["README.md", "RELEASE-NOTES.md", "docs/authors.md", "docs/reference.md", "docs/host-script.md",
             "docs/simulator.md", "docs/playground.md", "docs/architecture.md", "docs/testing.md", "docs/release.md",
             "docs/benchmarks.md"]
CHECKSUMS = "SHA256SUMS"
ZIP_EARLIEST = 315532800  # 1980-01-01, the first time a zip entry can hold


class ReleaseError(Exception):
    pass


def read_version(root):
    version = (root / "VERSION").read_text().strip()
    notes = (root / "RELEASE-NOTES.md").read_text()
    newest = re.search(r"^## (\S+)\s*$", notes, re.MULTILINE)
    if newest is None or newest.group(1) != version:
        found = newest.group(1) if newest else "no release section"
        raise ReleaseError(f"RELEASE-NOTES.md: its newest section is {found}, but VERSION says {version}: "
                           f"add a section \"## {version}\" at the top")
    return version


def collect(root):
    """Every file of the package: {path in the package: bytes}."""
    files = {}
    for packaged, source in CONTENTS:
        path = root / source
        if path.is_dir():
            for file in sorted(p for p in path.rglob("*") if p.is_file()):
                files[f"{packaged}/{file.relative_to(path).as_posix()}"] = file.read_bytes()
        elif path.is_file():
            files[packaged] = path.read_bytes()
        else:
            raise ReleaseError(f"{source} is missing: build it first (scripts/release.sh builds everything)")
    for document in DOCUMENTS:
        try:
            text = files[document].decode("utf-8")
            files[page_name(document)] = to_html(document, text, DOCUMENTS, files).encode("utf-8")
        except DocumentError as error:
            raise ReleaseError(str(error)) from None
    files[CHECKSUMS] = checksums(files).encode()
    return files


def checksums(files):
    """sha256sum's format, which `sha256sum -c SHA256SUMS` checks."""
    return "".join(f"{hashlib.sha256(data).hexdigest()}  {name}\n" for name, data in sorted(files.items()))


def write_zip(path, top, files, epoch):
    stamp = time.gmtime(max(epoch, ZIP_EARLIEST))[:6]
    folders = sorted({f"{top}/{parent.as_posix()}/" for name in files for parent in pathlib.PurePosixPath(name).parents
                      if parent.as_posix() != "."} | {f"{top}/"})
    entries = [(folder, None) for folder in folders] + [(f"{top}/{name}", data) for name, data in files.items()]
    partial = path.with_name(path.name + ".partial")
    with zipfile.ZipFile(partial, "w") as archive:
        for name, data in sorted(entries):
            entry = zipfile.ZipInfo(name, stamp)
            entry.create_system = 3  # permissions below are Unix ones
            if data is None:
                entry.external_attr = (0o40755 << 16) | 0x10  # a folder, for Windows too
                archive.writestr(entry, b"")
            else:
                entry.external_attr = 0o100644 << 16
                entry.compress_type = zipfile.ZIP_DEFLATED
                archive.writestr(entry, data, compresslevel=9)
    os.replace(partial, path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("root", type=pathlib.Path, help="the source tree, with its build/ folder")
    parser.add_argument("out", type=pathlib.Path, help="where the zip goes (dist/)")
    parser.add_argument("--epoch", type=int, required=True, help="the time every entry carries (SOURCE_DATE_EPOCH)")
    options = parser.parse_args()
    try:
        version = read_version(options.root)
        files = collect(options.root)
    except ReleaseError as error:
        sys.exit(f"release: {error}")
    name = f"torvane-{version}"
    options.out.mkdir(parents=True, exist_ok=True)
    zip_path = options.out / f"{name}.zip"
    write_zip(zip_path, name, files, options.epoch)
    digest = hashlib.sha256(zip_path.read_bytes()).hexdigest()
    (options.out / f"{name}.zip.sha256").write_text(f"{digest}  {name}.zip\n")
    print(f"release: {zip_path} ({zip_path.stat().st_size} bytes, {len(files)} files), sha256 {digest}")


if __name__ == "__main__":
    main()
