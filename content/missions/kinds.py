# Mission kinds built from scripts and routes.
import math
from lib import Mission

class Cast:
    """Profiles and characters of one mission."""
    def __init__(self, ms):
        self.ms = ms
        self.profiles = {}
        self.n = 0
        self.pending = []
        self.placing = False

    def thinned(self, ms):
        return hasattr(ms, 'player_start') and not ms.kind.startswith(('demo', 'opening', 'training'))

    def place_pending(self):
        """Of the unnamed opponents, those posted nearer the player's start than the mission's
        THIN distance stand down, then every n-th of the rest counted from the start outward; at
        least its minimum stay. A player walking in alone then meets them a few at a time
        instead of the whole crowd at once, and nobody sees the start on the first frame."""
        ms = self.ms
        if not self.pending: return
        near, every, keep = THIN_FOR.get((ms.m.name, ms.base), THIN)
        sx, _, sz = ms._pos(ms.player_start)
        def dist(item):
            x, _, z = ms._pos(item[1][0])
            return math.hypot(x - sx, z - sz)
        order = sorted(self.pending, key=dist)
        drop = set()
        for i, item in enumerate(order):
            if dist(item) < near or (every and (i + 1) % every == 0):
                drop.add(item[0])
        # the farthest of those stood down come back first to keep the minimum
        while len(order) - len(drop) < min(keep, len(order)):
            drop.remove(max((it for it in order if it[0] in drop), key=dist)[0])
        self.placing = True
        for n, args in sorted(self.pending):
            if n not in drop:
                self.add(*args[:5], label=args[5], one_weapon=args[6])
        self.placing = False
        self.pending = []

    def prof(self, htype, team):
        key = (htype, team)
        if key not in self.profiles:
            lab = 't%d_%d' % (htype, team)
            self.ms.profile(lab, htype, team)
            self.profiles[key] = lab
        return self.profiles[key]

    def add(self, where, yaw, htype, team, behave=('watch',), label=None, one_weapon=False, player=False):
        """behave: ('watch',) ('hold',) ('face', yaw) ('patrol', [spots], action) ('path', [spots], action, last)
        ('follow', leader) ('fork', [spotsA], [spotsB]) ('throw', target_spot, then_spots) ('rush', [spots])"""
        ms = self.ms
        self.n += 1
        if team != 0 and label is None and not self.placing and self.thinned(ms):
            # placed in finish(), once it is known which of them keep their posts
            self.pending.append((self.n, (where, yaw, htype, team, behave, 'h%d' % self.n, one_weapon)))
            return 'h%d' % self.n
        label = label or 'h%d' % self.n
        prof = self.prof(htype, team)
        kind = behave[0]
        r = label + 'r'
        if kind in ('watch', 'hold'):
            route = ms.route(r, where, kind, r, yaw)
        elif kind == 'face':
            # face a heading, wait, then watch there
            ms.route(r, where, 'face', r + 'w', behave[1])
            ms.route(r + 'w', where, 'watch', r + 'w', behave[1])
            route = r
        elif kind == 'patrol':
            route = ms.patrol(r, behave[1], behave[2] if len(behave) > 2 else 'walk', start=where)
        elif kind == 'path':
            spots = behave[1]
            act = behave[2] if len(behave) > 2 else 'walk'
            last = behave[3] if len(behave) > 3 else 'watch'
            legs = [(sp, act, 0) for sp in spots[:-1]] + [(spots[-1], last, 0)]
            route = ms.chain(r, legs, 'stay', start=where)
        elif kind == 'follow':
            ms.route(r, where, 'follow', behave[1])
            route = r
        elif kind == 'fork':
            a = ms.patrol(r + 'a', behave[1], 'walk', end=r, end_where=where)
            b = ms.patrol(r + 'b', behave[2], 'walk', end=r, end_where=where)
            ms.fork(r, where, a, b)
            route = r
        elif kind == 'throw':
            # The case bomb goes off as it leaves the hand (a fuse of one frame): a bomber holds its
            # post until alerted, rushes to the target and sets it off there, killing whatever
            # stands in the open within about 17 units, itself included. Never near the player's
            # start.
            then = behave[2]
            target = ms._pos(behave[1])
            start = ms._pos(ms.player_start) if hasattr(ms, 'player_start') else None
            if start is None or math.dist(start, target) >= 240:
                first = ms.chain(r, [(then[0], 'hold', yaw), (behave[1], 'rush', 0)], (r + 't', None), start=where)
                ms.route(r + 't', behave[1], 'throw', r + 'h')
                ms.route(r + 'h', behave[1], 'hold', r + 'h')
                route = first
            else:
                print('  %s/%s: no bomb at %s, too near the start: holds instead' % (ms.m.name, ms.base, behave[1]))
                route = ms.chain(r, [(then[0], 'hold', yaw)], 'stay', start=where)
        elif kind == 'rush':
            route = ms.patrol(r, behave[1], 'rush', start=where)
        elif kind == 'none':
            route = None
        else:
            raise ValueError(kind)
        ms.human(label, where, yaw, prof, route, player=player, one_weapon=one_weapon)
        if team != 0:
            if not hasattr(ms, 'enemy_spots'): ms.enemy_spots = []
            ms.enemy_spots.append(where)
        return label


