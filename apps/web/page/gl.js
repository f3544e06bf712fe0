// The draw records on WebGL 2. Every raster page.js makes (a sprite at a size, a ring) and
// every glyph of the font is packed into a few atlas textures the first time it is drawn; a
// frame's quads go into one kept instance buffer, written once, and are drawn in one call per
// run of quads on the same atlas (and the same clip). The rasters stay on the
// page's side as canvases, so a lost context is rebuilt from them when the browser gives it
// back, and the game carries on meanwhile.
'use strict';

// A raster the painters draw: its image (a canvas or an ImageBitmap) with its size read once,
// as reading an image's width is a call into the browser and a frame draws thousands.
function rasterOf(image) {
  return { image, w: image.width, h: image.height, used: 0, atlas: null };
}

const kSoftware = /swiftshader|llvmpipe|softpipe|software|basic render/i;

function glRendererName(gl) {
  const info = gl.getExtension('WEBGL_debug_renderer_info');
  return String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER));
}

// Whether the browser has a GPU for WebGL 2: asked on a canvas of its own (a canvas keeps the
// first kind of context it gave), with failIfMajorPerformanceCaveat, and refusing a CPU
// rasteriser that a browser run with flags still offers.
function gpuForWebGl(options) {
  const gl = document.createElement('canvas').getContext('webgl2', { ...options, failIfMajorPerformanceCaveat: true });
  if (!gl) return false;
  const real = !kSoftware.test(glRendererName(gl));
  const lose = gl.getExtension('WEBGL_lose_context');
  if (lose) lose.loseContext();
  return real;
}

