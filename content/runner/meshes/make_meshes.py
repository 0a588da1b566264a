#!/usr/bin/env python3
"""Writes the low-poly figures of the runner as Wavefront OBJ files next to this script.

    python3 content/runner/meshes/make_meshes.py

cloth        a square of fabric lying on the track, gently rippled (clothing stage 0)
sewing       a dress cut out of flat fabric, lying on the track (stage 1)
dress        a short dress standing up, hem at y = 0 (stage 2; the judges' first dress)
gown         a long gown with a wide skirt, hem at y = 0 (stage 3; the judges' second dress)
spool        a big spool of thread: the head of the stack
judge        a judge's body (legs, arms, torso, neck, head) standing at y = 0, 2 units tall
hair         her hair
bikini       her bikini (top and bottom)
strip_*      side decor along 96 units of runway (one mesh per kind and material), so a level's
             scenery is a few renderers: trees (crowns, trunks), hedges, lamps (poles, lights),
             shop fronts (houses, awnings)

Winding: seen from outside a triangle runs counter-clockwise in the engine's left-handed world,
i.e. cross(p1 - p0, p2 - p0) points inward; every triangle is checked against its face normal.
The shapes are built in the engine's axes and written mirrored in x, as OBJ files are right-handed.
"""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))


class Mesh:
    def __init__(self):
        self.v, self.n, self.t, self.f = [], [], [], []

    def add(self, p, n, uv):
        self.v.append(p)
        self.n.append(n)
        self.t.append(uv)
        return len(self.v) - 1

    def tri(self, a, b, c, outward=None):
        pa, pb, pc = self.v[a], self.v[b], self.v[c]
        e1 = [pb[i] - pa[i] for i in range(3)]
        e2 = [pc[i] - pa[i] for i in range(3)]
        cr = [e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]]
        if sum(c * c for c in cr) < 1e-14:
            return  # a sliver at a pole of a turned shape: nothing to draw
        if outward is None:
            outward = [sum(self.n[k][i] for k in (a, b, c)) for i in range(3)]
        if sum(cr[i] * outward[i] for i in range(3)) > 0:
            b, c = c, b
        self.f.append((a, b, c))

    def merge(self, other, offset=(0, 0, 0), scale=(1, 1, 1)):
        base = len(self.v)
        for p, n, uv in zip(other.v, other.n, other.t):
            self.add(tuple(p[i] * scale[i] + offset[i] for i in range(3)), n, uv)
        for a, b, c in other.f:
            self.f.append((a + base, b + base, c + base))

    def write(self, name, comment):
        path = os.path.join(HERE, name + ".obj")
        with open(path, "w") as out:
            out.write("# Fabric Dash %s: %s\n" % (name, comment))
            # OBJ files are right-handed: x is written mirrored, and the loader mirrors it back.
            for p in self.v:
                out.write("v %.4f %.4f %.4f\n" % (-p[0], p[1], p[2]))
            for uv in self.t:
                out.write("vt %.4f %.4f\n" % uv)
            for n in self.n:
                out.write("vn %.4f %.4f %.4f\n" % (-n[0], n[1], n[2]))
            for a, b, c in self.f:
                out.write("f %d/%d/%d %d/%d/%d %d/%d/%d\n" % (a + 1, a + 1, a + 1, b + 1, b + 1, b + 1, c + 1, c + 1, c + 1))


def norm(v):
    l = math.sqrt(sum(c * c for c in v)) or 1.0
    return tuple(c / l for c in v)


