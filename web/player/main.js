// The script of the page `torvane sim --plot run.html` writes: the build bundles
// this file and what it imports (the playground's renderer among them) into one
// classic script that the simulator writes into the page, with the flights as
// JSON beside it, so that the page plays from a plain file with no network.
import { Player } from './player.js';

const data = JSON.parse(document.getElementById('flights').textContent);
const player = new Player(data);
window.player = player; // for the browser tests and the curious
player.run();
