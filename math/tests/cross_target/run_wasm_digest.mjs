// Prints MovementMathDigest(count) of math_digest.wasm, as 16 hex digits.
//   node run_wasm_digest.mjs math_digest.wasm COUNT
import { readFileSync } from "node:fs";

const [file, count] = process.argv.slice(2);
const { instance } = await WebAssembly.instantiate(readFileSync(file), {});
const digest = BigInt.asUintN(64, instance.exports.MovementMathDigest(Number(count)));
console.log(digest.toString(16).padStart(16, "0"));