# Thinning of the unnamed opponents: (those posted nearer the start than this, every n-th of
# the rest, at least this many stay), and the missions that need their own.
THIN = (300, 2, 3)
THIN_FOR = {
    ('map2', 'ext'): (500, 2, 2), ('map8', 'ext'): (0, 1, 1), ('map16', 'cap'): (300, 2, 2), ('map4', 'de'): (500, 2, 2),
    ('map6', 'kt'): (300, 2, 2), ('map8', 'cap'): (400, 2, 3), ('map13', 'cap'): (300, 2, 2), ('map7', 'def2'): (0, 1, 1),
    ('map9', 'ext2'): (0, 1, 1), ('map2', 'def'): (500, 2, 2), ('map10', 'ext2'): (400, 2, 3), ('map4', 'esc'): (0, 1, 2),
    ('map1', 'def'): (0, 1, 1), ('map4', 'cap'): (0, 1, 1), ('map11', 'ext'): (400, 2, 3), ('map11', 'de'): (300, 2, 2),
    ('map14', 're'): (300, 2, 2), ('map14', 'cap'): (0, 1, 1), ('map2', 're'): (300, 2, 2),
    ('map11', 'ext2'): (400, 2, 3), ('map8', 'def'): (500, 2, 2), ('map8', 'kt4'): (0, 1, 1),
}

def finish(ms, cast):
    cast.place_pending()
    ms.finish_player_route(visit_opponents=not ms.kind.startswith('demo'))
    ms.note('scripts come to rest on this point')
    ms.profile('end', 0, 0)


def extermination(ms, cast, msg_extra=None):
    ms.note('script 0: announce the objective; the mission is won when no enemy stands')
    m0 = ms.message('Objective: eliminate every hostile in the area.')
    if msg_extra:
        m1 = ms.message(msg_extra)
        ms.step('caption', 's0a', 's0b', start=0, line=m0)
        ms.step('wait_time', 's0b', 's0c', seconds=6)
        ms.step('caption', 's0c', 'end', line=m1)
    else:
        ms.step('caption', 's0a', 'end', start=0, line=m0)


def defend(ms, cast, ally, text='Keep the escort alive. Eliminate all hostiles.'):
    ms.note('script 0: the escort must live; elimination wins')
    m0 = ms.message(text)
    m1 = ms.message('The escort is down. Mission lost.')
    ms.step('caption', 's0a', 's0b', start=0, line=m0)
    ms.step('wait_killed', 's0b', 's0c', who=ally)
    ms.step('caption', 's0c', 's0d', line=m1)
    ms.step('failure', 's0d')


def kill_target(ms, cast, target, text='Find and kill the target.'):
    ms.note('script 0: the target dies, the mission is won')
    m0 = ms.message(text)
    m1 = ms.message('Target eliminated.')
    ms.step('caption', 's0a', 's0b', start=0, line=m0)
    ms.step('wait_killed', 's0b', 's0c', who=target)
    ms.step('caption', 's0c', 's0d', line=m1)
    ms.step('wait_time', 's0d', 's0e', seconds=2)
    ms.step('success', 's0e')


