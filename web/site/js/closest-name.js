// The name an author most likely meant by a misspelt one, for "did you mean X?":
// the simulator's rule (tools/json/closest_name.h), held to the same table of
// cases (sim/tests/closest_names.json).

// Unicode characters, ASCII letters lowered.
const folded = (text) => [...text].map((c) => (c >= 'A' && c <= 'Z' ? c.toLowerCase() : c));

// Edits from a to b, a swap of neighbours counting as one (optimal string alignment).
function distance(a, b) {
  const d = Array.from({ length: a.length + 1 }, (_, i) => Array.from({ length: b.length + 1 }, (__, j) => (i === 0 ? j : j === 0 ? i : 0)));
  for (let i = 1; i <= a.length; i++) {
    for (let j = 1; j <= b.length; j++) {
      d[i][j] = Math.min(d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] === b[j - 1] ? 0 : 1));
      if (i > 1 && j > 1 && a[i - 1] === b[j - 2] && a[i - 2] === b[j - 1]) d[i][j] = Math.min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.length][b.length];
}

// The one known name equal but for case, or within 1 edit for names of 3 to 5
// characters and 2 from 6 on; '' when none is that close or two are equally close.
export function closestName(written, names) {
  const text = folded(written);
  if (text.length > 64) return '';
  const allowed = text.length >= 6 ? 2 : text.length >= 3 ? 1 : 0;
  let best = allowed + 1;
  let closest = '';
  let tied = false;
  for (const name of names) {
    const edits = distance(text, folded(name));
    if (edits < best) [best, closest, tied] = [edits, name, false];
    else if (edits === best) tied = true;
  }
  return best <= allowed && !tied ? closest : '';
}
