// The site's static server (`make serve-web`, the browser suite and its benchmark): the files
// of one folder, each sent as the brotli (.br) or gzip (.gz) copy that `make web` wrote beside
// it when the request's Accept-Encoding takes it, with its own type and Vary: Accept-Encoding.
// Only regular files inside the folder are served: a path that leads out of it, through ".."
// or a symbolic link, and a hidden name are not found.
// Usage: node web/serve_site.js SITE [--port 8000] [--host 127.0.0.1]
"use strict";

const fs = require("fs");
const http = require("http");
const path = require("path");

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".webm": "video/webm",
  ".ttf": "font/ttf",
  ".woff2": "font/woff2",
  ".txt": "text/plain; charset=utf-8",
  ".scn": "text/plain; charset=utf-8",
};

// The copies `make web` writes, best first.
const ENCODINGS = [
  { name: "br", suffix: ".br" },
  { name: "gzip", suffix: ".gz" },
];

// How much the request's Accept-Encoding takes ENCODING: its q-value, or that of "*".
function acceptance(header, encoding) {
  let wildcard = 0;
  for (const part of String(header || "").split(",")) {
    const [token, ...parameters] = part.trim().toLowerCase().split(";");
    if (!token) continue;
    let q = 1;
    for (const parameter of parameters) {
      const [key, value] = parameter.trim().split("=");
      if (key === "q") q = Number.isFinite(Number(value)) ? Number(value) : 0;
    }
    if (token === encoding) return q;
    if (token === "*") wildcard = q;
  }
  return wildcard;
}

function inside(base, file) {
  return file === base || file.startsWith(base + path.sep);
}

// The regular file NAME names inside BASE (a real path), or null; symbolic links are
// followed only where they stay inside.
function regularFileIn(base, file) {
  let real;
  try {
    real = fs.realpathSync(file);
  } catch (error) {
    return null;
  }
  if (!inside(base, real)) return null;
  const stat = fs.statSync(real, { throwIfNoEntry: false });
  return stat && stat.isFile() ? { file: real, stat } : null;
}

// What a request asks for: { file, stat, encoding } to send, { redirect } for a folder named
// without its slash, or { status } when there is nothing to send.
function resolveRequest(base, request) {
  if (request.method !== "GET" && request.method !== "HEAD") return { status: 405 };
  let name;
  try {
    name = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
  } catch (error) {
    return { status: 400 };
  }
  if (name.includes("\0")) return { status: 400 };
  const parts = name.split("/").filter((part) => part !== "");
  if (parts.some((part) => part.startsWith("."))) return { status: 404 };
  let file = path.resolve(base, ...parts);
  if (!inside(base, file)) return { status: 404 };
  const stat = fs.statSync(file, { throwIfNoEntry: false });
  if (stat && stat.isDirectory()) {
    if (!name.endsWith("/")) return { redirect: (parts.length ? parts[parts.length - 1] : ".") + "/" };
    file = path.join(file, "index.html");
  }
  const plain = regularFileIn(base, file);
  if (!plain) return { status: 404 };
  for (const encoding of ENCODINGS) {
    if (acceptance(request.headers["accept-encoding"], encoding.name) <= 0) continue;
    const copy = regularFileIn(base, file + encoding.suffix);
    // A copy older than its file is left over from an earlier build.
    if (copy && copy.stat.mtimeMs >= plain.stat.mtimeMs) return { ...copy, type: file, encoding: encoding.name };
  }
  return { ...plain, type: file, encoding: null };
}