// forced: the address asked for WebGL (?renderer=webgl), so a software rasteriser will do.
function makeGlPainter(canvas, { forced = false } = {}) {
  const options = { alpha: false, antialias: false, premultipliedAlpha: true, depth: false, stencil: false };
  if (!forced && !gpuForWebGl(options)) return null;
  const gl = canvas.getContext('webgl2', { ...options, failIfMajorPerformanceCaveat: !forced });
  if (!gl) return null;

  const kWords = 11; // one quad: x, y, w, h, angle, u0, v0, u1, v1, layer, tint
  const kPage = Math.min(2048, gl.getParameter(gl.MAX_TEXTURE_SIZE));
  // Past kSharedPages the page drawn from longest ago is cleared and refilled as drawn; a frame
  // that needs every page there is gets another, up to kMostPages.
  const kSharedPages = 4, kMostPages = Math.min(8, gl.getParameter(gl.MAX_ARRAY_TEXTURE_LAYERS));
  const kBig = kPage / 2; // a raster this large has a texture of its own
  let gpu = null; // program, buffers and pages of the current context
  let lost = false;
  let quads = new Float32Array(4096 * kWords);
  let tints = new Uint32Array(quads.buffer);
  let count = 0;
  let frames = 0; // frames begun
  let runs = []; // { tex, start, count, clip }
  let clipNow = null;
  // glMs: the last frame's time in the calls that hand its quads to the GPU.
  const stats = { drawCalls: 0, quads: 0, glMs: 0, uploads: 0, cleared: 0, rebuilds: 0, pages: 0 };
  const counted = { drawCalls: 0, quads: 0, glMs: 0 };

  const vs = `#version 300 es
    in vec2 corner; in vec4 box; in float turn; in vec4 uv; in float layer; in vec4 tint;
    uniform vec2 size;
    out vec2 t; flat out float l; out vec4 c;
    void main() {
      vec2 d = (corner - 0.5) * box.zw;
      float cs = cos(turn), sn = sin(turn);
      vec2 p = box.xy + vec2(cs * d.x - sn * d.y, sn * d.x + cs * d.y);
      gl_Position = vec4(p.x * 2.0 / size.x - 1.0, 1.0 - p.y * 2.0 / size.y, 0.0, 1.0);
      t = mix(uv.xy, uv.zw, corner);
      l = layer;
      c = tint.wzyx;
    }`;
  const fs = `#version 300 es
    precision highp float; precision highp sampler2DArray;
    uniform sampler2DArray tex; in vec2 t; flat in float l; in vec4 c; out vec4 o;
    void main() { o = texture(tex, vec3(t, l)) * vec4(c.rgb * c.a, c.a); }`;

  function compile(type, src) {
    const s = gl.createShader(type);
    gl.shaderSource(s, src);
    gl.compileShader(s);
    if (!gl.getShaderParameter(s, gl.COMPILE_STATUS) && !gl.isContextLost())
      console.warn(`renderer: shader: ${gl.getShaderInfoLog(s)}`);
    return s;
  }

  // The program, the buffers and no atlas page yet; false when the context cannot make them.
  function build() {
    const program = gl.createProgram();
    gl.attachShader(program, compile(gl.VERTEX_SHADER, vs));
    gl.attachShader(program, compile(gl.FRAGMENT_SHADER, fs));
    gl.linkProgram(program);
    if (!gl.getProgramParameter(program, gl.LINK_STATUS)) return false;
    gl.useProgram(program);
    const vao = gl.createVertexArray();
    gl.bindVertexArray(vao);
    const corners = gl.createBuffer();
    gl.bindBuffer(gl.ARRAY_BUFFER, corners);
    gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([0, 0, 1, 0, 0, 1, 1, 1]), gl.STATIC_DRAW);
    const cornerAt = gl.getAttribLocation(program, 'corner');
    gl.enableVertexAttribArray(cornerAt);
    gl.vertexAttribPointer(cornerAt, 2, gl.FLOAT, false, 0, 0);
    const instances = gl.createBuffer();
    gl.bindBuffer(gl.ARRAY_BUFFER, instances);
    const at = {};
    for (const name of ['box', 'turn', 'uv', 'layer', 'tint']) {
      at[name] = gl.getAttribLocation(program, name);
      gl.enableVertexAttribArray(at[name]);
      gl.vertexAttribDivisor(at[name], 1);
    }
    gl.enable(gl.BLEND);
    gl.blendFunc(gl.ONE, gl.ONE_MINUS_SRC_ALPHA);
    gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, true);
    gl.activeTexture(gl.TEXTURE0);
    gl.uniform1i(gl.getUniformLocation(program, 'tex'), 0);
    gpu = { program, vao, corners, instances, at, sizeAt: gl.getUniformLocation(program, 'size'),
      framebuffer: gl.createFramebuffer(), instanceBytes: 0, sharedTex: null, shared: [], own: new Set(), bound: null };
    white = null;
    return true;
  }

  // Instance attributes read from the run's first quad on.
  function pointAt(start) {
    const { at } = gpu, stride = kWords * 4, base = start * stride;
    gl.vertexAttribPointer(at.box, 4, gl.FLOAT, false, stride, base);
    gl.vertexAttribPointer(at.turn, 1, gl.FLOAT, false, stride, base + 16);
    gl.vertexAttribPointer(at.uv, 4, gl.FLOAT, false, stride, base + 20);
    gl.vertexAttribPointer(at.layer, 1, gl.FLOAT, false, stride, base + 36);
    gl.vertexAttribPointer(at.tint, 4, gl.UNSIGNED_BYTE, true, stride, base + 40);
  }

  // ---------------------------------------------------------------- atlas pages

  // The shared pages are the layers of one array texture, so a run of quads can go from one
  // page to another; a raster too large for them has an array of one layer of its own.
  function newTexture(w, h, layers) {
    const tex = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D_ARRAY, tex);
    gl.texStorage3D(gl.TEXTURE_2D_ARRAY, 1, gl.RGBA8, w, h, layers);
    gl.texParameteri(gl.TEXTURE_2D_ARRAY, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D_ARRAY, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D_ARRAY, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
    gl.texParameteri(gl.TEXTURE_2D_ARRAY, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
    gpu.bound = tex;
    return tex;
  }

  // Layer `layer` of tex attached to the page's framebuffer (to be cleared or copied from).
  function target(tex, layer) {
    gl.bindFramebuffer(gl.FRAMEBUFFER, gpu.framebuffer);
    gl.framebufferTextureLayer(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, tex, 0, layer);
  }

  // Room for one more shared page: the array is made again one layer deeper, the pages so far
  // copied into it on the GPU, where they keep their places.
  function deepen() {
    flushRuns();
    const layers = gpu.shared.length + 1, old = gpu.sharedTex;
    const tex = newTexture(kPage, kPage, layers);
    for (const page of gpu.shared) {
      target(old, page.layer);
      gl.copyTexSubImage3D(gl.TEXTURE_2D_ARRAY, 0, 0, 0, page.layer, 0, 0, kPage, kPage);
      page.tex = tex;
    }
    gl.bindFramebuffer(gl.FRAMEBUFFER, null);
    if (old) gl.deleteTexture(old);
    gpu.sharedTex = tex;
    const page = { gpu, tex, layer: layers - 1, w: kPage, h: kPage, own: false, shelves: [], bottom: 0,
      residents: new Map(), live: 0, used: frames };
    gpu.shared.push(page);
    return page;
  }

  // A page packs rasters in shelves, each with a clear pixel around it so filtering never
  // reaches a neighbour. Residents are the canvases placed on it (with their areas).
  function ownPage(w, h) {
    const page = { gpu, tex: newTexture(w, h, 1), layer: 0, w, h, own: true, shelves: [], bottom: 0,
      residents: new Map(), live: 0 };
    gpu.own.add(page);
    return page;
  }

  function place(page, w, h) {
    for (const shelf of page.shelves)
      if (h <= shelf.h && h * 2 >= shelf.h && shelf.x + w <= page.w) {
        const spot = { x: shelf.x, y: shelf.y };
        shelf.x += w;
        return spot;
      }
    if (page.bottom + h > page.h || w > page.w) return null;
    const shelf = { y: page.bottom, h, x: w };
    page.shelves.push(shelf);
    page.bottom += h;
    return { x: 0, y: shelf.y };
  }

  // Empties a shared page; whatever sat on it is placed again the next time it is drawn.
  function clearPage(page) {
    flushRuns();
    for (const c of page.residents.keys()) c.atlas = null;
    page.residents.clear();
    page.live = 0;
    page.shelves = [];
    page.bottom = 0;
    target(page.tex, page.layer);
    gl.clearColor(0, 0, 0, 0);
    gl.clear(gl.COLOR_BUFFER_BIT);
    gl.bindFramebuffer(gl.FRAMEBUFFER, null);
    ++stats.cleared;
  }

  function slotOn(page, c, spot) {
    const x = spot.x + 1, y = spot.y + 1;
    gl.bindTexture(gl.TEXTURE_2D_ARRAY, page.tex);
    gpu.bound = page.tex;
    gl.texSubImage3D(gl.TEXTURE_2D_ARRAY, 0, x, y, page.layer, c.w, c.h, 1, gl.RGBA, gl.UNSIGNED_BYTE, c.image);
    ++stats.uploads;
    const area = (c.w + 2) * (c.h + 2);
    page.residents.set(c, area);
    page.live += area;
    c.atlas = { page, layer: page.layer, u0: x / page.w, v0: y / page.h, u1: (x + c.w) / page.w, v1: (y + c.h) / page.h };
    return c.atlas;
  }

  // Where raster c is on the atlas, placing it there first if it is not.
  function slot(c) {
    if (c.atlas && c.atlas.page.gpu === gpu) return c.atlas;
    c.atlas = null;
    const w = c.w + 2, h = c.h + 2;
    if (w > kBig || h > kBig) return slotOn(ownPage(w, h), c, { x: 0, y: 0 });
    for (const page of gpu.shared) {
      const spot = place(page, w, h);
      if (spot) return slotOn(page, c, spot);
    }
    const oldest = gpu.shared.reduce((a, b) => (b.used < a.used ? b : a), gpu.shared[0]);
    let page;
    if (gpu.shared.length < kSharedPages || (oldest.used === frames && gpu.shared.length < kMostPages)) {
      page = deepen();
    } else {
      page = oldest;
      clearPage(page);
    }
    return slotOn(page, c, place(page, w, h));
  }

  function forget(c) {
    if (!c || !c.atlas) return;
    const { page } = c.atlas;
    c.atlas = null;
    if (page.gpu !== gpu || !page.residents.has(c)) return;
    if (page.own) {
      flushRuns();
      gl.deleteTexture(page.tex);
      gpu.own.delete(page);
      if (gpu.bound === page.tex) gpu.bound = null;
      return;
    }
    page.live -= page.residents.get(c);
    page.residents.delete(c);
  }

  // A small white square for rectangles, sampled at its middle.
  let white = null;
  function whiteSlot() {
    if (white && white.atlas && white.atlas.page.gpu === gpu) return white.atlas;
    const c = document.createElement('canvas');
    c.width = c.height = 4;
    const g = c.getContext('2d');
    g.fillStyle = '#fff';
    g.fillRect(0, 0, 4, 4);
    white = rasterOf(c);
    return slot(white);
  }

  // ---------------------------------------------------------------- quads and runs

  function grow() {
    const bigger = new Float32Array(quads.length * 2);
    bigger.set(quads);
    quads = bigger;
    tints = new Uint32Array(quads.buffer);
  }

  function sameClip(a, b) {
    return a === b || (a && b && a.x === b.x && a.y === b.y && a.w === b.w && a.h === b.h);
  }

  function push(page, x, y, w, h, angle, u0, v0, u1, v1, tint) {
    page.used = frames;
    const last = runs[runs.length - 1], tex = page.tex;
    if (last && last.tex === tex && last.clip === clipNow) ++last.count;
    else runs.push({ tex, start: count, count: 1, clip: clipNow });
    if ((count + 1) * kWords > quads.length) grow();
    const at = count * kWords;
    quads[at] = x;
    quads[at + 1] = y;
    quads[at + 2] = w;
    quads[at + 3] = h;
    quads[at + 4] = angle;
    quads[at + 5] = u0;
    quads[at + 6] = v0;
    quads[at + 7] = u1;
    quads[at + 8] = v1;
    quads[at + 9] = page.layer;
    tints[at + 10] = tint;
    ++count;
  }

  // Draws the quads so far, one call per run: the buffer is filled once for all of them.
  function flushRuns() {
    const start = performance.now();
    if (!count || lost) {
      count = 0;
      runs = [];
      return;
    }
    // The buffer is kept and written over; it is made anew only to grow.
    gl.bindBuffer(gl.ARRAY_BUFFER, gpu.instances);
    if (gpu.instanceBytes < quads.byteLength) {
      gl.bufferData(gl.ARRAY_BUFFER, quads.byteLength, gl.DYNAMIC_DRAW);
      gpu.instanceBytes = quads.byteLength;
    }
    gl.bufferSubData(gl.ARRAY_BUFFER, 0, quads, 0, count * kWords);
    let scissor = undefined;
    for (const run of runs) {
      if (scissor !== run.clip) {
        scissor = run.clip;
        if (!scissor) {
          gl.disable(gl.SCISSOR_TEST);
        } else {
          gl.enable(gl.SCISSOR_TEST);
          gl.scissor(scissor.x, gl.drawingBufferHeight - scissor.y - scissor.h, scissor.w, scissor.h);
        }
      }
      if (gpu.bound !== run.tex) {
        gl.bindTexture(gl.TEXTURE_2D_ARRAY, run.tex);
        gpu.bound = run.tex;
      }
      pointAt(run.start);
      gl.drawArraysInstanced(gl.TRIANGLE_STRIP, 0, 4, run.count);
      ++counted.drawCalls;
    }
    gl.disable(gl.SCISSOR_TEST);
    counted.quads += count;
    count = 0;
    runs = [];
    counted.glMs += performance.now() - start;
  }

  // A quad of canvas c: its centre (x, y), size (w, h), turned by angle radians, the source's
  // part u1 of its width (mirrored when flip), tinted by the packed rgba tint.
  function quad(c, x, y, w, h, angle, u1, flip, tint) {
    if (lost) return;
    const s = slot(c);
    const right = s.u0 + (s.u1 - s.u0) * u1;
    push(s.page, x, y, w, h, angle, flip ? right : s.u0, s.v0, flip ? s.u0 : right, s.v1, tint);
  }

  // Raster c at its own size, its top left at whole pixels (left, top).
  function sprite(c, left, top, tint) {
    if (lost) return;
    const s = slot(c);
    push(s.page, left + c.w / 2, top + c.h / 2, c.w, c.h, 0, s.u0, s.v0, s.u1, s.v1, tint);
  }

  function rect(x, y, w, h, tint) {
    if (lost) return;
    const s = whiteSlot();
    const u = (s.u0 + s.u1) / 2, v = (s.v0 + s.v1) / 2;
    push(s.page, x, y, w, h, 0, u, v, u, v, tint);
  }

  // ---------------------------------------------------------------- glyphs

  // Each glyph of a font size is drawn once, white, at a quarter-pixel phase, and kept on the
  // atlas; a line of text is laid out once from the glyphs' advances and the font's kerning of
  // each pair, which is where the canvas's own text drawing puts them, and kept while drawn.
  const measure = document.createElement('canvas').getContext('2d');
  let fonts = new Map(); // font -> { glyphs: Map char -> [16 phases], lines: Map line -> layout }
  let glyphCount = 0, lineCount = 0;
  let measured = '';

  function fontOf(font) {
    let f = fonts.get(font);
    if (!f) fonts.set(font, f = { glyphs: new Map(), lines: new Map(), advances: new Map() });
    return f;
  }

  function advance(font, f, chars) {
    let w = f.advances.get(chars);
    if (w === undefined) {
      if (measured !== font) measure.font = measured = font;
      w = measure.measureText(chars).width;
      f.advances.set(chars, w);
    }
    return w;
  }

  // The drawn characters of a line (white space left out) and their left edges.
  function layout(font, f, line) {
    let l = f.lines.get(line);
    if (l) return l;
    const chars = Array.from(line), shown = [], at = [];
    let width = 0;
    for (let k = 0; k < chars.length; ++k) {
      if (k > 0)
        width += advance(font, f, chars[k - 1] + chars[k]) - advance(font, f, chars[k - 1]) - advance(font, f, chars[k]);
      if (!/\s/.test(chars[k])) {
        shown.push(chars[k]);
        at.push(width);
      }
      width += advance(font, f, chars[k]);
    }
    l = { chars: shown, at, width };
    f.lines.set(line, l);
    ++lineCount;
    return l;
  }

  function glyph(font, f, px, ch, qx, qy) {
    let phases = f.glyphs.get(ch);
    if (!phases) f.glyphs.set(ch, phases = new Array(16).fill(null));
    let c = phases[qx * 4 + qy];
    if (!c) {
      const image = document.createElement('canvas');
      const pad = Math.ceil(px * 0.25) + 1;
      image.width = Math.max(1, Math.ceil(advance(font, f, ch)) + pad * 2);
      image.height = Math.max(1, Math.ceil(px * 1.5) + 2);
      const g = image.getContext('2d');
      g.font = font;
      g.fillStyle = '#fff';
      g.textBaseline = 'middle';
      g.fillText(ch, pad + qx / 4, Math.floor(image.height / 2) + qy / 4);
      c = phases[qx * 4 + qy] = rasterOf(image);
      c.pad = pad;
      ++glyphCount;
    }
    return c;
  }

  // Lines of text at px font pixels: align 0 left, 1 centre, 2 right in a box w wide centred on
  // (x, y), turned by angle radians, lines lh apart.
  function text(lines, font, px, lh, align, x, y, w, angle, tint) {
    if (lost) return;
    const f = fontOf(font);
    const ca = Math.cos(angle), sa = Math.sin(angle), straight = angle === 0;
    for (let i = 0; i < lines.length; ++i) {
      const l = layout(font, f, lines[i]);
      const left = align === 0 ? -w / 2 : align === 2 ? w / 2 - l.width : -l.width / 2;
      const dy = (i - (lines.length - 1) / 2) * lh;
      for (let k = 0; k < l.chars.length; ++k) {
        const gx = left + l.at[k];
        if (straight) {
          const ax = x + gx, ay = y + dy;
          const fx = Math.floor(ax * 4) / 4, fy = Math.floor(ay * 4) / 4;
          const c = glyph(font, f, px, l.chars[k], Math.round((fx - Math.floor(fx)) * 4), Math.round((fy - Math.floor(fy)) * 4));
          const s = slot(c);
          const lx = Math.floor(fx) - c.pad, ty = Math.floor(fy) - Math.floor(c.h / 2);
          push(s.page, lx + c.w / 2, ty + c.h / 2, c.w, c.h, 0, s.u0, s.v0, s.u1, s.v1, tint);
        } else {
          const c = glyph(font, f, px, l.chars[k], 0, 0);
          const s = slot(c);
          const cx = gx - c.pad + c.w / 2, cy = dy - Math.floor(c.h / 2) + c.h / 2;
          push(s.page, x + ca * cx - sa * cy, y + sa * cx + ca * cy, c.w, c.h, angle, s.u0, s.v0, s.u1, s.v1, tint);
        }
      }
    }
  }

  // The font arrived (or changed): glyphs and widths are made again with it.
  function fontChanged() {
    for (const f of fonts.values())
      for (const phases of f.glyphs.values()) for (const c of phases) forget(c);
    fonts = new Map();
    glyphCount = lineCount = 0;
    measured = '';
  }

  // Glyphs, widths and lines of sizes and texts no longer drawn go once there are many.
  function trim() {
    if (glyphCount > 4000) return fontChanged();
    if (lineCount > 20000) {
      for (const f of fonts.values()) {
        f.lines = new Map();
        f.advances = new Map();
      }
      lineCount = 0;
    }
  }

  // ---------------------------------------------------------------- context loss

  canvas.addEventListener('webglcontextlost', e => {
    e.preventDefault(); // asks for it back
    lost = true;
    gpu = null;
    count = 0;
    runs = [];
    console.warn('renderer: the WebGL context was lost');
  });
  canvas.addEventListener('webglcontextrestored', () => {
    lost = false;
    if (!build()) return console.warn('renderer: the WebGL context came back unusable');
    ++stats.rebuilds;
    console.log('renderer: the WebGL context is back; the atlases are made again as drawn');
  });

  if (!build()) return null;

  const rendererName = glRendererName(gl);

  return {
    kind: 'webgl',
    rendererName,
    begin(width, height) {
      if (lost) return;
      gl.viewport(0, 0, width, height);
      gl.uniform2f(gpu.sizeAt, width, height);
      gl.clearColor(18 / 255, 16 / 255, 26 / 255, 1);
      gl.clear(gl.COLOR_BUFFER_BIT);
      counted.drawCalls = counted.quads = counted.glMs = 0;
      ++frames;
    },
    end() {
      flushRuns();
      stats.drawCalls = counted.drawCalls;
      stats.quads = counted.quads;
      stats.glMs = counted.glMs;
      stats.pages = gpu ? gpu.shared.length + gpu.own.size : 0;
      trim();
    },
    // Later quads only inside the rect (pixels from the top left), or anywhere when null.
    clip(r) {
      if (!r) clipNow = null;
      else if (!sameClip(r, clipNow)) clipNow = { ...r };
    },
    quad,
    sprite,
    rect,
    text,
    fontChanged,
    forget,
    lost: () => lost,
    stats: () => ({ ...stats, lost }),
    // For tests: the context's own extension to lose it and have it back.
    loseContext: () => gl.getExtension('WEBGL_lose_context'),
  };
}