def release(ms, cast, hostages, player, exit_spot, text='Reach the hostages and lead them out.'):
    """hostages: list of (label, spot). Each hostage's route starts on a point that waits for the
    release step and then walks to the exit."""
    ms.note('script 0: reach each hostage, who joins us and walks to the exit; all out wins')
    ms.player_action = 'rush'  # past the captors: a hostage stays on their side until reached
    m0 = ms.message(text)
    m1 = ms.message('Hostage freed: escort them to the exit.')
    m2 = ms.message('All hostages are out.')
    m3 = ms.message('A hostage was killed. Mission lost.')
    ms.step('caption', 's0a', 's0h0', start=0, line=m0)
    for i, (h, spot) in enumerate(hostages):
        nxt = 's0h%d' % (i + 1) if i + 1 < len(hostages) else 's0x0'
        ms.step('wait_arrived', 's0h%d' % i, 's0j%d' % i, where=spot, who=player)
        ms.step('join_team', 's0j%d' % i, 's0r%d' % i, who=h)
        ms.step('release', 's0r%d' % i, 's0c%d' % i, route=h + 'r_0')
        ms.step('caption', 's0c%d' % i, nxt, line=m1)
    for i, (h, spot) in enumerate(hostages):
        nxt = 's0x%d' % (i + 1) if i + 1 < len(hostages) else 's0m'
        ms.step('wait_arrived', 's0x%d' % i, nxt, where=exit_spot, who=h)
    ms.step('caption', 's0m', 's0w', line=m2)
    ms.step('success', 's0w')
    ms.note('scripts 1 and 2: a dead hostage loses the mission')
    for i, (h, spot) in enumerate(hostages[:2]):
        ms.step('wait_killed', 's%dk' % (i + 1), 's%dc' % (i + 1), start=i + 1, who=h)
        ms.step('caption', 's%dc' % (i + 1), 's%df' % (i + 1), line=m3)
        ms.step('failure', 's%df' % (i + 1))


def hostage(cast, spot, exit_spot, htype, yaw=0, label=None, captor_team=1):
    """A hostage stands still (watch) until released, then walks out. It starts on the captors'
    team so that they hold their fire; the release step brings it over to ours."""
    ms = cast.ms
    cast.n += 1
    label = label or 'hostage%d' % cast.n
    prof = cast.prof(htype, captor_team)
    r = label + 'r'
    # the first point waits (watch) until the release step turns it into a walk; then round the
    # walls to the exit, where the hostage stays
    ms.chain(r, [(spot, 'watch', yaw), (exit_spot, 'watch', 0)], 'stay')
    r = r + '_0'
    ms.human(label, spot, yaw, prof, r)
    return label


def capture(ms, cast, player, case_spot, goal_spot, text='Take the case and bring it to the marked point.'):
    ms.note('the case lies guarded; carrying it to the goal wins')
    ms.weapon(case_spot, 15, 0, label='case')
    m0 = ms.message(text)
    m1 = ms.message('Case delivered.')
    ms.step('caption', 's0a', 's0b', start=0, line=m0)
    ms.step('wait_delivered', 's0b', 's0c', where=goal_spot, who=player)
    ms.step('caption', 's0c', 's0d', line=m1)
    ms.step('success', 's0d')


def destroy(ms, targets, text='Destroy the marked equipment.'):
    """targets: list of article labels"""
    ms.note('script 0: every target prop knocked over wins')
    m0 = ms.message(text)
    m1 = ms.message('Target destroyed.')
    ms.step('caption', 's0a', 's0t0', start=0, line=m0)
    for i, t in enumerate(targets):
        nxt = 's0t%d' % (i + 1) if i + 1 < len(targets) else 's0c'
        ms.step('wait_destroyed', 's0t%d' % i, nxt, prop=t)
    ms.step('caption', 's0c', 's0w', line=m1)
    ms.step('wait_time', 's0w', 's0s', seconds=2)
    ms.step('success', 's0s')


def escape(ms, player, exit_spot, text='Get out: reach the exit alive.', time_msg=None):
    ms.note('script 0: reaching the exit wins')
    m0 = ms.message(text)
    m1 = ms.message('You made it out.')
    ms.step('caption', 's0a', 's0b', start=0, line=m0)
    ms.step('wait_arrived', 's0b', 's0c', where=exit_spot, who=player)
    ms.step('caption', 's0c', 's0d', line=m1)
    ms.step('success', 's0d')
