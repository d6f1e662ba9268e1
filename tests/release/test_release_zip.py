"""The release zip as an author gets it (dist/torvane-VERSION.zip, or the one named
by TORVANE_RELEASE_ZIP): what it holds, that SHA256SUMS checks every file, that the
pages and the playground read offline with no dead link, that torvane.exe needs
no DLL beyond Windows' own, that no path of the machine that built it is inside,
and that every entry carries the same fixed time and permissions.

    /usr/bin/python3 -m unittest tests/release/test_release_zip.py
"""
import hashlib
import html.parser
import io
import json
import os
import pathlib
import posixpath
import subprocess
import time
import unittest
import urllib.parse
import zipfile

import pefile

ROOT = pathlib.Path(__file__).resolve().parents[2]
VERSION = (ROOT / "VERSION").read_text().strip()
ZIP = pathlib.Path(os.environ.get("TORVANE_RELEASE_ZIP", ROOT / f"dist/torvane-{VERSION}.zip"))
TOP = f"torvane-{VERSION}/"
# DLLs every 64-bit Windows has; anything else would have to ship beside torvane.exe.
WINDOWS_DLLS = {"kernel32.dll", "msvcrt.dll", "advapi32.dll", "user32.dll", "shell32.dll", "ole32.dll",
                "bcrypt.dll", "ntdll.dll", "ws2_32.dll", "api-ms-win-crt-runtime-l1-1-0.dll"}


class _Links(html.parser.HTMLParser):
    """Every link, picture, script and style sheet of a page, and its ids."""

    def __init__(self):
        super().__init__()
        self.targets, self.ids = [], set()

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if "id" in attrs:
            self.ids.add(attrs["id"])
        for name in ("href", "src"):
            if attrs.get(name):
                self.targets.append(attrs[name])


def parse_page(data):
    links = _Links()
    links.feed(data.decode("utf-8"))
    return links


