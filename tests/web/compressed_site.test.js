// The site as web/serve_site.js serves it: each file that compresses has the brotli and gzip
// copies `make web` wrote, sent with its Content-Encoding to a request that takes it, and
// decoded (by node's zlib and by the browser itself) it is the file byte for byte. A request
// that takes neither gets the file as it is; one that leads out of the site gets nothing.
// ESCAPE_WEB_SITE names the built site.
"use strict";

const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const nodeCrypto = require("crypto");
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
const { serveSite, launchBrowser, PHONE, openGame } = require("./harness");

const ROOT = process.env.ESCAPE_WEB_SITE || "build-web/site";
// Formats that are compressed already: no copies.
const PACKED = /\.(png|jpg|jpeg|webp|webm|mp4|woff2)$/;

let site;

before(async () => {
  site = await serveSite(ROOT);
});

after(async () => {
  if (site) await site.close();
});

function siteFiles(folder, prefix = "") {
  const found = [];
  for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
    const name = prefix + entry.name;
    if (entry.isDirectory()) found.push(...siteFiles(path.join(folder, entry.name), name + "/"));
    else if (!/\.(br|gz)$/.test(name)) found.push(name);
  }
  return found.sort();
}

// The raw response: status, headers and body as sent, not decoded. The path goes out as it
// is written, ".." and all.
function get(url, headers = {}) {
  const at = url.indexOf("/", "http://".length);
  const { hostname, port } = new URL(url.slice(0, at));
  return new Promise((resolve, reject) => {
    http
      .get({ hostname, port, path: url.slice(at), headers }, (response) => {
        const chunks = [];
        response.on("data", (chunk) => chunks.push(chunk));
        response.on("end", () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
      })
      .on("error", reject);
  });
}

const DECODE = { br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync };

test("every file that compresses is sent as brotli and as gzip, each decoding to the file", async () => {
  const files = siteFiles(ROOT);
  assert.ok(files.includes("game.wasm") && files.includes("game.data") && files.includes("index.html"), files.join(" "));
  for (const file of files) {
    const original = fs.readFileSync(path.join(ROOT, file));
    const url = site.url + file.split("/").map(encodeURIComponent).join("/");
    const compresses = !PACKED.test(file);
    for (const [accept, encoding] of [["gzip, deflate, br", "br"], ["gzip;q=1, br;q=0", "gzip"], ["identity", undefined]]) {
      const response = await get(url, { "Accept-Encoding": accept });
      assert.equal(response.status, 200, file);
      assert.equal(response.headers.vary, "Accept-Encoding", file);
      const sent = compresses ? encoding : undefined;
      assert.equal(response.headers["content-encoding"], sent, `${file} for "${accept}"`);
      const body = sent ? DECODE[sent](response.body) : response.body;
      assert.ok(body.equals(original), `${file} sent as ${sent || "itself"} does not decode to the file`);
      if (sent) assert.ok(response.body.length < original.length || original.length < 100, `${file}: its ${sent} copy is no smaller`);
    }
  }
});

test("each file has its own type, the module's application/wasm", async () => {
  const types = {
    "": "text/html; charset=utf-8",
    "game.wasm": "application/wasm",
    "game.js": "text/javascript; charset=utf-8",
    "page.css": "text/css; charset=utf-8",
    "manifest.webmanifest": "application/manifest+json",
    "fonts/DejaVuSans.woff2": "font/woff2",
    "icons/icon-maskable-512.png": "image/png",
  };
  for (const [file, type] of Object.entries(types)) {
    const response = await get(site.url + file, { "Accept-Encoding": "br" });
    assert.equal(response.status, 200, file);
    assert.equal(response.headers["content-type"], type, file);
  }
});

test("the browser asks for brotli, gets it, and the page runs on what it decodes", async () => {
  const browser = await launchBrowser();
  try {
    const context = await browser.newContext(PHONE);
    const encodings = {};
    context.on("response", async (response) => {
      encodings[new URL(response.url()).pathname] = (await response.allHeaders())["content-encoding"];
    });
    const game = await openGame(context, site.url);
    await game.waitForTimeout(200);
    for (const file of ["/", "/game.js", "/game.wasm", "/game.data", "/page.js"]) assert.equal(encodings[file], "br", file);
    // What the browser decoded is the file: each fetched again and compared.
    const files = siteFiles(ROOT).filter((file) => !file.startsWith("walkthroughs/") || file.endsWith(".html"));
    const hashes = await game.evaluate(async (names) => {
      const out = {};
      for (const name of names) {
        const body = await (await fetch(name, { cache: "no-store" })).arrayBuffer();
        out[name] = Array.from(new Uint8Array(await crypto.subtle.digest("SHA-256", body)));
      }
      return out;
    }, files);
    for (const file of files) {
      const expected = Array.from(nodeCrypto.createHash("sha256").update(fs.readFileSync(path.join(ROOT, file))).digest());
      assert.deepEqual(hashes[file], expected, `${file} as the browser decoded it`);
    }
    assert.deepEqual(game.problems, []);
  } finally {
    await browser.close();
  }
});

test("nothing outside the site is served: not through .., a link out, or a hidden name", async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "escape-site-"));
  const outside = fs.mkdtempSync(path.join(os.tmpdir(), "escape-outside-"));
  fs.writeFileSync(path.join(folder, "index.html"), "<p>site</p>");
  fs.writeFileSync(path.join(outside, "secret.txt"), "secret");
  fs.writeFileSync(path.join(folder, ".hidden"), "hidden");
  fs.symlinkSync(path.join(outside, "secret.txt"), path.join(folder, "linked.txt"));
  fs.symlinkSync(outside, path.join(folder, "linked-folder"));
  // A compressed copy that is a link out is not sent either: the request gets the file itself.
  fs.writeFileSync(path.join(folder, "page.txt"), "page");
  fs.symlinkSync(path.join(outside, "secret.txt"), path.join(folder, "page.txt.br"));
  const small = await serveSite(folder);
  try {
    const cases = [
      ["index.html", 200, "<p>site</p>"],
      ["../" + path.basename(outside) + "/secret.txt", 404],
      ["%2e%2e/" + path.basename(outside) + "/secret.txt", 404],
      ["..%2f" + path.basename(outside) + "%2fsecret.txt", 404],
      ["linked.txt", 404],
      ["linked-folder/secret.txt", 404],
      [".hidden", 404],
      ["index.html%00.png", 400],
      ["page.txt", 200, "page"],
    ];
    for (const [name, status, body] of cases) {
      const response = await get(small.url + name, { "Accept-Encoding": "br, gzip" });
      assert.equal(response.status, status, name);
      if (body !== undefined) assert.equal(response.body.toString(), body, name);
      assert.ok(!response.body.toString().includes("secret"), name);
    }
  } finally {
    await small.close();
    fs.rmSync(folder, { recursive: true, force: true });
    fs.rmSync(outside, { recursive: true, force: true });
  }
});
