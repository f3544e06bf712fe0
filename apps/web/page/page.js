// The page side of the browser backend: canvas drawing, Web Audio, input and page life
// events (the stored records are storage.js, one game per browser tabs.js). The game module
// (foundry.js) calls foundryPage.*; the page calls the
// module's exported _web_* functions.
'use strict';

const foundryPage = (() => {
  const canvas = document.getElementById('game');
  // The WebGL painter (gl.js) where the browser has a GPU for it, else the 2D canvas; the
  // address can force either (?renderer=webgl, which takes a software rasteriser too, or 2d).
  const asked = new URLSearchParams(location.search).get('renderer');
  const painter = asked === '2d' ? null : makeGlPainter(canvas, { forced: asked === 'webgl' });
  if (asked === 'webgl' && !painter) console.warn('renderer: no WebGL 2 here; drawing on the 2D canvas');
  // On the 2D canvas the world behind the head-up display is drawn on a canvas of its own
  // beneath the page's, at about kWorldScale pixels per CSS pixel: blending fewer pixels is
  // most of a frame there. Text, the display and the screens stay sharp on the page's canvas,
  // clear where the world shows through.
  const kWorldScale = 1.3;
  const world = painter ? null : worldLayer();
  const top = painter ? null : canvas.getContext('2d', { alpha: !!world });
  let ctx = top; // the 2D context being drawn on
  let layer = canvas; // and its canvas

  function worldLayer() {
    if ((window.devicePixelRatio || 1) <= kWorldScale) return null;
    const c = document.createElement('canvas');
    c.id = 'world';
    c.setAttribute('aria-hidden', 'true');
    canvas.parentNode.insertBefore(c, canvas);
    return { canvas: c, ctx: c.getContext('2d', { alpha: false }), k: 1 };
  }
  const decoder = new TextDecoder();
  const kFont = 'Foundry Sans';
  const kWords = 14; // one draw record, see WebCanvas::Record
  let scale = 1;
  let frame = 0;
  let heap = null; // the views of the module's memory, renewed when it grows
  let f32 = null, u32 = null;

  // ------------------------------------------------------------------ size

  function frameSize() {
    const dpr = window.devicePixelRatio || 1;
    const cw = Math.max(1, canvas.clientWidth), ch = Math.max(1, canvas.clientHeight);
    const w = Math.max(1, Math.round(cw * dpr)), h = Math.max(1, Math.round(ch * dpr));
    if (canvas.width !== w || canvas.height !== h) {
      // A new size resets the context: its font, transform and alpha are the defaults again.
      canvas.width = w;
      canvas.height = h;
      lastFont = '';
      straight = true;
      alphaNow = 1;
    }
    if (world) {
      const ww = Math.max(1, Math.round(cw * Math.min(dpr, kWorldScale)));
      world.k = ww / w;
      const wh = Math.max(1, Math.round(h * world.k));
      if (world.canvas.width !== ww || world.canvas.height !== wh) {
        world.canvas.width = ww;
        world.canvas.height = wh;
      }
    }
    scale = w / cw;
    return { width: w, height: h, scale, safe: safeInsets() };
  }

  // The notch and the home bar (env(safe-area-inset-*), on a probe's padding), pixels.
  const safeProbe = document.getElementById('safe-area');
  function safeInsets(k = scale) {
    if (!safeProbe) return { top: 0, bottom: 0, left: 0, right: 0 };
    const style = getComputedStyle(safeProbe);
    const px = v => (parseFloat(v) || 0) * k;
    return { top: px(style.paddingTop), bottom: px(style.paddingBottom), left: px(style.paddingLeft), right: px(style.paddingRight) };
  }

  // A phone held sideways, where the game's column would be too small to play (the layout's
  // measure, web_ask_upright), is covered by #turn asking to turn it upright. Only the picture
  // is covered: the game runs on beneath it as in view. A window worked by a mouse is not asked.
  const turnCover = document.getElementById('turn');
  const coarse = window.matchMedia ? window.matchMedia('(pointer: coarse)') : null;
  function checkTurn() {
    if (!turnCover || typeof Module === 'undefined' || !Module._web_ask_upright) return;
    const dpr = window.devicePixelRatio || 1;
    const cw = Math.max(1, canvas.clientWidth), ch = Math.max(1, canvas.clientHeight);
    const w = Math.max(1, Math.round(cw * dpr)), h = Math.max(1, Math.round(ch * dpr));
    const s = safeInsets(w / cw);
    const ask = !!(coarse && coarse.matches) &&
      Module._web_ask_upright(w, h, w / cw, s.top, s.bottom, s.left, s.right) === 1;
    if (turnCover.hidden === ask) turnCover.hidden = !ask;
  }
  function watchTurn() {
    window.addEventListener('resize', checkTurn);
    window.addEventListener('orientationchange', checkTurn);
    if (screen.orientation) screen.orientation.addEventListener('change', checkTurn);
    if (coarse && coarse.addEventListener) coarse.addEventListener('change', checkTurn);
    if (window.ResizeObserver) new ResizeObserver(checkTurn).observe(canvas);
    checkTurn();
  }

  // ------------------------------------------------------------------ sprites

  // id -> { path, image, state: 'loading' | 'ready' | 'missing', sizes: Map }
  const sprites = [];

  function nameSprite(id, path) {
    const s = { path, image: null, state: 'loading', sizes: new Map() };
    sprites[id] = s;
    let bytes;
    try {
      bytes = Module.FS.readFile('/assets/sprites/' + path + '.svg');
    } catch (e) {
      s.state = 'missing';
      console.warn(`renderer: no sprite "${path}"`);
      return;
    }
    const image = new Image();
    image.onload = () => { s.image = image; s.state = 'ready'; };
    image.onerror = () => { s.state = 'missing'; console.warn(`renderer: cannot rasterise "${path}"`); };
    image.src = URL.createObjectURL(new Blob([bytes], { type: 'image/svg+xml' }));
  }

  // A surface for a raster, and the raster once drawn. For the 2D canvas a raster is drawn on an
  // OffscreenCanvas and kept as an ImageBitmap: a canvas given to drawImage is snapshotted at
  // every call, and its pending drawing flushed at the end of every frame's task, which for
  // hundreds of sprites a frame cost more than the drawing. WebGL keeps canvases (an
  // ImageBitmap's alpha reaches a texture as the browser likes).
  const offscreen = !painter && typeof OffscreenCanvas === 'function';
  function surface(w, h) {
    const c = offscreen ? new OffscreenCanvas(w, h) : document.createElement('canvas');
    c.width = w;
    c.height = h;
    return c;
  }
  const fixed = c => (offscreen ? c.transferToImageBitmap() : c);
  const kept = c => rasterOf(fixed(c));

  // The sprite drawn once at w x h (keeping its aspect, as the desktop does), mirrored or not,
  // tinted or not; kept for later frames (see rasterOf).
  function raster(s, w, h, flip, tint) {
    const rgb = tint >>> 8;
    // A number for the plain rasters (the WebGL painter looks thousands up a frame), else text.
    const key = rgb === 0xffffff ? (w * 8192 + h) * 2 + (flip ? 1 : 0) : `${w}x${h}${flip ? 'f' : ''}:${rgb}`;
    let c = s.sizes.get(key);
    if (c) {
      c.used = frame;
      return c;
    }
    if (rgb !== 0xffffff) {
      const plain = raster(s, w, h, flip, 0xffffffff);
      c = tinted(plain, rgb);
    } else {
      const iw = s.image.naturalWidth || w, ih = s.image.naturalHeight || h;
      const k = Math.min(w / iw, h / ih);
      const r = surface(Math.max(1, Math.ceil(iw * k)), Math.max(1, Math.ceil(ih * k)));
      const g = r.getContext('2d');
      if (flip) {
        g.translate(r.width, 0);
        g.scale(-1, 1);
      }
      g.drawImage(s.image, 0, 0, r.width, r.height);
      c = kept(r);
    }
    c.used = frame;
    s.sizes.set(key, c);
    return c;
  }

  // The colours multiplied by the tint, the alpha kept.
  function tinted(plain, rgb) {
    const c = surface(plain.w, plain.h);
    const g = c.getContext('2d');
    g.drawImage(plain.image, 0, 0);
    g.globalCompositeOperation = 'multiply';
    g.fillStyle = '#' + rgb.toString(16).padStart(6, '0');
    g.fillRect(0, 0, c.width, c.height);
    g.globalCompositeOperation = 'destination-in';
    g.drawImage(plain.image, 0, 0);
    return kept(c);
  }

  function colour(tint) {
    return `rgba(${tint >>> 24},${(tint >>> 16) & 255},${(tint >>> 8) & 255},${(tint & 255) / 255})`;
  }

  // The screen's transform and alpha are set only when they change: each setting is one more
  // operation for the canvas to record and replay, and most things drawn need neither.
  let straight = true, alphaNow = 1;
  function identity(g) {
    if (g !== ctx) return g.setTransform(1, 0, 0, 1, 0, 0);
    if (straight) return;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    straight = true;
  }
  function transform(g, a, b, c, d, e, f) {
    g.setTransform(a, b, c, d, e, f);
    if (g === ctx) straight = false;
  }
  // restore() takes back the font, transform and alpha saved before: set them anew next time.
  function forgetState() {
    lastFont = '';
    straight = false;
    alphaNow = -1;
  }
  function alpha(g, value) {
    if (g !== ctx) {
      g.globalAlpha = value;
    } else if (alphaNow !== value) {
      ctx.globalAlpha = value;
      alphaNow = value;
    }
  }

  function missingBox(g, o) {
    const x = f32[o + 2], y = f32[o + 3], w = f32[o + 4], h = f32[o + 5];
    identity(g);
    alpha(g, 1);
    g.strokeStyle = 'rgba(255,0,200,0.8)';
    g.lineWidth = 1;
    g.strokeRect(x - w / 2, y - h / 2, w, h);
  }

  // The art keeps its own aspect when rasterised; a box of another shape (a bar that
  // stretches with the window) gets it stretched to the box.
  function ownSize(c, w, h) {
    return Math.abs(c.w - w) <= 1 && Math.abs(c.h - h) <= 1;
  }

  // A raster's side for a record's size: whole pixels, 1 to 4096.
  const rasterSide = v => Math.min(4096, Math.max(1, Math.round(v)));

  // The sprite of record o when it draws anything (loaded, a size, some fill and some alpha).
  function readySprite(o) {
    const s = sprites[u32[o + 10]];
    if (!s || s.state !== 'ready' || f32[o + 7] <= 0 || f32[o + 4] < 0.5 || f32[o + 5] < 0.5) return null;
    return (u32[o + 8] & 255) === 0 ? null : s;
  }

  // A sprite record at offset o, drawn on the 2D context g, or on the screen when g is null.
  function drawSprite(g, o) {
    if (!g && painter) return glSprite(o);
    g = g || ctx;
    const fill = f32[o + 7], w = f32[o + 4], h = f32[o + 5];
    if (fill <= 0 || w < 0.5 || h < 0.5) return;
    const s = sprites[u32[o + 10]];
    if (!s || s.state === 'loading') return;
    if (s.state === 'missing') return painter && g === ctx ? null : missingBox(g, o);
    const tint = u32[o + 8], opacity = (tint & 255) / 255;
    if (opacity <= 0) return;
    const x = f32[o + 2], y = f32[o + 3], angle = f32[o + 6], flip = (u32[o + 1] & 4) !== 0;
    const tw = rasterSide(w), th = rasterSide(h);
    const turned = angle !== 0;
    const c = raster(s, tw, th, flip && !turned, tint);
    alpha(g, opacity);
    if (!turned && fill >= 1 && ownSize(c, tw, th)) {
      identity(g);
      g.drawImage(c.image, Math.round(x - c.w / 2), Math.round(y - c.h / 2));
    } else {
      const a = angle * Math.PI / 180;
      transform(g, Math.cos(a), Math.sin(a), -Math.sin(a), Math.cos(a), x, y);
      if (flip && turned) g.scale(-1, 1);
      const sw = Math.max(1, Math.round(c.w * fill));
      g.drawImage(c.image, 0, 0, sw, c.h, -w / 2, -h / 2, w * fill, h);
    }
    if (g !== ctx) g.globalAlpha = 1;
  }

  const glSprite = o => glSpriteAt(o, f32[o + 2], f32[o + 3], f32[o + 6]);

  // A sprite record at offset o drawn centred on (x, y), turned by angle degrees.
  function glSpriteAt(o, x, y, angle) {
    const s = readySprite(o);
    if (!s) return;
    const fill = f32[o + 7], w = f32[o + 4], h = f32[o + 5], tint = u32[o + 8];
    const flip = (u32[o + 1] & 4) !== 0;
    const tw = rasterSide(w), th = rasterSide(h);
    const c = raster(s, tw, th, flip && angle === 0, 0xffffffff);
    glQuad(c, x, y, w, h, angle, fill, flip, tint, tw, th);
  }

  // Raster c of a tw x th sprite centred on (x, y) at w x h, turned by angle degrees.
  function glQuad(c, x, y, w, h, angle, fill, flip, tint, tw, th) {
    if (angle === 0 && fill >= 1 && ownSize(c, tw, th)) {
      const left = Math.round(x - c.w / 2), top = Math.round(y - c.h / 2);
      painter.quad(c, left + c.w / 2, top + c.h / 2, c.w, c.h, 0, 1, false, tint);
      return;
    }
    const a = angle * Math.PI / 180, dx = -w / 2 + w * fill / 2;
    painter.quad(c, x + Math.cos(a) * dx, y + Math.sin(a) * dx, w * fill, h, a, fill, flip && angle !== 0, tint);
  }

  // A character's part kept for WebGL: what glSpriteAt reads of its record, its place about the
  // picture's centre, and its rasters once found (straight, and turned when mirrored).
  function glPart(o, pw, ph) {
    const s = readySprite(o);
    if (!s) return null;
    const fill = f32[o + 7], w = f32[o + 4], h = f32[o + 5], tint = u32[o + 8];
    const tw = rasterSide(w), th = rasterSide(h);
    // A turned part of an upright picture: glQuad's placement about the part's centre, kept.
    const angle = f32[o + 6], rad = angle * Math.PI / 180, shift = -w / 2 + w * fill / 2;
    return { s, fill, w, h, tint, tw, th, flip: (u32[o + 1] & 4) !== 0, dx: f32[o + 2] - pw / 2, dy: f32[o + 3] - ph / 2,
      angle, straight: null, turned: null, plain: false, rad, qx: Math.cos(rad) * shift, qy: Math.sin(rad) * shift };
  }

  function drawGlPart(p, x, y, angle) {
    let c;
    if (angle === 0) {
      if (!p.straight) {
        p.straight = raster(p.s, p.tw, p.th, p.flip, 0xffffffff);
        p.plain = p.fill >= 1 && ownSize(p.straight, p.tw, p.th);
      }
      c = p.straight;
    } else {
      c = p.turned || (p.turned = raster(p.s, p.tw, p.th, false, 0xffffffff));
    }
    c.used = frame;
    glQuad(c, x, y, p.w, p.h, angle, p.fill, p.flip, p.tint, p.tw, p.th);
  }

  // ------------------------------------------------------------------ text, rects, rings

  // Rings as white rasters for WebGL, tinted when drawn; dropped when unused.
  const glRasters = new Map();
  function glRaster(key, make) {
    let c = glRasters.get(key);
    if (!c) {
      c = make();
      glRasters.set(key, c);
    }
    c.used = frame;
    return c;
  }

  // Lines keep to the side the text is aligned to, as the desktop wraps them.
  const fontNames = [];
  const fontName = px => fontNames[px] || (fontNames[px] = `${px}px "${kFont}", "DejaVu Sans", sans-serif`);
  function glText(o, text, px) {
    painter.text(text.split('\n'), fontName(px), px, Math.round(px * 1.17), u32[o + 1] & 3,
      f32[o + 2], f32[o + 3], f32[o + 4], f32[o + 6] * Math.PI / 180, u32[o + 8]);
  }

  function glRing(o, rx, ry, line) {
    const c = glRaster(`r${Math.round(rx)}x${Math.round(ry)}x${Math.round(line * 4)}`, () => {
      const r = document.createElement('canvas');
      r.width = Math.ceil(rx * 2) + 2;
      r.height = Math.ceil(ry * 2) + 2;
      const g = r.getContext('2d');
      g.strokeStyle = '#fff';
      g.lineWidth = line;
      g.beginPath();
      g.ellipse(r.width / 2, r.height / 2, rx - line / 2, ry - line / 2, 0, 0, Math.PI * 2);
      g.stroke();
      return rasterOf(r);
    });
    painter.quad(c, f32[o + 2], f32[o + 3], c.w, c.h, 0, 1, false, u32[o + 8]);
  }

  let lastFont = '';
  function drawText(o) {
    const px = Math.min(400, Math.round(f32[o + 9]));
    const len = u32[o + 11];
    if (px < 4 || len === 0) return;
    const text = decoder.decode(heap.subarray(u32[o + 10], u32[o + 10] + len));
    if (painter) return glText(o, text, px);
    const x = f32[o + 2], y = f32[o + 3], w = f32[o + 4], angle = f32[o + 6];
    const align = u32[o + 1] & 3;
    const font = fontName(px);
    if (font !== lastFont) {
      ctx.font = font;
      lastFont = font;
    }
    alpha(ctx, 1);
    ctx.fillStyle = colour(u32[o + 8]);
    ctx.textBaseline = 'middle';
    let left = 0;
    if (align === 0) {
      ctx.textAlign = 'left';
      left = -w / 2;
    } else if (align === 2) {
      ctx.textAlign = 'right';
      left = w / 2;
    } else {
      ctx.textAlign = 'center';
    }
    const a = angle * Math.PI / 180;
    transform(ctx, Math.cos(a), Math.sin(a), -Math.sin(a), Math.cos(a), x, y);
    const lines = text.split('\n'), lh = Math.round(px * 1.17);
    for (let i = 0; i < lines.length; ++i)
      ctx.fillText(lines[i], left, (i - (lines.length - 1) / 2) * lh);
  }

  function drawRect(o) {
    if (painter) {
      const w = f32[o + 4] * f32[o + 7];
      return painter.rect(f32[o + 2] - f32[o + 4] / 2 + w / 2, f32[o + 3], w, f32[o + 5], u32[o + 8]);
    }
    identity(ctx);
    alpha(ctx, 1);
    ctx.fillStyle = colour(u32[o + 8]);
    const x = f32[o + 2], y = f32[o + 3], w = f32[o + 4], h = f32[o + 5];
    ctx.fillRect(x - w / 2, y - h / 2, w * f32[o + 7], h);
  }

  function drawRing(o) {
    const rx = f32[o + 4] / 2, ry = f32[o + 5] / 2;
    let line = f32[o + 9];
    if (rx < 0.5 || ry < 0.5 || line <= 0) return;
    line = Math.min(line, rx, ry);
    if (painter) return glRing(o, rx, ry, line);
    identity(ctx);
    alpha(ctx, 1);
    ctx.strokeStyle = colour(u32[o + 8]);
    ctx.lineWidth = line;
    ctx.beginPath();
    ctx.ellipse(f32[o + 2], f32[o + 3], rx - line / 2, ry - line / 2, 0, 0, Math.PI * 2);
    ctx.stroke();
  }

  // ------------------------------------------------------------------ characters

  const pictures = []; // picture number -> its composed canvas, cropped, and where it sat

  function partsReady(o, n) {
    for (let i = 1; i <= n; ++i) {
      const s = sprites[u32[o + i * kWords + 10]];
      if (!s || s.state === 'loading') return false;
    }
    return true;
  }

  // The smallest box holding every pixel that is not fully clear, or null (none, or unreadable).
  function covered(g, w, h) {
    let data;
    try {
      data = g.getImageData(0, 0, w, h).data;
    } catch (e) {
      return null;
    }
    let x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (let y = 0; y < h; ++y)
      for (let x = 0, p = y * w * 4 + 3; x < w; ++x, p += 4)
        if (data[p] !== 0) {
          if (x < x0) x0 = x;
          if (x > x1) x1 = x;
          if (y < y0) y0 = y;
          y1 = y;
        }
    return x1 < 0 ? null : { x: x0, y: y0, w: x1 - x0 + 1, h: y1 - y0 + 1 };
  }

  // A character's parts drawn into one canvas, cropped to the pixels they cover: most of the
  // picture's box is clear, and the canvas pays for every pixel it copies.
  function compose(o, n) {
    const fullW = Math.max(1, u32[o + 12]), fullH = Math.max(1, u32[o + 13]);
    const full = surface(fullW, fullH);
    const g = full.getContext('2d', { willReadFrequently: true });
    for (let i = 1; i <= n; ++i) drawSprite(g, o + i * kWords);
    const box = covered(g, fullW, fullH);
    if (!box || (box.w === fullW && box.h === fullH))
      return { image: fixed(full), w: fullW, h: fullH, left: 0, top: 0, fullW, fullH };
    const c = surface(box.w, box.h);
    c.getContext('2d').drawImage(full, -box.x, -box.y);
    return { image: fixed(c), w: box.w, h: box.h, left: box.x, top: box.y, fullW, fullH };
  }

  // Parts drawn one by one about the picture's centre, while their sprites load.
  function drawParts(o, n) {
    const pw = u32[o + 12], ph = u32[o + 13], x = f32[o + 2], y = f32[o + 3];
    const a = f32[o + 6] * Math.PI / 180, ca = Math.cos(a), sa = Math.sin(a);
    for (let i = 1; i <= n; ++i) {
      const p = o + i * kWords;
      const dx = f32[p + 2] - pw / 2, dy = f32[p + 3] - ph / 2;
      const px = f32[p + 2], py = f32[p + 3], pa = f32[p + 6];
      f32[p + 2] = x + ca * dx - sa * dy;
      f32[p + 3] = y + sa * dx + ca * dy;
      f32[p + 6] = pa + f32[o + 6];
      drawSprite(null, p);
      f32[p + 2] = px;
      f32[p + 3] = py;
      f32[p + 6] = pa;
    }
  }

  // A character's parts on WebGL, each placed about the picture's centre (as drawParts does, at
  // the record's float precision, without writing the records).
  function glParts(o, n) {
    const pw = u32[o + 12], ph = u32[o + 13], x = f32[o + 2], y = f32[o + 3], turn = f32[o + 6];
    const a = turn * Math.PI / 180, ca = Math.cos(a), sa = Math.sin(a);
    for (let i = 1; i <= n; ++i) {
      const p = o + i * kWords, dx = f32[p + 2] - pw / 2, dy = f32[p + 3] - ph / 2;
      glSpriteAt(p, Math.fround(x + ca * dx - sa * dy), Math.fround(y + sa * dx + ca * dy), Math.fround(f32[p + 6] + turn));
    }
  }

  // The same from the parts kept when the picture was first drawn with its sprites loaded.
  function glKeptParts(o, parts) {
    const x = f32[o + 2], y = f32[o + 3], turn = f32[o + 6];
    const a = turn * Math.PI / 180, ca = Math.cos(a), sa = Math.sin(a);
    for (let i = 0; i < parts.length; ++i) {
      const p = parts[i];
      if (turn === 0 && p.angle === 0 && p.plain) {
        // Most parts of most walkers: a raster at its own size at whole pixels, as glQuad puts it.
        const c = p.straight;
        c.used = frame;
        painter.sprite(c, Math.round(Math.fround(x + p.dx) - c.w / 2), Math.round(Math.fround(y + p.dy) - c.h / 2), p.tint);
        continue;
      }
      if (turn === 0 && p.angle !== 0) {
        // A limb in a walking pose: turned by its own angle alone.
        const c = p.turned || (p.turned = raster(p.s, p.tw, p.th, false, 0xffffffff));
        c.used = frame;
        painter.quad(c, Math.fround(x + p.dx) + p.qx, Math.fround(y + p.dy) + p.qy, p.w * p.fill, p.h, p.rad, p.fill, p.flip, p.tint);
        continue;
      }
      drawGlPart(p, Math.fround(x + ca * p.dx - sa * p.dy), Math.fround(y + sa * p.dx + ca * p.dy), Math.fround(p.angle + turn));
    }
  }

  // Keeps a picture's parts on WebGL once its sprites are loaded and tells the game, which then
  // sends the picture's record alone: most of a frame's records are parts of walkers.
  function glPicture(o, n, id, composedAt) {
    let parts = pictures[id];
    if (!parts && n > 0 && partsReady(o, n)) {
      const pw = u32[o + 12], ph = u32[o + 13];
      parts = pictures[id] = [];
      for (let i = 1; i <= n; ++i) {
        const p = glPart(o + i * kWords, pw, ph);
        if (p) parts.push(p);
      }
      heap[composedAt + id] = 1;
    }
    if (parts) glKeptParts(o, parts);
    else glParts(o, n);
  }

  // Returns the part records that followed it. WebGL draws a character's parts themselves, every
  // frame, from the parts it kept (glPicture): a GPU blends the few more quads for nothing, and
  // the atlas then holds each part once per size instead of every look in every pose, which
  // with hundreds of walkers is more than its pages hold.
  function drawPicture(o, composedAt) {
    const id = u32[o + 10], n = u32[o + 11];
    if (painter) {
      glPicture(o, n, id, composedAt);
      return n;
    }
    let c = pictures[id];
    if (!c && n > 0) {
      if (!partsReady(o, n)) {
        drawParts(o, n);
        return n;
      }
      c = pictures[id] = compose(o, n);
      heap[composedAt + id] = 1;
    }
    if (!c) return n;
    const x = f32[o + 2], y = f32[o + 3], angle = f32[o + 6];
    const sx = f32[o + 4] / c.fullW, sy = f32[o + 5] / c.fullH;
    alpha(ctx, 1);
    if (angle === 0 && Math.abs(f32[o + 4] - c.fullW) < 1 && Math.abs(f32[o + 5] - c.fullH) < 1) {
      identity(ctx);
      ctx.drawImage(c.image, Math.round(x - c.fullW / 2) + c.left, Math.round(y - c.fullH / 2) + c.top);
    } else {
      const a = angle * Math.PI / 180;
      transform(ctx, Math.cos(a), Math.sin(a), -Math.sin(a), Math.cos(a), x, y);
      ctx.drawImage(c.image, -f32[o + 4] / 2 + c.left * sx, -f32[o + 5] / 2 + c.top * sy, c.w * sx, c.h * sy);
    }
    return n;
  }

  function dropPicture(id) {
    pictures[id] = undefined;
  }

  // Sprite sizes not drawn for a while go, so zooming does not pile them up.
  function evictRasters() {
    for (const s of sprites) {
      if (!s) continue;
      for (const [key, c] of s.sizes) {
        if (frame - c.used <= 120) continue;
        if (painter) painter.forget(c);
        s.sizes.delete(key);
      }
    }
    for (const [key, c] of glRasters) {
      if (frame - c.used <= 120) continue;
      painter.forget(c);
      glRasters.delete(key);
    }
  }

  // ------------------------------------------------------------------ the world behind

  // The sprites that open the list (the world behind the walkers) stay the same from frame to
  // frame unless the camera or the scene moves. Once the same for two frames in a row they are
  // drawn into a canvas of the screen's size, which later frames copy in one go instead of
  // blending each large sprite over the whole screen again.
  const back = { words: null, width: 0, height: 0, clip: '', same: 0, canvas: null, image: null, drawn: false };

  function clearScreen(g) {
    g.setTransform(1, 0, 0, 1, 0, 0);
    g.globalAlpha = 1;
    g.fillStyle = '#12101a';
    g.fillRect(0, 0, layer.width, layer.height);
    if (g === ctx) {
      straight = true;
      alphaNow = 1;
    }
  }

  // Keeps the rasters of a copied sprite from being dropped as unused.
  function keepRaster(o) {
    const s = readySprite(o);
    if (!s) return;
    const flip = (u32[o + 1] & 4) !== 0 && f32[o + 6] === 0;
    raster(s, rasterSide(f32[o + 4]), rasterSide(f32[o + 5]), flip, u32[o + 8]);
  }

  function leadingSprites(count) {
    let n = 0;
    while (n < count && u32[n * kWords] === 0) ++n;
    return n;
  }

  function sameBack(words) {
    if (!back.words || back.words.length !== words || back.width !== layer.width || back.height !== layer.height)
      return false;
    for (let i = 0; i < words; ++i) if (back.words[i] !== u32[i]) return false;
    return true;
  }

  function loaded(n) {
    for (let i = 0; i < n; ++i) {
      const s = sprites[u32[i * kWords + 10]];
      if (s && s.state === 'loading') return false;
    }
    return true;
  }

  // Draws g's leading n sprites kept to the game's area (clip, or null for the whole canvas).
  function drawLeading(g, n, clip) {
    if (n === 0) return;
    if (clip) {
      g.save();
      identity(g);
      g.beginPath();
      g.rect(clip.x, clip.y, clip.w, clip.h);
      g.clip();
    }
    for (let i = 0; i < n; ++i) drawSprite(g, i * kWords);
    if (clip) {
      g.restore();
      if (g === ctx) forgetState();
    }
  }

  // Clears the screen and draws the world behind; returns the number of records drawn.
  function drawBack(count, clip) {
    const n = leadingSprites(count), words = n * kWords;
    const where = clip ? `${clip.x},${clip.y},${clip.w},${clip.h}` : '';
    if (sameBack(words) && back.clip === where) {
      ++back.same;
    } else {
      back.words = u32.slice(0, words);
      back.width = layer.width;
      back.height = layer.height;
      back.clip = where;
      back.same = 0;
      back.drawn = false;
    }
    if (back.same < 1 || n === 0 || !loaded(n)) {
      clearScreen(ctx);
      drawLeading(ctx, n, clip);
      return n;
    }
    if (!back.drawn) {
      if (!back.canvas) back.canvas = surface(layer.width, layer.height);
      back.canvas.width = layer.width;
      back.canvas.height = layer.height;
      const g = back.canvas.getContext('2d', { alpha: false });
      clearScreen(g);
      drawLeading(g, n, clip);
      back.image = fixed(back.canvas);
      back.drawn = true;
    }
    for (let i = 0; i < n; ++i) keepRaster(i * kWords);
    identity(ctx);
    alpha(ctx, 1);
    ctx.drawImage(back.image, 0, 0);
    return n;
  }

  // ------------------------------------------------------------------ the frame

  // The game's area in whole pixels (as the desktop rounds it), or null when it is the canvas.
  function areaClip(area) {
    const r = { x: Math.trunc(area[0]), y: Math.trunc(area[1]), w: Math.round(area[2]), h: Math.round(area[3]) };
    return r.w < layer.width || r.h < layer.height ? r : null;
  }

  function setClip(r) {
    if (painter) return painter.clip(r);
    if (!r) {
      ctx.restore();
      forgetState();
      return;
    }
    ctx.save();
    identity(ctx);
    ctx.beginPath();
    ctx.rect(r.x, r.y, r.w, r.h);
    ctx.clip();
  }

  // Records [from, to) drawn; those before sceneCount are kept to clip (or the whole canvas).
  function drawRecords(from, to, sceneCount, clip, composedAt) {
    let clipped = false;
    if (clip && sceneCount > from) {
      setClip(clip);
      clipped = true;
    }
    for (let i = from; i < to; ++i) {
      if (clipped && i >= sceneCount) {
        setClip(null);
        clipped = false;
      }
      const o = i * kWords;
      switch (u32[o]) {
        case 0: drawSprite(null, o); break;
        case 1: drawText(o); break;
        case 2: drawRect(o); break;
        case 3: i += drawPicture(o, composedAt); break;
        case 4: drawRing(o); break;
      }
    }
    if (clipped) setClip(null);
  }

  // The world's records: those of the scene before its first text or head-up display record
  // (what follows is drawn above them, so the order holds across the two canvases).
  function worldRecords(count, sceneCount) {
    let i = 0;
    while (i < Math.min(count, sceneCount)) {
      const o = i * kWords;
      if (u32[o] === 1 || (u32[o + 1] & 8) !== 0) break;
      i += u32[o] === 3 ? u32[o + 11] + 1 : 1;
    }
    return Math.min(i, count);
  }

  // Records [0, n) scaled by k in place, for the world's canvas (a picture's parts with it).
  function scaleRecords(n, k) {
    for (let i = 0; i < n; ++i) {
      const o = i * kWords;
      for (let w = 2; w <= 5; ++w) f32[o + w] *= k;
      if (u32[o] === 4) f32[o + 9] *= k;
      if (u32[o] !== 3) continue;
      u32[o + 12] = Math.max(1, Math.round(u32[o + 12] * k));
      u32[o + 13] = Math.max(1, Math.round(u32[o + 13] * k));
      for (let p = 1; p <= u32[o + 11]; ++p) for (let w = 2; w <= 5; ++w) f32[o + p * kWords + w] *= k;
      i += u32[o + 11];
    }
  }

  function onLayer(c, g) {
    layer = c;
    ctx = g;
    forgetState();
  }

  // The world at the world's scale beneath, then the rest on the page's canvas, cleared.
  function drawTwoLayers(count, sceneCount, area, composedAt) {
    const n = worldRecords(count, sceneCount), k = world.k;
    scaleRecords(n, k);
    onLayer(world.canvas, world.ctx);
    const worldClip = areaClip([area[0] * k, area[1] * k, area[2] * k, area[3] * k]);
    const i = drawBack(n, worldClip);
    drawRecords(i, n, n, worldClip, composedAt);
    onLayer(canvas, top);
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.clearRect(0, 0, canvas.width, canvas.height);
    forgetState();
    drawRecords(n, count, sceneCount, areaClip(area), composedAt);
  }

  // Records [0, sceneCount) are the scene's, kept to the game's area (x, y, w, h: pixels);
  // the bars beside it keep the clear colour, and the overlays after them cover the window.
  const paintMs = []; // the painter's milliseconds of each frame since the last look
  function draw(records, count, composedAt, sceneCount, area) {
    const start = performance.now();
    ++frame;
    heap = Module.HEAPU8;
    f32 = new Float32Array(heap.buffer, records, count * kWords);
    u32 = new Uint32Array(heap.buffer, records, count * kWords);
    if (painter) {
      painter.begin(canvas.width, canvas.height);
      drawRecords(0, count, sceneCount, areaClip(area), composedAt);
      painter.end();
    } else if (world) {
      drawTwoLayers(count, sceneCount, area, composedAt);
    } else {
      const clip = areaClip(area);
      const i = drawBack(Math.min(count, sceneCount), clip);
      drawRecords(i, count, sceneCount, clip, composedAt);
    }
    if (frame % 60 === 0) evictRasters();
    const now = performance.now();
    if (paintMs.length < 2000) paintMs.push(now - start);
    frameDrawn(now);
  }

  // ------------------------------------------------------------------ sound

  let audio = null;
  const clips = [];
  const voices = new Map();
  let nextVoice = 1;

  function decodeClip(c) {
    let bytes;
    try {
      bytes = Module.FS.readFile('/assets/' + c.file);
    } catch (e) {
      console.warn(`audio: cannot load "${c.file}": no such file`);
      return;
    }
    audio.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength))
      .then(b => { c.buffer = b; }, e => console.warn(`audio: cannot load "${c.file}": ${e}`));
  }

  // Browsers let a page sound only after a tap: the first one makes the audio context.
  function unlockAudio() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!audio && Context) {
      audio = new Context();
      for (const c of clips) if (c) decodeClip(c);
    }
    if (audio && audio.state === 'suspended' && !document.hidden) audio.resume();
  }

  function nameClip(id, file) {
    clips[id] = { file, buffer: null };
    if (audio) decodeClip(clips[id]);
  }

  function play(id, loop) {
    const c = clips[id];
    if (!audio || audio.state !== 'running' || !c || !c.buffer) return 0;
    const source = audio.createBufferSource();
    source.buffer = c.buffer;
    source.loop = loop;
    source.connect(audio.destination);
    source.start();
    const voice = nextVoice++;
    voices.set(voice, source);
    source.onended = () => voices.delete(voice);
    return voice;
  }

  function stop(voice) {
    const source = voices.get(voice);
    if (!source) return;
    source.onended = null;
    try { source.stop(); } catch (e) { /* already ended */ }
    voices.delete(voice);
  }

  function sounding(voice) {
    return voices.has(voice);
  }

  // ------------------------------------------------------------------ page

  // ------------------------------------------------------------------ save files

  function download(name, bytes) {
    try {
      const url = URL.createObjectURL(new Blob([bytes], { type: 'application/json' }));
      const a = document.createElement('a');
      a.href = url;
      a.download = name;
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(() => URL.revokeObjectURL(url), 10000);
      return null;
    } catch (e) {
      return `the browser did not take the download (${problem(e)})`;
    }
  }

  // The chosen file reaches the game at a later frame; a player who gives up sends nothing.
  function pickFile(maxBytes) {
    const input = document.createElement('input');
    input.type = 'file';
    input.accept = '.json,application/json';
    input.addEventListener('change', () => {
      const file = input.files && input.files[0];
      if (!file) return;
      // Larger than any save: only the start is read, which the game's reader refuses.
      file.slice(0, maxBytes + 1).arrayBuffer().then(buffer => {
        const bytes = new Uint8Array(buffer);
        const at = Module._malloc(Math.max(1, bytes.length));
        Module.HEAPU8.set(bytes, at);
        Module.ccall('web_import_file', null, ['string', 'number', 'number'], [file.name, at, bytes.length]);
        Module._free(at);
      }, e => console.warn(`import: cannot read ${file.name}: ${problem(e)}`));
    });
    try {
      input.click();
      return null;
    } catch (e) {
      return `the browser did not open its file picker (${problem(e)})`;
    }
  }

  function openUrl(url) {
    if (/^https?:\/\//.test(url)) window.open(url, '_blank', 'noopener');
  }

  // Without storage nothing was saved: the cover does not say it was.
  function showSuspended(shown) {
    const cover = document.getElementById('suspended');
    if (shown && foundryStorage.blocked()) cover.firstElementChild.textContent = 'The game is paused.';
    cover.hidden = !shown;
  }

  // The phone's back button: one history entry of our own stands between it and leaving,
  // so Back saves and pauses the game first; the next Back leaves, with nothing unsaved.
  function armHistory() {
    if (!history.state || !history.state.foundry) history.pushState({ foundry: 1 }, '');
  }

  const times = { start: performance.now(), firstFrame: 0, mainScene: 0, scenes: [] };
  let pendingScene = null;
  function sceneShown(name) {
    pendingScene = name;
  }
  function frameDrawn(now) {
    if (!times.firstFrame) {
      times.firstFrame = now;
      foundryLoading.done();
    }
    if (pendingScene) {
      checkTurn(); // the new scene's canvas shapes the column
      times.scenes.push({ name: pendingScene, at: now });
      if (pendingScene === 'MainScene' && !times.mainScene) times.mainScene = now;
      pendingScene = null;
    }
  }

  function pointer(kind, e) {
    const r = canvas.getBoundingClientRect();
    Module._web_pointer(kind, e.pointerId, (e.clientX - r.left) * scale, (e.clientY - r.top) * scale,
      e.isPrimary ? 1 : 0);
  }

  const keys = { ArrowLeft: 1, ArrowRight: 2, ArrowUp: 3, ArrowDown: 4, Escape: 5, BrowserBack: 5 };

  function listen() {
    canvas.addEventListener('pointerdown', e => {
      e.preventDefault();
      unlockAudio();
      armHistory();
      try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* a synthetic pointer */ }
      pointer(0, e);
    });
    canvas.addEventListener('pointermove', e => { e.preventDefault(); pointer(1, e); });
    canvas.addEventListener('pointerup', e => { e.preventDefault(); pointer(2, e); });
    canvas.addEventListener('pointercancel', e => pointer(3, e));
    canvas.addEventListener('wheel', e => {
      e.preventDefault();
      const pixels = e.deltaMode === 0 ? e.deltaY : e.deltaY * 40;
      Module._web_wheel(-pixels / 100);
    }, { passive: false });
    for (const type of ['contextmenu', 'selectstart', 'dblclick', 'gesturestart'])
      document.addEventListener(type, e => e.preventDefault());
    document.addEventListener('touchmove', e => e.preventDefault(), { passive: false });
    window.addEventListener('keydown', e => {
      const key = keys[e.key];
      if (!key) return;
      e.preventDefault();
      if (!e.repeat || key !== 5) Module._web_key(key, 1);
    });
    window.addEventListener('keyup', e => {
      const key = keys[e.key];
      if (key) Module._web_key(key, 0);
    });
    const hidden = () => {
      Module._web_page_hidden();
      if (audio && audio.state === 'running') audio.suspend();
    };
    const shown = () => {
      if (document.visibilityState !== 'visible') return;
      Module._web_page_shown();
      if (audio && audio.state === 'suspended') audio.resume();
    };
    document.addEventListener('visibilitychange', () => document.visibilityState === 'visible' ? shown() : hidden());
    window.addEventListener('pagehide', hidden);
    window.addEventListener('pageshow', shown);
    document.addEventListener('freeze', hidden);
    document.addEventListener('resume', shown);
    window.addEventListener('popstate', () => Module._web_back());
    window.addEventListener('blur', () => { if (!document.hidden) Module._web_page_focus(0); });
    window.addEventListener('focus', () => { if (!document.hidden) Module._web_page_focus(1); });
    watchTurn();
    armHistory();
  }

  function loadFont() {
    try {
      const bytes = Module.FS.readFile('/assets/fonts/DejaVuSans.ttf');
      const face = new FontFace(kFont, bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength));
      document.fonts.add(face);
      face.load().then(() => {
        lastFont = '';
        if (painter) painter.fontChanged();
      }, e => console.warn(`renderer: cannot open the font: ${e}`));
    } catch (e) {
      console.warn(`renderer: cannot open the font: ${e}`);
    }
  }

  return {
    frameSize, nameSprite, draw, dropPicture, nameClip, play, stop, sounding, download, pickFile,
    openUrl, showSuspended, sceneShown,
    listen, loadFont, times,
    stats: () => ({ sprites: sprites.length, pictures: pictures.filter(Boolean).length, frame,
      loading: sprites.filter(sp => sp && sp.state === 'loading').length,
      renderer: painter ? painter.kind : '2d', rendererName: painter ? painter.rendererName : '2d canvas',
      painter: painter ? painter.stats() : null }),
    takePaintMs: () => paintMs.splice(0),
    // For tests: the WebGL context's WEBGL_lose_context, or null on the 2D canvas.
    loseContext: () => (painter ? painter.loseContext() : null),
  };
})();

