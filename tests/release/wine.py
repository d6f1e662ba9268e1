"""Runs 64-bit Windows programs under Debian's wine64, quietly and inside the
build tree: the Windows prefix and the home it needs live in a folder of the
caller's choice, no display is used, and one wineserver serves every run (started
once, stopped by stop()). Wine's drive Z: is the Linux root, so Z:\\a\\b is /a/b."""
import os
import pathlib
import shutil
import subprocess

WINE = "/usr/lib/wine/wine64"
WINESERVER = "/usr/lib/wine/wineserver64"


class Wine:
    def __init__(self, folder):
        self.folder = pathlib.Path(folder).resolve()
        self.prefix = self.folder / "prefix"
        self.log = self.folder / "wine.log"
        self.restarts = []  # (program, args, status) of runs Wine did not start
        home = self.folder / "home"
        home.mkdir(parents=True, exist_ok=True)
        keep = {"PATH", "LANG", "LC_ALL", "TMPDIR"}
        self.env = {name: value for name, value in os.environ.items() if name in keep}
        self.env.update(
            WINEPREFIX=str(self.prefix),
            HOME=str(home),
            WINEARCH="win64",
            WINEDEBUG="-all",
            # No Mono or Gecko: nothing here runs .NET or shows HTML.
            WINEDLLOVERRIDES="mscoree,mshtml=",
        )

    def start(self):
        """Makes the prefix (on the first run, some seconds) and keeps a wineserver up."""
        for tool in (WINE, WINESERVER):
            if not os.access(tool, os.X_OK):
                raise RuntimeError(f"{tool} is missing: install Debian's wine64 (scripts/deps.sh test)")
        self.prefix.mkdir(parents=True, exist_ok=True)
        with open(self.log, "ab") as log:
            subprocess.run([WINESERVER, "--persistent"], env=self.env, stdout=log, stderr=log, check=True)
            # wineboot's own start-up messages go to the log, not to the test's output.
            subprocess.run([WINE, "wineboot", "--init"], env=self.env, stdin=subprocess.DEVNULL,
                           stdout=log, stderr=log, check=True, timeout=300)

    def stop(self):
        subprocess.run([WINESERVER, "--kill"], env=self.env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=False)

    def run(self, program, args, cwd=None, timeout=120):
        """Runs a Windows program; returns (status, stdout bytes, stderr bytes).

        The programs run here say why whenever they fail, so a failure with no
        word on either output is Wine not starting the program (seen once in a
        loaded CI run: status 1, nothing printed). That run is logged, counted
        in `restarts` and made once more; a second such failure is returned."""
        ran = self._run_once(program, args, cwd, timeout)
        if ran[0] != 0 and not ran[1] and not ran[2]:
            self.restarts.append((pathlib.Path(program).name, list(args), ran[0]))
            with open(self.log, "a") as log:
                print(f"wine: {program} {args} gave status {ran[0]} and printed nothing; running it again", file=log)
            ran = self._run_once(program, args, cwd, timeout)
        return ran

    def _run_once(self, program, args, cwd, timeout):
        ran = subprocess.run([WINE, str(program), *args], env=self.env, cwd=cwd, stdin=subprocess.DEVNULL,
                             capture_output=True, timeout=timeout)
        return ran.returncode, ran.stdout, ran.stderr

    @property
    def drive_c(self):
        return self.prefix / "drive_c"

    @staticmethod
    def z_path(path):
        """The Windows name of a Linux path through drive Z:, with backslashes."""
        return "Z:" + str(pathlib.Path(path).resolve()).replace("/", "\\")

    def reset_folder(self, relative):
        """A fresh folder under C:\\, returned as (Linux path, Windows path)."""
        folder = self.drive_c / relative
        shutil.rmtree(folder, ignore_errors=True)
        folder.mkdir(parents=True)
        return folder, "C:\\" + relative.replace("/", "\\")
