"""The repository's Markdown files link only to what is there, and the checker
finds each kind of broken link."""
import unittest
from pathlib import Path

from markdown_links import anchors, broken_links, repository_documents

ROOT = Path(__file__).resolve().parents[2]


class TheRepository(unittest.TestCase):
    def test_every_link_of_every_markdown_file_resolves(self):
        documents, committed = repository_documents(ROOT)
        self.assertIn("README.md", documents)
        self.assertIn("docs/testing.md", documents)
        self.assertEqual(broken_links(documents, committed), [])


class TheChecker(unittest.TestCase):
    PAGES = {
        "README.md": "# Top\n\n## For authors\n\n## For authors\n\n## CI: the suite, `once`!\n",
        "docs/guide.md": "# Guide\n\n```sh\n# not a heading\n```\n\n## Units: px/s²\n",
    }
    FILES = set(PAGES) | {"docs/demo.svg", "examples/hover.json"}

    def test_each_link(self):
        cases = [
            # (page, link, broken because)
            ("README.md", "[g](docs/guide.md)", None),
            ("README.md", "![p](docs/demo.svg)", None),
            ("README.md", "[folder](examples/)", None),
            ("README.md", "[web](https://example.org/missing.md#nowhere)", None),
            ("README.md", "[same page](#for-authors)", None),
            ("README.md", "[the second](#for-authors-1)", None),
            ("README.md", "[ci](#ci-the-suite-once)", None),
            ("docs/guide.md", "[up](../README.md#top)", None),
            ("docs/guide.md", "[units](#units-pxs²)", None),
            ("README.md", "[g](docs/gide.md)", "no such file"),
            ("README.md", "![p](docs/demo.png)", "no such file"),
            ("docs/guide.md", "[out](../../etc/passwd)", "outside the repository"),
            ("README.md", "[a](#for-developers)", "has no heading #for-developers"),
            ("docs/guide.md", "[a](guide.md#not-a-heading)", "has no heading #not-a-heading"),
            ("README.md", "[third](#for-authors-2)", "has no heading"),
        ]
        for page, link, why in cases:
            with self.subTest(page=page, link=link):
                pages = dict(self.PAGES)
                pages[page] += f"\nSee {link}.\n"
                found = broken_links(pages, self.FILES)
                if why is None:
                    self.assertEqual(found, [])
                else:
                    self.assertEqual(len(found), 1, found)
                    self.assertIn(why, found[0])

    def test_code_holds_no_links(self):
        pages = {"README.md": "# R\n\n`[a](missing.md)` and\n\n```md\n[b](gone.md)\n```\n"}
        self.assertEqual(broken_links(pages, set(pages)), [])

    def test_anchors_are_the_forges(self):
        self.assertEqual(anchors("# The simulator: `torvane`\n## A [link](x.md) here\n## Two  spaces\n"),
                         {"the-simulator-torvane", "a-link-here", "two--spaces"})


if __name__ == "__main__":
    unittest.main()
