// Level 1's first wall drawn by the browser (Canvas 2D) against the native runner's picture
// of the same second of play (Cairo), both at the stage's own 800 by 480. The browser, native
// and difference pictures stay in ESCAPE_WEB_PICTURES for a person to look at.
// ESCAPE_WEB_SITE names the built site, ESCAPE_ROOM the native game (build/escape-room).
"use strict";

const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const path = require("path");
const { openGameBesideNative, query, until, toFirstWallOfLevel1, comparePictures, pngDataUrl } = require("./harness");

// Anti-aliasing, glyph rasterising and the blur of glows differ a little between the two
// backends; a missing text, glow, gradient or shape moves these far past the limits (see
// the last test, which takes a text and a glow out of the native picture).
// Measured here: mean 0.64, 0.29% far, worst tile 8.1; each part left out below (a text,
// the lamp with its glow) puts its tile far past the limit.
const TOLERANCE = {
  meanPerChannel: 1.5, // mean absolute difference per channel, of 255
  far: 32, // a pixel differs "far" when one of its channels differs by more than this
  farShare: 0.01, // at most this share of the pixels may differ far
  worstTile: 20, // mean absolute difference per channel in the worst 32 by 32 tile
};

let game, pictures, page, touch;

before(async () => {
  game = await openGameBesideNative(path.join(__dirname, "level1_wall1.scn"));
  ({ pictures, page, touch } = game);
});

after(async () => {
  if (game) await game.close();
});

function within(result) {
  return (
    result.mean <= TOLERANCE.meanPerChannel && result.farShare <= TOLERANCE.farShare && result.worstTile <= TOLERANCE.worstTile
  );
}

let browserShot, nativeShot;

test("the browser's first wall of level 1 matches the native picture of the same second", async () => {
  await toFirstWallOfLevel1(page, touch);

  // A screenshot inside one second of play, for which the native picture is there.
  let second = null;
  for (const time of ["479", "478", "477"]) {
    await until(page, "time", time, 2500);
    const shot = await page.screenshot();
    if ((await query(page, "time")) === time) {
      browserShot = shot;
      second = time;
      break;
    }
  }
  assert.ok(second, "no screenshot fell inside one second of play");
  nativeShot = fs.readFileSync(path.join(pictures, `wall1-${second}.png`));
  fs.writeFileSync(path.join(pictures, "wall1-browser.png"), browserShot);
  fs.writeFileSync(path.join(pictures, "wall1-native.png"), nativeShot);

  const result = await comparePictures(page, browserShot, nativeShot, TOLERANCE.far);
  assert.deepEqual(result.size, [800, 480]);
  fs.writeFileSync(path.join(pictures, "wall1-difference.png"), Buffer.from(result.diff, "base64"));
  const summary = `mean ${result.mean.toFixed(2)} per channel, ${(result.farShare * 100).toFixed(2)}% of pixels beyond ${TOLERANCE.far}, worst tile ${result.worstTile.toFixed(2)}`;
  console.log(`first wall, browser against native: ${summary}; pictures in ${pictures}`);
  assert.ok(within(result), `${summary}; limits: ${JSON.stringify(TOLERANCE)}`);
  assert.deepEqual(page.problems, []);
});

// The limits must see a broken backend: the native picture with a part painted over in its
// surroundings' colour, as if that part were never drawn, is far from the browser's.
const HOLES = [
  { what: "the score's text", rect: [50, 4, 60, 22] },
  { what: "the time's text", rect: [50, 30, 60, 24] },
  { what: "the wall lamp and its glow", rect: [150, 60, 95, 85] },
  { what: "the banner's text", rect: [284, 436, 150, 20] },
];

test("the tolerance catches a missing text or glow", async (t) => {
  if (!browserShot) return t.skip("no pair of pictures");
  for (const hole of HOLES) {
    const broken = await page.evaluate(async ([data, [x, y, w, h]]) => {
      const image = new Image();
      image.src = data;
      await image.decode();
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = canvas.getContext("2d");
      context.drawImage(image, 0, 0);
      const [r, g, b] = context.getImageData(x - 4, y + h / 2, 1, 1).data;
      context.fillStyle = `rgb(${r},${g},${b})`;
      context.fillRect(x, y, w, h);
      const bytes = new Uint8Array(await (await canvas.convertToBlob({ type: "image/png" })).arrayBuffer());
      let binary = "";
      for (let i = 0; i < bytes.length; i++) binary += String.fromCharCode(bytes[i]);
      return btoa(binary);
    }, [pngDataUrl(nativeShot), hole.rect]);
    const result = await comparePictures(page, browserShot, Buffer.from(broken, "base64"), TOLERANCE.far);
    assert.ok(!within(result), `a picture without ${hole.what} passed: ${JSON.stringify({ ...result, diff: undefined })}`);
  }
});
