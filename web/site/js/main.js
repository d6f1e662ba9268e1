// The page's script: the build bundles this file and everything it imports into
// one classic script, with torvane.wasm, tune.wasm and readers.wasm embedded (esbuild's binary
// loader), so that the page runs from a plain file as well as from any static host.
import wasm from '../torvane.wasm';
import tuneWasm from '../tune.wasm';
import readersWasm from '../readers.wasm';
import { start } from './playground.js';

start(wasm, tuneWasm, readersWasm);