// Serves ROOT on HOST:PORT (port 0: a free one). Options: cacheControl, the header every file
// is sent with ("no-cache": each use revalidated by its ETag). Resolves to { url, close(),
// bytesSent(), requests() }: bytesSent counts every byte written to every connection, headers
// included; requests gives how many requests came for each path, by the path asked for.
function serveSite(root, { port = 0, host = "127.0.0.1", cacheControl = "no-cache" } = {}) {
  const base = fs.realpathSync(root);
  if (!fs.existsSync(path.join(base, "index.html"))) throw new Error(`no site at ${root}: run make web`);
  const sockets = new Set();
  let closedBytes = 0;
  const requestCounts = new Map();
  const server = http.createServer((request, response) => {
    let asked = request.url;
    try {
      asked = new URL(request.url, "http://localhost").pathname;
    } catch (error) {
      // counted as it came; resolveRequest answers it
    }
    requestCounts.set(asked, (requestCounts.get(asked) || 0) + 1);
    const found = resolveRequest(base, request);
    if (found.redirect) {
      response.writeHead(301, { Location: found.redirect }).end();
      return;
    }
    if (found.status) {
      response.writeHead(found.status, found.status === 405 ? { Allow: "GET, HEAD" } : {}).end();
      return;
    }
    const tag = `"${found.stat.size.toString(36)}-${Math.floor(found.stat.mtimeMs).toString(36)}${found.encoding ? "-" + found.encoding : ""}"`;
    const headers = {
      "Content-Type": TYPES[path.extname(found.type)] || "application/octet-stream",
      "Cache-Control": cacheControl,
      Vary: "Accept-Encoding",
      ETag: tag,
    };
    if (found.encoding) headers["Content-Encoding"] = found.encoding;
    if (request.headers["if-none-match"] === tag) {
      response.writeHead(304, headers).end();
      return;
    }
    // A part of a file sent as it is, as static hosts serve one: a video starts or seeks
    // where its page asks (the walkthrough's #t=) only in what the browser can fetch by range.
    const size = found.stat.size;
    let part = null;
    if (!found.encoding) {
      headers["Accept-Ranges"] = "bytes";
      const range = /^bytes=(\d*)-(\d*)$/.exec(request.headers.range || "");
      if (range && (range[1] !== "" || range[2] !== "")) {
        const start = range[1] === "" ? Math.max(0, size - Number(range[2])) : Number(range[1]);
        const end = range[1] === "" || range[2] === "" ? size - 1 : Math.min(Number(range[2]), size - 1);
        if (start > end) {
          response.writeHead(416, { ...headers, "Content-Range": `bytes */${size}` }).end();
          return;
        }
        part = { start, end };
      }
    }
    headers["Content-Length"] = part ? part.end - part.start + 1 : size;
    if (part) headers["Content-Range"] = `bytes ${part.start}-${part.end}/${size}`;
    response.writeHead(part ? 206 : 200, headers);
    if (request.method === "HEAD") {
      response.end();
      return;
    }
    const stream = fs.createReadStream(found.file, part || {});
    stream.on("error", () => response.destroy());
    stream.pipe(response);
  });
  server.on("connection", (socket) => {
    sockets.add(socket);
    socket.on("close", () => {
      closedBytes += socket.bytesWritten;
      sockets.delete(socket);
    });
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, host, () => {
      const address = server.address();
      resolve({
        url: `http://${address.family === "IPv6" ? `[${address.address}]` : address.address}:${address.port}/`,
        bytesSent: () => [...sockets].reduce((sum, socket) => sum + socket.bytesWritten, closedBytes),
        requests: () => Object.fromEntries(requestCounts),
        close: () =>
          new Promise((done) => {
            server.close(done);
            for (const socket of sockets) socket.destroy();
          }),
      });
    });
  });
}

module.exports = { serveSite, acceptance, TYPES };

if (require.main === module) {
  const args = process.argv.slice(2);
  const option = (name, fallback) => {
    const at = args.indexOf(name);
    if (at < 0) return fallback;
    const value = args[at + 1];
    args.splice(at, 2);
    return value;
  };
  const port = Number(option("--port", "8000"));
  const host = option("--host", "127.0.0.1");
  if (args.length !== 1 || !Number.isInteger(port)) {
    console.error("usage: node web/serve_site.js SITE [--port 8000] [--host 127.0.0.1]");
    process.exit(2);
  }
  serveSite(args[0], { port, host }).then(
    (site) => console.log(`Tarnwick Escape at ${site.url} (Ctrl-C stops it)`),
    (error) => {
      console.error(`serve_site: ${error.message}`);
      process.exit(1);
    },
  );
}
