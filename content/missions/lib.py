# Authoring helpers for the Veltrane map sources (writes content/maps/*/blocks.txt and *.mission).
import math, os

CONTENT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))

class Map:
    def __init__(self, name, title, uvscale=40, folder='maps'):
        self.name, self.title, self.folder = name, title, folder
        self.lines = ['# %s: %s' % (name, title),
                      '# Coordinates are file units: 10 to a world unit, y up; a character is 20 tall.',
                      '# box x0 y0 z0 x1 y1 z1 TEXTURES; ramp ... up=DIR low=N TEXTURES', '']
        self.boxes = []   # (lo, hi, kind, extra) for checks
        self.count = 0
        self.ntex = 0
        self.uvscale = uvscale
        self.spots = {}

    def texture(self, i, name, pattern, rgb, rgb2=None, dim=1.0):
        """dim: the colours scaled down, for a map only ever played at night."""
        rgb = tuple(round(v * dim) for v in rgb)
        if rgb2 is not None: rgb2 = tuple(round(v * dim) for v in rgb2)
        c = ' '.join(str(v) for v in rgb) + ('' if rgb2 is None else ' ' + ' '.join(str(v) for v in rgb2))
        self.lines.append('texture %d %s %s %s' % (i, name, pattern, c))
        self.ntex = max(self.ntex, i + 1)

    def uv(self, s):
        self.lines.append('uvscale %g' % s)

    def comment(self, text):
        self.lines.append('')
        self.lines.append('# ' + text)

    def _tex(self, tex):
        if isinstance(tex, dict):
            return ' '.join('%s=%d' % kv for kv in tex.items())
        return str(tex)

    def box(self, x0, y0, z0, x1, y1, z1, tex, note=None):
        lo = (min(x0, x1), min(y0, y1), min(z0, z1)); hi = (max(x0, x1), max(y0, y1), max(z0, z1))
        assert hi[0] > lo[0] and hi[1] > lo[1] and hi[2] > lo[2], (x0, y0, z0, x1, y1, z1)
        self.lines.append('box %g %g %g  %g %g %g  %s%s' % (lo + hi + (self._tex(tex), '  # ' + note if note else '')))
        self.boxes.append((lo, hi, 'box', None))
        self.count += 1

    def ramp(self, x0, y0, z0, x1, y1, z1, up, tex, low=1, note=None):
        lo = (min(x0, x1), min(y0, y1), min(z0, z1)); hi = (max(x0, x1), max(y0, y1), max(z0, z1))
        self.lines.append('ramp %g %g %g  %g %g %g  up=%s low=%g %s%s' % (lo + hi + (up, low, self._tex(tex), '  # ' + note if note else '')))
        self.boxes.append((lo, hi, 'ramp', (up, low)))
        self.count += 1

    def ground(self, x0, z0, x1, z1, tex, y=0, depth=10, note='ground'):
        self.box(x0, y - depth, z0, x1, y, z1, tex, note)

    # A wall along x at z (thickness t centred on z), from x0 to x1, with door gaps (centre, width, height).
    def wall_x(self, x0, x1, z, y0, h, tex, t=4, doors=(), note=None):
        self._wall(x0, x1, y0, h, tex, doors, note, lambda a, b, ya, yb: self.box(a, ya, z - t / 2, b, yb, z + t / 2, tex, note))

    def wall_z(self, z0, z1, x, y0, h, tex, t=4, doors=(), note=None):
        self._wall(z0, z1, y0, h, tex, doors, note, lambda a, b, ya, yb: self.box(x - t / 2, ya, a, x + t / 2, yb, b, tex, note))

    def _wall(self, a0, a1, y0, h, tex, doors, note, make):
        cur = a0
        for (c, w, dh) in sorted(doors):
            if c - w / 2 > cur:
                make(cur, c - w / 2, y0, y0 + h)
            if dh < h:
                make(c - w / 2, c + w / 2, y0 + dh, y0 + h)
            cur = c + w / 2
        if a1 > cur:
            make(cur, a1, y0, y0 + h)

    # A room of four walls (outer edges x0..x1, z0..z1) with doors per side: dict side -> list of
    # (centre, width, height); sides n (+z), s (-z), e (+x), w (-x). Optional roof and floor.
    def room(self, x0, z0, x1, z1, y0, h, tex, doors=None, t=4, roof=None, floor=None, note=None, floor_top=1):
        doors = doors or {}
        self.wall_x(x0, x1, z0 + t / 2, y0, h, tex, t, doors.get('s', ()), note)
        self.wall_x(x0, x1, z1 - t / 2, y0, h, tex, t, doors.get('n', ()), note)
        self.wall_z(z0 + t, z1 - t, x0 + t / 2, y0, h, tex, t, doors.get('w', ()), note)
        self.wall_z(z0 + t, z1 - t, x1 - t / 2, y0, h, tex, t, doors.get('e', ()), note)
        if roof is not None:
            self.box(x0, y0 + h, z0, x1, y0 + h + 4, z1, roof, (note + ' roof') if note else 'roof')
        if floor is not None:
            # a little above the ground it lies on: two faces in one plane flicker
            self.box(x0 + t, y0, z0 + t, x1 - t, y0 + floor_top, z1 - t, floor, 'floor')

    def spot(self, name, x, z, y=0):
        self.spots[name] = (x, y, z)

    def inside(self, x, y, z, margin=0):
        for lo, hi, kind, extra in self.boxes:
            if lo[0] - margin < x < hi[0] + margin and lo[2] - margin < z < hi[2] + margin and lo[1] < y < hi[1]:
                if kind == 'ramp':
                    return True  # points on ramps must be placed with care: treat as inside
                return True
        return False

    def floor_below(self, x, y, z):
        best = None
        for lo, hi, kind, extra in self.boxes:
            if lo[0] <= x <= hi[0] and lo[2] <= z <= hi[2] and hi[1] <= y + 0.5:
                top = hi[1]
                if best is None or top > best:
                    best = top
        return best

    def segment_clear(self, a, b):
        """True when the straight line from a to b (x, y, z) meets no block."""
        for lo, hi, kind, extra in self.boxes:
            t0, t1 = 0.0, 1.0
            ok = True
            for k in range(3):
                d = b[k] - a[k]
                if abs(d) < 1e-9:
                    if not (lo[k] < a[k] < hi[k]): ok = False; break
                else:
                    u0, u1 = (lo[k] - a[k]) / d, (hi[k] - a[k]) / d
                    if u0 > u1: u0, u1 = u1, u0
                    t0, t1 = max(t0, u0), min(t1, u1)
                    if t0 >= t1: ok = False; break
            if ok: return False
        return True

    def settle(self):
        """Puts every spot on the floor it stands over (within a small step)."""
        for k, (x, y, z) in list(self.spots.items()):
            f = self.floor_below(x, y + 3, z)
            if f is not None and f > y:
                self.spots[k] = (x, f, z)

    def write(self):
        self.settle()
        assert self.count < 160, (self.name, self.count)
        d = os.path.join(CONTENT, self.folder, self.name)
        os.makedirs(d, exist_ok=True)
        with open(os.path.join(d, 'blocks.txt'), 'w') as f:
            f.write('\n'.join(self.lines) + '\n')
        return d


