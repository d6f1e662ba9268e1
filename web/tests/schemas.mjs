// The published schemas (examples/*.schema.json) judging files the page writes,
// with Debian's python3-jsonschema (draft 2020-12), as formats/test_schemas.py
// judges torvane's own files.
import { spawnSync } from 'node:child_process';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const EXAMPLES = join(dirname(fileURLToPath(import.meta.url)), '../../examples');

const JUDGE = `
import json, sys
from pathlib import Path
from jsonschema import Draft202012Validator
validators = {}
said = []
for schema, text in json.load(sys.stdin):
    if schema not in validators:
        validators[schema] = Draft202012Validator(json.loads((Path(sys.argv[1]) / schema).read_text()))
    said += [f"{schema}: {error.json_path}: {error.message}: {text[:200]}" for error in validators[schema].iter_errors(json.loads(text))]
print(json.dumps(said))
`;

// What the schemas refuse of the texts, one line each: [] when they take them
// all. `files`: [schema file name, text].
export function schemaRefusals(files) {
  const python = spawnSync('/usr/bin/python3', ['-c', JUDGE, EXAMPLES], { input: JSON.stringify(files), encoding: 'utf8' });
  if (python.status !== 0) throw new Error(`the schemas' judge failed: ${python.stderr}`);
  return JSON.parse(python.stdout);
}