class ReleaseZip(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not ZIP.is_file():
            raise unittest.SkipTest(f"{ZIP} is not built (scripts/release.sh)")
        cls.archive = zipfile.ZipFile(ZIP)
        cls.entries = cls.archive.infolist()
        cls.files = {e.filename[len(TOP):]: cls.archive.read(e) for e in cls.entries if not e.is_dir()}

    def test_holds_what_an_author_needs(self):
        names = set(self.files)
        for required in ("Torvane.mvx", "torvane.exe", "README.md", "README.html", "RELEASE-NOTES.md",
                         "RELEASE-NOTES.html", "docs/authors.md", "docs/authors.html", "docs/reference.md",
                         "docs/reference.html", "SHA256SUMS",
                         "playground/index.html", "playground/playground.js", "playground/style.css"):
            self.assertIn(required, names)
        examples = {p.relative_to(ROOT / "examples").as_posix() for p in (ROOT / "examples").rglob("*.json")}
        self.assertEqual({n[len("examples/"):] for n in names if n.startswith("examples/")}, examples)
        self.assertTrue(all(e.filename.startswith(TOP) for e in self.entries), "everything inside one folder")
        # Each example names its JSON Schema, which the zip holds where the name points
        # from the example's folder, for the author's editor.
        for name in (n for n in names if n.startswith("examples/") and not n.endswith(".schema.json")):
            schema = json.loads(self.files[name])["$schema"]
            self.assertIn(posixpath.normpath(posixpath.join(posixpath.dirname(name), schema)), names, name)
        self.assertTrue({"examples/scenario.schema.json", "examples/settings.schema.json", "examples/goals.schema.json"} <= names)
        # The module and the simulator are the builds' own files.
        self.assertEqual(self.files["Torvane.mvx"], (ROOT / "build/windows/Torvane.mvx").read_bytes())
        self.assertEqual(self.files["torvane.exe"], (ROOT / "build/windows-sim/sim/torvane.exe").read_bytes())

    def test_sha256sums_checks_every_other_file(self):
        listed = {}
        for line in self.files["SHA256SUMS"].decode().splitlines():
            digest, name = line.split("  ", 1)
            listed[name] = digest
        self.assertEqual(set(listed), set(self.files) - {"SHA256SUMS"})
        for name, digest in listed.items():
            self.assertEqual(hashlib.sha256(self.files[name]).hexdigest(), digest, name)
        # sha256sum itself agrees, in the unpacked folder.
        folder = ROOT / "build/release-test/unpacked"
        subprocess.run(["rm", "-rf", str(folder)], check=True)
        self.archive.extractall(folder)
        checked = subprocess.run(["sha256sum", "--check", "--quiet", "SHA256SUMS"], cwd=folder / TOP,
                                 capture_output=True, text=True)
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)

    def test_pages_link_only_to_what_the_zip_holds(self):
        pages = {name: parse_page(data) for name, data in self.files.items() if name.endswith(".html")}
        self.assertGreaterEqual(len(pages), 5)
        checked = 0
        for page, links in pages.items():
            for target in links.targets:
                parts = urllib.parse.urlsplit(target)
                if parts.scheme or parts.netloc:
                    self.assertIn(parts.scheme, ("http", "https", "data"), f"{page}: {target}")
                    continue
                linked = posixpath.normpath(posixpath.join(posixpath.dirname(page), urllib.parse.unquote(parts.path))) \
                    if parts.path else page
                self.assertIn(linked, self.files, f"{page} links to {target}, which the zip does not hold")
                if parts.fragment and linked.endswith(".html"):
                    self.assertIn(parts.fragment, pages[linked].ids, f"{page}: {target} has no such place")
                checked += 1
        self.assertGreater(checked, 10)
        # The playground is the classic script with the module inside: no fetch, no module script.
        index = parse_page(self.files["playground/index.html"])
        self.assertIn("playground.js", index.targets)

    def test_the_release_notes_are_this_version(self):
        notes = self.files["RELEASE-NOTES.md"].decode()
        self.assertEqual(notes.split("\n## ", 1)[1].split("\n", 1)[0], VERSION)
        self.assertIn(f"<h2 id=\"{VERSION.replace('.', '')}\">{VERSION}</h2>", self.files["RELEASE-NOTES.html"].decode())

    def test_torvane_exe_needs_only_windows_dlls(self):
        exe = pefile.PE(data=self.files["torvane.exe"])
        self.assertEqual(exe.FILE_HEADER.Machine, pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_AMD64"])
        self.assertEqual(exe.OPTIONAL_HEADER.Subsystem, pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_CUI"])
        imported = {entry.dll.decode().lower() for entry in exe.DIRECTORY_ENTRY_IMPORT}
        self.assertTrue(imported, "an executable imports at least kernel32")
        self.assertLessEqual(imported, WINDOWS_DLLS, "torvane.exe would need DLLs that Windows does not have")
        self.assertEqual(exe.FILE_HEADER.TimeDateStamp, 0, "a link time in the header")
        module = pefile.PE(data=self.files["Torvane.mvx"])
        self.assertEqual(module.FILE_HEADER.Machine, pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_I386"])

    def test_nothing_of_the_building_machine_inside(self):
        build_paths = {str(ROOT).encode(), str(ROOT / "build").encode(), b"/usr/include/", b"/usr/lib/gcc"}
        for name, data in self.files.items():
            for path in build_paths:
                self.assertNotIn(path, data, f"{name} holds {path!r}")
                self.assertNotIn(path.replace(b"/", b"\\"), data, f"{name} holds {path!r}")

    def test_entries_are_sorted_with_one_time_and_fixed_permissions(self):
        names = [e.filename for e in self.entries]
        self.assertEqual(names, sorted(names))
        self.assertEqual(len({e.date_time for e in self.entries}), 1)
        epoch = os.environ.get("SOURCE_DATE_EPOCH")
        if epoch:
            self.assertEqual(self.entries[0].date_time, time.gmtime(int(epoch) // 2 * 2)[:6])
        for entry in self.entries:
            self.assertEqual(entry.external_attr >> 16, 0o40755 if entry.is_dir() else 0o100644, entry.filename)

    def test_the_zip_unpacks_with_pythons_own_reader(self):
        self.assertIsNone(zipfile.ZipFile(io.BytesIO(ZIP.read_bytes())).testzip())


if __name__ == "__main__":
    unittest.main()
