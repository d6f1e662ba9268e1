// DirectionMask helpers: bit n of a mask allows Direction n.

// The allowed directions, lowest first.
export function directionsOf(mask) {
  const directions = [];
  for (let d = 0; d < 32; d++) if ((mask >>> d) & 1) directions.push(d);
  return directions;
}
