"""Finding Debian's mirrors among a machine's apt sources, in both file formats."""

import unittest

from debian_mirrors import debian_mirrors

DEB822_DEBIAN = """\
Types: deb deb-src
# a mirror close by
URIs: http://mirror.example/debian http://second.example/debian
Suites: bookworm bookworm-updates
Components: main contrib
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://security.example/debian-security/
Suites: bookworm-security
Components: main
"""

DEB822_INLINE_KEY = """\
Types: deb
URIs: http://vendor.example/apt
Suites: nodistro
Components: main
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mQINBF...
 -----END PGP PUBLIC KEY BLOCK-----

Types: deb
URIs: http://mirror.example/debian
Suites: bookworm
Components: main
"""


class DebianMirrorsTest(unittest.TestCase):
    def test_cases(self):
        cases = [
            ("deb822, several URIs and suites: the first URI of each kind",
             [("debian.sources", DEB822_DEBIAN)],
             {"archive": "http://mirror.example/debian", "security": "http://security.example/debian-security"}),
            ("one-line with options and comments",
             [("sources.list", "# deb http://old.example/debian bookworm main\n"
                               "deb [arch=amd64 signed-by=/k.gpg] http://mirror.example/debian bookworm main # near\n"
                               "deb-src http://src.example/debian bookworm main\n"
                               "deb http://security.example/debian-security bookworm-security main\n")],
             {"archive": "http://mirror.example/debian", "security": "http://security.example/debian-security"}),
            ("old-style security suite, and the stable alias",
             [("sources.list", "deb http://mirror.example/debian stable main\n"
                               "deb http://security.example/ bookworm/updates main\n")],
             {"archive": "http://mirror.example/debian", "security": "http://security.example"}),
            ("other vendors, a later codename and deb-src only are not Debian's archive",
             [("vendor.list", "deb http://vendor.example/apt cloud-sdk-bookworm main\n"
                              "deb http://mirror.example/debian trixie main\n"
                              "deb http://mirror.example/debian bookworm-backports main\n"),
              ("src.sources", "Types: deb-src\nURIs: http://src.example/debian\nSuites: bookworm\n")],
             {}),
            ("a disabled stanza is skipped; a vendor's inline key does not end the file",
             [("off.sources", "Enabled: no\nTypes: deb\nURIs: http://off.example/debian\nSuites: bookworm\n"),
              ("vendor.sources", DEB822_INLINE_KEY)],
             {"archive": "http://mirror.example/debian"}),
            ("the first file that names the archive wins",
             [("sources.list", "deb http://first.example/debian bookworm main\n"),
              ("debian.sources", DEB822_DEBIAN)],
             {"archive": "http://first.example/debian", "security": "http://security.example/debian-security"}),
        ]
        for name, sources, expected in cases:
            with self.subTest(name):
                self.assertEqual(debian_mirrors(sources, "bookworm"), expected)


if __name__ == "__main__":
    unittest.main()