ACTIONS = ['walk', 'run', 'watch', 'follow', 'hold', 'face', 'throw', 'rush']

class Mission:
    def __init__(self, m, base, kind, sky=0, pictures=('plan',)):
        self.m, self.base, self.kind = m, base, kind
        self.head = []
        self.pts = []
        self.brief_lines = []
        self.msgs = []
        self.sky = sky
        self.pictures = list(pictures)
        if self.pictures == ['plan'] and not kind.startswith('extermination'):
            self.pictures.append('routes')  # a second picture with the routes for the other kinds
        self.nlabel = 0
        self.encoding = None
        self.types = {}     # profile label -> (character type, team)
        self.placed = []    # (label, profile label, one_weapon, player) of every character placed
        self.story_text = None
        self.armed = {}     # label -> the weapon laid at that character's feet

    def note(self, text):
        self.pts.append('')
        self.pts.append('# ' + text)

    def brief(self, *lines):
        self.brief_lines.extend(lines)

    # The briefing as a title and paragraphs; the loadout and the threats are added from the
    # characters placed, and everything is wrapped to the screen (texts.py).
    def story(self, title, *paragraphs):
        self.story_text = (title, paragraphs)

    def compose_briefing(self):
        import texts
        title, paragraphs = self.story_text
        lines = [title, '']
        for i, p in enumerate(paragraphs):
            if i: lines.append('')
            lines += texts.wrap(p)
        player = [p for p in self.placed if p[3]]
        them = [(self.types[prof][0], one, self.armed.get(lab)) for lab, prof, one, pl in self.placed
                if not pl and self.types[prof][1] != 0]
        lines.append('')
        if player:
            lab, prof, one, pl = player[0]
            lines += texts.wrap(texts.loadout(self.types[prof][0], one))
        if them:
            lines += texts.wrap(texts.threats(them))
        if len(lines) > texts.BRIEF_LINES:
            raise SystemExit('%s/%s: the briefing has %d lines, %d fit:\n  %s' % (
                self.m.name, self.base, len(lines), texts.BRIEF_LINES, '\n  '.join(lines)))
        return lines

    def message(self, text):
        assert len(text) <= 72, text
        self.msgs.append(text)
        assert len(self.msgs) <= 16
        return len(self.msgs) - 1

    def _pos(self, where, yaw=None):
        if isinstance(where, str):
            x, y, z = self.m.spots[where]
        else:
            x, z = where[0], where[1]
            y = where[2] if len(where) > 2 else 0
        return x, y, z

    def _check(self, x, y, z, what):
        if self.m.inside(x, y + 1, z, 2) or self.m.inside(x, y + 10, z, 2):
            raise SystemExit('%s/%s: %s at %s is inside a block' % (self.m.name, self.base, what, (x, y, z)))
        f = self.m.floor_below(x, y + 1, z)
        if f is None or y - f > 3:
            raise SystemExit('%s/%s: %s at %s has no floor below (%s)' % (self.m.name, self.base, what, (x, y, z), f))

    def label(self, prefix):
        self.nlabel += 1
        return '%s%d' % (prefix, self.nlabel)

    def line(self, text):
        self.pts.append(text)

    def profile(self, label, htype, team):
        self.pts.append('profile @%s type=%d team=%d' % (label, htype, team))
        self.types[label] = (htype, team)
        return label

    def human(self, label, where, yaw, profile, route=None, player=False, one_weapon=False, check=True):
        if player and not getattr(self, 'placing_player', False) and route == 'pl_0' and hasattr(self, 'pl'):
            # written by finish_player_route, once the opponents are known
            self.player_args = (label, where, yaw, profile, route, one_weapon)
            self.player_start = where
            return label
        x, y, z = self._pos(where)
        if check: self._check(x, y, z, 'human @' + label)
        if player and not self.kind.startswith(('demo', 'opening', 'training')):
            profile = self.player_profile(profile)
        rp = getattr(self, 'route_pos', {}).get(route)
        if rp and rp[1] not in ('follow', 'throw'):
            # walk round the walls to the first route point
            ways = self.way((x, y, z), rp[0])
            labels = ['%s_go%d' % (label, i) for i in range(len(ways))]
            for i, w in enumerate(ways):
                self.route(labels[i], None, rp[1] if rp[1] in ('run', 'rush') else 'walk', labels[i + 1] if i + 1 < len(ways) else route, xyz=w)
            if labels: route = labels[0]
        s = '%s @%s %g %g %g %g profile=@%s' % ('human1' if one_weapon else 'human', label, x, y + 1, z, yaw, profile)
        if route: s += ' route=@' + route
        if player:
            s += ' player'
            self.player_start = where
        self.pts.append(s)
        self.placed.append((label, profile, one_weapon, player))
        return label

    # The player's type is the profile the mission gives (its weapons are the loadout); a mission
    # may name another with ms.player_type.
    def player_profile(self, profile):
        t = getattr(self, 'player_type', None)
        if t is None: return profile
        if not any(l.startswith('profile @player_type ') for l in self.pts):
            self.profile('player_type', t, 0)
        return 'player_type'

    def route(self, label, where, action, nxt, yaw=0, check=True, xyz=None):
        x, y, z = xyz if xyz is not None else self._pos(where)
        if check and action != 'throw' and not (isinstance(where, str) and where in getattr(self.m, 'ramp_spots', ())): self._check(x, y, z, 'route @' + label)
        self.pts.append('route @%s %g %g %g %g %s next=@%s' % (label, x, y + 1, z, yaw, action, nxt))
        if not hasattr(self, 'route_pos'): self.route_pos = {}
        self.route_pos[label] = ((x, y, z), action)
        return label

    def grid(self):
        if not hasattr(self.m, '_grid'):
            from paths import Grid
            self.m._grid = Grid(self.m.boxes)
        return self.m._grid

    def way(self, a, b):
        """Waypoints from position a to position b round the walls (both excluded)."""
        if abs(a[0] - b[0]) + abs(a[2] - b[2]) < 4 and abs(a[1] - b[1]) < 4:
            return []
        r = self.grid().route(a, b)
        if r is None:
            raise SystemExit('%s/%s: no way from %s to %s' % (self.m.name, self.base, a, b))
        return r

    def chain(self, prefix, legs, tail='loop', start=None):
        """legs: list of (spot, action, yaw). tail: 'loop' back to the first, 'stay' on the last,
        or (label, spot) to go on to another point. Waypoints round the walls are put in between;
        they walk, or run when the point they lead to is a run or rush point."""
        pos = [self._pos(l[0]) for l in legs]
        labels = ['%s_%d' % (prefix, i) for i in range(len(legs))]
        way_act = lambda a: a if a in ('run', 'rush') else 'walk'
        seq = []  # (label, position, action, yaw, checked)
        n = [0]
        def ways(a, b, act):
            out = []
            for w in self.way(a, b):
                n[0] += 1
                out.append(('%s_w%d' % (prefix, n[0]), w, way_act(act), 0, False))
            return out
        if start is not None:
            seq += ways(self._pos(start), pos[0], legs[0][1])
        for i, (spot, act, yaw) in enumerate(legs):
            seq.append((labels[i], pos[i], act, yaw, True))
            if i + 1 < len(legs):
                seq += ways(pos[i], pos[i + 1], legs[i + 1][1])
        if tail == 'loop':
            seq += ways(pos[-1], pos[0], legs[0][1])
            final = seq[0][0]
        elif tail == 'stay':
            final = labels[-1]
        else:
            if tail[1] is not None:  # None: straight on to that point (a throw target, say)
                seq += ways(pos[-1], self._pos(tail[1]), 'walk')
            final = tail[0]
        for k, (lab, p, act, yaw, checked) in enumerate(seq):
            nxt = seq[k + 1][0] if k + 1 < len(seq) else final
            self.route(lab, None, act, nxt, yaw, check=checked, xyz=p)
        return seq[0][0]

    # A chain of route points; loop back to the first unless end= names another point. The
    # player's route ('pl') is written at the end of the mission (finish_player_route), from the
    # player's start through the given spots and past every opponent's post.
    def patrol(self, prefix, spots, action='walk', end=None, actions=None, yaws=None, start=None, end_where=None):
        if prefix == 'pl' and not getattr(self, 'pl_written', False):
            self.pl = (list(spots), action)
            return 'pl_0'
        legs = [(sp, actions[i] if actions else action, yaws[i] if yaws else 0) for i, sp in enumerate(spots)]
        tail = 'loop' if end is None else (end, end_where if end_where is not None else spots[0])
        return self.chain(prefix, legs, tail, start)

    def fork(self, label, where, a, b):
        x, y, z = self._pos(where)
        self.pts.append('fork @%s %g %g %g a=@%s b=@%s' % (label, x, y + 1, z, a, b))
        return label

    def weapon(self, where, w, rounds, yaw=0, label=None):
        x, y, z = self._pos(where)
        self._check(x, y, z, 'weapon')
        self.pts.append('weapon %s%g %g %g %g weapon=%d rounds=%d' % ('@%s ' % label if label else '', x, y + 2, z, yaw, w, rounds))

    def randweapon(self, where, a, b, yaw=0):
        x, y, z = self._pos(where)
        self._check(x, y, z, 'weapon')
        self.pts.append('randweapon %g %g %g %g a=%d b=%d' % (x, y + 2, z, yaw, a, b))

    def article(self, label, where, kind, yaw=0, drop=True, dy=4):
        x, y, z = self._pos(where)
        s = 'article %s%g %g %g %g prop=%d' % ('@%s ' % label if label else '', x, y + dy, z, yaw, kind)
        if drop: s += ' drop'
        self.pts.append(s)
        return label

    def step(self, kind, label, nxt=None, start=None, where=None, **kw):
        s = kind + ' @' + label
        if where is not None:
            x, y, z = self._pos(where)
            s += ' %g %g %g' % (x, y + 1, z)
        for k, v in kw.items():
            s += ' %s=%s' % (k, ('@' + v) if isinstance(v, str) else v)
        if nxt: s += ' next=@' + nxt
        if start is not None: s += ' start=%d' % start
        self.pts.append(s)
        return label

    def visible_opponents(self, p, reach=400):
        n = 0
        for e in getattr(self, 'enemy_spots', []):
            q = self._pos(e)
            if math.dist(p, q) < reach and self.m.segment_clear((p[0], p[1] + 19, p[2]), (q[0], q[1] + 19, q[2])):
                n += 1
        return n

    def place_player(self):
        """The player where the mission says: each start is chosen for its view and its few
        seconds of safety (forge checks the view)."""
        label, where, yaw, profile, route, one_weapon = self.player_args
        x, y, z = self._pos(where)
        self.player_start = (x, z, y)
        self.placing_player = True
        self.human(label, self.player_start, yaw, profile, route, player=True, one_weapon=one_weapon)
        self.placing_player = False

    def finish_player_route(self, visit_opponents=True):
        if not hasattr(self, 'pl'): return
        if hasattr(self, 'player_args'): self.place_player()
        spots, action = self.pl
        spots = [self.player_start] + spots
        if visit_opponents:
            pos = [self._pos(s) for s in spots]
            for e in getattr(self, 'enemy_spots', []):
                q = self._pos(e)
                if min(math.dist((p[0], p[2]), (q[0], q[2])) for p in pos) < 40: continue
                best = None
                for k in range(len(pos)):
                    a, b = pos[k], pos[(k + 1) % len(pos)]
                    cost = math.dist((a[0], a[2]), (q[0], q[2])) + math.dist((q[0], q[2]), (b[0], b[2])) - math.dist((a[0], a[2]), (b[0], b[2])) + abs(q[1] - a[1]) * 4
                    if best is None or cost < best[0]: best = (cost, k + 1)
                pos.insert(best[1], q); spots.insert(best[1], e)
        self.pl_written = True
        self.note('the player\'s route (for the autoplay runner: walking, so that it stops to fight, or rushing past): the objectives and every opponent\'s post')
        act = getattr(self, 'player_action', 'walk') if visit_opponents else action
        yaw = getattr(self, 'player_yaw', None)
        # a route that ends on a post: the last point watches instead of looping back
        acts = [act] * (len(spots) - 1) + ['watch'] if getattr(self, 'player_post', False) else None
        self.patrol('pl', spots, act, actions=acts, yaws=[yaw] * len(spots) if yaw is not None else None)

    def write(self):
        d = os.path.join(CONTENT, self.m.folder, self.m.name)
        out = ['# %s/%s: %s' % (self.m.name, self.base, self.kind)]
        if self.encoding: out.append('encoding ' + self.encoding)
        if self.story_text is not None:
            self.brief_lines = self.compose_briefing()
        if self.pictures:
            for p in self.pictures: out.append('picture ' + p)
            out.append('sky %d' % self.sky)
            total = sum(len(l) + 2 for l in self.brief_lines)
            assert total <= 799, (self.m.name, self.base, total)
            for l in self.brief_lines: out.append(('brief ' + l) if l else 'brief')
        out.append('')
        for i, t in enumerate(self.msgs): out.append('message ' + t + '   ' * 0)
        out.append('')
        out.extend(self.pts)
        npts = sum(1 for l in self.pts if l and not l.startswith('#'))
        assert npts < 256
        with open(os.path.join(d, self.base + '.mission'), 'w') as f:
            f.write('\n'.join(out) + '\n')
