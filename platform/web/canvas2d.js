// Link with --js-library; the fonts it draws with are loaded by web/escape-canvas-fonts.js (a page <script>).
//
// The JavaScript side of platform::WebCanvas: it carries out one frame's packed commands
// (their table is at the top of platform/web/web_canvas.cpp) on a page's <canvas> with the
// Canvas 2D context. The C++ side keeps the transforms, clips, layer bounds and the lists
// of kept pictures; this side only draws, and hands a glowing layer's pixels to the module
// for its blur. A layer's canvas holds only the box the module gives it, placed by an offset.
// A lost 2D context drops every picture and pooled canvas; once it is back the module is told
// to draw everything again. Plain ES5, no destructuring: the toolchain's minifier mangles
// newer syntax.
mergeInto(LibraryManager.library, {
  $EscapeCanvas2D: {
    // The family escape-canvas-fonts.js registers; the installed face is the fallback.
    family: "'Escape DejaVu Sans', 'DejaVu Sans', sans-serif",
    canvases: [],
    targets: [],
    // Where each target's device pixel (0, 0) lies in the frame: a layer's box corner.
    offsets: [],
    layers: [],
    pictures: {},
    glowCanvas: null,
    glowCtx: null,
    colors: {},
    fonts: {},
    widths: {},
    widthCount: 0,
    measurer: null,
    decoder: null,

    color: function (r, g, b, a) {
      var key = ((r * 256 + g) * 256 + b) * 1024 + Math.round(a * 1000);
      var css = EscapeCanvas2D.colors[key];
      if (css === undefined) {
        css = 'rgba(' + r + ',' + g + ',' + b + ',' + a + ')';
        EscapeCanvas2D.colors[key] = css;
      }
      return css;
    },

    font: function (size, bold) {
      var key = bold ? -size : size;
      var css = EscapeCanvas2D.fonts[key];
      if (css === undefined) {
        css = (bold ? 'bold ' : '') + size + 'px ' + EscapeCanvas2D.family;
        EscapeCanvas2D.fonts[key] = css;
      }
      return css;
    },

    // Cairo lays text out glyph by glyph from the font's own advances: no kerning and
    // no ligatures, which is what these settings ask of the browser.
    textSettings: function (ctx) {
      ctx.textBaseline = 'alphabetic';
      if ('fontKerning' in ctx) ctx.fontKerning = 'none';
      if ('textRendering' in ctx) ctx.textRendering = 'optimizeSpeed';
    },

    text: function (at, length) {
      if (!EscapeCanvas2D.decoder) EscapeCanvas2D.decoder = new TextDecoder('utf-8');
      return EscapeCanvas2D.decoder.decode(HEAPU8.subarray(at, at + length));
    },

    // A paint at f[i]; sets it as the fill or stroke style and returns the index after it.
    paint: function (ctx, f, i, stroke) {
      var style;
      if (f[i] === 0) {
        style = EscapeCanvas2D.color(f[i + 1], f[i + 2], f[i + 3], f[i + 4]);
        i += 5;
      } else {
        style = ctx.createLinearGradient(f[i + 1], f[i + 2], f[i + 3], f[i + 4]);
        var stops = f[i + 5];
        i += 6;
        for (var s = 0; s < stops; ++s, i += 5) {
          style.addColorStop(f[i], EscapeCanvas2D.color(f[i + 1], f[i + 2], f[i + 3], f[i + 4]));
        }
      }
      if (stroke) ctx.strokeStyle = style; else ctx.fillStyle = style;
      return i;
    },

    newCanvas: function (width, height) {
      var canvas = document.createElement('canvas');
      canvas.width = width;
      canvas.height = height;
      return canvas;
    },

    // The layer canvas of one nesting depth, at least as large as the box it holds; the
    // module mirrors this rule to count its memory.
    layer: function (depth, width, height) {
      var layer = EscapeCanvas2D.layers[depth];
      if (!layer) {
        var canvas = EscapeCanvas2D.newCanvas(width, height);
        // Read back for glows: kept in memory the page can read without a round trip.
        layer = { canvas: canvas, ctx: canvas.getContext('2d', { willReadFrequently: true }) };
        EscapeCanvas2D.layers[depth] = layer;
      } else if (layer.canvas.width < width || layer.canvas.height < height) {
        layer.canvas.width = Math.max(layer.canvas.width, width);
        layer.canvas.height = Math.max(layer.canvas.height, height);
      }
      return layer;
    },

    // Adds a glow to the area (x, y, w, h) of a layer canvas, as the Cairo canvas does: the
    // module blurs the layer's coverage (web_canvas.cpp), and the glow in its colour goes
    // beneath what the layer drew (outer) or atop it (inner). g is the glow's index in f.
    // pooled: drops the canvas of slot (a depth, or -1 for the glow's scratch) to width by height.
    pooled: function (slot, width, height) {
      var canvas = slot === -1 ? EscapeCanvas2D.glowCanvas : EscapeCanvas2D.layers[slot] && EscapeCanvas2D.layers[slot].canvas;
      if (!canvas) return;
      canvas.width = width;
      canvas.height = height;
    },

    // Every picture and pooled canvas, handed back: their context is gone or going.
    dropAll: function () {
      var D = EscapeCanvas2D, id, k;
      for (id in D.pictures) {
        D.pictures[id].width = 0;
        D.pictures[id].height = 0;
      }
      D.pictures = {};
      for (k = 0; k < D.layers.length; ++k) {
        if (D.layers[k]) D.layers[k].canvas.width = D.layers[k].canvas.height = 0;
      }
      D.layers = [];
      if (D.glowCanvas) D.glowCanvas.width = D.glowCanvas.height = 0;
      D.glowCanvas = null;
      D.glowCtx = null;
    },

    // (x, y) is in the layer canvas's own pixels.
    glow: function (layer, x, y, w, h, f, g) {
      var bytes = w * h * 4;
      var pixels = layer.ctx.getImageData(x, y, w, h).data;
      var at = _escape_canvas_glow_pixels(bytes);
      HEAPU8.set(pixels, at);
      _escape_canvas_glow(w, h, f[g + 4], f[g + 5], f[g + 6], f[g + 3], f[g + 7], f[g], f[g + 1], f[g + 2]);
      // HEAPU8 is looked up again: the call may have grown the module's memory.
      var glow = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, at, bytes), w, h);
      var scratch = EscapeCanvas2D.glowCanvas;
      if (!scratch) {
        scratch = EscapeCanvas2D.newCanvas(w, h);
        EscapeCanvas2D.glowCanvas = scratch;
        EscapeCanvas2D.glowCtx = scratch.getContext('2d');
      } else if (scratch.width < w || scratch.height < h) {
        scratch.width = Math.max(scratch.width, w);
        scratch.height = Math.max(scratch.height, h);
      }
      EscapeCanvas2D.glowCtx.putImageData(glow, 0, 0);
      var ctx = layer.ctx;
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.globalCompositeOperation = f[g + 7] === 1 ? 'source-atop' : 'destination-over';
      ctx.drawImage(scratch, 0, 0, w, h, x, y, w, h);
      ctx.globalCompositeOperation = 'source-over';
    }
  },

  escape_canvas_attach__deps: ['$EscapeCanvas2D'],
  escape_canvas_attach: function (selector) {
    if (typeof document === 'undefined') return -1;
    var canvas = document.querySelector(UTF8ToString(selector));
    if (!canvas || !canvas.getContext) return -1;
    // Opaque: the frame always starts from black, and the page composites it faster.
    var ctx = canvas.getContext('2d', { alpha: false });
    if (!ctx) return -1;
    // lost: nothing can be drawn; restored: drawn on since, the module not yet told.
    var target = { canvas: canvas, ctx: ctx, lost: false, restored: false };
    canvas.addEventListener('contextlost', function () {
      target.lost = true;
      EscapeCanvas2D.dropAll();
    });
    canvas.addEventListener('contextrestored', function () {
      target.lost = false;
      target.restored = true;
      // Whatever was made while the context was away is as stale as what came before.
      EscapeCanvas2D.dropAll();
    });
    EscapeCanvas2D.canvases.push(target);
    return EscapeCanvas2D.canvases.length - 1;
  },

  // Whether the canvas must be drawn whole again: its context came back blank.
  escape_canvas_needs_redraw__deps: ['$EscapeCanvas2D'],
  escape_canvas_needs_redraw: function (handle) {
    var target = EscapeCanvas2D.canvases[handle];
    return target && target.restored ? 1 : 0;
  },

  // As above, and the module takes note: the frame it begins draws everything.
  escape_canvas_take_restored__deps: ['$EscapeCanvas2D'],
  escape_canvas_take_restored: function (handle) {
    var target = EscapeCanvas2D.canvases[handle];
    if (!target || !target.restored) return 0;
    target.restored = false;
    return 1;
  },

  escape_canvas_detach__deps: ['$EscapeCanvas2D'],
  escape_canvas_detach: function (handle) {
    EscapeCanvas2D.canvases[handle] = null;
  },

  escape_canvas_text_width__deps: ['$EscapeCanvas2D'],
  escape_canvas_text_width: function (utf8, length, size, bold) {
    if (typeof document === 'undefined') return 0;
    var D = EscapeCanvas2D;
    if (!D.decoder) D.decoder = new TextDecoder('utf-8');
    var text = D.decoder.decode(HEAPU8.subarray(utf8, utf8 + length));
    var font = D.font(size, bold);
    var key = font + '\n' + text;
    var width = D.widths[key];
    if (width !== undefined) return width;
    if (!D.measurer) D.measurer = D.newCanvas(1, 1).getContext('2d');
    D.measurer.font = font;
    D.textSettings(D.measurer);
    width = D.measurer.measureText(text).width;
    // Texts are a bounded set in practice; the cap keeps a pathological caller in check.
    if (D.widthCount > 4096) {
      D.widths = {};
      D.widthCount = 0;
    }
    D.widths[key] = width;
    ++D.widthCount;
    return width;
  },

  escape_canvas_run__deps: ['$EscapeCanvas2D', 'escape_canvas_glow_pixels', 'escape_canvas_glow'],
  escape_canvas_run: function (handle, commands, count) {
    var D = EscapeCanvas2D;
    var target = D.canvases[handle];
    // Drawing on a lost context does nothing: the frame after its return draws everything.
    if (!target || target.lost) return;
    var f = HEAPF64;
    var i = commands >> 3, end = i + count;
    var targets = D.targets, offsets = D.offsets;
    targets.length = 0;
    offsets.length = 0;
    targets.push(target.ctx);
    offsets.push(0, 0);
    var ctx = target.ctx;
    // The current target's offset; a layer's box corner, 0 elsewhere.
    var ox = 0, oy = 0, lx, ly;
    var k, n, x, y, w, h, r, layer, picture, canvas, dst, quarter = Math.PI / 2;
    // A frame drawn only where it changed is clipped there until its end.
    var regionClip = false;
    while (i < end) {
      switch (f[i]) {
        case 1: // frame: width height
          canvas = target.canvas;
          w = f[i + 1];
          h = f[i + 2];
          if (canvas.width !== w) canvas.width = w;
          if (canvas.height !== h) canvas.height = h;
          ctx.setTransform(1, 0, 0, 1, 0, 0);
          ctx.globalAlpha = 1;
          ctx.globalCompositeOperation = 'source-over';
          ctx.filter = 'none';
          ctx.fillStyle = '#000';
          ctx.fillRect(0, 0, w, h);
          ctx.lineJoin = 'miter';
          ctx.miterLimit = 10;
          ctx.lineCap = 'butt';
          D.textSettings(ctx);
          ctx.beginPath();
          i += 3;
          break;
        case 24: // frame of changed pixels: count (x0 y0 x1 y1)*; the canvas keeps the rest
          n = f[i + 1];
          ctx.setTransform(1, 0, 0, 1, 0, 0);
          ctx.globalAlpha = 1;
          ctx.globalCompositeOperation = 'source-over';
          ctx.filter = 'none';
          ctx.lineJoin = 'miter';
          ctx.miterLimit = 10;
          ctx.lineCap = 'butt';
          D.textSettings(ctx);
          ctx.save();
          regionClip = true;
          k = new Path2D();
          for (r = 0, x = i + 2; r < n; ++r, x += 4) k.rect(f[x], f[x + 1], f[x + 2] - f[x], f[x + 3] - f[x + 1]);
          ctx.clip(k);
          ctx.fillStyle = '#000';
          for (r = 0, x = i + 2; r < n; ++r, x += 4) ctx.fillRect(f[x], f[x + 1], f[x + 2] - f[x], f[x + 3] - f[x + 1]);
          ctx.beginPath();
          i += 2 + 4 * n;
          break;
        case 2: ctx.save(); i += 1; break;
        case 3: ctx.restore(); i += 1; break;
        case 4:
          ctx.setTransform(f[i + 1], f[i + 2], f[i + 3], f[i + 4], f[i + 5] - ox, f[i + 6] - oy);
          i += 7;
          break;
        case 5: // clip: a path of its own keeps the current path
          k = new Path2D();
          k.rect(f[i + 1], f[i + 2], f[i + 3], f[i + 4]);
          ctx.clip(k);
          i += 5;
          break;
        case 6: ctx.beginPath(); i += 1; break;
        case 7: ctx.moveTo(f[i + 1], f[i + 2]); i += 3; break;
        case 8: ctx.lineTo(f[i + 1], f[i + 2]); i += 3; break;
        case 9:
          ctx.bezierCurveTo(f[i + 1], f[i + 2], f[i + 3], f[i + 4], f[i + 5], f[i + 6]);
          i += 7;
          break;
        case 10: ctx.closePath(); i += 1; break;
        case 11: ctx.rect(f[i + 1], f[i + 2], f[i + 3], f[i + 4]); i += 5; break;
        case 12: // rounded rectangle: the same four arcs as the Cairo canvas
          x = f[i + 1]; y = f[i + 2]; w = f[i + 3]; h = f[i + 4]; r = f[i + 5];
          ctx.moveTo(x + w - r, y);
          ctx.arc(x + w - r, y + r, r, -quarter, 0);
          ctx.arc(x + w - r, y + h - r, r, 0, quarter);
          ctx.arc(x + r, y + h - r, r, quarter, 2 * quarter);
          ctx.arc(x + r, y + r, r, 2 * quarter, 3 * quarter);
          ctx.closePath();
          i += 6;
          break;
        case 13: // ellipse: four cubic quarter arcs, as the Cairo canvas draws it
          x = f[i + 1]; y = f[i + 2]; w = f[i + 3]; h = f[i + 4];
          k = 0.5522847498307936;
          ctx.moveTo(x + w, y);
          ctx.bezierCurveTo(x + w, y + k * h, x + k * w, y + h, x, y + h);
          ctx.bezierCurveTo(x - k * w, y + h, x - w, y + k * h, x - w, y);
          ctx.bezierCurveTo(x - w, y - k * h, x - k * w, y - h, x, y - h);
          ctx.bezierCurveTo(x + k * w, y - h, x + w, y - k * h, x + w, y);
          ctx.closePath();
          i += 5;
          break;
        case 14:
          i = D.paint(ctx, f, i + 1, false);
          ctx.fill();
          break;
        case 15:
          ctx.lineWidth = f[i + 1];
          i = D.paint(ctx, f, i + 2, true);
          ctx.stroke();
          break;
        case 16: // text: x y size bold align r g b a byteLength, then the bytes
          ctx.font = D.font(f[i + 3], f[i + 4] === 1);
          n = f[i + 5];
          ctx.textAlign = n === 1 ? 'center' : n === 2 ? 'right' : 'left';
          ctx.fillStyle = D.color(f[i + 6], f[i + 7], f[i + 8], f[i + 9]);
          n = f[i + 10];
          ctx.fillText(D.text((i + 11) * 8, n), f[i + 1], f[i + 2]);
          i += 11 + Math.floor(n / 8) + 1;
          break;
        case 17: // layer begin: depth box(x0 y0 x1 y1) clipCount (matrix x y w h)* matrix
          w = f[i + 4] - f[i + 2];
          h = f[i + 5] - f[i + 3];
          layer = D.layer(f[i + 1], w, h);
          layer.boxWidth = w;
          layer.boxHeight = h;
          ctx = layer.ctx;
          ctx.save();
          D.textSettings(ctx);
          ox = f[i + 2];
          oy = f[i + 3];
          offsets.push(ox, oy);
          // Nothing lands outside the box, so clearing the box clears the canvas for its next use.
          ctx.setTransform(1, 0, 0, 1, 0, 0);
          ctx.beginPath();
          ctx.rect(0, 0, w, h);
          ctx.clip();
          n = f[i + 6];
          i += 7;
          for (k = 0; k < n; ++k, i += 10) {
            ctx.setTransform(f[i], f[i + 1], f[i + 2], f[i + 3], f[i + 4] - ox, f[i + 5] - oy);
            ctx.beginPath();
            ctx.rect(f[i + 6], f[i + 7], f[i + 8], f[i + 9]);
            ctx.clip();
          }
          ctx.beginPath();
          ctx.setTransform(f[i], f[i + 1], f[i + 2], f[i + 3], f[i + 4] - ox, f[i + 5] - oy);
          i += 6;
          targets.push(ctx);
          break;
        case 18: // layer end: depth paint alpha drawn(x0 y0 x1 y1) area(x0 y0 x1 y1) keepId glow [r g b opacity rx ry strength inner]
          layer = D.layers[f[i + 1]];
          layer.ctx.restore();
          targets.pop();
          ctx = targets[targets.length - 1];
          lx = offsets[offsets.length - 2];
          ly = offsets[offsets.length - 1];
          offsets.length -= 2;
          ox = offsets[offsets.length - 2];
          oy = offsets[offsets.length - 1];
          x = f[i + 8]; y = f[i + 9]; w = f[i + 10] - x; h = f[i + 11] - y;
          k = f[i + 12];
          n = f[i + 13];
          if (f[i + 2] === 1 && w > 0 && h > 0) {
            if (n === 1) {
              D.glow(layer, x - lx, y - ly, w, h, f, i + 14);
              // The module may have grown its memory meanwhile: a fresh view of the commands.
              f = HEAPF64;
            }
            canvas = layer.canvas;
            if (k > 0) {
              // Kept for later frames that draw the same layer with the same glow.
              picture = D.newCanvas(w, h);
              picture.getContext('2d').drawImage(canvas, x - lx, y - ly, w, h, 0, 0, w, h);
              D.pictures[k] = picture;
            }
            ctx.save();
            ctx.setTransform(1, 0, 0, 1, 0, 0);
            ctx.globalAlpha = f[i + 3];
            ctx.drawImage(canvas, x - lx, y - ly, w, h, x - ox, y - oy, w, h);
            ctx.restore();
          }
          // Cleared for its next use: everything it drew lies in its box.
          layer.ctx.setTransform(1, 0, 0, 1, 0, 0);
          layer.ctx.clearRect(0, 0, layer.boxWidth, layer.boxHeight);
          i += n === 1 ? 22 : 14;
          break;
        case 19: // picture begin: id width height
          canvas = D.newCanvas(f[i + 2], f[i + 3]);
          D.pictures[f[i + 1]] = canvas;
          ctx = canvas.getContext('2d');
          D.textSettings(ctx);
          targets.push(ctx);
          ox = oy = 0;
          offsets.push(0, 0);
          i += 4;
          break;
        case 20:
          targets.pop();
          ctx = targets[targets.length - 1];
          offsets.length -= 2;
          ox = offsets[offsets.length - 2];
          oy = offsets[offsets.length - 1];
          i += 1;
          break;
        case 21: // picture draw: id x y, in whole device pixels
          picture = D.pictures[f[i + 1]];
          if (picture) {
            ctx.save();
            ctx.setTransform(1, 0, 0, 1, -ox, -oy);
            ctx.drawImage(picture, f[i + 2], f[i + 3]);
            ctx.restore();
          }
          i += 4;
          break;
        case 22: // picture drop: id
          picture = D.pictures[f[i + 1]];
          if (picture) {
            // A zero-sized canvas hands its memory back at once.
            picture.width = 0;
            picture.height = 0;
            delete D.pictures[f[i + 1]];
          }
          i += 2;
          break;
        case 23: // kept glowing layer: id x y alpha
          picture = D.pictures[f[i + 1]];
          if (picture) {
            ctx.save();
            ctx.setTransform(1, 0, 0, 1, -ox, -oy);
            ctx.globalAlpha = f[i + 4];
            ctx.drawImage(picture, f[i + 2], f[i + 3]);
            ctx.restore();
          }
          i += 5;
          break;
        case 25: // pooled canvas resize: slot width height
          D.pooled(f[i + 1], f[i + 2], f[i + 3]);
          i += 4;
          break;
        default:
          throw new Error('canvas2d: unknown command ' + f[i] + ' at ' + (i - (commands >> 3)));
      }
    }
    if (regionClip) target.ctx.restore();
  }
});
