// A canvas drawn in its own units (its width and height attributes as written in
// the page) at the screen's pixel density, so lines stay sharp on dense screens.
export function sharpCanvas(canvas) {
  const width = Number(canvas.dataset.width ?? canvas.width);
  const height = Number(canvas.dataset.height ?? canvas.height);
  Object.assign(canvas.dataset, { width, height });
  const context = canvas.getContext('2d');
  const ratio = Math.max(1, Math.min(window.devicePixelRatio || 1, 3));
  canvas.width = width * ratio;
  canvas.height = height * ratio;
  context.setTransform(ratio, 0, 0, ratio, 0, 0);
  return { context, width, height };
}
