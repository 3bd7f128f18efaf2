// A page <script> (not part of the module): EscapeCanvas.loadFonts(baseUrl) loads the two
// DejaVu faces that platform/web/canvas2d.js draws text with, under the family name it asks for:
// subsets holding the game's characters (web/fonts/characters.txt), which the page's head
// preloads so that they arrive beside the module rather than after it.
//
// The host awaits the promise before the first frame, so the first picture already has
// the right letters; a face that fails to load rejects it, and text then falls back to
// an installed DejaVu Sans or the browser's sans-serif.
(function () {
  'use strict';
  var family = 'Escape DejaVu Sans';
  var faces = [
    { file: 'DejaVuSans.woff2', weight: 'normal' },
    { file: 'DejaVuSans-Bold.woff2', weight: 'bold' }
  ];

  function loadFonts(baseUrl) {
    var base = String(baseUrl === undefined ? '.' : baseUrl).replace(/\/+$/, '');
    var loads = [];
    for (var i = 0; i < faces.length; ++i) {
      var face = new FontFace(family, 'url("' + base + '/' + faces[i].file + '") format("woff2")',
                              { weight: faces[i].weight, style: 'normal' });
      loads.push(face.load().then(function (loaded) {
        document.fonts.add(loaded);
        return loaded;
      }));
    }
    return Promise.all(loads);
  }

  window.EscapeCanvas = { family: family, loadFonts: loadFonts };
})();
