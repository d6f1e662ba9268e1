"""Which files of a folder of examples are scenarios: every .json file but the
published schemas (NAME.schema.json), settings files (NAME.settings.json) and
goals files (NAME.goals.json) that stand beside them. web/tests/browser.mjs,
scripts/test.d/60-browser.sh and sim/tests/plot_text_test.cpp tell them apart
the same way."""

from pathlib import Path

NOT_SCENARIOS = (".schema.json", ".settings.json", ".goals.json")


def scenario_files(folder):
    return sorted(path for path in Path(folder).glob("*.json") if not path.name.endswith(NOT_SCENARIOS))


def settings_files(folder):
    return sorted(Path(folder).glob("*.settings.json"))


def goals_files(folder):
    return sorted(Path(folder).glob("*.goals.json"))
