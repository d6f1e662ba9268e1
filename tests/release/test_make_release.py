"""The release assembler's refusals and its pages' links, on small fixtures: a
release whose notes do not name its version, a document linking to a file the
package lacks, and links between the packaged documents."""
import pathlib
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "scripts/release"))
import make_release  # noqa: E402
from markdown_html import DocumentError, to_html  # noqa: E402


class Version(unittest.TestCase):
    def test_the_newest_notes_section_must_be_the_version(self):
        cases = [  # VERSION, notes, accepted
            ("1.2.0", "# Notes\n\n## 1.2.0\n\ntext\n\n## 1.1.0\n", True),
            ("1.2.0", "# Notes\n\n## 1.1.0\n\n## 1.2.0\n", False),  # not the newest
            ("1.2.0", "# Notes\n\nno section\n", False),
        ]
        for version, notes, accepted in cases:
            with self.subTest(notes=notes), tempfile.TemporaryDirectory() as folder:
                root = pathlib.Path(folder)
                (root / "VERSION").write_text(version + "\n")
                (root / "RELEASE-NOTES.md").write_text(notes)
                if accepted:
                    self.assertEqual(make_release.read_version(root), version)
                else:
                    with self.assertRaisesRegex(make_release.ReleaseError, "VERSION says 1.2.0"):
                        make_release.read_version(root)


class Pages(unittest.TestCase):
    def test_links_to_documents_become_their_pages(self):
        page = to_html("docs/guide.md", "# Guide\n\n[readme](../README.md#top) [pic](guide/a.svg) [web](https://example.org/x.md)\n",
                       ["README.md", "docs/guide.md"], {"docs/guide/a.svg": b""})
        self.assertIn('href="../README.html#top"', page)
        self.assertIn('href="guide/a.svg"', page)
        self.assertIn('href="https://example.org/x.md"', page)
        self.assertIn("<title>Guide</title>", page)

    def test_a_link_to_a_file_outside_the_package_is_refused(self):
        with self.assertRaisesRegex(DocumentError, "README.md links to emu/README.md, which the package does not hold"):
            to_html("README.md", "# R\n\nSee [the emulator](emu/README.md).\n", ["README.md"], {})
        with self.assertRaisesRegex(DocumentError, "links to docs/missing.png"):
            to_html("README.md", "![x](docs/missing.png)\n", ["README.md"], {})


if __name__ == "__main__":
    unittest.main()