// What the page's tests may ask the game (see PageProbe.cpp).
const foundry = {
  rect: path => JSON.parse(Module.ccall('web_probe_rect', 'string', ['string'], [path])),
  object: path => JSON.parse(Module.ccall('web_probe_object', 'string', ['string'], [path])),
  state: () => JSON.parse(Module.ccall('web_probe_state', 'string', [], [])),
  work: () => JSON.parse(Module.ccall('web_probe_work', 'string', [], [])),
  tap: path => Module.ccall('web_probe_tap', 'number', ['string'], [path]) === 1,
  show: (path, shown = true) => Module.ccall('web_probe_show', 'number', ['string', 'number'], [path, shown ? 1 : 0]) === 1,
  save: () => Module.ccall('web_probe_save', 'number', [], []) === 1,
  walkers: count => Module._web_probe_walkers(count),
  redraw: () => Module._web_probe_redraw(),
  times: foundryPage.times,
};

// The stored records are read, and this page holds the game, before the game starts; the
// module downloads meanwhile.
const foundryMayStart = foundryTabs.start();

var Module = {
  canvas: document.getElementById('game'),
  arguments: new URLSearchParams(location.search).get('scene') === 'MainScene' ? ['--scene', 'MainScene'] : [],
  preRun: [() => {
    Module.addRunDependency('foundry-storage');
    foundryMayStart.then(() => Module.removeRunDependency('foundry-storage'));
  }],
  onRuntimeInitialized() {
    foundryPage.loadFont();
    foundryPage.listen();
  },
  // The page's loader (index.html) downloads the wasm and the data, counting them for its bar.
  instantiateWasm: (imports, receive) => foundryLoading.instantiate(imports, receive),
  getPreloadedPackage: () => foundryLoading.data(),
  printErr(text) { console.warn(text); },
  print(text) { console.log(text); },
};