def lathe(profile, segments=16, caps=True, v_scale=1.0):
    """Surface of revolution about Y from (radius, y) pairs, bottom to top."""
    m = Mesh()
    rings = []
    total = 0.0
    lengths = [0.0]
    for i in range(1, len(profile)):
        total += math.hypot(profile[i][0] - profile[i - 1][0], profile[i][1] - profile[i - 1][1])
        lengths.append(total)
    for k, (r, y) in enumerate(profile):
        # Normal of the profile at this point, leaning with the slope.
        a = profile[max(k - 1, 0)]
        b = profile[min(k + 1, len(profile) - 1)]
        dr, dy = b[0] - a[0], b[1] - a[1]
        nr, ny = dy, -dr
        ring = []
        for s in range(segments + 1):
            th = 2 * math.pi * s / segments
            c, sn = math.cos(th), math.sin(th)
            ring.append(m.add((r * c, y, r * sn), norm((nr * c, ny, nr * sn)), (s / segments, lengths[k] / total * v_scale)))
        rings.append(ring)
    for k in range(len(rings) - 1):
        for s in range(segments):
            a, b = rings[k][s], rings[k][s + 1]
            c, d = rings[k + 1][s + 1], rings[k + 1][s]
            mid = [(m.v[a][i] + m.v[c][i]) * 0.5 for i in range(3)]
            out = (mid[0], 0.0, mid[2])
            if profile[k][0] < 1e-6 and profile[k + 1][0] < 1e-6:
                continue
            m.tri(a, b, c, m.n[a] if abs(out[0]) + abs(out[2]) < 1e-6 else None)
            m.tri(a, c, d, m.n[a] if abs(out[0]) + abs(out[2]) < 1e-6 else None)
    if caps:
        for k, up in ((0, -1.0), (len(profile) - 1, 1.0)):
            r, y = profile[k]
            if r < 1e-6:
                continue
            centre = m.add((0.0, y, 0.0), (0.0, up, 0.0), (0.5, 0.5))
            ring = []
            for s in range(segments + 1):
                th = 2 * math.pi * s / segments
                ring.append(m.add((r * math.cos(th), y, r * math.sin(th)), (0.0, up, 0.0), (0.5 + 0.5 * math.cos(th), 0.5 + 0.5 * math.sin(th))))
            for s in range(segments):
                m.tri(centre, ring[s], ring[s + 1], (0.0, up, 0.0))
    return m


def box(size, center=(0, 0, 0)):
    m = Mesh()
    h = [s * 0.5 for s in size]
    faces = [((1, 0, 0), (0, 0, 1), (0, 1, 0)), ((-1, 0, 0), (0, 0, -1), (0, 1, 0)),
             ((0, 1, 0), (1, 0, 0), (0, 0, 1)), ((0, -1, 0), (1, 0, 0), (0, 0, -1)),
             ((0, 0, 1), (-1, 0, 0), (0, 1, 0)), ((0, 0, -1), (1, 0, 0), (0, 1, 0))]
    for n, u, v in faces:
        ids = []
        for su, sv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            p = tuple(center[i] + (n[i] + u[i] * su + v[i] * sv) * h[i] for i in range(3))
            ids.append(m.add(p, n, (su * 0.5 + 0.5, sv * 0.5 + 0.5)))
        m.tri(ids[0], ids[1], ids[2], n)
        m.tri(ids[0], ids[2], ids[3], n)
    return m


def sphere(radius, center, rings=8, segments=12, squash=(1, 1, 1)):
    profile = [(radius * math.sin(math.pi * k / rings), -radius * math.cos(math.pi * k / rings)) for k in range(rings + 1)]
    m = lathe(profile, segments, caps=False)
    out = Mesh()
    out.merge(m, center, squash)
    return out


def limb(radius, bottom, top, segments=8):
    """A capsule-ish limb between two points on a vertical-ish line (tapered cylinder with round ends)."""
    length = math.dist(bottom, top)
    profile = [(0.0, 0.0), (radius * 0.7, radius * 0.3), (radius, radius), (radius, length - radius),
               (radius * 0.7, length - radius * 0.3), (0.0, length)]
    m = lathe(profile, segments, caps=False)
    # Tilt from +Y toward the segment's direction.
    d = norm(tuple(top[i] - bottom[i] for i in range(3)))
    out = Mesh()
    ax = norm((d[2], 0.0, -d[0])) if abs(d[1]) < 0.9999 else (1.0, 0.0, 0.0)
    ang = math.acos(max(-1.0, min(1.0, d[1])))

    def rot(p):
        # Rodrigues: rotate p about ax by ang.
        c, s = math.cos(ang), math.sin(ang)
        dot = sum(p[i] * ax[i] for i in range(3))
        cr = (ax[1] * p[2] - ax[2] * p[1], ax[2] * p[0] - ax[0] * p[2], ax[0] * p[1] - ax[1] * p[0])
        return tuple(p[i] * c + cr[i] * s + ax[i] * dot * (1 - c) for i in range(3))

    for p, n, uv in zip(m.v, m.n, m.t):
        q = rot(p)
        out.add(tuple(q[i] + bottom[i] for i in range(3)), rot(n), uv)
    out.f = list(m.f)
    return out


