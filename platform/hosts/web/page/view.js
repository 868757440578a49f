// The picture: the largest 4:3 area of the stage in which every source pixel is the same
// whole number of device pixels wide, its 400 scan lines blended with their neighbours over
// one device row at most where they do not divide its height. Below 320 device pixels the
// picture is scaled down smoothly. The title page's text is scaled down to the stage's width.
'use strict';

const view = {
  source: document.createElement('canvas'),  // the refresh, 320x400
  rows: document.createElement('canvas'),    // columns and rows widened by whole factors
  context: trilu.canvas.getContext('2d'),
  hasPicture: false,
};
view.source.width = 320;
view.source.height = 400;
view.sourceContext = view.source.getContext('2d');
view.rowsContext = view.rows.getContext('2d');

// The picture's size in device pixels for a stage of w x h device pixels.
function pictureSize(w, h) {
  const fit = Math.min(w, Math.floor(h * 4 / 3));
  const width = fit >= 320 ? 320 * Math.floor(fit / 320) : Math.max(1, fit);
  return {width, height: Math.max(1, Math.round(width * 3 / 4))};
}

function layout() {
  const dpr = window.devicePixelRatio || 1;
  const box = trilu.stage.getBoundingClientRect();
  const w = Math.round(box.width * dpr), h = Math.round(box.height * dpr);
  const {width, height} = pictureSize(w, h);
  const c = trilu.canvas;
  if (c.width !== width || c.height !== height) {
    c.width = width;
    c.height = height;
    view.rows.width = Math.max(320, width);
    view.rows.height = 400 * Math.max(1, Math.ceil(height / 400));
    if (view.hasPicture) scaleUp();
  }
  Object.assign(c.style, {
    width: `${width / dpr}px`,
    height: `${height / dpr}px`,
    left: `${Math.floor((w - width) / 2) / dpr}px`,
    top: `${Math.floor((h - height) / 2) / dpr}px`,
  });
  fitText();
}

function draw(rgba) {
  view.sourceContext.putImageData(new ImageData(rgba, 320, 400), 0, 0);
  view.hasPicture = true;
  scaleUp();
}

// Whole factors first, sharp; then the rows down to the picture's height, blended.
function scaleUp() {
  const {rows, rowsContext, context} = view;
  rowsContext.imageSmoothingEnabled = false;
  rowsContext.drawImage(view.source, 0, 0, rows.width, rows.height);
  const c = trilu.canvas;
  context.imageSmoothingEnabled = c.height !== rows.height || c.width < 320;
  context.imageSmoothingQuality = 'low';
  context.drawImage(rows, 0, 0, c.width, c.height);
}

// The text screen at its natural size, or smaller where the stage is narrower.
function fitText() {
  const t = trilu.text;
  if (t.hidden) return;
  t.style.fontSize = '';
  const room = trilu.stage.clientWidth, natural = t.scrollWidth;
  if (natural > room) {
    const size = parseFloat(getComputedStyle(t).fontSize);
    t.style.fontSize = `${Math.floor(size * room / natural * 99) / 100}px`;
  }
}

new ResizeObserver(layout).observe(trilu.stage);
addEventListener('resize', layout);  // a change of zoom or display scaling, too
