// What the page's host does when the object leaves the field, as the movement's
// own operations, so that a recorded flight replays in the simulator:
//   wrap    PlaceAtX / PlaceAtY to the opposite side (the sub-pixel part stays)
//   bounce  BounceBack(0) reverses the velocity, PlaceAtX / PlaceAtY put the object
//           back on the edge it crossed
//   floor   lands on the floor line: PlaceAtY onto it and ApplySpeed(0) stops it;
//           the sides wrap and the sky is open
//   follow  nothing: the object flies on and the camera follows it
export const FLOOR_CLEARANCE = 24; // the floor line lies this far above the bottom edge

export function floorY(field) {
  return field.height - FLOOR_CLEARANCE;
}

const wrap = (value, size) => ((value % size) + size) % size;
const clamp = (value, size) => Math.min(Math.max(value, 0), size - 1);
const outside = (value, size) => value < 0 || value >= size;

// The operations for an object at integer X, Y after a frame; none while inside.
export function edgeOperations(mode, { x, y }, field) {
  const { width, height } = field;
  const ops = [];
  if (mode === 'wrap' || mode === 'floor') {
    if (outside(x, width)) ops.push({ do: 'PlaceAtX', args: [wrap(x, width)] });
    if (mode === 'wrap' && outside(y, height)) ops.push({ do: 'PlaceAtY', args: [wrap(y, height)] });
    if (mode === 'floor' && y > floorY(field)) ops.push({ do: 'PlaceAtY', args: [floorY(field)] }, { do: 'ApplySpeed', args: [0] });
  } else if (mode === 'bounce' && (outside(x, width) || outside(y, height))) {
    ops.push({ do: 'BounceBack', args: [0] });
    if (outside(x, width)) ops.push({ do: 'PlaceAtX', args: [clamp(x, width)] });
    if (outside(y, height)) ops.push({ do: 'PlaceAtY', args: [clamp(y, height)] });
  }
  return ops;
}
