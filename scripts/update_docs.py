#!/usr/bin/python3
"""Regenerates what the documents show from the simulator, so no picture or
printed figure drifts from the code. In README.md, docs/authors.md and
docs/simulator.md:

  <!-- plot: docs/OUT.svg from examples/A.json [examples/B.json ...] -->
      `torvane sim A.json B.json --plot docs/OUT.svg` (several compare)
  <!-- explain: examples/A.json -->
  ```text ... ```
  <!-- end explain -->
      the block between is what `torvane explain examples/A.json` prints
  <!-- run: ARGS -->
  ```text ... ```
  <!-- end run -->
      the block between is what `torvane ARGS` prints, warnings and all, as a
      terminal shows it; run in a scratch folder beside examples/, so the files
      it writes go nowhere
  <!-- tune: ARGUMENTS -->
  ```text ... ```
  <!-- end tune -->
      the block between is what `torvane tune ARGUMENTS` prints (a `-o FILE`
      among them writes to a scratch folder, and the block shows FILE as given)
  <!-- goals-table -->
  | ... |
  <!-- end goals-table -->
      the goals of the goals format (formats/author_formats.toml), each with its
      option, its name in a goals file and its help
  <!-- columns: table|trace -->
  | ... |
  <!-- end columns -->
      the columns of `sim --table` or `sim --trace`, each with what it holds, as
      `torvane help sim` lists them (from sim/src/table_columns.h)
  <!-- recipe -->
  `NAME.json`:
  ```json ... ```
  ```sh ... ```
  ```text ... ```
  <!-- end recipe -->
      the text block is what the sh block prints, run with bash in a scratch
      folder that holds the files written out before it (each ```json block
      after a `NAME`: line), with `torvane` on the PATH: a recipe of the guide
      that stops working, or prints something else, makes the check fail

Every scenario written out in them (a ```json block with "frames", outside a
recipe) must also still run. With --schemas, the JSON Schemas committed beside the examples
(examples/NAME.schema.json) are the ones the build generated into that folder.

usage: update_docs.py [--torvane PATH] [--schemas GENERATED_FORMATS_DIR] [--check]
With --check nothing is written: the script says which files are out of date and
exits 1 if any is (the test suite runs it so)."""

import argparse
import os
import re
import shlex
import subprocess
import sys
import tempfile
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(REPO))
from formats import generate as formats_generate  # noqa: E402
DOCUMENTS = [REPO / "README.md", REPO / "docs" / "authors.md", REPO / "docs" / "simulator.md"]
PLOT = re.compile(r"<!-- plot: (\S+) from ([^>]+?) -->")
EXPLAIN = re.compile(r"(<!-- explain: (\S+) -->\n)(.*?)(<!-- end explain -->)", re.S)
RUN = re.compile(r"(<!-- run: ([^>]+?) -->\n)(.*?)(<!-- end run -->)", re.S)
TUNE = re.compile(r"(<!-- tune: ([^>]+?) -->\n)(.*?)(<!-- end tune -->)", re.S)
GOALS_TABLE = re.compile(r"(<!-- goals-table -->\n)(.*?)(<!-- end goals-table -->)", re.S)
COLUMNS = re.compile(r"(<!-- columns: (\w+) -->\n)(.*?)(<!-- end columns -->)", re.S)
RECIPE = re.compile(r"(<!-- recipe[^>]*-->\n)(.*?)(<!-- end recipe -->)", re.S)
RECIPE_FILE = re.compile(r"`([\w.-]+)`:\n```json\n(.*?)```", re.S)
RECIPE_COMMANDS = re.compile(r"(```sh\n(.*?)```\n)(```text\n.*?```\n)?", re.S)
JSON_BLOCK = re.compile(r"```json\n(.*?)```", re.S)
HELP_COLUMNS = re.compile(r"--(\w+) columns \(.*\):$")


def torvane(binary, *args):
    done = subprocess.run([binary, *map(str, args)], cwd=REPO, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f"torvane {' '.join(map(str, args))} failed: {done.stderr.strip()}")
    return done.stdout


def explained(binary, text):
    def block(match):
        output = torvane(binary, "explain", match.group(2))
        return f"{match.group(1)}```text\n{output}```\n{match.group(4)}"
    return EXPLAIN.sub(block, text)


