import random
from lib import Map, Mission
from kinds import *

N, CELL = 8, 70

def carve():
    rnd = random.Random(1313)
    right = [[True] * N for _ in range(N)]  # wall east of cell (i, j)
    up = [[True] * N for _ in range(N)]     # wall north of cell
    seen = [[False] * N for _ in range(N)]
    stack = [(0, 0)]; seen[0][0] = True
    while stack:
        i, j = stack[-1]
        nb = [(i + di, j + dj) for di, dj in ((1, 0), (-1, 0), (0, 1), (0, -1)) if 0 <= i + di < N and 0 <= j + dj < N and not seen[i + di][j + dj]]
        if not nb:
            stack.pop(); continue
        a, b = rnd.choice(nb)
        if a == i + 1: right[i][j] = False
        elif a == i - 1: right[a][j] = False
        elif b == j + 1: up[i][j] = False
        else: up[i][b] = False
        seen[a][b] = True; stack.append((a, b))
    # open a few extra gaps so that there are loops to flank through
    for (i, j) in ((2, 2), (5, 4), (3, 6), (6, 1), (1, 5)):
        right[i][j] = False
    for (i, j) in ((4, 2), (2, 4), (6, 5)):
        up[i][j] = False
    return right, up

def build():
    m = Map('map13', 'MAZE')
    # Every maze mission is played after dark, under a burning sky or a moonless one: the hedges and the
    # gravel are painted in the colours they have then.
    NIGHT = 0.6
    m.texture(0, 'gravel.bmp', 'sand', (150, 140, 120), (100, 92, 78), dim=NIGHT)
    m.texture(1, 'hedge.bmp', 'grass', (50, 100, 45), (20, 55, 20), dim=NIGHT)
    m.texture(2, 'stone.bmp', 'stone', (160, 155, 145), (95, 90, 82), dim=NIGHT)
    m.texture(3, 'concrete.bmp', 'concrete', (150, 150, 148), (90, 90, 88), dim=NIGHT)
    m.texture(4, 'wood.bmp', 'wood', (140, 100, 60), (85, 58, 32), dim=NIGHT)
    half = N * CELL // 2
    m.comment('an %d by %d hedge maze, %d units a cell; walls are merged into long runs' % (N, N, CELL))
    m.ground(-half, -half, half, half, 0)
    m.room(-half - 10, -half - 10, half + 10, half + 10, -10, 46, 2, t=10, note='outer wall')
    right, up = carve()
    H, T = 36, 6
    x = lambda i: -half + i * CELL
    for i in range(N - 1):  # vertical runs east of column i
        j = 0
        while j < N:
            if right[i][j]:
                k = j
                while k + 1 < N and right[i][k + 1]: k += 1
                m.box(x(i + 1) - T / 2, 0, x(j) - T / 2 if j else x(j), x(i + 1) + T / 2, H, x(k + 1) + T / 2 if k + 1 < N else x(k + 1), 1, 'hedge')
                j = k + 1
            else:
                j += 1
    for j in range(N - 1):  # horizontal runs north of row j
        i = 0
        while i < N:
            if up[i][j]:
                k = i
                while k + 1 < N and up[k + 1][j]: k += 1
                m.box(x(i) + T / 2 if i else x(i), 0, x(j + 1) - T / 2, x(k + 1) - T / 2 if k + 1 < N else x(k + 1), H, x(j + 1) + T / 2, 1, 'hedge')
                i = k + 1
            else:
                i += 1
    m.comment('the centre: a stone plinth with the case, a summer house')
    c = lambda i: x(i) + CELL // 2
    m.box(c(3) - 10, 0, c(4) - 10, c(3) + 10, 3, c(4) + 10, 2, 'plinth (a step up)')
    m.box(c(6) + 12, 0, c(2) - 15, c(6) + 30, 12, c(2) + 15, 4, 'garden box')
    for i in range(N):
        for j in range(N):
            m.spot('c%d%d' % (i, j), c(i), c(j))
    m.spot('plinth', c(3), c(4), 3)
    m.spot('south_gate', c(0), -half + 5)
    m.spot('north_gate', c(N - 1), half - 20)
    m.write()
    m.cellcount = N
    return m

def builds(m):
    pass

def all_missions(m):
    def sc(i, j): return 'c%d%d' % (i, j)
    enemies = [(sc(3, 3), 29), (sc(5, 5), 30), (sc(6, 2), 31), (sc(2, 6), 32), (sc(4, 1), 29), (sc(1, 3), 30), (sc(6, 6), 31), (sc(7, 4), 32)]

    ms = Mission(m, 'ext', 'extermination', sky=4)
    ms.story('MAZE EXTERMINATION',
             'Under a burning sky the dead have taken over the hedge maze of the old manor. Walk '
             'every path and put each one down. The plan shows the walls; loops let you get round '
             'them. A shotgun lies by the start.')
    cst = Cast(ms)
    ms.patrol('pl', [sc(0, 0), sc(1, 1), sc(3, 3), sc(5, 5), sc(6, 6), sc(6, 2), sc(4, 1), sc(1, 3), sc(2, 6)], 'walk')
    ms.human('player', sc(0, 0), 0, cst.prof(27, 0), 'pl_0', player=True)
    ms.weapon(sc(0, 1), 19, 48)
    for sp, t in (enemies[0], enemies[1], enemies[2], enemies[3]):
        cst.add(sp, 0, t, 1, ('hold',))
    extermination(ms, cst, 'They come when they hear you.')
    finish(ms, cst); ms.write()

    ms = Mission(m, 'cap', 'capture (dark)', sky=3)
    ms.story('MAZE: CAPTURE',
             'A moonless night. A courier dropped a case on the stone plinth near the centre of the '
             'maze. Fetch it with your free hand and carry it to the north-east corner, where a '
             'car waits. Guards hold the corners of the maze.')
    cst = Cast(ms)
    ms.hold_ground = True  # to the plinth first, then on to the car
    ms.patrol('pl', [sc(1, 0), sc(3, 3), (-35, 22, 3), (-35, 48, 3), sc(5, 5), sc(7, 7), 'north_gate'], 'walk')
    ms.human('player', sc(1, 0), 0, cst.prof(7, 0), 'pl_0', player=True)
    for sp, t, b in ((sc(6, 2), 35, ('hold',)), (sc(2, 6), 11, ('hold',)), (sc(7, 6), 12, ('watch',))):
        cst.add(sp, 0, t, 1, b)
    capture(ms, cst, 'player', 'plinth', 'north_gate', 'Carry the case to the north-east corner.')
    finish(ms, cst); ms.write()

    ms = Mission(m, 'esc', 'escape (dark)', sky=3)
    ms.story('MAZE ESCAPE',
             'You came round in the middle of the maze on a moonless night, to the sound of '
             'hunters. Reach the north-east corner: the way out is there.')
    cst = Cast(ms)
    ms.patrol('pl', [sc(3, 3), sc(4, 4), sc(5, 5), sc(6, 6), sc(7, 7), 'north_gate'], 'run')
    ms.human('player', sc(3, 3), 0, cst.prof(5, 0), 'pl_0', player=True)
    for sp, t, b in ((sc(6, 6), 35, ('hold',)), (sc(7, 5), 38, ('watch',)), (sc(1, 1), 11, ('hold',)), (sc(7, 7), 12, ('hold',))):
        cst.add(sp, 0, t, 1, b)
    escape(ms, 'player', 'north_gate', 'Find the way to the north-east corner.')
    finish(ms, cst); ms.write()

_build = build
def build():
    m = _build()
    all_missions(m)