def flat_shape(outline, thickness, lift, ripple=0.0, grid=None):
    """A flat piece lying on XZ (star-shaped outline around the origin), `thickness` deep."""
    m = Mesh()
    top_c = m.add((0.0, lift + thickness, 0.0), (0.0, 1.0, 0.0), (0.5, 0.5))
    bot_c = m.add((0.0, lift, 0.0), (0.0, -1.0, 0.0), (0.5, 0.5))
    top, bot = [], []
    span = max(max(abs(x), abs(z)) for x, z in outline) * 2
    for x, z in outline:
        y = lift + thickness + ripple * math.sin(x * 5.0) * math.cos(z * 4.0)
        top.append(m.add((x, y, z), (0.0, 1.0, 0.0), (x / span + 0.5, z / span + 0.5)))
        bot.append(m.add((x, lift, z), (0.0, -1.0, 0.0), (x / span + 0.5, z / span + 0.5)))
    n = len(outline)
    for i in range(n):
        j = (i + 1) % n
        m.tri(top_c, top[i], top[j], (0.0, 1.0, 0.0))
        m.tri(bot_c, bot[j], bot[i], (0.0, -1.0, 0.0))
        # Side wall with its own normals.
        ex, ez = outline[j][0] - outline[i][0], outline[j][1] - outline[i][1]
        side = norm((ez, 0.0, -ex))
        mx, mz = (outline[i][0] + outline[j][0]) * 0.5, (outline[i][1] + outline[j][1]) * 0.5
        if side[0] * mx + side[2] * mz < 0:
            side = (-side[0], 0.0, -side[2])
        a = m.add(m.v[top[i]], side, (0.0, 1.0))
        b = m.add(m.v[top[j]], side, (1.0, 1.0))
        c = m.add(m.v[bot[j]], side, (1.0, 0.0))
        d = m.add(m.v[bot[i]], side, (0.0, 0.0))
        m.tri(a, b, c, side)
        m.tri(a, c, d, side)
    return m


def cloth():
    m = Mesh()
    n = 8
    size = 1.15
    ids = {}
    for r in range(n + 1):
        for c in range(n + 1):
            x, z = (c / n - 0.5) * size, (r / n - 0.5) * size
            y = 0.06 + 0.035 * math.sin(c * 1.3) * math.cos(r * 1.1) + 0.05 * (abs(x) + abs(z))
            ids[r, c] = m.add((x, y, z), (0.0, 1.0, 0.0), (c / n, r / n))
    for r in range(n):
        for c in range(n):
            a, b, cc, d = ids[r, c], ids[r, c + 1], ids[r + 1, c + 1], ids[r + 1, c]
            m.tri(a, b, cc, (0.0, 1.0, 0.0))
            m.tri(a, cc, d, (0.0, 1.0, 0.0))
    return m


def sewing():
    # Outline of a dress lying flat: hem toward -z, shoulders toward +z.
    half = [(0.00, -0.62), (0.28, -0.60), (0.48, -0.52), (0.36, -0.05), (0.20, 0.05), (0.22, 0.30),
            (0.30, 0.38), (0.26, 0.50), (0.12, 0.46), (0.00, 0.40)]
    right = [(x, z) for x, z in half]
    left = [(-x, z) for x, z in reversed(half[1:-1])]
    outline = right + left
    outline = list(reversed(outline)) if False else outline
    return flat_shape(outline, 0.05, 0.04, ripple=0.01)


def dress():
    profile = [(0.0, 0.0), (0.50, 0.0), (0.47, 0.06), (0.36, 0.32), (0.22, 0.55), (0.19, 0.62), (0.22, 0.78),
               (0.24, 0.88), (0.21, 0.93), (0.0, 0.93)]
    return lathe(profile, 18, caps=False)


def gown():
    profile = [(0.0, 0.0), (0.78, 0.0), (0.76, 0.05), (0.66, 0.15), (0.70, 0.22), (0.52, 0.48), (0.34, 0.80),
               (0.21, 1.02), (0.19, 1.08), (0.22, 1.24), (0.24, 1.35), (0.20, 1.40), (0.0, 1.40)]
    return lathe(profile, 20, caps=False)


def spool():
    profile = [(0.0, 0.0), (0.62, 0.0), (0.62, 0.14), (0.40, 0.16), (0.42, 0.40), (0.40, 0.90), (0.42, 1.14),
               (0.62, 1.16), (0.62, 1.30), (0.0, 1.30)]
    return lathe(profile, 20, caps=False)


