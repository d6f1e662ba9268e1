// The host object's fields the page reads and writes: the formats' setObject
// fields, in the order the state hash takes them, which is also the order of the
// module's HostField and HostSetField exports (module/wasm/exports.cpp).
import { ENUMS } from './author-formats.js';

export const OBJECT_FIELDS = ENUMS.object_field;
