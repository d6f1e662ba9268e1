"""The project's Markdown documents as HTML pages that read offline: one page per
document, its pictures beside it as in the source tree, a link to another
document of the package pointing at that document's page. A relative link to a
file the package does not hold is an error, so no page ships a dead link."""
import html
import posixpath
import urllib.parse

import markdown
from markdown.treeprocessors import Treeprocessor

EXTENSIONS = ["tables", "fenced_code", "toc", "sane_lists"]

PAGE = """<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>{title}</title>
<style>
body {{ font: 16px/1.55 system-ui, -apple-system, "Segoe UI", sans-serif; color: #1d232a; max-width: 52rem;
       margin: 0 auto; padding: 1.5rem 1.2rem 4rem; }}
h1, h2, h3 {{ line-height: 1.25; margin-top: 2rem; }}
code, pre {{ font: 0.9em/1.45 ui-monospace, Consolas, monospace; background: #f2f4f6; border-radius: 4px; }}
code {{ padding: 0.1em 0.3em; }}
pre {{ padding: 0.8rem 1rem; overflow-x: auto; }}
pre code {{ padding: 0; background: none; }}
table {{ border-collapse: collapse; margin: 1rem 0; display: block; overflow-x: auto; }}
th, td {{ border: 1px solid #d0d6dc; padding: 0.35rem 0.6rem; text-align: left; vertical-align: top; }}
th {{ background: #f2f4f6; }}
img {{ max-width: 100%; height: auto; }}
a {{ color: #0b5cad; }}
</style>
</head>
<body>
{body}
</body>
</html>
"""


class DocumentError(Exception):
    pass


class _LinkRewriter(Treeprocessor):
    """Points links to packaged documents at their pages and checks every other
    relative link and picture against the package's files."""

    def __init__(self, md, page, pages, files):
        super().__init__(md)
        self.page, self.pages, self.files = page, pages, files

    def run(self, root):
        for element in root.iter():
            attribute = {"a": "href", "img": "src"}.get(element.tag)
            if attribute and element.get(attribute) is not None:
                element.set(attribute, self.rewrite(element.get(attribute)))

    def rewrite(self, target):
        parts = urllib.parse.urlsplit(target)
        if parts.scheme or parts.netloc or not parts.path:
            return target  # another site, or a place in this page
        here = posixpath.dirname(self.page)
        linked = posixpath.normpath(posixpath.join(here, urllib.parse.unquote(parts.path)))
        if linked in self.pages:
            linked_page = page_name(linked)
            relative = posixpath.relpath(linked_page, here or ".")
            return relative + (f"#{parts.fragment}" if parts.fragment else "")
        if linked not in self.files:
            raise DocumentError(f"{self.page} links to {target}, which the package does not hold")
        return target


def page_name(document):
    """docs/authors.md -> docs/authors.html"""
    return posixpath.splitext(document)[0] + ".html"


def to_html(document, text, pages, files):
    """The page of `document` (its path in the package) from its Markdown `text`.
    `pages` are the packaged documents that get a page, `files` every other file."""
    md = markdown.Markdown(extensions=EXTENSIONS, output_format="html")
    md.treeprocessors.register(_LinkRewriter(md, document, set(pages), set(files)), "torvane_links", 1)
    body = md.convert(text)
    heading = next((line[2:].strip() for line in text.splitlines() if line.startswith("# ")), document)
    return PAGE.format(title=html.escape(heading), body=body)

