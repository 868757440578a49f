// The picture: the largest 4:3 area of the stage in which every source pixel is the same
// whole number of device pixels wide, its 400 scan lines blended with their neighbours over
// one device row at most where they do not divide its height. Below 320 device pixels the
// picture is scaled down smoothly. The title page's text is scaled down to the stage's width.
'use strict';

const view = {
  source: document.createElement('canvas'),  // the refresh, 320x400
  context: trilu.canvas.getContext('2d'),
  hasPicture: false,
};
view.source.width = 320;
view.source.height = 400;
view.sourceContext = view.source.getContext('2d');

// The picture's size in device pixels for a stage of w x h device pixels.
function pictureSize(w, h) {
  const fit = Math.min(w, Math.floor(h * 4 / 3));
  const width = fit >= 320 ? 320 * Math.floor(fit / 320) : Math.max(1, fit);
  return {width, height: Math.max(1, Math.round(width * 3 / 4))};
}

// The canvas holds the picture widened by whole factors, sharp: its columns at their shown
// width, its rows at the next whole multiple of 400 at or above the shown height; the
// browser blends the rows down to that height as it shows the canvas.
function layout() {
  const dpr = window.devicePixelRatio || 1;
  const box = trilu.stage.getBoundingClientRect();
  const w = Math.round(box.width * dpr), h = Math.round(box.height * dpr);
  const {width, height} = pictureSize(w, h);
  const c = trilu.canvas;
  const columns = Math.max(320, width), rows = 400 * Math.max(1, Math.ceil(height / 400));
  if (c.width !== columns || c.height !== rows) {
    c.width = columns;
    c.height = rows;
    if (view.hasPicture) scaleUp();
  }
  Object.assign(c.style, {
    width: `${width / dpr}px`,
    height: `${height / dpr}px`,
    left: `${onDevicePixel(box.left, (w - width) / 2, dpr)}px`,
    top: `${onDevicePixel(box.top, (h - height) / 2, dpr)}px`,
  });
  fitText();
}

// An offset in the stage (CSS pixels) near `offset` device pixels at which the picture starts
// on a whole device pixel of the page.
function onDevicePixel(stageStart, offset, dpr) {
  return (Math.round(stageStart * dpr + offset) - stageStart * dpr) / dpr;
}

function draw(rgba) {
  view.sourceContext.putImageData(new ImageData(rgba, 320, 400), 0, 0);
  view.hasPicture = true;
  scaleUp();
}

function scaleUp() {
  const c = trilu.canvas;
  view.context.imageSmoothingEnabled = false;
  view.context.drawImage(view.source, 0, 0, c.width, c.height);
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

// The stage's size in device pixels changes with the window, the zoom and the display scaling.
new ResizeObserver(layout).observe(trilu.stage, {box: 'device-pixel-content-box'});
