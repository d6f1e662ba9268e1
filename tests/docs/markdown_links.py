"""Every link of the repository's Markdown files, checked: a relative link must
name a file or folder of the tree (committed, or new and not ignored), and a link with #anchor a heading of the page it
points at (as a forge names headings: lower case, punctuation dropped, spaces as
hyphens, a repeated heading numbered -1, -2, ...). Links to the web are not
followed. Code, fenced or inline, holds no links.

    markdown_links.py [ROOT]    prints each broken link; exits 1 if there is one"""
import posixpath
import re
import subprocess
import sys
import urllib.parse
from pathlib import Path

FENCE = re.compile(r"^ {0,3}(```|~~~).*?^ {0,3}\1[^\n]*$", re.M | re.S)
# A code span ends at its paragraph: a lone backtick opens none.
INLINE_CODE = re.compile(r"(`+)(?:(?!\1)(?:[^\n]|\n(?![ \t]*\n)))+?\1")
# [text](target "title") and ![alt](target); the text may hold one level of brackets.
INLINE_LINK = re.compile(r"!?\[(?:[^\[\]]|\[[^\[\]]*\])*\]\(\s*<?([^\s)>]*)>?(?:\s+\"[^\"]*\")?\s*\)")
REFERENCE = re.compile(r"^ {0,3}\[[^\]]+\]:\s*<?(\S+?)>?(?:\s.*)?$", re.M)
HEADING = re.compile(r"^ {0,3}#{1,6}\s+(.*?)\s*#*\s*$", re.M)
LINK_TEXT = re.compile(r"!?\[([^\]]*)\]\([^)]*\)")


def without_code(text):
    text = FENCE.sub("", text)
    return INLINE_CODE.sub("", text)


def anchors(text):
    """The anchor of each heading, as the forge makes them."""
    made = set()
    seen = {}
    for heading in HEADING.findall(FENCE.sub("", text)):
        words = LINK_TEXT.sub(r"\1", heading).replace("`", "").strip().lower()
        slug = re.sub(r"[^\w\- ]", "", words).replace(" ", "-")
        count = seen.get(slug, 0)
        seen[slug] = count + 1
        made.add(slug if count == 0 else f"{slug}-{count}")
    return made


def links(text):
    plain = without_code(text)
    return INLINE_LINK.findall(plain) + REFERENCE.findall(plain)


def broken_links(documents, committed):
    """documents: {path: text} of the Markdown files; committed: every file's
    path in the tree (posix, relative to the root). Returns "PATH: TARGET: why" each."""
    folders = {posixpath.dirname(path) for path in committed}
    folders |= {parent for folder in list(folders) for parent in _parents(folder)}
    found = []
    for page, text in sorted(documents.items()):
        for target in links(text):
            parts = urllib.parse.urlsplit(target)
            if parts.scheme or parts.netloc:
                continue
            linked = page
            if parts.path:
                linked = posixpath.normpath(posixpath.join(posixpath.dirname(page), urllib.parse.unquote(parts.path)))
                if linked.startswith("../") or linked == "..":
                    found.append(f"{page}: {target}: outside the repository")
                    continue
                if linked not in committed and linked.rstrip("/") not in folders:
                    found.append(f"{page}: {target}: no such file in the repository")
                    continue
            if parts.fragment and linked.endswith(".md"):
                if linked not in documents:
                    found.append(f"{page}: {target}: {linked} is not one of the checked pages")
                elif parts.fragment not in anchors(documents[linked]):
                    found.append(f"{page}: {target}: {linked} has no heading #{parts.fragment}")
    return found


def _parents(folder):
    while folder:
        yield folder
        folder = posixpath.dirname(folder)


def committed_files(root):
    """The tree's files as git sees them: committed, or new and not ignored."""
    listed = subprocess.run(["git", "-C", str(root), "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                            capture_output=True, text=True, check=True)
    return {path for path in listed.stdout.split("\0") if path and (root / path).exists()}


def repository_documents(root):
    committed = committed_files(root)
    documents = {path: (root / path).read_text(encoding="utf-8") for path in committed if path.endswith(".md")}
    return documents, committed


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parents[2])
    documents, committed = repository_documents(root)
    found = broken_links(documents, committed)
    for line in found:
        print(line)
    print(f"{len(documents)} Markdown files, {len(found)} broken links")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
