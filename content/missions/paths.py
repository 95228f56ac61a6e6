# Walkable grid and A* over the map's boxes and ramps, so that routes go round walls and through doors.
import heapq, math

CELL = 5.0
BODY = 22.0      # head room a character needs above its floor
RADIUS = 3.5     # half the width of a character
STEP = 3.0       # highest ledge stepped up without a jump
LINK = 4.0       # height change between neighbouring cells that still counts as walking (ramps)
DROP = 8.0       # a neighbour this much lower is an edge to keep away from

def surface(b, x, z):
    """Height of the top of box or ramp b at (x, z)."""
    lo, hi, kind, extra = b
    if kind != 'ramp':
        return hi[1]
    up, low = extra
    y0, y1 = lo[1] + low, hi[1]
    if up == '+x': t = (x - lo[0]) / (hi[0] - lo[0])
    elif up == '-x': t = (hi[0] - x) / (hi[0] - lo[0])
    elif up == '+z': t = (z - lo[2]) / (hi[2] - lo[2])
    else: t = (hi[2] - z) / (hi[2] - lo[2])
    t = min(1.0, max(0.0, t))
    return y0 + (y1 - y0) * t

class Grid:
    def __init__(self, boxes):
        self.boxes = boxes
        xs = [b[0][0] for b in boxes] + [b[1][0] for b in boxes]
        zs = [b[0][2] for b in boxes] + [b[1][2] for b in boxes]
        self.x0, self.z0 = min(xs), min(zs)
        self.nx = int((max(xs) - self.x0) / CELL) + 1
        self.nz = int((max(zs) - self.z0) / CELL) + 1
        self.bucket = {}
        for bi, b in enumerate(boxes):
            lo, hi = b[0], b[1]
            i0 = max(0, int((lo[0] - RADIUS - self.x0) / CELL)); i1 = min(self.nx - 1, int((hi[0] + RADIUS - self.x0) / CELL))
            j0 = max(0, int((lo[2] - RADIUS - self.z0) / CELL)); j1 = min(self.nz - 1, int((hi[2] + RADIUS - self.z0) / CELL))
            for i in range(i0, i1 + 1):
                for j in range(j0, j1 + 1):
                    self.bucket.setdefault((i, j), []).append(bi)
        self.floors = {}
        self.raw = {}
        for (i, j), bl in self.bucket.items():
            cx, cz = self.center(i, j)
            fl = []
            raw = []
            for bi in bl:
                b = boxes[bi]
                if b[0][0] <= cx <= b[1][0] and b[0][2] <= cz <= b[1][2]:
                    f = surface(b, cx, cz)
                    raw.append(f)
                    if self.clear(bl, cx, cz, f) and not self.buried(bl, cx, cz, f):
                        fl.append(f)
            fl = sorted(set(round(f, 2) for f in fl))
            if fl: self.floors[(i, j)] = fl
            self.raw[(i, j)] = raw
        # Keep off edges: a floor next to a drop (a neighbour whose surfaces are all well below and
        # none above) is left out, so routes do not run along the rim of a ramp or a roof.
        for key in list(self.floors):
            i, j = key
            keep = []
            for f in self.floors[key]:
                drop = False
                for di in (-1, 0, 1):
                    for dj in (-1, 0, 1):
                        r = self.raw.get((i + di, j + dj), [])
                        if not any(g > f - DROP for g in r):
                            drop = True
                if not drop: keep.append(f)
            if keep: self.floors[key] = keep
            else: del self.floors[key]

    def buried(self, bl, x, z, f):
        """The surface at f lies inside another block (a floor under a low slab)."""
        for bi in bl:
            b = self.boxes[bi]
            lo, hi = b[0], b[1]
            if lo[0] < x < hi[0] and lo[2] < z < hi[2] and lo[1] <= f + 0.01 and surface(b, x, z) > f + 0.01:
                return True
        return False

    def center(self, i, j):
        return self.x0 + (i + 0.5) * CELL, self.z0 + (j + 0.5) * CELL

    def clear(self, bl, x, z, f):
        for bi in bl:
            b = self.boxes[bi]
            lo, hi = b[0], b[1]
            if lo[0] < x + RADIUS and x - RADIUS < hi[0] and lo[2] < z + RADIUS and z - RADIUS < hi[2]:
                # the part of b that is solid near (x, z)
                if b[2] == 'ramp':
                    top = max(surface(b, min(max(x + dx, lo[0]), hi[0]), min(max(z + dz, lo[2]), hi[2])) for dx in (-RADIUS, RADIUS) for dz in (-RADIUS, RADIUS))
                else:
                    top = hi[1]
                if lo[1] < f + BODY and top > f + STEP + 0.01:
                    return False
        return True

    def node_near(self, x, y, z):
        i = int((x - self.x0) / CELL); j = int((z - self.z0) / CELL)
        best = None
        for di in range(-3, 4):
            for dj in range(-3, 4):
                fl = self.floors.get((i + di, j + dj))
                if not fl: continue
                for f in fl:
                    if abs(f - y) <= STEP + 1:
                        d = abs(di) + abs(dj) + abs(f - y) * 0.1
                        if best is None or d < best[0]:
                            best = (d, (i + di, j + dj, f))
        return best[1] if best else None

    def neighbours(self, n):
        i, j, f = n
        for di in (-1, 0, 1):
            for dj in (-1, 0, 1):
                if not di and not dj: continue
                fl = self.floors.get((i + di, j + dj))
                if not fl: continue
                for g in fl:
                    if abs(g - f) <= LINK:
                        if di and dj:
                            # no corner cutting
                            a = self.floors.get((i + di, j)); c = self.floors.get((i, j + dj))
                            if not a or not c or not any(abs(h - f) <= LINK for h in a) or not any(abs(h - f) <= LINK for h in c):
                                continue
                        yield (i + di, j + dj, g), math.hypot(di, dj)

    def astar(self, a, b):
        if a is None or b is None: return None
        openq = [(0, 0, a)]
        came = {a: None}
        cost = {a: 0}
        while openq:
            _, c, n = heapq.heappop(openq)
            if n == b: break
            if c > cost[n]: continue
            for m, w in self.neighbours(n):
                nc = c + w
                if nc < cost.get(m, 1e18):
                    cost[m] = nc; came[m] = n
                    h = math.hypot(m[0] - b[0], m[1] - b[1])
                    heapq.heappush(openq, (nc + h, nc, m))
        if b not in came: return None
        path = [b]
        while path[-1] != a: path.append(came[path[-1]])
        return path[::-1]

    def walkable_line(self, p, q):
        (i0, j0, f0), (i1, j1, f1) = p, q
        steps = int(max(abs(i1 - i0), abs(j1 - j0)) * 2) + 1
        prev = f0
        for s in range(steps + 1):
            t = s / steps
            i = round(i0 + (i1 - i0) * t); j = round(j0 + (j1 - j0) * t)
            fl = self.floors.get((i, j))
            if not fl: return False
            g = min(fl, key=lambda h: abs(h - prev))
            if abs(g - prev) > LINK: return False
            prev = g
        return abs(prev - f1) <= LINK

    def route(self, a, b):
        """Waypoints between positions a and b (each (x, y, z)), excluding both; None when no way."""
        na, nb = self.node_near(*a), self.node_near(*b)
        path = self.astar(na, nb)
        if path is None: return None
        out = []
        k = 0
        while k < len(path) - 1:
            m = len(path) - 1
            while m > k + 1 and not self.walkable_line(path[k], path[m]): m -= 1
            if m < len(path) - 1: out.append(path[m])
            k = m
        res = []
        for (i, j, f) in out:
            x, z = self.center(i, j)
            res.append((round(x), f, round(z)))
        return res
