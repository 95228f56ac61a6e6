# Mission kinds built from scripts and routes.
import math
from lib import Mission
import texts

class Cast:
    """Profiles and characters of one mission."""
    def __init__(self, ms):
        self.ms = ms
        self.profiles = {}
        self.n = 0
        self.members = []  # (label, where, team)

    def prof(self, htype, team):
        key = (htype, team)
        if key not in self.profiles:
            lab = 't%d_%d' % (htype, team)
            self.ms.profile(lab, htype, team)
            self.profiles[key] = lab
        return self.profiles[key]

    def add(self, where, yaw, htype, team, behave=('watch',), label=None, one_weapon=False, player=False, delay=0, arm=None):
        """behave: ('watch',) ('hold',) ('face', yaw) ('patrol', [spots], action) ('path', [spots], action, last)
        ('follow', leader) ('fork', [spotsA], [spotsB]) ('rush', [spots]). delay: seconds to stand
        facing `yaw` at `where` before the route begins (in steps of a face-and-wait point, 5 s).
        arm: a weapon row laid at the character's feet, which a character with an empty hand
        picks up on the first frame (a civilian with a gun: the clumsiest of shots)."""
        ms = self.ms
        self.n += 1
        # The case bomb goes off as it leaves the hand (a fuse of one frame): whoever throws it dies
        # in its blast, and an opponent's blast must not decide a mission.
        if 13 in texts.weapons_of(htype, one_weapon):
            raise SystemExit('%s/%s: type %d carries case bombs; nobody should' % (ms.m.name, ms.base, htype))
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
        elif kind == 'rush':
            route = ms.patrol(r, behave[1], 'rush', start=where)
        elif kind == 'none':
            route = None
        else:
            raise ValueError(kind)
        for i in range(int(math.ceil(delay / 5.0))):
            route = ms.route('%sd%d' % (label, i), where, 'face', route, yaw)
        if arm:
            if texts.in_hand(htype, one_weapon):
                raise SystemExit('%s/%s: type %d has a weapon in hand and picks nothing up' % (ms.m.name, ms.base, htype))
            ms.weapon(where, arm, min(255, 3 * texts.MAGAZINES[arm]))
            ms.armed[label] = arm
        ms.human(label, where, yaw, prof, route, player=player, one_weapon=one_weapon)
        self.members.append((label, where, team))
        if team != 0:
            if not hasattr(ms, 'enemy_spots'): ms.enemy_spots = []
            ms.enemy_spots.append(where)
        return label


SIGHT_WARNING = 450  # file units: within this an opponent who sees a place may well engage there

def sight_report(ms, cast):
    """Prints every opponent post or route point from which the player's start, or a hostage's
    spot, can be seen and is near: the idle player and the hostages must have a few seconds."""
    import re
    if not hasattr(ms, 'player_start') or ms.kind.startswith(('demo', 'opening')): return
    eyes = lambda p: (p[0], p[1] + 19, p[2])
    places = [('the start', ms._pos(ms.player_start))]
    places += [(lab, ms._pos(where)) for lab, where, team in cast.members if team == 0 and lab.startswith('hostage')]
    for lab, where, team in cast.members:
        if team == 0: continue
        own = re.compile('^%sr([_ab].*)?$' % re.escape(lab))
        corners = [ms._pos(where)] + [pos for l, (pos, act) in getattr(ms, 'route_pos', {}).items() if own.match(l)]
        # the way between route points too, in steps of 20
        points = []
        for a, b in zip(corners, corners[1:] + corners[:1]):
            n = max(1, int(math.dist(a, b) / 20))
            points += [tuple(a[k] + (b[k] - a[k]) * i / n for k in range(3)) for i in range(n)]
        # characters stand a little off their points and sway: a door edge is not cover
        near = lambda p: [(p[0] + dx, p[1], p[2] + dz) for dx in (-15, 0, 15) for dz in (-15, 0, 15)]
        for name, at in places:
            seen = [math.dist(at, q) for q in points if math.dist(at, q) < SIGHT_WARNING and
                    any(ms.m.segment_clear(eyes(a), eyes(at)) for a in near(q) if not ms.m.inside(a[0], a[1] + 10, a[2]))]
            if seen:
                print('  %s/%s: %s sees %s from %.0f units' % (ms.m.name, ms.base, lab, name, min(seen)))

def finish(ms, cast):
    sight_report(ms, cast)
    ms.finish_player_route(visit_opponents=not ms.kind.startswith('demo') and not getattr(ms, 'hold_ground', False))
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
    ms.note('script 0: reach each hostage, who then walks to the exit; all out wins')
    m0 = ms.message(text)
    m1 = ms.message('Hostage freed: escort them to the exit.')
    m2 = ms.message('All hostages are out.')
    m3 = ms.message('A hostage was killed. Mission lost.')
    ms.step('caption', 's0a', 's0h0', start=0, line=m0)
    for i, (h, spot) in enumerate(hostages):
        nxt = 's0h%d' % (i + 1) if i + 1 < len(hostages) else 's0x0'
        ms.step('wait_arrived', 's0h%d' % i, 's0r%d' % i, where=spot, who=player)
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


def hostage(cast, spot, exit_spot, htype, yaw=0, label=None):
    """A hostage stands still (watch) until released, then walks out. A hostage is on our side
    from the start (never a threat, and a shot of ours passes through): keep hostages out of the
    captors' sight, who would shoot them."""
    ms = cast.ms
    cast.n += 1
    label = label or 'hostage%d' % cast.n
    prof = cast.prof(htype, 0)
    r = label + 'r'
    # the first point waits (watch) until the release step turns it into a walk; then round the
    # walls to the exit, where the hostage stays
    ms.chain(r, [(spot, 'watch', yaw), (exit_spot, 'watch', 0)], 'stay')
    r = r + '_0'
    ms.human(label, spot, yaw, prof, r)
    cast.members.append((label, spot, 0))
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