def ran(binary, text, scratch):
    """Each run block as the terminal shows the command: standard error and output
    in the order the program writes them."""
    folder = Path(scratch) / "run"
    folder.mkdir(exist_ok=True)
    if not (folder / "examples").exists():
        (folder / "examples").symlink_to(REPO / "examples")

    def block(match):
        args = match.group(2).split()
        done = subprocess.run([str(Path(binary).resolve()), *args], cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if done.returncode != 0:
            sys.exit(f"torvane {' '.join(args)} failed: {done.stdout.strip()}")
        return f"{match.group(1)}```text\n{done.stdout}```\n{match.group(4)}"
    return RUN.sub(block, text)
def tuned(binary, text, scratch):
    """Each tune block as `torvane tune` prints it; files it writes go to the scratch folder."""
    def block(match):
        args = shlex.split(match.group(2))
        run = [str(Path(scratch) / Path(a).name) if i > 0 and args[i - 1] in ("-o", "--settings") else a
               for i, a in enumerate(args)]
        output = torvane(binary, "tune", *run)
        for given, written in zip(args, run):
            output = output.replace(written, given)
        return f"{match.group(1)}```text\n{output}```\n{match.group(4)}"
    return TUNE.sub(block, text)


def help_columns(binary):
    """Each table's columns as `torvane help sim` lists them: {"table": [(names, holds)]}.
    An entry starts two spaces in, its names ending at a run of spaces; what it
    holds goes on, deeper in, on the lines after."""
    tables, current = {}, None
    for line in torvane(binary, "help", "sim").splitlines():
        heading = HELP_COLUMNS.match(line)
        if heading:
            current = tables.setdefault(heading.group(1), [])
        elif current is not None and line.startswith("   ") and current:
            names, holds = current[-1]
            current[-1] = (names, f"{holds} {line.strip()}".strip())
        elif current is not None and line.startswith("  ") and line.strip():
            names, _, holds = line.strip().partition("  ")
            current.append((names, holds.strip()))
        else:
            current = None
    return tables


def columns_tables(binary, text):
    """The column tables, from the simulator's help."""
    if not COLUMNS.search(text):
        return text
    tables = help_columns(binary)

    def block(match):
        if match.group(2) not in tables:
            sys.exit(f"`torvane help sim` lists no --{match.group(2)} columns")
        rows = ["| Column | What it holds |", "|---|---|"]
        for names, holds in tables[match.group(2)]:
            shown = ", ".join(f"`{name.strip()}`" for name in names.split(","))
            rows.append(f"| {shown} | {holds.replace('|', '/')} |")
        return match.group(1) + "\n".join(rows) + "\n" + match.group(4)
    return COLUMNS.sub(block, text)


def recipes(binary, text, scratch):
    """Each recipe's output block as its commands print it, standard error and
    output together, run in a folder of its own beside a `torvane` on the PATH."""
    tools = Path(scratch) / "recipe-bin"
    tools.mkdir(exist_ok=True)
    if not (tools / "torvane").exists():
        (tools / "torvane").symlink_to(Path(binary).resolve())
    environment = dict(os.environ, PATH=f"{tools}{os.pathsep}{os.environ.get('PATH', '')}", LC_ALL="C")

    def recipe(number, match):
        folder = Path(scratch) / f"recipe-{number}"
        folder.mkdir(exist_ok=True)
        for name, content in RECIPE_FILE.findall(match.group(2)):
            (folder / name).write_text(content)
        commands = RECIPE_COMMANDS.search(match.group(2))
        if not commands:
            sys.exit("a recipe without a ```sh block")
        done = subprocess.run(["bash", "-e", "-o", "pipefail", "-c", commands.group(2)], cwd=folder, env=environment,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if done.returncode != 0:
            sys.exit(f"a recipe failed ({done.returncode}):\n{commands.group(2)}{done.stdout}")
        body = match.group(2)[:commands.start()] + commands.group(1) + f"```text\n{done.stdout}```\n" + match.group(2)[commands.end():]
        return match.group(1) + body + match.group(3)
    numbers = iter(range(1, 1000))
    return RECIPE.sub(lambda match: recipe(next(numbers), match), text)


def goals_table(text):
    """The goals table from the goals format."""
    rows = ["| Option | In a goals file | Takes |", "|---|---|---|"]
    for goal in formats_generate.load_default()["goals"]:
        values = " ".join(f"[{part['metavar']}]" if part["optional"] else part["metavar"] for part in goal["parts"])
        option = f"`--{goal['option']}{' ' + values if values else ''}`"
        rows.append(f"| {option} | `{goal['key']}` | {goal['help'].replace('|', '/')} |")
    return GOALS_TABLE.sub(lambda m: f"{m.group(1)}" + "\n".join(rows) + f"\n{m.group(3)}", text)


def stale_schemas(generated, check):
    """The committed schemas that differ from the generated ones, or that the build
    no longer makes."""
    stale = []
    made = {path.name: path.read_bytes() for path in Path(generated).glob("*.schema.json")}
    if not made:
        sys.exit(f"no schemas in {generated}: build first")
    for name in sorted(set(made) | {path.name for path in (REPO / "examples").glob("*.schema.json")}):
        committed = REPO / "examples" / name
        if made.get(name) == (committed.read_bytes() if committed.exists() else None):
            continue
        stale.append(f"examples/{name}")
        if not check:
            if name in made:
                committed.write_bytes(made[name])
            else:
                committed.unlink()
    return stale


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--torvane")
    parser.add_argument("--schemas")
    parser.add_argument("--check", action="store_true")
    options = parser.parse_args()
    stale = stale_schemas(options.schemas, options.check) if options.schemas else []
    with tempfile.TemporaryDirectory(prefix="torvane-docs-") as scratch:
        for document in DOCUMENTS if options.torvane else []:
            text = document.read_text()
            for target, scenarios in PLOT.findall(text):
                written = Path(scratch) / Path(target).name
                torvane(options.torvane, "sim", *scenarios.split(), "--plot", written)
                wanted = written.read_bytes()
                path = REPO / target
                if not path.exists() or path.read_bytes() != wanted:
                    stale.append(target)
                    if not options.check:
                        path.parent.mkdir(parents=True, exist_ok=True)
                        path.write_bytes(wanted)
            for number, block in enumerate(JSON_BLOCK.findall(RECIPE.sub("", text))):
                if '"frames"' in block:
                    scenario = Path(scratch) / f"written-out-{number}.json"
                    scenario.write_text(block)
                    torvane(options.torvane, "sim", scenario)
            updated = goals_table(tuned(options.torvane, ran(options.torvane, explained(options.torvane, text), scratch), scratch))
            updated = recipes(options.torvane, columns_tables(options.torvane, updated), scratch)
            if updated != text:
                stale.append(str(document.relative_to(REPO)))
                if not options.check:
                    document.write_text(updated)
    if options.check and stale:
        sys.exit("out of date, run scripts/update-docs.sh: " + ", ".join(stale))
    print("up to date" if not stale else "updated: " + ", ".join(stale))


if __name__ == "__main__":
    main()