def judge():
    m = Mesh()
    m.merge(limb(0.085, (0.11, 0.0, 0.0), (0.12, 0.98, 0.0)))
    m.merge(limb(0.085, (-0.11, 0.0, 0.0), (-0.12, 0.98, 0.0)))
    torso = [(0.0, 0.90), (0.17, 0.92), (0.21, 1.02), (0.16, 1.14), (0.15, 1.24), (0.20, 1.38), (0.19, 1.48),
             (0.08, 1.55), (0.0, 1.56)]
    m.merge(lathe(torso, 14, caps=False), scale=(1.0, 1.0, 0.75))
    m.merge(limb(0.05, (0.23, 1.47, 0.0), (0.33, 0.95, 0.04)))
    m.merge(limb(0.05, (-0.23, 1.47, 0.0), (-0.33, 0.95, 0.04)))
    m.merge(limb(0.05, (0.0, 1.50, 0.0), (0.0, 1.66, 0.0)))
    m.merge(sphere(0.15, (0.0, 1.78, 0.0), squash=(0.9, 1.05, 0.95)))
    return m


def hair():
    m = Mesh()
    m.merge(sphere(0.17, (0.0, 1.81, -0.02), squash=(1.0, 1.0, 1.0)))
    m.merge(limb(0.1, (0.0, 1.42, -0.14), (0.0, 1.80, -0.10)))
    return m


def bikini():
    m = Mesh()
    m.merge(box((0.17, 0.11, 0.13), (0.085, 1.35, 0.065)))
    m.merge(box((0.17, 0.11, 0.13), (-0.085, 1.35, 0.065)))
    m.merge(box((0.36, 0.04, 0.26), (0.0, 1.36, 0.0)))
    m.merge(box((0.36, 0.13, 0.27), (0.0, 0.96, 0.0)))
    return m


STRIP = 96.0


def strip_positions(seed):
    rnd = __import__("random").Random(seed)
    return [(rnd.uniform(-0.4, 0.4), z + rnd.uniform(-1.5, 1.5)) for z in range(0, int(STRIP), 12)]


def cone(radius, height, segments=10):
    return lathe([(0.0, 0.0), (radius, 0.0), (0.0, height)], segments, caps=False)


def strip(parts):
    m = Mesh()
    for part, (x, z) in parts:
        m.merge(part, (x, 0.0, z))
    return m


def strips():
    trees = strip_positions(1)
    lamps = strip_positions(2)
    shops = [(x, z) for x, z in strip_positions(3)][::2]
    hedges = strip_positions(4)
    out = {
        "strip_crowns": strip([(merged(cone(0.9, 2.4), (0, 0.8, 0)), p) for p in trees]),
        "strip_trunks": strip([(limb(0.16, (0, 0, 0), (0, 1.0, 0)), p) for p in trees]),
        "strip_hedges": strip([(box((1.2, 1.0, 3.0 + (i % 3)), (0, 0.5, 0)), p) for i, p in enumerate(hedges)]),
        "strip_poles": strip([(limb(0.08, (0, 0, 0), (0, 3.0, 0)), p) for p in lamps]),
        "strip_lights": strip([(sphere(0.24, (0, 3.1, 0)), p) for p in lamps]),
        "strip_houses": strip([(box((3.0, 3.6 + (i % 2) * 1.2, 6.0), (1.2, 1.9 + (i % 2) * 0.6, 0)), p) for i, p in enumerate(shops)]),
        "strip_awnings": strip([(box((0.7, 0.15, 5.4), (-0.55, 2.3, 0)), p) for p in shops]),
    }
    return out


def merged(m, offset):
    out = Mesh()
    out.merge(m, offset)
    return out


def main():
    cloth().write("cloth", "a square of fabric, 1 unit wide, lying on the track")
    sewing().write("sewing", "a dress cut out of flat fabric, lying on the track")
    dress().write("dress", "a short dress, hem at y = 0, 0.93 units tall")
    gown().write("gown", "a long gown with a wide skirt, hem at y = 0, 1.4 units tall")
    spool().write("spool", "a spool of thread, 1.3 units tall")
    judge().write("judge", "a judge's body standing at y = 0, about 1.95 units tall")
    hair().write("hair", "a judge's hair")
    bikini().write("bikini", "a judge's bikini")
    for name, m in strips().items():
        m.write(name, "side decor along %d units of runway" % STRIP)


if __name__ == "__main__":
    main()
