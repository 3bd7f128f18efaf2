// The site names no folder of the machine that built it: no file of it, nor any of its brotli
// and gzip copies once decoded, holds the path of the browser build's folder or of the source
// folder (the module reads its content and level tables at fixed places of its own file
// system, /content and /levels). ESCAPE_WEB_SITE names the built site.
"use strict";

const { test } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");

const SITE = path.resolve(process.env.ESCAPE_WEB_SITE || "build-web/site");
const SOURCE = path.resolve(__dirname, "../..");

function siteFiles(folder) {
  const found = [];
  for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
    const file = path.join(folder, entry.name);
    if (entry.isDirectory()) found.push(...siteFiles(file));
    else found.push(file);
  }
  return found.sort();
}

// A file's bytes as the browser gets them: a compressed copy decoded.
function served(file) {
  const bytes = fs.readFileSync(file);
  if (file.endsWith(".br")) return zlib.brotliDecompressSync(bytes);
  if (file.endsWith(".gz")) return zlib.gunzipSync(bytes);
  return bytes;
}

// Each folder as written and as the file system resolves it (a build folder reached through
// a link has both).
function folderNames(folder) {
  return [...new Set([folder, fs.realpathSync(folder)])];
}

test("no file of the site holds the build folder's or the source folder's path", () => {
  const folders = [...folderNames(path.dirname(SITE)), ...folderNames(SOURCE)];
  const files = siteFiles(SITE);
  assert.ok(files.some((f) => f.endsWith("game.data")), `no game.data in ${SITE}`);
  const found = [];
  for (const file of files) {
    const bytes = served(file);
    for (const folder of folders) {
      const at = bytes.indexOf(folder);
      if (at < 0) continue;
      const around = bytes.subarray(Math.max(0, at - 20), at + folder.length + 60).toString("latin1");
      found.push(`${path.relative(SITE, file)}: ${JSON.stringify(around)}`);
    }
  }
  assert.deepEqual(found, [], `the site names folders of the building machine:\n${found.join("\n")}`);
});
