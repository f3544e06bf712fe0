// The draw records on WebGL: every raster (sprite size, composed character, text, ring) is a
// texture of its own, drawn as a quad tinted in the shader; quads are batched until the
// texture changes. page.js keeps making the rasters; this only puts them on the screen.
'use strict';

function makeGlPainter(canvas) {
  const gl = canvas.getContext('webgl', { alpha: false, antialias: false, premultipliedAlpha: true });
  if (!gl) return null;
  const vs = `attribute vec2 p; attribute vec2 uv; attribute vec4 tint; uniform vec2 size;
    varying vec2 t; varying vec4 c;
    void main() { gl_Position = vec4(p.x * 2.0 / size.x - 1.0, 1.0 - p.y * 2.0 / size.y, 0, 1); t = uv; c = tint; }`;
  const fs = `precision mediump float; uniform sampler2D tex; varying vec2 t; varying vec4 c;
    void main() { gl_FragColor = texture2D(tex, t) * vec4(c.rgb * c.a, c.a); }`;
  const shader = (type, src) => {
    const s = gl.createShader(type);
    gl.shaderSource(s, src);
    gl.compileShader(s);
    return s;
  };
  const program = gl.createProgram();
  gl.attachShader(program, shader(gl.VERTEX_SHADER, vs));
  gl.attachShader(program, shader(gl.FRAGMENT_SHADER, fs));
  gl.linkProgram(program);
  if (!gl.getProgramParameter(program, gl.LINK_STATUS)) return null;
  gl.useProgram(program);
  const sizeAt = gl.getUniformLocation(program, 'size');
  const kFloats = 8, kMaxQuads = 4096;
  const vertices = new Float32Array(kMaxQuads * 6 * kFloats);
  const buffer = gl.createBuffer();
  gl.bindBuffer(gl.ARRAY_BUFFER, buffer);
  gl.bufferData(gl.ARRAY_BUFFER, vertices.byteLength, gl.DYNAMIC_DRAW);
  const attribute = (name, n, offset) => {
    const at = gl.getAttribLocation(program, name);
    gl.enableVertexAttribArray(at);
    gl.vertexAttribPointer(at, n, gl.FLOAT, false, kFloats * 4, offset * 4);
  };
  attribute('p', 2, 0);
  attribute('uv', 2, 2);
  attribute('tint', 4, 4);
  gl.enable(gl.BLEND);
  gl.blendFunc(gl.ONE, gl.ONE_MINUS_SRC_ALPHA);
  gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, true);
  let quads = 0, bound = null;

  const white = document.createElement('canvas');
  white.width = white.height = 1;
  const paint = white.getContext('2d');
  paint.fillStyle = '#fff';
  paint.fillRect(0, 0, 1, 1);

  function texture(c) {
    if (c.tex) return c.tex;
    c.tex = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, c.tex);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, c);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
    bound = c.tex;
    return c.tex;
  }

  function flush() {
    if (!quads) return;
    gl.bufferSubData(gl.ARRAY_BUFFER, 0, vertices.subarray(0, quads * 6 * kFloats));
    gl.drawArrays(gl.TRIANGLES, 0, quads * 6);
    quads = 0;
  }

  // A quad of canvas c: its centre (x, y), size (w, h), turned by angle radians, the source's
  // part u1 of its width (mirrored when flip), tinted by the packed rgba tint.
  function quad(c, x, y, w, h, angle, u1, flip, tint) {
    const tex = texture(c);
    if (tex !== bound || quads === kMaxQuads) {
      flush();
      if (tex !== bound) {
        gl.bindTexture(gl.TEXTURE_2D, tex);
        bound = tex;
      }
    }
    const r = (tint >>> 24) / 255, g = ((tint >>> 16) & 255) / 255, b = ((tint >>> 8) & 255) / 255, a = (tint & 255) / 255;
    const ca = Math.cos(angle), sa = Math.sin(angle), hw = w / 2, hh = h / 2;
    const ua = flip ? u1 : 0, ub = flip ? 0 : u1;
    const corner = (dx, dy, u, v, at) => {
      vertices[at] = x + ca * dx - sa * dy;
      vertices[at + 1] = y + sa * dx + ca * dy;
      vertices[at + 2] = u;
      vertices[at + 3] = v;
      vertices[at + 4] = r;
      vertices[at + 5] = g;
      vertices[at + 6] = b;
      vertices[at + 7] = a;
    };
    let at = quads * 6 * kFloats;
    corner(-hw, -hh, ua, 0, at); at += kFloats;
    corner(hw, -hh, ub, 0, at); at += kFloats;
    corner(-hw, hh, ua, 1, at); at += kFloats;
    corner(-hw, hh, ua, 1, at); at += kFloats;
    corner(hw, -hh, ub, 0, at); at += kFloats;
    corner(hw, hh, ub, 1, at);
    ++quads;
  }

  return {
    kind: 'webgl',
    begin(width, height) {
      gl.viewport(0, 0, width, height);
      gl.uniform2f(sizeAt, width, height);
      gl.clearColor(18 / 255, 16 / 255, 26 / 255, 1);
      gl.clear(gl.COLOR_BUFFER_BIT);
    },
    end: flush,
    // Later quads only inside the rect (pixels from the top left), or anywhere when null.
    clip(r) {
      flush();
      if (!r) return gl.disable(gl.SCISSOR_TEST);
      gl.enable(gl.SCISSOR_TEST);
      gl.scissor(r.x, gl.drawingBufferHeight - r.y - r.h, r.w, r.h);
    },
    quad,
    rect(x, y, w, h, tint) { quad(white, x, y, w, h, 0, 1, false, tint); },
    forget(c) {
      if (!c || !c.tex) return;
      flush();
      if (bound === c.tex) bound = null;
      gl.deleteTexture(c.tex);
      c.tex = null;
    },
  };
}
