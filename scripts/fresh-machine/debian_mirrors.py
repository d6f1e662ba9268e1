"""Which Debian mirrors this machine's apt uses, read from its own package sources,
so that the bare root fetches from the same place and no mirror is named here.

    debian_mirrors.py [SOURCE_FILE...]

prints "archive URI" and, when there is one, "security URI". Without arguments it
reads /etc/apt/sources.list and /etc/apt/sources.list.d/*.list and *.sources. Only
Debian's own suites count (the machine's codename or "stable", and its -security
or /updates suite); other vendors' entries are ignored.
Exits 1 when no archive is found."""

import glob
import re
import sys


def one_line_entries(text):
    """(types, uris, suites) from the one-line format: deb [options] uri suite components."""
    for line in text.splitlines():
        line = line.split("#", 1)[0].strip()
        line = re.sub(r"\[[^\]]*\]", " ", line, count=1)  # [arch=amd64 signed-by=...]
        fields = line.split()
        if len(fields) >= 3:
            yield [fields[0]], [fields[1]], [fields[2]]


def deb822_entries(text):
    """(types, uris, suites) from each enabled stanza of the deb822 (.sources) format."""
    for stanza in re.split(r"\n[ \t]*\n", text):
        fields = {}
        key = None
        for line in stanza.splitlines():
            if line.startswith("#"):
                continue
            if line[:1] in (" ", "\t") and key:
                fields[key] += " " + line.strip()
            elif ":" in line:
                key, value = line.split(":", 1)
                key = key.strip().lower()
                fields[key] = value.strip()
        if fields.get("enabled", "yes").lower() == "no":
            continue
        yield fields.get("types", "").split(), fields.get("uris", "").split(), fields.get("suites", "").split()


def suite_kind(suite, names):
    """"archive" for the release itself, "security" for its security suite, else None:
    -updates and -backports come from the archive's mirror or are not needed."""
    for name in names:
        if suite == name:
            return "archive"
        if suite in (name + "-security", name + "/updates"):
            return "security"
    return None


def debian_mirrors(sources, codename):
    """{"archive": uri, "security": uri} from (file name, text) pairs; the first match wins."""
    names = {codename, "stable"}
    mirrors = {}
    for name, text in sources:
        entries = deb822_entries(text) if name.endswith(".sources") else one_line_entries(text)
        for types, uris, suites in entries:
            if "deb" not in types:
                continue
            for suite in suites:
                kind = suite_kind(suite, names)
                if kind and uris:
                    mirrors.setdefault(kind, uris[0].rstrip("/"))
    return mirrors


def machine_codename(os_release="/etc/os-release"):
    with open(os_release) as file:
        for line in file:
            key, _, value = line.strip().partition("=")
            if key == "VERSION_CODENAME":
                return value.strip('"')
    return ""


def main(arguments):
    paths = arguments or ["/etc/apt/sources.list",
                          *sorted(glob.glob("/etc/apt/sources.list.d/*.list")),
                          *sorted(glob.glob("/etc/apt/sources.list.d/*.sources"))]
    sources = []
    for path in paths:
        try:
            with open(path) as file:
                sources.append((path, file.read()))
        except FileNotFoundError:
            pass
    mirrors = debian_mirrors(sources, machine_codename())
    if "archive" not in mirrors:
        print("no Debian archive in " + ", ".join(paths), file=sys.stderr)
        return 1
    for kind in ("archive", "security"):
        if kind in mirrors:
            print(kind, mirrors[kind])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
