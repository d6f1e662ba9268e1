// The host object's fields the page reads and writes, in the order of the module's
// HostField and HostSetField exports (module/wasm/exports.cpp).
export const OBJECT_FIELDS = ['x', 'y', 'player', 'direction', 'speed', 'bounceFirst', 'bounceSecond'];
